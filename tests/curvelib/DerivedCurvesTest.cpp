/*
 * Checks curves computed from a base curve: transformed by KvBianHQx, reparametrised by KvYsQx and
 * offset sideways by KvPyQx. The base is mostly a segment or circle, so points, derivatives and
 * curvature can be compared with hand-worked values; for the cubic, finite differences take their
 * place. The overloads of CalcParam are compared with each other, since they must agree on the
 * point and on the error code.
 */
#include "tools/fixtures/TestCurves.h"

#include "curvelib/KvBianHQx.h"
#include "curvelib/KvFS.h"
#include "curvelib/KvPyQx.h"
#include "curvelib/KvSxHs.h"
#include "curvelib/KvYsQx.h"
#include "curvelib/KvZx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace testcurves;

namespace {

void ExpectPoint(const Kv3D& p, const Kv3D& q, double tol = 1e-12)
{
    EXPECT_NEAR(p.x, q.x, tol);
    EXPECT_NEAR(p.y, q.y, tol);
    EXPECT_NEAR(p.z, q.z, tol);
}

// Parameter 0 to 1 covers length 10, so x = 10 t and the derivative is (10, 0, 0).
const KvZx kXAxis(Kv3D(), Kv3D(10, 0, 0));

} // namespace

TEST(DerivedCurves, TransformedAndReparametrised)
{
    KvFS move;
    move.SetMove(Kv3D(1, 2, 0));
    long status = 0;
    // Without a base curve the constructor reports 2100 through status, and the object can then
    // only clone to null.
    KvBianHQx none(nullptr, &move, status);
    EXPECT_EQ(status, 2100);
    EXPECT_EQ(none.Clone(), nullptr);
    KvBianHQx moved(&kXAxis, &move, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(moved.Type(), 8);
    Kv3D P;
    ASSERT_EQ(moved.CalcParam(0.5, P), 0);
    ExpectPoint(P, Kv3D(6, 2, 0));
    std::unique_ptr<KvQx> copy(moved.Clone());
    ASSERT_EQ(copy->CalcParam(1, P), 0);
    ExpectPoint(P, Kv3D(11, 2, 0));

    Arc circle = Circle(1);
    KvYsQx overCircle(&circle, new KvXxHs(0, 1, 0, kTwoPi));
    EXPECT_EQ(overCircle.loop(), 0);
    EXPECT_EQ(overCircle.Type(), 10);
    KvZx segment = kXAxis;
    // Maps 0 to 2 onto the segment's 0 to 1. Parameter 1 becomes 0.5, the point (5, 0, 0), and the
    // chain rule halves the derivative from 10 to 5.
    KvYsQx halved(&segment, new KvXxHs(0, 2, 0, 1));
    Kv3D D;
    ASSERT_EQ(halved.CalcParam(1, P, D), 0);
    ExpectPoint(P, Kv3D(5, 0, 0));
    ExpectPoint(D, Kv3D(5, 0, 0));
    std::unique_ptr<KvQx> twin(halved.Clone());
    EXPECT_EQ(twin->endParam(), 2);

    // The segment's arc-length copy: the parameter is the distance from the point at a.
    KvQx* out = nullptr;
    // The piece from 0.2 to 0.6 is 0.4 * 10 = 4 long, which becomes the end parameter. Parameter
    // 1.5 then lies at x = 2 + 1.5 = 3.5.
    ASSERT_EQ(segment.ArcLengthCopy(0.2, 0.6, out), 0);
    std::unique_ptr<KvQx> byLength(out);
    EXPECT_EQ(byLength->Type(), 10);
    EXPECT_DOUBLE_EQ(byLength->endParam(), 4);
    ASSERT_EQ(byLength->CalcParam(1.5, P), 0);
    ExpectPoint(P, Kv3D(3.5, 0, 0));
}

TEST(DerivedCurves, OffsetOfSegment)
{
    // A positive distance goes to the left of the direction of travel. A straight base has no
    // curvature, so the derivative stays that of the segment.
    for (const double d : { 2.0, -2.0 }) {
        KvPyQx offset(&kXAxis, d, nullptr);
        Kv3D P;
        Kv3D D;
        ASSERT_EQ(offset.CalcParam(0.5, P), 0);
        ExpectPoint(P, Kv3D(5, d, 0));
        ASSERT_EQ(offset.CalcParam(0.5, P, D), 0);
        ExpectPoint(P, Kv3D(5, d, 0));
        ExpectPoint(D, Kv3D(10, 0, 0));
    }
}

TEST(DerivedCurves, OffsetOfCircle)
{
    const Arc circle = Circle(5);
    struct Case {
        double d;
        double radius;
        double curvature;
        double speedRatio;
        bool reversed;
    };
    // The circle runs counter-clockwise, so a positive d moves towards the centre and scales the
    // derivative by 1 - d/5. For d = 2 that is 0.6, leaving radius 3. For d = 7 it is -0.4: the
    // curve passes through the centre to radius 2, runs backwards and its curvature turns
    // negative. At d = 5 the radius is 0, and -1e30 stands in for the unbounded curvature.
    for (const Case& c : { Case { 2, 3, 1.0 / 3, 0.6, false }, Case { 5, 0, -1e30, 0, false },
             Case { 7, 2, -0.5, 0.4, true } }) {
        const KvPyQx offset(&circle, c.d, nullptr);
        // The collapse into the centre is exact only where the curvature is exactly 1/5.
        for (const double t : c.d == 5 ? std::vector<double> { 0.0 } : std::vector<double> { 0.0, 1.0, 2.5, 4.0 }) {
            Kv3D P;
            Kv3D T;
            double k = 0;
            double speed = -1;
            ASSERT_EQ(offset.CalcParam(t, P, T, k, &speed, nullptr), 0);
            EXPECT_NEAR(P.Norm(), c.radius, 1e-12) << c.d;
            EXPECT_NEAR(k, c.curvature, 1e-12) << c.d;
            EXPECT_NEAR(speed, c.speedRatio * 5, 1e-12) << c.d;
            const Kv3D baseTangent(-std::sin(t), std::cos(t), 0);
            EXPECT_NEAR(T * baseTangent, c.reversed ? -1 : 1, 1e-12) << c.d;
            Kv3D Q;
            ASSERT_EQ(offset.CalcParam(t, Q), 0);
            EXPECT_NEAR(Q.Norm(), c.radius, 1e-12) << c.d;
        }
    }
}

TEST(DerivedCurves, OffsetFailuresAndDomain)
{
    const Stationary flat(0);
    const KvPyQx stuck(&flat, 1, nullptr);
    Kv3D P;
    Kv3D D;
    double k = 0;
    EXPECT_EQ(stuck.CalcParam(0, P), 2103);
    EXPECT_EQ(stuck.CalcParam(0, P, D), 2103);
    EXPECT_EQ(stuck.CalcParam(0, P, D, k, nullptr, nullptr), 2103);

    KvPyQx offset(&kXAxis, 1, nullptr);
    // A rejected change must leave the domain at 0 to 1. Moving one end onto the other is refused
    // too, because the domain would be empty.
    EXPECT_EQ(offset.SetDomain(2, 1), 2100);
    EXPECT_EQ(offset.startparam(), 0);
    EXPECT_EQ(offset.endParam(), 1);
    EXPECT_EQ(offset.ResetStart(1), 2100);
    EXPECT_EQ(offset.ResetEnd(0), 2100);
    EXPECT_EQ(offset.ResetStart(0.5), 0);
    EXPECT_EQ(offset.startparam(), 0.5);

    const KvPyQx nothing;
    EXPECT_EQ(nothing.CalcParam(0, P), 2100);
}

TEST(DerivedCurves, OffsetDerivativeMatchesDifferences)
{
    const Cubic cubic;
    for (const double d : { 0.3, -0.7 }) {
        const KvPyQx offset(&cubic, d, nullptr);
        for (int i = 0; i < 20; ++i) {
            const double t = 0.05 + i * 0.095;
            // The samples run from 0.05 to 1.855, so t - h and t + h stay inside the cubic's
            // domain of 0 to 2. The central difference has an error of order h squared, about
            // 1e-10, well below the 1e-6 allowed.
            const double h = 1e-5;
            Kv3D P;
            Kv3D D;
            Kv3D before;
            Kv3D after;
            ASSERT_EQ(offset.CalcParam(t, P, D), 0);
            ASSERT_EQ(offset.CalcParam(t - h, before), 0);
            ASSERT_EQ(offset.CalcParam(t + h, after), 0);
            Kv3D point;
            offset.CalcParam(t, point);
            ExpectPoint(P, point, 1e-12);
            ExpectPoint(D, (after - before) / (2 * h), 1e-6);
        }
    }
}
