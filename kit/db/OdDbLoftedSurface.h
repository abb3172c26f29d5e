#pragma once

#include "kit/db/OdDbSurface.h"

// A lofted surface; its data is kept as read.
class OdDbLoftedSurface : public OdDbSurface {
    KV_RX_DECLARE_MEMBERS(OdDbLoftedSurface)

protected:
    OdDbLoftedSurface() = default;
};

typedef OdSmartPtr<OdDbLoftedSurface> OdDbLoftedSurfacePtr;
