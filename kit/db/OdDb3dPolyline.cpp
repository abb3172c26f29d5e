#include "kit/db/OdDb3dPolyline.h"

#include "kit/db/OdDb3dPolylineVertex.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDb3dPolyline, OdDbCurve, L"AcDb3dPolyline", L"POLYLINE", 0, 0, 0)

OdDbObjectId OdDb3dPolyline::appendVertex(OdDb3dPolylineVertex* vertex)
{
    return subentities().append(this, vertex);
}

OdDbObjectIteratorPtr OdDb3dPolyline::vertexIterator(bool atBeginning, bool skipDeleted) const
{
    return subentities().newIterator(this, atBeginning, skipDeleted);
}
