#include "kit/db/OdDbPlaneSurface.h"

#include "kit/runtime/OdRxClass.h"

KV_RX_DEFINE_MEMBERS(OdDbPlaneSurface, OdDbSurface, L"AcDbPlaneSurface", L"PLANESURFACE", L"ObjectDBX Classes", 0, 0, 0,
    &OdDbPlaneSurface::pseudoConstructor)
KV_DB_DEFINE_CONS(OdDbPlaneSurface)
