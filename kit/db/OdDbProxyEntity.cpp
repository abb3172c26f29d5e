#include "kit/db/OdDbProxyEntity.h"

#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbProxyEntity, OdDbEntity, L"AcDbProxyEntity", L"ACAD_PROXY_ENTITY", 0, 0, 0)
