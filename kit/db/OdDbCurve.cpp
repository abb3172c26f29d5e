#include "kit/db/OdDbCurve.h"

#include "kit/runtime/OdRxClass.h"

KV_RX_DEFINE_MEMBERS(OdDbCurve, OdDbEntity, L"AcDbCurve", L"", L"ObjectDBX Classes", 0, 0, 0, nullptr)
