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
    return m_vertices.append(this, vertex);
}

OdDbObjectIteratorPtr OdDb2dPolyline::vertexIterator(bool atBeginning, bool skipDeleted) const
{
    return m_vertices.newIterator(this, atBeginning, skipDeleted);
}

void OdDb2dPolyline::subAddedToDatabase()
{
    OdDbCurve::subAddedToDatabase();
    m_vertices.addedToDatabase(this);
}

OdResult OdDb2dPolyline::subErase(bool erasing)
{
    const OdResult result = OdDbCurve::subErase(erasing);
    if (result == eOk)
        m_vertices.erase(erasing);
    return result;
}
