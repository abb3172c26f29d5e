#include "kit/db/OdDbUnderlayReference.h"

#include "kit/runtime/OdRxClass.h"

KV_RX_DEFINE_MEMBERS(
    OdDbUnderlayReference, OdDbOpaqueEntity, L"AcDbUnderlayReference", L"", L"ObjectDBX Classes", 0, 0, 0, nullptr)
