/*
 * Ties the general symbol table to layer records; the macro takes both the table and record class.
 */
#pragma once

#include "kit/db/OdDbLayerTableRecord.h"
#include "kit/db/OdDbSymbolTable.h"

// The layer table.
class OdDbLayerTable : public OdDbSymbolTable {
    KV_DB_DECLARE_TABLE(OdDbLayerTable, OdDbLayerTableRecord)

protected:
    OdDbLayerTable() = default;
};

typedef OdSmartPtr<OdDbLayerTable> OdDbLayerTablePtr;
