#pragma once

#include "kit/db/OdDbSurface.h"

// A swept surface; its data is kept as read.
class OdDbSweptSurface : public OdDbSurface {
    KV_RX_DECLARE_MEMBERS(OdDbSweptSurface)

protected:
    OdDbSweptSurface() = default;
};

typedef OdSmartPtr<OdDbSweptSurface> OdDbSweptSurfacePtr;
