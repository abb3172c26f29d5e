/*
 * Checks what a multi-line text does with the fragments its layout produces: drawing, measuring,
 * transforming, mirroring and exploding them. A flag on the text says that the fragments are out
 * of date, and drawing lays the text out again when it is set. Tests that place a fragment by hand
 * therefore clear the flag before they draw, or the layout would replace that fragment. The
 * fixture's draw() runs worldDraw against recording objects, returns the recorded texts and leaves
 * the lines, the colour and the return value in members that describe the latest drawing only.
 */
#include "../entities/GiImpRecorder.h"
#include "MTextLayoutFixture.h"

#include "database/core/ArxScopeGuards.h"
#include "database/core/KrxDbgUtils.h"
#include "database/entities/TbDbExtents.h"
#include "database/entities/TbDbText.h"
#include "database/gi/TbGiTextStyle.h"
#include "geometry/facade/KvExtents.h"
#include "geometry/facade/KvTDrawing.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Records every text primitive with its position, rotation, fonts and sizes.
class MTextGeometry : public RecordingGeometryImp {
public:
    // Takes the font data out of the style during the call and stores it as strings, so that the
    // records stay valid when the style is gone. Null names become empty strings.
    bool MText(const TbGePoint3d& position, const TbGeVector3d&, double rotation, const char* text, long, bool,
        const TbGiTextStyle& style, TbDb::TextHorzMode horz, TbDb::TextVertMode vert, const TbGeMatrix2d*,
        double height) override
    {
        const char* face = "";
        bool bold = false;
        bool italic = false;
        int charset = 0;
        int pitch = 0;
        style.font(face, bold, italic, charset, pitch);
        // The values follow the member order of Text, which is an aggregate: a member moved there
        // must be moved here too.
        texts.push_back({ position, rotation, text != nullptr ? text : "", style.fileName() ? style.fileName() : "",
            style.bigFontFileName() ? style.bigFontFileName() : "", face ? face : "", style.textSize(), style.xScale(),
            height, int(horz), int(vert) });
        return record("MText");
    }
    // The size and xScale come from the text style, the height from the argument of the call. They
    // are kept apart because the tests check them separately.
    struct Text {
        TbGePoint3d position;
        double rotation;
        std::string text, file, bigFont, face;
        double size, xScale, height;
        int horz, vert;
    };
    std::vector<Text> texts;
};

// A fragment for tests that bypass the layout. An empty font argument leaves the fragment's own
// default in place.
TbDbMTextFragment fragmentAt(const char* text, TbGePoint3d location, const char* file = "", const char* bigFont = "",
    const char* face = "")
{
    TbDbMTextFragment f;
    f.location = location;
    f.text.SetString(text);
    if (*file)
        f.fontFile.SetString(file);
    if (*bigFont)
        f.bigFontFile.SetString(bigFont);
    if (*face)
        f.typeface.SetString(face);
    // Several expectations rest on these values: the drawn size 2 and width 0.5 of the font cases,
    // and the height, width factor and red colour of the exploded text.
    f.height = 2;
    f.widthFactor = 0.5f;
    f.color.setColorIndex(1);
    return f;
}

class MTextEntityTest : public MTextLayoutTest {
protected:
    // A text in the square-font style at the origin, laid out.
    void laidOut(TbDbMText& text, const char* contents, double height = 1.0)
    {
        // An ASSERT that fails in here ends this helper only; the calling test goes on with the
        // text as it is.
        make(text, contents, height);
        ASSERT_EQ(text.reCompute(), Kcad::eOk);
        ASSERT_FALSE(text.mtextImp()->fragments().empty());
    }
    // Draws the text once and collects the outcome. This can change the text as well, since a
    // flagged one is laid out anew on the way.
    std::vector<MTextGeometry::Text> draw(TbDbMText& text)
    {
        MTextGeometry geometry;
        RecordingTraits traits;
        WorldDrawOver draw(&geometry, &traits);
        drawn = text.worldDraw(&draw);
        // One test may draw several times, so the lines of the drawing before are dropped.
        lines.clear();
        for (const std::string& call : geometry.calls)
            if (call.rfind("line ", 0) == 0)
                lines.push_back(call);
        // The traits keep the colour that was set last, which after several fragments is that of
        // the last one.
        colour = traits.trueColor();
        return geometry.texts;
    }
    // The answer of worldDraw: false when nothing could be drawn.
    bool drawn = false;
    std::vector<std::string> lines;
    TbCmColor colour;
};

} // namespace

TEST_F(MTextEntityTest, TheOutOfDateFlagFollowsEditsLayoutsAndFileReads)
{
    TbDbMText text;
    EXPECT_TRUE(text.mtextImp()->isUpTextFragment());
    laidOut(text, "ab cd");
    EXPECT_FALSE(text.mtextImp()->isUpTextFragment());
    // Outside a database the layout reads the contents in code page 39.
    TbDbMText chinese;
    make(chinese, "\xD6\xD0");
    chinese.reCompute();
    // Both bytes must arrive together in a single fragment, unchanged.
    ASSERT_EQ(chinese.mtextImp()->fragments().size(), 1u);
    EXPECT_STREQ(chinese.mtextImp()->fragments()[0].text.GetString(), "\xD6\xD0");

    // Edits flag; extents, grips and the texts use the fragments as they stand.
    text.setContents("changed");
    EXPECT_TRUE(text.mtextImp()->isUpTextFragment());
    // The contents already read "changed", yet the old fragment's text comes back: reading the
    // texts does not start a layout. The extents below do not either, as the flag is still set
    // after them.
    std::vector<KvStringA> all;
    text.getAllText(all);
    EXPECT_EQ(all, (std::vector<KvStringA> { KvStringA("ab cd") }));
    TbDbExtents box;
    EXPECT_EQ(text.getGeomExtents(box), Kcad::eOk);
    EXPECT_TRUE(text.mtextImp()->isUpTextFragment());
    // Drawing rebuilds.
    ASSERT_EQ(draw(text).size(), 1u);
    EXPECT_FALSE(text.mtextImp()->isUpTextFragment());
    // The vector still holds the earlier text. Finding a single entry afterwards shows that
    // getAllText replaces what it is given.
    text.getAllText(all);
    EXPECT_EQ(all, (std::vector<KvStringA> { KvStringA("changed") }));

    // Transforms and grip moves keep laid-out fragments; a text without fragments stays flagged.
    text.transformBy(TbGeMatrix3d::translation(TbGeVector3d(1, 0, 0)));
    EXPECT_FALSE(text.mtextImp()->isUpTextFragment());
    TbArray<int> first;
    // Index 0 is the grip at the text's location, the one that moves it.
    first.append(0);
    text.moveGripPointsAt(first, TbGeVector3d(1, 0, 0));
    EXPECT_FALSE(text.mtextImp()->isUpTextFragment());
    // Unlike the transform and the grip move before it, a mirror asks for a new layout.
    text.Mirror(TbGePoint3d(0, 0, 0), TbGePoint3d(0, 1, 0));
    EXPECT_TRUE(text.mtextImp()->isUpTextFragment());
    TbDbMText empty;
    empty.transformBy(TbGeMatrix3d::translation(TbGeVector3d(1, 0, 0)));
    EXPECT_TRUE(empty.mtextImp()->isUpTextFragment());

    // Closing keeps the flag, except while a drawing is read.
    auto* stored = new TbDbMText();
    make(*stored, "x");
    const TbDbObjectId id = append(stored);
    open<TbDbMText>(id, TbDb::kForWrite)->close();
    EXPECT_TRUE(open<TbDbMText>(id, TbDb::kForRead)->mtextImp()->isUpTextFragment());
    open<TbDbMText>(id, TbDb::kForRead)->close();
    {
        // The object marks a drawing as being read for as long as it lives. The text has to be
        // closed inside this block, because it is that close which leaves the flag cleared.
        KvSetCallReadOpt reading;
        TbDbMText* again = open<TbDbMText>(id, TbDb::kForWrite);
        again->setWidth(3);
        again->close();
    }
    TbDbMText* read = open<TbDbMText>(id, TbDb::kForRead);
    EXPECT_FALSE(read->mtextImp()->isUpTextFragment());
    read->close();
}

TEST_F(MTextEntityTest, FontsAreChosenPerFragment)
{
    // The style names both a shape file and the typeface Arial, so that the cases can tell when a
    // fragment falls back on the typeface.
    const TbDbObjectId styled = mtexttest::addTextStyle(*db, "Faced", "fix.shx", nullptr, "Arial");
    // The typeface shows up in one case only: a file name without extension and without a big
    // font. With a .shx file, or with any big font, the drawn face is empty. Two pairs of fonts
    // also change the metrics: isocp.shx with dazuror.shx widens 0.5 to 0.55, and BIGFONT.SHX is
    // drawn as gbcbig.shx with the size raised from 2 to 2.4.
    struct Case {
        const char* file;
        const char* bigFont;
        const char* face;
        std::string drawnFile, drawnBigFont, drawnFace;
        double xScale, size;
    } cases[] = {
        { "x.shx", "", "", "x.shx", "", "", 0.5, 2 },
        { "x", "", "", "x", "", "Arial", 0.5, 2 },
        { "x", "big.shx", "", "x", "big.shx", "", 0.5, 2 },
        { "isocp.shx", "dazuror.shx", "", "isocp.shx", "dazuror.shx", "", 0.55, 2 },
        { "txt.shx", "BIGFONT.SHX", "", "txt.shx", "gbcbig.shx", "", 0.5, 2.4 },
        { "X.SHX", "", "x.shx", "X.SHX", "", "", 0.5, 2 },
    };
    for (const Case& c : cases) {
        TbDbMText text;
        text.setTextStyle(styled);
        text.setContents("x");
        text.mtextImp()->AddTextFragment(fragmentAt("x", TbGePoint3d(1, 2, 3), c.file, c.bigFont, c.face));
        // With the flag left set, draw() would lay out the contents "x" again and lose the
        // fragment's fonts.
        text.mtextImp()->SetIsUpTextFragment(false);
        const std::vector<MTextGeometry::Text> texts = draw(text);
        ASSERT_EQ(texts.size(), 1u) << c.file;
        EXPECT_EQ(texts[0].file, c.drawnFile) << c.file;
        EXPECT_EQ(texts[0].bigFont, c.drawnBigFont) << c.file;
        EXPECT_EQ(texts[0].face, c.drawnFace) << c.file;
        // The fragment's width factor is a float, hence the tolerance.
        EXPECT_NEAR(texts[0].xScale, c.xScale, 1e-7) << c.file;
        EXPECT_NEAR(texts[0].size, c.size, 1e-7) << c.file;
    }
}

TEST_F(MTextEntityTest, DrawingEmitsOneTextPerFragmentWithItsLines)
{
    TbDbMText text;
    // The codes \L and \l switch underlining on and off, which splits the line into an underlined
    // "ab" and a plain " cd".
    make(text, "\\Lab\\l cd", 2);
    text.setRotation(0.25);
    // The layout runs after the rotation is set, so that the fragments copied next are the very
    // ones that get drawn.
    text.reCompute();
    const std::vector<TbDbMTextFragment> fragments = text.mtextImp()->fragments();
    ASSERT_EQ(fragments.size(), 2u);
    const std::vector<MTextGeometry::Text> texts = draw(text);
    EXPECT_TRUE(drawn);
    ASSERT_EQ(texts.size(), 2u);
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].position, TbGePoint3d(fragments[i].location.x, fragments[i].location.y, 0));
        EXPECT_NEAR(texts[i].rotation, static_cast<float>(0.25), 1e-7);
        EXPECT_EQ(texts[i].horz, 0);
        EXPECT_EQ(texts[i].vert, 1);
        // The height passed to the geometry is the text height times the recorder's scale value,
        // which is asked for here rather than written out.
        EXPECT_EQ(texts[i].height, 2.0 * RecordingGeometryImp().getScaleValue());
    }
    EXPECT_EQ(texts[0].text, "ab");
    EXPECT_EQ(colour.value, fragments[1].color.value);
    // The underline of the first fragment, between its first two decoration points.
    ASSERT_EQ(lines.size(), 1u);
    // The decoration points are held through a pointer, so this line relies on the first fragment
    // being the underlined one.
    const TbDbMTextFragment::DecorationPoints& d = *fragments[0].decorationPoints;
    EXPECT_EQ(lines[0],
        "line " + gi_recorder::text(TbGePoint3d(d[0].x, d[0].y, 0)) + " " + gi_recorder::text(TbGePoint3d(d[1].x, d[1].y, 0)));

    // No style, or a geometry of another kind: nothing is drawn.
    text.setTextStyle(TbDbObjectId());
    // The fragments are still there and count as current, so the empty result comes from the
    // missing style.
    text.mtextImp()->SetIsUpTextFragment(false);
    EXPECT_TRUE(draw(text).empty());
    EXPECT_FALSE(drawn);
    // The style is put back first, so that the refusal below can only be due to the other kind of
    // geometry.
    text.setTextStyle(style);
    text.mtextImp()->SetIsUpTextFragment(false);
    RecordingWorldDraw plain;
    EXPECT_FALSE(text.worldDraw(&plain));
}

TEST_F(MTextEntityTest, ExtentsComeFromTheFragments)
{
    TbDbMText text;
    // \P starts a new paragraph, so the box has to span fragments on two lines.
    laidOut(text, "ab\\Pc", 1);
    TbDbExtents box;
    ASSERT_EQ(text.getGeomExtents(box), Kcad::eOk);
    // The expected box is built independently: each fragment is measured as a left, bottom aligned
    // text at its own location, and the results are joined.
    KvExtents expected;
    for (const TbDbMTextFragment& f : text.mtextImp()->fragments()) {
        KvExtents one;
        ASSERT_TRUE(KvT::CalcTextWidth(one, TbGePoint3d(f.location.x, f.location.y, 0), TbGeVector3d::kZAxis, 0,
            f.height, f.widthFactor, 0, f.text.GetString(), false, false, false, KvTextPlacement::kTextLeft,
            KvTextPlacement::kTextBottom, registry.GetIdForShxFileName("fix.shx", nullptr, false, true), 0, nullptr, "",
            false, false, 0, 0, true, false, 46));
        expected.addExt(one);
    }
    EXPECT_EQ(box.minPoint(), TbGePoint3d(expected.minX, expected.minY, 0));
    EXPECT_EQ(box.maxPoint(), TbGePoint3d(expected.maxX, expected.maxY, 0));
    // The debugging helper must arrive at the same box as the entity itself.
    TbDbExtents same;
    EXPECT_TRUE(KrxDbgUtils::getTextEntityBox(&text, true, same));
    EXPECT_EQ(same.minPoint(), box.minPoint());
    EXPECT_EQ(same.maxPoint(), box.maxPoint());

    // Blank contents: the point box, or 291; no style: 163.
    TbDbMText blank;
    make(blank, "   ");
    // The elevation 6 is kept in this point box, while the box measured from fragments above lies
    // at z 0.
    blank.setLocation(TbGePoint3d(4, 5, 6));
    ASSERT_EQ(blank.getGeomExtents(box), Kcad::eOk);
    EXPECT_EQ(box.minPoint(), TbGePoint3d(4, 5, 6));
    EXPECT_EQ(box.maxPoint(), TbGePoint3d(4, 5, 6));
    EXPECT_EQ(blank.mtextImp()->getGeomExtents(box, style, -1, false, false), Kcad::eNotApplicable);
    EXPECT_EQ(text.mtextImp()->getGeomExtents(box, TbDbObjectId(), -1, true, false), 163);
    // The layer's id is a valid object id but no text style, and it is answered like the null id.
    EXPECT_EQ(text.mtextImp()->getGeomExtents(box, db->clayer(), -1, true, false), 163);

    // The quick box: the text height around the location.
    TbDbMText quick;
    // The height is 0.5 and reaches out in both directions, so the box around (1, 2) is one unit
    // wide and high, from (0.5, 1.5) to (1.5, 2.5).
    laidOut(quick, "q", 0.5);
    quick.setLocation(TbGePoint3d(1, 2, 0));
    ASSERT_EQ(quick.getGeomExtents(box, true), Kcad::eOk);
    EXPECT_EQ(box.minPoint(), TbGePoint3d(0.5, 1.5, 0));
    EXPECT_EQ(box.maxPoint(), TbGePoint3d(1.5, 2.5, 0));
    quick.setNormal(TbGeVector3d(1, 0, 0));
    EXPECT_EQ(quick.getGeomExtents(box, true), Kcad::eNotApplicable);
    // The normal is restored before the text is hidden, so that invisibility alone accounts for
    // the next refusal.
    quick.setNormal(TbGeVector3d(0, 0, 1));
    quick.setVisibility(TbDb::kInvisible);
    EXPECT_EQ(quick.getGeomExtents(box, true), Kcad::eNotApplicable);
    EXPECT_EQ(blank.getGeomExtents(box, true), Kcad::eNotApplicable);
}

TEST_F(MTextEntityTest, TransformsMoveTurnAndScaleTheFragments)
{
    TbDbMText text;
    laidOut(text, "ab\\Pcd", 1);
    text.setRotation(0.5);
    text.reCompute();
    // A copy, because the transform changes the fragments in place.
    const std::vector<TbDbMTextFragment> before = text.mtextImp()->fragments();
    text.transformBy(TbGeMatrix3d::rotation(std::numbers::pi / 2, TbGeVector3d::kZAxis, TbGePoint3d(0, 0, 0)));
    // The flag stays cleared, so the drawing below shows the turned fragments and not a fresh
    // layout.
    EXPECT_FALSE(text.mtextImp()->isUpTextFragment());
    const std::vector<MTextGeometry::Text> texts = draw(text);
    ASSERT_EQ(texts.size(), before.size());
    // A quarter turn about the origin takes (x, y) to (-y, x) and adds pi / 2 to the rotation.
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_NEAR(texts[i].rotation, 0.5 + std::numbers::pi / 2, 1e-6);
        EXPECT_NEAR(texts[i].position.x, -before[i].location.y, 1e-9);
        EXPECT_NEAR(texts[i].position.y, before[i].location.x, 1e-9);
    }

    TbDbMText scaled;
    laidOut(scaled, "ab", 1);
    scaled.setWidth(10);
    scaled.reCompute();
    scaled.transformBy(TbGeMatrix3d::scaling(2));
    // Scaling by 2 doubles the height from 1 to 2 and the wrapping width from 10 to 20. The
    // fragments must follow, since no layout runs after it.
    EXPECT_EQ(scaled.textHeight(), 2.0);
    EXPECT_EQ(scaled.width(), 20.0);
    EXPECT_EQ(scaled.mtextImp()->fragments()[0].height, 2.0f);
    EXPECT_EQ(scaled.mtextImp()->fragments()[0].widthFactor, 1.0f);

    TbDbMText moved;
    laidOut(moved, "ab", 1);
    const TbGePoint3d at = moved.mtextImp()->fragments()[0].location;
    TbArray<int> indices;
    // An empty list of grips is accepted and moves nothing.
    EXPECT_EQ(moved.moveGripPointsAt(indices, TbGeVector3d(1, 1, 0)), Kcad::eOk);
    // The text has one grip, index 0. Index 1 is passed over, which is why the location is still
    // the origin.
    indices.append(1);
    moved.moveGripPointsAt(indices, TbGeVector3d(1, 1, 0));
    EXPECT_EQ(moved.location(), TbGePoint3d(0, 0, 0));
    indices[0] = 0;
    moved.moveGripPointsAt(indices, TbGeVector3d(1, 1, 0));
    EXPECT_EQ(moved.location(), TbGePoint3d(1, 1, 0));
    // The fragment moves by the same offset as the location, so it need not be laid out again.
    EXPECT_EQ(moved.mtextImp()->fragments()[0].location, at + TbGeVector3d(1, 1, 0));
    TbArray<TbGePoint3d> grips;
    TbArray<int> modes;
    TbArray<int> ids;
    moved.getGripPoints(grips, modes, ids);
    ASSERT_EQ(grips.length(), 1);
    EXPECT_EQ(grips[0], TbGePoint3d(1, 1, 0));
    // Two equal points give no mirror line.
    EXPECT_EQ(moved.Mirror(TbGePoint3d(1, 1, 0), TbGePoint3d(1, 1, 0)), Kcad::eInvalidInput);

    // A mirror in the y axis keeps the text readable: it now ends where it began.
    TbDbMText mirrored;
    make(mirrored, "ab");
    mirrored.setLocation(TbGePoint3d(2, 0, 0));
    EXPECT_EQ(mirrored.Mirror(TbGePoint3d(0, 0, 0), TbGePoint3d(0, 1, 0)), Kcad::eOk);
    // The location goes from x = 2 to -2 while the rotation stays 0. The attachment changes to the
    // right side, so the text runs leftwards from there, as its mirror image would.
    EXPECT_EQ(mirrored.location(), TbGePoint3d(-2, 0, 0));
    EXPECT_NEAR(mirrored.rotation(), 0.0, 1e-9);
    EXPECT_EQ(mirrored.attachment(), TbDbMText::kTopRight);
}

TEST_F(MTextEntityTest, ExplodeMakesOneSingleLineTextPerFragment)
{
    TbDbMText text;
    make(text, "x", 2);
    // This is the only fragment, as the text has not been laid out. Its elevation of 3 is what the
    // checks on z look for.
    text.mtextImp()->AddTextFragment(fragmentAt("x", TbGePoint3d(5, 5, 3)));
    text.mtextImp()->SetIsUpTextFragment(false);
    TbArray<void*> pieces;
    ASSERT_EQ(text.explode(pieces), Kcad::eOk);
    ASSERT_EQ(pieces.length(), 1);
    // The exploded piece now belongs to the test, and the pointer deletes it at the end.
    std::unique_ptr<TbDbText> single(static_cast<TbDbText*>(pieces[0]));
    // The single-line text answers its points flat and keeps the fragment's elevation in them.
    EXPECT_EQ(single->position(), TbGePoint3d(5.4, 5, 0));
    // The x is 0.4 to the right of the fragment's own 5, for the position and the alignment point
    // alike.
    EXPECT_EQ(single->alignmentPoint(), TbGePoint3d(5.4, 5, 0));
    // The accessors above answer z 0, so the elevation is read from the members.
    EXPECT_EQ(single->textImp()->m_position.z, 3.0);
    EXPECT_EQ(single->textImp()->m_alignmentPoint.z, 3.0);
    // On the fragment's baseline, also when the text is written to a drawing.
    EXPECT_EQ(single->horizontalMode(), TbDb::kTextLeft);
    EXPECT_EQ(single->verticalMode(), TbDb::kTextBase);
    // The fragment's 0.5 is narrowed by 0.975 for the single-line text.
    EXPECT_NEAR(single->widthFactor(), 0.5 * 0.975, 1e-7);
    EXPECT_EQ(single->height(), 2.0);
    EXPECT_EQ(single->textStyle(), style);
    TbCmColor red;
    red.setColorIndex(1);
    EXPECT_EQ(single->color().value, red.value);
    EXPECT_STREQ(single->textStringConst(), "x");

    TbDbMText nothing;
    // An empty group yields no text, so explode reports invalid input and appends nothing to the
    // array.
    make(nothing, "{}");
    TbArray<void*> none;
    EXPECT_EQ(nothing.explode(none), Kcad::eInvalidInput);
    EXPECT_EQ(none.length(), 0);
}
