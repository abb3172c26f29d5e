#pragma once

#include "kit/db/OdDb3dTypedVertex.h"

// A vertex of a polygon mesh, in world coordinates. The vertex type tells spline frame control points
// and the vertices a surface fit made from them.
class OdDbPolygonMeshVertex : public OdDb3dTypedVertex {
    KV_RX_DECLARE_MEMBERS(OdDbPolygonMeshVertex)

protected:
    OdDbPolygonMeshVertex() = default;
};

typedef OdSmartPtr<OdDbPolygonMeshVertex> OdDbPolygonMeshVertexPtr;
