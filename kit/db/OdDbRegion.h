#pragma once

#include "kit/db/OdDbModelerGeometry.h"

// A closed planar area of the solid modeler; its model data is kept as read.
class OdDbRegion : public OdDbModelerGeometry {
    KV_RX_DECLARE_MEMBERS(OdDbRegion)

protected:
    OdDbRegion() = default;
};

typedef OdSmartPtr<OdDbRegion> OdDbRegionPtr;
