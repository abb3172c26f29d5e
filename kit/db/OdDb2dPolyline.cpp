#include "kit/db/OdDb2dPolyline.h"

#include "kit/db/OdDb2dVertex.h"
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
