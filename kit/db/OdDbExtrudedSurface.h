#pragma once

#include "kit/db/OdDbSurface.h"

// An extruded surface; its data is kept as read.
class OdDbExtrudedSurface : public OdDbSurface {
    KV_RX_DECLARE_MEMBERS(OdDbExtrudedSurface)

protected:
    OdDbExtrudedSurface() = default;
};

typedef OdSmartPtr<OdDbExtrudedSurface> OdDbExtrudedSurfacePtr;
