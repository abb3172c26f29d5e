#include "kit/db/OdDbSolid.h"

#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbSolid, OdDbEntity, L"AcDbSolid", L"SOLID", 0, 0, 0)
