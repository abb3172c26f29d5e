#pragma once

#include "kit/db/OdDbLinetypeTableRecord.h"
#include "kit/db/OdDbSymbolTable.h"

// The linetype table ("ByBlock", "ByLayer", "Continuous" and the drawing's own).
class OdDbLinetypeTable : public OdDbSymbolTable {
    KV_DB_DECLARE_TABLE(OdDbLinetypeTable, OdDbLinetypeTableRecord)

protected:
    OdDbLinetypeTable() = default;
};

typedef OdSmartPtr<OdDbLinetypeTable> OdDbLinetypeTablePtr;
