/*
 * Checks circles against values worked out by hand: curve queries, drawing, grips, transforms,
 * snaps, offsets, splits and the stored record. Most tests build circles on the stack and call
 * them directly; helpers from the curve fixture gather grips and snaps into vectors and turn the
 * raw pieces of offsets and splits into typed objects. Offsets and splits run from tables of
 * cases, where a failing status goes with an empty result. Raised circles and odd z values show
 * which methods work in the plane and which write z.
 */
#include "CurveTestSupport.h"
#include "GiRecorder.h"

#include "database/core/TbDbDwgCopyFiler.h"
#include "database/entities/TbDbArc.h"
#include "database/entities/TbDbCircle.h"
#include "database/entities/TbDbExtents.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using CircleTest = CurveTest;

constexpr double kPi = std::numbers::pi;

const TbGePoint3d kOrigin(0, 0, 0);

// Used for tangent points, whose coordinates are easier to state as angles.
TbGePoint3d onUnitCircle(double angle)
{
    return TbGePoint3d(std::cos(angle), std::sin(angle), 0);
}

} // namespace

TEST_F(CircleTest, DefaultCircleAndPlanarQueries)
{
    const TbDbCircle circle;
    EXPECT_EQ(circle.radius(), 1.0);
    EXPECT_EQ(circle.center(), kOrigin);
    // Starts at -1, so the start parameter of 0 below must really have been written.
    double value = -1;
    EXPECT_EQ(circle.getArea(value), Kcad::eOk);
    EXPECT_DOUBLE_EQ(value, kPi);
    EXPECT_EQ(circle.getStartParam(value), Kcad::eOk);
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(circle.getEndParam(value), Kcad::eOk);
    EXPECT_DOUBLE_EQ(value, 2 * kPi);

    // A raised circle: points computed in the plane come back at z 0, written-only outputs keep z.
    const TbDbCircle raised(TbGePoint3d(1, 2, 5), TbGeVector3d::kZAxis, 2);
    // z 7 is neither 0 nor the circle's height of 5, so the result shows whether a method wrote z
    // at all.
    TbGePoint3d point(0, 0, 7);
    EXPECT_EQ(raised.getStartPoint(point), Kcad::eOk);
    EXPECT_EQ(point, TbGePoint3d(3, 2, 7));
    EXPECT_EQ(raised.getPointAtParam(kPi / 2, point), Kcad::eOk);
    EXPECT_EQ(point, TbGePoint3d(1, 4, 0));
    // The height of 9 is ignored; seen from the center (1,2) the point lies along -X, which is
    // angle pi.
    EXPECT_EQ(raised.getParamAtPoint(TbGePoint3d(-1, 2, 9), value), Kcad::eOk);
    EXPECT_NEAR(value, kPi, 1e-9);
    EXPECT_EQ(raised.getDistAtParam(kPi, value), Kcad::eOk);
    EXPECT_NEAR(value, 2 * kPi, 1e-9);
    // Distance is arc length, radius times angle: pi along a circle of radius 2 is a quarter turn,
    // from (3,2) to (1,4).
    EXPECT_EQ(raised.getPointAtDist(kPi, point), Kcad::eOk);
    EXPECT_EQ(point, TbGePoint3d(1, 4, 0));
    TbGeVector3d deriv(0, 0, 3);
    EXPECT_EQ(raised.getFirstDeriv(0.0, deriv), Kcad::eOk);
    // At angle 0 the derivative has the length of the radius and points along +Y. The z of 3 is
    // the caller's own, left untouched.
    EXPECT_EQ(deriv, TbGeVector3d(0, 2, 3));
    TbGePoint3d closest(0, 0, 7);
    EXPECT_EQ(raised.getClosestPointTo(TbGePoint3d(1, 12, 0), closest, false), Kcad::eOk);
    EXPECT_EQ(closest, TbGePoint3d(1, 4, 7));

    TbArray<TbGePoint3d> samples;
    TbArray<double> params;
    EXPECT_EQ(circle.getSamplePoints(0.01, samples, params), Kcad::eOk);
    ASSERT_GT(samples.length(), 8);
    EXPECT_EQ(samples.length(), params.length());
    for (int i = 0; i < samples.length(); ++i)
        EXPECT_NEAR(samples[i].distanceTo(kOrigin), 1.0, 1e-12);
}

TEST_F(CircleTest, NormalsAndDrawing)
{
    const TbDbCircle plain(kOrigin, TbGeVector3d(0, 0, 1), 1);
    EXPECT_EQ(plain.normal(), TbGeVector3d::kZAxis);
    // Off by 1e-7, well beyond the limit of 1e-10, so the vector is neither snapped to +Z nor
    // normalised.
    const TbDbCircle almost(kOrigin, TbGeVector3d(0, 0, 1.0000001), 1);
    EXPECT_NE(almost.normal().z, 1.0) << "a normal not within 1e-10 of +Z is stored";

    // A normal along -Z still counts as flat, and the circle is drawn with normal +Z.
    TbDbCircle below(TbGePoint3d(1, 2, 3), TbGeVector3d(0, 0, -1), 2);
    EXPECT_TRUE(below.is2d());
    RecordingWorldDraw flat;
    EXPECT_FALSE(flat.draw(below));
    EXPECT_EQ(flat.recordedGeometry().calls, (std::vector<std::string> { "circle (1,2,3) 2 (0,0,1)" }));

    TbDbCircle upright(kOrigin, TbGeVector3d(1, 0, 0), 1);
    RecordingWorldDraw spatial;
    // The result of draw differs with the path taken: false for the flat circle above, true for
    // the one drawn from 3D samples.
    EXPECT_TRUE(spatial.draw(upright));
    const auto& calls = spatial.recordedGeometry().calls;
    ASSERT_EQ(calls.size(), 1u);
    // Searching backwards from position 0 can match just at the start, so this is a prefix test.
    EXPECT_EQ(calls[0].rfind("lines3d ", 0), 0u) << calls[0];
    EXPECT_GT(std::count(calls[0].begin(), calls[0].end(), '('), 8) << "the samples of the circle";
    // (1,0,0) is where a unit circle in the XY plane would start, so finding it would mean the
    // normal was ignored.
    EXPECT_EQ(calls[0].find("(1,0,0)"), std::string::npos) << "the circle lies in the YZ plane";
}

TEST_F(CircleTest, GripsMovesTransformAndExtents)
{
    TbDbCircle circle(TbGePoint3d(0, 0, 5), TbGeVector3d::kZAxis, 2);
    // Grips run +X, -X, +Y, -Y, center. The quadrant snaps go round counter-clockwise instead, so
    // indices must not be swapped between the two.
    EXPECT_EQ(gripsOf(circle),
        (std::vector<TbGePoint3d> { { 2, 0, 5 }, { -2, 0, 5 }, { 0, 2, 5 }, { 0, -2, 5 }, { 0, 0, 5 } }));
    EXPECT_EQ(gripsOf(TbDbCircle(kOrigin, TbGeVector3d::kZAxis, 0)).size(), 4u) << "no center grip at radius 0";

    // 5 and -1 name no grip, yet they act like grip 0: the point (2,0) moves to (3,0) and the
    // radius becomes 3.
    for (const int index : { 0, 5, -1 }) {
        TbDbCircle moved(kOrigin, TbGeVector3d::kZAxis, 2);
        EXPECT_EQ(moved.moveGripPointsAt(indexList({ index }), TbGeVector3d(1, 0, 0)), Kcad::eOk);
        EXPECT_DOUBLE_EQ(moved.radius(), 3.0) << index;
        EXPECT_EQ(moved.center(), kOrigin);
    }
    TbDbCircle resized(kOrigin, TbGeVector3d::kZAxis, 2);
    EXPECT_EQ(resized.moveGripPointsAt(indexList({ 3 }), TbGeVector3d(0, -1, 0)), Kcad::eOk);
    EXPECT_DOUBLE_EQ(resized.radius(), 3.0) << "through -Y";
    TbDbCircle shifted(kOrigin, TbGeVector3d::kZAxis, 2);
    // Grip 4 is the center: it moves the whole circle, height included, and leaves the radius
    // alone.
    EXPECT_EQ(shifted.moveGripPointsAt(indexList({ 4 }), TbGeVector3d(1, 2, 3)), Kcad::eOk);
    EXPECT_EQ(shifted.center(), TbGePoint3d(1, 2, 3));
    EXPECT_EQ(shifted.radius(), 2.0);

    TbDbCircle scaled;
    // A non-uniform scale is accepted, unlike in setBlockTransform of a block reference: radius 1
    // becomes 2 from the x factor, and the y factor of 3 has no effect.
    EXPECT_EQ(scaled.transformBy(TbGeMatrix3d::scaling(2, 3, 1)), Kcad::eOk);
    EXPECT_DOUBLE_EQ(scaled.radius(), 2.0) << "the radius follows the X direction";
    TbDbCircle turned(TbGePoint3d(2, 0, 0), TbGeVector3d::kZAxis, 1);
    EXPECT_EQ(turned.transformBy(TbGeMatrix3d::rotation(kPi / 2, TbGeVector3d::kZAxis)), Kcad::eOk);
    EXPECT_EQ(turned.center(), TbGePoint3d(0, 2, 0));
    EXPECT_NEAR(turned.radius(), 1.0, 1e-12);

    TbDbCircle mirrored(TbGePoint3d(3, 1, 0), TbGeVector3d::kZAxis, 1);
    EXPECT_EQ(mirrored.Mirror(kOrigin, TbGePoint3d(0, 1, 0)), Kcad::eOk);
    EXPECT_EQ(mirrored.center(), TbGePoint3d(-3, 1, 0));
    EXPECT_EQ(mirrored.Mirror(kOrigin, kOrigin), Kcad::eInvalidInput);

    TbDbExtents box;
    EXPECT_EQ(TbDbCircle(TbGePoint3d(1, 1, 4), TbGeVector3d(1, 0, 0), 2).getGeomExtents(box), Kcad::eOk);
    EXPECT_EQ(box.minPoint(), TbGePoint3d(-1, -1, 4)) << "the square in XY whatever the normal";
    EXPECT_EQ(box.maxPoint(), TbGePoint3d(3, 3, 4));
}

TEST_F(CircleTest, Snaps)
{
    const TbDbCircle raised(TbGePoint3d(0, 0, 5), TbGeVector3d::kZAxis, 2);
    EXPECT_EQ(snapOf(raised, TbDb::kOsModeQuad, kOrigin, kOrigin),
        (std::vector<TbGePoint3d> { { 2, 0, 5 }, { 0, 2, 5 }, { -2, 0, 5 }, { 0, -2, 5 } }));
    EXPECT_EQ(snapOf(raised, TbDb::kOsModeCen, kOrigin, kOrigin), (std::vector<TbGePoint3d> { { 0, 0, 5 } }));
    EXPECT_TRUE(snapOf(raised, TbDb::kOsModeEnd, kOrigin, kOrigin).empty());

    const TbDbCircle unit;
    // From distance 2 to a unit circle the touching points lie at the angle whose cosine is 1/2,
    // pi/3 to either side. On the circle that angle shrinks to 0 and both points coincide.
    EXPECT_EQ(snapOf(unit, TbDb::kOsModeTan, kOrigin, TbGePoint3d(2, 0, 0)),
        (std::vector<TbGePoint3d> { onUnitCircle(-kPi / 3), onUnitCircle(kPi / 3) }));
    EXPECT_TRUE(snapOf(unit, TbDb::kOsModeTan, kOrigin, TbGePoint3d(0.5, 0, 0)).empty()) << "from inside";
    EXPECT_EQ(snapOf(unit, TbDb::kOsModeTan, kOrigin, TbGePoint3d(0, 1, 0)),
        (std::vector<TbGePoint3d> { { 0, 1, 0 }, { 0, 1, 0 } }))
        << "a point on the circle twice";
    // The nearest snap works from the first point passed, the perpendicular snap from the second;
    // the other point is the origin in both calls.
    EXPECT_EQ(
        snapOf(unit, TbDb::kOsModeNear, TbGePoint3d(0, -3, 0), kOrigin), (std::vector<TbGePoint3d> { { 0, -1, 0 } }));
    EXPECT_EQ(
        snapOf(unit, TbDb::kOsModePerp, kOrigin, TbGePoint3d(3, 0, 0)), (std::vector<TbGePoint3d> { { 1, 0, 0 } }));
}

TEST_F(CircleTest, Offsets)
{
    const TbDbCircle circle(TbGePoint3d(1, 1, 0), TbGeVector3d::kZAxis, 5);
    struct Case {
        double dist;
        TbGePoint3d side;
        Kcad::ErrorStatus status;
        double radius;
    };
    // The side point picks the direction by its distance from (1,1) in the plane. (7,1) is 6 away,
    // outside, so 5 + 2 = 7; (1,6) lies on the circle and counts as outside; (4,1) is inside, so 5
    // - 2 = 3. Inward by 5 or 8 would leave a radius of 0 or -3 and is refused. A side height of
    // 100 changes nothing.
    for (const Case& c : { Case { 2, { 7, 1, 0 }, Kcad::eOk, 7 }, Case { 2, { 1, 6, 0 }, Kcad::eOk, 7 },
             Case { 2, { 4, 1, 0 }, Kcad::eOk, 3 }, Case { 5, { 4, 1, 0 }, Kcad::eDegenerateGeometry, 0 },
             Case { 8, { 4, 1, 0 }, Kcad::eDegenerateGeometry, 0 }, Case { 2, { 4, 1, 100 }, Kcad::eOk, 3 } }) {
        TbArray<void*> pieces;
        EXPECT_EQ(circle.getOffsetCurvesEx(c.dist, pieces, c.side), c.status) << c.dist << " " << c.side.x;
        auto circles = takeAs<TbDbCircle>(pieces);
        if (c.status != Kcad::eOk) {
            EXPECT_TRUE(circles.empty());
            continue;
        }
        ASSERT_EQ(circles.size(), 1u);
        EXPECT_DOUBLE_EQ(circles[0]->radius(), c.radius);
        EXPECT_EQ(circles[0]->center(), TbGePoint3d(1, 1, 0));
    }
}

TEST_F(CircleTest, SplitsTileTheCircle)
{
    struct Piece {
        double start;
        double end;
    };
    struct Case {
        std::vector<double> angles;
        Kcad::ErrorStatus status;
        std::vector<Piece> pieces;
    };
    const double q = kPi / 2;
    // The last piece starts at the first angle given, and the pieces before it lead up to it
    // counter-clockwise. For 3q, 2q, q that is q to 2q, 2q to 3q, then 3q to q across angle 0.
    // Repeated angles count once, and a single cut works at 0 but not at 1.
    const Case cases[] = {
        { { 0, q }, Kcad::eOk, { { q, 0 }, { 0, q } } },
        { { q, 0 }, Kcad::eOk, { { 0, q }, { q, 0 } } },
        { { 3 * q, 2 * q, q }, Kcad::eOk, { { q, 2 * q }, { 2 * q, 3 * q }, { 3 * q, q } } },
        // Counter-clockwise input is cut in clockwise order from the first point.
        { { q, 2 * q, 3 * q }, Kcad::eOk, { { 2 * q, 3 * q }, { 3 * q, q }, { q, 2 * q } } },
        { { 3 * q, q, 3 * q, 2 * q }, Kcad::eOk, { { q, 2 * q }, { 2 * q, 3 * q }, { 3 * q, q } } },
        { { 1, 1 }, Kcad::eInvalidInput, {} },
        { { 1 }, Kcad::eInvalidInput, {} },
        { { 0 }, Kcad::eOk, { { 0, 2 * kPi } } },
        { {}, Kcad::eInvalidInput, {} },
    };
    const TbDbCircle circle(TbGePoint3d(0, 0, 4), TbGeVector3d::kZAxis, 1);
    for (const Case& c : cases) {
        TbArray<double> params;
        for (double angle : c.angles)
            params.append(angle);
        TbArray<void*> pieces;
        EXPECT_EQ(circle.getSplitCurves(params, pieces), c.status);
        auto arcs = takeAs<TbDbArc>(pieces);
        // Must stop the test on a mismatch, because the loop indexes the expected pieces by the
        // same counter.
        ASSERT_EQ(arcs.size(), c.pieces.size());
        double swept = 0;
        for (size_t i = 0; i < arcs.size(); ++i) {
            EXPECT_NEAR(arcs[i]->startAngle(), c.pieces[i].start, 1e-9) << i;
            EXPECT_NEAR(arcs[i]->endAngle(), c.pieces[i].end, 1e-9) << i;
            EXPECT_EQ(arcs[i]->center(), TbGePoint3d(0, 0, 4));
            // Angles alone will not add up: a piece from 3q to q would give -pi. The parameters
            // have to run on past a full turn, giving pi.
            double from = 0;
            double to = 0;
            arcs[i]->getStartParam(from);
            arcs[i]->getEndParam(to);
            swept += to - from;
        }
        // Refused cases have no pieces and a sweep of 0, so they are left out.
        if (!arcs.empty()) {
            EXPECT_NEAR(swept, 2 * kPi, 1e-9) << "the pieces cover the circle once";
        }
    }
}

TEST_F(CircleTest, RecordAndClass)
{
    TbDbCircle circle(TbGePoint3d(1, 2, 3), TbGeVector3d::kZAxis, 2.5);
    TbDbDwgCopyFiler filer;
    ASSERT_EQ(circle.dwgOut(&filer), Kcad::eOk);
    filer.seek(0, 0);
    // Reading as a plain curve consumes the common part of the record and leaves the filer at the
    // circle's own fields, which are then read one by one.
    TbDbCurve common;
    ASSERT_EQ(common.dwgIn(&filer), Kcad::eOk);
    double radius = 0;
    TbGePoint3d center;
    ASSERT_EQ(filer.readReal(&radius), Kcad::eOk);
    ASSERT_EQ(filer.readPoint3d(&center), Kcad::eOk);
    EXPECT_EQ(radius, 2.5) << "the radius comes first";
    EXPECT_EQ(center, TbGePoint3d(1, 2, 3));

    // The reads above moved the filer on, so it is rewound before the whole circle is read.
    filer.seek(0, 0);
    TbDbCircle copy;
    ASSERT_EQ(copy.dwgIn(&filer), Kcad::eOk);
    EXPECT_EQ(copy.radius(), 2.5);
    EXPECT_EQ(copy.center().z, 3.0);

    // The class descriptor makes a new object that the caller owns.
    std::unique_ptr<TbRxObject> made(TbDbCircle::desc()->create());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->isA(), TbDbCircle::desc());
    EXPECT_EQ(TbDbCircle::desc()->GetFileId(), 34);
    EXPECT_EQ(TbDbCircle::desc()->DXF0(), "CIRCLE");
}
