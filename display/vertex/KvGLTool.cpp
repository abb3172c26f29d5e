#include "display/vertex/KvGLTool.h"

#include "display/triangulation/KvDelRepeatPoint.h"
#include "display/triangulation/KvTriangulation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numeric>

namespace {

constexpr int kMaxPoints = 20480;

double Cross(const Kv2dPoint& a, const Kv2dPoint& b, const Kv2dPoint& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Whether p lies inside or on the counter-clockwise triangle abc.
bool InTriangle(const Kv2dPoint& p, const Kv2dPoint& a, const Kv2dPoint& b, const Kv2dPoint& c)
{
    return Cross(a, b, p) >= 0.0 && Cross(b, c, p) >= 0.0 && Cross(c, a, p) >= 0.0;
}

// Ear clipping over the counter-clockwise ring of point numbers; false when no ear is left.
bool ClipEars(const Kv2dPoint* points, std::vector<int> ring, std::vector<unsigned short>& out)
{
    while (ring.size() > 3) {
        const size_t n = ring.size();
        bool clipped = false;
        for (size_t i = 0; i < n && !clipped; ++i) {
            const Kv2dPoint& a = points[ring[(i + n - 1) % n]];
            const Kv2dPoint& b = points[ring[i]];
            const Kv2dPoint& c = points[ring[(i + 1) % n]];
            if (Cross(a, b, c) <= 0.0)
                continue; // reflex or flat corner
            bool empty = true;
            for (size_t k = 0; k < n && empty; ++k) {
                if (k == i || k == (i + n - 1) % n || k == (i + 1) % n)
                    continue;
                const Kv2dPoint& p = points[ring[k]];
                // A vertex shared with the ear (a repeated point) does not block it.
                if ((p.x == a.x && p.y == a.y) || (p.x == c.x && p.y == c.y))
                    continue;
                empty = !InTriangle(p, a, b, c);
            }
            if (!empty)
                continue;
            out.push_back(static_cast<unsigned short>(ring[(i + n - 1) % n]));
            out.push_back(static_cast<unsigned short>(ring[i]));
            out.push_back(static_cast<unsigned short>(ring[(i + 1) % n]));
            ring.erase(ring.begin() + std::ptrdiff_t(i));
            clipped = true;
        }
        if (!clipped)
            return false;
    }
    if (Cross(points[ring[0]], points[ring[1]], points[ring[2]]) <= 0.0)
        return !out.empty();
    out.push_back(static_cast<unsigned short>(ring[0]));
    out.push_back(static_cast<unsigned short>(ring[1]));
    out.push_back(static_cast<unsigned short>(ring[2]));
    return true;
}

} // namespace

bool KvGLTool::DoTriangulation(
    Kv2dPoint*& polygon, int count, Kv2dPoint*& vertices, unsigned short*& indices, int& vertexCount, int& indexCount)
{
    Kv2dPoint* points = polygon;
    polygon = nullptr;
    if (points == nullptr)
        return false;
    if (count > 1 && points[0].x == points[count - 1].x && points[0].y == points[count - 1].y)
        --count;
    double area = 0.0;
    bool finite = true;
    for (int i = 0; i < count; ++i) {
        const Kv2dPoint& p = points[i];
        const Kv2dPoint& q = points[(i + 1) % count];
        finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
        area += p.x * q.y - q.x * p.y;
    }
    std::vector<unsigned short> triangles;
    bool done = false;
    if (count >= 3 && count <= kMaxPoints && finite && area != 0.0) {
        std::vector<int> ring(static_cast<size_t>(count));
        std::iota(ring.begin(), ring.end(), 0);
        if (area < 0.0)
            std::reverse(ring.begin(), ring.end());
        done = ClipEars(points, ring, triangles);
    }
    unsigned short* list = nullptr;
    if (done) {
        list = static_cast<unsigned short*>(std::malloc(triangles.size() * sizeof(unsigned short)));
        done = list != nullptr;
    }
    if (!done) {
        std::free(points);
        return false;
    }
    std::memcpy(list, triangles.data(), triangles.size() * sizeof(unsigned short));
    vertices = points;
    vertexCount = count;
    indices = list;
    indexCount = int(triangles.size());
    return true;
}

bool KvGLTool::DoTriangulation(Kv2dPointGL*& polygon, int count, Kv2dPointGL*& vertices, unsigned short*& indices,
    int& vertexCount, int& indexCount)
{
    Kv2dPointGL* points = polygon;
    polygon = nullptr;
    XY* loop = points != nullptr && count > 0 ? static_cast<XY*>(std::malloc(size_t(count) * sizeof(XY))) : nullptr;
    for (int i = 0; loop != nullptr && i < count; ++i)
        loop[i] = XY { points[i].x, points[i].y };
    std::free(points);
    if (loop == nullptr)
        return false;
    KvDelRepeatPoint::Do(loop, count);
    if (count < 3) {
        std::free(loop);
        return false;
    }
    vertices = nullptr;
    indices = nullptr;
    vertexCount = 0;
    indexCount = 0;
    XY* outPoints = nullptr;
    unsigned short* outIndices = nullptr;
    int outIndexCount = 0;
    int outPointCount = 0;
    const bool done = KvTriangulation::Do(loop, count, outPoints, outIndices, outIndexCount, outPointCount);
    std::free(loop);
    if (!done)
        return false;
    auto* copy = static_cast<Kv2dPointGL*>(std::malloc(size_t(outPointCount) * sizeof(Kv2dPointGL)));
    for (int i = 0; copy != nullptr && i < outPointCount; ++i)
        copy[i] = Kv2dPointGL { outPoints[i].x, outPoints[i].y };
    std::free(outPoints);
    if (copy == nullptr) {
        std::free(outIndices);
        return false;
    }
    vertices = copy;
    indices = outIndices;
    vertexCount = outPointCount;
    indexCount = outIndexCount;
    return true;
}

bool KvGLTool::DoTriangulation2(Kv2dPoint*, int, const std::vector<Kv2dPoint*>&, const std::vector<int>&, Kv2dPointGL*&,
    int&, unsigned short*&, int&)
{
    return false;
}
