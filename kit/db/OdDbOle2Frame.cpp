#include "kit/db/OdDbOle2Frame.h"

#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbOle2Frame, OdDbOpaqueEntity, L"AcDbOle2Frame", L"OLE2FRAME", 0, 0, 0)
