#pragma once

#include "kit/db/OdDbEntityEnums.h"
#include "kit/db/OdDbVertex.h"
#include "kit/ge/OdGePoint3d.h"

// A vertex of a 3D polyline, in world coordinates. The vertex type tells spline frame control points
// and the vertices a spline fit made from them.
class OdDb3dPolylineVertex : public OdDbVertex {
    KV_RX_DECLARE_MEMBERS(OdDb3dPolylineVertex)

public:
    OdGePoint3d position() const { return m_position; }
    void setPosition(const OdGePoint3d& position) { m_position = position; }
    OdDb::Vertex3dType vertexType() const { return static_cast<OdDb::Vertex3dType>(m_type); }
    void setVertexType(OdDb::Vertex3dType type) { m_type = static_cast<OdUInt8>(type); }

protected:
    OdDb3dPolylineVertex() = default;

private:
    OdGePoint3d m_position;
    OdUInt8 m_type = OdDb::k3dSimpleVertex;
};

typedef OdSmartPtr<OdDb3dPolylineVertex> OdDb3dPolylineVertexPtr;
