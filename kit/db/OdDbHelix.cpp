#include "kit/db/OdDbHelix.h"

#include "kit/runtime/OdRxClass.h"

KV_RX_DEFINE_MEMBERS(
    OdDbHelix, OdDbSpline, L"AcDbHelix", L"HELIX", L"ObjectDBX Classes", 0, 0, 4095, &OdDbHelix::pseudoConstructor)
KV_DB_DEFINE_CONS(OdDbHelix)
