#include "kit/db/OdDbMLeader.h"

#include "kit/runtime/OdRxClass.h"

KV_RX_DEFINE_MEMBERS(OdDbMLeader, OdDbOpaqueEntity, L"AcDbMLeader", L"MULTILEADER", L"ObjectDBX Classes", 0, 0, 1025,
    &OdDbMLeader::pseudoConstructor)
KV_DB_DEFINE_CONS(OdDbMLeader)
