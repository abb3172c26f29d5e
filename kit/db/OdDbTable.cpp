#include "kit/db/OdDbTable.h"

#include "kit/runtime/OdRxClass.h"

KV_RX_DEFINE_MEMBERS(OdDbTable, OdDbBlockReference, L"AcDbTable", L"ACAD_TABLE", L"ObjectDBX Classes", 0, 0, 1025,
    &OdDbTable::pseudoConstructor)
KV_DB_DEFINE_CONS(OdDbTable)
