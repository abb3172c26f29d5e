/*
 * Turns point loops into triangle lists with 16-bit indices, using CPolygon for the work. Both
 * forms of Do pass a single loop through DoLoop, while Do2 narrows an outline and its holes to
 * float, removes repeated points and answers simple shapes without a sweep. In either case AddPath
 * feeds the loops in the direction CPolygon expects, Triangulate runs its stages and CopyOut
 * writes the result to new malloc arrays that pass to the caller. CPolygon's edge counter is
 * shared by the process, so it is reset before each polygon and two calls must not overlap.
 */
#include "display/triangulation/KvTriangulation.h"

#include "display/triangulation/CPolygon.h"
#include "display/triangulation/KvDelRepeatPoint.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace {

// Indices are 16-bit: ids 1 .. 65536 become 0 .. 65535.
constexpr int kMaxPoints = 65536;

// The turn at step i: (p[j] - p[i]) x (p[k] - p[j]) for the two following points, positive to the left.
template <class P>
auto Turn(const P* pts, int n, int i)
{
    const P& a = pts[i];
    const P& b = pts[(i + 1) % n];
    const P& c = pts[(i + 2) % n];
    return (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
}

// Counts left against right turns without weighing their size: 1 is clockwise, -1
// counter-clockwise, and 0 a tie or too few points. An L shape run counter-clockwise has 5 left
// turns and 1 right, sum 4, giving -1.
template <class P>
int ClockWiseOf(const P* pts, int n)
{
    if (pts == nullptr || n < 3)
        return 0;
    long long sum = 0;
    for (int i = 0; i < n; ++i) {
        const auto z = Turn(pts, n, i);
        sum += z > 0 ? 1 : (z < 0 ? -1 : 0);
    }
    return sum < 0 ? 1 : (sum > 0 ? -1 : 0);
}

// Answers 1 when the turns that are not straight go one way, -1 as soon as both directions occur,
// and 0 when there is no turn or fewer than 3 points. Straight steps set no flag, so collinear
// points do not spoil convexity.
template <class P>
int ConvexOf(const P* pts, int n)
{
    if (pts == nullptr || n < 3)
        return 0;
    int flags = 0;
    for (int i = 0; i < n; ++i) {
        const auto z = Turn(pts, n, i);
        if (z < 0)
            flags |= 1;
        else if (z > 0)
            flags |= 2;
        if (flags == 3)
            return -1;
    }
    return flags != 0 ? 1 : 0;
}

template <class P>
bool AllFinite(const P* pts, int n)
{
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(pts[i].x) || !std::isfinite(pts[i].y))
            return false;
    }
    return true;
}

// Finite and within float range, so narrowing to float is defined.
bool FitsFloat(const Kv2dPoint* pts, int n)
{
    for (int i = 0; i < n; ++i) {
        // The negated <= also refuses NaN, for which the comparison is false.
        if (!(std::fabs(pts[i].x) <= FLT_MAX) || !(std::fabs(pts[i].y) <= FLT_MAX))
            return false;
    }
    return true;
}

XY* Narrow(const Kv2dPoint* pts, int n)
{
    // The array comes from malloc because KvDelRepeatPoint::Do may release it with free and put
    // another in its place.
    auto* out = static_cast<XY*>(std::malloc(sizeof(XY) * static_cast<std::size_t>(n)));
    if (out == nullptr)
        return nullptr;
    for (int i = 0; i < n; ++i)
        out[i] = XY { static_cast<float>(pts[i].x), static_cast<float>(pts[i].y) };
    return out;
}

// Opens a path and adds the loop's points, last to first when reversed; false at the first point the
// builder refuses (exactly equal to one already added) or when the path does not close.
template <class P>
bool AddPath(CPolygon& polygon, const P* pts, int n, bool reversed)
{
    polygon.BeginAddPath(n);
    for (int k = 0; k < n; ++k) {
        const P& p = pts[reversed ? n - 1 - k : k];
        if (!polygon.AddPoint(double(p.x), double(p.y))) {
            polygon.EndAddPath();
            return false;
        }
    }
    return polygon.EndAddPath();
}

bool Triangulate(CPolygon& polygon)
{
    // AllEnd comes first: initializate looks up neighbours through the running totals it leaves,
    // and the boundary edges must take their ids before the sweep numbers any diagonals.
    polygon.AllEnd();
    polygon.initializate();
    return polygon.triangulation();
}

// Copies the vertex records in id order and the triangles as 0-based index triples into new arrays;
// false, outputs untouched, when memory runs out.
template <class P>
bool CopyOut(const CPolygon& polygon, P*& outPts, unsigned short*& outIdx, int& outIdxCount, int* outPtCount)
{
    using Coordinate = decltype(P::x);
    const std::size_t pointCount = polygon.points.size();
    const std::size_t indexCount = polygon.triangles.size() * 3;
    // Ids run from 1 without gaps, so id - 1 is the point's position in the output; the highest
    // allowed id, 65536, becomes 65535, the largest index that fits.
    if (pointCount == 0 || pointCount > std::size_t(kMaxPoints))
        return false;
    auto* points = static_cast<P*>(std::malloc(sizeof(P) * pointCount));
    // At least one element is requested because malloc(0) may return null, which would look like a
    // lack of memory.
    auto* indices = static_cast<unsigned short*>(std::malloc(sizeof(unsigned short) * (indexCount > 0 ? indexCount : 1)));
    bool done = points != nullptr && indices != nullptr;
    std::size_t k = 0;
    for (auto it = polygon.points.begin(); done && it != polygon.points.end(); ++it, ++k)
        points[k] = P { static_cast<Coordinate>(it->second->x), static_cast<Coordinate>(it->second->y) };
    k = 0;
    for (auto it = polygon.triangles.begin(); done && it != polygon.triangles.end(); ++it) {
        for (const unsigned int id : *it) {
            // Once an id falls outside the records, done stays false and nothing more is written.
            done = done && id >= 1 && id <= pointCount;
            if (done)
                indices[k++] = static_cast<unsigned short>(id - 1);
        }
    }
    if (!done) {
        std::free(points);
        std::free(indices);
        return false;
    }
    outPts = points;
    outIdx = indices;
    outIdxCount = static_cast<int>(indexCount);
    if (outPtCount != nullptr)
        *outPtCount = static_cast<int>(pointCount);
    return true;
}

// The indices refer to outPts, not to pts: a clockwise loop is added from its last point to its
// first, so the output points come back in reverse order.
template <class P>
bool DoLoop(P* pts, int n, P*& outPts, unsigned short*& outIdx, int& outIdxCount, int& outPtCount)
{
    if (pts == nullptr || n < 3 || n > kMaxPoints || !AllFinite(pts, n))
        return false;
    CPolygon::InitStatus();
    CPolygon polygon(false);
    polygon.Init();
    // A loop that still holds an exactly repeated point cannot close its path: it is refused.
    if (!AddPath(polygon, pts, n, ClockWiseOf(pts, n) == 1) || !Triangulate(polygon))
        return false;
    return CopyOut(polygon, outPts, outIdx, outIdxCount, &outPtCount);
}

} // namespace

bool KvTriangulation::Do(XY* pts, int n, XY*& outPts, unsigned short*& outIdx, int& outIdxCount, int& outPtCount)
{
    return DoLoop(pts, n, outPts, outIdx, outIdxCount, outPtCount);
}

bool KvTriangulation::Do(DXY* pts, int n, DXY*& outPts, unsigned short*& outIdx, int& outIdxCount, int& outPtCount)
{
    return DoLoop(pts, n, outPts, outIdx, outIdxCount, outPtCount);
}

// Produces either triangles in outPts and outIdx or, when wantTriangle is false and the outline is
// simple enough, the bare outline in outPolyPts. outPtCount may be null and is written only along
// with triangles.
bool KvTriangulation::Do2(Kv2dPoint* pts, int n, const std::vector<Kv2dPoint*>& holes, const std::vector<int>& holeCounts,
    XY*& outPts, unsigned short*& outIdx, int& outIdxCount, XY*& outPolyPts, int& outPolyCount, int* outPtCount,
    bool wantTriangle)
{
    // The outputs are cleared before the first check, so a failed call leaves null arrays and zero
    // counts.
    outPts = nullptr;
    outIdx = nullptr;
    outPolyPts = nullptr;
    outIdxCount = 0;
    outPolyCount = 0;
    if (pts == nullptr || n < 3 || holes.size() != holeCounts.size() || !FitsFloat(pts, n))
        return false;
    for (std::size_t k = 0; k < holes.size(); ++k) {
        if (holes[k] != nullptr && holeCounts[k] > 0 && !FitsFloat(holes[k], holeCounts[k]))
            return false;
    }
    XY* outline = Narrow(pts, n);
    if (outline == nullptr)
        return false;
    // Repeats are removed after narrowing because different doubles can become the same float: 1.0
    // and 1.00000001 both turn into 1.0f, and AddPoint would refuse the second.
    KvDelRepeatPoint::Do(outline, n);
    if (n < 3) {
        std::free(outline);
        return false;
    }
    // Three points without holes are already a triangle, so they are copied in their given order
    // with indices 0, 1, 2, whatever their direction.
    if (wantTriangle && n == 3 && holes.empty()) {
        auto* points = static_cast<XY*>(std::malloc(sizeof(XY) * 3));
        auto* indices = static_cast<unsigned short*>(std::malloc(sizeof(unsigned short) * 3));
        const bool done = points != nullptr && indices != nullptr;
        if (done) {
            for (int k = 0; k < 3; ++k) {
                points[k] = outline[k];
                indices[k] = static_cast<unsigned short>(k);
            }
            outPts = points;
            outIdx = indices;
            outIdxCount = 3;
            if (outPtCount != nullptr)
                *outPtCount = 3;
        } else {
            std::free(points);
            std::free(indices);
        }
        std::free(outline);
        return done;
    }
    // A triangle or convex outline needs no cutting. The array itself passes to the caller here,
    // so it must not be freed; other outlines go on to be triangulated even though wantTriangle is
    // false.
    if (!wantTriangle && holes.empty() && (n == 3 || ConvexOf(outline, n) == 1)) {
        outPolyPts = outline;
        outPolyCount = n;
        return true;
    }
    if (n > kMaxPoints) {
        std::free(outline);
        return false;
    }
    CPolygon::InitStatus();
    CPolygon polygon(false);
    polygon.Init();
    const bool outlineAdded = AddPath(polygon, outline, n, ClockWiseOf(outline, n) == 1);
    // AddPoint has taken the coordinates by value, so the array can go before the result is
    // checked, which covers both outcomes.
    std::free(outline);
    if (!outlineAdded)
        return false;
    for (std::size_t k = 0; k < holes.size(); ++k) {
        int count = holeCounts[k];
        // A missing hole or one with fewer than 3 points encloses nothing and is skipped without
        // failing the call; the same applies below when removing repeats leaves too few.
        if (holes[k] == nullptr || count < 3)
            continue;
        XY* hole = Narrow(holes[k], count);
        if (hole == nullptr)
            return false;
        KvDelRepeatPoint::Do(hole, count);
        if (count < 3) {
            std::free(hole);
            continue;
        }
        // Every hole runs clockwise; a point equal to one already added ends the triangulation.
        const bool fits = polygon.points.size() + std::size_t(count) <= std::size_t(kMaxPoints);
        // The limit counts the outline and earlier holes together and is tested before any point
        // of this hole is added. Unlike the outline, a hole is reversed unless it already runs
        // clockwise, so a tie in the turn count reverses it too.
        const bool added = fits && AddPath(polygon, hole, count, ClockWiseOf(hole, count) != 1);
        std::free(hole);
        if (!added)
            return false;
    }
    if (!Triangulate(polygon))
        return false;
    return CopyOut(polygon, outPts, outIdx, outIdxCount, outPtCount);
}

int KvTriangulation::ClockWise(XY* pts, int n)
{
    return ClockWiseOf(pts, n);
}

int KvTriangulation::ClockWise(DXY* pts, int n)
{
    return ClockWiseOf(pts, n);
}

int KvTriangulation::Convex(XY* pts, int n)
{
    return ConvexOf(pts, n);
}

int KvTriangulation::Convex(DXY* pts, int n)
{
    return ConvexOf(pts, n);
}
