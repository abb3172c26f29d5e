#include "kit/db/OdDbTrace.h"

#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbTrace, OdDbEntity, L"AcDbTrace", L"TRACE", 0, 0, 0)
