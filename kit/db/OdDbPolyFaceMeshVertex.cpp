#include "kit/db/OdDbPolyFaceMeshVertex.h"

#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbPolyFaceMeshVertex, OdDbVertex, L"AcDbPolyFaceMeshVertex", L"VERTEX", 0, 0, 0)
