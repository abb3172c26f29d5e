#include "kit/db/OdDb2dVertex.h"

#include "kit/db/OdDb2dPolyline.h"
#include "kit/db/OdDbDxfFiler.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDb2dVertex, OdDbVertex, L"AcDb2dVertex", L"VERTEX", 0, 0, 0)

void OdDb2dVertex::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbVertex::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbVertex");
    filer->wrSubclassMarker(L"AcDb2dVertex");
    filer->wrPoint3d(10, m_position);
    // Widths are written when the vertex or its polyline has any: a vertex without them takes the
    // polyline's default widths.
    bool widths = m_startWidth != 0.0 || m_endWidth != 0.0;
    if (!widths) {
        OdDb2dPolylinePtr owner = OdDb2dPolyline::cast(ownerId().openObject(OdDb::kForRead, true).get());
        widths = !owner.isNull() && (owner->defaultStartWidth() != 0.0 || owner->defaultEndWidth() != 0.0);
    }
    if (widths) {
        filer->wrDouble(40, m_startWidth);
        filer->wrDouble(41, m_endWidth);
    }
    filer->wrDoubleOpt(42, m_bulge);
    const OdInt16 flags = static_cast<OdInt16>((m_tangentUsed ? 2 : 0) | OdDb::vertex2dFlagsOfType(vertexType()));
    filer->wrInt16(70, flags);
    if (m_tangentUsed)
        filer->wrAngle(50, m_tangent);
    if (filer->holds(OdDb::vAC24) && m_identifier != 0)
        filer->wrInt32(91, m_identifier);
}
