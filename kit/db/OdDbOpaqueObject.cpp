#include "kit/db/OdDbOpaqueObject.h"

#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbOpaqueObject, OdDbObject, L"OdDbOpaqueObject", L"", 0, 0, 0)
