#include "kit/db/OdDbVertex.h"

#include "kit/runtime/OdRxClass.h"

KV_RX_DEFINE_MEMBERS(OdDbVertex, OdDbEntity, L"AcDbVertex", L"VERTEX", L"ObjectDBX Classes", 0, 0, 0, nullptr)
