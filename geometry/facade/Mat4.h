#pragma once

namespace cocos2d {

class Vec3;

// The single-precision 4x4 matrix of the display side: m[4 c + r] holds row r, column c
// (column-major), so a translation sits in m[12], m[13] and m[14]. A new matrix is the identity.
class Mat4 {
public:
    float m[16];

    static const Mat4 IDENTITY;

    constexpr Mat4()
        : m { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f }
    {
    }
    // The sixteen values go into m[0] to m[15] in the order given: the first four form the first
    // column.
    constexpr Mat4(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8, float m9,
        float m10, float m11, float m12, float m13, float m14, float m15)
        : m { m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15 }
    {
    }
    void set(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8, float m9,
        float m10, float m11, float m12, float m13, float m14, float m15);

    // dst = m1 x m2; dst may be either operand.
    static void multiply(const Mat4& m1, const Mat4& m2, Mat4* dst);
    // this = this x mat.
    void multiply(const Mat4& mat);
    // Every element of mat times scalar, into dst.
    static void multiply(const Mat4& mat, float scalar, Mat4* dst);

    // dst = the first three rows of this x (x, y, z, w): with w = 0 a direction, with w = 1 a point.
    void transformVector(float x, float y, float z, float w, Vec3* dst) const;
    // dst = (the first three rows of this x (x, y, z, 1)) x w: the translation always applies and
    // the whole result is scaled by w.
    void transformVector_new(float x, float y, float z, float w, Vec3* dst) const;
};

} // namespace cocos2d
