#include "kit/db/OdDbExtrudedSurface.h"

#include "kit/runtime/OdRxClass.h"

KV_RX_DEFINE_MEMBERS(OdDbExtrudedSurface, OdDbSurface, L"AcDbExtrudedSurface", L"EXTRUDEDSURFACE", L"ObjectDBX Classes",
    0, 0, 0, &OdDbExtrudedSurface::pseudoConstructor)
KV_DB_DEFINE_CONS(OdDbExtrudedSurface)
