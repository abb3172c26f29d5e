// Texts exported through the generated font folder: SHX texts drawn with the strokes of the generated
// fonts (Chinese through the big font), TrueType texts with the outlines of the default face, and no
// box standing in for a character.
#include "CliTestSupport.h"

#include "database/text/KvShxFilesManage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

namespace fs = std::filesystem;
using clitest::conversionCommand;
using clitest::corpusFile;
using clitest::runCommand;

const std::string kSucceeded = "{\"code\":0,\"message\":\"true\"}";

std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The path data of every path of an SVG.
std::vector<std::string> pathData(const std::string& svg)
{
    std::vector<std::string> data;
    const std::string key = " d=\"";
    for (size_t at = svg.find(key); at != std::string::npos; at = svg.find(key, at)) {
        at += key.size();
        const size_t end = svg.find('"', at);
        if (end == std::string::npos)
            break;
        data.push_back(svg.substr(at, end - at));
        at = end;
    }
    return data;
}

// Whether a subpath is a closed box of four corners at least a third as wide as tall: the stand-in of a
// character without a font (the stems of glyphs such as "l" are narrower).
bool isStandInBox(const std::string& sub)
{
    if (std::count(sub.begin(), sub.end(), 'L') != 3 || sub.find('C') != std::string::npos
        || sub.find('Z') == std::string::npos)
        return false;
    std::vector<double> numbers;
    const char* at = sub.c_str();
    while (*at != 0) {
        char* end = nullptr;
        const double value = std::strtod(at, &end);
        if (end == at) {
            ++at;
            continue;
        }
        numbers.push_back(value);
        at = end;
    }
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (size_t i = 0; i + 1 < numbers.size(); i += 2) {
        minX = std::min(minX, numbers[i]);
        maxX = std::max(maxX, numbers[i]);
        minY = std::min(minY, numbers[i + 1]);
        maxY = std::max(maxY, numbers[i + 1]);
    }
    return maxX - minX >= (maxY - minY) / 3;
}

// The stand-in boxes of an SVG.
int boxes(const std::string& svg)
{
    int count = 0;
    for (const std::string& d : pathData(svg)) {
        for (size_t at = d.find('M'); at != std::string::npos;) {
            const size_t next = d.find('M', at + 1);
            const std::string sub = d.substr(at, next == std::string::npos ? std::string::npos : next - at);
            if (isStandInBox(sub))
                ++count;
            at = next;
        }
    }
    return count;
}

int count(const std::string& text, char c)
{
    return int(std::count(text.begin(), text.end(), c));
}

// Strokes of a character in a font, as the export draws them.
size_t strokesOf(const char* font, unsigned code)
{
    KvShxFilesManage registry;
    registry.Init();
    IKvShxFilesManage::GlyphStrokes glyph;
    EXPECT_EQ(registry.GetGlyphStrokes(font, code, glyph), 1) << font << " " << code;
    return glyph.strokes.size();
}

} // namespace

TEST(GeneratedFontsExport, ShxTextIsDrawnWithTheTextFont)
{
    const fs::path source = corpusFile("libredwg/sample_2000.dxf");
    if (!fs::exists(source))
        GTEST_SKIP() << "shared drawings not present";
    clitest::TempFolder folder;
    clitest::LogCapture log;
    ASSERT_EQ(runCommand({ conversionCommand(source, folder.path(), "s.svg") }), kSucceeded);
    ASSERT_EQ(runCommand({ conversionCommand(source, folder.path(), "s.pdf") }), kSucceeded);
    EXPECT_EQ(log.finish().find("falied find:txt"), std::string::npos);
    const std::string svg = fileText(fs::path(folder.path()) / "s.svg");
    EXPECT_EQ(boxes(svg), 0);
    // "Jen teksto simpla, cxu ne?": one open stroke per Hershey stroke of each glyph.
    size_t strokes = 0;
    for (const char c : std::string("Jen teksto simpla, cxu ne?"))
        if (c != ' ')
            strokes += strokesOf("txt", static_cast<unsigned char>(c));
    size_t drawn = 0;
    for (const std::string& d : pathData(svg))
        if (count(d, 'C') == 0 && count(d, 'Z') == 0)
            drawn += size_t(count(d, 'M'));
    EXPECT_GE(drawn, strokes);
    EXPECT_GT(fs::file_size(fs::path(folder.path()) / "s.pdf"), 0u);
}

TEST(GeneratedFontsExport, TrueTypeTextIsDrawnWithTheDefaultFace)
{
    const fs::path source = corpusFile("libredwg/2007/Text.dxf");
    if (!fs::exists(source))
        GTEST_SKIP() << "shared drawings not present";
    clitest::TempFolder folder;
    ASSERT_EQ(runCommand({ conversionCommand(source, folder.path(), "t.svg") }), kSucceeded);
    const std::string svg = fileText(fs::path(folder.path()) / "t.svg");
    EXPECT_EQ(boxes(svg), 0);
    int curves = 0;
    for (const std::string& d : pathData(svg))
        curves += count(d, 'C');
    EXPECT_GT(curves, 50);
}

TEST(GeneratedFontsExport, ChineseTextIsDrawnWithTheBigFont)
{
    // A code page 936 drawing whose style pairs the text font with the Chinese big font.
    clitest::TempFolder folder;
    const fs::path dxf = fs::path(folder.path()) / "cn.dxf";
    {
        std::ofstream out(dxf, std::ios::binary);
        out << "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  9\n$DWGCODEPAGE\n  3\nANSI_936\n"
               "  0\nENDSEC\n  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nSTYLE\n 70\n1\n  0\nSTYLE\n  2\nSTANDARD\n"
               " 70\n0\n 40\n0.0\n 41\n1.0\n 50\n0.0\n 71\n0\n 42\n2.5\n  3\ntxt\n  4\nhztxt.shx\n  0\nENDTAB\n"
               "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
               " 40\n10.0\n  1\n30%%d \xD6\xD0\xCE\xC4\n  7\nSTANDARD\n  0\nENDSEC\n  0\nEOF\n";
    }
    ASSERT_EQ(runCommand({ conversionCommand(dxf, folder.path(), "cn.svg") }), kSucceeded);
    ASSERT_EQ(runCommand({ conversionCommand(dxf, folder.path(), "cn.pdf") }), kSucceeded);
    EXPECT_GT(fs::file_size(fs::path(folder.path()) / "cn.pdf"), 0u);
    const std::string svg = fileText(fs::path(folder.path()) / "cn.svg");
    // Every stroke of "3", "0", the degree sign, 中 and 文, and nothing else: the placeholder would add
    // its own strokes in place of a glyph's.
    const size_t expected = strokesOf("txt", '3') + strokesOf("txt", '0') + strokesOf("txt", 0xB0)
        + strokesOf("hztxt.shx", 0x4E2D) + strokesOf("hztxt.shx", 0x6587);
    size_t drawn = 0;
    for (const std::string& d : pathData(svg))
        drawn += size_t(count(d, 'M'));
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(boxes(svg), 0);
}
