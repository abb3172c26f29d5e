#pragma once

#include "kit/db/OdDbLinearDimension.h"

// A linear dimension measured along the line through its two extension line origins. All points are world points.
class OdDbAlignedDimension : public OdDbLinearDimension {
    KV_RX_DECLARE_MEMBERS(OdDbAlignedDimension)

protected:
    OdDbAlignedDimension() = default;
};

typedef OdSmartPtr<OdDbAlignedDimension> OdDbAlignedDimensionPtr;
