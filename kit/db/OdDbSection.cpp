#include "kit/db/OdDbSection.h"

#include "kit/runtime/OdRxClass.h"

KV_RX_DEFINE_MEMBERS(OdDbSection, OdDbOpaqueEntity, L"AcDbSection", L"SECTIONOBJECT", L"ObjectDBX Classes", 0, 0, 0,
    &OdDbSection::pseudoConstructor)
KV_DB_DEFINE_CONS(OdDbSection)
