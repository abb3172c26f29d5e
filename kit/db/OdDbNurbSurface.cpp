#include "kit/db/OdDbNurbSurface.h"

#include "kit/runtime/OdRxClass.h"

KV_RX_DEFINE_MEMBERS(OdDbNurbSurface, OdDbSurface, L"AcDbNurbSurface", L"NURBSURFACE", L"ObjectDBX Classes", 0, 0, 0,
    &OdDbNurbSurface::pseudoConstructor)
KV_DB_DEFINE_CONS(OdDbNurbSurface)
