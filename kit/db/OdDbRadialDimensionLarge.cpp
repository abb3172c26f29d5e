#include "kit/db/OdDbRadialDimensionLarge.h"

#include "kit/runtime/OdRxClass.h"

KV_RX_DEFINE_MEMBERS(OdDbRadialDimensionLarge, OdDbDimension, L"AcDbRadialDimensionLarge", L"LARGE_RADIAL_DIMENSION",
    L"ObjectDBX Classes", 0, 0, 1025, &OdDbRadialDimensionLarge::pseudoConstructor)
KV_DB_DEFINE_CONS(OdDbRadialDimensionLarge)
