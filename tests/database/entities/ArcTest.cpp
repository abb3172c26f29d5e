/*
 * Exercises a circular arc entity: its angles, measurements, grips, transforms, snaps, offsets,
 * splits, drawing and stored form. Most cases start from the default arc, the unit quarter circle
 * from angle 0 to pi/2, where length and parameter are the same number. Arcs run counter-clockwise
 * from start to end, so an operation that reverses the direction has to exchange the two angles.
 * Several checks also fix what a call leaves in its output argument when it fails.
 */
#include "CurveTestSupport.h"
#include "GiRecorder.h"

#include "database/core/TbDbDwgCopyFiler.h"
#include "database/entities/TbDbArc.h"
#include "database/entities/TbDbExtents.h"

#include <cmath>
#include <numbers>

namespace {

using ArcTest = CurveTest;

constexpr double kPi = std::numbers::pi;

const TbGePoint3d kOrigin(0, 0, 0);

TbGePoint3d onUnitCircle(double angle)
{
    return TbGePoint3d(std::cos(angle), std::sin(angle), 0);
}

// The arc's start and end points and its sweep.
struct Shape {
    TbGePoint3d start;
    TbGePoint3d end;
    double sweep;
};

// The sweep is taken from the parameters and not from the stored angles, because the end parameter
// is raised above the start when the arc crosses angle 0. From 3pi/2 to pi/2 this gives 5pi/2 -
// 3pi/2 = pi, where the angles would give -pi.
Shape shapeOf(const TbDbArc& arc)
{
    Shape shape;
    double from = 0;
    double to = 0;
    EXPECT_EQ(arc.getStartPoint(shape.start), Kcad::eOk);
    EXPECT_EQ(arc.getEndPoint(shape.end), Kcad::eOk);
    arc.getStartParam(from);
    arc.getEndParam(to);
    shape.sweep = to - from;
    return shape;
}

} // namespace

TEST_F(ArcTest, AnglesAreNormalised)
{
    struct Case {
        double given;
        double stored;
    };
    // Angles are brought into 0 to 2pi with both limits possible: 2pi stays and -2pi becomes 2pi,
    // but 4pi becomes 0. Code comparing angles must not expect one single form for a full turn.
    for (const Case& c : { Case { -kPi / 2, 3 * kPi / 2 }, Case { 2 * kPi, 2 * kPi }, Case { 5 * kPi, kPi },
             Case { -2 * kPi, 2 * kPi }, Case { 4 * kPi, 0 }, Case { 1, 1 } }) {
        TbDbArc arc;
        EXPECT_EQ(arc.setEndAngle(c.given), Kcad::eOk);
        EXPECT_NEAR(arc.endAngle(), c.stored, 1e-12) << c.given;
        EXPECT_EQ(arc.setStartAngle(c.given), Kcad::eOk);
        EXPECT_NEAR(arc.startAngle(), c.stored, 1e-12) << c.given;
        // The constructor has to normalise in the same way as the setters.
        EXPECT_NEAR(TbDbArc(kOrigin, 1, c.given, 0).startAngle(), c.stored, 1e-12) << c.given;
    }

    // The parameter interval runs past 2pi when the end lies below the start.
    const TbDbArc wrapping(kOrigin, 1, 3 * kPi / 2, kPi / 2);
    double from = 0;
    double to = 0;
    wrapping.getStartParam(from);
    wrapping.getEndParam(to);
    EXPECT_NEAR(from, 3 * kPi / 2, 1e-12);
    EXPECT_NEAR(to, 5 * kPi / 2, 1e-12);
    // The middle is halfway between the parameters, (3pi/2 + 5pi/2) / 2 = 2pi. The mean of the
    // stored angles would be pi, on the opposite side of the circle.
    EXPECT_EQ(gripsOf(wrapping)[2], onUnitCircle(0)) << "the middle grip at 2pi";
}

TEST_F(ArcTest, DistancesParametersAndArea)
{
    const TbDbArc arc;
    TbGePoint3d point;
    EXPECT_EQ(arc.getStartPoint(point), Kcad::eOk);
    EXPECT_EQ(point, TbGePoint3d(1, 0, 0));
    EXPECT_EQ(arc.getEndPoint(point), Kcad::eOk);
    EXPECT_EQ(point, TbGePoint3d(0, 1, 0));

    double dist = -1;
    // A parameter a hair past the end is accepted within a tolerance, and the distance is not cut
    // back to pi/2. The value 2 is clearly beyond the end at about 1.5708.
    EXPECT_EQ(arc.getDistAtParam(kPi / 2 + 1e-11, dist), Kcad::eOk);
    EXPECT_DOUBLE_EQ(dist, kPi / 2 + 1e-11);
    dist = -1;
    EXPECT_EQ(arc.getDistAtParam(2, dist), Kcad::eInvalidInput);
    EXPECT_EQ(dist, -1) << "nothing written";

    double param = -1;
    // The two failures differ: a distance that is too long still writes the parameter, while a
    // negative one leaves it alone. The status has to be checked before param is used.
    EXPECT_EQ(arc.getParamAtDist(10, param), Kcad::eInvalidInput);
    EXPECT_DOUBLE_EQ(param, 10.0) << "written although beyond the end";
    param = -1;
    EXPECT_EQ(arc.getParamAtDist(-1, param), Kcad::eInvalidInput);
    EXPECT_EQ(param, -1);
    EXPECT_EQ(arc.getParamAtDist(kPi / 4, param), Kcad::eOk);
    EXPECT_DOUBLE_EQ(param, kPi / 4);

    point.set(9, 9, 9);
    // Unlike getParamAtDist(), this leaves its output untouched when the distance is too long.
    EXPECT_EQ(arc.getPointAtDist(5, point), Kcad::eInvalidInput);
    EXPECT_EQ(point, TbGePoint3d(9, 9, 9));
    EXPECT_EQ(arc.getPointAtDist(kPi / 4, point), Kcad::eOk);
    EXPECT_EQ(point, onUnitCircle(kPi / 4));
    // The point need not lie on the arc: (0,3) is first brought to the closest point, (0,1), at
    // the end of the quarter.
    EXPECT_EQ(arc.getDistAtPoint(TbGePoint3d(0, 3, 0), dist), Kcad::eOk);
    EXPECT_NEAR(dist, kPi / 2, 1e-9);

    // The z of 7 survives both calls, so only x and y of the result are written.
    TbGePoint3d closest(0, 0, 7);
    EXPECT_EQ(arc.getClosestPointTo(TbGePoint3d(-2, -2, 0), closest, true), Kcad::eOk);
    EXPECT_EQ(closest, TbGePoint3d(-std::sqrt(0.5), -std::sqrt(0.5), 7)) << "on the full circle";
    EXPECT_EQ(arc.getClosestPointTo(TbGePoint3d(-2, -2, 0), closest, false), Kcad::eOk);
    // Without extension an end point must be the answer. Both ends are sqrt(13) away from (-2,-2),
    // so either one is accepted.
    EXPECT_TRUE(closest.isEqualTo(TbGePoint3d(1, 0, 7)) || closest.isEqualTo(TbGePoint3d(0, 1, 7)));

    double area = -1;
    // Half a disc of radius 2 has the area 4pi / 2 = 2pi.
    EXPECT_EQ(TbDbArc(kOrigin, 2, 0, kPi).getArea(area), Kcad::eOk);
    EXPECT_NEAR(area, 2 * kPi, 1e-12);
    EXPECT_EQ(TbDbArc(kOrigin, 0, 0, kPi).getArea(area), Kcad::eOk);
    EXPECT_EQ(area, 0.0);

    // Equal angles mean an empty arc here and not a full circle.
    const TbDbArc none(kOrigin, 1, 1, 1);
    const Shape shape = shapeOf(none);
    EXPECT_EQ(shape.sweep, 0.0) << "equal angles: no sweep";
    EXPECT_EQ(none.getArea(area), Kcad::eOk);
    EXPECT_NEAR(area, 0.0, 1e-12);
}

TEST_F(ArcTest, GripMovesRebuildThroughThreePoints)
{
    const TbDbArc quarter;
    // Grip order is start, end, middle; the indices passed to moveGripPointsAt() below follow it.
    EXPECT_EQ(
        gripsOf(quarter), (std::vector<TbGePoint3d> { onUnitCircle(0), onUnitCircle(kPi / 2), onUnitCircle(kPi / 4) }));

    TbDbArc half;
    // Grip 1 moves from (0,1) to (-1,0). The start, the old middle and the new end all lie on the
    // unit circle, so the rebuilt arc keeps radius 1 and just grows to a half turn.
    EXPECT_EQ(half.moveGripPointsAt(indexList({ 1 }), TbGeVector3d(-1, -1, 0)), Kcad::eOk);
    const Shape upper = shapeOf(half);
    EXPECT_EQ(upper.start, TbGePoint3d(1, 0, 0));
    EXPECT_EQ(upper.end, TbGePoint3d(-1, 0, 0));
    EXPECT_NEAR(upper.sweep, kPi, 1e-9) << "the upper half, counter-clockwise";
    EXPECT_NEAR(half.radius(), 1.0, 1e-12);

    // Takes the middle grip to (0.5,0.5), halfway between the ends. Three points on one line
    // define no circle, so the move must fail and leave the arc as it was.
    const TbGeVector3d ontoChord = TbGePoint3d(0.5, 0.5, 0) - onUnitCircle(kPi / 4);
    // Index 7 belongs to no grip, yet the outcome is the same as for the middle grip, 2.
    for (const auto& indices : { indexList({ 2 }), indexList({ 7 }) }) {
        TbDbArc flat;
        EXPECT_EQ(flat.moveGripPointsAt(indices, ontoChord), Kcad::eInvalidInput);
        EXPECT_EQ(flat.startAngle(), 0.0);
        EXPECT_EQ(flat.endAngle(), kPi / 2);
    }
    TbDbArc unmoved;
    // An empty list of grips is a success that changes nothing.
    EXPECT_EQ(unmoved.moveGripPointsAt(TbArray<int>(), TbGeVector3d(1, 1, 0)), Kcad::eOk);
    EXPECT_EQ(unmoved.endAngle(), kPi / 2);

    // computeArc of three points on a vertical line makes no arc.
    TbDbArc vertical;
    EXPECT_EQ(
        vertical.computeArc(TbGePoint3d(1, 0, 0), TbGePoint3d(1, 1, 0), TbGePoint3d(1, 3, 0)), Kcad::eInvalidInput);
    // A failed computeArc() keeps the earlier radius.
    EXPECT_EQ(vertical.radius(), 1.0);
    // Points given clockwise: the arc starts at the last.
    EXPECT_EQ(vertical.computeArc(TbGePoint3d(0, 2, 5), TbGePoint3d(2, 0, 5), TbGePoint3d(0, -2, 5)), Kcad::eOk);
    // The points lie at z = 5, but the computed centre has z = 0.
    EXPECT_EQ(vertical.center(), kOrigin);
    EXPECT_NEAR(vertical.startAngle(), 3 * kPi / 2, 1e-9);
    EXPECT_NEAR(vertical.endAngle(), kPi / 2, 1e-9);
}

TEST_F(ArcTest, MirrorTransformAndExtents)
{
    TbDbArc mirrored;
    // Mirroring in the Y axis takes an angle a to pi - a, so 0 and pi/2 become pi and pi/2. They
    // are exchanged to keep the arc counter-clockwise.
    EXPECT_EQ(mirrored.Mirror(kOrigin, TbGePoint3d(0, 1, 0)), Kcad::eOk);
    EXPECT_NEAR(mirrored.startAngle(), kPi / 2, 1e-9);
    EXPECT_NEAR(mirrored.endAngle(), kPi, 1e-9);
    // Two equal points give no mirror line.
    EXPECT_EQ(mirrored.Mirror(kOrigin, kOrigin), Kcad::eInvalidInput);

    TbDbArc scaled;
    // An arc cannot become elliptical, so uneven scaling keeps a circle and the quarter's angles.
    EXPECT_EQ(scaled.transformBy(TbGeMatrix3d::scaling(2, 3, 1)), Kcad::eOk);
    EXPECT_NEAR(scaled.radius(), 3.0, 1e-12) << "the radius follows the Y direction";
    EXPECT_NEAR(scaled.startAngle(), 0, 1e-9);
    EXPECT_NEAR(scaled.endAngle(), kPi / 2, 1e-9);

    TbDbArc turned(TbGePoint3d(0, 0, 4), 1, 0, kPi / 2);
    EXPECT_EQ(turned.transformBy(TbGeMatrix3d::rotation(kPi / 2, TbGeVector3d::kZAxis)), Kcad::eOk);
    EXPECT_NEAR(turned.startAngle(), kPi / 2, 1e-9);
    EXPECT_NEAR(turned.endAngle(), kPi, 1e-9);
    EXPECT_EQ(turned.center(), kOrigin) << "z becomes 0";

    TbDbArc flipped;
    TbGeMatrix3d mirror = TbGeMatrix3d::scaling(-1, 1, 1);
    EXPECT_EQ(flipped.transformBy(mirror), Kcad::eOk);
    EXPECT_NEAR(flipped.startAngle(), kPi / 2, 1e-9) << "still counter-clockwise, the ends exchanged";
    EXPECT_NEAR(flipped.endAngle(), kPi, 1e-9);

    const TbDbArc half(kOrigin, 1, 0, kPi);
    TbDbExtents box;
    // With true the box covers only the two ends, so it is flat at y = 0. With false it also takes
    // in the top of the arc at (0,1).
    EXPECT_EQ(half.getGeomExtents(box, true), Kcad::eOk);
    EXPECT_EQ(box.minPoint(), TbGePoint3d(-1, 0, 0));
    EXPECT_EQ(box.maxPoint(), TbGePoint3d(1, 0, 0));
    EXPECT_EQ(half.getGeomExtents(box, false), Kcad::eOk);
    EXPECT_EQ(box.minPoint(), TbGePoint3d(-1, 0, 0));
    EXPECT_EQ(box.maxPoint(), TbGePoint3d(1, 1, 0));
    EXPECT_EQ(TbDbArc().getGeomExtents(box, false), Kcad::eOk);
    EXPECT_EQ(box.maxPoint(), TbGePoint3d(1, 1, 0));
}

TEST_F(ArcTest, Snaps)
{
    const TbDbArc quarter;
    // A tangent from (2,0) touches the unit circle where cos a = 1/2, at plus and minus 60
    // degrees.
    EXPECT_EQ(snapOf(quarter, TbDb::kOsModeTan, kOrigin, TbGePoint3d(2, 0, 0)),
        (std::vector<TbGePoint3d> { onUnitCircle(kPi / 3) }))
        << "the point at -60 degrees lies outside the arc";
    // An arc across angle 0: a tangent point at a small angle lies on it a turn further on.
    const TbDbArc across(kOrigin, 1, 3 * kPi / 2, kPi / 2);
    // The parameters run from 3pi/2 to 5pi/2. The point at pi/3 falls into that range as 7pi/3,
    // and the one at -pi/3 as 5pi/3.
    EXPECT_EQ(snapOf(across, TbDb::kOsModeTan, kOrigin, TbGePoint3d(2, 0, 0)),
        (std::vector<TbGePoint3d> { onUnitCircle(-kPi / 3), onUnitCircle(kPi / 3) }));

    EXPECT_EQ(snapOf(quarter, TbDb::kOsModeEnd, kOrigin, kOrigin),
        (std::vector<TbGePoint3d> { onUnitCircle(0), onUnitCircle(kPi / 2) }));
    EXPECT_EQ(
        snapOf(quarter, TbDb::kOsModeMid, kOrigin, kOrigin), (std::vector<TbGePoint3d> { onUnitCircle(kPi / 4) }));
    EXPECT_EQ(snapOf(quarter, TbDb::kOsModeCen, kOrigin, kOrigin), (std::vector<TbGePoint3d> { kOrigin }));
    // The line from (2,2) through the centre meets the circle at pi/4 and 5pi/4, and only the
    // first lies on the quarter.
    EXPECT_EQ(snapOf(quarter, TbDb::kOsModePerp, kOrigin, TbGePoint3d(2, 2, 0)),
        (std::vector<TbGePoint3d> { onUnitCircle(kPi / 4) }));
    // The nearest snap depends on the third argument, whereas the tangent and perpendicular cases
    // above are steered by the fourth.
    EXPECT_EQ(snapOf(quarter, TbDb::kOsModeNear, TbGePoint3d(3, 3, 0), kOrigin),
        (std::vector<TbGePoint3d> { onUnitCircle(kPi / 4) }));
    // No quadrant snaps are given, even though this arc's ends lie on two quadrant points.
    EXPECT_TRUE(snapOf(quarter, TbDb::kOsModeQuad, kOrigin, kOrigin).empty());
}

TEST_F(ArcTest, OffsetsAndSplits)
{
    const TbDbArc arc(kOrigin, 2, 0, kPi / 2);
    struct Case {
        double dist;
        TbGePoint3d side;
        Kcad::ErrorStatus status;
        double radius;
    };
    // The side point decides the direction by its distance from the centre: (3,3) lies outside
    // radius 2 and gives 2 + 1 = 3, (1,1) lies inside and gives 2 - 1 = 1. Going inwards by 2
    // leaves radius 0, which is an error and yields no curve.
    for (const Case& c : { Case { 1, { 3, 3, 0 }, Kcad::eOk, 3 }, Case { 1, { 1, 1, 0 }, Kcad::eOk, 1 },
             Case { 2, { 1, 1, 0 }, Kcad::eDegenerateGeometry, 0 } }) {
        TbArray<void*> pieces;
        EXPECT_EQ(arc.getOffsetCurvesEx(c.dist, pieces, c.side), c.status) << c.dist;
        auto arcs = takeAs<TbDbArc>(pieces);
        ASSERT_EQ(arcs.size(), c.status == Kcad::eOk ? 1u : 0u);
        if (!arcs.empty()) {
            EXPECT_DOUBLE_EQ(arcs[0]->radius(), c.radius);
            EXPECT_EQ(arcs[0]->endAngle(), kPi / 2);
        }
    }

    const TbDbArc quarter;
    // A repeated parameter must not produce an additional piece of no length.
    for (const std::vector<double>& params : { std::vector<double> { kPi / 4 }, { kPi / 4, kPi / 4 } }) {
        TbArray<double> list;
        for (double p : params)
            list.append(p);
        TbArray<void*> pieces;
        EXPECT_EQ(quarter.getSplitCurves(list, pieces), Kcad::eOk);
        auto arcs = takeAs<TbDbArc>(pieces);
        ASSERT_EQ(arcs.size(), 2u);
        EXPECT_NEAR(arcs[0]->startAngle(), 0, 1e-9);
        EXPECT_NEAR(arcs[0]->endAngle(), kPi / 4, 1e-9);
        EXPECT_NEAR(arcs[1]->startAngle(), kPi / 4, 1e-9);
        EXPECT_NEAR(arcs[1]->endAngle(), kPi / 2, 1e-9);
    }
    TbArray<TbGePoint3d> at;
    // Three units out at 30 degrees, so the point is off the arc and the split has to fall at its
    // projection, pi/6.
    at.append(TbGePoint3d(3 * std::cos(kPi / 6), 3 * std::sin(kPi / 6), 0));
    TbArray<void*> byPoint;
    EXPECT_EQ(quarter.getSplitCurves(at, byPoint), Kcad::eOk);
    auto halves = takeAs<TbDbArc>(byPoint);
    ASSERT_EQ(halves.size(), 2u);
    EXPECT_NEAR(halves[0]->endAngle(), kPi / 6, 1e-9);

    TbArray<double> once;
    // The split parameter coincides with both the start and the end.
    once.append(1);
    TbArray<void*> nothing;
    EXPECT_EQ(TbDbArc(kOrigin, 1, 1, 1).getSplitCurves(once, nothing), Kcad::eOk);
    EXPECT_EQ(nothing.length(), 0) << "an arc of no sweep gives no piece";
}

TEST_F(ArcTest, DrawingRecordAndClass)
{
    TbDbArc arc(TbGePoint3d(1, 2, 3), 2, 0, kPi / 2);
    RecordingWorldDraw plain;
    EXPECT_TRUE(plain.draw(arc));
    // With the normal along +Z the arc is drawn from its centre, radius and two angles.
    EXPECT_EQ(plain.recordedGeometry().calls, (std::vector<std::string> { "Arc (1,2,3) 2 0 1.5708" }));

    arc.setNormal(TbGeVector3d(0, 0, -1));
    RecordingWorldDraw below;
    EXPECT_TRUE(below.draw(arc));
    // Seen from below the arbitrary-axis frame's X axis is -X: the start direction of angle 0.
    EXPECT_EQ(below.recordedGeometry().calls,
        (std::vector<std::string> { "circularArc (1,2,3) 2 (0,0,-1) (-1,0,0) 1.5708" }));

    TbDbArc stored(TbGePoint3d(1, 2, 3), 2, 0.5, 1.5);
    TbDbDwgCopyFiler filer;
    ASSERT_EQ(stored.dwgOut(&filer), Kcad::eOk);
    // Back to the beginning, since reading goes on from where writing stopped.
    filer.seek(0, 0);
    // Reads the part that a curve stores ahead of the arc's own values. What remains must come in
    // the order radius, centre, start angle, end angle, and changing that order would break stored
    // data.
    TbDbCurve common;
    ASSERT_EQ(common.dwgIn(&filer), Kcad::eOk);
    double values[3] = {};
    TbGePoint3d center;
    ASSERT_EQ(filer.readReal(&values[0]), Kcad::eOk);
    ASSERT_EQ(filer.readPoint3d(&center), Kcad::eOk);
    ASSERT_EQ(filer.readReal(&values[1]), Kcad::eOk);
    ASSERT_EQ(filer.readReal(&values[2]), Kcad::eOk);
    EXPECT_EQ(values[0], 2.0);
    EXPECT_EQ(center, TbGePoint3d(1, 2, 3));
    EXPECT_EQ(values[1], 0.5);
    EXPECT_EQ(values[2], 1.5);

    // Angles read back as stored, even outside [0, 2pi].
    TbDbDwgCopyFiler raw;
    // Builds an arc record by hand, with the curve part first, so that angles can be stored
    // without passing through the normalising setters.
    ASSERT_EQ(common.dwgOut(&raw), Kcad::eOk);
    raw.writeReal(1.0);
    raw.writePoint3d(kOrigin);
    raw.writeReal(-1.0);
    raw.writeReal(9.0);
    raw.seek(0, 0);
    TbDbArc read;
    ASSERT_EQ(read.dwgIn(&raw), Kcad::eOk);
    // Reading bypasses the normalisation, so an arc that was read may return angles that the
    // setters would never leave behind.
    EXPECT_EQ(read.startAngle(), -1.0);
    EXPECT_EQ(read.endAngle(), 9.0);

    // create() hands over a new object, which the unique_ptr deletes.
    std::unique_ptr<TbRxObject> made(TbDbArc::desc()->create());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->isA(), TbDbArc::desc());
    EXPECT_EQ(TbDbArc::desc()->GetFileId(), 35);
    EXPECT_EQ(TbDbArc::desc()->DXF0(), "ARC");
}
