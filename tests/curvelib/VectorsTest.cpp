#include "curvelib/Kv3X.h"
#include "curvelib/KvXianL.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

KvXianL listOf(std::vector<double> v)
{
    KvXianL a;
    for (double x : v)
        a.Add(x);
    return a;
}

std::vector<double> valuesOf(const KvSxXz& a)
{
    return std::vector<double>(a.values, a.values + a.count);
}

} // namespace

TEST(KvXianL, ArithmeticAndNormalising)
{
    KvXianL tiny = listOf({ 1e-7, 0, 0 });
    tiny.Normalized();
    EXPECT_EQ(tiny[0], 1e-7);
    EXPECT_EQ(tiny.MagnitudeNormalize(), 1e-7);
    EXPECT_EQ(tiny[0], 1e-7);
    EXPECT_EQ(tiny.Normalize(), tiny);

    KvXianL v = listOf({ 3, 4 });
    const KvXianL unit = v.Normalize();
    EXPECT_EQ(v[0], 3);
    EXPECT_DOUBLE_EQ(unit[1], 0.8);
    EXPECT_EQ(v.MagnitudeNormalize(), 5);
    EXPECT_DOUBLE_EQ(v[0], 0.6);

    const KvXianL empty;
    EXPECT_EQ(empty.Magnitude(), 0);
    EXPECT_EQ(empty * empty, 0);

    KvXianL a(3, 2.0);
    a += listOf({ 1, 2, 3, 4 });
    EXPECT_EQ(valuesOf(a), (std::vector<double> { 3, 4, 5 }));
    a -= KvXianL(3, 1.0);
    a *= 2;
    a /= 4;
    EXPECT_EQ(valuesOf(a), (std::vector<double> { 1, 1.5, 2 }));
    a = 7.0;
    EXPECT_EQ(valuesOf(a), (std::vector<double> { 7, 7, 7 }));
    EXPECT_FALSE(listOf({ 1, 2 }) == listOf({ 1, 2, 3 }));
    EXPECT_FALSE(listOf({ 1, 2, 3 }) == listOf({ 1, 2 }));

    const KvXianL projected = listOf({ 2, 3, 0 }).ProjectTo(listOf({ 5, 0, 0 }));
    EXPECT_EQ(valuesOf(projected), (std::vector<double> { 2, 0, 0 }));
}

TEST(KvXianL, ParameterLists)
{
    KvXianL out = listOf({ 9 });
    listOf({ 0, 1, 3 }).Subset(2, out);
    EXPECT_EQ(valuesOf(out), (std::vector<double> { 0, 3 }));
    listOf({ 0, 1 }).Subset(5, out);
    EXPECT_EQ(valuesOf(out), (std::vector<double> { 0, 1 }));
    listOf({ 0, 1, 3 }).Subset(1, out);
    EXPECT_EQ(valuesOf(out), (std::vector<double> { 0 }));
    listOf({ 0, 1, 2, 4 }).Subset(3, out);
    EXPECT_EQ(valuesOf(out), (std::vector<double> { 0, 1.5, 4 }));

    KvXianL uniform;
    uniform.LinearUniform(3);
    EXPECT_EQ(valuesOf(uniform), (std::vector<double> { 0, 0.5, 1 }));
    uniform.LinearUniform(1);
    EXPECT_EQ(valuesOf(uniform), (std::vector<double> { 0 }));

    KvXianL merged = listOf({ 0, 1 });
    merged.Insert(listOf({ 0.5, 1, 2 }));
    EXPECT_EQ(valuesOf(merged), (std::vector<double> { 0, 0.5, 1 }));

    KvXianL united = listOf({ 0, 1 });
    united.unite(listOf({ 0.05, 0.5, 0.97 }), 0.1);
    EXPECT_EQ(valuesOf(united), (std::vector<double> { 0, 0.5, 1 }));
    KvXianL joined = listOf({ 0, 1, 2 });
    joined.unite(listOf({ 0.5, 1.05, 1.5 }), 0.1);
    EXPECT_EQ(valuesOf(joined), (std::vector<double> { 0, 0.5, 1.025, 1.5, 2 }));
    KvXianL untouched = listOf({ 0, 1 });
    untouched.unite(listOf({ 0.5, 0.6 }), 0.1);
    EXPECT_EQ(valuesOf(untouched), (std::vector<double> { 0, 1 }));

    KvXianL coarse = listOf({ 0, 1, 2 });
    listOf({ 0.2, 0.45, 0.55, 1, 1.9, 3 }).RefineSubset(coarse);
    EXPECT_EQ(valuesOf(coarse), (std::vector<double> { 0, 0.45, 1, 1.9, 2 }));

    EXPECT_EQ(listOf({ 2, 1, 1 }).FindSmallestComponent(0), 1);
    EXPECT_EQ(listOf({ 0, 5, 3, 4 }).FindSmallestComponent(1), 2);

    KvXianL shifted = listOf({ 10, 11, 12, 13 });
    shifted.ShiftLeftFrom(2, 1);
    EXPECT_EQ(valuesOf(shifted), (std::vector<double> { 10, 12, 13 }));
    for (const auto& [from, k] : { std::pair { 0, 1 }, std::pair { 3, 2 }, std::pair { 1, 5 } }) {
        KvXianL same = listOf({ 10, 11, 12 });
        same.ShiftLeftFrom(from, k);
        EXPECT_EQ(valuesOf(same), (std::vector<double> { 10, 11, 12 })) << from << " " << k;
    }
}

TEST(Kv3X, AnglesCrossProductsAndRotation)
{
    const Kv3X x(1, 0, 0);
    const Kv3X minusY(0, -1, 0);
    const Kv3X z(0, 0, 1);
    const Kv3X minusZ(0, 0, -1);
    EXPECT_EQ(x.GetAngleTo(minusY, z), 6.2831853071796 - std::acos(0.0));
    EXPECT_EQ(x.GetAngleTo(minusY, minusZ), std::acos(0.0));
    EXPECT_EQ(x.GetAngleTo(x, z), 0);
    EXPECT_EQ(x.GetAngleTo(Kv3X(-2, 0, 0), z), std::acos(-1.0));
    EXPECT_DOUBLE_EQ(x.GetAngleTo(Kv3X(1, 1, 0)), std::acos(std::sqrt(0.5)));
    EXPECT_TRUE(std::isnan(x.GetAngleTo(Kv3X())));

    const Kv3X cross = x ^ Kv3X(0, 1, 0);
    EXPECT_EQ(cross, z);
    Kv3X negated(1, -2, 3);
    -negated;
    EXPECT_EQ(negated, Kv3X(-1, 2, -3));
    EXPECT_DOUBLE_EQ(Kv3X(3, 4, 0).GetdistTo(x), 4);

    Kv3X turned(1, 0, 0);
    turned.RotatedBy(std::acos(0.0), z);
    EXPECT_NEAR(turned.X(), 0, 1e-15);
    EXPECT_NEAR(turned.Y(), 1, 1e-15);
    EXPECT_NEAR(turned.Z(), 0, 1e-15);

    const Kv3D p(1, 1, 1);
    EXPECT_EQ(p + Kv3X(1, 2, 3), Kv3D(2, 3, 4));
    EXPECT_EQ(Kv3X(1, 2, 3) + p, Kv3D(2, 3, 4));
    EXPECT_EQ(p - Kv3X(1, 2, 3), Kv3D(0, -1, -2));
    EXPECT_EQ(Kv3X(1, 2, 3) - p, Kv3D(0, 1, 2));
    EXPECT_EQ(Kv3X(p).Point(), p);
}
