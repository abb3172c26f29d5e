#include "curvelib/KvFw.h"
#include "curvelib/KvBianH.h"

#include <algorithm>

KvFw::KvFw(double x0, double x1, double y0, double y1, double z0, double z1)
    : xmin(x0)
    , xmax(x1)
    , ymin(y0)
    , ymax(y1)
    , zmin(z0)
    , zmax(z1)
{
}

void KvFw::Reset()
{
    *this = KvFw();
}

void KvFw::Update(const Kv3D& p)
{
    UpdateX(p);
    UpdateY(p);
    UpdateZ(p);
}

void KvFw::Update(const Kv3D& p, KvBianH* t)
{
    Kv3D image = p;
    if (t)
        t->DoPoint(p, image);
    Update(image);
}

void KvFw::UpdateX(const Kv3D& p)
{
    xmin = std::min(xmin, p.x);
    xmax = std::max(xmax, p.x);
}

void KvFw::UpdateY(const Kv3D& p)
{
    ymin = std::min(ymin, p.y);
    ymax = std::max(ymax, p.y);
}

void KvFw::UpdateZ(const Kv3D& p)
{
    zmin = std::min(zmin, p.z);
    zmax = std::max(zmax, p.z);
}

void KvFw::Update(KvFw& other)
{
    xmin = std::min(xmin, other.xmin);
    xmax = std::max(xmax, other.xmax);
    ymin = std::min(ymin, other.ymin);
    ymax = std::max(ymax, other.ymax);
    zmin = std::min(zmin, other.zmin);
    zmax = std::max(zmax, other.zmax);
}

bool KvFw::Contain(const Kv3D& p, bool in2D) const
{
    if (!(xmin < p.x && p.x < xmax && ymin < p.y && p.y < ymax))
        return false;
    return in2D || (zmin < p.z && p.z < zmax);
}

bool KvFw::Contain(const KvFw& other, bool in2D) const
{
    if (!(xmin <= other.xmin && other.xmax <= xmax && ymin <= other.ymin && other.ymax <= ymax))
        return false;
    return in2D || (zmin <= other.zmin && other.zmax <= zmax);
}

bool KvFw::Overlap(const KvFw& other, bool in2D) const
{
    if (!IntervalsOverlap(xmin, xmax, other.xmin, other.xmax) || !IntervalsOverlap(ymin, ymax, other.ymin, other.ymax))
        return false;
    return in2D || IntervalsOverlap(zmin, zmax, other.zmin, other.zmax);
}

void KvFw::GetMinMax(const Kv3D& d, double& min, double& max) const
{
    const double xs[2] = { xmin, xmax };
    const double ys[2] = { ymin, ymax };
    min = max = xs[0] * d.x + ys[0] * d.y;
    for (double x : xs) {
        for (double y : ys) {
            const double dot = x * d.x + y * d.y;
            min = std::min(min, dot);
            max = std::max(max, dot);
        }
    }
}
