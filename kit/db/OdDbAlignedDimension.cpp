#include "kit/db/OdDbAlignedDimension.h"

#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbAlignedDimension, OdDbDimension, L"AcDbAlignedDimension", L"DIMENSION", 0, 0, 0)
