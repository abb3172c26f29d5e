#include "kit/db/OdDb3PointAngularDimension.h"

#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDb3PointAngularDimension, OdDbDimension, L"AcDb3PointAngularDimension", L"DIMENSION", 0, 0, 0)
