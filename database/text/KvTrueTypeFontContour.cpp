// From a glyph's flat outline to its fill triangles: the contours are cut at their self-crossings,
// ordered into outer loops and holes, and each outer loop with its holes is triangulated.
#include "database/text/KvTrueTypeFont.h"

#include "database/text/KvTtfInfo.h"
#include "database/text/OdContourData.h"
#include "database/text/TriangleVectorizer.h"
#include "geometry/facade/KvExtents.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace KvTTF {

namespace {

    // tan 20 degrees: the slant of a synthesized italic.
    constexpr double kItalicShear = 0.36397023426620234;
    // Contours whose doubled area is within this have none.
    constexpr double kZeroArea = 1e-10;
    // Up to this many contours, containment is tested on several points of each; above, on two.
    constexpr std::size_t kFewContours = 8;

    // A glyph that cannot be filled keeps its box and advance, and no triangles.
    void dropFill(KvTtfInfo& info)
    {
        info.loops.clear();
        info.faces.clear();
        info.vertexCount = 0;
        info.hasOutline = false;
    }

    bool contains(const OdContourData& outer, const TbGePoint3d& p)
    {
        return KvTrueTypeFont::isPointInContour(outer.count, outer.points, p);
    }

    // Whether record inner lies in record outer, judged on a few of its points (small contours: on all
    // their points and the midpoints of their edges).
    bool containsContour(const OdContourData& outer, const OdContourData& inner)
    {
        const TbGePoint3d* p = inner.points;
        if (inner.count > 5)
            return contains(outer, p[0]) && contains(outer, p[inner.count / 2]) && contains(outer, p[inner.count / 3]);
        for (int j = 0; j < inner.count; ++j) {
            if (!contains(outer, p[j]))
                return false;
        }
        for (int j = 0; j + 1 < inner.count; ++j) {
            const TbGePoint3d mid((p[j].x + p[j + 1].x) / 2.0, (p[j].y + p[j + 1].y) / 2.0, 0.0);
            if (!contains(outer, mid))
                return false;
        }
        return true;
    }

    void appendLoop(std::vector<int>& loops, const OdContourData& record, bool hole)
    {
        loops.push_back(hole ? -record.count : record.count);
        for (int i = 0; i < record.count; ++i)
            loops.push_back(record.start + i);
    }

} // namespace

bool KvTrueTypeFont::isPointInContour(int n, const TbGePoint3d* points, TbGePoint3d p)
{
    if (n < 2)
        return false;
    bool inside = false;
    for (int k = 0; k + 1 < n; ++k) {
        const TbGePoint3d& a = points[k];
        const TbGePoint3d& b = points[k + 1];
        if (!((a.y <= p.y && p.y < b.y) || (b.y <= p.y && p.y < a.y)))
            continue;
        const double xc = (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x;
        if (std::fabs(p.x - xc) <= kZeroArea)
            return true; // on the boundary
        if (xc > p.x)
            inside = !inside;
    }
    return inside;
}

bool KvTrueTypeFont::hasContoursToFill(const KvTtfInfo& info)
{
    return !info.outline.counts.isEmpty() && info.loops.empty() && info.hasOutline;
}

void KvTrueTypeFont::processContour(KvTtfInfo* info)
{
    if (!hasContoursToFill(*info))
        return;
    slantOutline(info);
    fillContours(info);
}

void KvTrueTypeFont::slantOutline(KvTtfInfo* info)
{
    if (!synthesizeItalic)
        return;
    TbArray<TbGePoint3d>& points = info->outline.points;
    KvExtents extents;
    for (int i = 0; i < points.length(); ++i) {
        points[i].x += kItalicShear * points[i].y;
        extents.addPoint(points[i]);
    }
    if (extents.xSet && extents.ySet)
        info->box.set(extents.minX, extents.minY, extents.maxX, extents.maxY);
}

void KvTrueTypeFont::fillContours(KvTtfInfo* info)
{
    info->filled = true;
    if (!hasContoursToFill(*info))
        return;
    TbArray<TbGePoint3d>& points = info->outline.points;
    TbArray<int>& counts = info->outline.counts;

    // The cut only adds points: an outline already too large is left at once.
    if (points.length() > kMaxGlyphPoints) {
        dropFill(*info);
        return;
    }
    unsigned crossingsLeft = kMaxGlyphCrossings;
    unsigned start = 0;
    for (int c = 0; c < counts.length(); ++c) {
        counts[c] = int(adjustSelfIntersect(points, start, unsigned(counts[c]), crossingsLeft));
        start += unsigned(counts[c]);
    }
    if (points.length() > kMaxGlyphPoints) {
        dropFill(*info);
        return;
    }

    if (counts.length() == 1) {
        // A lone contour is always triangulated, even without area.
        info->vertexCount = counts[0];
        info->loops.push_back(counts[0]);
        for (int i = 0; i < counts[0]; ++i)
            info->loops.push_back(i);
        fillTriangleCache(info);
        return;
    }

    // The contours with area, largest first (equal areas in input order).
    std::vector<OdContourData> records;
    KvExtents extents;
    int first = 0;
    for (int c = 0; c < counts.length(); ++c) {
        const int count = counts[c];
        const TbGePoint3d* p = points.asArrayPtr() + first;
        double twiceArea = 0.0;
        for (int k = 0; k < count; ++k) {
            const TbGePoint3d& q = p[(k + 1) % count];
            twiceArea += p[k].x * q.y - q.x * p[k].y;
            extents.addPoint(p[k]);
        }
        if (std::fabs(twiceArea) > kZeroArea) {
            const OdContourData record { std::fabs(twiceArea), twiceArea < 0.0, p, count, first, -1 };
            const auto at = std::find_if(
                records.begin(), records.end(), [&](const OdContourData& r) { return r.area < record.area; });
            records.insert(at, record);
        }
        first += count;
    }
    info->vertexCount = points.length();
    if (records.empty())
        return;
    if (isNotTrueTypeFormat && extents.xSet && extents.ySet)
        info->box.set(extents.minX, extents.minY, extents.maxX, extents.maxY);

    // The largest contour is an outer one; the winding of the others is taken relative to it.
    if (records.front().isHole) {
        for (OdContourData& r : records)
            r.isHole = !r.isHole;
    }

    const int n = int(records.size());
    if (records.size() <= kFewContours) {
        for (int i = n - 1; i >= 1; --i) {
            for (int k = i - 1; k >= 0; --k) {
                if (containsContour(records[k], records[i])) {
                    records[i].isHole = true;
                    records[i].parent = k;
                    records[k].isHole = false;
                    break;
                }
            }
        }
    } else {
        // Many contours: only those wound against the largest are placed, on two points each.
        for (int i = n - 1; i >= 1; --i) {
            if (!records[i].isHole)
                continue;
            const OdContourData& r = records[i];
            for (int k = i - 1; k >= 0; --k) {
                if (contains(records[k], r.points[0]) && contains(records[k], r.points[r.count / 2])) {
                    records[i].parent = k;
                    break;
                }
            }
        }
    }
    // A contour outside every other, or inside a hole (an island), is filled.
    for (OdContourData& r : records) {
        if (r.parent < 0 || records[r.parent].isHole)
            r.isHole = false;
    }

    for (int i = 0; i < n; ++i) {
        if (records[i].isHole)
            continue;
        appendLoop(info->loops, records[i], false);
        for (int j = i + 1; j < n; ++j) {
            if (records[j].isHole && records[j].parent == i)
                appendLoop(info->loops, records[j], true);
        }
    }
    fillTriangleCache(info);
}

void KvTrueTypeFont::fillTriangleCache(KvTtfInfo* info)
{
    info->faces.clear();
    const int vertexCount = std::min(info->vertexCount, info->outline.points.length());
    if (vertexCount > kMaxGlyphPoints)
        return;
    TriangleVectorizer vectorizer(&info->faces, vertexCount, info->outline.points.asArrayPtr());
    const TbGeVector3d normal = TbGeVector3d::kZAxis;
    const std::vector<int>& loops = info->loops;
    const std::size_t size = loops.size();
    // A face is an outer loop with the hole loops that follow it.
    auto loopLength = [&](std::size_t at) { return std::size_t(std::llabs(loops[at])) + 1; };
    std::size_t at = 0;
    while (at < size) {
        std::size_t end = at + loopLength(at);
        while (end < size && loops[end] < 0)
            end += loopLength(end);
        end = std::min(end, size);
        vectorizer.shellFaceOut(int(end - at), loops.data() + at, &normal);
        at = end;
    }
}

} // namespace KvTTF
