/*
 * Registers the surface class with the runtime as a child of OdDbOpaqueEntity.
 */
#include "kit/db/OdDbSurface.h"

#include "kit/runtime/OdRxClass.h"

KV_RX_DEFINE_MEMBERS(OdDbSurface, OdDbOpaqueEntity, L"AcDbSurface", L"SURFACE", L"ObjectDBX Classes", 0, 0, 0,
    &OdDbSurface::pseudoConstructor)
KV_DB_DEFINE_CONS(OdDbSurface)
