#pragma once

#include "kit/db/OdDbRegAppTableRecord.h"
#include "kit/db/OdDbSymbolTable.h"

// The registered-application table.
class OdDbRegAppTable : public OdDbSymbolTable {
    KV_DB_DECLARE_TABLE(OdDbRegAppTable, OdDbRegAppTableRecord)

protected:
    OdDbRegAppTable() = default;
};

typedef OdSmartPtr<OdDbRegAppTable> OdDbRegAppTablePtr;
