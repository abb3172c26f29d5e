#include "geometry/facade/TbGeCircArc2d.h"

#include "foundation/KvBase.h"
#include "foundation/KvLog.h"
#include "foundation/KvLossKind.h"
#include "foundation/KvT.h"
#include "geometry/facade/TbGeKernel.h"
#include "geometry/kernel/KgeCircArc.h"
#include "geometry/kernel/KgeLinear.h"

#include <cmath>
#include <exception>
#include <memory>
#include <string>

namespace {

// The kernel arc from start to end with the bulge that value gives (the bulge itself, or the height over
// the chord divided by half the chord); a bulge within 1e-9 of 0 becomes 1e-9, since the kernel makes no
// arc from a bulge of 1e-10 or less.
KgeCircArc* bulgeArc(const TbGePoint2d& start, const TbGePoint2d& end, double value, bool isHeight)
{
    double bulge = value;
    if (isHeight)
        bulge = value / (start.distanceTo(end) / 2.0);
    if (KvT::IsZero(bulge, 1e-9))
        bulge = 1e-9;
    return new KgeCircArc(TbGeKernel::toKge(start), TbGeKernel::toKge(end), bulge, false);
}

KgeCircArc* newBulgeArc(const TbGePoint2d& start, const TbGePoint2d& end, double value, bool isHeight)
{
    if (!start.isEqualTo(end, TbGeContext::gTol))
        return bulgeArc(start, end, value, isHeight);
    // Coincident ends would give the kernel's default circle: keep the points apart.
    try {
        return bulgeArc(start, start + TbGeVector2d(1e-9, 1e-9), value, isHeight);
    } catch (...) {
        return bulgeArc(start, start + TbGeVector2d(0.001, 0.001), value, isHeight);
    }
}

// The absolute angle range of an arc: counter-clockwise (a + start, a + end), clockwise
// (a - end, a - start), a being the reference vector's angle.
void absoluteRange(const TbGeCircArc2d& arc, double& from, double& to)
{
    const double a = arc.refVec().angle();
    if (arc.isClockWise()) {
        from = a - arc.endAng();
        to = a - arc.startAng();
    } else {
        from = a + arc.startAng();
        to = a + arc.endAng();
    }
}

// Into [0, 2 pi]: a value above 2 pi takes its remainder, a negative one 2 pi plus its (negative)
// remainder.
double normalized(double angle)
{
    if (angle > KvBase::k2PI)
        return std::fmod(angle, KvBase::k2PI);
    if (angle < 0.0)
        return KvBase::k2PI + std::fmod(angle, KvBase::k2PI);
    return angle;
}

} // namespace

TbGeCircArc2d::TbGeCircArc2d()
    : TbGeCurve2d(new KgeCircArc())
{
}

TbGeCircArc2d::TbGeCircArc2d(void* kernelArc)
    : TbGeCurve2d(static_cast<KgeCircArc*>(kernelArc))
{
}

TbGeCircArc2d::TbGeCircArc2d(const TbGePoint2d& center, double radius)
    : TbGeCurve2d(new KgeCircArc(TbGeKernel::toKge(center), radius))
{
}

TbGeCircArc2d::TbGeCircArc2d(const TbGePoint2d& center, double radius, double startAng, double endAng,
    const TbGeVector2d& refVec, bool isClockWise)
    : TbGeCurve2d(
        new KgeCircArc(TbGeKernel::toKge(center), radius, startAng, endAng, TbGeKernel::toKge(refVec), isClockWise))
{
}

TbGeCircArc2d::TbGeCircArc2d(const TbGePoint2d& p1, const TbGePoint2d& p2, const TbGePoint2d& p3)
    : TbGeCurve2d(new KgeCircArc(TbGeKernel::toKge(p1), TbGeKernel::toKge(p2), TbGeKernel::toKge(p3)))
{
}

TbGeCircArc2d::TbGeCircArc2d(const TbGePoint2d& start, const TbGePoint2d& end, double value, bool isHeight)
    : TbGeCurve2d(newBulgeArc(start, end, value, isHeight))
{
}

TbGePoint2d TbGeCircArc2d::center() const
{
    return TbGeKernel::fromKge<TbGePoint2d>(handle<KgeCircArc>().center());
}

double TbGeCircArc2d::radius() const
{
    return handle<KgeCircArc>().radius();
}

double TbGeCircArc2d::startAng() const
{
    return handle<KgeCircArc>().startAng();
}

double TbGeCircArc2d::endAng() const
{
    return handle<KgeCircArc>().endAng();
}

bool TbGeCircArc2d::isClockWise() const
{
    return handle<KgeCircArc>().isClockWise();
}

TbGeVector2d TbGeCircArc2d::refVec() const
{
    return TbGeKernel::fromKge<TbGeVector2d>(handle<KgeCircArc>().refVec());
}

TbGePoint2d TbGeCircArc2d::startPoint() const
{
    return TbGeKernel::fromKge<TbGePoint2d>(handle<KgeCircArc>().startPoint());
}

TbGePoint2d TbGeCircArc2d::endPoint() const
{
    return TbGeKernel::fromKge<TbGePoint2d>(handle<KgeCircArc>().endPoint());
}

TbGeCircArc2d& TbGeCircArc2d::transformBy(const TbGeMatrix2d& m)
{
    const auto untransformed = [](const char* reason) {
        const std::string line = std::string("2D arc not transformed, left as it was: ") + reason;
        Kv::writeLog(line.c_str(), Kv::kLogError, KvLoss::kCurvesNotTransformed);
    };
    try {
        m_pImpObj->transformBy(TbGeKernel::toKge(m));
    } catch (const std::exception& error) {
        untransformed(error.what());
    } catch (...) {
        untransformed("unknown exception");
    }
    return *this;
}

bool TbGeCircArc2d::intersectWith(
    const TbGeCurve2d& other, int& count, TbGePoint2d& p1, TbGePoint2d& p2, const TbGeTol& tol) const
{
    const KgeLinear* linear = linearOf(&other);
    if (!linear)
        return false;
    const KgeCircArc& arc = handle<KgeCircArc>();
    const KgeTol kernelTol = TbGeKernel::toKge(tol);
    KgePoint2d k1 = TbGeKernel::toKge(p1);
    KgePoint2d k2 = TbGeKernel::toKge(p2);
    bool meets = arc.intersectWith(*linear, count, k1, k2, kernelTol);
    if (!meets) {
        // A line just outside or just inside a tangent position: try the circle a little larger, then a
        // little smaller.
        KgeCircArc near(arc);
        near.setRadius(arc.radius() + tol.equalPoint);
        meets = near.intersectWith(*linear, count, k1, k2, kernelTol);
        if (!meets) {
            near.setRadius(near.radius() - 2.0 * tol.equalPoint);
            meets = near.intersectWith(*linear, count, k1, k2, kernelTol);
        }
    }
    p1 = TbGeKernel::fromKge<TbGePoint2d>(k1);
    p2 = TbGeKernel::fromKge<TbGePoint2d>(k2);
    return meets;
}

bool TbGeCircArc2d::intersectWith(
    const TbGeCircArc2d& other, int& count, TbGePoint2d& p1, TbGePoint2d& p2, const TbGeTol& tol) const
{
    count = 0;
    double from1 = 0.0;
    double to1 = 0.0;
    double from2 = 0.0;
    double to2 = 0.0;
    absoluteRange(*this, from1, to1);
    absoluteRange(other, from2, to2);
    const TbGePoint2d c1 = center();
    const TbGePoint2d c2 = other.center();
    const double r1 = radius();
    const double r2 = other.radius();
    const double t = tol.equalPoint;
    // Circles that miss each other by less than the tolerance still meet with a radius moved by it.
    const double radii[4][2] = { { r1, r2 }, { r1 + t, r2 }, { r1 + t, r2 + t }, { r1 - t, r2 - t } };
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    int onArcs = 0;
    for (const auto& r : radii) {
        onArcs = KvT::ComputerIntersectArcAndArc(
            c1.x, c1.y, r[0], from1, to1, c2.x, c2.y, r[1], from2, to2, x1, y1, x2, y2);
        if (onArcs > 0)
            break;
    }
    if (onArcs <= 0)
        return false;
    if ((onArcs & 3) == 3) {
        p1.set(x1, y1);
        count = 1;
    }
    if ((onArcs & 12) == 12) {
        if (count == 1) {
            p2.set(x2, y2);
            count = 2;
        } else {
            p1.set(x2, y2);
            count = 1;
        }
    }
    return count != 0;
}

TbGeBoundBlock2d TbGeCircArc2d::orthoBoundBlock() const
{
    const TbGePoint2d c = center();
    const double r = radius();
    TbGeBoundBlock2d block;
    if (std::isnan(refVec().angle()) || std::isnan(startAng()) || std::isnan(endAng()))
        return block.set(c, c);
    // A whole turn is the whole circle, whatever its reference angle (folding its ends into one turn
    // would make them meet).
    if (endAng() - startAng() >= KvBase::k2PI - 1e-12)
        return block.set(c.x - r, c.y - r, c.x + r, c.y + r);
    double s = 0.0;
    double e = 0.0;
    absoluteRange(*this, s, e);
    s = normalized(s);
    e = normalized(e);
    if (s > e)
        e += KvBase::k2PI;
    const auto at = [&](double angle) { return TbGePoint2d(c.x + r * std::cos(angle), c.y + r * std::sin(angle)); };
    TbGePoint2d first = at(s);
    double minX = first.x;
    double minY = first.y;
    double maxX = first.x;
    double maxY = first.y;
    const auto add = [&](const TbGePoint2d& p) {
        minX = std::fmin(minX, p.x);
        minY = std::fmin(minY, p.y);
        maxX = std::fmax(maxX, p.x);
        maxY = std::fmax(maxY, p.y);
    };
    // Every quarter turn passed inside the sweep is an extreme point of the circle.
    for (double a = s + (KvBase::kPIDiv2 - std::fmod(s, KvBase::kPIDiv2)); e > a; a += KvBase::kPIDiv2)
        add(at(a));
    add(at(e));
    return block.set(minX, minY, maxX, maxY);
}

KgeObject* TbGeCircArc2d::cloneImpObject() const
{
    return new KgeCircArc(handle<KgeCircArc>());
}
