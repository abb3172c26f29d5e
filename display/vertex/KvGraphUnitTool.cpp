/*
 * Turns a polygon outline into one triangle object in a chain. Both fill overloads take the same
 * path: PolygonOf checks and copies the coordinates, KvGLTool splits the copy into vertices and
 * 16-bit indices, and LinkTriangles has the build parameters fill a pool block through a callback
 * that writes one vertex at a time. The overloads differ in precision, double or float, and in the
 * line weight. The head changes only after the block is filled, so a failed fill leaves the chain
 * as it was.
 */
#include "display/vertex/KvGraphUnitTool.h"

#include "display/graphunit/GraphUnitOpt.h"
#include "display/vertex/KvGLTool.h"
#include "display/vertex/KvGraphUnitSolid.h"
#include "display/vertex/KvVBOBuildParam.h"
#include "display/vertex/KvVBOV3F_TRIANGLE.h"
#include "display/view/KvViewData.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <climits>
#include <cmath>
#include <cstdlib>

const TbGeMatrix3d* KvGraphUnitTool::LogicToDoc(const GraphUnitOpt* builder)
{
    // The pointer leads into the view data itself, so it is usable only as long as that view data
    // lives.
    return builder != nullptr && builder->m_pViewData != nullptr ? &builder->m_pViewData->m_matLogicToDoc : nullptr;
}

void KvGraphUnitTool::SetLogicVal(
    KvVBOObject* object, int index, double x, double y, double z, const TbGeMatrix3d* toDoc)
{
    TbGePoint3d p(x, y, z);
    if (toDoc != nullptr)
        p.transformBy(*toDoc);
    // Only x and y come from the mapped point; z is stored as passed in, even when the matrix
    // would move it.
    object->SetDocVal(index, p.x, p.y, z);
}

namespace {

// Takes a block for the triangulated points and the indices into a new triangle object and links it
// behind the chain's head (or as the head of an empty chain); false, freeing the index list and making
// nothing, when the pool refuses the block.
template <class Write>
bool LinkTriangles(const KvVBOBuildParam& param, int vertexCount, unsigned short*& indices, int indexCount,
    KvVBOObject*& head, Write&& write)
{
    KvVBOV3F_TRIANGLE* triangles = KvGraphUnitSolid::CreateVboObject(0);
    if (!param.fill(triangles, unsigned(vertexCount), [&](void* block) {
            for (int i = 0; i < vertexCount; ++i)
                write(triangles, block, i);
        })) {
        std::free(indices);
        indices = nullptr;
        delete triangles;
        return false;
    }
    // The index list is handed over only once the block is filled; the callers free their vertices
    // afterwards but never the indices.
    triangles->SetIndex(indices, indexCount);
    KvVBOObject::AddToChain(head, triangles);
    return true;
}

// The points of the polygon, or null for fewer than 3, more than an int counts, or a coordinate that
// is not finite.
template <class P, class T> P* PolygonOf(const T* xs, const T* ys, unsigned int count)
{
    if (xs == nullptr || ys == nullptr || count < 3 || count > unsigned(INT_MAX))
        return nullptr;
    // All coordinates are checked before anything is allocated, so a rejected polygon leaves
    // nothing to free. Integer input always passes.
    for (unsigned i = 0; i < count; ++i) {
        if (!std::isfinite(double(xs[i])) || !std::isfinite(double(ys[i])))
            return nullptr;
    }
    auto* polygon = static_cast<P*>(std::malloc(count * sizeof(P)));
    if (polygon == nullptr)
        return nullptr;
    using Coordinate = decltype(P::x);
    // The cast is needed because braces refuse narrowing. With a float target, whole numbers above
    // 16777216 may be rounded: 16777217 becomes 16777216.
    for (unsigned i = 0; i < count; ++i)
        polygon[i] = P { Coordinate(xs[i]), Coordinate(ys[i]) };
    return polygon;
}

} // namespace

bool KvGraphUnitTool::FillToVBO(
    SpaceData* store, double* xs, double* ys, unsigned int count, double z, GraphUnitOpt* builder, KvVBOObject*& head)
{
    Kv2dPoint* polygon = PolygonOf<Kv2dPoint>(xs, ys, count);
    if (polygon == nullptr)
        return false;
    Kv2dPoint* vertices = nullptr;
    unsigned short* indices = nullptr;
    int vertexCount = 0;
    int indexCount = 0;
    if (!KvGLTool::DoTriangulation(polygon, int(count), vertices, indices, vertexCount, indexCount)) {
        std::free(vertices);
        return false;
    }
    KvVBOBuildParam param(builder);
    // A store given by the caller replaces the one the parameters took from the builder, and must
    // do so before the block is requested.
    if (store != nullptr)
        param.pSpaceData = store;
    const bool linked = LinkTriangles(param, vertexCount, indices, indexCount, head,
        [&](KvVBOObject* object, void* block, int i) { param.writeLogic(object, block, i, vertices[i].x, vertices[i].y, z); });
    // The vertices were only a source for the callback, so they are freed whether or not the
    // object was linked.
    std::free(vertices);
    return linked;
}

bool KvGraphUnitTool::FillToVBO(SpaceData* store, unsigned int* xs, unsigned int* ys, unsigned int count, double z,
    GraphUnitOpt* builder, KvVBOObject*& head)
{
    Kv2dPointGL* polygon = PolygonOf<Kv2dPointGL>(xs, ys, count);
    if (polygon == nullptr)
        return false;
    Kv2dPointGL* vertices = nullptr;
    unsigned short* indices = nullptr;
    int vertexCount = 0;
    int indexCount = 0;
    if (!KvGLTool::DoTriangulation(polygon, int(count), vertices, indices, vertexCount, indexCount)) {
        std::free(vertices);
        return false;
    }
    KvVBOBuildParam param(builder);
    if (store != nullptr)
        param.pSpaceData = store;
    // Set before LinkTriangles, because the block is requested through these parameters.
    param.ucLineWeight = 0;
    const float zf = KvVBOObject::toFloat(z);
    const bool linked = LinkTriangles(param, vertexCount, indices, indexCount, head,
        [&](KvVBOObject* object, void* block, int i) { param.writeLogicF(object, block, i, vertices[i].x, vertices[i].y, zf); });
    std::free(vertices);
    return linked;
}
