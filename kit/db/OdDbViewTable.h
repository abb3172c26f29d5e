#pragma once

#include "kit/db/OdDbAbstractViewTable.h"
#include "kit/db/OdDbViewTableRecord.h"

// The table of named views.
class OdDbViewTable : public OdDbAbstractViewTable {
    KV_DB_DECLARE_TABLE(OdDbViewTable, OdDbViewTableRecord)

protected:
    OdDbViewTable() = default;
};

typedef OdSmartPtr<OdDbViewTable> OdDbViewTablePtr;
