#include "kit/db/OdDb2dVertex.h"

#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDb2dVertex, OdDbVertex, L"AcDb2dVertex", L"VERTEX", 0, 0, 0)
