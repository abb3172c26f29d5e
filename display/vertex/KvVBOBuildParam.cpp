/*
 * Collects once per build what the vertex builders need from the graph-unit builder, and writes
 * each vertex twice: into the pool block and into the object's own document points. The writers
 * expect a block obtained through fill(), which sizes the document points before the first write.
 */
#include "display/vertex/KvVBOBuildParam.h"

#include "display/gi/stuDisplayParam.h"
#include "display/graphunit/GraphUnitOpt.h"
#include "display/vertex/KvGLVBOMemPoolBase.h"
#include "display/vertex/KvVBOObject.h"
#include "display/view/KvViewData.h"

#include <algorithm>
#include <cmath>

float KvVBOBuildParam::clampDepth(double depth)
{
    // NaN is caught first, because clamping cannot bring it into the range; a depth of 20000
    // becomes 10240.
    if (std::isnan(depth))
        return 0.0f;
    return float(std::clamp(depth, -c_dMaxDepth, c_dMaxDepth));
}

KvVBOBuildParam::KvVBOBuildParam(const GraphUnitOpt* builder)
{
    if (builder == nullptr)
        return;
    pViewData = builder->m_pViewData;
    pSpaceData = builder->m_pSpaceData;
    if (pViewData != nullptr)
        dPixelSize = pViewData->m_dPixelSize;
    const Kv::stuDisplayParam* param = builder->m_pDisplayParam;
    if (param == nullptr)
        return;
    uint32_t colour = 0;
    if (param->pLineProperty != nullptr && param->pLineProperty->pdwColor != nullptr)
        colour = *param->pLineProperty->pdwColor;
    // Modes above 2 share one key value, so modes 3 and 7 with the same colour give the same key.
    uiColorKey = KvVBO::makeColorKey(param->ucColorMode > 2 ? 3u : param->ucColorMode, colour);
    fDepth = clampDepth(param->dDrawDepth);
    ullLayerHandle = static_cast<unsigned long long>(param->colorLayerId.asOldId());
    pLayerColor = param->pdwColorLayerColor;
    ucLineWeight = param->ucLineWeightClass;
    ucDot = param->ucTinyDash;
}

void KvVBOBuildParam::keepDocPoints(KvVBOObject* object, unsigned count)
{
    object->BeginSetVal(count);
}

void KvVBOBuildParam::writeDoc(KvVBOObject* object, void* block, int index, double x, double y, double z) const
{
    object->SetDocVal(block, index, x, y, z);
    object->SetDocVal(index, x, y, z);
}

namespace {

TbGePoint3d logicToDoc(const KvViewData* view, double x, double y, double z)
{
    TbGePoint3d point(x, y, z);
    if (view != nullptr)
        point.transformBy(view->m_matLogicToDoc);
    // Only x and y are taken from the transformed point; z is handed on as it came, whatever the
    // matrix does to it.
    return TbGePoint3d(point.x, point.y, z);
}

} // namespace

void KvVBOBuildParam::writeLogic(KvVBOObject* object, void* block, int index, double x, double y, double z) const
{
    object->SetVal(block, index, x, y, z);
    const TbGePoint3d doc = logicToDoc(pViewData, x, y, z);
    object->SetDocVal(index, doc.x, doc.y, doc.z);
}

void KvVBOBuildParam::writeLogicF(KvVBOObject* object, void* block, int index, float x, float y, float z) const
{
    // Float arguments pick the float overload of SetVal, and the document point is computed from
    // the same already rounded values.
    object->SetVal(block, index, x, y, z);
    const TbGePoint3d doc = logicToDoc(pViewData, x, y, z);
    object->SetDocVal(index, doc.x, doc.y, doc.z);
}
