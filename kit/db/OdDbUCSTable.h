#pragma once

#include "kit/db/OdDbSymbolTable.h"
#include "kit/db/OdDbUCSTableRecord.h"

// The table of named user coordinate systems.
class OdDbUCSTable : public OdDbSymbolTable {
    KV_DB_DECLARE_TABLE(OdDbUCSTable, OdDbUCSTableRecord)

protected:
    OdDbUCSTable() = default;
};

typedef OdSmartPtr<OdDbUCSTable> OdDbUCSTablePtr;
