#include "kit/db/OdDbCamera.h"

#include "kit/runtime/OdRxClass.h"

KV_RX_DEFINE_MEMBERS(OdDbCamera, OdDbOpaqueEntity, L"AcDbCamera", L"CAMERA", L"ObjectDBX Classes", 0, 0, 0,
    &OdDbCamera::pseudoConstructor)
KV_DB_DEFINE_CONS(OdDbCamera)
