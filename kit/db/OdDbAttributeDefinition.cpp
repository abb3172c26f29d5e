#include "kit/db/OdDbAttributeDefinition.h"

#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbAttributeDefinition, OdDbText, L"AcDbAttributeDefinition", L"ATTDEF", 0, 0, 0)
