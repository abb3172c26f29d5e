#pragma once

#include "kit/db/OdDb3dTypedVertex.h"

// A vertex of a 3D polyline, in world coordinates. The vertex type tells spline frame control points
// and the vertices a spline fit made from them.
class OdDb3dPolylineVertex : public OdDb3dTypedVertex {
    KV_RX_DECLARE_MEMBERS(OdDb3dPolylineVertex)

protected:
    OdDb3dPolylineVertex() = default;
};

typedef OdSmartPtr<OdDb3dPolylineVertex> OdDb3dPolylineVertexPtr;
