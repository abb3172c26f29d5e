// The body lines of a hatch pattern read from a pattern file into a hatch.
#include "database/core/KvArx.h"
#include "database/curves/TbDbHatch.h"
#include "database/curves/VuvAzaLoadPattern.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File fileWith(const std::string& text)
{
    File file(std::tmpfile());
    std::fwrite(text.data(), 1, text.size(), file.get());
    std::rewind(file.get());
    return file;
}

struct Line {
    double angle, baseX, baseY, offsetX, offsetY;
    std::vector<double> dashes;
};

Line lineOf(const TbDbHatch& hatch, int index)
{
    Line line {};
    TbArray<double> dashes;
    EXPECT_EQ(hatch.getPatternDefinitionAt(index, line.angle, line.baseX, line.baseY, line.offsetX, line.offsetY, dashes),
        Kcad::eOk);
    for (int i = 0; i < dashes.length(); ++i)
        line.dashes.push_back(dashes[i]);
    return line;
}

class LoadPatternTest : public ::testing::Test {
protected:
    void SetUp() override { Kv::InitArx(); }
    void TearDown() override { Kv::UnInitArx(); }
    char buffer[2048] = {};
};

} // namespace

TEST_F(LoadPatternTest, BodyLinesUpToTheNextHeader)
{
    TbDbHatch hatch;
    File file = fileWith("; a comment\r\n\r\n45, 0, 0, 0, .125\r\n*NEXT, the next pattern\n0,0,0,0,1\n");
    EXPECT_EQ(VuvAzaLoadPattern::GetPatternDefinitionHelp(file.get(), &hatch, buffer, sizeof(buffer)), 1);
    ASSERT_EQ(hatch.numPatternDefinitions(), 1);
    const Line line = lineOf(hatch, 0);
    EXPECT_FLOAT_EQ(line.angle, 0.7853981633974483);
    EXPECT_EQ(line.offsetY, 0.125);
    EXPECT_TRUE(line.dashes.empty());
    EXPECT_STREQ(buffer, "*NEXT, the next pattern");

    // A line of four fields ends the reading and clears the buffer; what came before was added.
    TbDbHatch short_;
    file = fileWith("0,0,0,0,1,2,-1\n0,0,0,1\n0,0,0,0,1\n");
    EXPECT_EQ(VuvAzaLoadPattern::GetPatternDefinitionHelp(file.get(), &short_, buffer, sizeof(buffer)), 1);
    EXPECT_EQ(short_.numPatternDefinitions(), 1);
    EXPECT_EQ(lineOf(short_, 0).dashes, (std::vector<double> { 2, -1 }));
    EXPECT_STREQ(buffer, "");

    // No file: an empty buffer; no buffer or no room: nothing read.
    EXPECT_EQ(VuvAzaLoadPattern::GetPatternDefinitionHelp(nullptr, &hatch, buffer, sizeof(buffer)), 0);
    EXPECT_STREQ(buffer, "");
    file = fileWith("0,0,0,0,1\n");
    EXPECT_EQ(VuvAzaLoadPattern::GetPatternDefinitionHelp(file.get(), &hatch, nullptr, 10), 0);
    EXPECT_EQ(VuvAzaLoadPattern::GetPatternDefinitionHelp(file.get(), &hatch, buffer, 0), 0);
    EXPECT_EQ(hatch.numPatternDefinitions(), 1);
    std::vector<KvStringA> names;
    std::vector<TbDbHatch*> hatches;
    EXPECT_EQ(VuvAzaLoadPattern::GetPatternName("acad.pat", names, names, hatches), 0);
    EXPECT_EQ(VuvAzaLoadPattern::GetPatternDefinition("acad.pat", "ANSI31", &hatch), 0);
    EXPECT_EQ(hatch.numPatternDefinitions(), 1);
}

// A line longer than the buffer holds goes on as the next line: a 3,000-character header keeps its
// first 2,047 characters (or what a smaller buffer holds) and never writes past the buffer.
TEST_F(LoadPatternTest, LongLinesStayInTheBuffer)
{
    const std::string header = "*" + std::string(2999, 'x');
    TbDbHatch hatch;
    File file = fileWith(header + "\n");
    EXPECT_EQ(VuvAzaLoadPattern::GetPatternDefinitionHelp(file.get(), &hatch, buffer, sizeof(buffer)), 0);
    EXPECT_EQ(std::string(buffer), header.substr(0, 2047));
    std::vector<char> small(16, 'z');
    file = fileWith("0,0,0,0,1," + std::string(40, '1') + "\n");
    EXPECT_EQ(VuvAzaLoadPattern::GetPatternDefinitionHelp(file.get(), &hatch, small.data(), small.size()), 1);
    EXPECT_EQ(hatch.numPatternDefinitions(), 1);
    EXPECT_EQ(small[0], '\0');
}

TEST_F(LoadPatternTest, CorpusPatternFileReadsPatternByPattern)
{
    const char* env = std::getenv("KV_CORPUS_DIR");
    const std::string path = std::string(env != nullptr && *env != '\0' ? env : KV_CORPUS_DIR) + "/acadsharp/ALL.pat";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "shared drawings not present";
    File file(std::fopen(path.c_str(), "rb"));
    ASSERT_NE(file, nullptr);
    ASSERT_NE(std::fgets(buffer, sizeof(buffer), file.get()), nullptr); // the first header
    const int expected[] = { 78, 69, 55, 232 };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        TbDbHatch hatch;
        EXPECT_EQ(VuvAzaLoadPattern::GetPatternDefinitionHelp(file.get(), &hatch, buffer, sizeof(buffer)), 1);
        EXPECT_EQ(hatch.numPatternDefinitions(), expected[i]);
        if (i == 0) {
            const Line first = lineOf(hatch, 0);
            EXPECT_FLOAT_EQ(first.angle, static_cast<float>(71.5650482 * std::numbers::pi / 180.0));
            EXPECT_EQ(first.baseY, 6.0);
            EXPECT_FLOAT_EQ(first.offsetX, 22.7683983f);
            EXPECT_FLOAT_EQ(first.offsetY, 7.5894675f);
            EXPECT_EQ(first.dashes.size(), 2u);
            EXPECT_EQ(std::string(buffer).rfind("*HSHP21E0,", 0), 0u) << buffer;
        }
    }
    EXPECT_STREQ(buffer, "");
}
