#include "kit/db/OdDbMPolygon.h"

#include "kit/runtime/OdRxClass.h"

KV_RX_DEFINE_MEMBERS(OdDbMPolygon, OdDbOpaqueEntity, L"AcDbMPolygon", L"MPOLYGON", L"ObjectDBX Classes", 0, 0, 0,
    &OdDbMPolygon::pseudoConstructor)
KV_DB_DEFINE_CONS(OdDbMPolygon)
