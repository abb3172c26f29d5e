#pragma once

#include "kit/db/OdDbUnboundedLine.h"

// A half-infinite line from a base point along a unit direction (world coordinates).
class OdDbRay : public OdDbUnboundedLine {
    KV_RX_DECLARE_MEMBERS(OdDbRay)

protected:
    OdDbRay() = default;
};

typedef OdSmartPtr<OdDbRay> OdDbRayPtr;
