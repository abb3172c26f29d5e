#pragma once

#include "kit/db/OdDbOpaqueEntity.h"

// A surface of the solid modeler; its data is kept as read.
class OdDbSurface : public OdDbOpaqueEntity {
    KV_RX_DECLARE_MEMBERS(OdDbSurface)

protected:
    OdDbSurface() = default;
};

typedef OdSmartPtr<OdDbSurface> OdDbSurfacePtr;
