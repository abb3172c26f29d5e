#pragma once

#include "kit/db/OdDbSymbolTable.h"
#include "kit/db/OdDbTextStyleTableRecord.h"

// The text style table (text styles and loaded shape files; shape files have empty names).
class OdDbTextStyleTable : public OdDbSymbolTable {
    KV_DB_DECLARE_TABLE(OdDbTextStyleTable, OdDbTextStyleTableRecord)

protected:
    OdDbTextStyleTable() = default;
    // A shape file may be added without a name, as drawings keep them.
    bool allowsNoName(const OdDbSymbolTableRecord* record) const override;
};

typedef OdSmartPtr<OdDbTextStyleTable> OdDbTextStyleTablePtr;
