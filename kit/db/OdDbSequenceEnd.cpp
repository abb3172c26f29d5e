#include "kit/db/OdDbSequenceEnd.h"

#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbSequenceEnd, OdDbEntity, L"AcDbSequenceEnd", L"SEQEND", 0, 0, 0)
