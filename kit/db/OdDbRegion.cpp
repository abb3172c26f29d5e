#include "kit/db/OdDbRegion.h"

#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbRegion, OdDbModelerGeometry, L"AcDbRegion", L"REGION", 0, 0, 0)
