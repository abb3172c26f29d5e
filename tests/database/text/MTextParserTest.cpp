#include "MTextParseTestSupport.h"

#include "database/core/KvColorIndex.h"
#include "database/text/TbDbMTextImp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using namespace KvNewText;
using mtexttest::parse;
using mtexttest::Parsed;
using Texts = std::vector<std::wstring>;
using Kinds = std::vector<int>;

namespace {

// The working format after the contents, as the format of a run "z" put after them.
CTextFragmentStyle styleAfter(const std::string& contents)
{
    const Parsed p = parse(contents + "z");
    EXPECT_FALSE(p.fragments.empty()) << contents;
    return p.fragments.empty() ? CTextFragmentStyle() : p.fragments.back().style;
}

} // namespace

TEST(MTextParser, ResultsAndLists)
{
    Parsed p = parse("");
    EXPECT_EQ(p.result, 0);
    EXPECT_TRUE(p.fragments.empty() && p.styles.empty() && p.paragraphs.empty());
    p = parse("{}");
    EXPECT_EQ(p.result, 0);
    EXPECT_EQ(p.styles.size(), 1u);
    EXPECT_EQ(p.paragraphs.size(), 1u);
    p = parse("\\P");
    EXPECT_EQ(p.result, 0);
    EXPECT_EQ(p.paragraphs.size(), 2u);

    p = parse("Hello World");
    EXPECT_EQ(p.result, 1);
    EXPECT_EQ(p.texts(), (Texts { L"Hello ", L"World" }));
    for (const CMtextFragment& f : p.fragments) {
        EXPECT_EQ(f.kind, 0);
        EXPECT_EQ(f.lineNo, 1);
        EXPECT_EQ(f.paragraph, 0);
    }

    for (const char* contents : { "a\\Pb", "a\nb" }) {
        p = parse(contents);
        EXPECT_EQ(p.result, 2) << contents;
        ASSERT_EQ(p.texts(), (Texts { L"a", L"b" })) << contents;
        EXPECT_EQ(p.fragments[1].lineNo, 2);
        EXPECT_EQ(p.fragments[1].paragraph, 1);
        ASSERT_EQ(p.paragraphs.size(), 2u);
        for (const CMtextParagraph& paragraph : p.paragraphs) {
            EXPECT_EQ(paragraph.styleIndex, 0);
            EXPECT_EQ(paragraph.firstLine, -1);
        }
    }

    p = parse("a\tb");
    EXPECT_EQ(p.texts(), (Texts { L"a", L" ", L"b" }));
    EXPECT_EQ(p.kinds(), (Kinds { 0, 4, 0 }));
    EXPECT_EQ(parse("a\t\tb").kinds(), (Kinds { 0, 4, 4, 0 }));

    p = parse("\xD6\xD0\xCE\xC4"
              "abc");
    EXPECT_EQ(p.texts(), (Texts { std::wstring(1, wchar_t(0x4E2D)), std::wstring(1, wchar_t(0x6587)), L"abc" }));
}

using MTextParserStyle = EntityTest;

TEST_F(MTextParserStyle, TheStartingFormatComesFromTheText)
{
    TbDbMText text;
    text.setContents("a");
    text.setTextHeight(2.5);
    // No text style: width factor 1, never 0.
    CTextFragmentStyle style = parse(text, 30).fragments.at(0).style;
    EXPECT_EQ(style.widthFactor, 1.0);
    EXPECT_EQ(style.codePage, 30);
    EXPECT_EQ(style.height, 2.5);
    EXPECT_EQ(style.unnamedInt2, 1);

    const TbDbObjectId upright = mtexttest::addTextStyle(*db, "Upright", "txt", nullptr, nullptr, 0.0, 0.0, 4.0, true);
    text.setTextStyle(upright);
    TbCmColor red;
    red.value = 0xC2FF0000;
    text.setColor(red);
    text.setTextHeight(0.0);
    style = parse(text).fragments.at(0).style;
    EXPECT_EQ(style.widthFactor, 1.0); // the style's 0 is not taken
    EXPECT_EQ(style.height, 4.0); // a text height of 0 leaves the style's
    EXPECT_EQ(style.trueColor, int(0xC2FF0000));
    EXPECT_EQ(style.fontFile, "txt");
    const std::pair<TbDbMText::FlowDirection, int> flows[] = { { TbDbMText::kTtoB, 1 }, { TbDbMText::kByStyle, 1 },
        { TbDbMText::kLtoR, 0 } };
    for (const auto& [flow, vertical] : flows) {
        text.setFlowDirection(flow);
        EXPECT_EQ(parse(text).fragments.at(0).style.vertical, vertical) << flow;
    }
    red.value = 0;
    text.setColor(red);
    EXPECT_EQ(parse(text).fragments.at(0).style.trueColor, 0xFFFFFF);
}

TEST(MTextParser, CharacterCodes)
{
    Parsed p = parse("{\\H2x;a}b");
    ASSERT_EQ(p.texts(), (Texts { L"a", L"b" }));
    EXPECT_EQ(p.fragments[0].style.height, 5.0);
    EXPECT_EQ(p.fragments[1].style.height, 2.5);
    EXPECT_EQ(styleAfter("\\H0;").height, 2.5);
    EXPECT_EQ(styleAfter("\\H-1;").height, 2.5);
    EXPECT_EQ(styleAfter("\\H3;").height, 3.0);
    EXPECT_EQ(styleAfter("\\H" + std::string(400, '9') + ";").height, 2.5);

    CTextFragmentStyle s = styleAfter("\\C256;");
    EXPECT_EQ(s.colorIndex, 256);
    EXPECT_EQ(s.trueColor, -1);
    const CTextFragmentStyle plain = styleAfter("");
    for (const char* unchanged : { "\\C257;", "\\A3;", "\\T5;", "\\c-1;", "\\W0;", "\\c99999999999;" })
        EXPECT_EQ(styleAfter(unchanged), plain) << unchanged;
    EXPECT_EQ(styleAfter("\\T0.25;").tracking, 0.25);
    EXPECT_EQ(styleAfter("\\T4;").tracking, 4.0);
    EXPECT_EQ(styleAfter("\\A2;").alignment, 2);

    const double degree = std::numbers::pi / 180;
    const std::pair<const char*, double> oblique[] = { { "\\Q90;", 0 }, { "\\Q-15;", -15 * degree }, { "\\Q274;", 0 },
        { "\\Q275;", 275 * degree }, { "\\Q345;", 345 * degree }, { "\\Q450;", 0 }, { "\\Q-375;", -15 * degree } };
    for (const auto& [code, angle] : oblique)
        EXPECT_NEAR(styleAfter(code).obliqueAngle, angle, 1e-12) << code;

    s = styleAfter("\\c255;");
    EXPECT_EQ(s.trueColor, 0xFF0000);
    EXPECT_EQ(s.colorIndex, Kv::tbedRGB2Index(0xFF0000, true));
    p = parse("\\c255ab");
    EXPECT_EQ(p.texts(), (Texts { L"b" }));
    EXPECT_EQ(p.fragments[0].style.trueColor, plain.trueColor);

    EXPECT_EQ(styleAfter("\\W0.8;").widthFactor, 0.8);
    EXPECT_EQ(styleAfter("\\W2x;").widthFactor, 2.0);
    EXPECT_EQ(styleAfter("\\L\\O").flags, CTextFragmentStyle::kUnderline | CTextFragmentStyle::kOverline);
    EXPECT_EQ(styleAfter("\\L\\O\\l\\o").flags, 0);
    s = styleAfter("\\fArial|b1;");
    EXPECT_EQ(s.typeface, "Arial");
    EXPECT_TRUE(s.bold);
}

TEST(MTextParser, Stacks)
{
    struct Case {
        const char* contents;
        Texts texts;
        Kinds kinds;
    } cases[] = {
        { "\\S1/2;", { L"1", L"2" }, { 1, 2 } },
        { "\\S1#2;", { L"1", L"2" }, { 1, 3 } },
        { "\\S+0.1^-0.2;", { L"+0.1", L"-0.2" }, { 1, 2 } },
        { "\\S1\\/2/3;", { L"1/2", L"3" }, { 1, 2 } },
        { "\\S1/2", { L"1", L"2" }, { 1, 0 } },
        { "\\S12", { L"12" }, { 0 } },
        { "\\S/2;", { L"2" }, { 2 } },
        { "x\\S1;2;y", { L"x", L"1", L"2", L"y" }, { 0, 1, 2, 0 } },
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.contents);
        EXPECT_EQ(p.texts(), c.texts) << c.contents;
        EXPECT_EQ(p.kinds(), c.kinds) << c.contents;
    }
    EXPECT_TRUE(parse("\\S1/2;").fragments[0].stackBar);
    EXPECT_TRUE(parse("\\S1#2;").fragments[1].stackBar);
    EXPECT_FALSE(parse("\\S+0.1^-0.2;").fragments[0].stackBar);
    // A stack without a top leaves the bar as the last stack set it.
    const Parsed p = parse("\\S1^2;\\S/3;");
    EXPECT_FALSE(p.fragments.back().stackBar);
}

TEST(MTextParser, ParagraphProperties)
{
    Parsed p = parse("\\pi1,l2,t10,20;a");
    ASSERT_EQ(p.styles.size(), 2u);
    EXPECT_EQ(p.paragraphs.at(0).styleIndex, 1);
    const CMtextParagraphStyle& s = p.styles[1];
    EXPECT_EQ(s.firstLineIndent, 1);
    EXPECT_EQ(s.leftIndent, 2);
    ASSERT_EQ(s.tabCount, 2);
    EXPECT_EQ(s.getTab(0), 10);
    EXPECT_EQ(s.getTab(1), 20);
    EXPECT_EQ(p.texts(), (Texts { L"a" }));

    std::string many = "\\pt";
    for (int i = 1; i <= 33; ++i)
        many += std::to_string(i) + (i < 33 ? "," : ";");
    p = parse(many + "a");
    EXPECT_EQ(p.styles.at(1).tabCount, 32);
    EXPECT_EQ(p.texts(), (Texts { L"a" }));

    p = parse("\\pi1,l2,t5;a\\pxqc;b\\Pc");
    ASSERT_EQ(p.styles.size(), 3u);
    EXPECT_EQ(p.styles[2].tabCount, 0);
    EXPECT_EQ(p.styles[2].leftIndent, 2);
    EXPECT_EQ(p.styles[2].firstLineIndent, 1);
    EXPECT_EQ(p.paragraphs.at(0).styleIndex, 2); // the last \p of a paragraph decides
    EXPECT_EQ(p.paragraphs.at(1).styleIndex, 2); // later paragraphs take the newest
    EXPECT_EQ(p.texts(), (Texts { L"a", L"b", L"c" }));

    p = parse("\\pqc;");
    EXPECT_EQ(p.texts(), (Texts { L"c;" }));
    EXPECT_EQ(p.styles.size(), 2u);
    for (const char* cut : { "a\\p", "a\\pi", "a\\pi1", "a\\pi1,", "a\\pl2", "a\\px" }) {
        p = parse(cut);
        EXPECT_EQ(p.styles.size(), 1u) << cut;
        EXPECT_EQ(p.texts(), (Texts { L"a" })) << cut;
    }
}

TEST(MTextParser, EscapesAndUnknownCodes)
{
    const std::pair<const char*, Texts> cases[] = {
        { "ab\\Kcd", { L"ab", L"Kcd" } },
        { "a\\~b", { L"a b" } },
        { "a\\{b\\}\\\\", { L"a{b}\\" } },
        { "x\\U+4E2Dy %%d", { L"x\\U+4E2Dy ", L"%%d" } },
        { "\\M+1A0B1C", { L"\\M+1A0B1C" } },
        { "ab\\", { L"ab" } },
        { "a}b", { L"ab" } },
    };
    for (const auto& [contents, texts] : cases)
        EXPECT_EQ(parse(contents).texts(), texts) << contents;
}

TEST(MTextParser, NumbersAndColourCodes)
{
    wchar_t text[] = L"1.5;+-x123";
    double value = -1;
    EXPECT_EQ(getValue(text, 4, value), 3);
    EXPECT_EQ(value, 1.5);
    EXPECT_EQ(getValue(text + 4, 6, value), 2);
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(getValue(text + 7, 2, value), 2);
    EXPECT_EQ(value, 12.0);
    EXPECT_EQ(std::wstring(text), L"1.5;+-x123");
    EXPECT_EQ(getValueT("12.5x", 5), 4);
    EXPECT_EQ(getValueT("12", 0), 0);
    EXPECT_EQ(wstrToDouble(L"2.5abc"), 2.5);
    EXPECT_EQ(wstrToint(L"42x"), 42);

    KvStringA out("unchanged");
    EXPECT_TRUE(TbDbMTextImp::ModifyMtextColor(KvStringA("a\\C1;b\\c16711680;c"), out));
    EXPECT_EQ(out, "abc");
    EXPECT_FALSE(CMtextParse::ModifyMtextColor(KvStringA("plain \\P text"), out));
    EXPECT_EQ(out, "plain \\P text");
    EXPECT_FALSE(CMtextParse::ModifyMtextColor(KvStringA("ab\\C"), out));
    EXPECT_EQ(out, "ab");
    EXPECT_TRUE(CMtextParse::ModifyMtextColor(KvStringA("\\C2x"), out));
    EXPECT_EQ(out, "x");
    out = "kept";
    EXPECT_FALSE(CMtextParse::ModifyMtextColor(KvStringA(""), out));
    EXPECT_EQ(out, "kept");
}

// Any contents parse, promptly, into consistent lists.
TEST(MTextParser, HostileContentsParseConsistently)
{
    const auto start = std::chrono::steady_clock::now();
    auto check = [](const Parsed& p, const std::string& label) {
        for (const CMtextFragment& f : p.fragments) {
            ASSERT_GE(f.paragraph, 0) << label;
            ASSERT_LT(size_t(f.paragraph), p.paragraphs.size()) << label;
        }
        for (const CMtextParagraph& paragraph : p.paragraphs) {
            ASSERT_GE(paragraph.styleIndex, 0) << label;
            ASSERT_LT(size_t(paragraph.styleIndex), p.styles.size()) << label;
        }
        ASSERT_EQ(p.result != 0, !p.fragments.empty()) << label;
    };
    std::mt19937 random(7);
    const std::string alphabet = "\\{}; /#^SsPpHWQCcAFfLlOoTtUuM+x|,.0123456789ab\t\n%~il";
    for (int i = 0; i < 10000; ++i) {
        std::string contents(random() % 40, ' ');
        for (char& c : contents)
            c = alphabet[random() % alphabet.size()];
        check(parse(contents), contents);
    }
    std::string overlines;
    for (int i = 0; i < 100000; ++i)
        overlines += "%%o";
    Parsed p = parse(overlines);
    EXPECT_EQ(p.fragments.size(), 1u);
    std::string stacks;
    while (stacks.size() < 1000000)
        stacks += "\\S1/2;\\pi1,t4;\\P{{\\Sx";
    p = parse(stacks);
    check(p, "stacks");
    EXPECT_GT(p.fragments.size(), 90000u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}
