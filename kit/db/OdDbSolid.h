#pragma once

#include "kit/db/OdDbQuadEntity.h"

// A filled triangle or quadrilateral (a triangle repeats its third corner as the fourth).
class OdDbSolid : public OdDbQuadEntity {
    KV_RX_DECLARE_MEMBERS(OdDbSolid)

protected:
    OdDbSolid() = default;
};

typedef OdSmartPtr<OdDbSolid> OdDbSolidPtr;
