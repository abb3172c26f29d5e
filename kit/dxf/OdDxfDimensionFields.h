#pragma once

class OdDbEntity;
class OdDxfFields;
class OdDxfReadContext;

// The class data of the dimensions: DIMENSION of its seven kinds (the kind comes from group 70),
// ARC_DIMENSION and LARGE_RADIAL_DIMENSION.
struct OdDxfDimensionFields {
    static void dimension(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity);
};
