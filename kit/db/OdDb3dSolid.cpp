#include "kit/db/OdDb3dSolid.h"

#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDb3dSolid, OdDbModelerGeometry, L"AcDb3dSolid", L"3DSOLID", 0, 0, 0)
