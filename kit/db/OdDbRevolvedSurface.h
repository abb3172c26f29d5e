#pragma once

#include "kit/db/OdDbSurface.h"

// A revolved surface; its data is kept as read.
class OdDbRevolvedSurface : public OdDbSurface {
    KV_RX_DECLARE_MEMBERS(OdDbRevolvedSurface)

protected:
    OdDbRevolvedSurface() = default;
};

typedef OdSmartPtr<OdDbRevolvedSurface> OdDbRevolvedSurfacePtr;
