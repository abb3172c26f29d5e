#include "kit/db/OdDbPolygonMesh.h"

#include "kit/db/OdDbPolygonMeshVertex.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbPolygonMesh, OdDbEntity, L"AcDbPolygonMesh", L"POLYLINE", 0, 0, 0)

OdDbObjectId OdDbPolygonMesh::appendVertex(OdDbPolygonMeshVertex* vertex)
{
    return m_vertices.append(this, vertex);
}

OdDbObjectIteratorPtr OdDbPolygonMesh::vertexIterator(bool atBeginning, bool skipDeleted) const
{
    return m_vertices.newIterator(this, atBeginning, skipDeleted);
}

void OdDbPolygonMesh::subAddedToDatabase()
{
    OdDbEntity::subAddedToDatabase();
    m_vertices.addedToDatabase(this);
}

OdResult OdDbPolygonMesh::subErase(bool erasing)
{
    const OdResult result = OdDbEntity::subErase(erasing);
    if (result == eOk)
        m_vertices.erase(erasing);
    return result;
}
