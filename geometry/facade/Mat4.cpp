#include "geometry/facade/Mat4.h"

#include "geometry/facade/Vec3.h"

namespace cocos2d {

const Mat4 Mat4::IDENTITY;

void Mat4::set(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8, float m9,
    float m10, float m11, float m12, float m13, float m14, float m15)
{
    *this = Mat4(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15);
}

void Mat4::multiply(const Mat4& m1, const Mat4& m2, Mat4* dst)
{
    Mat4 product;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += m1.m[4 * k + r] * m2.m[4 * c + k];
            product.m[4 * c + r] = sum;
        }
    *dst = product;
}

void Mat4::multiply(const Mat4& mat)
{
    multiply(*this, mat, this);
}

void Mat4::multiply(const Mat4& mat, float scalar, Mat4* dst)
{
    for (int i = 0; i < 16; ++i)
        dst->m[i] = mat.m[i] * scalar;
}

void Mat4::transformVector(float x, float y, float z, float w, Vec3* dst) const
{
    dst->x = x * m[0] + y * m[4] + z * m[8] + w * m[12];
    dst->y = x * m[1] + y * m[5] + z * m[9] + w * m[13];
    dst->z = x * m[2] + y * m[6] + z * m[10] + w * m[14];
}

void Mat4::transformVector_new(float x, float y, float z, float w, Vec3* dst) const
{
    transformVector(x, y, z, 1.0f, dst);
    dst->x *= w;
    dst->y *= w;
    dst->z *= w;
}

} // namespace cocos2d
