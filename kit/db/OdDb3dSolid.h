#pragma once

#include "kit/db/OdDbModelerGeometry.h"

// A solid body of the solid modeler; its model data is kept as read.
class OdDb3dSolid : public OdDbModelerGeometry {
    KV_RX_DECLARE_MEMBERS(OdDb3dSolid)

protected:
    OdDb3dSolid() = default;
};

typedef OdSmartPtr<OdDb3dSolid> OdDb3dSolidPtr;
