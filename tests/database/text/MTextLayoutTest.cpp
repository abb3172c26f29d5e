/*
 * Lays out multiline texts and compares the records and bars that result with positions worked out
 * by hand. Most tests go through MTextLayoutFixture: make() fills a text, layout() runs the parser
 * into a fresh RecordingOutput and returns the records held by that text. In the square font a run
 * is as wide as its character count times the height, which is what makes the expected numbers
 * simple. The last test leaves the fixture aside and measures TrueType runs directly, with and
 * without the measure cache.
 */
#include "MTextLayoutFixture.h"

#include "database/text/CMtextMeasureCache.h"
#include "database/text/CMtextParse.h"
#include "database/text/KvShxFilesManage.h"
#include "database/text/MTextFragmentOutput.h"
#include "database/text/TbDbMTextImp.h"
#include "database/text/KvTrueTypeFontManager.h"
#include "foundation/KernelData.h"
#include "foundation/KvKernel.h"
#include "geometry/facade/KvExtents.h"
#include "geometry/facade/KvTDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

using namespace KvNewText;

namespace {

using Strings = std::vector<std::string>;

} // namespace

TEST_F(MTextLayoutTest, WrappingAtTheWidth)
{
    // At height 1 a character is one unit wide, so widths count characters. At width 6 the line
    // "aa bb " fills six units and "cc" has to move; the space at the break stays with the line
    // before it. The fraction needs 5 + 1 = 6 units against 5.2.
    struct Case {
        const char* contents;
        double width;
        Strings records;
    } cases[] = {
        // No width: every paragraph is one line.
        { "aa bb cc dd\\Pee", 0, { "aa bb cc dd", "ee" } },
        { "aa bb cc dd", 6, { "aa bb ", "cc dd" } },
        // A word wider than the line stays alone on it.
        { "aaaaaaaaaaaaaaa bb", 10, { "aaaaaaaaaaaaaaa ", "bb" } },
        // A stacked fraction moves with its top.
        { "aaaa \\S1/2;", 5.2, { "aaaa ", "1", "2" } },
    };
    for (const Case& c : cases) {
        TbDbMText text;
        make(text, c.contents);
        text.setWidth(c.width);
        const std::vector<TbDbMTextFragment>& records = layout(text);
        EXPECT_EQ(texts(records), c.records) << c.contents;
    }
    TbDbMText stack;
    make(stack, "aaaa \\S1/2;");
    stack.setWidth(5.2);
    const std::vector<TbDbMTextFragment>& records = layout(stack);
    ASSERT_EQ(records.size(), 3u);
    // The numerator also stands above its own baseline, so a drop of more than one text height
    // shows that it really went to a new line.
    EXPECT_LT(records[1].location.y, records[0].location.y - 1);
    EXPECT_NEAR(records[1].location.x, 0, 1e-12);

    // Text overflowing after a tab moves to the next line with its tab, measured from the indent.
    TbDbMText tab;
    // The tab becomes a record of its own holding one space. On the second line it starts at 0 and
    // puts "bbbb" at 4, so the four letters end exactly at the width of 8.
    make(tab, "aa\tbbbb");
    tab.setWidth(8);
    const std::vector<TbDbMTextFragment>& tabbed = layout(tab);
    ASSERT_EQ(texts(tabbed), (Strings { "aa", " ", "bbbb" }));
    EXPECT_NEAR(tabbed[1].location.x, 0, 1e-12);
    EXPECT_NEAR(tabbed[2].location.x, 4, 1e-12);
    EXPECT_NEAR(tabbed[2].location.y, tabbed[1].location.y, 1e-12);
    EXPECT_LT(tabbed[1].location.y, tabbed[0].location.y - 1);
}

TEST_F(MTextLayoutTest, LinesArePlacedByTheAttachment)
{
    // The distance between the two baselines, 5/3 of the height. Adding the 2.5 above the first
    // baseline gives a block 6.6667 high, measured down to the last baseline.
    const double first = 2.5 / 3 + 2.5 + 2.5 / 3; // 4.1666...
    // Widths are 5 for "ab" and 2.5 for "c", and each line is aligned by its own width: centred
    // they start at -2.5 and -1.25, right-aligned at -5 and -2.5. With a bottom attachment the
    // last baseline lies on the insertion point, so its y is 0.
    struct Case {
        TbDbMText::AttachmentPoint attachment;
        double x0, y0, x1, y1; // baseline starts of both lines
    } cases[] = {
        { TbDbMText::kTopLeft, 0, -2.5, 0, -first - 2.5 },
        { TbDbMText::kMiddleCenter, -2.5, (first + 2.5) / 2 - 2.5, -1.25, (first + 2.5) / 2 - first - 2.5 },
        { TbDbMText::kBottomRight, -5, first + 2.5 - 2.5, -2.5, 0 },
    };
    for (const Case& c : cases) {
        TbDbMText text;
        make(text, "ab\\Pc", 2.5);
        text.setAttachment(c.attachment);
        const std::vector<TbDbMTextFragment>& records = layout(text);
        ASSERT_EQ(texts(records), (Strings { "ab", "c" }));
        EXPECT_NEAR(records[0].location.x, c.x0, 1e-9) << c.attachment;
        EXPECT_NEAR(records[0].location.y, c.y0, 1e-9) << c.attachment;
        EXPECT_NEAR(records[1].location.x, c.x1, 1e-9) << c.attachment;
        EXPECT_NEAR(records[1].location.y, c.y1, 1e-9) << c.attachment;
    }
    // The middle: the first baseline 0.8333 above the insertion point, the second 4.1666 lower.
    EXPECT_NEAR(cases[1].y0, 2.5 / 3, 1e-12);

    // Two breaks in a row leave an empty line as high as 5/3 of the run before it.
    TbDbMText gap;
    // The empty line yields no record but still takes its height: the baselines lie at -2.5,
    // -6.6667 and -10.8333, and "b" is on the third.
    make(gap, "a\\P\\Pb", 2.5);
    const std::vector<TbDbMTextFragment>& records = layout(gap);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_NEAR(records[1].location.y, -(first + 5.0 / 3 * 2.5 + 2.5), 1e-9);
}

TEST_F(MTextLayoutTest, LikeRunsMergeIntoOneRecord)
{
    TbDbMText plain;
    make(plain, "aa bb cc");
    ASSERT_EQ(texts(layout(plain)), (Strings { "aa bb cc" }));
    ASSERT_EQ(output->runs.size(), 1u);
    // The font's space advances as the font says, one cell: as the text is drawn on a page.
    EXPECT_NEAR(output->runs[0].advance, 3 + 3 + 2, 1e-12);
    // Each code changes one property inside the braces, so "bb" can merge with neither neighbour
    // and the text splits into "aa ", "bb" and " cc".
    for (const char* code :
        { "\\C1;", "\\Fother.shx;", "\\H2;", "\\W2;", "\\Q10;", "\\L", "\\O", "\\fArial|b1;", "\\fArial|i1;" }) {
        TbDbMText text;
        make(text, (std::string("aa {") + code + "bb} cc").c_str());
        EXPECT_EQ(layout(text).size(), 3u) << code;
    }
}

TEST_F(MTextLayoutTest, DecorationsRunUnderAndOverTheMergedAdvance)
{
    TbDbMText text;
    make(text, "\\Lab\\l cd", 2);
    const std::vector<TbDbMTextFragment>& records = layout(text);
    ASSERT_EQ(texts(records), (Strings { "ab", " cd" }));
    // Must stop the test on null, since the points are dereferenced below.
    ASSERT_NE(records[0].decorationPoints, nullptr);
    EXPECT_EQ(records[1].decorationPoints, nullptr);
    EXPECT_TRUE(records[0].flags & TbDbMTextFragment::kUnderlined);
    const TbGePoint3d p = records[0].location;
    const TbDbMTextFragment::DecorationPoints& d = *records[0].decorationPoints;
    // The line ends come in pairs, under the text first and then over it. At height 2 they lie 0.7
    // below the baseline and 0.7 above the glyph top, and span the advance of 4. All four are
    // filled in although the text is only underlined.
    const TbGePoint3d expected[4] = { TbGePoint3d(p.x, p.y - 0.7, 0), TbGePoint3d(p.x + 4, p.y - 0.7, 0),
        TbGePoint3d(p.x, p.y + 2.7, 0), TbGePoint3d(p.x + 4, p.y + 2.7, 0) };
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(d[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(d[i].y, expected[i].y, 1e-9) << i;
    }
}

TEST_F(MTextLayoutTest, TheFrameTurnsAndLiftsTheRecords)
{
    // Returns copies of the locations, because the records belong to the local text and die with
    // it.
    auto locations = [&](double rotation, TbGeVector3d normal) {
        TbDbMText text;
        make(text, "ab\\Pcd", 2);
        text.setLocation(TbGePoint3d(10, 20, 5));
        text.setRotation(rotation);
        text.setNormal(normal);
        std::vector<TbGePoint3d> out;
        for (const TbDbMTextFragment& r : layout(text))
            out.push_back(r.location);
        return out;
    };
    const std::vector<TbGePoint3d> flat = locations(0, TbGeVector3d(0, 0, 1));
    const std::vector<TbGePoint3d> turned = locations(std::numbers::pi / 2, TbGeVector3d(0, 0, 1));
    // A zero normal gives no direction to build a frame from; the result must match the flat
    // layout exactly and hold no NaN.
    const std::vector<TbGePoint3d> broken = locations(0, TbGeVector3d(0, 0, 0));
    ASSERT_EQ(flat.size(), 2u);
    ASSERT_EQ(turned.size(), 2u);
    ASSERT_EQ(broken.size(), 2u);
    for (size_t i = 0; i < flat.size(); ++i) {
        EXPECT_NEAR(flat[i].z, 5, 1e-12);
        // A quarter turn takes an offset (dx, dy) to (-dy, dx). The first baseline is 2 below the
        // insertion point, so (10, 18) becomes (12, 20).
        EXPECT_NEAR(turned[i].x - 10, -(flat[i].y - 20), 1e-5) << i;
        EXPECT_NEAR(turned[i].y - 20, flat[i].x - 10, 1e-5) << i;
        EXPECT_TRUE(std::isfinite(broken[i].x) && std::isfinite(broken[i].y) && std::isfinite(broken[i].z));
        EXPECT_EQ(broken[i], flat[i]) << i;
    }
}

TEST_F(MTextLayoutTest, RecordsCarryColourAndFonts)
{
    TbDbMText text;
    make(text, "a{\\c255;b}{\\C1;c}");
    TbCmColor byLayer;
    byLayer.setColorIndex(256);
    text.setColor(byLayer);
    const std::vector<TbDbMTextFragment>& records = layout(text);
    ASSERT_EQ(texts(records), (Strings { "a", "b", "c" }));
    EXPECT_EQ(records[0].color.value, byLayer.value);
    // The code's 255 has its set bits in the lowest byte, while the record holds them in the
    // third: the byte order is reversed on the way, and the top byte is 03.
    EXPECT_EQ(records[1].color.value, 0x03FF0000u);
    TbCmColor red;
    red.setColorIndex(1);
    EXPECT_EQ(records[2].color.value, red.value);
    EXPECT_EQ(records[0].fontFile.GetString(), std::string("fix.shx"));
    EXPECT_EQ(records[0].direction[0], 0.0f);

    // A typeface named like the font file leaves the record's file empty.
    TbDbMText other;
    // Calls the output without the parser, so the style can be given a combination of names
    // directly.
    MTextFragmentOutput direct(&other);
    CTextFragmentStyle style;
    style.typeface = style.fontFile = "Arial";
    double position[3] = { 1, 2, 0 };
    double lower[3] = {};
    double upper[3] = {};
    EXPECT_EQ(direct.outputMtextFragment(position, style, L"x", lower, upper), 1);
    ASSERT_EQ(other.mtextImp()->fragments().size(), 1u);
    EXPECT_EQ(other.mtextImp()->fragments()[0].fontFile.GetString(), std::string());
    EXPECT_EQ(other.mtextImp()->fragments()[0].typeface.GetString(), std::string("Arial"));
}

TEST_F(MTextLayoutTest, VerticalTextRunsDownInColumnsFromLeftToRight)
{
    TbDbMText text;
    // The colour change keeps "b" out of the record of "a"; merged, they would have one location
    // and the step down the column could not be checked.
    make(text, "a{\\C1;b}\\Pc", 1);
    text.setFlowDirection(TbDbMText::kTtoB);
    text.setWidth(0.5); // never wraps a column
    const std::vector<TbDbMTextFragment>& records = layout(text);
    ASSERT_EQ(texts(records), (Strings { "a", "b", "c" }));
    // Each character in a cell as high as the font (10 above the baseline, 2 below it).
    EXPECT_NEAR(records[1].location.x, records[0].location.x, 1e-12);
    EXPECT_NEAR(records[1].location.y, records[0].location.y - 1.2, 1e-12);
    EXPECT_GT(records[2].location.x, records[0].location.x);
    // A new column starts level with the top of the one before.
    EXPECT_NEAR(records[2].location.y, records[0].location.y, 1e-12);
}

TEST_F(MTextLayoutTest, StackBarsGoToTheOutput)
{
    TbDbMText text;
    make(text, "\\S1/22;\\S3#4;\\S5^6;", 1);
    const std::vector<TbDbMTextFragment>& records = layout(text);
    EXPECT_EQ(texts(records), (Strings { "1", "22", "3", "4", "5", "6" }));
    // The bar under the wider part and the diagonal slash; a tolerance stack has none.
    ASSERT_EQ(output->bars.size(), 2u);
    // A bar is kept as start x, start y, end x, end y. The first is level and 2 long, the width of
    // "22"; the slash climbs 1.6 while running 1.2 to the right.
    EXPECT_NEAR(output->bars[0][2] - output->bars[0][0], 2, 1e-12);
    EXPECT_NEAR(output->bars[0][1], output->bars[0][3], 1e-12);
    EXPECT_NEAR(output->bars[1][2] - output->bars[1][0], 1.2, 1e-12);
    EXPECT_NEAR(output->bars[1][3] - output->bars[1][1], 1.6, 1e-12);
    // The system's own output keeps no bars: the same records.
    TbDbMText same;
    make(same, "\\S1/22;\\S3#4;\\S5^6;", 1);
    // Uses Do, which takes no output from the caller; the comparison shows that recording in the
    // other run did not change how many records are stored.
    EXPECT_EQ(CMtextParse::Do(&same, 39), 0);
    EXPECT_EQ(same.mtextImp()->fragments().size(), records.size());
}

TEST_F(MTextLayoutTest, ContentsWithoutRunsAddNothing)
{
    // Calls Do instead of the fixture's layout(), which expects a result of 0. Paragraph breaks
    // alone do not count as a run, so they give -3 as empty contents do.
    for (const char* contents : { "", "{}", "\\P\\P" }) {
        TbDbMText text;
        make(text, contents);
        EXPECT_EQ(CMtextParse::Do(&text, 39), -3) << contents;
        EXPECT_TRUE(text.mtextImp()->fragments().empty()) << contents;
    }
}

// A TrueType run of one space takes 1.25 times the face's advance; other runs take their box.
TEST(MTextMeasure, TrueTypeRunsMeasureThroughTheFaces)
{
    namespace fs = std::filesystem;
    const fs::path dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!fs::exists(dejavu))
        GTEST_SKIP() << "DejaVu Sans not installed";
    // Everything in this folder is deleted, here and again at the end of the test, so it must hold
    // nothing worth keeping. The font is copied in before the manager is initialised.
    const fs::path fonts(Kv::GetShxFileDir());
    fs::remove_all(fonts);
    fs::create_directories(fonts);
    fs::copy_file(dejavu, fonts / "dejavusans.ttf");
    {
        KvTTF::KvTrueTypeFontManager manager;
        testing::internal::CaptureStderr(); // no default face in this folder
        manager.init();
        testing::internal::GetCapturedStderr();
        KvShxFilesManage registry;
        // The kernel data points at locals of this block until both pointers are reset at its end.
        // Use EXPECT rather than ASSERT in between: an early return would leave them dangling.
        KernelData::Instance()->m_pTrueTypeFontManager = &manager;
        KernelData::Instance()->m_pShxFilesManage = &registry;
        // Measures one run at height 2 and width factor 1 and returns it with its results, using
        // whatever managers the kernel data points at.
        const auto measured = [](const wchar_t* text) {
            CMtextFragment run;
            run.text = text;
            run.style.typeface = "dejavusans";
            run.style.height = 2;
            run.style.widthFactor = 1;
            run.getBB(0, false);
            return run;
        };
        for (const wchar_t* text : { L" ", L"ab" }) {
            const CMtextFragment run = measured(text);
            KvExtents box;
            double top = 0;
            const std::string bytes(run.text.begin(), run.text.end());
            // The reference value: the same text, height, width factor and face measured without a
            // fragment.
            KvT::CalceTrueTypeFontSize(bytes.c_str(), 2, 1, "dejavusans", box, &top);
            const double factor = run.text == L" " ? 1.25 : 1.0;
            EXPECT_GT(box.maxX - box.minX, 0.0);
            EXPECT_NEAR(run.advance[0], factor * (box.maxX - box.minX), 1e-12);
            EXPECT_NEAR(run.box[0], run.advance[0], 1e-12);
            EXPECT_EQ(run.advance[1], 2.0);
            EXPECT_EQ(run.ascent, 2.0);
            EXPECT_EQ(run.glyphTop, top);
            EXPECT_EQ(run.firstCharOffset, 0.0);
        }
        // Remembered while a scope is open, the runs measure as fresh ones, each wording on its own.
        const wchar_t* const texts[] = { L" ", L"ab", L"ab ", L"b" };
        std::vector<CMtextFragment> fresh;
        for (const wchar_t* text : texts)
            fresh.push_back(measured(text));
        // The trailing space counts in the advance but not in the box, so this wording shows
        // whether the cache keeps the two apart.
        EXPECT_LT(fresh[2].box[0], fresh[2].advance[0]);
        // Opened only after the fresh runs are measured, so those values owe nothing to the cache.
        CMtextMeasureCache::Scope scope;
        // The first pass fills the cache and the second reads from it. The size stays at four
        // after both, one entry for each wording, so repeating a text adds none.
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t i = 0; i < std::size(texts); ++i) {
                const CMtextFragment run = measured(texts[i]);
                EXPECT_EQ(run.advance[0], fresh[i].advance[0]) << i;
                EXPECT_EQ(run.box[0], fresh[i].box[0]) << i;
                EXPECT_EQ(run.box[1], fresh[i].box[1]) << i;
                EXPECT_EQ(run.glyphTop, fresh[i].glyphTop) << i;
            }
            EXPECT_EQ(CMtextMeasureCache::Size(), std::size(texts));
        }
        KernelData::Instance()->m_pTrueTypeFontManager = nullptr;
        KernelData::Instance()->m_pShxFilesManage = nullptr;
    }
    fs::remove_all(fonts);
}
