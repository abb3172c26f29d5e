/*
 * Makes point objects of a single vertex. Both Init forms go through makePoint, which creates the
 * object, has the build parameters fill a block for one vertex and writes the position in logic or
 * document form. A refused object is deleted, so the caller gets a filled one or null.
 */
#include "display/vertex/KvGraphUnitPoint.h"

#include "display/vertex/KvVBOBuildParam.h"
#include "display/vertex/KvVBOV3F_POINT.h"

namespace {

KvVBOV3F_POINT* makePoint(double x, double y, double z, GraphUnitOpt* builder, bool logic)
{
    const KvVBOBuildParam param(builder);
    KvVBOV3F_POINT* point = KvGraphUnitPoint::CreateVboObject();
    const bool ok = param.fill(point, 1, [&](void* block) {
        if (logic)
            param.writeLogic(point, block, 0, x, y, z);
        else
            param.writeDoc(point, block, 0, x, y, z);
    });
    if (!ok) {
        delete point;
        return nullptr;
    }
    return point;
}

} // namespace

KvVBOV3F_POINT* KvGraphUnitPoint::CreateVboObject()
{
    return new KvVBOV3F_POINT();
}

KvVBOV3F_POINT* KvGraphUnitPoint::InitDoc(double x, double y, double z, GraphUnitOpt* builder)
{
    return makePoint(x, y, z, builder, false);
}

KvVBOV3F_POINT* KvGraphUnitPoint::Init(double x, double y, double z, GraphUnitOpt* builder)
{
    return makePoint(x, y, z, builder, true);
}
