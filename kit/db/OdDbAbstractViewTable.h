#pragma once

#include "kit/db/OdDbAbstractViewTableRecord.h"
#include "kit/db/OdDbSymbolTable.h"

// Base of the view and viewport tables.
class OdDbAbstractViewTable : public OdDbSymbolTable {
    KV_RX_DECLARE_MEMBERS(OdDbAbstractViewTable)

protected:
    OdDbAbstractViewTable() = default;
};

typedef OdSmartPtr<OdDbAbstractViewTable> OdDbAbstractViewTablePtr;
