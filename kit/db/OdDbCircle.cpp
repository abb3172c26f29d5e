#include "kit/db/OdDbCircle.h"

#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbCircle, OdDbCurve, L"AcDbCircle", L"CIRCLE", 0, 0, 0)
