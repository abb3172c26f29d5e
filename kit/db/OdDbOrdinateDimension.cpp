#include "kit/db/OdDbOrdinateDimension.h"

#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbOrdinateDimension, OdDbDimension, L"AcDbOrdinateDimension", L"DIMENSION", 0, 0, 0)
