#include "MTextLayoutFixture.h"

#include "database/text/CMtextFragment.h"
#include "database/text/CMtextMeasureCache.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace KvNewText;

namespace {

// A run of the text in the font file at the height, measured.
CMtextFragment measured(const std::wstring& text, const char* fontFile, double height)
{
    CMtextFragment run;
    run.text = text;
    run.style.fontFile = fontFile;
    run.style.height = height;
    run.style.widthFactor = 1.0;
    run.getBB(0, false);
    return run;
}

// A shape font whose every sign is a square of ink one cell wide that advances two cells.
ShxFixtures::Bytes wideSquareFont()
{
    std::vector<KvShxWriter::Entry> shapes;
    for (int code = 0x21; code < 0x7F; ++code)
        shapes.push_back(ShxFixtures::Shape(uint16_t(code), { 0x01, 0xA4, 0xA0, 0x02, 0xAC, 0xA0, 0x00 }));
    shapes.push_back(ShxFixtures::Shape(' ', { 0x02, 0xA0, 0x00 }));
    return ShxFixtures::ShapeFontWith(shapes);
}

using MTextMeasureCacheTest = MTextLayoutTest;

} // namespace

// Remembered runs measure as runs measured afresh, each size and wording on its own.
TEST_F(MTextMeasureCacheTest, RememberedRunsMeasureAsFreshOnes)
{
    struct Case {
        std::wstring text;
        double height;
    } cases[] = { { L"ab", 1.0 }, { L"ab", 2.5 }, { L"ab ", 1.0 }, { L"a b", 1.0 }, { L" ", 1.0 } };
    std::vector<CMtextFragment> fresh;
    for (const Case& c : cases)
        fresh.push_back(measured(c.text, "fix.shx", c.height));
    EXPECT_NEAR(fresh[0].advance[0], 2.0, 1e-12);
    EXPECT_NEAR(fresh[2].box[0], 2.0, 1e-12); // the trailing space is not ink
    EXPECT_NEAR(fresh[2].advance[0], 3.0, 1e-12);

    CMtextMeasureCache::Scope scope;
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            const CMtextFragment run = measured(cases[i].text, "fix.shx", cases[i].height);
            EXPECT_EQ(run.advance[0], fresh[i].advance[0]) << i;
            EXPECT_EQ(run.advance[1], fresh[i].advance[1]) << i;
            EXPECT_EQ(run.box[0], fresh[i].box[0]) << i;
            EXPECT_EQ(run.box[1], fresh[i].box[1]) << i;
            EXPECT_EQ(run.ascent, fresh[i].ascent) << i;
            EXPECT_EQ(run.firstCharOffset, fresh[i].firstCharOffset) << i;
            EXPECT_EQ(run.glyphTop, fresh[i].glyphTop) << i;
        }
        EXPECT_EQ(CMtextMeasureCache::Size(), std::size(cases));
    }
}

// A font replaced under the same name while runs are remembered: the runs measure with the new font.
TEST_F(MTextMeasureCacheTest, AReplacedFontIsMeasuredAfresh)
{
    CMtextMeasureCache::Scope scope;
    EXPECT_NEAR(measured(L"ab", "fix.shx", 1.0).advance[0], 2.0, 1e-12);

    testing::internal::CaptureStderr();
    registry.Init(); // every font forgotten, the old one deleted
    testing::internal::GetCapturedStderr();
    OpenedShxFont font = openShxFont(wideSquareFont(), "fix.shx");
    ASSERT_TRUE(font.opened);
    registry.AddShxFile("fix.shx", font.font.release(), false);

    const CMtextFragment run = measured(L"ab", "fix.shx", 1.0);
    EXPECT_NEAR(run.advance[0], 4.0, 1e-12);
    EXPECT_NEAR(run.box[0], 3.0, 1e-12); // the last square's blank after its ink left out
}

// Nothing is remembered outside a scope, and the last scope to close forgets what it remembered.
TEST_F(MTextMeasureCacheTest, OnlyAnOpenScopeRemembers)
{
    EXPECT_FALSE(CMtextMeasureCache::Active());
    measured(L"ab", "fix.shx", 1.0);
    EXPECT_EQ(CMtextMeasureCache::Size(), 0u);
    {
        CMtextMeasureCache::Scope outer;
        {
            CMtextMeasureCache::Scope inner;
            measured(L"ab", "fix.shx", 1.0);
        }
        EXPECT_TRUE(CMtextMeasureCache::Active());
        EXPECT_EQ(CMtextMeasureCache::Size(), 1u);
    }
    EXPECT_FALSE(CMtextMeasureCache::Active());
    EXPECT_EQ(CMtextMeasureCache::Size(), 0u);
}

// A remembered key is found by a key naming equal characters held elsewhere, and by no key that
// differs from it in one part.
TEST_F(MTextMeasureCacheTest, AKeyIsFoundByItsPartsNotByWhereItsCharactersLie)
{
    CMtextMeasureCache::Scope scope;
    const std::wstring stored = L"remembered run";
    const CMtextMeasureCache::Key key { nullptr, 7, &stored, nullptr, 2.5, 0.75, 936, false, stored };
    CMtextMeasureCache::Widths widths;
    widths.width = 12.5;
    widths.trimmed = 11.0;
    widths.glyphTop = 1.5;
    CMtextMeasureCache::Store(key, widths);

    const std::wstring elsewhere(stored.begin(), stored.end());
    CMtextMeasureCache::Key probe = key;
    probe.text = elsewhere;
    const CMtextMeasureCache::Widths* found = CMtextMeasureCache::Find(probe);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->width, 12.5);
    EXPECT_EQ(found->trimmed, 11.0);
    EXPECT_EQ(found->glyphTop, 1.5);

    const std::wstring shorter = L"remembered ru";
    const std::vector<std::function<void(CMtextMeasureCache::Key&)>> changes = {
        [](CMtextMeasureCache::Key& k) { k.generation = 8; },
        [&](CMtextMeasureCache::Key& k) { k.font = &shorter; },
        [&](CMtextMeasureCache::Key& k) { k.bigFont = &shorter; },
        [](CMtextMeasureCache::Key& k) { k.height = 2.5000000000000004; },
        [](CMtextMeasureCache::Key& k) { k.widthFactor = 1.0; },
        [](CMtextMeasureCache::Key& k) { k.codePage = 1252; },
        [](CMtextMeasureCache::Key& k) { k.trueType = true; },
        [&](CMtextMeasureCache::Key& k) { k.text = shorter; },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        CMtextMeasureCache::Key other = probe;
        changes[i](other);
        EXPECT_EQ(CMtextMeasureCache::Find(other), nullptr) << i;
    }
    EXPECT_EQ(CMtextMeasureCache::Size(), 1u);
}

// The fonts of one layout: a name asked again gives the font asked before, and once the registry
// changes (its fonts forgotten and the name registered anew) the new font, never the deleted one;
// runs measured through one lookup measure as runs measured on their own.
TEST_F(MTextMeasureCacheTest, TheFontsOfALayoutFollowTheRegistry)
{
    CMtextFontLookup fonts;
    ASSERT_EQ(fonts.registry(), &registry);
    KvShxFile* first = fonts.font("fix.shx", false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(fonts.font("fix.shx", false), first);
    EXPECT_EQ(fonts.font("FIX.SHX", false), first);
    EXPECT_EQ(fonts.font("fix.shx", true), first);
    EXPECT_EQ(fonts.font("", false), nullptr);

    CMtextFragment alone;
    alone.text = L"ab";
    alone.style.fontFile = "fix.shx";
    alone.style.height = 1.0;
    alone.style.widthFactor = 1.0;
    CMtextFragment through = alone;
    alone.getBB(0, false);
    through.getBB(fonts);
    EXPECT_EQ(through.advance[0], alone.advance[0]);
    EXPECT_EQ(through.box[0], alone.box[0]);

    testing::internal::CaptureStderr();
    registry.Init(); // every font forgotten, the old one deleted
    testing::internal::GetCapturedStderr();
    OpenedShxFont font = openShxFont(wideSquareFont(), "fix.shx");
    ASSERT_TRUE(font.opened);
    KvShxFile* second = font.font.get();
    registry.AddShxFile("fix.shx", font.font.release(), false);
    EXPECT_EQ(fonts.font("fix.shx", false), second);
    through.getBB(fonts);
    EXPECT_NEAR(through.advance[0], 4.0, 1e-12);
}
