/*
 * Registers the DWF underlay class with the runtime, adding no behaviour to its base.
 */
#include "kit/db/OdDbDwfReference.h"

#include "kit/runtime/OdRxClass.h"

KV_RX_DEFINE_MEMBERS(OdDbDwfReference, OdDbUnderlayReference, L"AcDbDwfReference", L"DWFUNDERLAY", L"ObjectDBX Classes",
    0, 0, 0, &OdDbDwfReference::pseudoConstructor)
KV_DB_DEFINE_CONS(OdDbDwfReference)
