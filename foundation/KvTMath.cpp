/*
 * Normalises angles, compares numbers within a tolerance, intersects arcs and converts ellipse
 * angles. Much of it rests on NormalizerAng, which brings a start angle into one turn and lifts
 * the end above it. The arc intersection first finds the points of the full circles, then asks
 * onArc about each point and arc. onArc in turn needs arc angles that are already normalised. All
 * functions work on their arguments alone.
 */
#include "foundation/DariVORFun.h"
#include "foundation/KvT.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr double kTwoPiThousand = 6283.18530716;
constexpr double kTwoPiHundredThousand = 628318.530716;
constexpr double kAngleSlack = 1e-10;
constexpr double kLargestAngle = 1000000.0;

// Normalises one angle; false when it was invalid or too large and has been set to 0.
bool normalizeOne(double& angle)
{
    double v = angle;
    // A subnormal value is refused like NaN or infinity and also becomes 0.
    if (!KvT::IsValidReal(v) || std::fabs(v) > kLargestAngle) {
        angle = 0.0;
        return false;
    }
    // Coarse steps of 100000 and 1000 turns come before single turns to keep the loops short:
    // 1000000 takes 1, 59 and 154 steps down to about 5.93.
    while (v > kTwoPiHundredThousand)
        v -= kTwoPiHundredThousand;
    while (v < -kTwoPiHundredThousand)
        v += kTwoPiHundredThousand;
    while (v > kTwoPiThousand)
        v -= kTwoPiThousand;
    while (v < -kTwoPiThousand)
        v += kTwoPiThousand;
    // The slack leaves values a hair below 0 alone, and an exact full turn stays kTwoPi instead of
    // falling to 0, so an arc from 0 to kTwoPi remains a whole circle.
    if (v + kAngleSlack < 0.0) {
        while (v + kAngleSlack < 0.0)
            v += KvT::kTwoPi;
    } else {
        while (v - kAngleSlack >= KvT::kTwoPi)
            v -= KvT::kTwoPi;
    }
    if (v != angle)
        angle = v;
    return true;
}

double signedHalfPi(double y)
{
    return y > 0.0 ? KvT::kHalfPi : -KvT::kHalfPi;
}

// Whether the point at (px, py) lies on the arc about (cx, cy) running from start to end
// (both already normalised).
bool onArc(double px, double py, double cx, double cy, double start, double end)
{
    double from = start;
    double angle = DariVORFun::ic_atan2(py - cy, px - cx);
    // Lifts the point's angle above the start so that it compares with an end beyond one turn. On
    // an arc from 6.0 to 6.5, a point at 0.1 becomes about 6.383 and lies on it.
    KvT::NormalizerAng(&from, &angle);
    return from <= angle && angle <= end;
}

} // namespace

double DariVORFun::ic_atan2(double y, double x)
{
    constexpr double kTiny = 1e-300;
    if (std::fabs(x) < kTiny) {
        if (std::fabs(y) < kTiny)
            return 0.0;
        return signedHalfPi(y);
    }
    // The quotient y / x could overflow when the magnitudes lie more than 300 powers of ten apart,
    // so the vertical direction is returned directly.
    if (std::fabs(y) >= kTiny && std::log10(std::fabs(y)) - std::log10(std::fabs(x)) > 300.0)
        return signedHalfPi(y);
    double angle = std::atan(y / x);
    // atan covers only the right half plane, so a negative x needs half a turn more: y = 1, x = -1
    // gives -0.785 + 3.142, about 2.356.
    if (x < 0.0)
        angle += y >= 0.0 ? KvT::kPi : -KvT::kPi;
    return angle;
}

bool KvT::IsEqual(const double& a, const double& b, const double& tol)
{
    const double d = a - b;
    return -tol <= d && d <= tol;
}

bool KvT::IsZero(const double& a, const double& tol)
{
    return -tol <= a && a <= tol;
}

bool KvT::IsValidReal(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const uint64_t exponent = (bits >> 52) & 0x7ff;
    const uint64_t mantissa = bits & ((uint64_t(1) << 52) - 1);
    if (exponent == 0x7ff)
        return false; // infinity or NaN
    // A zero exponent with a non-zero mantissa is a subnormal number; zero itself has both parts
    // zero and passes.
    return exponent != 0 || mantissa == 0;
}

void KvT::NormalizerAng(double* start, double* end)
{
    if (start == nullptr)
        return;
    // A refused start has been set to 0 and ends the call, leaving the end angle as it came.
    if (!normalizeOne(*start))
        return;
    if (end == nullptr)
        return;
    if (!normalizeOne(*end))
        return;
    // Start 6.109 and end 0.175 (350 and 10 degrees) become 6.109 and about 6.458.
    if (*start > *end)
        *end += kTwoPi;
}

int KvT::ComputerIntersectArcAndArc(double cx1, double cy1, double r1, double start1, double end1, double cx2,
    double cy2, double r2, double start2, double end2, double& x1, double& y1, double& x2, double& y2)
{
    constexpr double kTol = 1e-10;
    const double dx = cx2 - cx1;
    const double dy = cy2 - cy1;
    const double d = std::sqrt(dx * dx + dy * dy);
    r1 = std::fabs(r1);
    r2 = std::fabs(r2);
    // Refuses circles that are degenerate, too far apart, nested or concentric; the tolerance lets
    // touching circles through.
    if (r1 < kTol || r2 < kTol || r1 + r2 < d - kTol || std::fabs(r1 - r2) > d + kTol || d < kTol)
        return -1;
    // The law of cosines gives the cosine at the first centre. Radii 5 and 5 with centres (0,0)
    // and (6,0) give 96 / 60 - 1 = 0.6, a foot at (3,0), h = 4 and the points (3,4) and (3,-4).
    const double c = ((r1 + d) * (r1 + d) - r2 * r2) / (2.0 * d * r1) - 1.0;
    if (std::fabs(c) > 1.0000000001)
        return -1;
    const double t = r1 * c / d;
    const double h2 = r1 * r1 - (r1 * c) * (r1 * c);
    // For touching circles rounding can push h2 below zero; taking 0 makes both points coincide
    // instead of giving NaN.
    const double h = h2 < 0.0 ? 0.0 : std::sqrt(h2);
    const double s = h / d;
    const double footX = cx1 + dx * t;
    const double footY = cy1 + dy * t;
    x1 = footX - s * dy;
    y1 = footY + s * dx;
    x2 = footX + s * dy;
    y2 = footY - s * dx;

    NormalizerAng(&start1, &end1);
    NormalizerAng(&start2, &end2);
    int mask = 0;
    if (onArc(x1, y1, cx1, cy1, start1, end1))
        mask |= 1;
    if (onArc(x1, y1, cx2, cy2, start2, end2))
        mask |= 2;
    if (onArc(x2, y2, cx1, cy1, start1, end1))
        mask |= 4;
    if (onArc(x2, y2, cx2, cy2, start2, end2))
        mask |= 8;
    return mask;
}

double KvT::ComputerEllipseArcAng(double angle, double* out, double a, double b, short toAngle)
{
    double theta = angle;
    NormalizerAng(&theta, nullptr);
    const double cosT = std::cos(theta);
    const double sinT = std::sin(theta);
    // Polar angle to parameter uses (b, a); parameter to polar angle uses (a, b).
    const double p = toAngle == 0 ? b : a;
    // For a = 2, b = 1 the polar angle 0.785 becomes the parameter 1.107, and the swapped radii
    // lead back to 0.785.
    const double q = toAngle == 0 ? a : b;
    const double denominator = std::sqrt(p * p * cosT * cosT + q * q * sinT * sinT);
    double result = theta;
    // A degenerate ellipse (both terms zero) has no defined conversion: the angle stays as it is.
    if (denominator > 0.0) {
        double c = p * cosT / denominator;
        if (c > 1.0)
            c = 1.0;
        else if (c < -1.0)
            c = -1.0;
        result = std::acos(c);
        // acos answers only 0 to half a turn, so angles in the lower half are mirrored back.
        if (theta > kPi)
            result = kTwoPi - result;
    }
    if (out != nullptr)
        *out = result;
    return result;
}
