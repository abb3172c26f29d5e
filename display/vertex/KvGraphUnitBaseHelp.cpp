#include "display/vertex/KvGraphUnitBaseHelp.h"

#include "display/vertex/KvVBOObject.h"
#include "display/view/KvViewData.h"
#include "geometry/facade/TbGeMatrix2d.h"

void KvGraphUnitBaseHelp::Clear(SpaceData::stuGraphUnit* unit)
{
    if (unit == nullptr || ((unit->uiFlag & SpaceData::kFlagKindMask) >> 8) != SpaceData::kOpenGLObject)
        return;
    auto* record = static_cast<SpaceData::stuOpenGLObjectPropery*>(unit->pProperty);
    if (record == nullptr)
        return;
    delete record->pVBOObject; // with the objects chained behind it
    record->pVBOObject = nullptr;
}

namespace {

// The head of the unit's vertex-object chain when the unit keeps its own objects.
KvVBOObject* objects(const SpaceData::stuGraphUnit* unit)
{
    if (unit == nullptr || ((unit->uiFlag & SpaceData::kFlagKindMask) >> 8) != SpaceData::kOpenGLObject
        || (unit->uiFlag & SpaceData::kFlagVertexStorage) != 0 || unit->pProperty == nullptr)
        return nullptr;
    return static_cast<const SpaceData::stuOpenGLObjectPropery*>(unit->pProperty)->pVBOObject;
}

// Small frame to the test frame.
TbGeMatrix2d toTestFrame(const KvViewData* viewData, const TbGeMatrix2d* rotation)
{
    TbGeMatrix2d m = viewData != nullptr ? viewData->m_matSmallToLogic2d : TbGeMatrix2d::kIdentity;
    if (rotation != nullptr)
        m = *rotation * m;
    return m;
}

} // namespace

bool KvGraphUnitBaseHelp::isNeedGetForWindow(KvViewData* viewData, SpaceData::stuGraphUnit* unit,
    const double& minX, const double& minY, const double& maxX, const double& maxY, const TbGeMatrix2d* rotation)
{
    KvVBOObject* head = objects(unit);
    if (head == nullptr)
        return false;
    const TbGeMatrix2d m = toTestFrame(viewData, rotation);
    return head->doIsNeedGetForWindow(minX, minY, maxX, maxY, &m);
}

bool KvGraphUnitBaseHelp::isNeedGetForCross(KvViewData* viewData, SpaceData::stuGraphUnit* unit,
    const double& minX, const double& minY, const double& maxX, const double& maxY, const TbGeMatrix2d* rotation)
{
    KvVBOObject* head = objects(unit);
    if (head == nullptr)
        return false;
    const TbGeMatrix2d m = toTestFrame(viewData, rotation);
    return head->doIsNeedGetForCross(minX, minY, maxX, maxY, &m);
}

bool KvGraphUnitBaseHelp::isNeeGetForPoint(const KvViewData* viewData, const SpaceData::stuGraphUnit* unit,
    double x, double y, double radius, const TbGeMatrix2d* rotation)
{
    KvVBOObject* head = objects(unit);
    if (head == nullptr)
        return false;
    const TbGeMatrix2d m = toTestFrame(viewData, rotation);
    return head->doIsNeeGetForPoint(x, y, radius, &m);
}

bool KvGraphUnitBaseHelp::isNeedGetForCrossPolyline(
    KvViewData*, SpaceData::stuGraphUnit*, const std::vector<TbGePoint2d>&)
{
    return false;
}

void KvGraphUnitBaseHelp::setDirtyMemPoolData(SpaceData::stuGraphUnit* unit)
{
    if (KvVBOObject* head = objects(unit))
        head->doSetDirtyMemPoolData();
}

double KvGraphUnitBaseHelp::getDrawOrder(const SpaceData::stuGraphUnit* unit)
{
    KvVBOObject* head = objects(unit);
    return head != nullptr ? head->GetDrawOrder() : 0.0;
}
