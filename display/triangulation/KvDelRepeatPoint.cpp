#include "display/triangulation/KvDelRepeatPoint.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

template <class P>
bool IsExistIn(std::vector<P> const& list, P const& p)
{
    for (const P& q : list) {
        if (KvDelRepeatPoint::IsEqual(q.x, p.x) && KvDelRepeatPoint::IsEqual(q.y, p.y))
            return true;
    }
    return false;
}

// Widest distance at which two coordinates of this precision can still be equal by IsEqual, with room
// for the rounding of the window's own bounds.
double Reach(float v)
{
    return 1e-9 + std::fabs(double(v)) * 1e-6;
}

double Reach(double v)
{
    return 1e-14 + std::fabs(v) * 1e-15;
}

// The kept points indexed by x, then y, so each point is compared only with the kept points near it
// instead of with all of them; the answer is the same as comparing with every kept point in turn.
template <class P>
class KeptIndex {
public:
    explicit KeptIndex(const P* points)
        : m_points(points)
    {
    }

    bool Contains(const P& p) const
    {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false; // equals nothing: its differences are never finite
        const double rx = Reach(p.x);
        const double ry = Reach(p.y);
        for (auto column = m_byX.lower_bound(double(p.x) - rx); column != m_byX.end() && column->first <= double(p.x) + rx;
             ++column) {
            const auto& byY = column->second;
            for (auto it = byY.lower_bound(double(p.y) - ry); it != byY.end() && it->first <= double(p.y) + ry; ++it) {
                const P& q = m_points[it->second];
                if (KvDelRepeatPoint::IsEqual(q.x, p.x) && KvDelRepeatPoint::IsEqual(q.y, p.y))
                    return true;
            }
        }
        return false;
    }

    void Add(int index)
    {
        const P& p = m_points[index];
        if (std::isfinite(p.x) && std::isfinite(p.y))
            m_byX[double(p.x)].emplace(double(p.y), index);
    }

private:
    const P* m_points;
    std::map<double, std::multimap<double, int>> m_byX;
};

template <class P>
void Remove(P*& pts, int& n)
{
    if (pts == nullptr || n < 2)
        return;
    std::vector<int> kept;
    kept.reserve(static_cast<std::size_t>(n));
    KeptIndex<P> index(pts);
    for (int i = 0; i < n; ++i) {
        if (index.Contains(pts[i]))
            continue;
        kept.push_back(i);
        index.Add(i);
    }
    const int count = static_cast<int>(kept.size());
    if (count == n)
        return;
    auto* fresh = static_cast<P*>(std::malloc(sizeof(P) * static_cast<std::size_t>(count > 0 ? count : 1)));
    if (fresh == nullptr) {
        // Without memory for a new array the kept points move to the front of the old one.
        for (int k = 0; k < count; ++k)
            pts[k] = pts[kept[static_cast<std::size_t>(k)]];
        n = count;
        return;
    }
    for (int k = 0; k < count; ++k)
        fresh[k] = pts[kept[static_cast<std::size_t>(k)]];
    std::free(pts);
    pts = fresh;
    n = count;
}

} // namespace

bool KvDelRepeatPoint::IsEqual(float const& a, float const& b)
{
    const float d = a - b;
    return d >= -1e-10 && d <= 1e-10;
}

bool KvDelRepeatPoint::IsEqual(double const& a, double const& b)
{
    const double d = a - b;
    return d >= -1e-15 && d <= 1e-15;
}

bool KvDelRepeatPoint::IsExist(std::vector<XY> const& list, XY const& p)
{
    return IsExistIn(list, p);
}

bool KvDelRepeatPoint::IsExist(std::vector<DXY> const& list, DXY const& p)
{
    return IsExistIn(list, p);
}

void KvDelRepeatPoint::Do(XY*& pts, int& n)
{
    Remove(pts, n);
}

void KvDelRepeatPoint::Do(DXY*& pts, int& n)
{
    Remove(pts, n);
}
