#include "kit/db/OdDbArcDimension.h"

#include "kit/runtime/OdRxClass.h"

KV_RX_DEFINE_MEMBERS(OdDbArcDimension, OdDbDimension, L"AcDbArcDimension", L"ARC_DIMENSION", L"ObjectDBX Classes", 0, 0,
    1025, &OdDbArcDimension::pseudoConstructor)
KV_DB_DEFINE_CONS(OdDbArcDimension)
