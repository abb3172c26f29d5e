#include "app/cli/ImpConverParam.h"
#include "foundation/KvInIData.h"
#include "foundation/KvSingleton.h"
#include "geometry/facade/TbGePoint3d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

struct ParamCase {
    const char* name;
    const char* text;
    bool ok;
    const char* srcPath;
    int compression;
    double angle;
};

// The fields a command text leaves, one case per way of writing or mis-writing it.
const ParamCase kCases[] = {
    { "single quotes", "{'srcpath':'/d/a.dwg'}", true, "/d/a.dwg", 1, 0.0 },
    { "wrapped in quotes", "\"\"{\"srcpath\":\"/d/a.dwg\"}\"", true, "/d/a.dwg", 1, 0.0 },
    { "backslashes", "{\"srcpath\":\"C:\\data\\a.dwg\"}", true, "C:/data/a.dwg", 1, 0.0 },
    { "compression 0 kept", "{\"srcpath\":\"a\",\"compression\":0}", true, "a", 0, 0.0 },
    { "fractional compression", "{\"srcpath\":\"a\",\"compression\":1.5}", true, "a", 1, 0.0 },
    { "compression as text", "{\"srcpath\":\"a\",\"compression\":\"2\"}", true, "a", 1, 0.0 },
    { "compression beyond 32 bits", "{\"srcpath\":\"a\",\"compression\":4294967296}", true, "a", 1, 0.0 },
    { "integer angle", "{\"srcpath\":\"a\",\"roate_angle\":90}", true, "a", 1, 90.0 },
    { "real angle", "{\"srcpath\":\"a\",\"roate_angle\":90.0}", true, "a", 1, 90.0 },
    { "angle as text", "{\"srcpath\":\"a\",\"roate_angle\":\"90\"}", true, "a", 1, 0.0 },
    { "hexadecimal path", "{\"srcpath\":\"2f642f612e647767\",\"hexstring\":true}", true, "/d/a.dwg", 1, 0.0 },
    { "odd hexadecimal path", "{\"srcpath\":\"2f642\",\"hexstring\":true}", false, "", 1, 0.0 },
    { "hexadecimal path with another letter", "{\"srcpath\":\"2f6g\",\"hexstring\":true}", false, "", 1, 0.0 },
    { "hexadecimal path with a blank", "{\"srcpath\":\" 2f642\",\"hexstring\":true}", false, "", 1, 0.0 },
    { "hexadecimal path with a sign", "{\"srcpath\":\"+2f6\",\"hexstring\":true}", false, "", 1, 0.0 },
    { "hexadecimal path holding a zero", "{\"srcpath\":\"2f6400612e647767\",\"hexstring\":true}", false, "", 1,
        0.0 },
    { "debug text ends the parsing",
        "{\"srcpath\":\"2f64\",\"hexstring\":true,\"write_debug_text\":true,\"roate_angle\":90}", true, "2f64", 1,
        0.0 },
    { "repeated key", "{\"srcpath\":\"/first\",\"srcpath\":\"/last\"}", true, "/last", 1, 0.0 },
    { "about without a source", "{\"about\":true}", true, "", 1, 0.0 },
    { "no source", "{}", false, "", 1, 0.0 },
    { "empty source", "{\"srcpath\":\"\"}", false, "", 1, 0.0 },
    { "source of another type", "{\"srcpath\":5}", false, "", 1, 0.0 },
    { "array root", "[\"/d/a.dwg\"]", false, "", 1, 0.0 },
    { "bare path", "/d/plan a.dwg", true, "/d/plan a.dwg", 1, 0.0 },
    { "broken JSON is a path", "{\"srcpath\":\"/d/a.dwg\"", true, "{\"srcpath\":\"/d/a.dwg", 1, 0.0 },
    { "only quotes", "\"\"\"", false, "", 1, 0.0 },
    { "empty", "", false, "", 1, 0.0 },
};

void PrintTo(const ParamCase& c, std::ostream* os)
{
    *os << c.name;
}

class ParamTable : public ::testing::TestWithParam<ParamCase> { };

TEST_P(ParamTable, Fields)
{
    const ParamCase& c = GetParam();
    ImpConverParam* param = ImpConverParam::getInstance();
    EXPECT_EQ(param->Init(c.text), c.ok);
    EXPECT_EQ(param->srcPath(), c.srcPath);
    EXPECT_EQ(param->compression(), c.compression);
    EXPECT_DOUBLE_EQ(param->roateAngle(), c.angle);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParamTable, ::testing::ValuesIn(kCases), [](const ::testing::TestParamInfo<ParamCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(ImpConverParam, TextTableKeepsFirstAndUndecodedValues)
{
    ImpConverParam* param = ImpConverParam::getInstance();
    ASSERT_TRUE(param->Init("{'srcpath':'2f61','outpath':'2f6f','outname':'62','cmd':'cut_dwg','hexstring':true,"
                            "'outname':'63','width':800,'compression':0}"));
    EXPECT_EQ(param->srcPath(), "/a");
    EXPECT_EQ(param->outPath(), "/o");
    EXPECT_EQ(param->outName(), "c");
    EXPECT_EQ(param->cmd(), "cut_dwg");
    // Of the numbers only the paper and window keys enter the table, as text.
    const ImpConverParam::TextTable expected = { { "cmd", "cut_dwg" }, { "outname", "62" }, { "outpath", "2f6f" },
        { "srcpath", "2f61" }, { "width", "800" } };
    EXPECT_EQ(*param->textTable(), expected);
}

// An output name or folder in hexadecimal that is not one decodes to nothing: the default name,
// never a name cut at a zero byte or made of stray digits.
TEST(ImpConverParam, HexadecimalNamesThatAreNoneDecodeToNothing)
{
    ImpConverParam* param = ImpConverParam::getInstance();
    // "h6.kvweb", a zero byte, ".dwg"
    ASSERT_TRUE(param->Init("{'srcpath':'2f61','outname':'68362e6b76776562002e647767','outpath':'2f6f','hexstring':true}"));
    EXPECT_EQ(param->outName(), "");
    EXPECT_EQ(param->outPath(), "/o");
    for (const char* name : { "h5", "g1", ".kvweb", "2f6", "0x2f" }) {
        ASSERT_TRUE(param->Init((std::string("{'srcpath':'2f61','outname':'") + name + "','hexstring':true}").c_str()));
        EXPECT_EQ(param->outName(), "") << name;
    }
    ASSERT_TRUE(param->Init("{'srcpath':'2f61','outname':'62','outpath':'2F4F','hexstring':true}"));
    EXPECT_EQ(param->outName(), "b");
    EXPECT_EQ(param->outPath(), "/O");
}

// Nesting parses up to a depth of 64; a deeper text is no JSON, so it is the source path, at any
// depth and without using the stack for it.
TEST(ImpConverParam, DeepNestingIsNoJson)
{
    ImpConverParam* param = ImpConverParam::getInstance();
    const auto nested = [](size_t depth, bool closed) {
        return "{'srcpath':'/d/a.dwg','x':" + std::string(depth - 1, '[') + (closed ? std::string(depth - 1, ']') : "")
            + "}";
    };
    ASSERT_TRUE(param->Init(nested(64, true).c_str()));
    EXPECT_EQ(param->srcPath(), "/d/a.dwg");
    for (const size_t depth : { size_t(65), size_t(200000) }) {
        for (const bool closed : { true, false }) {
            const std::string text = nested(depth, closed);
            ASSERT_TRUE(param->Init(text.c_str())) << depth;
            std::string prepared = text;
            std::replace(prepared.begin(), prepared.end(), '\'', '"');
            EXPECT_EQ(param->srcPath(), prepared) << depth;
        }
    }
    EXPECT_TRUE(param->Init(std::string(200000, '[').c_str()));
    EXPECT_EQ(param->srcPath(), std::string(200000, '['));
}

TEST(ImpConverParam, SwitchesAndResetOnEachParse)
{
    ImpConverParam* param = ImpConverParam::getInstance();
    ASSERT_TRUE(param->Init("{'srcpath':'a','about':false,'proc_tz_file':true,'isPrintDebugInfo':true,'debug':true,"
                            "'non_ui':true,'convertExternalReference':true}"));
    EXPECT_FALSE(param->about());
    EXPECT_TRUE(param->procTzFile());
    EXPECT_TRUE(param->isPrintDebugInfo());
    EXPECT_TRUE(param->debug());
    EXPECT_TRUE(param->nonUi());
    EXPECT_TRUE(param->convertExternalReference());
    ASSERT_TRUE(param->Init("{'srcpath':'b'}"));
    EXPECT_FALSE(param->procTzFile());
    EXPECT_FALSE(param->isPrintDebugInfo());
    EXPECT_FALSE(param->convertExternalReference());

    // "about" ends the parsing before the later switches.
    ASSERT_TRUE(param->Init("{'about':true,'non_ui':true}"));
    EXPECT_TRUE(param->about());
    EXPECT_FALSE(param->nonUi());
}

TEST(ImpConverParam, PreloadingSwitchOverridesTheConfiguration)
{
    KvInIData* settings = KvSingleton<KvInIData>::getInstance();
    settings->create_preloading_data = false;
    ASSERT_TRUE(ImpConverParam::getInstance()->Init("{'srcpath':'a','create_preloading_data':true}"));
    EXPECT_TRUE(settings->create_preloading_data);
    ASSERT_TRUE(ImpConverParam::getInstance()->Init("{'srcpath':'a'}"));
    EXPECT_TRUE(settings->create_preloading_data);
    ASSERT_TRUE(ImpConverParam::getInstance()->Init("{'srcpath':'a','create_preloading_data':false}"));
    EXPECT_FALSE(settings->create_preloading_data);
}

TEST(ImpConverParam, PaperSize)
{
    ImpConverParam* param = ImpConverParam::getInstance();
    double width = 2048.0;
    double height = 2048.0;
    ASSERT_TRUE(param->Init("{'srcpath':'a','width':'800','height':' 600mm'}"));
    EXPECT_TRUE(param->getPaperSize(width, height));
    EXPECT_DOUBLE_EQ(width, 800.0);
    EXPECT_DOUBLE_EQ(height, 600.0);

    // One key alone changes nothing.
    width = height = 2048.0;
    ASSERT_TRUE(param->Init("{'srcpath':'a','width':800}"));
    EXPECT_FALSE(param->getPaperSize(width, height));
    EXPECT_DOUBLE_EQ(width, 2048.0);
    EXPECT_DOUBLE_EQ(height, 2048.0);
}

// The paper and the window come out the same whether their keys are JSON numbers or texts, in any mix.
TEST(ImpConverParam, NumberKeysAsNumbersOrTexts)
{
    struct Case {
        const char* keys;
        double width, height, x1, y1, x2, y2;
    };
    const Case cases[] = {
        { "'width':'420','height':'297','bd_pt1_x':'10','bd_pt1_y':'20.5','bd_pt2_x':'-3','bd_pt2_y':'1e3'", 420, 297,
            10, 20.5, -3, 1000 },
        { "'width':420,'height':297,'bd_pt1_x':10,'bd_pt1_y':20.5,'bd_pt2_x':-3,'bd_pt2_y':1e3", 420, 297, 10, 20.5, -3,
            1000 },
        { "'width':420.0,'height':'297','bd_pt1_x':'10','bd_pt1_y':20.5,'bd_pt2_x':-3.0,'bd_pt2_y':'1000'", 420, 297,
            10, 20.5, -3, 1000 },
        // Values that need every digit, and integers beyond 32 bits, are kept exactly.
        { "'width':0.1,'height':12345678901234,'bd_pt1_x':-0.3333333333333333,'bd_pt1_y':1.7976931348623157e308,"
          "'bd_pt2_x':5e-324,'bd_pt2_y':-9007199254740993",
            0.1, 12345678901234.0, -0.3333333333333333, 1.7976931348623157e308, 5e-324, -9007199254740993.0 },
    };
    ImpConverParam* param = ImpConverParam::getInstance();
    for (const Case& c : cases) {
        const std::string text = std::string("{'srcpath':'a',") + c.keys + "}";
        ASSERT_TRUE(param->Init(text.c_str())) << text;
        double width = 0.0;
        double height = 0.0;
        ASSERT_TRUE(param->getPaperSize(width, height)) << text;
        EXPECT_EQ(width, c.width) << text;
        EXPECT_EQ(height, c.height) << text;
        TbGePoint3d corner1;
        TbGePoint3d corner2;
        ASSERT_TRUE(param->getBoundRect(corner1, corner2)) << text;
        EXPECT_EQ(corner1.x, c.x1) << text;
        EXPECT_EQ(corner1.y, c.y1) << text;
        EXPECT_EQ(corner2.x, c.x2) << text;
        EXPECT_EQ(corner2.y, c.y2) << text;
    }
    // The first of a repeated key counts, whatever its type.
    ASSERT_TRUE(param->Init("{'srcpath':'a','width':100,'width':'200','height':'5','height':6}"));
    double width = 0.0;
    double height = 0.0;
    ASSERT_TRUE(param->getPaperSize(width, height));
    EXPECT_EQ(width, 100.0);
    EXPECT_EQ(height, 5.0);
}

TEST(ImpConverParam, BoundRect)
{
    ImpConverParam* param = ImpConverParam::getInstance();
    ASSERT_TRUE(param->Init("{'srcpath':'a','bd_pt1_x':'10','bd_pt1_y':'20.5','bd_pt2_x':'-3','bd_pt2_y':'x'}"));
    TbGePoint3d corner1(0.0, 0.0, 7.0);
    TbGePoint3d corner2(0.0, 0.0, 8.0);
    ASSERT_TRUE(param->getBoundRect(corner1, corner2));
    EXPECT_EQ(corner1, TbGePoint3d(10.0, 20.5, 7.0));
    EXPECT_EQ(corner2, TbGePoint3d(-3.0, 0.0, 8.0));

    ASSERT_TRUE(param->Init("{'srcpath':'a','bd_pt1_x':'10','bd_pt1_y':'20','bd_pt2_x':'30'}"));
    corner1 = corner2 = TbGePoint3d(1.0, 1.0, 1.0);
    EXPECT_FALSE(param->getBoundRect(corner1, corner2));
    EXPECT_EQ(corner1, TbGePoint3d(1.0, 1.0, 1.0));
}

} // namespace
