#include "tests/kit/render/RenderTestSupport.h"

#include "kit/runtime/OdError.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace rendertest;

namespace {

// Every shared drawing the kit reads (relative to the corpus), in a fixed order.
std::vector<std::string> drawings()
{
    std::vector<std::string> found;
    const std::string root = corpus();
    if (root.empty())
        return found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
#ifdef KV_HAVE_DWG_READER
        const bool dwg = extension == ".dwg";
#else
        const bool dwg = false;
#endif
        if (entry.is_regular_file() && (extension == ".dxf" || dwg))
            found.push_back(std::filesystem::relative(entry.path(), root).string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

class CorpusExport : public testing::TestWithParam<std::string> { };

} // namespace

// Every drawing exports, with a host that finds no font at all, to a file qpdf finds sound.
TEST_P(CorpusExport, ExportsWithoutFonts)
{
    TestHost host;
    OdDbDatabasePtr db;
    try {
        db = readDrawing(GetParam(), host);
    } catch (const OdError&) {
        GTEST_SKIP() << "the drawing does not read";
    }
    if (db.isNull())
        GTEST_SKIP() << "the drawing does not read";
    PdfJob job;
    const Exported out = exportPdf(db.get(), job);
    ASSERT_EQ(out.code, 0u);
    const std::string path = writeScratch("corpus.pdf", out.bytes);
    std::string ignored;
    EXPECT_EQ(run(tool("qpdf") + " --check " + path, ignored), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Shared, CorpusExport, testing::ValuesIn(drawings()), [](const testing::TestParamInfo<std::string>& info) {
        std::string name = info.param;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CorpusExport);
