#pragma once

#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbSymbolTable.h"

// The block table. Adding a record named "*U" (or another asterisk and one letter: "*D", "*X", ...)
// gives it a fresh anonymous name ("*U1", "*U2", ...); adding a second "*Paper_Space" gives it a
// number ("*Paper_Space0", "*Paper_Space1", ...).
class OdDbBlockTable : public OdDbSymbolTable {
    KV_DB_DECLARE_TABLE(OdDbBlockTable, OdDbBlockTableRecord)

protected:
    OdDbBlockTable() = default;
    OdString nameForNewRecord(const OdString& requested) override;
};

typedef OdSmartPtr<OdDbBlockTable> OdDbBlockTablePtr;
