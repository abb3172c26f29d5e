/*
 * These tests drive a hatch through its public setters and read everything back, covering loops,
 * pattern lines and gradient data. The loop tests also exercise ownership: edge curves are handed
 * over as raw pointers and belong to the hatch from the appendLoop call on, whether the loop is
 * accepted or refused, so no test deletes them. The pattern tests separate lines that the hatch
 * scales and turns, lines it takes unchanged and lines it derives from angle and spacing. Refused
 * calls are checked by error code and by the state they leave behind.
 */
#include "EntityTestUtil.h"

#include "kit/db/OdDbHatch.h"
#include "kit/ge/OdGeCircArc2d.h"
#include "kit/ge/OdGeEllipArc2d.h"
#include "kit/ge/OdGeLineSeg2d.h"
#include "kit/ge/OdGeMatrix2d.h"
#include "kit/ge/OdGeNurbCurve2d.h"

#include <cmath>
#include <numbers>

namespace {

// Builds a closed counterclockwise outline whose edges meet end to end: along the bottom, up the
// right side, back over the top and down the left. The curves are newly allocated and the caller
// must pass them on to a hatch, which frees them.
OdDbHatch::EdgeArray fourKindsOfEdges()
{
    OdDbHatch::EdgeArray edges;
    edges.append(new OdGeLineSeg2d(OdGePoint2d(0, 0), OdGePoint2d(10, 0)));
    // A half circle bulging right, from (10, 0) to (10, 10).
    edges.append(new OdGeCircArc2d(OdGePoint2d(10, 5), 5, -std::numbers::pi / 2, std::numbers::pi / 2));
    // The upper half of an ellipse, from (10, 10) over (5, 12) to (0, 10).
    edges.append(
        new OdGeEllipArc2d(OdGePoint2d(5, 10), OdGeVector2d(1, 0), OdGeVector2d(0, 1), 5, 2, 0, std::numbers::pi));
    OdGeKnotVector knots;
    // Degree 1 with two control points takes 2 + 1 + 1 = 4 knots; doubling the end knots makes the
    // curve start and end on its control points.
    for (double k : { 0.0, 0.0, 1.0, 1.0 })
        knots.append(k);
    edges.append(new OdGeNurbCurve2d(1, knots, { OdGePoint2d(0, 10), OdGePoint2d(0, 0) }));
    return edges;
}

} // namespace

// One polyline loop with bulges and one edge loop of all four edge kinds: each answers its own form
// of getLoopAt and refuses the other; the hatch frees its curves exactly once (the sanitizers watch).
TEST(HatchEntity, PolylineAndEdgeLoops)
{
    OdDbHatchPtr hatch = OdDbHatch::createObject();
    hatch->appendLoop(OdDbHatch::kExternal, { OdGePoint2d(0, 0), OdGePoint2d(4, 0), OdGePoint2d(4, 4) }, { 0.5, 0 });
    // Kept for the pointer comparison below; once appended, these curves are no longer the test's
    // to delete.
    const OdDbHatch::EdgeArray edges = fourKindsOfEdges();
    hatch->appendLoop(OdDbHatch::kOutermost, edges);
    ASSERT_EQ(hatch->numLoops(), 2);

    // The polyline flag was not passed in; the hatch adds it for a loop given as vertices.
    EXPECT_EQ(hatch->loopTypeAt(0), OdDbHatch::kExternal | OdDbHatch::kPolyline);
    OdGePoint2dArray vertices;
    OdGeDoubleArray bulges;
    hatch->getLoopAt(0, vertices, bulges);
    ASSERT_EQ(vertices.size(), 3u);
    EXPECT_EQ(vertices[1], OdGePoint2d(4, 0));
    ASSERT_EQ(bulges.size(), 2u); // a shorter bulge list stays shorter
    EXPECT_EQ(bulges[0], 0.5);
    // Closed although the last vertex (4, 4) does not repeat the first.
    EXPECT_TRUE(hatch->isPolylineLoopClosedAt(0));

    EXPECT_EQ(hatch->loopTypeAt(1), OdDbHatch::kOutermost);
    OdDbHatch::EdgeArray got;
    hatch->getLoopAt(1, got);
    ASSERT_EQ(got.size(), 4u);
    const OdGe::EntityId kinds[] = { OdGe::kLineSeg2d, OdGe::kCircArc2d, OdGe::kEllipArc2d, OdGe::kNurbCurve2d };
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_EQ(got[i], edges[i]); // the hatch's own curves
        EXPECT_EQ(got[i]->type(), kinds[i]);
    }

    // Asking for the wrong form of an existing loop is invalid input, while a loop number past the
    // end is an invalid index.
    EXPECT_EQ(odErrorOf([&] { hatch->getLoopAt(0, got); }), eInvalidInput);
    EXPECT_EQ(odErrorOf([&] { hatch->getLoopAt(1, vertices, bulges); }), eInvalidInput);
    EXPECT_EQ(odErrorOf([&] { hatch->loopTypeAt(2); }), eInvalidIndex);

    // Later loops move down, so the edge loop that was number 1 is now number 0.
    hatch->removeLoopAt(0);
    EXPECT_EQ(hatch->numLoops(), 1);
    EXPECT_EQ(hatch->loopTypeAt(0), OdDbHatch::kOutermost);
}

// A refused edge loop frees the curves it was given (no leak, no double free) and adds nothing.
TEST(HatchEntity, RefusedEdgeLoopsFreeTheirCurves)
{
    OdDbHatchPtr hatch = OdDbHatch::createObject();
    EXPECT_EQ(odErrorOf([&] { hatch->appendLoop(OdDbHatch::kDefault, OdDbHatch::EdgeArray()); }), eInvalidInput);

    OdDbHatch::EdgeArray withNull = fourKindsOfEdges();
    // The null comes after four good curves, which have to be freed all the same.
    withNull.append(nullptr);
    EXPECT_EQ(odErrorOf([&] { hatch->appendLoop(OdDbHatch::kDefault, withNull); }), eInvalidInput);

    // The same curve listed twice must be freed once, so freeing entry by entry without looking
    // for repeats would break here.
    OdDbHatch::EdgeArray twice;
    OdGeCurve2d* line = new OdGeLineSeg2d(OdGePoint2d(0, 0), OdGePoint2d(1, 1));
    twice.append(line);
    twice.append(line);
    EXPECT_EQ(odErrorOf([&] { hatch->appendLoop(OdDbHatch::kDefault, twice); }), eInvalidInput);

    // Here the curves are fine and only the flag contradicts them. The temporary array is their
    // sole holder, so they would leak if the hatch did not free them.
    EXPECT_EQ(odErrorOf([&] { hatch->appendLoop(OdDbHatch::kPolyline, fourKindsOfEdges()); }), eInvalidInput);
    EXPECT_EQ(hatch->numLoops(), 0);
}

// Lines given at scale 1 and angle 0 are stored with the hatch's scale and angle, so that taking
// scale and angle off again (offset turned into the line's direction, divided by the scale) gives the
// lines that were given.
TEST(HatchEntity, PatternLinesGetScaleAndAngle)
{
    OdHatchPattern lines;
    OdHatchPatternLine first;
    first.m_dLineAngle = std::numbers::pi / 4;
    first.m_basePoint = OdGePoint2d(1, 0);
    first.m_patternOffset = OdGeVector2d(0.5, 3);
    first.m_dashes = { 2, -1 };
    lines.append(first);
    OdHatchPatternLine second;
    second.m_patternOffset = OdGeVector2d(0, 1);
    lines.append(second);

    // Neither value is neutral, so a step left out on storing shows up below.
    const double scale = 2, angle = std::numbers::pi / 6;
    OdDbHatchPtr hatch = OdDbHatch::createObject();
    // The first line is stored at 45 + 30 = 75 degrees with dashes 4 and -2. Its base point (1, 0)
    // is scaled to (2, 0) and turned by 30 degrees to about (1.732, 1).
    hatch->setPattern(OdDbHatch::kCustomDefined, L"MINE", angle, scale, lines);
    EXPECT_EQ(hatch->patternType(), OdDbHatch::kCustomDefined);
    EXPECT_EQ(hatch->patternName(), OdString(L"MINE"));
    EXPECT_EQ(hatch->patternAngle(), angle);
    EXPECT_EQ(hatch->patternScale(), scale);
    EXPECT_FALSE(hatch->isSolidFill());
    ASSERT_EQ(hatch->numPatternDefinitions(), 2);

    // Undoes the hatch's scale and angle for base points. Both act about the origin and the
    // scaling is uniform, so their order does not matter.
    const OdGeMatrix2d back = OdGeMatrix2d::rotation(-angle) * OdGeMatrix2d::scaling(1 / scale);
    for (int k = 0; k < 2; ++k) {
        double a, bx, by, ox, oy;
        OdGeDoubleArray dashes;
        hatch->getPatternDefinitionAt(k, a, bx, by, ox, oy, dashes);
        const OdHatchPatternLine& given = lines[static_cast<unsigned>(k)];
        EXPECT_NEAR(a - angle, given.m_dLineAngle, 1e-12);
        // Offsets are given relative to the line's own direction, so they are turned back by the
        // whole stored angle, 75 degrees for the first line, and not just by the hatch's 30.
        OdGeVector2d offset = OdGeVector2d(ox, oy).rotateBy(-a) / scale;
        EXPECT_NEAR(offset.x, given.m_patternOffset.x, 1e-12);
        EXPECT_NEAR(offset.y, given.m_patternOffset.y, 1e-12);
        const OdGePoint2d base = OdGePoint2d(bx, by).transformBy(back);
        EXPECT_NEAR(base.x, given.m_basePoint.x, 1e-12);
        EXPECT_NEAR(base.y, given.m_basePoint.y, 1e-12);
        ASSERT_EQ(dashes.size(), given.m_dashes.size());
        for (unsigned d = 0; d < dashes.size(); ++d)
            EXPECT_NEAR(dashes[d] / scale, given.m_dashes[d], 1e-12);
    }
    EXPECT_EQ(odErrorOf([&] {
        double v;
        OdGeDoubleArray d;
        hatch->getPatternDefinitionAt(2, v, v, v, v, v, d);
    }),
        eInvalidIndex);

    // Stored lines are taken as they are.
    hatch->setPatternDefinitions(lines);
    double a, bx, by, ox, oy;
    OdGeDoubleArray dashes;
    hatch->getPatternDefinitionAt(0, a, bx, by, ox, oy, dashes);
    // Still 45 degrees and an x offset of 0.5, although the hatch keeps its angle and scale.
    // Nothing is calculated, so exact comparison holds.
    EXPECT_EQ(a, first.m_dLineAngle);
    EXPECT_EQ(ox, 0.5);
}

// A user-defined pattern's lines follow its angle, spacing and double switch until lines are given.
TEST(HatchEntity, UserDefinedLinesFollowAngleSpacingAndDouble)
{
    OdDbHatchPtr hatch = OdDbHatch::createObject();
    EXPECT_TRUE(hatch->isSolidFill()); // a new hatch is solid
    // Angle and double are set before the pattern type and the spacing after it, so the lines must
    // follow settings made on either side of setPattern.
    hatch->setPatternAngle(std::numbers::pi / 2);
    hatch->setPatternDouble(true);
    hatch->setPattern(OdDbHatch::kUserDefined, L"_USER");
    hatch->setPatternSpace(2);
    ASSERT_EQ(hatch->numPatternDefinitions(), 2);
    double a, bx, by, ox, oy;
    OdGeDoubleArray dashes;
    hatch->getPatternDefinitionAt(0, a, bx, by, ox, oy, dashes);
    EXPECT_EQ(a, std::numbers::pi / 2);
    // An offset of (0, 2) along the line's own axes, turned by 90 degrees, becomes (-2, 0).
    EXPECT_NEAR(ox, -2, 1e-12); // the spacing runs across the line
    EXPECT_NEAR(oy, 0, 1e-12);
    EXPECT_TRUE(dashes.isEmpty());
    hatch->getPatternDefinitionAt(1, a, bx, by, ox, oy, dashes);
    // The double switch adds a second line at right angles to the first: 90 + 90 = 180 degrees.
    EXPECT_EQ(a, std::numbers::pi);
    hatch->setPatternDouble(false);
    EXPECT_EQ(hatch->numPatternDefinitions(), 1);
    EXPECT_TRUE(hatch->patternSpace() == 2 && !hatch->patternDouble());

    // An empty list counts as given lines too, so the new spacing does not bring the derived ones
    // back.
    hatch->setPatternDefinitions(OdHatchPattern());
    hatch->setPatternSpace(3); // given lines stay
    EXPECT_EQ(hatch->numPatternDefinitions(), 0);
}

// Sets each group of properties first and reads it back afterwards, so a setter that overwrote
// another's value would be noticed.
TEST(HatchEntity, GradientSeedsAndPlane)
{
    OdDbHatchPtr hatch = OdDbHatch::createObject();
    hatch->setHatchObjectType(OdDbHatch::kGradientObject);
    hatch->setGradient(OdDbHatch::kUserDefinedGradient, L"SPHERICAL");
    hatch->setGradientAngle(0.5);
    hatch->setGradientShift(0.25);
    hatch->setGradientOneColorMode(true);
    hatch->setShadeTintValue(0.75);
    // The first color is left as constructed and is expected to read back as by layer.
    OdCmColor colors[2];
    colors[1].setColorIndex(1);
    const double values[2] = { 0, 1 };
    hatch->setGradientColors(2, colors, values);
    EXPECT_TRUE(hatch->isGradient());
    // A gradient hatch reports a solid fill as well.
    EXPECT_TRUE(hatch->isSolidFill());
    EXPECT_EQ(hatch->gradientType(), OdDbHatch::kUserDefinedGradient);
    EXPECT_EQ(hatch->gradientName(), OdString(L"SPHERICAL"));
    EXPECT_EQ(hatch->gradientAngle(), 0.5);
    EXPECT_EQ(hatch->gradientShift(), 0.25);
    EXPECT_TRUE(hatch->getGradientOneColorMode());
    EXPECT_EQ(hatch->getShadeTintValue(), 0.75);
    OdCmColorArray gotColors;
    OdGeDoubleArray gotValues;
    hatch->getGradientColors(gotColors, gotValues);
    ASSERT_EQ(gotColors.size(), 2u);
    EXPECT_TRUE(gotColors[0].isByLayer());
    EXPECT_EQ(gotColors[1].colorIndex(), 1);
    EXPECT_EQ(gotValues[1], 1);
    // The arrays hold two entries, so a count of 3 has to be refused before any color is read.
    EXPECT_EQ(odErrorOf([&] { hatch->setGradientColors(3, colors, values); }), eInvalidInput);
    EXPECT_EQ(odErrorOf([&] { hatch->setGradientColors(0, colors, values); }), eInvalidInput);
    hatch->getGradientColors(gotColors, gotValues);
    EXPECT_EQ(gotColors.size(), 2u); // a refused call changes nothing

    hatch->setSeedPoints({ OdGePoint2d(1, 2) });
    EXPECT_EQ(hatch->numSeedPoints(), 1);
    EXPECT_EQ(hatch->getSeedPointAt(0), OdGePoint2d(1, 2));
    EXPECT_EQ(odErrorOf([&] { hatch->getSeedPointAt(1); }), eInvalidIndex);
    hatch->setHatchStyle(OdDbHatch::kOuter);
    hatch->setPixelSize(0.1);
    hatch->setAssociative(true);
    hatch->setElevation(-3);
    hatch->setNormal(OdGeVector3d(0, 0, -1));
    EXPECT_EQ(hatch->hatchStyle(), OdDbHatch::kOuter);
    EXPECT_EQ(hatch->pixelSize(), 0.1);
    EXPECT_TRUE(hatch->associative());
    EXPECT_EQ(hatch->elevation(), -3);
    EXPECT_EQ(hatch->normal(), OdGeVector3d(0, 0, -1));
}
