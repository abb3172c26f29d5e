#include "kit/db/OdDb3dPolylineVertex.h"

#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDb3dPolylineVertex, OdDbVertex, L"AcDb3dPolylineVertex", L"VERTEX", 0, 0, 0)
