// The pages of every shared drawing, exported to PDF (every layout) and SVG (the active layout) as the
// converter exports them, looked at independently of how they were drawn (tests/tools/page-check.py):
// a page for model space and for each layout holding more than its sheet, none blank whose layout
// holds entities that are shown, no stroke or fill in the page's colour, and no ink beyond the page.
// The facts about the layouts are ezdxf's reading of the drawing as the converter read it (its DXF),
// which is what the pages were drawn from. No entity of a drawing reaches the budget of points of its blocks. One test
// per folder of the shared drawings.
#include "CliTestSupport.h"
#include "PageCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using clitest::conversionCommand;
using clitest::runCommand;

const std::string kSucceeded = "{\"code\":0,\"message\":\"true\"}";

bool isDrawing(const fs::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
    return extension == ".dwg" || extension == ".dxf";
}

// The folders of the shared drawings that hold drawings, relative to them.
std::vector<std::string> folders()
{
    std::set<std::string> found;
    const fs::path root = clitest::corpusFile("");
    if (root.empty() || !fs::is_directory(root))
        return {};
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && isDrawing(entry.path()))
            found.insert(fs::relative(entry.path().parent_path(), root).string());
    return { found.begin(), found.end() };
}

class CorpusPages : public testing::TestWithParam<std::string> { };

} // namespace

TEST_P(CorpusPages, ShowTheDrawing)
{
    const std::string missing = kvtest::pageToolsMissing();
    if (!missing.empty())
        GTEST_SKIP() << missing;
    const fs::path folder = clitest::corpusFile(GetParam());
    clitest::TempFolder out;
    std::vector<kvtest::ExportedDrawing> drawings;
    std::vector<fs::path> sources;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && isDrawing(entry.path()))
            sources.push_back(entry.path());
    std::sort(sources.begin(), sources.end());
    for (const fs::path& source : sources) {
        const std::string name = source.filename().string();
        kvtest::ExportedDrawing drawing { name, out.path() + "/" + name + ".dxf", out.path() + "/" + name + ".pdf",
            out.path() + "/" + name + ".svg" };
        // A drawing the converter cannot read has no pages to look at (its reading is tested elsewhere).
        if (runCommand({ conversionCommand(source, out.path(), name + ".dxf") }) != kSucceeded) {
            std::cout << "not read: " << source << "\n";
            continue;
        }
        clitest::LogCapture capture;
        EXPECT_EQ(runCommand({ conversionCommand(source, out.path(), name + ".pdf") }), kSucceeded) << source;
        EXPECT_EQ(runCommand({ conversionCommand(source, out.path(), name + ".svg") }), kSucceeded) << source;
        // The default budget of points that the blocks of an entity may draw holds every real drawing.
        const std::string cut = kvtest::lineWith(capture.finish(), " points on a page");
        EXPECT_EQ(cut, "") << source;
        drawings.push_back(drawing);
    }
    for (const auto& [name, failures] : kvtest::checkExportedPages(drawings))
        for (const std::string& failure : failures)
            ADD_FAILURE() << GetParam() << "/" << name << ": " << failure;
}

INSTANTIATE_TEST_SUITE_P(
    Shared, CorpusPages, testing::ValuesIn(folders()), [](const testing::TestParamInfo<std::string>& info) {
        std::string name = info.param;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CorpusPages);
