#pragma once

#include "geometry/kernel/KgePoint2d.h"

class KgeMatrix2d;
template <class T> class KgeMemoryAllocator;
template <class T, class A> class TbgeArray;

// Axis-aligned 2D extents: a minimum and a maximum point. They are valid when the minimum does not
// exceed the maximum in x and in y; a new object holds the invalid extents kInvalid.
class KgeExtents {
public:
    // Minimum (1e20, 1e20), maximum (-1e20, -1e20).
    static const KgeExtents kInvalid;

    constexpr KgeExtents()
        : m_min(1e20, 1e20)
        , m_max(-1e20, -1e20)
    {
    }
    constexpr KgeExtents(const KgePoint2d& min, const KgePoint2d& max)
        : m_min(min)
        , m_max(max)
    {
    }

    const KgePoint2d& minPoint() const { return m_min; }
    const KgePoint2d& maxPoint() const { return m_max; }
    KgeExtents& set(const KgePoint2d& min, const KgePoint2d& max);
    bool isValidExtents() const { return m_min.x <= m_max.x && m_min.y <= m_max.y; }

    // With a result: the result becomes the common box, and the answer is 4 when it is valid, 0 when
    // it is empty. Without one, within KgeContext::gTol.equalPoint: 1 disjoint, 2 this contains the
    // other (equal extents included), 3 the other contains this, 4 they overlap.
    int intersectWith(const KgeExtents& other, KgeExtents* result = nullptr) const;

    // Grows to contain every point; invalid extents first become the first point. No points change nothing.
    KgeExtents& addPoints(const TbgeArray<KgePoint2d, KgeMemoryAllocator<KgePoint2d>>& points);
    // Valid extents grow to also contain min + v and max + v; invalid ones stay as they are.
    KgeExtents& expandBy(const KgeVector2d& v);
    // The axis-aligned box of the transformed rectangle; invalid extents stay as they are.
    KgeExtents& transformBy(const KgeMatrix2d& m);

    // Both valid with equal corners within tol, or both invalid.
    bool isEqualTo(const KgeExtents& other, const KgeTol& tol = KgeContext::gTol) const;

private:
    void extend(const KgePoint2d& p);

    KgePoint2d m_min;
    KgePoint2d m_max;
};
