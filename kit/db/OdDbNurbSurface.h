#pragma once

#include "kit/db/OdDbSurface.h"

// A NURBS surface; its data is kept as read.
class OdDbNurbSurface : public OdDbSurface {
    KV_RX_DECLARE_MEMBERS(OdDbNurbSurface)

protected:
    OdDbNurbSurface() = default;
};

typedef OdSmartPtr<OdDbNurbSurface> OdDbNurbSurfacePtr;
