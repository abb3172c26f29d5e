#include "kit/db/OdDbRay.h"

#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbRay, OdDbCurve, L"AcDbRay", L"RAY", 0, 0, 0)
