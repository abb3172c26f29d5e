/*
 * Supplies the runtime class definition behind the DbTestLine declaration.
 */
#include "DbTestSupport.h"

#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(DbTestLine, OdDbEntity, L"DbTestLine", L"DBTESTLINE", 0, 0, 0)
