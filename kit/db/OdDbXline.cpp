#include "kit/db/OdDbXline.h"

#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbXline, OdDbCurve, L"AcDbXline", L"XLINE", 0, 0, 0)
