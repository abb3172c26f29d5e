#include "kit/db/OdDb2dPolyline.h"

#include "kit/db/OdDb2dVertex.h"
#include "kit/db/OdDbDxfFiler.h"
#include "kit/db/OdDbOcs.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDb2dPolyline, OdDbCurve, L"AcDb2dPolyline", L"POLYLINE", 0, 0, 0)

void OdDb2dPolyline::setNormal(const OdGeVector3d& normal)
{
    m_normal = odDbCheckNormal(normal);
}

OdDbObjectId OdDb2dPolyline::appendVertex(OdDb2dVertex* vertex)
{
    return subentities().append(this, vertex);
}

OdDbObjectIteratorPtr OdDb2dPolyline::vertexIterator(bool atBeginning, bool skipDeleted) const
{
    return subentities().newIterator(this, atBeginning, skipDeleted);
}

void OdDb2dPolyline::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbCurve::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDb2dPolyline");
    filer->wrInt16(66, 1);
    filer->wrPoint3d(10, OdGePoint3d(0.0, 0.0, m_elevation));
    filer->wrDoubleOpt(39, m_thickness);
    int curveType = 0;
    const OdInt16 flags = static_cast<OdInt16>(
        (m_closed ? 1 : 0) | (m_plinegen ? 128 : 0) | OdDb::poly2dFlagsOfType(polyType(), curveType));
    filer->wrInt16(70, flags);
    filer->wrDoubleOpt(40, m_startWidth);
    filer->wrDoubleOpt(41, m_endWidth);
    if (curveType != 0)
        filer->wrInt16(75, static_cast<OdInt16>(curveType));
    filer->wrNormalOpt(210, m_normal);
}
