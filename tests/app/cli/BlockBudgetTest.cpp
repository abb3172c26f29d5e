// One reference of a block in 32,767 x 32,767 cells: PDF and SVG draw what the budget of points
// allows and say so once in the log; DXF keeps the array itself, and the web drawing keeps the
// reference with a line for the cells it cannot hold.
#include "CliTestSupport.h"
#include "IndependentReader.h"

#include "foundation/KvInIData.h"
#include "foundation/KvSingleton.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

int countOf(const std::string& log, const std::string& part)
{
    int n = 0;
    for (size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1))
        ++n;
    return n;
}

class BlockBudget : public testing::Test {
protected:
    void SetUp() override { saved = settings->block_primitive_budget; }
    void TearDown() override { settings->block_primitive_budget = saved; }

    std::string convert(const std::string& name)
    {
        return clitest::runCommand({ clitest::conversionCommand(source, out.path(), name) });
    }

    KvInIData* settings = KvSingleton<KvInIData>::getInstance();
    uint64_t saved = 0;
    const fs::path source
        = fs::path(clitest::programFolder()) / KV_TEST_DATA_DIR / "dxf" / "minsert_32767_by_32767.dxf";
    clitest::TempFolder out;
};

TEST_F(BlockBudget, AHugeArrayDrawsWithinTheBudget)
{
    settings->block_primitive_budget = 20000;
    for (const char* target : { "m.pdf", "m.svg" }) {
        clitest::LogCapture capture;
        EXPECT_EQ(convert(target), "{\"code\":0,\"message\":\"true\"}") << target;
        const std::string log = capture.finish();
        EXPECT_EQ(countOf(log, "AcDbMInsertBlock 35: the blocks it draws exceed 20000 points on a page"), 1)
            << target << "\n"
            << log;
        // Some 2,000 cells of a line and a circle.
        EXPECT_LT(fs::file_size(fs::path(out.path()) / target), 2u << 20) << target;
    }
}

TEST_F(BlockBudget, DrawingTargetsKeepTheReference)
{
    clitest::LogCapture capture;
    EXPECT_EQ(convert("m.kvweb"), "{\"code\":0,\"message\":\"true\"}");
    const std::string log = capture.finish();
    EXPECT_EQ(countOf(log, "of its 32767 x 32767 cells left out"), 1) << log;

    EXPECT_EQ(convert("m.dxf"), "{\"code\":0,\"message\":\"true\"}");
    if (const std::string missing = kvtest::dxfReaderMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    const std::string command = "/usr/bin/python3 -c \"import ezdxf; d = ezdxf.readfile('"
        + (fs::path(out.path()) / "m.dxf").string()
        + "'); i = [e for e in d.modelspace() if e.dxftype() == 'INSERT'][0]; "
          "print(i.dxf.name, i.dxf.column_count, i.dxf.row_count, i.dxf.column_spacing, i.dxf.row_spacing)\"";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[256] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    ASSERT_TRUE(read);
    EXPECT_EQ(std::string(line), "CELL 32767 32767 2.0 2.0\n");
}

} // namespace
