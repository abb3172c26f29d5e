#include "kit/db/OdDbBody.h"

#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbBody, OdDbModelerGeometry, L"AcDbBody", L"BODY", 0, 0, 0)
