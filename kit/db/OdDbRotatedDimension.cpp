#include "kit/db/OdDbRotatedDimension.h"

#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbRotatedDimension, OdDbDimension, L"AcDbRotatedDimension", L"DIMENSION", 0, 0, 0)
