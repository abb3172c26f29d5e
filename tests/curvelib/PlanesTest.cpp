/*
 * Checks a plane made of an origin, a unit normal and a U axis lying in the plane. The tests go
 * from construction and classification through distances, intersections and oblique projection to
 * cached data, copies and transforms. Exact comparisons are used where the numbers come out even,
 * tolerances elsewhere. Sign conventions and untouched outputs after a failure are pinned down as
 * well, because callers can depend on them.
 */
#include "curvelib/KvPm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Checks a U axis by its properties instead of a fixed direction, since several directions would
// be equally valid. Scaling a vanished projection to unit length would give components that are
// not finite, which the last check catches.
void expectUnitInPlane(const KvPm& plane)
{
    EXPECT_NEAR(plane.uAxis.Magnitude(), 1, 1e-12);
    EXPECT_NEAR(plane.uAxis * plane.normal, 0, 1e-12);
    EXPECT_TRUE(std::isfinite(plane.uAxis.X()) && std::isfinite(plane.uAxis.Y()) && std::isfinite(plane.uAxis.Z()));
}

// A transformation that refuses points.
struct Refusing : KvBianH {
    // Returns 5 and leaves the output point unwritten, so a test can follow that status through a
    // caller.
    long DoPoint(Kv3D, Kv3D&) const override { return 5; }
};

} // namespace

TEST(KvPm, AxesAndPlaneTypes)
{
    // The normal is scaled to unit length, and with no U axis given the plane picks X.
    const KvPm flat(Kv3X(0, 0, 5));
    EXPECT_EQ(flat.normal, Kv3X(0, 0, 1));
    EXPECT_EQ(flat.uAxis, Kv3X(1, 0, 0));
    EXPECT_EQ(flat.PlaneType(), KvPm::XY_PLANE);
    // The points of this plane are the same as those of XY, yet it counts as OTHER_PLANE because
    // its origin is not the world origin.
    EXPECT_EQ(KvPm(Kv3D(1, 0, 0), Kv3X(0, 0, 5), nullptr).PlaneType(), KvPm::OTHER_PLANE);

    const KvPm east(Kv3X(1, 0, 0));
    EXPECT_EQ(east.uAxis, Kv3X(0, 1, 0));
    EXPECT_EQ(east.PlaneType(), KvPm::YZ_PLANE);
    const KvPm diagonal(Kv3X(1, 1, 0));
    // The U axis is perpendicular to the normal: (1, 1, 0) * (1, -1, 0) = 0, scaled by the square
    // root of 0.5.
    EXPECT_NEAR(diagonal.uAxis.X(), std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(diagonal.uAxis.Y(), -std::sqrt(0.5), 1e-15);
    EXPECT_EQ(diagonal.uAxis.Z(), 0);
    EXPECT_EQ(diagonal.PlaneType(), KvPm::OTHER_PLANE);

    // These three values produce the same axes: normal along Y and U along Z.
    for (int type : { 2, 3, 7 }) {
        const KvPm plane { KvPm::PLANETYPE(type) };
        EXPECT_EQ(plane.normal, Kv3X(0, 1, 0)) << type;
        EXPECT_EQ(plane.uAxis, Kv3X(0, 0, 1)) << type;
    }
    EXPECT_EQ(KvPm(KvPm::XZ_PLANE).PlaneType(), KvPm::XZ_PLANE);
    EXPECT_EQ(KvPm(KvPm::YZ_PLANE).normal, Kv3X(1, 0, 0));

    // The U axis is a unit vector in the plane where the projection of the first candidate vanishes.
    expectUnitInPlane(KvPm(Kv3X(-1, 0, 0)));
    // The third argument lies along the normal, so nothing of it remains in the plane and another
    // direction has to be used. The same holds for the next case, while (5, -1, 0.5) leaves a
    // usable projection.
    expectUnitInPlane(KvPm(Kv3D(), Kv3X(0, 0, 1), Kv3D(0, 0, -3)));
    expectUnitInPlane(KvPm(Kv3D(), Kv3X(0, 1, 0), Kv3D(0, 1, 0)));
    expectUnitInPlane(KvPm(Kv3D(), Kv3X(1, 2, 3), Kv3D(5, -1, 0.5)));
    const Kv3X given(0, 0, 1);
    const KvPm fromAxis(Kv3D(1, 2, 3), Kv3X(1, 0, 0), &given);
    EXPECT_EQ(fromAxis.uAxis, given);
}

TEST(KvPm, DistancesMirrorsAndIntersections)
{
    const KvPm xy;
    // The distance is negative on the side the normal points to.
    EXPECT_EQ(xy.distTo(Kv3D(0, 0, 2)), -2);
    EXPECT_EQ(xy.Mirror(Kv3D(1, 2, 3)), Kv3D(1, 2, -3));
    EXPECT_TRUE(xy.IsOnPlane(Kv3D(4, 5, 5e-7)));
    EXPECT_FALSE(xy.IsOnPlane(Kv3D(4, 5, 2e-6)));

    const KvPm x1(Kv3D(1, 0, 0), Kv3X(1, 0, 0), nullptr);
    const KvPm y2(Kv3D(0, 2, 0), Kv3X(0, 1, 0), nullptr);
    const KvPm z3(Kv3D(0, 0, 3), Kv3X(0, 0, 1), nullptr);
    Kv3D point(9, 9, 9);
    EXPECT_TRUE(x1.IntersectWith(y2, z3, point));
    EXPECT_EQ(point, Kv3D(1, 2, 3));
    point = Kv3D(9, 9, 9);
    // A plane meets itself in more than one point, so there is no single answer; the call returns
    // false and the preset point stays.
    EXPECT_FALSE(x1.IntersectWith(x1, z3, point));
    EXPECT_EQ(point, Kv3D(9, 9, 9));

    const KvPm down(Kv3X(0, 0, -1));
    // Opposite normals do not count as parallel, whereas a tilt of about 1e-4 radians does.
    EXPECT_FALSE(xy.IsParallelTo(down));
    EXPECT_TRUE(xy.IsParallelTo(KvPm(Kv3X(0, 1e-4, 1))));
    EXPECT_TRUE(xy.IsPerpendicularTo(x1));
    EXPECT_FALSE(xy.IsPerpendicularTo(down));

    Kv3D p;
    // The parameters are measured from the origin along U and V: (0, 0, 3) + 1 * X + 2 * Y.
    EXPECT_EQ(z3.CalcParam(1, 2, p), 0);
    EXPECT_EQ(p, Kv3D(1, 2, 3));
    Kv3D foot;
    double u = 0, v = 0, w = 0;
    EXPECT_EQ(z3.closedPoint(Kv3D(4, 5, 10), foot, u, v, w), 0);
    EXPECT_EQ(foot, Kv3D(4, 5, 3));
    // w is the height along the normal, 10 - 3 = 7, with the opposite sign to distTo.
    EXPECT_NEAR(w, 7, 1e-12);
}

TEST(KvPm, ObliqueProjection)
{
    const KvPm xy;
    Kv3D out;
    EXPECT_EQ(xy.ProjectPoint(Kv3D(0, 0, 1), Kv3X(1, 0, -1), out, false), 0);
    EXPECT_EQ(out, Kv3D(1, 0, 0));
    // The projection follows the whole line, not just the forward half: from (0, 0, 1) along (1,
    // 0, 1) the plane is reached at parameter -1, hence (-1, 0, 0).
    EXPECT_EQ(xy.ProjectPoint(Kv3D(0, 0, 1), Kv3X(1, 0, 1), out, false), 0);
    EXPECT_EQ(out, Kv3D(-1, 0, 0));
    // Along the normal itself as along its negation: straight down.
    EXPECT_EQ(xy.ProjectPoint(Kv3D(2, 3, 5), Kv3X(0, 0, 1), out, false), 0);
    EXPECT_EQ(out, Kv3D(2, 3, 0));
    out = Kv3D(7, 7, 7);
    // The direction runs parallel to the plane and does not meet it, so the call returns -1 and
    // keeps the output.
    EXPECT_EQ(xy.ProjectPoint(Kv3D(0, 0, 1), Kv3X(1, 0, 0), out, false), -1);
    EXPECT_EQ(out, Kv3D(7, 7, 7));

    // A tilted plane: the projection lies on the plane and on the line through p along the direction.
    const KvPm tilted(Kv3D(1, 2, 3), Kv3X(1, 1, 2), Kv3D(1, 0, 0));
    const Kv3X direction(0.3, -0.2, -1);
    const Kv3D p(4, -1, 7);
    ASSERT_EQ(tilted.ProjectPoint(p, direction, out, false), 0);
    EXPECT_NEAR(tilted.distTo(out), 0, 1e-12);
    const Kv3D along = out - p;
    // The cross product vanishes when both vectors are parallel. Its squared length is compared
    // with 1e-20, which means a length of 1e-10.
    const Kv3D crossed = along ^ direction.Point();
    EXPECT_NEAR(crossed * crossed, 0, 1e-20);
    Kv3D inPlane;
    // With true the result comes in the plane's own coordinates, u in x and v in y with z at 0.
    // Feeding them to CalcParam must give back the world point found above.
    ASSERT_EQ(tilted.ProjectPoint(p, direction, inPlane, true), 0);
    EXPECT_NEAR(inPlane.z, 0, 1e-15);
    Kv3D world;
    tilted.CalcParam(inPlane.x, inPlane.y, world);
    EXPECT_EQ(world, out);

    Kv3X vector;
    EXPECT_EQ(xy.ProjectVector(Kv3X(0, 0, 1), Kv3X(1, 0, -1), vector, false), 0);
    EXPECT_EQ(vector.Point(), Kv3D(1, 0, 0));
    EXPECT_EQ(xy.ProjectVector(Kv3X(0, 0, 1), Kv3X(0, 1, 0), vector, false), -1);
}

TEST(KvPm, CacheCopiesAndTransforms)
{
    KvPm plane;
    Kv3D foot;
    double u = 0, v = 0, w = 0;
    // This first call fills the cached data, so the later call with another normal can show
    // whether the setters refresh it.
    plane.closedPoint(Kv3D(1, 2, 3), foot, u, v, w);
    EXPECT_EQ(foot, Kv3D(1, 2, 0));
    plane.SetNormal(Kv3X(0, 0, 4));
    plane.SetUAxis(Kv3X(0, 3, 0));
    plane.SetNormal(Kv3X(4, 0, 0));
    EXPECT_EQ(plane.normal, Kv3X(1, 0, 0));
    plane.closedPoint(Kv3D(1, 2, 3), foot, u, v, w);
    EXPECT_EQ(foot, Kv3D(0, 2, 3)); // the cache follows the new normal
    // u is 2, the point's Y coordinate, so the U axis set earlier is kept as (0, 1, 0) under the
    // new normal.
    EXPECT_NEAR(u, 2, 1e-12);
    EXPECT_NEAR(w, 1, 1e-12);

    KvPm copy;
    copy = plane;
    EXPECT_TRUE(copy.equal(plane));
    std::unique_ptr<KvSufe> clone(plane.Clone());
    EXPECT_TRUE(plane.equal(*clone));
    copy.SetOrigin(Kv3D(0, 0, 1e-10));
    EXPECT_TRUE(copy.equal(plane));
    // (0, 0, 1) still lies in the plane x = 0, yet the planes are now unequal: the origins are
    // compared, within a small tolerance.
    copy.SetOrigin(Kv3D(0, 0, 1));
    EXPECT_FALSE(copy.equal(plane));
    const KvFS toPlane = plane.WcsToEcsTransform();
    Kv3D local;
    toPlane.DoPoint(Kv3D(5, 0, 0), local);
    EXPECT_NEAR(local.z, 5, 1e-12);

    KvFS move;
    move.SetMove(Kv3D(3, 0, 0));
    KvSufe* moved = nullptr;
    // The copy is newly allocated and belongs to the caller, who deletes it below.
    EXPECT_EQ(plane.TransformCopy(move, moved), 0);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(static_cast<KvPm*>(moved)->origin, Kv3D(3, 0, 0));
    EXPECT_EQ(moved->distTo(Kv3D(3, 9, 9)), 0);
    delete moved;

    Refusing refusing;
    // Starts as a valid pointer, so finding null afterwards proves that the failing call cleared
    // it. The transformation's own status 5 comes back unchanged.
    KvSufe* refused = &plane;
    EXPECT_EQ(plane.TransformCopy(refusing, refused), 5);
    EXPECT_EQ(refused, nullptr);
}
