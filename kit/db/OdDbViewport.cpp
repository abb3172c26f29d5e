#include "kit/db/OdDbViewport.h"

#include "kit/db/OdDbDxfField.h"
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

void OdDbViewport::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbViewport");
    OdDbDxf::outFields(filer, *this, dxfFields());
    filer->wrInt16(68, isOn() ? 1 : 0);
    OdDbDxf::outFields(filer, *this, dxfViewFields());
    for (OdDbStub* layer : m_frozenLayers)
        filer->wrObjectId(331, OdDbObjectId(layer));
    filer->wrInt32(90, static_cast<OdInt32>(m_status));
    OdDbDxf::outFields(filer, *this, dxfPlotFields());
    filer->wrPoint3d(110, m_ucsOrigin);
    filer->wrVector3d(111, m_ucsX);
    filer->wrVector3d(112, m_ucsY);
    OdDbDxf::outFields(filer, *this, dxfUcsFields());
    if (filer->holds(OdDb::vAC21)) {
        filer->wrInt16(63, static_cast<OdInt16>(m_ambientColor.colorIndex()));
        if (m_ambientColor.isByColor())
            filer->wrInt32(421, static_cast<OdInt32>(m_ambientColor.color() & 0xFFFFFF));
    }
    OdDbDxf::outFields(filer, *this, dxfSunFields());
}

std::span<const OdDbDxfField<OdDbViewport>> OdDbViewport::dxfFields()
{
    using Field = OdDbDxfField<OdDbViewport>;
    static const Field fields[] = {
        KV_DXF_FIELD(10, kPoint3d, o.m_center),
        KV_DXF_FIELD(40, kReal, o.m_width),
        KV_DXF_FIELD(41, kReal, o.m_height),
    };
    return fields;
}

std::span<const OdDbDxfField<OdDbViewport>> OdDbViewport::dxfViewFields()
{
    using Field = OdDbDxfField<OdDbViewport>;
    static const Field fields[] = {
        KV_DXF_FIELD(69, kInt16, o.m_number),
        KV_DXF_FIELD(12, kPoint2d, o.m_viewCenter),
        KV_DXF_FIELD(13, kPoint2d, o.m_snapBase),
        KV_DXF_FIELD(14, kVector2d, o.m_snapIncrement),
        KV_DXF_FIELD(15, kVector2d, o.m_gridIncrement),
        KV_DXF_FIELD(16, kVector3d, o.m_viewDirection),
        KV_DXF_FIELD(17, kPoint3d, o.m_viewTarget),
        KV_DXF_FIELD(42, kReal, o.m_lensLength),
        KV_DXF_FIELD(43, kReal, o.m_frontClip),
        KV_DXF_FIELD(44, kReal, o.m_backClip),
        KV_DXF_FIELD(45, kReal, o.m_viewHeight),
        KV_DXF_FIELD(50, kAngle, o.m_snapAngle),
        KV_DXF_FIELD(51, kAngle, o.m_twist),
        KV_DXF_FIELD(72, kInt16, o.m_circleSides),
    };
    return fields;
}

std::span<const OdDbDxfField<OdDbViewport>> OdDbViewport::dxfPlotFields()
{
    using Field = OdDbDxfField<OdDbViewport>;
    static const Field fields[] = {
        KV_DXF_FIELD(340, kReference, o.m_clipEntity).unlessDefault(),
        KV_DXF_FIELD(1, kText, o.m_plotStyleSheet),
        KV_DXF_FIELD(281, kInt8, o.m_renderMode).values<OdDb::RenderMode>(),
        KV_DXF_FIELD(71, kInt16, o.m_ucsPerViewport),
    };
    return fields;
}

std::span<const OdDbDxfField<OdDbViewport>> OdDbViewport::dxfUcsFields()
{
    using Field = OdDbDxfField<OdDbViewport>;
    static const Field fields[] = {
        KV_DXF_FIELD(345, kReference, o.m_ucsName).unlessDefault(),
        KV_DXF_FIELD(346, kReference, o.m_baseUcs).unlessDefault(),
        KV_DXF_FIELD(79, kInt16, o.m_orthoType),
        KV_DXF_FIELD(146, kReal, o.m_elevation),
        KV_DXF_FIELD(170, kInt16, o.m_shadePlot).values<ShadePlotType>().from(OdDb::vAC18),
        KV_DXF_FIELD(61, kInt16, o.m_gridMajor).from(OdDb::vAC21),
        KV_DXF_FIELD(332, kReference, o.m_background).unlessDefault().from(OdDb::vAC21),
        KV_DXF_FIELD(333, kReference, o.m_shadePlotId).unlessDefault().from(OdDb::vAC21),
        KV_DXF_FIELD(348, kReference, o.m_visualStyle).unlessDefault().from(OdDb::vAC21),
        KV_DXF_FIELD(292, kBool, o.m_defaultLighting).from(OdDb::vAC21),
        KV_DXF_FIELD(282, kInt8, o.m_lightingType).from(OdDb::vAC21),
        KV_DXF_FIELD(141, kReal, o.m_brightness).from(OdDb::vAC21),
        KV_DXF_FIELD(142, kReal, o.m_contrast).from(OdDb::vAC21),
    };
    return fields;
}

std::span<const OdDbDxfField<OdDbViewport>> OdDbViewport::dxfSunFields()
{
    using Field = OdDbDxfField<OdDbViewport>;
    static const Field fields[] = {
        KV_DXF_FIELD(361, kReference, o.m_sun).unlessDefault().from(OdDb::vAC21),
    };
    return fields;
}
