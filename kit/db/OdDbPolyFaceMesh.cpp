#include "kit/db/OdDbPolyFaceMesh.h"

#include "kit/db/OdDbFaceRecord.h"
#include "kit/db/OdDbPolyFaceMeshVertex.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbPolyFaceMesh, OdDbEntity, L"AcDbPolyFaceMesh", L"POLYLINE", 0, 0, 0)

OdDbObjectId OdDbPolyFaceMesh::appendVertex(OdDbPolyFaceMeshVertex* vertex)
{
    const OdDbObjectId id = subentities().append(this, vertex);
    ++m_numVertices;
    return id;
}

OdDbObjectId OdDbPolyFaceMesh::appendFaceRecord(OdDbFaceRecord* face)
{
    const OdDbObjectId id = subentities().append(this, face);
    ++m_numFaces;
    return id;
}

OdDbObjectIteratorPtr OdDbPolyFaceMesh::vertexIterator(bool atBeginning, bool skipDeleted) const
{
    return subentities().newIterator(this, atBeginning, skipDeleted);
}
