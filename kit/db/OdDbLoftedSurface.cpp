#include "kit/db/OdDbLoftedSurface.h"

#include "kit/runtime/OdRxClass.h"

KV_RX_DEFINE_MEMBERS(OdDbLoftedSurface, OdDbSurface, L"AcDbLoftedSurface", L"LOFTEDSURFACE", L"ObjectDBX Classes", 0, 0,
    0, &OdDbLoftedSurface::pseudoConstructor)
KV_DB_DEFINE_CONS(OdDbLoftedSurface)
