/*
 * Registers the swept surface class with the runtime as a child of OdDbSurface.
 */
#include "kit/db/OdDbSweptSurface.h"

#include "kit/runtime/OdRxClass.h"

KV_RX_DEFINE_MEMBERS(OdDbSweptSurface, OdDbSurface, L"AcDbSweptSurface", L"SWEPTSURFACE", L"ObjectDBX Classes", 0, 0, 0,
    &OdDbSweptSurface::pseudoConstructor)
KV_DB_DEFINE_CONS(OdDbSweptSurface)
