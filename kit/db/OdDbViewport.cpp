#include "kit/db/OdDbViewport.h"

#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"

#include <algorithm>

KV_DB_DEFINE_MEMBERS(OdDbViewport, OdDbEntity, L"AcDbViewport", L"VIEWPORT", 0, 0, 0)

double OdDbViewport::customScale() const
{
    return m_viewHeight != 0.0 ? m_height / m_viewHeight : 1.0;
}

void OdDbViewport::setCustomScale(double scale)
{
    if (!(scale > 0.0))
        throw OdError(eInvalidInput);
    m_viewHeight = m_height / scale;
}

OdUInt16 OdDbViewport::snapIsoPair() const
{
    if (has(kIsoPairTop))
        return 1;
    return has(kIsoPairRight) ? 2 : 0;
}

void OdDbViewport::setSnapIsoPair(OdUInt16 pair)
{
    if (pair > 2)
        throw OdError(eInvalidInput);
    set(kIsoPairTop, pair == 1);
    set(kIsoPairRight, pair == 2);
}

void OdDbViewport::getUcs(OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& yAxis) const
{
    origin = m_ucsOrigin;
    xAxis = m_ucsX;
    yAxis = m_ucsY;
}

void OdDbViewport::setUcs(const OdGePoint3d& origin, const OdGeVector3d& xAxis, const OdGeVector3d& yAxis)
{
    m_ucsOrigin = origin;
    m_ucsX = xAxis;
    m_ucsY = yAxis;
}

void OdDbViewport::getFrozenLayerList(OdDbObjectIdArray& layerIds) const
{
    layerIds.clear();
    for (OdDbStub* stub : m_frozenLayers)
        layerIds.append(OdDbObjectId(stub));
}

void OdDbViewport::freezeLayersInViewport(const OdDbObjectIdArray& layerIds)
{
    for (const OdDbObjectId& id : layerIds) {
        if (!id.isNull() && !isLayerFrozenInViewport(id))
            m_frozenLayers.push_back(id);
    }
}

void OdDbViewport::thawLayersInViewport(const OdDbObjectIdArray& layerIds)
{
    for (const OdDbObjectId& id : layerIds)
        m_frozenLayers.erase(std::remove(m_frozenLayers.begin(), m_frozenLayers.end(), static_cast<OdDbStub*>(id)),
            m_frozenLayers.end());
}

bool OdDbViewport::isLayerFrozenInViewport(OdDbObjectId layerId) const
{
    return std::find(m_frozenLayers.begin(), m_frozenLayers.end(), static_cast<OdDbStub*>(layerId))
        != m_frozenLayers.end();
}
