/*
 * Converts polygons to the triangulator's point types, runs KvTriangulation on them and hands the
 * result back in the caller's types. Both DoTriangulation overloads go through one template that
 * consumes the caller's polygon, while DoTriangulation2 reads its input in place. Point arrays are
 * copied on the way out, but the index array passes to the caller as it is. All arrays come from
 * malloc and are released with free.
 */
#include "display/vertex/KvGLTool.h"

#include "display/triangulation/KvDelRepeatPoint.h"
#include "display/triangulation/KvTriangulation.h"

#include <cstdlib>

namespace {

// Copies count points of one two-coordinate type into a new array (malloc) of another; null for none.
template <class To, class From> To* CopyPoints(const From* points, int count)
{
    // Null also comes back when malloc refuses, so callers treat an empty input and a failed copy
    // alike.
    if (points == nullptr || count <= 0)
        return nullptr;
    auto* out = static_cast<To*>(std::malloc(size_t(count) * sizeof(To)));
    for (int i = 0; out != nullptr && i < count; ++i)
        out[i] = To { points[i].x, points[i].y };
    return out;
}

// Both forms of DoTriangulation: P the caller's point type, T the triangulator's of the same precision.
template <class P, class T>
bool Triangulate(P*& polygon, int count, P*& vertices, unsigned short*& indices, int& vertexCount, int& indexCount)
{
    T* loop = CopyPoints<T>(polygon, count);
    // The polygon is released before the copy is checked, so the caller loses it on every path,
    // failures included.
    std::free(polygon);
    polygon = nullptr;
    if (loop == nullptr)
        return false;
    KvDelRepeatPoint::Do(loop, count);
    // The count is tested after the removal: 4 points that lose 2 leave 2, which span no triangle.
    if (count < 3) {
        std::free(loop);
        return false;
    }
    // The old pointers are overwritten, not freed, so a caller reusing these variables must
    // release earlier arrays first.
    vertices = nullptr;
    indices = nullptr;
    vertexCount = 0;
    indexCount = 0;
    T* outPoints = nullptr;
    unsigned short* outIndices = nullptr;
    int outIndexCount = 0;
    int outPointCount = 0;
    const bool done = KvTriangulation::Do(loop, count, outPoints, outIndices, outIndexCount, outPointCount);
    std::free(loop);
    if (!done)
        return false;
    P* copy = CopyPoints<P>(outPoints, outPointCount);
    std::free(outPoints);
    // Indices without vertices are of no use, so a failed or empty copy drops them too.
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

} // namespace

bool KvGLTool::DoTriangulation(
    Kv2dPoint*& polygon, int count, Kv2dPoint*& vertices, unsigned short*& indices, int& vertexCount, int& indexCount)
{
    return Triangulate<Kv2dPoint, DXY>(polygon, count, vertices, indices, vertexCount, indexCount);
}

bool KvGLTool::DoTriangulation(Kv2dPointGL*& polygon, int count, Kv2dPointGL*& vertices, unsigned short*& indices,
    int& vertexCount, int& indexCount)
{
    return Triangulate<Kv2dPointGL, XY>(polygon, count, vertices, indices, vertexCount, indexCount);
}

bool KvGLTool::DoTriangulation2(Kv2dPoint* outer, int count, const std::vector<Kv2dPoint*>& holes,
    const std::vector<int>& holeCounts, Kv2dPointGL*& vertices, int& vertexCount, unsigned short*& indices,
    int& indexCount)
{
    XY* outPoints = nullptr;
    unsigned short* outIndices = nullptr;
    XY* outline = nullptr;
    int outIndexCount = 0;
    int outlineCount = 0;
    int outPointCount = 0;
    const bool done = KvTriangulation::Do2(outer, count, holes, holeCounts, outPoints, outIndices, outIndexCount,
        outline, outlineCount, &outPointCount, true);
    // The outline is a by-product that no caller receives.
    std::free(outline);
    Kv2dPointGL* copy = done ? CopyPoints<Kv2dPointGL>(outPoints, outPointCount) : nullptr;
    std::free(outPoints);
    // Covers a failed triangulation, an empty result and a refused copy at once; free accepts
    // null, so arrays that were never made need no test.
    if (copy == nullptr) {
        std::free(outIndices);
        return false;
    }
    vertices = copy;
    vertexCount = outPointCount;
    indices = outIndices;
    indexCount = outIndexCount;
    return true;
}
