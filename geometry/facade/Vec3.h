#pragma once

namespace cocos2d {

// The single-precision 3-vector of the display side.
class Vec3 {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static const Vec3 ZERO;
    static const Vec3 ONE;
    static const Vec3 UNIT_X;
    static const Vec3 UNIT_Y;
    static const Vec3 UNIT_Z;

    constexpr Vec3() = default;
    constexpr Vec3(float xx, float yy, float zz)
        : x(xx)
        , y(yy)
        , z(zz)
    {
    }
    // The first three floats of array.
    explicit Vec3(const float* array);
    // p2 - p1.
    Vec3(const Vec3& p1, const Vec3& p2);

    // The red, green and blue bytes of colour (0xRRGGBB), each over 255.
    static Vec3 fromColor(unsigned int colour);
    // The angle between a and b in radians, 0 to pi.
    static float angle(const Vec3& a, const Vec3& b);
    static void add(const Vec3& a, const Vec3& b, Vec3* dst);
    static void subtract(const Vec3& a, const Vec3& b, Vec3* dst);
    // Per component: below min becomes min, then above max becomes max.
    void clamp(const Vec3& min, const Vec3& max);
    static void clamp(const Vec3& v, const Vec3& min, const Vec3& max, Vec3* dst);
    float distance(const Vec3& other) const;
    float distanceSquared(const Vec3& other) const;
    float dot(const Vec3& other) const;
    static float dot(const Vec3& a, const Vec3& b);
    // Unit length; a vector of length 1, or shorter than 2e-37, stays as it is.
    void normalize();
    Vec3 getNormalized() const;
    // Moves towards target by elapsedTime / (elapsedTime + responseTime) of the way, when
    // elapsedTime > 0.
    void smooth(const Vec3& target, float elapsedTime, float responseTime);
};

} // namespace cocos2d
