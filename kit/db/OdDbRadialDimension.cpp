#include "kit/db/OdDbRadialDimension.h"

#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbRadialDimension, OdDbDimension, L"AcDbRadialDimension", L"DIMENSION", 0, 0, 0)
