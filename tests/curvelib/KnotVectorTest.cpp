#include "curvelib/KvCZSz.h"
#include "curvelib/KvKzDXz.h"
#include "curvelib/KvPm.h"
#include "curvelib/KvRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

std::vector<double> valuesOf(const KvSxXz& a)
{
    return std::vector<double>(a.values, a.values + a.count);
}

KvCZSz knotsOf(int degree, std::initializer_list<double> stored, double period)
{
    long status = -1;
    KvCZSz k(degree, int(stored.size()), status);
    EXPECT_EQ(status, 0);
    int i = 0;
    for (double v : stored)
        k.Set(i++, v);
    k.Set(k.count, stored.size() ? *stored.begin() + period : period);
    return k;
}

// The clamped cubic [0,0,0,0,1,1,1,1] of four control points.
KvCZSz clampedCubic()
{
    return knotsOf(3, { 0, 0, 0, 0 }, 1);
}

// The uniform periodic [0, 1, 2, 3] of period 4.
KvCZSz periodicCubic()
{
    return knotsOf(3, { 0, 1, 2, 3 }, 4);
}

} // namespace

TEST(KvCZSz, ClampedAndPeriodicRepresentation)
{
    KvCZSz clamped = clampedCubic();
    EXPECT_EQ(clamped.period, 1);
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(clamped.Knot(i), 1) << i;
    int span = -1;
    EXPECT_EQ(clamped.FindSpan(0, span), 0);
    EXPECT_EQ(span, 3);
    EXPECT_EQ(clamped.FindSpan(1, span), 0);
    EXPECT_EQ(span, 3);
    EXPECT_EQ(clamped.FindSpan(-0.5, span), 0);
    EXPECT_EQ(span, 3); // the first non-empty span
    EXPECT_EQ(clamped.loop(), 0);
    std::unique_ptr<KvSxXz> all(clamped.GetAllKnots());
    EXPECT_EQ(valuesOf(*all), (std::vector<double> { 0, 0, 0, 0, 1, 1, 1, 1 }));
    KvSxXz ends;
    EXPECT_EQ(clamped.GetKnots(4, ends), 2);
    EXPECT_EQ(valuesOf(ends), (std::vector<double> { 0, 1 }));
    EXPECT_EQ(clamped.GetKnots(5, ends), 0);
    double start = 9, end = 9, period = 9;
    clamped.SetInterval(start, end, period);
    EXPECT_EQ(end, 1);
    EXPECT_EQ(period, 0);

    KvCZSz periodic = periodicCubic();
    EXPECT_EQ(periodic.Knot(5), 5);
    EXPECT_EQ(periodic.Knot(-1), -1);
    EXPECT_EQ(periodic.FindSpan(9.5, span), 0);
    EXPECT_EQ(span, 9);
    EXPECT_EQ(periodic.FindSpan(-2.5, span), 0);
    EXPECT_EQ(span, -3);
    span = 77;
    EXPECT_EQ(periodic.FindSpan(160.5, span), -1);
    EXPECT_EQ(span, 77);
    EXPECT_EQ(periodic.loop(), 4);
    double t = 9.5;
    int shift = 0;
    EXPECT_EQ(periodic.PullToInterval(t, shift), 0);
    EXPECT_EQ(t, 1.5);
    EXPECT_EQ(shift, 8);
    t = 200;
    EXPECT_EQ(periodic.PullToInterval(t, shift), -1);
    EXPECT_EQ(t, 200);
    periodic.SetInterval(start, end, period);
    EXPECT_EQ(period, 4);
    all.reset(periodic.GetAllKnots());
    EXPECT_EQ(valuesOf(*all), (std::vector<double> { 0, 1, 2, 3 }));

    // The span does not depend on the hint left by an earlier search.
    KvCZSz uneven = knotsOf(2, { 0, 0, 0, 0.1, 0.2, 0.5, 0.7 }, 1);
    for (double x : { 0.65, 0.05, 0.95, 0.2, 0.1999 }) {
        uneven.spanHint = 0;
        int a = 0, b = 0;
        uneven.FindSpan(x, a);
        uneven.spanHint = 6;
        uneven.FindSpan(x, b);
        EXPECT_EQ(a, b) << x;
        EXPECT_LE(uneven.Knot(a), x);
        EXPECT_GT(uneven.Knot(a + 1), x);
    }

    KvCZSz empty;
    EXPECT_EQ(empty.FindSpan(0, span), 2102);
}

TEST(KvCZSz, KnotInsertionAndValidation)
{
    KvCZSz cubic = knotsOf(3, { 0, 0, 0, 0, 0.5 }, 1);
    double t = 0.5 + 5e-10;
    int index = -1, added = -1;
    EXPECT_EQ(cubic.InsertKnot(t, 0, index, added), 0);
    EXPECT_EQ(t, 0.5); // snapped to the knot
    EXPECT_EQ(added, 2);
    EXPECT_EQ(index, 4);
    EXPECT_EQ(valuesOf(cubic), (std::vector<double> { 0, 0, 0, 0, 0.5, 0.5, 0.5 }));
    t = 0.5;
    EXPECT_EQ(cubic.InsertKnot(t, 0, index, added), 0);
    EXPECT_EQ(added, 0);

    t = 0.25;
    EXPECT_EQ(cubic.InsertKnot(t, 2, index, added), 0);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(valuesOf(cubic), (std::vector<double> { 0, 0, 0, 0, 0.25, 0.5, 0.5, 0.5 }));

    long status = -1;
    KvCZSz full(3, 1639, status);
    full.Set(full.count, 1);
    for (int i = 4; i < 1639; ++i)
        full.Set(i, i / 2000.0);
    t = 0.9;
    EXPECT_EQ(full.InsertKnot(t, 0, index, added), 2101);
    EXPECT_EQ(full.count, 1639);
    EXPECT_EQ(full.Insert(0.95, 1639, 2), 2101);
    EXPECT_EQ(full.Insert(0.95, 1639, -1), 2102);

    int first = 0, last = 0, multiplicity = 0;
    t = 0.3;
    EXPECT_EQ(cubic.GetKnot(t, first, last, multiplicity), 0);
    EXPECT_EQ(multiplicity, 0);
    EXPECT_EQ(last, first + 1);

    KvCZSz fiveEqual = knotsOf(3, { 0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5, 0.5 }, 1);
    EXPECT_EQ(fiveEqual.Sanitize(), 2102);
    KvCZSz decreasing = knotsOf(3, { 0, 0, 0, 0, 0.6, 0.5 }, 1);
    EXPECT_EQ(decreasing.Sanitize(), 2102);
    KvCZSz close = knotsOf(3, { 0, 0, 0, 0, 0.5, 0.5 + 5e-10, 0.7 }, 1);
    EXPECT_EQ(close.Sanitize(), 0);
    EXPECT_EQ(close.values[5], 0.5);
    EXPECT_EQ(close.spanHint, 6);
    KvCZSz beyond = knotsOf(3, { 0, 0, 0, 0, 1 }, 1);
    EXPECT_EQ(beyond.Sanitize(), 2102);
    KvCZSz badDegree = clampedCubic();
    badDegree.degree = 10;
    EXPECT_EQ(badDegree.Sanitize(), 2102);

    KvCZSz periodChange = clampedCubic();
    periodChange.Set(4, 3);
    EXPECT_EQ(periodChange.period, 3);
    EXPECT_EQ(periodChange.count, 4);
    EXPECT_EQ(periodChange.Stretch(2, 5), 0);
    EXPECT_EQ(periodChange.period, 3);
    EXPECT_EQ(periodChange.values[0], 2);
    periodChange.period = 0;
    EXPECT_EQ(periodChange.Stretch(0, 1), -1);
    EXPECT_EQ(clampedCubic().Stretch(1, 1), -1);

    KvCZSz addLast = clampedCubic();
    EXPECT_EQ(addLast.AddAsLast(0.5), 2102);
    EXPECT_EQ(addLast.AddAsLast(3), 0);
    EXPECT_EQ(valuesOf(addLast), (std::vector<double> { 0, 0, 0, 0, 1 }));
    EXPECT_EQ(addLast.period, 3);

    KvCZSz removed = periodicCubic();
    EXPECT_EQ(removed.Remove(7, 2), 2); // from index 3, wrapping to position 0
    EXPECT_EQ(valuesOf(removed), (std::vector<double> { 1, 2 }));
    EXPECT_EQ(removed.spanHint, 1);
}

TEST(KvCZSz, BasisFunctionsAndDerivatives)
{
    KvRandom::Seed(7);
    const auto uniform = [] { return KvRandom::Next() / 2147483647.0; };
    for (int degree = 1; degree <= 9; ++degree) {
        // A clamped vector with a few random interior knots.
        std::vector<double> interior;
        for (int i = 0; i < 4; ++i)
            interior.push_back(uniform());
        std::sort(interior.begin(), interior.end());
        long status = -1;
        KvCZSz knots(degree, degree + 1 + 4, status);
        for (int i = 0; i < 4; ++i)
            knots.Set(degree + 1 + i, interior[size_t(i)]);
        knots.Set(knots.count, 1);
        ASSERT_EQ(knots.Sanitize(), 0) << degree;
        for (int sample = 0; sample < 100; ++sample) {
            const double t = 0.001 + 0.998 * uniform();
            int span = 0;
            ASSERT_EQ(knots.FindSpan(t, span), 0);
            double N[10], dN[10], d2N[10];
            ASSERT_EQ(knots.EvaluateBasis(span, t, N, dN, d2N), 0);
            double sum = 0, dSum = 0, d2Sum = 0;
            for (int j = 0; j <= degree; ++j) {
                sum += N[j];
                dSum += dN[j];
                d2Sum += d2N[j];
            }
            EXPECT_NEAR(sum, 1, 1e-9) << degree << " " << t;
            EXPECT_NEAR(dSum, 0, 1e-9 * (1 + std::fabs(dN[0])));
            EXPECT_NEAR(d2Sum, 0, 1e-9 * (1 + std::fabs(d2N[0])));
            // Central differences inside the span.
            const double h = 1e-6;
            if (knots.Knot(span) < t - h && t + h < knots.Knot(span + 1)) {
                double lo[10], hi[10], dLo[10], dHi[10];
                knots.EvaluateBasis(span, t - h, lo, dLo, nullptr);
                knots.EvaluateBasis(span, t + h, hi, dHi, nullptr);
                for (int j = 0; j <= degree; ++j) {
                    const double scale = 1 + std::fabs(dN[j]);
                    EXPECT_NEAR((hi[j] - lo[j]) / (2 * h), dN[j], 1e-5 * scale) << degree << " j " << j;
                    const double scale2 = 1 + std::fabs(d2N[j]);
                    EXPECT_NEAR((dHi[j] - dLo[j]) / (2 * h), d2N[j], 1e-5 * scale2 * 10) << degree << " j " << j;
                }
            }
        }
    }
    double N[10];
    EXPECT_EQ(clampedCubic().EvaluateBasis(0.5, N), 0);
    EXPECT_NEAR(N[0], 0.125, 1e-15);
    EXPECT_NEAR(N[1], 0.375, 1e-15);

    KvCZSz bad = clampedCubic();
    bad.degree = 10;
    double untouched[12] = { 7 };
    EXPECT_EQ(bad.EvaluateBasis(3, 0.5, untouched, nullptr, nullptr), 2102);
    EXPECT_EQ(untouched[0], 7);
}

TEST(KvCZSz, DegreeChangesAndReparametrisation)
{
    KvCZSz elevated = clampedCubic();
    EXPECT_EQ(elevated.Elevate(), 0);
    EXPECT_EQ(valuesOf(elevated), (std::vector<double> { 0, 0, 0, 0, 0 }));
    EXPECT_EQ(elevated.degree, 4);
    EXPECT_EQ(elevated.period, 1);
    KvCZSz none;
    EXPECT_EQ(none.Elevate(), -1);

    long status = -1;
    const KvCZSz quadratic(clampedCubic(), 2, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(valuesOf(quadratic), (std::vector<double> { 0, 0, 0 }));
    EXPECT_EQ(quadratic.degree, 2);

    const KvCZSz bezier(knotsOf(3, { 0, 0, 0, 0, 0.4 }, 1), KvCZSz::BEZIER, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(valuesOf(bezier), (std::vector<double> { 0, 0, 0, 0, 0.4, 0.4, 0.4 }));

    const KvCZSz runTooLong(knotsOf(2, { 0, 0, 0, 0.5, 0.5, 0.5 }, 1), 3, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(runTooLong.count, 0);

    KvCZSz reversed = knotsOf(3, { 0, 0, 0, 0, 1, 2.5 }, 3);
    reversed.Reverse();
    EXPECT_EQ(valuesOf(reversed), (std::vector<double> { 0, 0, 0, 0, 0.5, 2 }));
    EXPECT_EQ(reversed.period, 3);

    KvCZSz rotated = periodicCubic();
    rotated.StartAt(2);
    EXPECT_EQ(valuesOf(rotated), (std::vector<double> { 2, 3, 4, 5 }));
    rotated.StartAt(-1.0);
    EXPECT_EQ(valuesOf(rotated), (std::vector<double> { -1, 0, 1, 2 }));
    rotated.Normalized();
    EXPECT_EQ(valuesOf(rotated), (std::vector<double> { 0, 0.25, 0.5, 0.75 }));
    EXPECT_EQ(rotated.period, 1);

    KvCZSz source = knotsOf(3, { 0, 0, 0, 0, 0.25, 0.5, 0.75 }, 1);
    KvCZSz sub(&source, 0.3, 0.8, 3, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(valuesOf(sub), (std::vector<double> { 0.3, 0.3, 0.3, 0.3, 0.5, 0.75 }));
    EXPECT_DOUBLE_EQ(sub.period, 0.5);

    KvCZSz joined = clampedCubic();
    joined.JoinWith(knotsOf(3, { 1, 1, 1, 1, 1.5 }, 1), true);
    EXPECT_EQ(valuesOf(joined), (std::vector<double> { 0, 0, 0, 0, 1, 1, 1, 1.5 }));
    EXPECT_EQ(joined.period, 2);

    KvSxXz* list = nullptr;
    EXPECT_EQ(knotsOf(3, { 0, 0, 0, 0, 0.5, 0.5, 0.7 }, 1).Breaks(0, 1, 2, list), 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(valuesOf(*list), (std::vector<double> { 0, 0.5 }));
    delete list;
}

TEST(KvCZSz, PackedFormIsChecked)
{
    const KvCZSz knots = knotsOf(3, { 0, 0, 0, 0, 0.5 }, 1);
    EXPECT_EQ(knots.PackingSize(), 56);
    std::vector<unsigned char> buffer(64, 0xee);
    unsigned char* cursor = buffer.data();
    knots.Pack(cursor);
    EXPECT_EQ(cursor - buffer.data(), 56);
    unsigned char* reader = buffer.data();
    long status = -1;
    const KvCZSz read(reader, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(reader - buffer.data(), 56);
    EXPECT_EQ(valuesOf(read), valuesOf(knots));
    EXPECT_EQ(read.degree, 3);
    EXPECT_EQ(read.period, 1);
    EXPECT_EQ(read.spanHint, 4);

    struct Case {
        int32_t count;
        int32_t degree;
    };
    for (const Case& c : { Case { 5, 10 }, Case { 5, 0 }, Case { -1, 3 }, Case { 5000, 3 } }) {
        std::vector<unsigned char> bad = buffer;
        std::memcpy(bad.data(), &c.count, 4);
        std::memcpy(bad.data() + 4, &c.degree, 4);
        unsigned char* at = bad.data();
        const KvCZSz refused(at, status);
        EXPECT_EQ(status, 2102) << c.count << " " << c.degree;
        EXPECT_EQ(refused.count, 0);
    }

    KvSxXz full;
    for (double v : { 0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0 })
        full.Add(v);
    const KvCZSz fromList(full, 3, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(fromList.count, 7);
    EXPECT_EQ(fromList.period, 1);
    EXPECT_EQ(fromList.spanHint, 6);
    KvCZSz tooHigh(10, 4, status);
    EXPECT_EQ(status, 2102);
    EXPECT_EQ(tooHigh.count, 0);
}

TEST(KvKzDXz, ModuloIndexingAndProjection)
{
    long status = -1;
    KvKzDXz points(5, status);
    EXPECT_EQ(points.growStep, 4);
    for (int i = 0; i < 5; ++i)
        points.Set(i, Kv3D(i, 0, 0));
    EXPECT_EQ(points[-1], points[4]);
    EXPECT_EQ(points[5], points[0]);
    EXPECT_EQ(points.IndexInRange(12), 2);
    Kv3D extra(9, 9, 9);
    points.Insert(extra, 5);
    EXPECT_EQ(points[0], extra);
    points.Remove(5, 2); // the last point and the first
    ASSERT_EQ(points.count, 4);
    EXPECT_EQ(points[0].x, 0);
    EXPECT_EQ(points[3].x, 3);
    points.StartAt(-1);
    EXPECT_EQ(points[0].x, 3);
    EXPECT_EQ(points[1].x, 0);

    KvKzDXz three;
    three.Add({ 1, 2, 3 });
    three.Add({ -4, 5, 0.5 });
    three.Add({ 7, -1, 2 });
    EXPECT_TRUE(three.IsPlanar());
    KvKzDXz twisted;
    for (const Kv3D& p : { Kv3D(0, 0, 0), Kv3D(1, 0, 0), Kv3D(1, 1, 0), Kv3D(0, 1, 1) })
        twisted.Add(p);
    EXPECT_FALSE(twisted.IsPlanar());
    twisted[3].z = 0;
    EXPECT_TRUE(twisted.IsPlanar());

    const KvPm xz(KvPm::XZ_PLANE);
    std::unique_ptr<KvKzDXz> flat(three.ProjectTo(xz, nullptr, true));
    ASSERT_EQ(flat->count, 3);
    EXPECT_EQ((*flat)[0], Kv3D(3, 1, 0));
    flat.reset(three.ProjectTo(xz, nullptr, false));
    EXPECT_EQ((*flat)[0], Kv3D(1, 0, 3));
    flat.reset(three.ProjectTo(KvPm(KvPm::YZ_PLANE), nullptr, true));
    EXPECT_EQ((*flat)[0], Kv3D(2, 3, 0));
    flat.reset(three.ProjectTo(KvPm(), nullptr, false));
    EXPECT_EQ((*flat)[1], Kv3D(-4, 5, 0));
    EXPECT_NE(flat.get(), &three);

    const KvPm tilted(Kv3D(0, 0, 1), Kv3X(0, 1, 1), Kv3D(1, 0, 0));
    const Kv3X direction(0.2, 0.1, -1);
    flat.reset(three.ProjectTo(tilted, &direction, false));
    for (int i = 0; i < 3; ++i) {
        Kv3D expected;
        tilted.ProjectPoint(three[i], direction, expected, false);
        EXPECT_EQ((*flat)[i], expected);
        EXPECT_NEAR(tilted.distTo((*flat)[i]), 0, 1e-12);
    }
    // Another plane without a direction projects along its normal.
    flat.reset(three.ProjectTo(tilted, nullptr, false));
    EXPECT_NEAR(tilted.distTo((*flat)[2]), 0, 1e-12);
    const Kv3D moved = (*flat)[2] - three[2];
    EXPECT_NEAR(std::fabs(moved * tilted.normal.Point()), moved.Norm(), 1e-12);
}
