#include "kit/db/OdDbDgnReference.h"

#include "kit/runtime/OdRxClass.h"

KV_RX_DEFINE_MEMBERS(OdDbDgnReference, OdDbUnderlayReference, L"AcDbDgnReference", L"DGNUNDERLAY", L"ObjectDBX Classes",
    0, 0, 0, &OdDbDgnReference::pseudoConstructor)
KV_DB_DEFINE_CONS(OdDbDgnReference)
