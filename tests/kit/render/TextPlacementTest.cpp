// Where single-line texts land on the page: every horizontal and vertical alignment with every mirror
// flag, in an SHX style and a TrueType style, against the boxes the alignments' definitions give.
#include "tests/kit/render/RenderTestSupport.h"

#include "foundation/IKvShxFilesManage.h"
#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbAttributeDefinition.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbText.h"
#include "kit/db/OdDbTextStyleTable.h"
#include "kit/db/OdDbTextStyleTableRecord.h"
#include "kit/render/OdRenderDevice.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <array>
#include <cmath>

using namespace rendertest;

namespace {

// An SHX font manager whose characters are one stroke from (0.2, 0) to (0.8, 1) of a cell one wide,
// in a font 10 high above the baseline and 3 below it.
class DiagonalFonts : public IKvShxFilesManage {
public:
    int Init() override { return 0; }
    int GetGlyphStrokes(const char*, unsigned int, GlyphStrokes& glyph) override
    {
        glyph.strokes = { { { 0.2, 0.0 }, { 0.8, 1.0 } } };
        glyph.advance = 1.0;
        return 1;
    }
    long long GetIdForShxFileName(KvStringA, bool*, bool, bool) override { return 1; }
    void GetShxFileParam(long long, double& above, double& below, double& space) override
    {
        above = 10.0;
        below = 3.0;
        space = 0.5;
    }
};

struct Box {
    double minX = 0;
    double minY = 0;
    double maxX = 0;
    double maxY = 0;
};

// The ink of an entity drawn on a page that is the world's XY plane.
Box inkOf(OdDbDatabase* db, TestHost& host, const OdDbEntity* entity)
{
    OdRenderResources resources(db, &host);
    OdRenderDevice device(resources, OdRenderSettings());
    device.setView(OdGeMatrix3d());
    device.setMode(OdRenderDevice::kCapture);
    device.drawTop(entity);
    const OdRenderBox b = device.captured().bounds();
    EXPECT_TRUE(b.valid);
    return { b.minX, b.minY, b.maxX, b.maxY };
}

// The ink of a left-aligned text on its baseline at the origin, as the font draws it, and the depth of
// the font's descenders: what the alignments place.
struct Metrics {
    Box ink;
    double descent = 0;
};

// The box a text's alignment gives, from its ink placed at the origin: the text starts where its
// alignment puts it from the point it is aligned at (the first point for the left baseline, else the
// second), then is mirrored about that point. Aligned and fitted texts span the two points.
Box expected(const Metrics& m, int horizontal, int vertical, bool backward, bool upsideDown, double height,
    const OdGePoint3d& first, const OdGePoint3d& second)
{
    const double width = m.ink.maxX; // the baseline runs from the start to the end of the ink
    Box ink = m.ink;
    double along = 0;
    double across = 0;
    OdGePoint3d anchor = horizontal == 0 && vertical == 0 ? first : second;
    if (horizontal == 3 || horizontal == 5) {
        // Aligned: the whole text scaled to the distance; fit: only its width.
        const double distance = second.x - first.x;
        const double k = distance / width;
        ink.minX *= k;
        ink.maxX *= k;
        if (horizontal == 3) {
            ink.minY *= k;
            ink.maxY *= k;
        }
        anchor = OdGePoint3d((first.x + second.x) / 2, first.y, 0);
        along = -distance / 2;
    } else {
        if (horizontal == 1 || horizontal == 4)
            along = -width / 2;
        else if (horizontal == 2)
            along = -width;
        if (horizontal == 4)
            across = -height / 2;
        else if (vertical == 1)
            across = m.descent;
        else if (vertical == 2)
            across = -height / 2;
        else if (vertical == 3)
            across = -height;
    }
    Box box { along + ink.minX, across + ink.minY, along + ink.maxX, across + ink.maxY };
    if (backward)
        box = { -box.maxX, box.minY, -box.minX, box.maxY };
    if (upsideDown)
        box = { box.minX, -box.maxY, box.maxX, -box.minY };
    return { anchor.x + box.minX, anchor.y + box.minY, anchor.x + box.maxX, anchor.y + box.maxY };
}

// DejaVu Sans's descenders below the baseline, in heights of its capitals.
double trueTypeDescent()
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    double descent = 0;
    if (FT_Init_FreeType(&library) == 0 && FT_New_Face(library, dejaVuSans().c_str(), 0, &face) == 0) {
        // The capitals' height: the font's own figure, else the top of its "H".
        const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        double cap = os2 != nullptr && os2->version >= 2 ? os2->sCapHeight : 0;
        if (cap <= 0 && FT_Load_Char(face, 'H', FT_LOAD_NO_SCALE) == 0)
            cap = double(face->glyph->metrics.horiBearingY);
        if (cap > 0)
            descent = -double(face->descender) / cap;
        FT_Done_Face(face);
    }
    if (library != nullptr)
        FT_Done_FreeType(library);
    return descent;
}

void expectBox(const Box& got, const Box& want, double tolerance)
{
    EXPECT_NEAR(got.minX, want.minX, tolerance);
    EXPECT_NEAR(got.minY, want.minY, tolerance);
    EXPECT_NEAR(got.maxX, want.maxX, tolerance);
    EXPECT_NEAR(got.maxY, want.maxY, tolerance);
}

} // namespace

TEST(TextPlacement, EveryAlignmentAndMirrorLandsWhereItsDefinitionSays)
{
    PluggedShx fonts(new DiagonalFonts);
    TestHost host;
    host.trueType = dejaVuSans();
    OdDbDatabasePtr db = newDrawing(host);
    const OdDbObjectId sans = trueTypeStyle(db.get());
    const double height = 2.0;
    const OdGePoint3d first(10, 20, 0);
    const OdGePoint3d second(30, 20, 0);

    struct Style {
        const char* name;
        OdDbObjectId id;
        double descent;
    };
    const Style styles[] = { { "shx", db->getTEXTSTYLE(), 0.3 * height },
        { "truetype", sans, trueTypeDescent() * height } };
    for (const Style& style : styles) {
        SCOPED_TRACE(style.name);
        ASSERT_GT(style.descent, 0.0);
        // The text as the font draws it, left-aligned on its baseline at the origin.
        Metrics m;
        m.descent = style.descent;
        {
            OdDbTextPtr plain = OdDbText::createObject();
            plain->setDatabaseDefaults(db.get());
            plain->setTextStyle(style.id);
            plain->setHeight(height);
            plain->setTextString(L"HELLO");
            m.ink = inkOf(db.get(), host, plain.get());
        }
        if (style.id == db->getTEXTSTYLE()) {
            // Five cells of the stand-in font: ink from 0.2 into the first to 0.8 into the last.
            expectBox(m.ink, { 0.2 * height, 0, 4.8 * height, height }, 1e-9);
        }
        for (int horizontal = 0; horizontal <= 5; ++horizontal)
            for (int vertical = 0; vertical <= 3; ++vertical)
                for (int flags : { 0, 2, 4, 6 }) {
                    SCOPED_TRACE(testing::Message() << "72=" << horizontal << " 73=" << vertical << " 71=" << flags);
                    OdDbTextPtr text = OdDbText::createObject();
                    text->setDatabaseDefaults(db.get());
                    text->setTextStyle(style.id);
                    text->setHeight(height);
                    text->setTextString(L"HELLO");
                    text->setHorizontalMode(static_cast<OdDb::TextHorzMode>(horizontal));
                    text->setVerticalMode(static_cast<OdDb::TextVertMode>(vertical));
                    text->setGenerationFlags(static_cast<OdInt16>(flags));
                    // The first point as a drawing stores it for the left alignment only.
                    text->setPosition(horizontal == 0 && vertical == 0 || horizontal == 3 || horizontal == 5
                            ? first
                            : OdGePoint3d(-100, -100, 0));
                    text->setAlignmentPoint(second);
                    // Aligned and fitted texts ignore their vertical alignment.
                    const int v = horizontal >= 3 ? 0 : vertical;
                    expectBox(inkOf(db.get(), host, text.get()),
                        expected(m, horizontal, v, flags & 2, flags & 4, height, first, second), 0.02 * height);
                }
    }
}

TEST(TextPlacement, AttributesAndDefinitionsAlignAsTexts)
{
    PluggedShx fonts(new DiagonalFonts);
    TestHost host;
    OdDbDatabasePtr db = newDrawing(host);
    const double height = 2.0;
    const OdGePoint3d first(0, 0, 0);
    const OdGePoint3d second(40, 10, 0);
    Metrics m;
    m.ink = { 0.2 * height, 0, 4.8 * height, height };
    m.descent = 0.3 * height;
    struct Case {
        int horizontal;
        int vertical;
        int flags;
    };
    const Case cases[] = { { 2, 3, 0 }, { 1, 1, 2 }, { 0, 2, 4 }, { 4, 0, 6 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "72=" << c.horizontal << " 73=" << c.vertical << " 71=" << c.flags);
        OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::createObject();
        OdDbAttributePtr attribute = OdDbAttribute::createObject();
        for (OdDbText* text : { static_cast<OdDbText*>(definition.get()), static_cast<OdDbText*>(attribute.get()) }) {
            text->setDatabaseDefaults(db.get());
            text->setHeight(height);
            text->setHorizontalMode(static_cast<OdDb::TextHorzMode>(c.horizontal));
            text->setVerticalMode(static_cast<OdDb::TextVertMode>(c.vertical));
            text->setGenerationFlags(static_cast<OdInt16>(c.flags));
            text->setPosition(first);
            text->setAlignmentPoint(second);
        }
        definition->setTag(L"HELLO"); // a definition outside any block shows its tag
        attribute->setTextString(L"HELLO");
        const Box want = expected(m, c.horizontal, c.vertical, c.flags & 2, c.flags & 4, height, first, second);
        expectBox(inkOf(db.get(), host, definition.get()), want, 0.02 * height);
        expectBox(inkOf(db.get(), host, attribute.get()), want, 0.02 * height);
    }
}
