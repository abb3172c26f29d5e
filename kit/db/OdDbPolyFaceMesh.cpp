#include "kit/db/OdDbPolyFaceMesh.h"

#include "kit/db/OdDbFaceRecord.h"
#include "kit/db/OdDbPolyFaceMeshVertex.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbPolyFaceMesh, OdDbEntity, L"AcDbPolyFaceMesh", L"POLYLINE", 0, 0, 0)

OdDbObjectId OdDbPolyFaceMesh::appendVertex(OdDbPolyFaceMeshVertex* vertex)
{
    const OdDbObjectId id = m_entities.append(this, vertex);
    ++m_numVertices;
    return id;
}

OdDbObjectId OdDbPolyFaceMesh::appendFaceRecord(OdDbFaceRecord* face)
{
    const OdDbObjectId id = m_entities.append(this, face);
    ++m_numFaces;
    return id;
}

OdDbObjectIteratorPtr OdDbPolyFaceMesh::vertexIterator(bool atBeginning, bool skipDeleted) const
{
    return m_entities.newIterator(this, atBeginning, skipDeleted);
}

void OdDbPolyFaceMesh::subAddedToDatabase()
{
    OdDbEntity::subAddedToDatabase();
    m_entities.addedToDatabase(this);
}

OdResult OdDbPolyFaceMesh::subErase(bool erasing)
{
    const OdResult result = OdDbEntity::subErase(erasing);
    if (result == eOk)
        m_entities.erase(erasing);
    return result;
}
