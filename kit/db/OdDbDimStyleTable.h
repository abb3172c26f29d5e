#pragma once

#include "kit/db/OdDbDimStyleTableRecord.h"
#include "kit/db/OdDbSymbolTable.h"

// The dimension style table.
class OdDbDimStyleTable : public OdDbSymbolTable {
    KV_DB_DECLARE_TABLE(OdDbDimStyleTable, OdDbDimStyleTableRecord)

protected:
    OdDbDimStyleTable() = default;
};

typedef OdSmartPtr<OdDbDimStyleTable> OdDbDimStyleTablePtr;
