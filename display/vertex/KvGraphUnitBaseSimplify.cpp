/*
 * Stores a single line as two vertices in a shared pool slot and answers queries on it.
 * createSimplifyLine takes the slot through BeginSetVal, writes both ends with SetDocVal and
 * returns the position record, which the caller must keep to reach the line again. The view's
 * drawing and test methods pass that record to static helpers of KvVBOObject, so the view itself
 * keeps no geometry.
 */
#include "display/vertex/KvGraphUnitBaseSimplify.h"

#include "display/vertex/KvGLVBOMemPools.h"
#include "display/vertex/KvVBOBuildParam.h"
#include "display/vertex/KvVBOLayouts.h"
#include "display/vertex/KvVBOObject.h"
#include "display/vertex/KvVBOObjectAssistSetValue.h"

KvGraphUnitBaseSimplify::stuMemPos* KvGraphUnitBaseSimplify::createSimplifyLine(
    double x1, double y1, double z1, double x2, double y2, double z2, GraphUnitOpt* builder, int& kind)
{
    const KvVBOBuildParam param(builder);
    // assist is not named again, but BeginSetVal reads the layer colour and line weight from
    // static members of its class, so it has to exist before that call and stay alive during it.
    KvVBOObjectAssistSetValue assist(param.pViewData, nullptr, param.fDepth, param.pLayerColor, param.ucLineWeight);
    stuMemPos* pos = nullptr;
    void* block = KvGraphUnitBaseSimplify_Line::BeginSetVal(
        2, param.pSpaceData, param.uiColorKey, param.ullLayerHandle, pos);
    if (block == nullptr)
        return nullptr;
    KvGraphUnitBaseSimplify_Line::SetDocVal(block, 0, x1, y1, z1);
    KvGraphUnitBaseSimplify_Line::SetDocVal(block, 1, x2, y2, z2);
    kind = c_iKind;
    return pos;
}

void* KvGraphUnitBaseSimplify_Line::BeginSetVal(
    unsigned int count, SpaceData* space, unsigned int colorKey, unsigned long long layerHandle, stuMemPos*& pos)
{
    // pos is not written on this path, so a caller that returns it must start it at null.
    if (space == nullptr)
        return nullptr;
    KvVBO::KvGLVBOMemPools<KvVBO::_kvV3F_LINE>* set = KvVBO::GetMemPoolsForLayer<KvVBO::_kvV3F_LINE>(
        space, layerHandle, colorKey, KvVBOObjectAssistSetValue::s_pLayerColor);
    return set->alloc(count, pos, KvVBOObjectAssistSetValue::s_iLineWeight);
}

void KvGraphUnitBaseSimplify_Line::SetDocVal(void* buffer, int index, double x, double y, double z)
{
    // The last argument tells writeV3F whether the point is in logic coordinates: false here for a
    // document point, true in SetVal.
    KvVBOObject::writeV3F(buffer, index, x, y, z, false);
}

void KvGraphUnitBaseSimplify_Line::SetVal(void* buffer, int index, double x, double y)
{
    KvVBOObject::writeV3F(buffer, index, x, y, 0.0, true);
}

void KvGraphUnitBaseSimplify_Line::drawEBOIndex(bool onlyDirty, KvVBO::KVGLVAODTYPE kind, unsigned int id)
{
    KvVBOObject::appendSequential(m_pMemPos, onlyDirty, kind, id);
}

bool KvGraphUnitBaseSimplify_Line::isNeeGetForPoint(double x, double y, double tolerance, const TbGeMatrix2d* matrix)
{
    return KvVBOObject::segmentsHitPoint(m_pMemPos, nullptr, 0, x, y, tolerance, matrix);
}

bool KvGraphUnitBaseSimplify_Line::isNeedGetForCross(
    const double& minX, const double& minY, const double& maxX, const double& maxY, const TbGeMatrix2d* matrix)
{
    return KvVBOObject::segmentsHitCross(m_pMemPos, nullptr, 0, minX, minY, maxX, maxY, matrix);
}

bool KvGraphUnitBaseSimplify_Line::isNeedGetForCrossPolyline(const std::vector<TbGePoint2d>& polygon)
{
    return KvVBOObject::segmentsHitPolygon(m_pMemPos, nullptr, 0, polygon);
}

bool KvGraphUnitBaseSimplify_Line::isNeedGetForWindow(
    const double& minX, const double& minY, const double& maxX, const double& maxY, const TbGeMatrix2d* matrix)
{
    return KvVBOObject::verticesInWindow(m_pMemPos, minX, minY, maxX, maxY, matrix);
}

void KvGraphUnitBaseSimplify_Line::setDirtyMemPoolData()
{
    // The flag belongs to the pool, not to the slot, so one changed line marks the whole pool.
    if (m_pMemPos != nullptr && m_pMemPos->pMemPool != nullptr)
        m_pMemPos->pMemPool->m_bDirty = true;
}

double KvGraphUnitBaseSimplify_Line::GetDrawOrder()
{
    return KvVBOObject::firstZ(m_pMemPos);
}
