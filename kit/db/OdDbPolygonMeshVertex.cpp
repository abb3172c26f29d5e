#include "kit/db/OdDbPolygonMeshVertex.h"

#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbPolygonMeshVertex, OdDbVertex, L"AcDbPolygonMeshVertex", L"VERTEX", 0, 0, 0)
