// The glyphs, outlines and SHX strokes the fonts of an export keep: each font's own, whichever font was
// asked before.
#include "tests/kit/render/RenderTestSupport.h"

#include "kit/gi/OdGiTextStyle.h"
#include "kit/render/OdRenderText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

using namespace rendertest;

namespace {

OdGiTextStyle styleOf(const char* file)
{
    OdGiTextStyle style;
    style.setFileName(OdString(file, CP_UTF_8));
    style.setTextSize(1.0);
    return style;
}

void expectSamePath(const OdRenderPath& got, const OdRenderPath& wanted, unsigned glyph)
{
    ASSERT_EQ(got.ops(), wanted.ops()) << glyph;
    ASSERT_EQ(got.points().size(), wanted.points().size()) << glyph;
    for (std::size_t k = 0; k < got.points().size(); ++k) {
        EXPECT_EQ(got.points()[k].x, wanted.points()[k].x) << glyph;
        EXPECT_EQ(got.points()[k].y, wanted.points()[k].y) << glyph;
    }
}

TEST(OdRenderFonts, GlyphsAndOutlinesOfFontsAskedInTurnAreEachFontsOwn)
{
    const std::string regular = dejaVuSans();
    const std::string bold = std::filesystem::path(regular).replace_filename("DejaVuSans-Bold.ttf").string();
    if (!std::filesystem::exists(regular) || !std::filesystem::exists(bold))
        GTEST_SKIP() << "DejaVu fonts are not installed";
    TestHost host;
    host.files = { { "DejaVuSans.ttf", regular }, { "DejaVuSans-Bold.ttf", bold } };
    OdDbDatabasePtr db = newDrawing(host);
    const OdGiTextStyle styles[2] = { styleOf("DejaVuSans.ttf"), styleOf("DejaVuSans-Bold.ttf") };
    const std::u32string text = U"AHgx?AH";

    // Each font alone, then both in turn (a glyph index of one font asked between two of the other).
    std::vector<OdRenderPath> alone[2];
    std::vector<OdRenderBox> boxes[2];
    std::vector<unsigned> indices[2];
    std::vector<double> advances[2];
    for (int f = 0; f < 2; ++f) {
        OdRenderFonts fonts(db.get(), &host);
        const OdRenderTextLayout layout = fonts.layout(styles[f], text);
        for (const OdRenderGlyph& glyph : layout.glyphs)
            advances[f].push_back(glyph.advance);
        ASSERT_EQ(layout.font->kind, OdRenderFont::kTrueType);
        for (const OdRenderGlyph& glyph : layout.glyphs) {
            indices[f].push_back(glyph.glyphIndex);
            alone[f].push_back(fonts.outline(*layout.font, glyph.glyphIndex));
            boxes[f].push_back(fonts.outlineBounds(*layout.font, glyph.glyphIndex));
        }
    }
    ASSERT_NE(alone[0][0].points().size(), 0u);
    ASSERT_NE(alone[0][0].points()[1].x, alone[1][0].points()[1].x);

    OdRenderFonts fonts(db.get(), &host);
    const OdRenderFont* font[2] = { fonts.layout(styles[0], text).font, fonts.layout(styles[1], text).font };
    ASSERT_NE(font[0], font[1]);
    for (int round = 0; round < 2; ++round) {
        // The characters of each font in turn, and their glyphs.
        for (int f = 0; f < 2; ++f) {
            const OdRenderTextLayout layout = fonts.layout(styles[f], text);
            ASSERT_EQ(layout.glyphs.size(), text.size());
            for (std::size_t k = 0; k < text.size(); ++k) {
                EXPECT_EQ(layout.glyphs[k].glyphIndex, indices[f][k]) << f << " " << k;
                EXPECT_EQ(layout.glyphs[k].advance, advances[f][k]) << f << " " << k;
            }
        }
        for (std::size_t k = 0; k < text.size(); ++k) {
            for (int f = 0; f < 2; ++f) {
                expectSamePath(fonts.outline(*font[f], indices[f][k]), alone[f][k], indices[f][k]);
                const OdRenderBox& box = fonts.outlineBounds(*font[f], indices[f][k]);
                EXPECT_EQ(box.valid, boxes[f][k].valid);
                EXPECT_EQ(box.minX, boxes[f][k].minX);
                EXPECT_EQ(box.maxY, boxes[f][k].maxY);
            }
        }
    }
    // An outline handed out stays where it is while others are added.
    const OdRenderPath& first = fonts.outline(*font[0], indices[0][0]);
    for (unsigned glyph = 1; glyph < 400; ++glyph)
        fonts.outline(*font[1], glyph);
    expectSamePath(first, alone[0][0], indices[0][0]);
}

// An SHX font manager with the fonts "a.shx", "b.shx" and the big font "big.shx" (which has only the
// ideographs): a character's advance tells the font and the character; it counts what it is asked.
class TellingFonts : public IKvShxFilesManage {
public:
    std::map<std::pair<std::string, unsigned>, int> asked;

    static double advanceOf(const std::string& file, unsigned code)
    {
        return (file == "a.shx" ? 1.0 : file == "b.shx" ? 2.0 : 3.0) + static_cast<double>(code % 11) / 16.0;
    }
    int Init() override { return 0; }
    int GetGlyphStrokes(const char* fontFile, unsigned int code, GlyphStrokes& glyph) override
    {
        const std::string file = fontFile;
        glyph = GlyphStrokes();
        if (code != ' ')
            ++asked[{ file, code }];
        if (file != "a.shx" && file != "b.shx" && file != "big.shx")
            return -1;
        if (file == "big.shx" && code < 0x4E00)
            return 0;
        glyph.strokes = { { { 0.0, 0.0 }, { 0.5, 1.0 } } };
        glyph.advance = advanceOf(file, code);
        return 1;
    }
};

TEST(OdRenderFonts, StrokesOfShxFontsAskedInTurnAreEachFontsOwnAndAskedOnce)
{
    TellingFonts* manager = new TellingFonts;
    PluggedShx plugged(manager);
    TestHost host;
    OdDbDatabasePtr db = newDrawing(host);
    OdGiTextStyle plain = styleOf("a.shx");
    OdGiTextStyle withBig = styleOf("b.shx");
    withBig.setBigFontFileName(OdString(L"big.shx"));
    const std::u32string text = U"ab\u4E2Dc\u6587a";
    OdRenderFonts fonts(db.get(), &host);
    for (int round = 0; round < 3; ++round) {
        for (const OdGiTextStyle* style : { &plain, &withBig }) {
            const OdRenderTextLayout layout = fonts.layout(*style, text);
            ASSERT_EQ(layout.font->kind, OdRenderFont::kShx);
            ASSERT_EQ(layout.glyphs.size(), text.size());
            for (std::size_t k = 0; k < text.size(); ++k) {
                const unsigned code = static_cast<unsigned>(text[k]);
                const std::string file = style == &plain ? "a.shx" : code >= 0x4E00 ? "big.shx" : "b.shx";
                ASSERT_NE(layout.glyphs[k].shape, nullptr) << k;
                EXPECT_EQ(layout.glyphs[k].advance, TellingFonts::advanceOf(file, code)) << round << " " << k;
            }
        }
    }
    // Each font and character once: the big font first, then the text font where it lacks one.
    for (const auto& [key, times] : manager->asked)
        EXPECT_EQ(times, 1) << key.first << " " << key.second;
    EXPECT_EQ(manager->asked.count({ "big.shx", 'a' }), 1u);
    EXPECT_EQ(manager->asked.count({ "b.shx", 0x4E2D }), 0u);
}

} // namespace
