#pragma once

#include "kit/db/OdDbSurface.h"

// A planar surface; its data is kept as read.
class OdDbPlaneSurface : public OdDbSurface {
    KV_RX_DECLARE_MEMBERS(OdDbPlaneSurface)

protected:
    OdDbPlaneSurface() = default;
};

typedef OdSmartPtr<OdDbPlaneSurface> OdDbPlaneSurfacePtr;
