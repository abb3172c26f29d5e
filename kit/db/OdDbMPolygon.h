#pragma once

#include "kit/db/OdDbOpaqueEntity.h"

// A filled polygon with holes (a hatch-like area); its data is kept as read.
class OdDbMPolygon : public OdDbOpaqueEntity {
    KV_RX_DECLARE_MEMBERS(OdDbMPolygon)

protected:
    OdDbMPolygon() = default;
};

typedef OdSmartPtr<OdDbMPolygon> OdDbMPolygonPtr;
