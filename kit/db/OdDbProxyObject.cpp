#include "kit/db/OdDbProxyObject.h"

#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbProxyObject, OdDbObject, L"AcDbProxyObject", L"ACAD_PROXY_OBJECT", 0, 0, 0)
