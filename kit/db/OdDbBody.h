#pragma once

#include "kit/db/OdDbModelerGeometry.h"

// A non-manifold body of the solid modeler; its model data is kept as read.
class OdDbBody : public OdDbModelerGeometry {
    KV_RX_DECLARE_MEMBERS(OdDbBody)

protected:
    OdDbBody() = default;
};

typedef OdSmartPtr<OdDbBody> OdDbBodyPtr;
