#include "kit/db/OdDbMInsertBlock.h"

#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbMInsertBlock, OdDbBlockReference, L"AcDbMInsertBlock", L"INSERT", 0, 0, 0)
