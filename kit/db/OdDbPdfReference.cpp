#include "kit/db/OdDbPdfReference.h"

#include "kit/runtime/OdRxClass.h"

KV_RX_DEFINE_MEMBERS(OdDbPdfReference, OdDbUnderlayReference, L"AcDbPdfReference", L"PDFUNDERLAY", L"ObjectDBX Classes",
    0, 0, 0, &OdDbPdfReference::pseudoConstructor)
KV_DB_DEFINE_CONS(OdDbPdfReference)
