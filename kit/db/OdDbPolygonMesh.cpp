#include "kit/db/OdDbPolygonMesh.h"

#include "kit/db/OdDbPolygonMeshVertex.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbPolygonMesh, OdDbEntity, L"AcDbPolygonMesh", L"POLYLINE", 0, 0, 0)

OdDbObjectId OdDbPolygonMesh::appendVertex(OdDbPolygonMeshVertex* vertex)
{
    return subentities().append(this, vertex);
}

OdDbObjectIteratorPtr OdDbPolygonMesh::vertexIterator(bool atBeginning, bool skipDeleted) const
{
    return subentities().newIterator(this, atBeginning, skipDeleted);
}
