#include "database/text/KvTrueTypeFont.h"

#include "geometry/facade/TbGeContext.h"
#include "geometry/facade/TbGeLineSeg2d.h"

#include <algorithm>
#include <cmath>

namespace KvTTF {

namespace {

    TbGePoint2d planar(const TbGePoint3d& p) { return TbGePoint2d(p.x, p.y); }

    struct Box {
        double minX, minY, maxX, maxY;
        Box(const TbGePoint2d& p, const TbGePoint2d& q, double margin)
            : minX(std::min(p.x, q.x) - margin)
            , minY(std::min(p.y, q.y) - margin)
            , maxX(std::max(p.x, q.x) + margin)
            , maxY(std::max(p.y, q.y) + margin)
        {
        }
        bool misses(const TbGePoint2d& p, const TbGePoint2d& q) const
        {
            return (p.x < minX && q.x < minX) || (p.x > maxX && q.x > maxX) || (p.y < minY && q.y < minY)
                || (p.y > maxY && q.y > maxY);
        }
    };

} // namespace

unsigned adjustSelfIntersect(TbArray<TbGePoint3d>& points, unsigned start, unsigned count, unsigned& crossingsLeft)
{
    const TbGeTol& tol = TbGeContext::gTol;
    if (std::size_t(start) + count > std::size_t(points.length()))
        return count;
    unsigned end = start + count;
    TbGeLineSeg2d first;
    TbGeLineSeg2d second;
    for (unsigned a = start; a + 2 < end && crossingsLeft > 0; ++a) {
        const TbGePoint2d a0 = planar(points[int(a)]);
        const TbGePoint2d a1 = planar(points[int(a + 1)]);
        if (a0.isEqualTo(a1, tol))
            continue;
        // The crossing test is that of the segments; the box only spares it where it cannot meet.
        const Box box(a0, a1, 2.0 * tol.equalPoint + 1e-9 * (std::fabs(a0.x) + std::fabs(a0.y) + std::fabs(a1.x) + std::fabs(a1.y)));
        first.set(a0, a1);
        for (unsigned b = a + 2; b + 1 < end;) {
            const TbGePoint2d b0 = planar(points[int(b)]);
            const TbGePoint2d b1 = planar(points[int(b + 1)]);
            TbGePoint2d crossing;
            if (b0.isEqualTo(b1, tol) || box.misses(b0, b1)) {
                ++b;
                continue;
            }
            second.set(b0, b1);
            if (!first.intersectWith(second, crossing, tol)) {
                ++b;
                continue;
            }
            // Segments that only share an end point (the closing point, a repeated point) do not cross.
            if ((crossing.isEqualTo(a0, tol) || crossing.isEqualTo(a1, tol))
                && (crossing.isEqualTo(b0, tol) || crossing.isEqualTo(b1, tol))) {
                ++b;
                continue;
            }
            if (crossingsLeft == 0)
                return count;
            --crossingsLeft;
            // Into the later segment first, so that the earlier index still holds; the earlier segment
            // goes on being tested at its full length.
            const TbGePoint3d inserted(crossing.x, crossing.y, 0.0);
            points.insertAt(int(b + 1), inserted);
            points.insertAt(int(a + 1), inserted);
            end += 2;
            count += 2;
            a += 1;
            b += 3;
        }
    }
    return count;
}

unsigned adjustSelfIntersect(TbArray<TbGePoint3d>& points, unsigned start, unsigned count)
{
    unsigned crossingsLeft = KvTrueTypeFont::kMaxGlyphCrossings;
    return adjustSelfIntersect(points, start, count, crossingsLeft);
}

} // namespace KvTTF
