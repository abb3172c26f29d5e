#include "geometry/facade/Vec3.h"

#include <cmath>

namespace cocos2d {

const Vec3 Vec3::ZERO(0.0f, 0.0f, 0.0f);
const Vec3 Vec3::ONE(1.0f, 1.0f, 1.0f);
const Vec3 Vec3::UNIT_X(1.0f, 0.0f, 0.0f);
const Vec3 Vec3::UNIT_Y(0.0f, 1.0f, 0.0f);
const Vec3 Vec3::UNIT_Z(0.0f, 0.0f, 1.0f);

Vec3::Vec3(const float* array)
    : x(array[0])
    , y(array[1])
    , z(array[2])
{
}

Vec3::Vec3(const Vec3& p1, const Vec3& p2)
    : x(p2.x - p1.x)
    , y(p2.y - p1.y)
    , z(p2.z - p1.z)
{
}

Vec3 Vec3::fromColor(unsigned int colour)
{
    return Vec3(float((colour >> 16) & 255u) / 255.0f, float((colour >> 8) & 255u) / 255.0f,
        float(colour & 255u) / 255.0f);
}

float Vec3::angle(const Vec3& a, const Vec3& b)
{
    const float cx = a.y * b.z - a.z * b.y;
    const float cy = a.z * b.x - a.x * b.z;
    const float cz = a.x * b.y - a.y * b.x;
    return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz) + 1e-37f, dot(a, b));
}

void Vec3::add(const Vec3& a, const Vec3& b, Vec3* dst)
{
    *dst = Vec3(a.x + b.x, a.y + b.y, a.z + b.z);
}

void Vec3::subtract(const Vec3& a, const Vec3& b, Vec3* dst)
{
    *dst = Vec3(a.x - b.x, a.y - b.y, a.z - b.z);
}

void Vec3::clamp(const Vec3& min, const Vec3& max)
{
    clamp(*this, min, max, this);
}

void Vec3::clamp(const Vec3& v, const Vec3& min, const Vec3& max, Vec3* dst)
{
    auto one = [](float value, float lo, float hi) {
        if (value < lo)
            value = lo;
        if (value > hi)
            value = hi;
        return value;
    };
    *dst = Vec3(one(v.x, min.x, max.x), one(v.y, min.y, max.y), one(v.z, min.z, max.z));
}

float Vec3::distance(const Vec3& other) const
{
    return std::sqrt(distanceSquared(other));
}

float Vec3::distanceSquared(const Vec3& other) const
{
    const float dx = other.x - x;
    const float dy = other.y - y;
    const float dz = other.z - z;
    return dx * dx + dy * dy + dz * dz;
}

float Vec3::dot(const Vec3& other) const
{
    return dot(*this, other);
}

float Vec3::dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

void Vec3::normalize()
{
    const float squared = x * x + y * y + z * z;
    if (squared == 1.0f)
        return;
    const float length = std::sqrt(squared);
    if (length < 2e-37f)
        return;
    x /= length;
    y /= length;
    z /= length;
}

Vec3 Vec3::getNormalized() const
{
    Vec3 copy = *this;
    copy.normalize();
    return copy;
}

void Vec3::smooth(const Vec3& target, float elapsedTime, float responseTime)
{
    if (elapsedTime <= 0.0f)
        return;
    const float share = elapsedTime / (elapsedTime + responseTime);
    x += (target.x - x) * share;
    y += (target.y - y) * share;
    z += (target.z - z) * share;
}

} // namespace cocos2d
