#include "kit/db/OdDbDiametricDimension.h"

#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbDiametricDimension, OdDbDimension, L"AcDbDiametricDimension", L"DIMENSION", 0, 0, 0)
