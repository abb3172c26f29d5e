#include "kit/db/OdDb3dPolyline.h"

#include "kit/db/OdDb3dPolylineVertex.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDb3dPolyline, OdDbCurve, L"AcDb3dPolyline", L"POLYLINE", 0, 0, 0)

OdDbObjectId OdDb3dPolyline::appendVertex(OdDb3dPolylineVertex* vertex)
{
    return m_vertices.append(this, vertex);
}

OdDbObjectIteratorPtr OdDb3dPolyline::vertexIterator(bool atBeginning, bool skipDeleted) const
{
    return m_vertices.newIterator(this, atBeginning, skipDeleted);
}

void OdDb3dPolyline::subAddedToDatabase()
{
    OdDbCurve::subAddedToDatabase();
    m_vertices.addedToDatabase(this);
}

OdResult OdDb3dPolyline::subErase(bool erasing)
{
    const OdResult result = OdDbCurve::subErase(erasing);
    if (result == eOk)
        m_vertices.erase(erasing);
    return result;
}
