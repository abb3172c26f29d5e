#include "kit/db/OdDbLeader.h"

#include "kit/db/OdDbOcs.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbLeader, OdDbCurve, L"AcDbLeader", L"LEADER", 0, 0, 0)

OdGePoint3d OdDbLeader::vertexAt(int index) const
{
    if (index < 0 || index >= numVertices())
        throw OdError(eInvalidIndex);
    return m_vertices[static_cast<unsigned>(index)];
}

void OdDbLeader::setVertexAt(int index, const OdGePoint3d& point)
{
    if (index < 0 || index >= numVertices())
        throw OdError(eInvalidIndex);
    m_vertices[static_cast<unsigned>(index)] = point;
}

void OdDbLeader::removeLastVertex()
{
    if (m_vertices.isEmpty())
        throw OdError(eInvalidIndex);
    m_vertices.removeLast();
}

void OdDbLeader::setNormal(const OdGeVector3d& normal)
{
    m_normal = odDbCheckNormal(normal);
}
