/*
 * Checks how KvShxFile turns SHX shape commands into strokes, arcs, advances and cached glyphs.
 * Short command sequences go straight to RealGenShape through interpret, while whole fixture fonts
 * are opened under a chosen name and read with Get through glyphOf. Both paths end in Strokes,
 * plain lists of points that expectPoints compares, and expectTrueArc looks at the arc data of the
 * raw list. Stroke lists run from the newest stroke to the oldest, so expected values are written
 * in that order. A list from interpret belongs to its ShapeRun, but one from Get belongs to the
 * font and lives only as long as it.
 */
#include "tests/database/text/ShxTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

using ShxFixtures::Bytes;
using Strokes = std::vector<std::vector<TbGePoint2d>>;

namespace {

constexpr double kPi = 3.14159265358979323846;

// One interpretation of commands (after an empty name) at the scale, with the pen's end position.
struct ShapeRun {
    double advance = 0.0;
    double x = 0.0;
    double y = 0.0;
    // Owned by this run: RealGenShape fills it and the destructor frees it.
    KvShxFile::stuShxPline* list = nullptr;
    Strokes strokes;

    // Has to be spelled out, because declaring the copy constructor below removes the implicit
    // default one.
    ShapeRun() = default;
    // A copy would hold the same list pointer and free it a second time.
    ShapeRun(const ShapeRun&) = delete;
    // FrreShxData takes a whole glyph record, so the list is wrapped in one whose other values are
    // zero.
    ~ShapeRun() { KvShxFile::FrreShxData(KvShxFile::stuShxData { 0, 0, 0, 0, 0, list }); }
};

// Runs the commands without any font file. The end is set by the length in the index, so the
// commands need no closing 0. At the default scale of 2 a vector of length 1, such as 0x10, moves
// the pen 2 units.
void interpret(ShapeRun& run, const Bytes& commands, double scale = 2.0)
{
    // No file is opened, so this font has no other shapes and a code 7 reference finds nothing to
    // draw.
    KvShxFile font(0);
    const Bytes bytes = KvShxWriter::Definition("", commands);
    const KvShxFile::stuShxIndex index { 1, uint16_t(bytes.size()), 0 };
    EXPECT_TRUE(font.RealGenShape(bytes.data(), index, run.advance, false, scale, KvShxFile::kShxShape, run.list,
        &run.x, &run.y));
    run.strokes = strokesOf(run.list);
}

// The glyph of a code in a font, with the font kept open.
struct Glyph {
    // Has to stay with the glyph: list and data point into this font's cache and would dangle once
    // it is closed.
    OpenedShxFont font;
    const KvShxFile::stuShxPline* list = nullptr;
    const KvShxFile::stuShxData* data = nullptr;
    bool found = false;
    double advance = 0.0;
    double cell = 0.0;
    double width = 0.0;
    Strokes strokes;
};

// The name matters as much as the bytes, because some font names change how subshape numbers are
// read or add special codes.
Glyph glyphOf(const Bytes& fontBytes, const std::string& name, uint16_t code)
{
    Glyph g;
    g.font = openShxFont(fontBytes, name);
    // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
    // function that returns a Glyph.
    EXPECT_TRUE(g.font.opened) << name;
    g.list = g.font.font->Get(code, g.advance, g.cell, g.width, g.found, nullptr, &g.data);
    g.strokes = strokesOf(g.list);
    return g;
}

// A shape font whose shape 1 is the commands (after the name "S1").
Glyph shapeGlyph(const Bytes& commands, const std::vector<KvShxWriter::Entry>& more = {})
{
    // The commands are stored as given, so callers write the closing 0 themselves. Further shapes
    // in "more" need codes other than 1.
    std::vector<KvShxWriter::Entry> shapes { ShxFixtures::Shape(1, commands) };
    shapes.insert(shapes.end(), more.begin(), more.end());
    return glyphOf(ShxFixtures::ShapeFontWith(shapes), "f.shx", 1);
}

void expectPoints(const std::vector<TbGePoint2d>& actual, const std::vector<TbGePoint2d>& expected)
{
    // Stops before the loop on a length mismatch, which would otherwise index past the shorter
    // list. ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-9) << i;
    }
}

// Every point of an arc stroke on its circle, every chord within R(1 - cos 2.5 degrees) of it, and the
// points counter-clockwise from the start to the end angle.
void expectTrueArc(const KvShxFile::stuShxPline& arc)
{
    ASSERT_TRUE(arc.isArc);
    ASSERT_GE(arc.count, 2);
    // Holds for clockwise arcs too: their points are stored counter-clockwise, so the first stored
    // point is where the pen ended.
    EXPECT_LT(arc.startAngle, arc.endAngle);
    EXPECT_LE(arc.endAngle - arc.startAngle, 2 * kPi + 1e-9);
    // A chord spanning 5 degrees has its middle R(1 - cos 2.5 degrees) inside the circle, so this
    // limits each step to 5 degrees. For radius 8 it is about 0.0076.
    const double tolerance = arc.radius * (1.0 - std::cos(2.5 * kPi / 180.0));
    const TbGePoint2d centre(arc.centerX, arc.centerY);
    for (int i = 0; i < arc.count; ++i) {
        EXPECT_NEAR(arc.point(i).distanceTo(centre), arc.radius, 1e-9);
        if (i > 0) {
            const TbGePoint2d a = arc.point(i - 1), b = arc.point(i);
            const TbGePoint2d mid((a.x + b.x) / 2, (a.y + b.y) / 2);
            EXPECT_LE(arc.radius - mid.distanceTo(centre), tolerance + 1e-9);
        }
    }
    const TbGePoint2d first = arc.point(0), last = arc.point(arc.count - 1);
    EXPECT_NEAR(first.x, arc.centerX + arc.radius * std::cos(arc.startAngle), 1e-9);
    EXPECT_NEAR(first.y, arc.centerY + arc.radius * std::sin(arc.startAngle), 1e-9);
    EXPECT_NEAR(last.x, arc.centerX + arc.radius * std::cos(arc.endAngle), 1e-9);
    EXPECT_NEAR(last.y, arc.centerY + arc.radius * std::sin(arc.endAngle), 1e-9);
}

std::string corpusFile(const std::string& relative)
{
    // The environment variable wins over the compiled-in directory, and an empty one counts as not
    // set. The result is empty when there is no directory or the file is not in it, which callers
    // take as a reason to skip.
    const char* env = std::getenv("KV_CORPUS_DIR");
    const std::string root = env && *env ? env : KV_CORPUS_DIR;
    if (root.empty() || !std::filesystem::exists(root + "/" + relative))
        return std::string();
    return root + "/" + relative;
}

} // namespace

TEST(ShxShapeTest, PlaceholderGivesTwoStrokesAndAdvanceTen)
{
    const Bytes placeholder = ShxFixtures::Placeholder();
    ShapeRun run;
    // Drops the placeholder's leading 0, which ends its empty name. interpret puts its own in
    // front, and a second one would be read as the end of the commands.
    interpret(run, Bytes(placeholder.begin() + 1, placeholder.end()));
    // The last stroke ends at x = 4, then 0x30 with the pen up adds 3 * 2 = 6. The commands after
    // code 14 are passed over and add nothing.
    EXPECT_EQ(run.advance, 10.0);
    ASSERT_EQ(run.strokes.size(), 2u);
    expectPoints(run.strokes[0], { { 4, 2 }, { 4, 0 } });
    expectPoints(run.strokes[1], { { 0, 10 }, { 2, 12 }, { 4, 12 }, { 6, 10 }, { 6, 8 }, { 4, 6 }, { 4, 4 } });

    // Through the font: its own definition as shape 63, with the ink extents.
    Glyph g = glyphOf(ShxFixtures::ShapeFont(), "f.shx", 63);
    ASSERT_TRUE(g.found);
    EXPECT_EQ(g.advance, 10.0);
    EXPECT_EQ(g.cell, 20.0);
    // The strokes span x from 0 to 6; the pen-up move on to 10 counts for the advance but not for
    // the ink.
    EXPECT_EQ(g.width, 6.0);
    ASSERT_NE(g.data, nullptr);
    EXPECT_EQ(g.data->inkLeft, 0.0);
    EXPECT_EQ(g.data->inkTop, 12.0);
    EXPECT_EQ(g.strokes, run.strokes);
}

TEST(ShxShapeTest, MovesPenAndStack)
{
    struct Case {
        const char* what;
        Bytes commands;
        Strokes strokes;
        double x, y;
    };
    // The longer component of a vector is its length, whatever the direction: at scale 2, 0x11
    // moves by (2, 1) and 0x12 by (2, 2). Operands of codes 8 and 9 are signed bytes, so 0xFE is
    // -2. In the pen case the second 0x01 comes with the pen already down and does not split the
    // stroke.
    const Case cases[] = {
        { "vectors of every direction", { 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F },
            { { { 0, 0 }, { 2, 0 }, { 4, 1 }, { 6, 3 }, { 7, 5 }, { 7, 7 }, { 6, 9 }, { 4, 11 }, { 2, 12 }, { 0, 12 },
                { -2, 11 }, { -4, 9 }, { -5, 7 }, { -5, 5 }, { -4, 3 }, { -2, 1 }, { 0, 0 } } },
            0, 0 },
        { "code 8 and a code 9 run", { 0x08, 0x03, 0xFE, 0x09, 0x01, 0x01, 0xFF, 0x00, 0x00, 0x00 },
            { { { 0, 0 }, { 6, -4 }, { 8, -2 }, { 6, -2 } } }, 6, -2 },
        { "pen up and down", { 0x10, 0x02, 0x10, 0x01, 0x10, 0x01, 0x10 },
            { { { 4, 0 }, { 6, 0 }, { 8, 0 } }, { { 0, 0 }, { 2, 0 } } }, 8, 0 },
        { "pop on an empty stack changes nothing", { 0x06, 0x10 }, { { { 0, 0 }, { 2, 0 } } }, 2, 0 },
        { "pop restarts the stroke at the popped position", { 0x05, 0x14, 0x06, 0x10 },
            { { { 0, 0 }, { 2, 0 } }, { { 0, 0 }, { 0, 2 } } }, 2, 0 },
        { "scale divided and multiplied", { 0x03, 0x02, 0x10, 0x04, 0x04, 0x10 }, { { { 0, 0 }, { 1, 0 }, { 5, 0 } } }, 5, 0 },
        // A factor of 0, and factors that would take the scale below 1e-9 or above 1e9, leave it.
        { "scale stays finite", { 0x04, 0x00, 0x03, 0x00, 0x10 }, { { { 0, 0 }, { 2, 0 } } }, 2, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShapeRun run;
        interpret(run, c.commands);
        ASSERT_EQ(run.strokes.size(), c.strokes.size());
        for (size_t i = 0; i < c.strokes.size(); ++i)
            expectPoints(run.strokes[i], c.strokes[i]);
        EXPECT_NEAR(run.x, c.x, 1e-12);
        EXPECT_NEAR(run.y, c.y, 1e-12);
        // The advance is exactly the pen's final x, drawn or not.
        EXPECT_EQ(run.advance, run.x);
    }

    // A hundred divisions by 255, then a hundred multiplications by 255. From scale 2, three
    // divisions give about 1.2e-7 and a fourth would fall below 1e-9, so it and the rest are
    // ignored. Growing stops in the same way at 2 * 255^3 = 33162750.
    Bytes shrink(200, 0x03), grow;
    for (int i = 1; i < 200; i += 2)
        shrink[size_t(i)] = 0xFF;
    for (int i = 0; i < 100; ++i)
        grow.insert(grow.end(), { 0x04, 0xFF });
    for (const Bytes* scaling : { &shrink, &grow }) {
        Bytes commands = *scaling;
        commands.push_back(0x10);
        ShapeRun run;
        interpret(run, commands);
        EXPECT_GE(run.x, 1e-9);
        EXPECT_LE(run.x, 1e9);
    }
}

TEST(ShxShapeTest, SkipPassesOverOneWholeCommand)
{
    struct Case {
        const char* what;
        Bytes commands;
        Strokes strokes;
    };
    // Each case ends in a vector that has to be drawn, which shows that the skip used up exactly
    // the right bytes. If it stopped one byte early in the code 12 case, the bulge 0x40 would run
    // as a vector of length 4 and the pen would end at 10 instead of 2. With codes 14 and 15 the
    // flag passes on to 0x10, so only 0x20 draws.
    const Case cases[] = {
        { "a code 9 run with its 0, 0", { 0x0E, 0x09, 0x03, 0x00, 0x04, 0x04, 0x00, 0x00, 0x10 }, { { { 0, 0 }, { 2, 0 } } } },
        { "exactly the four bytes of a code 12", { 0x0E, 0x0C, 0x08, 0x00, 0x40, 0x10 }, { { { 0, 0 }, { 2, 0 } } } },
        { "a code 13 run with its 0, 0", { 0x0E, 0x0D, 0x04, 0x04, 0x40, 0x04, 0xFC, 0xC0, 0x00, 0x00, 0x10 },
            { { { 0, 0 }, { 2, 0 } } } },
        { "an octant arc and a fractional arc", { 0x0E, 0x0A, 0x01, 0x12, 0x0E, 0x0B, 1, 2, 0, 3, 0x12, 0x10 },
            { { { 0, 0 }, { 2, 0 } } } },
        { "codes 14 and 15 keep the flag", { 0x0E, 0x0E, 0x0F, 0x10, 0x20 }, { { { 0, 0 }, { 4, 0 } } } },
        { "a vector and a scale", { 0x0E, 0x40, 0x0E, 0x04, 0x05, 0x10 }, { { { 0, 0 }, { 2, 0 } } } },
        // A skipped subshape reference still ends the stroke there.
        { "a subshape reference", { 0x10, 0x0E, 0x07, 0x05, 0x10 }, { { { 2, 0 }, { 4, 0 } }, { { 0, 0 }, { 2, 0 } } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShapeRun run;
        interpret(run, c.commands);
        ASSERT_EQ(run.strokes.size(), c.strokes.size());
        for (size_t i = 0; i < c.strokes.size(); ++i)
            expectPoints(run.strokes[i], c.strokes[i]);
    }
}

TEST(ShxShapeTest, ArcsOfEachCode)
{
    struct Case {
        const char* what;
        Bytes commands;
        int arcs; // arc strokes
        double sweep; // of the first arc, radians
        double radius;
        double x, y; // the pen at the end
    };
    // In 0x94 the high bit means clockwise, then come start octant 1 and a count of 4: from 45
    // degrees back through 180, with radius 2 * 2 = 4. In the fractional arc 0x40 and 0x80 are
    // 256ths of an octant, so it runs from 11.25 to 112.5 degrees with radius 5 * 2 = 10.
    const Case cases[] = {
        { "bulge 127: a half circle over the chord", { 0x0C, 0x08, 0x00, 0x7F }, 1, kPi, 8, 16, 0 },
        { "bulge -127", { 0x0C, 0x00, 0x08, 0x81 }, 1, kPi, 8, 0, 16 },
        { "octant arc of count 0: a full circle", { 0x0A, 0x03, 0x00 }, 1, 2 * kPi, 6, 0, 0 },
        { "octant arc of four octants clockwise", { 0x0A, 0x02, 0x94 }, 1, kPi, 4, -4 * std::cos(kPi / 4) * 2,
            -4 * std::sin(kPi / 4) * 2 },
        { "octant arc of radius 0", { 0x0A, 0x00, 0x12 }, 0, 0, 0, 0, 0 },
        // Start 1/4 of an octant after 0 degrees, two whole octants and a half after it.
        { "fractional arc", { 0x0B, 0x40, 0x80, 0x00, 0x05, 0x03 }, 1, kPi / 180 * (45 * 2 + 22.5 - 11.25), 10,
            10 * std::cos(kPi / 180 * 112.5) - 10 * std::cos(kPi / 180 * 11.25),
            10 * std::sin(kPi / 180 * 112.5) - 10 * std::sin(kPi / 180 * 11.25) },
        { "bulge run", { 0x0D, 0x04, 0x00, 0x7F, 0x00, 0x04, 0x40, 0x00, 0x00 }, 2, kPi, 4, 8, 8 },
        { "pen up: the pen moves, nothing is drawn", { 0x02, 0x0C, 0x08, 0x00, 0x7F }, 0, 0, 0, 16, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShapeRun run;
        interpret(run, c.commands);
        int arcs = 0;
        for (const KvShxFile::stuShxPline* s = run.list; s; s = s->next) {
            if (!s->isArc)
                continue;
            ++arcs;
            expectTrueArc(*s);
        }
        EXPECT_EQ(arcs, c.arcs);
        // Every stroke has to be an arc, so a stray straight or empty stroke fails here.
        EXPECT_EQ(run.strokes.size(), size_t(c.arcs));
        // The newest stroke heads the list, so the first arc drawn is at its tail. Only the bulge
        // run has two: the tail is its half circle of radius 4.
        const KvShxFile::stuShxPline* last = run.list;
        while (last && last->next)
            last = last->next;
        // With no arcs expected the list is empty and last is null.
        if (c.arcs > 0) {
            EXPECT_NEAR(last->endAngle + 1e-13 - last->startAngle, c.sweep, 1e-9);
            EXPECT_NEAR(last->radius, c.radius, 1e-9);
        }
        // Checked for the cases without arcs as well: a pen-up bulge still moves the pen along its
        // chord, and an arc of radius 0 leaves it in place.
        EXPECT_NEAR(run.x, c.x, 1e-9);
        EXPECT_NEAR(run.y, c.y, 1e-9);
    }

    // A half circle bulging right of its chord (counter-clockwise) and the chord as its ends.
    ShapeRun half;
    interpret(half, { 0x0C, 0x08, 0x00, 0x7F });
    ASSERT_NE(half.list, nullptr);
    EXPECT_NEAR(half.list->centerX, 8, 1e-9);
    EXPECT_NEAR(half.list->centerY, 0, 1e-9);
    // The chord lies on the x axis and is drawn to the right, so its right side is below it. The
    // small allowance covers rounding at the two ends.
    for (const TbGePoint2d& p : half.strokes[0])
        EXPECT_LE(p.y, 1e-9);

    // Bulge 0 with the pen down is a straight segment.
    ShapeRun straight;
    interpret(straight, { 0x0C, 0x08, 0x00, 0x00 });
    ASSERT_EQ(straight.strokes.size(), 1u);
    EXPECT_FALSE(straight.list->isArc);
    expectPoints(straight.strokes[0], { { 0, 0 }, { 16, 0 } });
}

TEST(ShxShapeTest, BulgeArcsEndAtTheirChordOnTheirSide)
{
    // Every chord has length 5, also the slanted ones (3, 4, 5), which is why the height below can
    // divide by a fixed 5.
    const int chords[][2] = { { 5, 0 }, { -5, 0 }, { 0, 5 }, { 0, -5 }, { 3, 4 }, { -3, 4 }, { 3, -4 }, { -3, -4 } };
    for (const auto& chord : chords) {
        for (int bulge : { 127, 60, 1, -1, -60, -127 }) {
            SCOPED_TRACE(testing::Message() << chord[0] << "," << chord[1] << " bulge " << bulge);
            ShapeRun run;
            // Scale 1 keeps the pen positions equal to the chord's own numbers.
            interpret(run, { 0x0C, uint8_t(chord[0]), uint8_t(chord[1]), uint8_t(bulge) }, 1.0);
            EXPECT_NEAR(run.x, chord[0], 1e-9);
            EXPECT_NEAR(run.y, chord[1], 1e-9);
            ASSERT_NE(run.list, nullptr);
            expectTrueArc(*run.list);
            // Counter-clockwise arcs (positive bulge) lie right of the chord, seen from its start.
            const TbGePoint2d mid = run.list->point(run.list->count / 2);
            // Cross product of the chord, which starts at the origin, with the middle point. It is
            // negative when the point lies right of the chord, and its size is the distance from
            // the chord times the chord's length.
            const double side = chord[0] * mid.y - chord[1] * mid.x;
            EXPECT_LT(bulge > 0 ? side : -side, 1e-9);
            // Its height over the chord is |bulge| / 127 of half the chord.
            const double height = std::abs(side) / 5.0;
            // An arc with an even number of points has none at its very top, so its middle point
            // sits slightly lower. The allowance of 0.05 covers that; bulge 60 should give about
            // 1.18.
            EXPECT_NEAR(height, std::abs(bulge) / 127.0 * 2.5, 0.02 * 2.5 + 1e-9);
        }
    }
}

TEST(ShxShapeTest, GlyphsAreInterpretedOnceAndCached)
{
    Glyph g = glyphOf(ShxFixtures::ShapeFont(), "f.shx", 'A');
    ASSERT_TRUE(g.found);
    ASSERT_NE(g.list, nullptr);
    KvShxFile& font = *g.font.font;
    double advance = 0, cell = 0, width = 0, inkLeft = 0;
    bool found = false;
    const KvShxFile::stuShxData* data = nullptr;
    // Getting the same pointer back shows that the list came from the cache and was not built
    // again.
    EXPECT_EQ(font.Get('A', advance, cell, width, found, &inkLeft, &data), g.list);
    EXPECT_EQ(data, g.data);
    EXPECT_EQ(advance, g.advance);
    EXPECT_EQ(font.glyphCache.size(), 1u);

    // Glyphs of another font, read meanwhile, leave this font's record alone.
    Glyph other = glyphOf(ShxFixtures::Unifont(), "f.shx", 'A');
    ASSERT_NE(other.data, g.data);
    EXPECT_EQ(font.Get('A', advance, cell, width, found, &inkLeft, &data), g.list);
    EXPECT_EQ(data->advance, g.advance);
    // The two 'A' glyphs differ in advance, so a record shared between fonts would show up in the
    // check before this one.
    EXPECT_NE(other.data->advance, g.advance);

    // A definition that draws nothing: a null list, found, width 0.
    Glyph empty = shapeGlyph({ 0x02, 0x44, 0x00 });
    EXPECT_TRUE(empty.found);
    EXPECT_EQ(empty.list, nullptr);
    EXPECT_EQ(empty.width, 0.0);
    EXPECT_EQ(empty.advance, 0.0);
    // Empty glyphs are cached too, so a null list alone does not mean that a code is missing;
    // found tells the two apart.
    EXPECT_EQ(empty.font.font->glyphCache.size(), 1u);

    // A code that is not indexed: null, not found, nothing cached.
    found = true;
    // found is set to true beforehand to prove that Get clears it.
    EXPECT_EQ(font.Get('Z', advance, cell, width, found), nullptr);
    EXPECT_FALSE(found);
    EXPECT_EQ(font.glyphCache.size(), 1u);

    // Extents of no list: false and the values kept; of strokes without points: x zeroed.
    double minX = 3, maxX = 4, minY = 5, maxY = 6;
    EXPECT_FALSE(KvShxFile::getShxRealRange(nullptr, minX, maxX, minY, maxY));
    EXPECT_EQ(minX, 3.0);
    KvShxFile::stuShxPline none;
    EXPECT_FALSE(KvShxFile::getShxRealRange(&none, minX, maxX, minY, maxY));
    EXPECT_EQ(minX, 0.0);
    EXPECT_EQ(maxX, 0.0);
    EXPECT_EQ(minY, 5.0);
}

TEST(ShxShapeTest, FontsKnownByNameHaveRaisedTextCodes)
{
    struct Case {
        const char* name;
        // A pair of codes: begin shrinks and raises the text after it, end undoes that.
        uint16_t begin, end;
        double rise, factor;
        // Whether GetScale reports the factor too. For the other fonts it stays 1 although the
        // matrix still scales.
        bool scales;
    };
    const Case cases[] = {
        { "txt.shx", 140, 141, 30, 0.4, true },
        { "Tssdeng.shx", 140, 141, 30, 0.4, true },
        { "GS_TXT.shx", 140, 141, 30, 0.4, true },
        { "XZT.shx", 140, 141, 30, 0.4, true },
        { "LtFont_E.shx", 130, 131, 24, 0.4, false },
        { "LtFont_E.shx", 132, 133, 6, 0.5, false },
        { "yjkeng.shx", 142, 143, 6, 0.5, false },
        { "ROMANT1_S.shx", '{', '}', 38.4, 0.4, false },
        { "ROMANT1_S.shx", '[', ']', 1.2, 0.5, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture defines only 63, 'A', 'B' and 'C' besides its font information, so whatever
        // the codes below give comes from the font's name.
        OpenedShxFont f = openShxFont(ShxFixtures::ShapeFont(), c.name);
        ASSERT_TRUE(f.opened);
        KvShxFile& font = *f.font;
        for (uint16_t code : { c.begin, c.end }) {
            double advance = 0, cell = 0, width = 0;
            bool found = false;
            const KvShxFile::stuShxPline* list = font.Get(code, advance, cell, width, found);
            EXPECT_TRUE(found);
            ASSERT_NE(list, nullptr);
            // One stroke without points instead of a null list.
            EXPECT_EQ(list->count, 0);
            EXPECT_EQ(list->next, nullptr);
            EXPECT_EQ(advance, 1e-5);
            EXPECT_EQ(cell, 12.0);
            EXPECT_EQ(width, 1e-5);
        }
        const TbGeMatrix2d begin = font.GetMat(c.begin);
        EXPECT_DOUBLE_EQ(begin.entry[0][0], c.factor);
        EXPECT_DOUBLE_EQ(begin.entry[1][1], c.factor);
        EXPECT_DOUBLE_EQ(begin.entry[1][2], c.rise);
        EXPECT_DOUBLE_EQ(begin.entry[0][2], 0.0);
        const TbGeMatrix2d end = font.GetMat(c.end);
        EXPECT_DOUBLE_EQ(end.entry[0][0], 1 / c.factor);
        // The end matrix is the inverse of the begin matrix. With factor 0.4 and rise 30, y = 1
        // goes to 30.4, and 30.4 * 2.5 - 75 is 1 again.
        EXPECT_DOUBLE_EQ(end.entry[1][2], -c.rise / c.factor);
        EXPECT_EQ(font.GetScale(c.begin), c.scales ? c.factor : 1.0);
        EXPECT_EQ(font.GetScale(c.end), c.scales ? 1 / c.factor : 1.0);
        // Ordinary letters of these fonts keep the identity matrix.
        EXPECT_TRUE(font.GetMat('A').isEqualTo(TbGeMatrix2d()));
        EXPECT_EQ(font.GetScale('A'), 1.0);
    }
    OpenedShxFont txt = openShxFont(ShxFixtures::ShapeFont(), "txt.shx");
    EXPECT_EQ(txt.font->GetScale(141), 2.5);
}

TEST(ShxShapeTest, SubshapesOfEachKindOfFont)
{
    // 'A' drawn alone, and drawn through a reference of each font's numbering.
    Glyph alone = glyphOf(ShxFixtures::ShapeFont(), "f.shx", 'A');
    Glyph twice = glyphOf(ShxFixtures::ShapeFont(), "f.shx", 'B');
    // 'B' draws 'A' at twice the scale, then moves 8 at that scale with the pen up.
    ASSERT_EQ(twice.strokes.size(), alone.strokes.size());
    // expectPoints compares the counts as well, so the number of points on an arc must not depend
    // on the scale.
    for (size_t i = 0; i < alone.strokes.size(); ++i) {
        std::vector<TbGePoint2d> doubled;
        for (const TbGePoint2d& p : alone.strokes[i])
            doubled.emplace_back(2 * p.x, 2 * p.y);
        expectPoints(twice.strokes[i], doubled);
    }
    // The font's scale 2 doubled by code 4 is 4, so the closing 0x80 moves 8 * 4 = 32.
    EXPECT_NEAR(twice.advance, 2 * alone.advance + 32, 1e-9);

    struct Case {
        const char* what;
        Bytes font;
        const char* name;
        uint16_t code;
        uint16_t drawn;
    };
    const KvShxWriter::Entry target256 { 256, KvShxWriter::Definition("t", { 0x10, 0x00 }) };
    // The same command is numbered differently in each kind of font. After a 0, the unifont reads
    // 'A' directly, the big font reads 0x81 0x40 as 0x8140, and the shape font turns 1 into 256.
    // Under the name TSSDENG.shx, 0x01 0x02 is 1 * 256 + 2 = 258.
    const Case cases[] = {
        { "unifont: 0 and one byte", ShxFixtures::Unifont(), "f.shx", 'B', 'A' },
        { "big font: 0 and two bytes", ShxFixtures::BigFont(), "f.shx", 0x8141, 0x8140 },
        { "shape font: 0 and the high byte",
            ShxFixtures::ShapeFontWith({ ShxFixtures::Shape(1, { 0x07, 0x00, 0x01, 0x00 }), target256 }), "f.shx",
            1, 256 },
        { "two-byte numbers of some fonts", ShxFixtures::TwoByteSubshapes(), "TSSDENG.shx", 1, 258 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Glyph referring = glyphOf(c.font, c.name, c.code);
        Glyph referred = glyphOf(c.font, c.name, c.drawn);
        ASSERT_FALSE(referred.strokes.empty());
        ASSERT_GE(referring.strokes.size(), referred.strokes.size());
        // Strokes drawn after the reference come first in the list, so those of the subshape are
        // at its end.
        const size_t own = referring.strokes.size() - referred.strokes.size();
        for (size_t i = 0; i < referred.strokes.size(); ++i)
            expectPoints(referring.strokes[own + i], referred.strokes[i]);
    }

    // The subshape's scale stays its own, and a pen-down move after it draws on from where it ended.
    Glyph after = shapeGlyph({ 0x07, 0x02, 0x10, 0x00 }, { ShxFixtures::Shape(2, { 0x02, 0x04, 0x03, 0x10, 0x00 }) });
    ASSERT_EQ(after.strokes.size(), 1u);
    // Inside shape 2 the scale is 2 * 3 = 6, so its pen-up vector ends at x = 6. Back in shape 1
    // the scale is 2 again and the pen is down, which draws from 6 to 8.
    expectPoints(after.strokes[0], { { 6, 0 }, { 8, 0 } });

    // A missing subshape draws nothing.
    Glyph missing = shapeGlyph({ 0x07, 0x09, 0x10, 0x00 });
    ASSERT_EQ(missing.strokes.size(), 1u);
    expectPoints(missing.strokes[0], { { 0, 0 }, { 2, 0 } });
}

TEST(ShxShapeTest, HostileDefinitionsEndCleanly)
{
    // A shape that refers to itself, and a chain of 20: the top level and 16 nested levels draw.
    Glyph self = shapeGlyph({ 0x10, 0x07, 0x01, 0x00 });
    // Each level draws one vector and its reference ends the stroke, so 17 levels give 17 strokes
    // and an advance of 17 * 2 = 34.
    EXPECT_EQ(self.strokes.size(), 17u);
    EXPECT_EQ(self.advance, 34.0);
    std::vector<KvShxWriter::Entry> chain;
    for (uint8_t i = 2; i <= 20; ++i)
        chain.push_back(ShxFixtures::Shape(i, { 0x10, 0x07, uint8_t(i + 1), 0x00 }));
    EXPECT_EQ(shapeGlyph({ 0x10, 0x07, 0x02, 0x00 }, chain).strokes.size(), 17u);

    // Two shapes of a thousand references to each other: the glyph's work runs out long before.
    Bytes toTwo, toOne;
    // Depth alone would not stop this: a thousand references per level multiply over the nested
    // levels. Both definitions stay below 4095 bytes, so it is not their length that ends them
    // either.
    for (int i = 0; i < 1000; ++i) {
        toTwo.insert(toTwo.end(), { 0x07, 0x02 });
        toOne.insert(toOne.end(), { 0x10, 0x07, 0x01 });
    }
    toTwo.push_back(0);
    toOne.push_back(0);
    Glyph fan = shapeGlyph(toTwo, { ShxFixtures::Shape(2, toOne) });
    EXPECT_TRUE(fan.found);
    size_t points = 0;
    for (const auto& stroke : fan.strokes)
        points += stroke.size();
    // The bound leaves room for 4096 points past the limit, so the count need not stop exactly on
    // it.
    EXPECT_LE(points, size_t(KvShxFile::kGlyphPointLimit) + 4096);

    // 4095 bytes of pen-down vectors: one stroke of every point.
    Bytes longest(4095, 0x10);
    // Byte 0 ends an empty name and leaves 4094 vectors: 4095 points with the start, and an
    // advance of 2 * 4094.
    longest[0] = 0;
    Glyph run = glyphOf(ShxFixtures::ShapeFontWith({ { 1, longest } }), "f.shx", 1);
    ASSERT_EQ(run.strokes.size(), 1u);
    EXPECT_EQ(run.strokes[0].size(), 4095u);
    EXPECT_EQ(run.advance, 2 * 4094.0);
    // The most points one definition makes: full circles in every byte. All are drawn.
    Bytes circles { 0 };
    while (circles.size() + 3 <= 4095)
        circles.insert(circles.end(), { 0x0A, 0x01, 0x00 });
    Glyph rings = glyphOf(ShxFixtures::ShapeFontWith({ { 1, circles } }), "f.shx", 1);
    size_t ringPoints = 0;
    for (const auto& stroke : rings.strokes)
        ringPoints += stroke.size();
    // Three bytes per circle after the name's 0: 1 + 1364 * 3 = 4093, and one more would pass
    // 4095. Steps of at most 5 degrees need at least 72 chords for each circle.
    EXPECT_EQ(rings.strokes.size(), 1364u);
    EXPECT_GE(ringPoints, 1364u * 72u);
    // One byte more is not interpreted.
    Bytes tooLong(4096, 0x10);
    tooLong[0] = 0;
    Glyph refused = glyphOf(ShxFixtures::ShapeFontWith({ { 1, tooLong } }), "f.shx", 1);
    EXPECT_FALSE(refused.found);
    EXPECT_EQ(refused.list, nullptr);

    // A code 9 run reaching byte 4095 without its 0, 0 stops at the definition's end: its last pair has
    // only its dx inside.
    Bytes open9(4095, 0x01);
    open9[0] = 0;
    open9[1] = 0x09;
    Glyph ninth = glyphOf(ShxFixtures::ShapeFontWith({ { 1, open9 } }), "f.shx", 1);
    ASSERT_EQ(ninth.strokes.size(), 1u);
    // After the name's 0 and the code, 4093 bytes remain: 2046 whole pairs and a single dx. The
    // missing dy reads as 0, so the last point moves in x only and y stays at 2 * 2046.
    EXPECT_EQ(ninth.strokes[0].size(), 1u + 2047u);
    EXPECT_EQ(ninth.advance, 2 * 2047.0);
    EXPECT_EQ(ninth.strokes[0].back().y, 2 * 2046.0);

    // Operands past the end read as 0: a code 8, 12, 13 or 7 cut short draws nothing beyond it.
    for (uint8_t code : { 0x08, 0x0A, 0x0B, 0x0C, 0x0D, 0x07, 0x03, 0x04 }) {
        ShapeRun cut;
        interpret(cut, { 0x10, code });
        // Only the leading vector moves the pen. The code is printed as a number because uint8_t
        // would come out as a character.
        EXPECT_EQ(cut.x, 2.0) << int(code);
    }

    // A zero chord with a bulge: nothing drawn, the pen stays, no NaN anywhere.
    ShapeRun zero;
    interpret(zero, { 0x10, 0x0C, 0x00, 0x00, 0x40, 0x10 });
    // The stroke also has to go on unbroken across the empty chord.
    ASSERT_EQ(zero.strokes.size(), 1u);
    expectPoints(zero.strokes[0], { { 0, 0 }, { 2, 0 }, { 4, 0 } });
    EXPECT_FALSE(std::isnan(zero.x) || std::isnan(zero.y) || std::isnan(zero.advance));

    // A name without its zero: no commands.
    Glyph nameless = glyphOf(ShxFixtures::ShapeFontWith({ { 1, Bytes(20, 0x10) } }), "f.shx", 1);
    // The whole definition is taken as a name; the shape still counts as found, only without
    // strokes.
    EXPECT_TRUE(nameless.found);
    EXPECT_EQ(nameless.list, nullptr);
}

TEST(ShxShapeTest, CorpusShapeFile)
{
    const std::string path = corpusFile("acadsharp/test_shape.shx");
    // The drawing is optional, so a machine without it skips the test instead of failing.
    if (path.empty())
        GTEST_SKIP() << "shared drawings not present";
    KvShxFile font(0);
    ASSERT_TRUE(font.Open(path));
    EXPECT_EQ(font.format, KvShxFile::kShxShape);
    EXPECT_EQ(font.version, KvShxFile::kShxShapes10);
    // Its entry 0 is shape 1, not font information.
    EXPECT_EQ(font.height, 1.0);
    unsigned short number = 0;
    ASSERT_TRUE(font.GetQwmFormSymbolName("my-shape", number));
    EXPECT_EQ(number, 1);

    double advance = 0, cell = 0, width = 0;
    bool found = false;
    const KvShxFile::stuShxPline* list = font.Get(1, advance, cell, width, found);
    ASSERT_TRUE(found);
    const Strokes strokes = strokesOf(list);
    EXPECT_EQ(strokes.size(), 17u);
    double minX = -KvShxFile::kInvalidData, maxX = minX, minY = minX, maxY = minX;
    ASSERT_TRUE(KvShxFile::getShxRealRange(list, minX, maxX, minY, maxY));
    EXPECT_NEAR(minX, 7.455, 0.001);
    EXPECT_NEAR(maxX, 80.860, 0.001);
    EXPECT_NEAR(minY, -15.484, 0.001);
    EXPECT_NEAR(maxY, 22.365, 0.001);
    // The pen returns to x = 0 although the ink reaches 80.86, so the advance says nothing about
    // the width of such a shape.
    EXPECT_NEAR(advance, 0.0, 1e-9);
}
