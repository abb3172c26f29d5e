#pragma once

#include "kit/db/OdDbOpaqueEntity.h"

// A non-manifold body of the solid modeler; its model data is kept as read.
class OdDbBody : public OdDbOpaqueEntity {
    KV_RX_DECLARE_MEMBERS(OdDbBody)

protected:
    OdDbBody() = default;
};

typedef OdSmartPtr<OdDbBody> OdDbBodyPtr;
