// Hatch geometry: extents of the selected loops, the plane-to-world matrix, the grip and its move,
// and the transformation of loops and definition lines.
#include "database/core/KvArx.h"
#include "database/curves/TbDbHatch.h"
#include "database/entities/TbDbExtents.h"
#include "foundation/KvBase.h"
#include "geometry/facade/TbGeCircArc2d.h"
#include "geometry/facade/TbGeLineSeg2d.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

class HatchGeometryTest : public ::testing::Test {
protected:
    void SetUp() override { Kv::InitArx(); }
    void TearDown() override { Kv::UnInitArx(); }
};

TbArray<TbGePoint2d> rectangle(double x0, double y0, double x1, double y1)
{
    TbArray<TbGePoint2d> points;
    points.append(TbGePoint2d(x0, y0));
    points.append(TbGePoint2d(x1, y0));
    points.append(TbGePoint2d(x1, y1));
    points.append(TbGePoint2d(x0, y1));
    return points;
}

void expectPoint(const TbGePoint3d& p, double x, double y, double z = 0.0)
{
    EXPECT_NEAR(p.x, x, 1e-6);
    EXPECT_NEAR(p.y, y, 1e-6);
    EXPECT_NEAR(p.z, z, 1e-6);
}

void expectBox(const TbDbHatch& hatch, TbGePoint3d low, TbGePoint3d high)
{
    TbDbExtents box;
    ASSERT_EQ(hatch.getGeomExtents(box), Kcad::eOk);
    expectPoint(box.minPoint(), low.x, low.y, low.z);
    expectPoint(box.maxPoint(), high.x, high.y, high.z);
}

} // namespace

TEST_F(HatchGeometryTest, ExtentsCoverTheSelectedLoopsWithTheirArcs)
{
    TbDbHatch hatch;
    TbDbExtents box;
    TbArray<TbGePoint3d> grips;
    TbArray<int> modes;
    TbArray<int> ids;
    EXPECT_EQ(hatch.getGeomExtents(box), Kcad::eNotApplicable);
    EXPECT_EQ(hatch.getGripPoints(grips, modes, ids), Kcad::eInvalidInput);

    ASSERT_EQ(hatch.appendLoop(1, rectangle(0, 0, 10, 10), TbArray<double>()), Kcad::eOk);
    expectBox(hatch, TbGePoint3d(0, 0, 0), TbGePoint3d(10, 10, 0));
    ASSERT_EQ(hatch.getGripPoints(grips, modes, ids), Kcad::eOk);
    ASSERT_EQ(grips.length(), 1);
    expectPoint(grips[0], 5, 5);

    // A half circle under the first side widens the box to y = -5.
    TbArray<double> bulges;
    bulges.append(1.0);
    ASSERT_EQ(hatch.setLoopAt(0, 1, rectangle(0, 0, 10, 10), bulges), Kcad::eOk);
    expectBox(hatch, TbGePoint3d(0, -5, 0), TbGePoint3d(10, 10, 0));

    // Edge loops count by their curves' boxes.
    TbDbHatch edges;
    TbArray<TbGeCurve2d*> curves;
    TbArray<int> types;
    curves.append(new TbGeLineSeg2d(TbGePoint2d(0, 0), TbGePoint2d(4, 0)));
    types.append(1);
    curves.append(new TbGeCircArc2d(TbGePoint2d(4, 0), TbGePoint2d(0, 0), 1.0, false));
    types.append(2);
    ASSERT_EQ(edges.appendLoop(1, curves, types), Kcad::eOk);
    expectBox(edges, TbGePoint3d(0, 0, 0), TbGePoint3d(4, 2, 0));

    // All points on one vertical line: no area, no grip.
    TbDbHatch sliver;
    TbArray<TbGePoint2d> line;
    line.append(TbGePoint2d(3, 0));
    line.append(TbGePoint2d(3, 5));
    line.append(TbGePoint2d(3, 9));
    sliver.appendLoop(1, line, TbArray<double>());
    EXPECT_EQ(sliver.getGeomExtents(box), Kcad::eNotApplicable);
    grips.setLogicalLength(0);
    EXPECT_EQ(sliver.getGripPoints(grips, modes, ids), Kcad::eInvalidInput);
    EXPECT_EQ(grips.length(), 0);
}

TEST_F(HatchGeometryTest, LoopSelectionByStyleAndFillMode)
{
    // The second loop lies far away: whether it widens the box tells whether it was selected.
    struct Case {
        int style;
        int farFlags;
        const char* pattern;
        bool counted;
    };
    const std::vector<Case> cases {
        { 0, 0, "SOLID", true },
        { 1, 0, "SOLID", false },
        { 1, 16, "SOLID", true },
        { 2, 16, "SOLID", false },
        { 2, 1, "SOLID", true },
        { 0, 32, "SOLID", false },
        { 0, 128, "solid", false },
        { 0, 32, "ANSI31", true },
        { 0, 1 | 128, "ANSI31", true },
    };
    for (const Case& c : cases) {
        TbDbHatch hatch;
        hatch.setHatchStyle(c.style);
        hatch.setPattern(1, c.pattern);
        hatch.appendLoop(1, rectangle(0, 0, 10, 10), TbArray<double>());
        hatch.appendLoop(c.farFlags, rectangle(100, 100, 110, 110), TbArray<double>());
        TbDbExtents box;
        ASSERT_EQ(hatch.getGeomExtents(box), Kcad::eOk);
        EXPECT_EQ(box.maxPoint().x, c.counted ? 110.0 : 10.0)
            << "style " << c.style << " flags " << c.farFlags << " " << c.pattern;
    }
    // A gradient is in fill mode whatever its pattern name.
    TbDbHatch gradient;
    gradient.setPattern(1, "ANSI31");
    gradient.setHatchObjectType(1);
    gradient.appendLoop(1, rectangle(0, 0, 10, 10), TbArray<double>());
    gradient.appendLoop(32, rectangle(100, 100, 110, 110), TbArray<double>());
    TbDbExtents box;
    ASSERT_EQ(gradient.getGeomExtents(box), Kcad::eOk);
    EXPECT_EQ(box.maxPoint().x, 10.0);
}

TEST_F(HatchGeometryTest, PlaneToWorldMatrixPlacesTheExtents)
{
    TbDbHatch hatch;
    hatch.appendLoop(1, rectangle(0, 0, 10, 10), TbArray<double>());
    hatch.setElevation(2.0);
    bool identity = true;
    // Normal +Z: the extents stay at z 0 whatever the elevation.
    const TbGeMatrix3d lifted = hatch.getEcs2Wcs(identity);
    EXPECT_FALSE(identity);
    EXPECT_TRUE(lifted.isEqualTo(TbGeMatrix3d::translation(TbGeVector3d(0, 0, 2))));
    TbGeMatrix3d matrix;
    EXPECT_FALSE(hatch.hatchImp()->Ecs2Wcs(hatch.normal(), matrix));
    expectBox(hatch, TbGePoint3d(0, 0, 0), TbGePoint3d(10, 10, 0));

    hatch.setNormal(TbGeVector3d(0, 0, -1));
    const TbGeMatrix3d flipped = hatch.getEcs2Wcs(identity);
    EXPECT_FALSE(identity);
    EXPECT_TRUE(flipped.isEqualTo(
        TbGeMatrix3d::planeToWorld(TbGeVector3d(0, 0, -1)) * TbGeMatrix3d::translation(TbGeVector3d(0, 0, 2))));
    EXPECT_TRUE(hatch.hatchImp()->Ecs2Wcs(hatch.normal(), matrix));
    expectBox(hatch, TbGePoint3d(-10, 0, -2), TbGePoint3d(0, 10, -2));

    TbDbHatch flat;
    flat.getEcs2Wcs(identity);
    EXPECT_TRUE(identity);
}

TEST_F(HatchGeometryTest, GripMoveAndTransformsMoveLoopsAndPatternTogether)
{
    const auto makeHatch = [] {
        auto hatch = std::make_unique<TbDbHatch>();
        hatch->setPattern(1, "ANSI31");
        hatch->appendLoop(1, rectangle(0, 0, 10, 10), TbArray<double>());
        TbArray<TbGeCurve2d*> curves;
        TbArray<int> types;
        curves.append(new TbGeLineSeg2d(TbGePoint2d(20, 0), TbGePoint2d(24, 0)));
        types.append(1);
        curves.append(new TbGeCircArc2d(TbGePoint2d(24, 0), TbGePoint2d(20, 0), 1.0, false));
        types.append(2);
        hatch->appendLoop(1, curves, types);
        TbArray<double> dashes;
        dashes.append(2.0);
        dashes.append(-1.0);
        hatch->addPatternDefinition(KvBase::kPI / 4, 1, 2, 0.5, 0.5, dashes);
        return hatch;
    };
    const auto loopStart = [](const TbDbHatch& hatch) {
        int type = 0;
        TbArray<TbGePoint2d> vertices;
        TbArray<double> bulges;
        hatch.getLoopAt(0, type, vertices, bulges);
        return vertices;
    };
    struct Line {
        double angle, baseX, baseY, offsetX, offsetY;
        std::vector<double> dashes;
    };
    const auto lineOf = [](const TbDbHatch& hatch) {
        Line line;
        TbArray<double> dashes;
        hatch.getPatternDefinitionAt(0, line.angle, line.baseX, line.baseY, line.offsetX, line.offsetY, dashes);
        for (int i = 0; i < dashes.length(); ++i)
            line.dashes.push_back(dashes[i]);
        return line;
    };

    // Grip 0 moves the loops; any other grip and an empty list do nothing.
    auto moved = makeHatch();
    ASSERT_EQ(moved->moveGripPointsAt(TbArray<int>(), TbGeVector3d(1, 2, 0)), Kcad::eOk);
    ASSERT_EQ(moved->moveGripPointsAt(TbArray<int>().append(1), TbGeVector3d(1, 2, 0)), Kcad::eOk);
    EXPECT_EQ(loopStart(*moved)[0], TbGePoint2d(0, 0));
    TbDbExtents box;
    ASSERT_EQ(moved->getGeomExtents(box, true), Kcad::eOk);
    ASSERT_EQ(moved->moveGripPointsAt(TbArray<int>().append(0), TbGeVector3d(1, 2, 0)), Kcad::eOk);
    EXPECT_EQ(loopStart(*moved)[0], TbGePoint2d(1, 2));
    EXPECT_EQ(loopStart(*moved)[2], TbGePoint2d(11, 12));
    // The kept extents follow the move.
    ASSERT_EQ(moved->getGeomExtents(box, true), Kcad::eOk);
    expectPoint(box.minPoint(), 1, 2);
    // The pattern moves with its boundary: base points by the move, offsets unchanged.
    const Line movedLine = lineOf(*moved);
    EXPECT_NEAR(movedLine.baseX, 2, 1e-6);
    EXPECT_NEAR(movedLine.baseY, 4, 1e-6);
    EXPECT_NEAR(movedLine.offsetX, 0.5, 1e-6);
    EXPECT_NEAR(movedLine.offsetY, 0.5, 1e-6);

    auto translated = makeHatch();
    translated->transformBy(TbGeMatrix3d::translation(TbGeVector3d(5, 0, 0)));
    EXPECT_EQ(loopStart(*translated)[0], TbGePoint2d(5, 0));
    EXPECT_NEAR(lineOf(*translated).baseX, 6, 1e-6);
    EXPECT_NEAR(lineOf(*translated).offsetX, 0.5, 1e-6);
    int type = 0;
    TbArray<TbGeCurve2d*> curves;
    TbArray<int> types;
    ASSERT_EQ(translated->getLoopAt(1, type, curves, types), Kcad::eOk);
    EXPECT_EQ(static_cast<TbGeLineSeg2d*>(curves[0])->startPoint(), TbGePoint2d(25, 0));
    EXPECT_NEAR(static_cast<TbGeCircArc2d*>(curves[1])->center().x, 27, 1e-9);

    auto scaled = makeHatch();
    scaled->transformBy(TbGeMatrix3d::scaling(2));
    EXPECT_EQ(loopStart(*scaled)[2], TbGePoint2d(20, 20));
    const Line scaledLine = lineOf(*scaled);
    EXPECT_NEAR(scaledLine.baseX, 2, 1e-6);
    EXPECT_NEAR(scaledLine.baseY, 4, 1e-6);
    EXPECT_NEAR(scaledLine.offsetX, 1, 1e-6);
    EXPECT_NEAR(scaledLine.offsetY, 1, 1e-6);
    EXPECT_NEAR(scaledLine.angle, static_cast<float>(KvBase::kPI / 4), 1e-6);
    ASSERT_EQ(scaledLine.dashes.size(), 2u);
    EXPECT_NEAR(scaledLine.dashes[0], 4, 1e-6);
    EXPECT_NEAR(scaledLine.dashes[1], -2, 1e-6);
    ASSERT_EQ(scaled->getLoopAt(1, type, curves, types), Kcad::eOk);
    EXPECT_NEAR(static_cast<TbGeCircArc2d*>(curves[1])->radius(), 4, 1e-9);

    auto turned = makeHatch();
    turned->transformBy(TbGeMatrix3d::rotation(KvBase::kPI / 2, TbGeVector3d::kZAxis));
    const Line turnedLine = lineOf(*turned);
    EXPECT_NEAR(turnedLine.angle, static_cast<float>(3 * KvBase::kPI / 4), 1e-6);
    EXPECT_NEAR(turnedLine.baseX, -2, 1e-6);
    EXPECT_NEAR(turnedLine.baseY, 1, 1e-6);
    EXPECT_NEAR(turnedLine.dashes[0], 2, 1e-6);
    EXPECT_NEAR(loopStart(*turned)[1].y, 10, 1e-9);
}
