#pragma once

#include "kit/db/OdDbEntity.h"

// Base of the curve entities (lines, arcs, circles, ellipses, splines, polylines, rays, leaders).
// It adds no data; it groups the curves for class tests.
class OdDbCurve : public OdDbEntity {
    KV_RX_DECLARE_MEMBERS(OdDbCurve)

protected:
    OdDbCurve() = default;
};

typedef OdSmartPtr<OdDbCurve> OdDbCurvePtr;
