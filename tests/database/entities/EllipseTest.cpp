#include "CurveTestSupport.h"
#include "GiRecorder.h"

#include "database/entities/TbDbEllipse.h"
#include "database/entities/TbDbExtents.h"

#include <cmath>
#include <numbers>

namespace {

using EllipseTest = CurveTest;

constexpr double kPi = std::numbers::pi;

const TbGePoint3d kOrigin(0, 0, 0);

bool near(const TbGePoint3d& a, const TbGePoint3d& b)
{
    return a.distanceTo(b) < 1e-9;
}

#define EXPECT_POINT(actual, expected)                                                                                 \
    EXPECT_TRUE(near(actual, expected)) << (actual).x << "," << (actual).y << "," << (actual).z

// The arc from 0 to pi/2 with radii 2 and 1 along X.
TbDbEllipse quarter(const TbGeVector3d& normal = TbGeVector3d::kZAxis)
{
    return TbDbEllipse(kOrigin, normal, TbGeVector3d(2, 0, 0), 0.5, 0, kPi / 2);
}

} // namespace

TEST_F(EllipseTest, DefaultIsTheUnitCircle)
{
    const TbDbEllipse ellipse;
    EXPECT_TRUE(ellipse.isClosed());
    double area = 0;
    EXPECT_EQ(ellipse.getArea(area), Kcad::eOk);
    EXPECT_DOUBLE_EQ(area, kPi);
    const auto grips = gripsOf(ellipse);
    const std::vector<TbGePoint3d> expected { kOrigin, { 1, 0, 0 }, { -1, 0, 0 }, { 0, 1, 0 }, { 0, -1, 0 } };
    ASSERT_EQ(grips.size(), expected.size());
    for (size_t i = 0; i < grips.size(); ++i)
        EXPECT_POINT(grips[i], expected[i]);
    EXPECT_TRUE(snapOf(ellipse, TbDb::kOsModeEnd, kOrigin, kOrigin).empty());

    TbArray<TbGePoint3d> samples;
    TbArray<double> params;
    EXPECT_EQ(ellipse.getSamplePoints(0.01, samples, params), Kcad::eOk);
    EXPECT_GT(samples.length(), 8);
    TbArray<void*> pieces;
    EXPECT_EQ(ellipse.getSplitCurves(params, pieces), Kcad::eInvalidInput);
    EXPECT_EQ(ellipse.getOffsetCurves(1, pieces), Kcad::eInvalidInput);
    EXPECT_TRUE(pieces.isEmpty());
}

TEST_F(EllipseTest, ArcQueriesAndTheMirroredArcSeenFromBelow)
{
    TbDbEllipse arc = quarter();
    EXPECT_FALSE(arc.isClosed());
    TbGePoint3d point(0, 0, 7);
    EXPECT_EQ(arc.getStartPoint(point), Kcad::eOk);
    EXPECT_POINT(point, TbGePoint3d(2, 0, 7)) << "only x and y written";
    EXPECT_EQ(arc.getEndPoint(point), Kcad::eOk);
    EXPECT_POINT(point, TbGePoint3d(0, 1, 7));
    EXPECT_EQ(gripsOf(arc).size(), 3u);
    double area = 0;
    EXPECT_EQ(arc.getArea(area), Kcad::eOk);
    EXPECT_NEAR(area, kPi / 2 - 1, 1e-6) << "the quarter ellipse less its triangle";

    TbDbEllipse moved = quarter();
    EXPECT_EQ(moved.moveGripPointsAt(indexList({ 2 }), TbGeVector3d(-2, -1, 0)), Kcad::eOk);
    EXPECT_NEAR(moved.endAngle(), kPi, 1e-12);
    EXPECT_EQ(moved.startAngle(), 0.0);

    // Seen from below it is the arc from 3pi/2 to 2pi.
    const TbDbEllipse below = quarter(TbGeVector3d(0, 0, -1));
    const TbDbEllipse reference(kOrigin, TbGeVector3d::kZAxis, TbGeVector3d(2, 0, 0), 0.5, 3 * kPi / 2, 2 * kPi);
    double a = 0;
    double b = 0;
    below.getStartParam(a);
    reference.getStartParam(b);
    EXPECT_NEAR(a, b, 1e-12);
    below.getEndParam(a);
    reference.getEndParam(b);
    EXPECT_NEAR(a, b, 1e-12);
    TbGePoint3d p;
    TbGePoint3d q;
    below.getStartPoint(p);
    reference.getStartPoint(q);
    EXPECT_POINT(p, q);
    below.getEndPoint(p);
    reference.getEndPoint(q);
    EXPECT_POINT(p, q);
    TbDbExtents box;
    TbDbExtents expected;
    EXPECT_EQ(below.getGeomExtents(box), Kcad::eOk);
    reference.getGeomExtents(expected);
    EXPECT_POINT(box.minPoint(), expected.minPoint());
    EXPECT_POINT(box.maxPoint(), expected.maxPoint());
    EXPECT_POINT(box.minPoint(), TbGePoint3d(0, -1, 0));
}

TEST_F(EllipseTest, AxesRatioAndGripMoves)
{
    TbDbEllipse major;
    EXPECT_EQ(major.setMajorAxis(TbGeVector3d(0, 3, 0)), Kcad::eOk);
    EXPECT_POINT(TbGePoint3d::kOrigin + major.majorAxis(), TbGePoint3d(0, 3, 0));
    EXPECT_POINT(TbGePoint3d::kOrigin + major.minorAxis(), TbGePoint3d(-1, 0, 0));
    EXPECT_NEAR(major.radiusRatio(), 1.0 / 3, 1e-12);

    TbDbEllipse minor;
    EXPECT_EQ(minor.setMinorAxis(TbGeVector3d(0, 2, 0)), Kcad::eOk);
    EXPECT_POINT(TbGePoint3d::kOrigin + minor.majorAxis(), TbGePoint3d(1, 0, 0));
    EXPECT_NEAR(minor.minorAxis().length(), 2.0, 1e-12);

    // Full ellipse: grips 1 and 2 set the major radius, 3 and 4 the minor one; the direction stays.
    TbDbEllipse stretched;
    EXPECT_EQ(stretched.moveGripPointsAt(indexList({ 2 }), TbGeVector3d(-2, 0, 0)), Kcad::eOk);
    EXPECT_NEAR(stretched.majorAxis().length(), 3.0, 1e-12);
    EXPECT_NEAR(stretched.radiusRatio(), 1.0 / 3, 1e-12);
    EXPECT_EQ(stretched.moveGripPointsAt(indexList({ 3 }), TbGeVector3d(0, 1, 0)), Kcad::eOk);
    EXPECT_NEAR(stretched.minorAxis().length(), 2.0, 1e-12);
    EXPECT_POINT(TbGePoint3d::kOrigin + stretched.majorAxis().normal(), TbGePoint3d(1, 0, 0));
    EXPECT_EQ(stretched.moveGripPointsAt(indexList({ 0 }), TbGeVector3d(1, 2, 3)), Kcad::eOk);
    EXPECT_EQ(stretched.center(), TbGePoint3d(1, 2, 3));

    // Indices without a grip and an empty list change nothing.
    for (const auto& indices : { indexList({ 7 }), indexList({ -1 }), TbArray<int>() }) {
        TbDbEllipse same;
        EXPECT_EQ(same.moveGripPointsAt(indices, TbGeVector3d(5, 5, 0)), Kcad::eOk);
        EXPECT_EQ(same.center(), kOrigin);
        EXPECT_EQ(same.majorAxis(), TbGeVector3d(1, 0, 0));
        EXPECT_EQ(same.radiusRatio(), 1.0);
    }
}

TEST_F(EllipseTest, OffsetsMirrorAndTransform)
{
    struct Case {
        double dist;
        TbGePoint3d side;
        Kcad::ErrorStatus status;
        double radius;
    };
    const TbDbEllipse unit;
    for (const Case& c : { Case { 0.5, { 3, 0, 0 }, Kcad::eOk, 1.5 }, Case { 0.5, kOrigin, Kcad::eOk, 0.5 },
             Case { 1, kOrigin, Kcad::eDegenerateGeometry, 0 } }) {
        TbArray<void*> pieces;
        EXPECT_EQ(unit.getOffsetCurvesEx(c.dist, pieces, c.side), c.status) << c.dist;
        auto made = takeAs<TbDbEllipse>(pieces);
        ASSERT_EQ(made.size(), c.status == Kcad::eOk ? 1u : 0u);
        if (!made.empty()) {
            EXPECT_NEAR(made[0]->majorAxis().length(), c.radius, 1e-12);
            EXPECT_NEAR(made[0]->minorAxis().length(), c.radius, 1e-12);
        }
    }

    TbDbEllipse mirrored = quarter();
    EXPECT_EQ(mirrored.Mirror(kOrigin, TbGePoint3d(0, 1, 0)), Kcad::eOk);
    EXPECT_NEAR(mirrored.startAngle(), 3 * kPi / 2, 1e-12);
    EXPECT_NEAR(mirrored.endAngle(), 2 * kPi, 1e-12);
    EXPECT_POINT(TbGePoint3d::kOrigin + mirrored.majorAxis(), TbGePoint3d(-2, 0, 0));
    TbGePoint3d end;
    mirrored.getEndPoint(end);
    EXPECT_POINT(end, TbGePoint3d(-2, 0, 0)) << "the mirror of the start point";
    TbDbEllipse full;
    EXPECT_EQ(full.Mirror(kOrigin, TbGePoint3d(0, 1, 0)), Kcad::eOk);
    EXPECT_EQ(full.startAngle(), 0.0);
    EXPECT_EQ(full.endAngle(), 2 * kPi);
    EXPECT_EQ(full.Mirror(kOrigin, kOrigin), Kcad::eInvalidInput);

    TbDbEllipse turned(TbGePoint3d(1, 0, 4), TbGeVector3d::kZAxis, TbGeVector3d(2, 0, 0), 0.5, 0, kPi / 2);
    EXPECT_EQ(turned.transformBy(TbGeMatrix3d::rotation(kPi / 2, TbGeVector3d::kZAxis)), Kcad::eOk);
    EXPECT_POINT(turned.center(), TbGePoint3d(0, 1, 4)) << "z stays";
    EXPECT_POINT(TbGePoint3d::kOrigin + turned.majorAxis(), TbGePoint3d(0, 2, 0));
    EXPECT_EQ(turned.endAngle(), kPi / 2);
}

TEST_F(EllipseTest, Drawing)
{
    TbDbEllipse arc(TbGePoint3d(1, 2, 3), TbGeVector3d::kZAxis, TbGeVector3d(0, 2, 0), 0.5, 0.5, 1.5);
    RecordingWorldDraw flat;
    EXPECT_TRUE(flat.draw(arc));
    EXPECT_EQ(flat.recordedGeometry().calls, (std::vector<std::string> { "Ellipse (1,2,3) 2 1 1.5708 0.5 1.5" }));

    arc.setNormal(TbGeVector3d(0, 0, -1));
    RecordingWorldDraw below;
    below.m_flag = 2;
    below.setCurrentPostion(5, 6);
    EXPECT_TRUE(below.draw(arc));
    const auto& calls = below.recordedGeometry().calls;
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].rfind("line (5,6,0) (1,2,3)", 0), 0u) << calls[0];
    EXPECT_EQ(calls[1], "Ellipse (1,2,3) 2 1 1.5708 4.78319 5.78319");

    const TbDbEllipse upright(kOrigin, TbGeVector3d(1, 0, 0), TbGeVector3d(0, 2, 0), 0.5);
    RecordingWorldDraw spatial;
    EXPECT_TRUE(spatial.draw(const_cast<TbDbEllipse&>(upright)));
    ASSERT_EQ(spatial.recordedGeometry().calls.size(), 1u);
    EXPECT_EQ(spatial.recordedGeometry().calls[0].rfind("lines3d ", 0), 0u);

    std::unique_ptr<TbRxObject> made(TbDbEllipse::desc()->create());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->isA(), TbDbEllipse::desc());
    EXPECT_EQ(TbDbEllipse::desc()->GetFileId(), 37);
    EXPECT_EQ(TbDbEllipse::desc()->DXF0(), "ELLIPSE");
}
