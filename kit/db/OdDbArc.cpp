#include "kit/db/OdDbArc.h"

#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbArc, OdDbCurve, L"AcDbArc", L"ARC", 0, 0, 0)
