#include "kit/ge/OdGeCircArc2d.h"
#include "kit/ge/OdGeCircArc3d.h"
#include "kit/ge/OdGeEllipArc2d.h"
#include "kit/ge/OdGeEllipArc3d.h"
#include "kit/ge/OdGeLineSeg2d.h"
#include "kit/ge/OdGeNurbCurve2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {
constexpr double kPi = std::numbers::pi;

void expectNear(const OdGePoint2d& a, const OdGePoint2d& b, double tol = 1e-12)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

void expectNear(const OdGePoint3d& a, const OdGePoint3d& b, double tol = 1e-12)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

int g_errors = 0;
void countError(OdResult)
{
    ++g_errors;
}

struct ErrorCounter {
    OdGeErrorFunc saved = OdGeContext::gErrorFunc;
    ErrorCounter()
    {
        g_errors = 0;
        OdGeContext::gErrorFunc = countError;
    }
    ~ErrorCounter() { OdGeContext::gErrorFunc = saved; }
};
} // namespace

TEST(OdGeCurve2d, KindsAndCopies)
{
    OdGePoint2dArray points { { 0, 0 }, { 1, 1 }, { 2, 0 } };
    OdGeKnotVector knots;
    knots.append(0).append(0).append(0).append(1).append(1).append(1);
    std::vector<std::unique_ptr<OdGeCurve2d>> curves;
    curves.emplace_back(new OdGeLineSeg2d(OdGePoint2d(0, 0), OdGePoint2d(1, 0)));
    curves.emplace_back(new OdGeCircArc2d(OdGePoint2d(0, 0), 1.0, 0.0, kPi));
    curves.emplace_back(new OdGeEllipArc2d(OdGePoint2d(0, 0), OdGeVector2d::kXAxis, OdGeVector2d::kYAxis, 2, 1));
    curves.emplace_back(new OdGeNurbCurve2d(2, knots, points));
    const OdGe::EntityId kinds[] = { OdGe::kLineSeg2d, OdGe::kCircArc2d, OdGe::kEllipArc2d, OdGe::kNurbCurve2d };
    for (size_t i = 0; i < curves.size(); ++i) {
        EXPECT_EQ(curves[i]->type(), kinds[i]);
        EXPECT_TRUE(curves[i]->isKindOf(OdGe::kCurve2d));
        EXPECT_TRUE(curves[i]->isKindOf(OdGe::kEntity2d));
        EXPECT_FALSE(curves[i]->isKindOf(kinds[(i + 1) % 4]));
        std::unique_ptr<OdGeEntity2d> copy(curves[i]->copy());
        ASSERT_EQ(copy->type(), kinds[i]);
        expectNear(static_cast<OdGeCurve2d*>(copy.get())->evalPoint(0.5), curves[i]->evalPoint(0.5));
    }
    // A segment answers its own end points unchanged.
    const OdGeLineSeg2d seg(OdGePoint2d(0.1, 0.7), OdGePoint2d(0.3, 1e-17));
    EXPECT_EQ(seg.endPoint().x, 0.3);
    EXPECT_EQ(seg.endPoint().y, 1e-17);
}

TEST(OdGeCircArc2d, KeepsItsDefinitionAndEvaluatesBothSenses)
{
    const OdGeCircArc2d ccw(OdGePoint2d(1, 1), 2.0, kPi / 2, kPi, OdGeVector2d(0, 3), false);
    EXPECT_EQ(ccw.startAng(), kPi / 2);
    EXPECT_EQ(ccw.endAng(), kPi);
    EXPECT_TRUE(ccw.refVec().isEqualTo(OdGeVector2d(0, 1)));
    expectNear(ccw.startPoint(), OdGePoint2d(-1, 1));
    expectNear(ccw.endPoint(), OdGePoint2d(1, -1));
    const OdGeCircArc2d cw(OdGePoint2d(1, 1), 2.0, kPi / 2, kPi, OdGeVector2d(0, 3), true);
    EXPECT_TRUE(cw.isClockWise());
    expectNear(cw.startPoint(), OdGePoint2d(3, 1));
    expectNear(cw.endPoint(), OdGePoint2d(1, -1));
}

TEST(OdGeCircArc2d, ThroughThreePoints)
{
    const struct {
        OdGePoint2d start, mid, end;
        OdGePoint2d center;
        double radius;
        bool clockWise;
        double sweep;
    } cases[] = {
        { { 1, 0 }, { 0, 1 }, { -1, 0 }, { 0, 0 }, 1, false, kPi },
        { { -1, 0 }, { 0, 1 }, { 1, 0 }, { 0, 0 }, 1, true, kPi },
        { { 3, 2 }, { 2, 3 }, { 2, 1 }, { 2, 2 }, 1, false, 3 * kPi / 2 },
        { { 2, 1 }, { 2, 3 }, { 3, 2 }, { 2, 2 }, 1, true, 3 * kPi / 2 },
        { { 5, 0 }, { 0, 5 }, { 0, -5 }, { 0, 0 }, 5, false, 3 * kPi / 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start.x << "," << c.start.y);
        const OdGeCircArc2d arc(c.start, c.mid, c.end);
        expectNear(arc.center(), c.center);
        EXPECT_NEAR(arc.radius(), c.radius, 1e-12);
        EXPECT_EQ(arc.isClockWise(), c.clockWise);
        EXPECT_NEAR(arc.endAng() - arc.startAng(), c.sweep, 1e-12);
        expectNear(arc.startPoint(), c.start);
        expectNear(arc.endPoint(), c.end);

        // As a counter-clockwise arc in world angles: r = angle of refVec; a clockwise arc runs
        // from r - endAng to r - startAng, a counter-clockwise one from r + startAng to r + endAng.
        const double r = arc.refVec().angle();
        const double from = c.clockWise ? r - arc.endAng() : r + arc.startAng();
        const double to = c.clockWise ? r - arc.startAng() : r + arc.endAng();
        const OdGeCircArc2d world(arc.center(), arc.radius(), from, to);
        expectNear(world.startPoint(), c.clockWise ? c.end : c.start);
        expectNear(world.endPoint(), c.clockWise ? c.start : c.end);
        // The middle point lies on the arc's sweep.
        const double midAngle = (c.mid - arc.center()).angle();
        double along = midAngle - from;
        while (along < 0)
            along += 2 * kPi;
        EXPECT_LT(along, to - from);
    }

    ErrorCounter counter;
    OdGeCircArc2d arc(OdGePoint2d(7, 7), 3.0);
    arc.set(OdGePoint2d(0, 0), OdGePoint2d(1, 1), OdGePoint2d(2, 2));
    arc.set(OdGePoint2d(0, 0), OdGePoint2d(1, 1), OdGePoint2d(1, 1));
    arc.set(OdGePoint2d(0, 0), OdGePoint2d(1, 1), OdGePoint2d(0, 0));
    EXPECT_EQ(g_errors, 3);
    expectNear(arc.center(), OdGePoint2d(7, 7));
    EXPECT_EQ(arc.radius(), 3.0);
}

TEST(OdGeCircArc3d, ThroughThreePoints)
{
    // A circle of radius 2 about (1, 2, 3) in a plane tilted about the x axis.
    const OdGePoint3d c(1, 2, 3);
    const OdGeVector3d u(1, 0, 0);
    const OdGeVector3d v = OdGeVector3d(0, 1, 1).normal();
    auto at = [&](double t) { return c + u * (2 * std::cos(t)) + v * (2 * std::sin(t)); };
    const OdGeCircArc3d arc(at(0.2), at(1.5), at(4.0));
    expectNear(arc.center(), c);
    EXPECT_NEAR(arc.radius(), 2.0, 1e-12);
    EXPECT_TRUE(arc.normal().isEqualTo(u.crossProduct(v), OdGeTol(1e-12)));
    EXPECT_NEAR(arc.endAng() - arc.startAng(), 3.8, 1e-12);
    expectNear(arc.startPoint(), at(0.2));
    expectNear(arc.evalPoint(arc.startAng() + 1.3), at(1.5));
    expectNear(arc.endPoint(), at(4.0));

    // Taken the other way round, the normal flips and the arc still passes the middle point.
    const OdGeCircArc3d back(at(4.0), at(1.5), at(0.2));
    EXPECT_TRUE(back.normal().isEqualTo(-u.crossProduct(v), OdGeTol(1e-12)));
    expectNear(back.evalPoint(back.startAng() + 2.5), at(1.5));

    ErrorCounter counter;
    OdGeCircArc3d line(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 1), OdGePoint3d(3, 3, 3));
    EXPECT_EQ(g_errors, 1);
    EXPECT_EQ(line.radius(), 1.0);
}

TEST(OdGeEllipArc, AxesAndEvaluation)
{
    const OdGeEllipArc2d e(OdGePoint2d(1, 1), OdGeVector2d(0, 2), OdGeVector2d(3, 0), 4, 1, 0, kPi / 2);
    EXPECT_TRUE(e.majorAxis().isEqualTo(OdGeVector2d(0, 1)));
    EXPECT_TRUE(e.minorAxis().isEqualTo(OdGeVector2d(1, 0)));
    EXPECT_TRUE(e.isClockWise());
    expectNear(e.startPoint(), OdGePoint2d(1, 5));
    expectNear(e.endPoint(), OdGePoint2d(2, 1));

    const OdGeEllipArc3d e3(OdGePoint3d(0, 0, 1), OdGeVector3d(0, 0, -2), OdGeVector3d(0, 1, 0), 3, 2, kPi, 2 * kPi);
    EXPECT_TRUE(e3.normal().isEqualTo(OdGeVector3d(1, 0, 0)));
    EXPECT_EQ(e3.majorRadius(), 3.0);
    EXPECT_EQ(e3.minorRadius(), 2.0);
    expectNear(e3.startPoint(), OdGePoint3d(0, 0, 4));
    expectNear(e3.evalPoint(1.5 * kPi), OdGePoint3d(0, -2, 1));
}

TEST(OdGeKnotVector, AppendKeepsOrderAndTolerance)
{
    OdGeKnotVector knots(1e-9);
    EXPECT_TRUE(knots.isEmpty());
    knots.append(0.0).append(0.0).append(0.5).append(1.0).append(1.0 + 5e-10);
    ASSERT_EQ(knots.length(), 5);
    EXPECT_EQ(knots[2], 0.5);
    EXPECT_EQ(knots.tolerance(), 1e-9);
    EXPECT_EQ(knots.startParam(), 0.0);
    EXPECT_EQ(knots.endParam(), 1.0 + 5e-10);
    EXPECT_EQ(knots.multiplicityAt(0), 2);
    EXPECT_EQ(knots.multiplicityAt(3), 2);
    EXPECT_EQ(knots.multiplicityAt(2), 1);
    EXPECT_EQ(knots.multiplicityAt(5), 0);
}

TEST(OdGeNurbCurve2d, DefinitionRoundTripAndEvaluation)
{
    // A quarter of the unit circle as a rational quadratic.
    OdGeKnotVector knots;
    for (double k : { 0.0, 0.0, 0.0, 1.0, 1.0, 1.0 })
        knots.append(k);
    const OdGePoint2dArray points { { 1, 0 }, { 1, 1 }, { 0, 1 } };
    const OdGeDoubleArray weights { 1.0, std::sqrt(0.5), 1.0 };
    OdGeNurbCurve2d arc;
    arc.set(2, knots, points, weights, false);

    int degree = 0;
    bool rational = false, periodic = true;
    OdGeKnotVector outKnots(1e-9);
    OdGePoint2dArray outPoints;
    OdGeDoubleArray outWeights;
    arc.getDefinitionData(degree, rational, periodic, outKnots, outPoints, outWeights);
    EXPECT_EQ(degree, 2);
    EXPECT_TRUE(rational);
    EXPECT_FALSE(periodic);
    EXPECT_TRUE(outKnots.isEqualTo(knots));
    EXPECT_EQ(outPoints.size(), 3u);
    EXPECT_EQ(outWeights, weights);

    EXPECT_EQ(arc.startParam(), 0.0);
    EXPECT_EQ(arc.endParam(), 1.0);
    for (double t : { 0.0, 0.2, 0.5, 0.9, 1.0 })
        EXPECT_NEAR(arc.evalPoint(t).asVector().length(), 1.0, 1e-14);
    expectNear(arc.evalPoint(0.5), OdGePoint2d(std::sqrt(0.5), std::sqrt(0.5)));
    expectNear(arc.evalPoint(-3.0), OdGePoint2d(1, 0));
    expectNear(arc.evalPoint(7.0), OdGePoint2d(0, 1));

    // Non-rational: no weights come back, every weight reads 1. A cubic with an inner knot.
    OdGeKnotVector k2;
    for (double k : { 0.0, 0.0, 0.0, 0.0, 2.0, 4.0, 4.0, 4.0, 4.0 })
        k2.append(k);
    const OdGePoint2dArray p2 { { 0, 0 }, { 1, 2 }, { 2, -1 }, { 3, 3 }, { 4, 0 } };
    const OdGeNurbCurve2d cubic(3, k2, p2);
    EXPECT_FALSE(cubic.isRational());
    EXPECT_EQ(cubic.weightAt(4), 1.0);
    expectNear(cubic.startPoint(), OdGePoint2d(0, 0));
    expectNear(cubic.endPoint(), OdGePoint2d(4, 0));
    // The basis functions are (0, 1/4, 1/2, 1/4, 0) at the inner knot t = 2 and
    // (1/8, 19/32, 1/4, 1/32, 0) at t = 1.
    expectNear(cubic.evalPoint(2.0), OdGePoint2d(1.0 / 4 + 2.0 / 2 + 3.0 / 4, 2.0 / 4 - 1.0 / 2 + 3.0 / 4));
    expectNear(cubic.evalPoint(1.0), OdGePoint2d(19.0 / 32 + 2.0 / 4 + 3.0 / 32, 38.0 / 32 - 1.0 / 4 + 3.0 / 32));
    arc.getDefinitionData(degree, rational, periodic, outKnots, outPoints, outWeights);
    cubic.getDefinitionData(degree, rational, periodic, outKnots, outPoints, outWeights);
    EXPECT_FALSE(rational);
    EXPECT_TRUE(outWeights.isEmpty());
}

TEST(OdGeNurbCurve2d, MalformedDefinitionsAreReportedNotRead)
{
    const OdGePoint2dArray three { { 1, 2 }, { 3, 4 }, { 5, 6 } };
    auto knotsOf = [](std::initializer_list<double> values) {
        OdGeKnotVector k;
        for (double v : values)
            k.append(v);
        return k;
    };
    const struct {
        int degree;
        OdGeKnotVector knots;
        OdGePoint2dArray points;
        OdGeDoubleArray weights;
    } cases[] = {
        { 0, knotsOf({ 0, 1, 2 }), three, {} },
        { 3, knotsOf({ 0, 0, 0, 1, 1, 1 }), three, {} }, // too few points for the degree
        { 2, knotsOf({ 0, 0, 0, 1, 1 }), three, {} }, // too few knots
        { 2, knotsOf({ 0, 0, 0, 1, 1, 1, 1 }), three, {} }, // too many knots
        { 2, knotsOf({ 0, 0, 1, 0, 1, 1 }), three, {} }, // decreasing
        { 2, knotsOf({ 1, 1, 1, 1, 1, 1 }), three, {} }, // no range
        { 2, knotsOf({ 0, 0, 0, 1, 1, 1 }), three, { 1.0, 1.0 } }, // weights missing
        { 2, knotsOf({ 0, 0, 0, 1, 1, 1 }), {}, {} }, // nothing at all
        { 2147483647, knotsOf({ 0, 1 }), three, {} }, // absurd degree
    };
    ErrorCounter counter;
    int expected = 0;
    for (const auto& c : cases) {
        const OdGeNurbCurve2d curve(c.degree, c.knots, c.points, c.weights);
        EXPECT_FALSE(curve.isWellDefined());
        const OdGePoint2d p = curve.evalPoint(0.5);
        EXPECT_EQ(g_errors, ++expected);
        expectNear(p, c.points.isEmpty() ? OdGePoint2d::kOrigin : c.points.first());
        (void)curve.startParam();
        (void)curve.endParam();
    }
    // All weights zero: the sum vanishes, reported rather than divided by.
    const OdGeNurbCurve2d zero(2, knotsOf({ 0, 0, 0, 1, 1, 1 }), three, { 0.0, 0.0, 0.0 });
    zero.evalPoint(0.5);
    EXPECT_EQ(g_errors, expected + 1);
}

TEST(OdGeNurbCurve2d, FitDataIsKeptBesideTheDefinition)
{
    OdGeNurbCurve2d curve;
    OdGePoint2dArray fit;
    OdGeVector2d t0(9, 9), t1(9, 9);
    EXPECT_FALSE(curve.getFitData(fit, t0, t1));
    EXPECT_EQ(t0.x, 9.0);
    curve.setFitData({ { 0, 0 }, { 1, 1 } }, OdGeVector2d(1, 0), OdGeVector2d(0, 1));
    ASSERT_TRUE(curve.getFitData(fit, t0, t1));
    EXPECT_EQ(curve.numFitPoints(), 2);
    EXPECT_EQ(fit.size(), 2u);
    EXPECT_TRUE(t1.isEqualTo(OdGeVector2d(0, 1)));
}
