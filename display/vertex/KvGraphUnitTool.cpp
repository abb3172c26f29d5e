#include "display/vertex/KvGraphUnitTool.h"

#include "display/graphunit/GraphUnitOpt.h"
#include "display/vertex/KvGLTool.h"
#include "display/vertex/KvGraphUnitSolid.h"
#include "display/vertex/KvVBOV3F_TRIANGLE.h"
#include "display/view/KvViewData.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <cstdlib>

const TbGeMatrix3d* KvGraphUnitTool::LogicToDoc(const GraphUnitOpt* builder)
{
    return builder != nullptr && builder->m_pViewData != nullptr ? &builder->m_pViewData->m_matLogicToDoc : nullptr;
}

void KvGraphUnitTool::SetLogicVal(
    KvVBOObject* object, int index, double x, double y, double z, const TbGeMatrix3d* toDoc)
{
    TbGePoint3d p(x, y, z);
    if (toDoc != nullptr)
        p.transformBy(*toDoc);
    object->SetDocVal(index, p.x, p.y, z);
}

bool KvGraphUnitTool::FillToVBO(
    SpaceData*, double* xs, double* ys, unsigned int count, double z, GraphUnitOpt* builder, KvVBOObject*& head)
{
    if (xs == nullptr || ys == nullptr || count < 3 || count > KvVBOObject::kMaxVertices)
        return false;
    auto* polygon = static_cast<Kv2dPoint*>(std::malloc(count * sizeof(Kv2dPoint)));
    if (polygon == nullptr)
        return false;
    for (unsigned i = 0; i < count; ++i)
        polygon[i] = { xs[i], ys[i] };
    Kv2dPoint* vertices = nullptr;
    unsigned short* indices = nullptr;
    int vertexCount = 0;
    int indexCount = 0;
    if (!KvGLTool::DoTriangulation(polygon, int(count), vertices, indices, vertexCount, indexCount))
        return false;
    KvVBOV3F_TRIANGLE* triangles = KvGraphUnitSolid::CreateVboObject(0);
    if (!triangles->BeginSetVal(unsigned(vertexCount))) {
        std::free(vertices);
        std::free(indices);
        delete triangles;
        return false;
    }
    const TbGeMatrix3d* toDoc = LogicToDoc(builder);
    for (int i = 0; i < vertexCount; ++i)
        SetLogicVal(triangles, i, vertices[i].x, vertices[i].y, z, toDoc);
    std::free(vertices);
    triangles->SetIndex(indices, indexCount);
    KvVBOObject::AddToChain(head, triangles);
    return true;
}
