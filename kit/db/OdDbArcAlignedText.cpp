#include "kit/db/OdDbArcAlignedText.h"

#include "kit/runtime/OdRxClass.h"

KV_RX_DEFINE_MEMBERS(OdDbArcAlignedText, OdDbOpaqueEntity, L"AcDbArcAlignedText", L"ARCALIGNEDTEXT",
    L"ObjectDBX Classes", 0, 0, 0, &OdDbArcAlignedText::pseudoConstructor)
KV_DB_DEFINE_CONS(OdDbArcAlignedText)
