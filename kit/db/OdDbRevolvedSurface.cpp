#include "kit/db/OdDbRevolvedSurface.h"

#include "kit/runtime/OdRxClass.h"

KV_RX_DEFINE_MEMBERS(OdDbRevolvedSurface, OdDbSurface, L"AcDbRevolvedSurface", L"REVOLVEDSURFACE", L"ObjectDBX Classes",
    0, 0, 0, &OdDbRevolvedSurface::pseudoConstructor)
KV_DB_DEFINE_CONS(OdDbRevolvedSurface)
