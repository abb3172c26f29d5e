#pragma once

#include "kit/db/OdDbAbstractViewTable.h"
#include "kit/db/OdDbViewportTableRecord.h"

// The viewport table. It keeps several records of one name when the name begins with an asterisk
// (the tiles of "*Active").
class OdDbViewportTable : public OdDbAbstractViewTable {
    KV_DB_DECLARE_TABLE(OdDbViewportTable, OdDbViewportTableRecord)

protected:
    OdDbViewportTable() = default;
    bool allowsDuplicateName(const std::wstring& key) const override;
};

typedef OdSmartPtr<OdDbViewportTable> OdDbViewportTablePtr;
