#include "geometry/facade/Mat4.h"
#include "geometry/facade/Vec3.h"

#include <gtest/gtest.h>

#include <cmath>

using cocos2d::Mat4;
using cocos2d::Vec3;

namespace {

void expectVec(const Vec3& v, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

} // namespace

TEST(Mat4Test, ValuesGoInColumnByColumnAndProductsMayAlias)
{
    const Mat4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(m.m[1], 2.0f);
    EXPECT_EQ(m.m[4], 5.0f);
    Mat4 set;
    set.set(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(set.m[15], 16.0f);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Mat4::IDENTITY.m[i], (i % 5 == 0) ? 1.0f : 0.0f);

    // A translation by (1, 2, 3) after a scaling by 2.
    const Mat4 translate(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1);
    const Mat4 scale(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1);
    Mat4 product;
    Mat4::multiply(translate, scale, &product);
    Mat4 aliased = translate;
    Mat4::multiply(aliased, scale, &aliased);
    Mat4 inPlace = translate;
    inPlace.multiply(scale);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(aliased.m[i], product.m[i]);
        EXPECT_EQ(inPlace.m[i], product.m[i]);
    }
    Vec3 point;
    product.transformVector(1, 1, 1, 1, &point);
    expectVec(point, 3, 4, 5);
    Mat4 doubled;
    Mat4::multiply(m, 2.0f, &doubled);
    EXPECT_EQ(doubled.m[15], 32.0f);

    // A direction (w = 0) turns without the translation; the _new form scales the moved point by w.
    const Mat4 turn(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1);
    Vec3 direction;
    turn.transformVector(1, 0, 0, 0, &direction);
    expectVec(direction, 0, 1, 0);
    turn.transformVector_new(1, 0, 0, 0, &direction);
    expectVec(direction, 0, 0, 0);
    turn.transformVector_new(1, 0, 0, 2, &direction);
    expectVec(direction, 10, 14, 14);
}

TEST(Vec3Test, Operations)
{
    expectVec(Vec3::fromColor(0xFF8000), 1.0f, 128.0f / 255.0f, 0.0f);
    Vec3 zero;
    zero.normalize();
    expectVec(zero, 0, 0, 0);
    Vec3 v(3, 4, 0);
    v.normalize();
    expectVec(v, 0.6f, 0.8f, 0.0f);
    expectVec(Vec3(0, 0, 7).getNormalized(), 0, 0, 1);
    expectVec(Vec3(Vec3(1, 1, 1), Vec3(4, 5, 1)), 3, 4, 0);
    const float array[3] = { 1, 2, 3 };
    expectVec(Vec3(array), 1, 2, 3);
    EXPECT_FLOAT_EQ(Vec3(1, 2, 3).distance(Vec3(4, 6, 3)), 5.0f);
    EXPECT_FLOAT_EQ(Vec3(1, 2, 3).distanceSquared(Vec3(4, 6, 3)), 25.0f);
    EXPECT_FLOAT_EQ(Vec3::dot(Vec3(1, 2, 3), Vec3(4, 5, 6)), 32.0f);
    EXPECT_FLOAT_EQ(Vec3::angle(Vec3::UNIT_X, Vec3::UNIT_Y), float(M_PI / 2));
    EXPECT_FLOAT_EQ(Vec3::angle(Vec3::UNIT_X, Vec3(-1, 0, 0)), float(M_PI));
    Vec3 sum;
    Vec3::add(Vec3::ONE, Vec3::UNIT_Z, &sum);
    expectVec(sum, 1, 1, 2);
    Vec3::subtract(Vec3::ONE, Vec3::UNIT_X, &sum);
    expectVec(sum, 0, 1, 1);
    Vec3 clamped(-5, 0.5f, 9);
    clamped.clamp(Vec3::ZERO, Vec3::ONE);
    expectVec(clamped, 0, 0.5f, 1);
    Vec3 smooth(0, 0, 0);
    smooth.smooth(Vec3(10, 0, 0), 1.0f, 3.0f);
    expectVec(smooth, 2.5f, 0, 0);
    smooth.smooth(Vec3(10, 0, 0), 0.0f, 3.0f);
    expectVec(smooth, 2.5f, 0, 0);
}
