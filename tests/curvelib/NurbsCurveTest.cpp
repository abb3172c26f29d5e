/*
 * Builds small splines with known geometry and compares points, derivatives, extents, lengths and
 * pieces with closed formulas or with a second curve that must match. Helpers turn plain vectors
 * into splines and lists; the calls then report through a status, 0 for success and a code such as
 * 2100 or 2102 for a refusal. Where a curve is re-expressed, its points are sampled along the
 * parameter, because different control points can describe the same curve. Several calls return
 * raw heap objects or take them over, so each test has to keep track of who deletes what.
 */
#include "curvelib/KvCZSz.h"
#include "curvelib/KvFS.h"
#include "curvelib/KvFw.h"
#include "curvelib/KvHC.h"
#include "curvelib/KvJz.h"
#include "curvelib/KvKzDXz.h"
#include "curvelib/KvKzDdXz.h"
#include "curvelib/KvLxHs.h"
#include "curvelib/KvSpd.h"
#include "curvelib/KvSx.h"
#include "curvelib/KvUndX.h"
#include "curvelib/KvSxXz.h"
#include "curvelib/KvYtx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A spline of the degree from stored knots, their shift and stored control points (and weights).
std::unique_ptr<KvYtx> Spline(int degree, const std::vector<double>& k, double shift, const std::vector<Kv3D>& p,
    const std::vector<double>& w = {}, long* statusOut = nullptr)
{
    long status = 0;
    // The arrays are allocated here and passed to the spline, and nothing in this helper deletes
    // them. There are as many stored knots as control points in the splines built below.
    auto* knots = new KvCZSz(degree, static_cast<int>(k.size()), status);
    for (size_t i = 0; i < k.size(); ++i)
        knots->Set(static_cast<int>(i), k[i]);
    // One entry beyond the stored knots closes the domain. Knots 0,0,0,0 with shift 1 put 1 at
    // index 4, giving a single span from 0 to 1; knots 0,1,2,3,4 with shift 5 put 5 at index 5.
    knots->Set(static_cast<int>(k.size()), k[0] + shift);
    auto* points = new KvKzDXz(static_cast<int>(p.size()), status);
    for (size_t i = 0; i < p.size(); ++i)
        (*points)[static_cast<int>(i)] = p[i];
    // A null weight list, not a list of ones, is what the constructor gets for a plain spline.
    KvSxXz* weights = nullptr;
    if (!w.empty()) {
        weights = new KvSxXz(static_cast<int>(w.size()), status);
        for (size_t i = 0; i < w.size(); ++i)
            weights->values[i] = w[i];
    }
    auto spline = std::make_unique<KvYtx>(knots, points, weights, status);
    // A caller that passes statusOut expects a refusal and checks the code itself; otherwise a
    // nonzero status fails the test here. EXPECT is needed because ASSERT returns without a value
    // and cannot be used in a function that returns one.
    if (statusOut)
        *statusOut = status;
    else
        EXPECT_EQ(status, 0);
    return spline;
}

const std::vector<Kv3D> kBezier { { 0, 0, 0 }, { 1, 3, 0 }, { 2, 1, 0 }, { 3, 0, 0 } };

// The tolerance bounds the distance between the points, not the difference of each coordinate.
void ExpectNear(const Kv3D& a, const Kv3D& b, double tol)
{
    EXPECT_NEAR((a - b).Norm(), 0, tol) << a.x << "," << a.y << " vs " << b.x << "," << b.y;
}

// Quarter of the unit circle from (1,0) to (0,1), as an exact rational quadratic. Points are
// stored already multiplied by their weights, so the middle one, stored as (h,h) with weight h,
// stands for the corner (1,1).
std::unique_ptr<KvYtx> QuarterCircle()
{
    const double h = std::sqrt(2.0) / 2;
    return Spline(2, { 0, 0, 0 }, 1, { { 1, 0, 0 }, { h, h, 0 }, { 0, 1, 0 } }, { 1, h, 1 });
}

} // namespace

TEST(NurbsCurve, Evaluation)
{
    const auto bezier = Spline(3, { 0, 0, 0, 0 }, 1, kBezier);
    EXPECT_EQ(bezier->Type(), 5);
    EXPECT_EQ(bezier->startparam(), 0);
    EXPECT_EQ(bezier->endParam(), 1);
    EXPECT_EQ(bezier->loop(), 0);
    Kv3D P;
    ASSERT_EQ(bezier->CalcParam(0.5, P), 0);
    // At 0.5 the four cubic Bernstein weights are 1/8, 3/8, 3/8 and 1/8, which gives the point
    // (1.5, 1.5).
    ExpectNear(P, (kBezier[0] + kBezier[1] * 3 + kBezier[2] * 3 + kBezier[3]) / 8, 1e-12);
    for (const double t : { 0.0, 0.2, 0.7, 1.0 }) {
        Kv3D D[3];
        Kv3D Pw;
        double w = 0;
        // The second argument is the highest derivative order, so order 2 fills three entries:
        // point, first and second derivative.
        ASSERT_EQ(bezier->CalcParam(t, 2, D), 0);
        ASSERT_EQ(bezier->calcHomogeneous(t, Pw, w), 0);
        ExpectNear(D[0], Pw / w, 1e-12);
    }

    // Periodic: a full shift later the same point; nine shifts away no point.
    const auto periodic = Spline(3, { 0, 1, 2, 3, 4 }, 5,
        { { 0, 0, 0 }, { 2, 0, 0 }, { 3, 2, 0 }, { 1, 3, 0 }, { -1, 1, 0 } });
    // loop() gives the length of the period, here the shift of 5, where the Bezier curve above
    // gave 0 for not being periodic.
    EXPECT_EQ(periodic->loop(), 5);
    Kv3D Q;
    ASSERT_EQ(periodic->CalcParam(1.3, P), 0);
    ASSERT_EQ(periodic->CalcParam(1.3 + 5, Q), 0);
    ExpectNear(P, Q, 1e-12);
    EXPECT_EQ(periodic->CalcParam(1.3 + 45, Q), -1);

    // Only what was asked for is written.
    Kv3D three[3] = { { 7, 7, 7 }, { 7, 7, 7 }, { 7, 7, 7 } };
    // Order 3 is refused even though the array has fewer entries than it would need, and the 7s
    // show that the refusal comes before the first write.
    EXPECT_EQ(bezier->CalcParam(0.5, 3, three), -1);
    EXPECT_EQ(three[0], Kv3D(7, 7, 7));
    Kv3D one[1];
    // The array has room for one point only, so writing a derivative as well would run past its
    // end.
    ASSERT_EQ(bezier->CalcParam(0.5, 0, one), 0);
    ExpectNear(one[0], (kBezier[0] + kBezier[1] * 3 + kBezier[2] * 3 + kBezier[3]) / 8, 1e-12);
}

TEST(NurbsCurve, RationalCircle)
{
    const auto arc = QuarterCircle();
    ASSERT_TRUE(arc->Rational());
    const double h = 1e-5;
    for (int i = 0; i <= 20; ++i) {
        // t runs from 0.02 to 0.98, so t - h and t + h both stay inside the domain of 0 to 1.
        const double t = 0.02 + 0.96 * i / 20;
        Kv3D D[3];
        ASSERT_EQ(arc->CalcParam(t, 2, D), 0);
        EXPECT_NEAR(D[0].Norm(), 1, 1e-12);
        Kv3D before[3];
        Kv3D after[3];
        arc->CalcParam(t - h, 2, before);
        arc->CalcParam(t + h, 2, after);
        ExpectNear(D[1], (after[0] - before[0]) / (2 * h), 1e-6);
        // The second derivative is compared with a difference of first derivatives. A second
        // difference of points would divide rounding errors near 1e-16 by h squared, 1e-10, and
        // use up the whole tolerance of 1e-6.
        ExpectNear(D[2], (after[1] - before[1]) / (2 * h), 1e-6);
    }
    EXPECT_NEAR(arc->Weight(1), std::sqrt(2.0) / 2, 1e-15);
    // Dividing the stored (h,h) by its weight h gives back the corner where the end tangents meet.
    ExpectNear(arc->ControlPointGeom(1), Kv3D(1, 1, 0), 1e-12);
}

TEST(NurbsCurve, ValidationAndData)
{
    // Equal weights fold into the points.
    const auto doubled = Spline(3, { 0, 0, 0, 0 }, 1,
        { kBezier[0] * 2, kBezier[1] * 2, kBezier[2] * 2, kBezier[3] * 2 }, { 2, 2, 2, 2 });
    EXPECT_FALSE(doubled->Rational());
    Kv3D P;
    doubled->CalcParam(0.5, P);
    ExpectNear(P, (kBezier[0] + kBezier[1] * 3 + kBezier[2] * 3 + kBezier[3]) / 8, 1e-12);
    long status = 0;
    // A single weight of 1e-10 is enough for a refusal. Passing the address of status keeps the
    // helper from expecting 0.
    const auto light = Spline(3, { 0, 0, 0, 0 }, 1, kBezier, { 1, 1e-10, 1, 1 }, &status);
    EXPECT_EQ(status, 2102);
    // A refused spline is left without knots, so it must not be evaluated.
    EXPECT_EQ(light->knots, nullptr);

    // The weights go with the points they multiply.
    auto plain = Spline(3, { 0, 0, 0, 0 }, 1, kBezier);
    auto rational = QuarterCircle();
    // From here on the names are crossed: plain holds the quarter circle and rational holds the
    // plain cubic, which is why rational is the one that can be packed below.
    plain->SwapDataWith(*rational);
    EXPECT_TRUE(plain->Rational());
    EXPECT_FALSE(rational->Rational());
    plain->CalcParam(0.3, P);
    EXPECT_NEAR(P.Norm(), 1, 1e-12);

    // The record: a plain spline comes back as it was; a rational one is not packed.
    std::vector<unsigned char> buffer(rational->PackingSize());
    unsigned char* cursor = buffer.data();
    ASSERT_EQ(rational->Pack(cursor), 0);
    // Pack moves the cursor past what it wrote, and that distance has to agree with PackingSize,
    // which callers use to size the buffer.
    EXPECT_EQ(cursor - buffer.data(), rational->PackingSize());
    // The reading constructor expects the bytes after the first four, so the reader starts at
    // offset 4 and not at the start of the record.
    unsigned char* reader = buffer.data() + 4;
    KvYtx back(reader, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(back.startparam(), rational->startparam());
    EXPECT_EQ(back.endParam(), rational->endParam());
    EXPECT_EQ(back.Degree(), 3);
    ASSERT_EQ(back.ControlPointCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(back.ControlPointGeom(i), kBezier[i]);
    // The eight extra bytes keep the buffer from being empty whatever PackingSize returns for a
    // spline that is not packed, so the cursor has real storage to point at.
    std::vector<unsigned char> none(plain->PackingSize() + 8, 0xAB);
    cursor = none.data();
    EXPECT_EQ(plain->Pack(cursor), -1);
    EXPECT_EQ(cursor, none.data());

    // A record whose knot and point counts differ makes no spline.
    const auto five = Spline(1, { 0, 1, 2, 3, 4 }, 5, { {}, {}, {}, {}, {} });
    buffer.assign(rational->PackingSize(), 0);
    cursor = buffer.data();
    ASSERT_EQ(rational->Pack(cursor), 0);
    // This keeps the cubic's record up to the end of its four 8-byte knots, 4 + 24 + 16 + 32 = 76
    // bytes, and drops its points.
    std::vector<unsigned char> mixed(buffer.begin(), buffer.begin() + 4 + 24 + 16 + 8 * 4);
    std::vector<unsigned char> points(five->PackingSize());
    unsigned char* p = points.data();
    five->Pack(p);
    // The other record has five knots, so its points begin 8 bytes later, at 84. Appending them
    // gives a record with four knots followed by five points.
    const size_t pointsAt = 4 + 24 + 16 + 8 * 5;
    mixed.insert(mixed.end(), points.begin() + pointsAt, points.end());
    reader = mixed.data() + 4;
    KvYtx broken(reader, status);
    EXPECT_EQ(status, 2102);
    EXPECT_EQ(broken.points, nullptr);
}

TEST(NurbsCurve, MonotoneFunctionThroughSamples)
{
    const auto list = [](std::initializer_list<double> v) {
        KvSxXz a;
        for (const double x : v)
            a.Add(x);
        return a;
    };
    long status = 0;
    // The second interval is the demanding one: the function rises 1 over a width of 2, a mean
    // slope of 0.5, yet it leaves with slope 1.5 and arrives with 0.2, and it must not turn back
    // in between.
    KvLxHs f(list({ 0, 1, 3 }), list({ 0, 2, 3 }), list({ 1, 1.5, 0.2 }), status);
    ASSERT_EQ(status, 0);
    const double xs[] = { 0, 1, 3 };
    const double ys[] = { 0, 2, 3 };
    const double ss[] = { 1, 1.5, 0.2 };
    for (int i = 0; i < 3; ++i) {
        double value = 0;
        double slope = 0;
        ASSERT_EQ(f.CalcParam(xs[i], value, slope), 0);
        EXPECT_NEAR(value, ys[i], 1e-12);
        EXPECT_NEAR(slope, ss[i], 1e-9);
    }
    double previous = -1;
    for (int k = 0; k <= 200; ++k) {
        double value = 0;
        ASSERT_EQ(f.CalcParam(3.0 * k / 200, value), 0);
        // The first sample has no predecessor. After that each value must be strictly greater than
        // the last, so even a flat stretch fails.
        if (k > 0) {
            EXPECT_GT(value, previous);
        }
        previous = value;
    }
    double clamped = 0;
    // An argument past the last abscissa is not an error: 7 is treated as 3 and gives the end
    // value 3.
    ASSERT_EQ(f.CalcParam(7, clamped), 0);
    EXPECT_NEAR(clamped, 3, 1e-12);
    std::unique_ptr<KvSxHs> copy(f.Clone());
    double again = 0;
    ASSERT_EQ(copy->CalcParam(2, again), 0);

    KvLxHs backwards(list({ 0, 1 }), list({ 1, 0 }), list({ 1, 1 }), status);
    EXPECT_EQ(status, 2100);
    // The ordinates rise here, but a slope of 0 at one sample is refused just like the falling
    // ordinates above.
    KvLxHs flat(list({ 0, 1 }), list({ 0, 1 }), list({ 0, 1 }), status);
    EXPECT_EQ(status, 2100);
}

namespace {

KvDSz Points(const std::vector<Kv3D>& p)
{
    KvDSz points;
    for (const Kv3D& q : p)
        points.Add(q);
    return points;
}

KvSxXz Values(const std::vector<double>& v)
{
    KvSxXz list;
    for (const double x : v)
        list.Add(x);
    return list;
}

} // namespace

TEST(NurbsCurve, Interpolation)
{
    long status = 0;
    KvDSz two = Points({ { 0, 0, 0 }, { 2, 1, 0 } });
    KvSxXz twoAt = Values({ 0, 1 });
    KvYtx line(two, twoAt, false, status);
    ASSERT_EQ(status, 0);
    // The degree follows the number of points: two give a line, three a parabola, and from four on
    // the curve is cubic with one control point for each data point.
    EXPECT_EQ(line.Degree(), 1);
    EXPECT_EQ(line.ControlPointGeom(1), Kv3D(2, 1, 0));

    KvDSz three = Points({ { 0, 0, 0 }, { 1, 2, 0 }, { 3, 0, 0 } });
    KvSxXz threeAt = Values({ 0, 0.5, 1 });
    KvYtx parabola(three, threeAt, false, status);
    ASSERT_EQ(status, 0);
    // Solving the parabola for its middle control point so that it passes the second point at 0.5
    // gives 2 * (1,2) - (1.5,0) = (0.5,4). Check: (0 + 2 * 0.5 + 3) / 4 = 1 and 2 * 4 / 4 = 2.
    ExpectNear(parabola.ControlPointGeom(1), three[1] * 2 - (three[0] + three[2]) / 2, 1e-12);

    // Eight points at chord-length parameters, and four (one Bezier piece).
    std::vector<Kv3D> wave;
    for (int i = 0; i < 8; ++i)
        wave.push_back({ i * 1.0, std::sin(i * 0.9), 0 });
    for (const int count : { 4, 8 }) {
        KvDSz data = Points(std::vector<Kv3D>(wave.begin(), wave.begin() + count));
        std::vector<double> at { 0 };
        // Each parameter adds the distance to the previous point, so the list rises strictly as
        // long as neighbouring points differ.
        for (int i = 1; i < count; ++i)
            at.push_back(at.back() + (data[i] - data[i - 1]).Norm());
        KvSxXz params = Values(at);
        KvYtx fit(data, params, false, status);
        ASSERT_EQ(status, 0) << count;
        EXPECT_EQ(fit.ControlPointCount(), count);
        for (int i = 0; i < count; ++i) {
            Kv3D P;
            ASSERT_EQ(fit.CalcParam(at[i], P), 0);
            ExpectNear(P, data[i], 1e-9);
        }
    }

    // Periodic through eight points of a circle and the closing copy.
    std::vector<Kv3D> ring;
    std::vector<double> ringAt;
    // Nine points go in with parameters 0 to 8. The last repeats the first up to rounding, and its
    // parameter sets the period of 8.
    for (int i = 0; i <= 8; ++i) {
        ring.push_back({ 5 * std::cos(i * M_PI / 4), 5 * std::sin(i * M_PI / 4), 0 });
        ringAt.push_back(i);
    }
    KvDSz ringPoints = Points(ring);
    KvSxXz ringParams = Values(ringAt);
    KvYtx closed(ringPoints, ringParams, true, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(closed.loop(), 8);
    for (int i = 0; i < 8; ++i) {
        Kv3D P;
        ASSERT_EQ(closed.CalcParam(i, P), 0);
        ExpectNear(P, ring[i], 1e-9);
    }
    Kv3D a[3];
    Kv3D b[3];
    // The two parameters lie just inside either end of the period, so equal derivatives there show
    // that the seam is smooth up to second order.
    closed.CalcParam(1e-12, 2, a);
    closed.CalcParam(8 - 1e-12, 2, b);
    ExpectNear(a[1], b[1], 1e-9);
    ExpectNear(a[2], b[2], 1e-6);

    // Three points are too few for a closed curve. This and a parameter list shorter than the
    // point list give 2100, while a repeated parameter gives 2102 and leaves the spline without
    // points.
    KvYtx tooFew(three, threeAt, true, status);
    EXPECT_EQ(status, 2100);
    KvDSz five = Points({ {}, { 1, 0, 0 }, { 2, 1, 0 }, { 3, 0, 0 }, { 4, 1, 0 } });
    KvSxXz repeated = Values({ 0, 1, 1, 2, 3 });
    KvYtx stalled(five, repeated, false, status);
    EXPECT_EQ(status, 2102);
    EXPECT_EQ(stalled.points, nullptr);
    KvDSz four = Points({ {}, { 1, 0, 0 }, { 2, 1, 0 }, { 3, 0, 0 } });
    KvSxXz short3 = Values({ 0, 1, 2 });
    KvYtx shortOf(four, short3, false, status);
    EXPECT_EQ(status, 2100);
}

TEST(NurbsCurve, PartsReexpressionAndApproximation)
{
    long status = 0;
    auto* points = new KvKzDXz(4, status);
    KvYtx none(nullptr, points, nullptr, status);
    EXPECT_EQ(status, 2100);
    // With null knots the constructor refuses before taking the points, so they still belong to
    // the test. In the mismatch below, where both arrays are present, the constructor has them
    // even though it fails, and deleting them here would free them twice.
    delete points;
    auto* knots = new KvCZSz(3, 4, status);
    auto* three = new KvKzDXz(3, status);
    KvYtx mismatch(knots, three, nullptr, status);
    EXPECT_EQ(status, 2102);

    const auto cubic = Spline(3, { 0, 0, 0, 0, 1, 2 }, 3,
        { { 0, 0, 0 }, { 1, 2, 0 }, { 2, -1, 0 }, { 3, 3, 0 }, { 4, 0, 0 }, { 5, 1, 0 } });
    // Asking for the degree the spline already has must copy the control points exactly. Degree 0
    // is refused with 2100.
    KvYtx same(*cubic, 3, status);
    ASSERT_EQ(status, 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(same.ControlPointGeom(i), cubic->ControlPointGeom(i));
    KvYtx zero(*cubic, 0, status);
    EXPECT_EQ(status, 2100);
    KvYtx raised(*cubic, 4, status);
    ASSERT_EQ(status, 0);
    KvYtx bezier(*cubic, KvCZSz::BEZIER, status);
    ASSERT_EQ(status, 0);
    // The raised and the Bezier form have other control points and knots than the cubic, so all
    // three are compared by evaluating at the same parameters from 0 to 3.
    for (int i = 0; i <= 50; ++i) {
        const double t = 3.0 * i / 50;
        Kv3D P;
        Kv3D Q;
        Kv3D R;
        cubic->CalcParam(t, P);
        raised.CalcParam(t, Q);
        bezier.CalcParam(t, R);
        ExpectNear(P, Q, 1e-9);
        ExpectNear(P, R, 1e-9);
    }

    // Approximations: a straight segment exactly, a quarter circle within the tolerance.
    KvYtx line(*Spline(1, { 0, 0 }, 1, { { 0, 0, 0 }, { 4, 2, 0 } }), 1, status);
    // Passing the curve as its base class selects the constructor that approximates within a
    // tolerance. As a KvYtx it would also match the constructors above, whose second argument is a
    // degree or a form.
    KvYtx straight(static_cast<KvQx&>(line), 0.01, status);
    ASSERT_EQ(status, 0);
    for (int i = 0; i < straight.ControlPointCount(); ++i) {
        const Kv3D C = straight.ControlPointGeom(i);
        // The segment runs from (0,0) to (4,2), where 2x = 4y. If each control point lies on that
        // line, so does the whole curve.
        EXPECT_NEAR(C.x * 2 - C.y * 4, 0, 1e-12);
    }
    auto arc = QuarterCircle();
    KvYtx round(static_cast<KvQx&>(*arc), 1e-4, status);
    ASSERT_EQ(status, 0);
    for (int i = 0; i <= 200; ++i) {
        Kv3D P;
        // The samples are spread over the result's own domain, so the check does not depend on the
        // approximation keeping the parameters of the arc.
        round.CalcParam(round.startparam() + (round.endParam() - round.startparam()) * i / 200, P);
        EXPECT_NEAR(P.Norm(), 1, 1e-4);
    }

    // Least squares of data on a cubic with its knots gives the cubic back.
    std::vector<Kv3D> samples;
    std::vector<double> at;
    for (int i = 0; i <= 30; ++i) {
        const double t = 3.0 * i / 30;
        Kv3D P;
        cubic->CalcParam(t, P);
        samples.push_back(P);
        at.push_back(t);
    }
    KvDSz data = Points(samples);
    KvSxXz params = Values(at);
    // Each break is listed once, although the cubic itself stores 0 four times. The 31 samples are
    // ample for its six control points.
    KvSxXz knotList = Values({ 0, 1, 2, 3 });
    KvYtx fitted(data, params, knotList, false, status);
    ASSERT_EQ(status, 0);
    for (int i = 0; i <= 50; ++i) {
        const double t = 3.0 * i / 50;
        Kv3D P;
        Kv3D Q;
        cubic->CalcParam(t, P);
        fitted.CalcParam(t, Q);
        ExpectNear(P, Q, 1e-9);
    }
}

TEST(NurbsCurve, HomogeneousRecordsAndSpans)
{
    long status = 0;
    KvKzDXz left(3, status);
    KvKzDXz right(3, status);
    for (int i = 0; i < 3; ++i) {
        left[i] = Kv3D(i, 0, 0);
        right[i] = Kv3D(i + 4, 2, 0);
    }
    KvSxXz weights;
    for (const double w : { 1.0, 2.0, 3.0 })
        weights.Add(w);
    KvKzDdXz a(left, &weights);
    const KvKzDdXz b(right, &weights);
    // Joining with a merge turns the last record of a and the first of b into one, so 3 + 3
    // records become 5.
    ASSERT_EQ(a.JoinWith(b, true), 0);
    ASSERT_EQ(a.Count(), 5);
    // A record holds x, y, z and then the weight. The merged one is the mean of its two sources: x
    // is (2 + 4) / 2 = 3, y is (0 + 2) / 2 = 1 and the weight is (3 + 1) / 2 = 2.
    EXPECT_EQ(a.records[2]->values[0], 3);
    EXPECT_EQ(a.records[2]->values[1], 1);
    EXPECT_EQ(a.records[2]->values[3], 2);
    // The list is newly made for the caller, who has to delete it; the same goes for GetPoints
    // below.
    std::unique_ptr<KvSxXz> w(a.GetWeights());
    EXPECT_EQ(w->values[4], 3);

    // Refinement: each result record a weighted sum of consecutive records.
    KvJz M(2, 3, 0);
    // The first column of a row is the index of the first record used and the others are factors.
    // Row 0 takes half of records 0 and 1, so x is 0.5 * 0 + 0.5 * 1 = 0.5. Row 1 takes record 3
    // whole, which is (5,2,0).
    M(0, 0) = 0;
    M(0, 1) = 0.5;
    M(0, 2) = 0.5;
    M(1, 0) = 3;
    M(1, 1) = 1;
    M(1, 2) = 0;
    const KvKzDdXz refined = a * M;
    ASSERT_EQ(refined.Count(), 2);
    EXPECT_EQ(refined.records[0]->values[0], 0.5);
    EXPECT_EQ(refined.records[1]->values[0], 5);
    std::unique_ptr<KvKzDXz> p(refined.GetPoints());
    EXPECT_EQ((*p)[1], Kv3D(5, 2, 0));

    // Replacing the records frees the old ones (the leak checker watches).
    KvKzDdXz room(4, 3);
    room.MakeRoom(6, 4);
    EXPECT_EQ(room.Count(), 6);
    EXPECT_EQ(room.records[0]->length, 4);
    // With true the records are moved, not copied, so room ends up with none and only stolen frees
    // them.
    KvKzDdXz stolen(room, true);
    EXPECT_EQ(stolen.Count(), 6);
    EXPECT_EQ(room.Count(), 0);

    // A span appended at the end, and the periodic spline through given knots.
    auto line = Spline(1, { 0, 0 }, 1, { { 0, 0, 0 }, { 1, 0, 0 } });
    Kv3D next(1, 1, 0);
    // The new span runs from parameter 1 to 2 and from (1,0) to the given point (1,1), so 1.5
    // falls halfway up at (1, 0.5).
    ASSERT_EQ(line->AddSpan(2, next), 0);
    EXPECT_EQ(line->endParam(), 2);
    Kv3D P;
    ASSERT_EQ(line->CalcParam(1.5, P), 0);
    ExpectNear(P, Kv3D(1, 0.5, 0), 1e-12);

    KvCZSz knots(3, 8, status);
    for (int i = 0; i < 8; ++i)
        knots.Set(i, i);
    // Index 8 is the closing entry after the eight stored knots, so the period is 8. The point
    // list in turn repeats its first point at the end.
    knots.Set(8, 8);
    KvDSz ring;
    for (int i = 0; i <= 8; ++i)
        ring.Add(Kv3D(5 * std::cos(i * M_PI / 4), 5 * std::sin(i * M_PI / 4), 0));
    KvYtx* periodic = nullptr;
    ASSERT_EQ(GetPeriodicSpline(&knots, &ring, periodic), 0);
    // The function allocates the spline and returns it through the reference, so ownership is
    // taken as soon as the call has succeeded.
    std::unique_ptr<KvYtx> owned(periodic);
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(owned->CalcParam(i, P), 0);
        ExpectNear(P, ring[i], 1e-9);
    }
}

TEST(NurbsCurve, PeriodicLeastSquares)
{
    long status = 0;
    KvCZSz knots(3, 8, status);
    for (int i = 0; i < 8; ++i)
        knots.Set(i, i);
    knots.Set(8, 8);
    KvDSz ring;
    for (int i = 0; i <= 8; ++i)
        ring.Add(Kv3D(5 * std::cos(i * M_PI / 4), 3 * std::sin(i * M_PI / 4), 0));
    KvYtx* closed = nullptr;
    ASSERT_EQ(GetPeriodicSpline(&knots, &ring, closed), 0);
    std::unique_ptr<KvYtx> owned(closed);
    KvDSz data;
    KvSxXz params;
    for (int i = 0; i < 40; ++i) {
        // The parameters are 0.05, 0.25 and so on up to 7.85, so they cover the whole period
        // without touching an integer knot.
        const double t = 8.0 * i / 40 + 0.05;
        Kv3D P;
        owned->CalcParam(t, P);
        data.Add(P);
        params.Add(t);
    }
    KvSxXz knotList;
    // The closing value 8 belongs in the list too: nine values describe the eight spans of the
    // period.
    for (int i = 0; i <= 8; ++i)
        knotList.Add(i);
    KvYtx fitted(data, params, knotList, true, status);
    ASSERT_EQ(status, 0);
    for (int i = 0; i < 50; ++i) {
        const double t = 8.0 * i / 50;
        Kv3D P;
        Kv3D Q;
        owned->CalcParam(t, P);
        fitted.CalcParam(t, Q);
        ExpectNear(P, Q, 1e-9);
    }
}

namespace {

// Keeps each point with its parameter in the order of arrival, so the two vectors always have the
// same length.
struct Samples : KvHC {
    long Accept(const Kv3D& p, double t) override
    {
        points.push_back(p);
        params.push_back(t);
        return 0;
    }
    std::vector<Kv3D> points;
    std::vector<double> params;
};

void ExpectOnCurve(const KvYtx& spline, const Samples& s)
{
    for (size_t i = 0; i < s.points.size(); ++i) {
        Kv3D P;
        // ASSERT leaves only this helper on failure; the test that called it goes on.
        ASSERT_EQ(spline.CalcParam(s.params[i], P), 0);
        ExpectNear(P, s.points[i], 1e-12);
        if (i > 0) {
            // Equal neighbours are allowed because the end of one span and the start of the next
            // can arrive as two points with the same parameter.
            EXPECT_GE(s.params[i], s.params[i - 1]);
        }
    }
}

} // namespace

TEST(NurbsCurve, Tessellation)
{
    const auto straight = Spline(3, { 0, 0, 0, 0, 1 }, 2, { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 3, 0, 0 }, { 4, 0, 0 } });
    Samples s;
    ASSERT_EQ(straight->linear(1e-3, nullptr, s), 0);
    ExpectOnCurve(*straight, s);
    std::vector<double> distinct(s.params.begin(), s.params.end());
    // unique removes only adjacent repeats, which is enough because ExpectOnCurve has shown that
    // the parameters do not decrease. Being straight, the two spans need no points besides their
    // ends.
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_EQ(distinct, (std::vector<double> { 0, 1, 2 }));

    const auto polyline = Spline(1, { 0, 1, 2 }, 3, { { 0, 0, 0 }, { 1, 1, 0 }, { 2, 0, 0 } });
    Samples v;
    ASSERT_EQ(polyline->linear(1e-3, nullptr, v), 0);
    // Each knot after the start arrives twice, the last one included, so three spans give seven
    // entries.
    EXPECT_EQ(v.params, (std::vector<double> { 0, 1, 1, 2, 2, 3, 3 }));

    // A C0 knot at 1: the second half starts with the knot point.
    const auto kinked = Spline(3, { 0, 0, 0, 0, 1, 1, 1 }, 2,
        { { 0, 0, 0 }, { 1, 2, 0 }, { 2, 2, 0 }, { 3, 0, 0 }, { 4, -2, 0 }, { 5, -2, 0 }, { 6, 0, 0 } });
    Samples k;
    ASSERT_EQ(kinked->linear(1e-3, nullptr, k), 0);
    ExpectOnCurve(*kinked, k);
    // The search is for exactly 1.0, so a point merely close to the knot does not count.
    EXPECT_NE(std::find(k.params.begin(), k.params.end(), 1.0), k.params.end());

    // A wild zig-zag of 1640 points stays within the chord cap.
    std::vector<double> knots { 0, 0, 0, 0 };
    std::vector<Kv3D> zigzag;
    for (int i = 0; i < 1640; ++i) {
        zigzag.push_back({ i * 1.0, (i % 2) * 1000.0, 0 });
        // The first four knots are zeros, and points 4 to 1639 add the knots 1 to 1636. That makes
        // 1640 knots for 1640 points, and the shift of 1637 closes a domain of 1637 spans.
        if (i >= 4)
            knots.push_back(i - 3);
    }
    const auto wild = Spline(3, knots, 1637, zigzag);
    Samples z;
    ASSERT_EQ(wild->linear(1e-9, nullptr, z), 0);
    // The integer division 32767 / 6560 gives 4 chords for each span, so the limit is 1637 * 4 + 2
    // = 6550 points, however small the tolerance is.
    EXPECT_LE(z.points.size(), size_t(1637) * (32767 / (4 * 1640)) + 2);
}

TEST(NurbsCurve, ExtentsPointTestAndNearest)
{
    auto bezier = Spline(3, { 0, 0, 0, 0 }, 1, kBezier);
    KvFw loose;
    ASSERT_EQ(bezier->getExtents(0, 0, loose, nullptr), 0);
    // With 0 as first argument the box is that of the control points, so ymax is 3 from the point
    // (1,3), which the curve itself never reaches.
    EXPECT_EQ(loose.ymax, 3);
    EXPECT_EQ(loose.xmax, 3);
    KvFw tight;
    ASSERT_EQ(bezier->getExtents(1, 0, tight, nullptr), 0);
    // With 1 the box fits the curve. Its height is y = 9t - 15t^2 + 6t^3, whose slope vanishes at
    // t of about 0.3924, where y is about 1.58446.
    EXPECT_NEAR(tight.ymax, 1.58446, 5e-6);
    EXPECT_NEAR(tight.xmax, 3, 1e-12);
    EXPECT_NEAR(tight.ymin, 0, 1e-12);
    KvFw upward;
    ASSERT_EQ(bezier->UpdateDirectionExtents(Kv3D(0, 1, 0), upward, nullptr), 0);
    EXPECT_NEAR(upward.ymax, 1.58446, 5e-6);

    const double tol = 0.01;
    Kv3D P;
    Kv3D D;
    bezier->CalcParam(0.3, P, D);
    // The tangent turned a quarter and scaled to length 1. Moving along it changes the distance to
    // the curve by the chosen amount, so half the tolerance must hit and twice the tolerance must
    // miss.
    const Kv3D normal = Kv3D(-D.y, D.x, 0) / D.Norm();
    EXPECT_TRUE(bezier->pointTest(P + normal * (0.5 * tol), tol));
    EXPECT_FALSE(bezier->pointTest(P + normal * (2 * tol), tol));

    std::vector<double> knots { 0, 0, 0, 0 };
    std::vector<Kv3D> wave;
    for (int i = 0; i < 24; ++i) {
        wave.push_back({ i * 1.0, std::sin(i * 0.7) * 3, 0 });
        if (i >= 4)
            knots.push_back(i - 3);
    }
    const auto large = Spline(3, knots, 21, wave);
    for (const double at : { 0.5, 7.25, 13.9 }) {
        Kv3D on;
        large->CalcParam(at, on);
        Kv3D foot;
        double t = 0;
        double dist = 0;
        ASSERT_EQ(large->clacBack(on, foot, t, dist, 1e-9, 1e30), 0);
        // The x values of the control points increase, so the curve does not return to a place it
        // has passed, and the parameter found has to be the one the point came from.
        EXPECT_NEAR(t, at, 1e-9);
        EXPECT_LT(dist, 1e-9);
    }
}

namespace {

// A closed cubic through eight points of a circle of radius 5, at the parameters 0 to 7 with
// period 8. Between those points it only comes close to the circle, so tests against the radius
// need some tolerance.
std::unique_ptr<KvYtx> RingSpline()
{
    long status = 0;
    KvCZSz knots(3, 8, status);
    for (int i = 0; i < 8; ++i)
        knots.Set(i, i);
    knots.Set(8, 8);
    KvDSz ring;
    for (int i = 0; i <= 8; ++i)
        ring.Add(Kv3D(5 * std::cos(i * M_PI / 4), 5 * std::sin(i * M_PI / 4), 0));
    KvYtx* out = nullptr;
    EXPECT_EQ(GetPeriodicSpline(&knots, &ring, out), 0);
    return std::unique_ptr<KvYtx>(out);
}

} // namespace

TEST(NurbsCurve, InterceptsAndServices)
{
    auto ring = RingSpline();
    struct Case {
        Kv3D origin;
        Kv3D direction;
        int parity;
    };
    // The number of crossings of a ray is odd when it starts inside the ring. The first starts at
    // the centre; the second passes about 1 from the centre and goes in and out again; the third
    // points away and misses.
    for (const Case& c : { Case { {}, { 1, 0.3, 0 }, 1 }, Case { { 10, 0, 0 }, { -1, 0.1, 0 }, 0 },
             Case { { 10, 0, 0 }, { 1, 0, 0 }, 0 } }) {
        KvSx ray(c.origin, c.direction);
        int count = 0;
        ASSERT_EQ(ring->UpdateIntercepts(&ray, count), 0);
        EXPECT_EQ(count % 2, c.parity) << c.origin.x;
    }
    Kv3D onCurve;
    ring->CalcParam(0.5, onCurve);
    // The ray starts on the ring and points outward, and the starting point itself is not counted
    // as a crossing.
    KvSx fromCurve(onCurve, Kv3D(1, 0, 0));
    int count = 0;
    ASSERT_EQ(ring->UpdateIntercepts(&fromCurve, count), 0);
    EXPECT_EQ(count, 0);
    KvUndX across(Kv3D(0, 0.3, 0), Kv3D(1, 0, 0));
    // The nearest values start at plus and minus 1e30 and the farthest at 0, so that a first hit
    // on either side replaces them.
    double nearPos = 1e30;
    double farPos = 0;
    double nearNeg = -1e30;
    double farNeg = 0;
    ASSERT_EQ(ring->UpdateIntercepts(&across, 0, &nearPos, &farPos, &nearNeg, &farNeg), 0);
    // On a true circle the hits would lie at the square root of 25 - 0.09, about 4.99, to either
    // side. With one hit on the positive side, nearest and farthest there are the same number.
    EXPECT_NEAR(nearPos, 5, 0.1);
    EXPECT_EQ(farPos, nearPos);
    EXPECT_NEAR(nearNeg, -5, 0.1);
    for (const double u : { nearPos, nearNeg }) {
        Kv3D X;
        across.CalcParam(u, X);
        Kv3D F;
        double tX = 0;
        double d = 0;
        ASSERT_EQ(ring->clacBack(X, F, tX, d, 1e-9, 1e30), 0);
        EXPECT_LT(d, 1e-6);
    }

    // The foot from a point outside, the search kept within the period.
    Kv3D foot;
    double t = 0;
    ASSERT_EQ(ring->PerpendicularThru(Kv3D(8, 3, 0), Kv3D(8, 3, 0), foot, t), 0);
    Kv3D P;
    Kv3D D;
    ring->CalcParam(t, P, D);
    // The product of the two vectors is a scalar, the part of the offset that runs along the
    // tangent. It vanishes when the foot is perpendicular below the point.
    EXPECT_NEAR(((Kv3D(8, 3, 0) - foot) * D) / D.Norm(), 0, 1e-6);

    auto arc = QuarterCircle();
    EXPECT_EQ(arc->AdmitOffset(0.5, 0, nullptr), 0);
    // The arc has radius 1, and a positive offset goes toward its centre. 0.5 still fits, 2 would
    // pass the centre and is refused with 2105, and -2 goes outward where nothing limits it.
    EXPECT_EQ(arc->AdmitOffset(2, 0, nullptr), 2105);
    EXPECT_EQ(arc->AdmitOffset(-2, 0, nullptr), 0);
    EXPECT_NEAR(arc->GetLength(0, 1), M_PI / 2, 1e-4);

    double c = 0;
    const auto smooth = Spline(3, { 0, 0, 0, 0, 1 }, 2, { { 0, 0, 0 }, { 1, 2, 0 }, { 2, 2, 0 }, { 3, 1, 0 }, { 4, 0, 0 } });
    // 14 is the answer when no cusp follows. The single knot at 1 keeps this cubic smooth.
    EXPECT_EQ(smooth->NextCusp(0.2, c), 14);
    const auto turning = Spline(3, { 0, 0, 0, 0, 1, 1, 1 }, 2,
        { { 0, 0, 0 }, { 1, 2, 0 }, { 2, 2, 0 }, { 3, 0, 0 }, { 4, 2, 0 }, { 5, 2, 0 }, { 6, 0, 0 } });
    EXPECT_EQ(turning->NextCusp(0.2, c), 0);
    // The triple knot at 1 lets the direction jump: the control polygon arrives along (1,-2) and
    // leaves along (1,2).
    EXPECT_EQ(c, 1);

    // Degree-1 lengths: the part asked for, weights or not.
    const auto bend = Spline(1, { 0, 0, 1 }, 2, { { 0, 0, 0 }, { 3, 0, 0 }, { 3, 4, 0 } });
    EXPECT_NEAR(bend->GetLength(0, 2), 7, 1e-12);
    EXPECT_NEAR(bend->GetLength(1, 2), 4, 1e-12);
    const auto weighted = Spline(1, { 0, 0, 1 }, 2, { { 0, 0, 0 }, { 6, 0, 0 }, { 3, 4, 0 } }, { 1, 2, 1 });
    // The middle point is stored as (6,0) with weight 2, which is (3,0), so the path is the same
    // as before. The weights change only the speed along it, and the length stays 3 + 4 = 7.
    EXPECT_NEAR(weighted->GetLength(0, 2), 7, 1e-12);

    // Arc-length copy of a straight cubic; integration outside the knot domain.
    const auto straight = Spline(3, { 0, 0, 0, 0 }, 1, { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 3, 0, 0 } });
    KvQx* out = nullptr;
    ASSERT_EQ(straight->ArcLengthCopy(0.25, 0.75, out), 0);
    std::unique_ptr<KvQx> byLength(out);
    Kv3D start;
    straight->CalcParam(0.25, start);
    // The control points are evenly spaced, so x is 3t and the piece from 0.25 to 0.75 is 1.5
    // long. Its copy is therefore evaluated from 0 to 1.5, and the parameter must equal the
    // distance from the start.
    for (const double s : { 0.0, 0.7, 1.5 }) {
        ASSERT_EQ(byLength->CalcParam(s, P), 0);
        EXPECT_NEAR((P - start).Norm(), s, 1e-6);
    }
    KvSpd speed(straight.get());
    double value = 0;
    EXPECT_EQ(straight->Integrate(speed, -2e-9, 1, value), 2100);
}

TEST(NurbsCurve, SelfIntersection)
{
    // A figure eight through sixteen points, its crossing between spans eight apart.
    long status = 0;
    KvCZSz knots(3, 16, status);
    for (int i = 0; i < 16; ++i)
        knots.Set(i, i);
    knots.Set(16, 16);
    KvDSz eight;
    for (int i = 0; i <= 16; ++i) {
        // The offset of 0.3 keeps the crossing off the interpolated points. It lies where theta is
        // a multiple of pi, at parameters near 7.24 and 15.24.
        const double theta = 2 * M_PI * i / 16 + 0.3;
        eight.Add(Kv3D(5 * std::sin(theta), 3 * std::sin(2 * theta), 0));
    }
    KvYtx* figure = nullptr;
    ASSERT_EQ(GetPeriodicSpline(&knots, &eight, figure), 0);
    std::unique_ptr<KvYtx> owned(figure);
    KvSxXz crossings;
    ASSERT_EQ(owned->SelfIntersect(crossings, 1e-9), 0);
    // A crossing is reported as two entries, the two parameters at which the curve passes the same
    // place.
    ASSERT_EQ(crossings.count, 2);
    Kv3D A;
    Kv3D B;
    owned->CalcParam(crossings[0], A);
    owned->CalcParam(crossings[1], B);
    EXPECT_LT((A - B).Norm(), 1e-6);
    EXPECT_GT(std::fabs(crossings[1] - crossings[0]), 4);

    // A loop within one span is not looked for.
    const auto loop = Spline(3, { 0, 0, 0, 0 }, 1, { { 0, 0, 0 }, { 3, 2, 0 }, { -1, 2, 0 }, { 2, 0, 0 } });
    KvSxXz none;
    ASSERT_EQ(loop->SelfIntersect(none, 1e-9), 0);
    EXPECT_EQ(none.count, 0);

    // An end resting on the curve's own first span.
    const auto hook = Spline(1, { 0, 0, 1, 2, 3 }, 4, { { 0, 0, 0 }, { 4, 0, 0 }, { 4, 2, 0 }, { 2, 2, 0 }, { 2, 0, 0 } });
    KvSxXz touching;
    ASSERT_EQ(hook->SelfIntersect(touching, 1e-9), 0);
    ASSERT_EQ(touching.count, 2);
    // The last point (2,0) lies in the middle of the first segment from (0,0) to (4,0), so the
    // pair is 0.5 on that segment and 4 at the end of the curve.
    EXPECT_NEAR(touching[0], 0.5, 1e-9);
    EXPECT_NEAR(touching[1], 4, 1e-9);
}

TEST(NurbsCurve, KnotsAndTransforms)
{
    const auto cubic = Spline(3, { 0, 0, 0, 0, 1, 2 }, 3,
        { { 0, 0, 0 }, { 1, 2, 0 }, { 2, -1, 0 }, { 3, 3, 0 }, { 4, 0, 0 }, { 5, 1, 0 } });
    long status = 0;
    KvYtx refined(*cubic, status);
    double t = 1.3;
    int index = 0;
    int inserted = 0;
    ASSERT_EQ(refined.InsertKnot(t, 2, index, inserted), 0);
    EXPECT_EQ(inserted, 1);
    // One inserted knot brings one more control point, 6 + 1 = 7, while the curve has to stay as
    // it was at each parameter.
    EXPECT_EQ(refined.ControlPointCount(), 7);
    for (int i = 0; i <= 50; ++i) {
        const double u = 3.0 * i / 50;
        Kv3D P;
        Kv3D Q;
        cubic->CalcParam(u, P);
        refined.CalcParam(u, Q);
        ExpectNear(P, Q, 1e-12);
    }

    // Reversal: the point at K - t is the old point at t; twice gives the spline back.
    KvYtx reversed(*cubic, status);
    ASSERT_EQ(reversed.Reverse(), 0);
    EXPECT_EQ(reversed.startparam(), 0);
    EXPECT_EQ(reversed.endParam(), 3);
    for (const double u : { 0.0, 0.4, 1.7, 3.0 }) {
        Kv3D P;
        Kv3D Q;
        cubic->CalcParam(u, P);
        reversed.CalcParam(3 - u, Q);
        ExpectNear(P, Q, 1e-12);
    }
    ASSERT_EQ(reversed.Reverse(), 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(reversed.ControlPointGeom(i), cubic->ControlPointGeom(i));

    // A rational spline moves and maps point by point.
    auto arc = QuarterCircle();
    KvYtx moved(*arc, status);
    // Stored points carry their weight, so the shift has to be scaled by it as well. The middle
    // point (h,h) with weight h becomes (3h,0), which is (1,1) moved to (3,0); adding the bare
    // shift would distort the arc.
    ASSERT_EQ(moved.Move(Kv3D(2, -1, 0)), 0);
    KvFS turn;
    turn.SetRotation(0.7);
    KvYtx turned(*arc, status);
    ASSERT_EQ(turned.transform(turn), 0);
    for (int i = 0; i <= 10; ++i) {
        const double u = i / 10.0;
        Kv3D P;
        Kv3D Q;
        Kv3D R;
        Kv3D image;
        arc->CalcParam(u, P);
        moved.CalcParam(u, Q);
        turned.CalcParam(u, R);
        turn.DoPoint(P, image);
        ExpectNear(Q, P + Kv3D(2, -1, 0), 1e-12);
        ExpectNear(R, image, 1e-12);
    }

    // Nearly closed: the last control point snaps onto the first.
    const double h = std::sqrt(2.0) / 2;
    const auto open = Spline(2, { 0, 0, 0, 1 }, 2, { { 1, 0, 0 }, { h, h, 0 }, { 0, 1, 0 }, { 2.0002, 0, 0 } }, { 1, h, 1, 2 });
    // The last point is stored as (2.0002,0) with weight 2, so it lies at (1.0001,0), only 1e-4
    // from the start and within the tolerance of 1e-3. Comparing the stored values would find them
    // about 1 apart.
    ASSERT_EQ(open->SnapClosed(1e-3), 0);
    EXPECT_EQ(open->ControlPointGeom(3), open->ControlPointGeom(0));
}

TEST(NurbsCurve, SplitAndSubset)
{
    const auto bezier = Spline(3, { 0, 0, 0, 0 }, 1, kBezier);
    KvQx* left = nullptr;
    KvQx* right = nullptr;
    ASSERT_EQ(bezier->Split(0.5, 2, left, right), 0);
    std::unique_ptr<KvQx> l(left);
    std::unique_ptr<KvQx> r(right);
    ASSERT_TRUE(l && r);
    auto* a = static_cast<KvYtx*>(left);
    auto* b = static_cast<KvYtx*>(right);
    EXPECT_EQ(a->ControlPointCount(), 4);
    EXPECT_EQ(b->ControlPointCount(), 4);
    // period holds the length of the domain, not its end, so the second piece has 0.5 as well
    // although it runs from 0.5 to 1.
    EXPECT_EQ(a->knots->period, 0.5);
    EXPECT_EQ(b->knots->period, 0.5);
    EXPECT_EQ(a->endParam(), 0.5);
    EXPECT_EQ(b->startparam(), 0.5);
    // The second piece begins with four equal knots, which makes it start exactly at its first
    // control point, the one it shares with the first piece.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ((*b->knots)[i], 0.5);
    EXPECT_EQ(a->ControlPointGeom(3), b->ControlPointGeom(0));
    for (int i = 0; i <= 50; ++i) {
        const double u = 0.5 * i / 50;
        Kv3D P;
        Kv3D Q;
        bezier->CalcParam(u, P);
        a->CalcParam(u, Q);
        ExpectNear(P, Q, 1e-12);
        bezier->CalcParam(u + 0.5, P);
        b->CalcParam(u + 0.5, Q);
        ExpectNear(P, Q, 1e-12);
    }
    KvQx* none = nullptr;
    KvQx* copy = nullptr;
    // The second argument picks the side: -1 the left piece, 1 the right, 2 both. A cut 5e-7 from
    // the start leaves no left piece, which still counts as success, and the right piece is then
    // the whole curve.
    ASSERT_EQ(bezier->Split(5e-7, -1, none, copy), 0);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(copy, nullptr);
    ASSERT_EQ(bezier->Split(5e-7, 1, none, copy), 0);
    std::unique_ptr<KvQx> whole(copy);
    ASSERT_TRUE(whole);

    const auto polyline = Spline(1, { 0, 0, 1 }, 2, { { 0, 0, 0 }, { 3, 0, 0 }, { 3, 4, 0 } });
    // The old values of left and right can be overwritten because l and r already own those
    // pieces.
    ASSERT_EQ(polyline->Split(1, 2, left, right), 0);
    std::unique_ptr<KvQx> pl(left);
    std::unique_ptr<KvQx> pr(right);
    Kv3D end;
    Kv3D start;
    pl->GetEndPoint(end);
    pr->GetStartPoint(start);
    EXPECT_EQ(end, Kv3D(3, 0, 0));
    EXPECT_EQ(start, Kv3D(3, 0, 0));

    KvQx* out = nullptr;
    ASSERT_EQ(bezier->Subset(0, 1, out), 0);
    std::unique_ptr<KvQx> full(out);
    ASSERT_TRUE(full);
    // A start of -2e-9 is outside the domain and gives -1, while a range only 5e-7 long is valid
    // but yields no curve: status 0 and a null result.
    EXPECT_EQ(bezier->Subset(-2e-9, 0.5, out), -1);
    ASSERT_EQ(bezier->Subset(0.3, 0.3 + 5e-7, out), 0);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(bezier->Subset(0.2, 0.7, out), 0);
    std::unique_ptr<KvQx> middle(out);
    // The piece keeps the parameters of the curve it was cut from, so both are evaluated at the
    // same u.
    for (const double u : { 0.2, 0.45, 0.7 }) {
        Kv3D P;
        Kv3D Q;
        bezier->CalcParam(u, P);
        middle->CalcParam(u, Q);
        ExpectNear(P, Q, 1e-12);
    }

    // A restriction to nothing keeps the spline.
    KvQx* held = Spline(3, { 0, 0, 0, 0 }, 1, kBezier).release();
    // Success destroys the object the method is called on, so held has to be a bare pointer; a
    // unique_ptr would delete it a second time. Starting replaced at held makes it visible that
    // the refusal sets it to null.
    KvQx* replaced = held;
    EXPECT_EQ(held->ReplaceWithRestriction(0.3, 0.3 + 5e-7, replaced), -1);
    EXPECT_EQ(replaced, nullptr);
    Kv3D P;
    EXPECT_EQ(held->CalcParam(0.5, P), 0);
    ASSERT_EQ(held->ReplaceWithRestriction(0.2, 0.7, replaced), 0);
    // The spline is gone (the sanitizer checks it); its piece takes its place.
    std::unique_ptr<KvQx> piece(replaced);
    EXPECT_EQ(piece->startparam(), 0.2);
}

TEST(NurbsCurve, JoinAndElevate)
{
    long status = 0;
    const auto first = Spline(3, { 0, 0, 0, 0 }, 1, kBezier);
    // Elevation keeps the curve.
    KvYtx raised(*first, status);
    ASSERT_EQ(raised.Elevate(), 0);
    EXPECT_EQ(raised.Degree(), 4);
    for (int i = 0; i <= 20; ++i) {
        Kv3D P;
        Kv3D Q;
        first->CalcParam(i / 20.0, P);
        raised.CalcParam(i / 20.0, Q);
        ExpectNear(P, Q, 1e-12);
    }

    struct Case {
        std::vector<Kv3D> second;
        std::vector<double> weights;
        int secondDegree;
        int points;
    };
    const std::vector<Kv3D> touching { { 3, 0, 0 }, { 4, -2, 0 }, { 5, 1, 0 }, { 6, 0, 0 } };
    const std::vector<Kv3D> apart { { 3.5, 0, 0 }, { 4, -2, 0 }, { 5, 1, 0 }, { 6, 0, 0 } };
    // Touching ends merge, so 4 + 4 points give 7, while a gap of 0.5 keeps all 8. The quadratic
    // is first raised to degree 3 and so counts as four points. In the last case the stored (8,-4)
    // with weight 2 is the same (4,-2) as in the first.
    for (const Case& c : { Case { touching, {}, 3, 7 }, Case { apart, {}, 3, 8 },
             Case { { { 3, 0, 0 }, { 4, -2, 0 }, { 6, 0, 0 } }, {}, 2, 7 },
             Case { { { 3, 0, 0 }, { 8, -4, 0 }, { 5, 1, 0 }, { 6, 0, 0 } }, { 1, 2, 1, 1 }, 3, 7 } }) {
        auto joined = Spline(3, { 0, 0, 0, 0 }, 1, kBezier);
        // The three steps leave one zero for each control point, 1 + 3 = 4 for a cubic and 1 + 2 =
        // 3 for the quadratic. With the shift of 1 each second curve is a single span from 0 to 1.
        std::vector<double> k(c.second.size() - c.secondDegree, 0);
        k.insert(k.end(), c.secondDegree, 0);
        k.resize(c.second.size(), 0);
        auto* other = Spline(c.secondDegree, k, 1, c.second, c.weights).release();
        const bool rational = !c.weights.empty();
        std::unique_ptr<KvYtx> keep(static_cast<KvYtx*>(other->Clone()));
        ASSERT_EQ(joined->JoinWith(other), 0);
        // The joined curve takes over the other one and clears the caller's pointer, which is why
        // it was released from its unique_ptr.
        EXPECT_EQ(other, nullptr);
        EXPECT_EQ(joined->ControlPointCount(), c.points);
        EXPECT_EQ(joined->Rational(), rational);
        // The second curve's range is moved to follow the first, so two ranges of length 1 end at
        // 2.
        EXPECT_EQ(joined->endParam(), 2);
        // Before the joint the first curve is unchanged when nothing was merged.
        for (int i = 0; i < 20; ++i) {
            Kv3D P;
            Kv3D Q;
            first->CalcParam(i / 20.0, P);
            joined->CalcParam(i / 20.0, Q);
            ExpectNear(P, Q, c.points == 8 ? 1e-12 : 0.6);
        }
        if (rational) {
            EXPECT_EQ(joined->Weight(0), 1);
        }
    }

    // Rational ends that coincide as points but not as stored points are merged.
    auto a = Spline(2, { 0, 0, 0 }, 1, { { 0, 0, 0 }, { 1, 1, 0 }, { 4, 0, 0 } }, { 1, 1, 2 });
    auto* b = Spline(2, { 0, 0, 0 }, 1, { { 6, 0, 0 }, { 3, 1, 0 }, { 4, 0, 0 } }, { 3, 1, 1 }).release();
    ASSERT_EQ(a->JoinWith(b), 0);
    // The first curve ends at (4,0) with weight 2 and the second starts at (6,0) with weight 3,
    // both of which are (2,0). The merge leaves 3 + 3 - 1 = 5 points.
    EXPECT_EQ(a->ControlPointCount(), 5);
}

TEST(NurbsCurve, SlicesAtCusps)
{
    auto turning = Spline(3, { 0, 0, 0, 0, 1, 1, 1 }, 2,
        { { 0, 0, 0 }, { 1, 2, 0 }, { 2, 2, 0 }, { 3, 0, 0 }, { 4, 2, 0 }, { 5, 2, 0 }, { 6, 0, 0 } });
    int count = 0;
    KvQx* piece = nullptr;
    ASSERT_EQ(turning->NextSlice(count, piece), 0);
    std::unique_ptr<KvQx> front(piece);
    EXPECT_EQ(front->endParam(), 1);
    // The slice is a new curve up to the cusp, and the spline itself is cut back to begin there,
    // so the next call continues with the rest.
    EXPECT_EQ(turning->startparam(), 1);
    ASSERT_EQ(turning->NextSlice(count, piece), 14);
    // With no cusp left the call returns 14 and gives back the spline itself as the last piece. It
    // is still owned by turning, so it must not go into a second unique_ptr.
    EXPECT_EQ(piece, turning.get());
    EXPECT_EQ(count, 2);
}
