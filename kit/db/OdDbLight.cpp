#include "kit/db/OdDbLight.h"

#include "kit/runtime/OdRxClass.h"

KV_RX_DEFINE_MEMBERS(
    OdDbLight, OdDbOpaqueEntity, L"AcDbLight", L"LIGHT", L"ObjectDBX Classes", 0, 0, 0, &OdDbLight::pseudoConstructor)
KV_DB_DEFINE_CONS(OdDbLight)
