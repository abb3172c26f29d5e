#pragma once

#include "kit/db/OdDbSymbolTable.h"
#include "kit/runtime/OdRxObject.h"

// Walks the records of a symbol table in table order. After start(true, ...) it stands on the first
// record; step(false, ...) walks backwards. With skipDeleted erased records are passed over.
class OdDbSymbolTableIterator : public OdRxObject {
    KV_RX_DECLARE_MEMBERS(OdDbSymbolTableIterator)

public:
    void start(bool atBeginning = true, bool skipDeleted = true);
    bool done() const;
    OdDbObjectId getRecordId() const;
    OdDbSymbolTableRecordPtr getRecord(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;
    void step(bool forward = true, bool skipDeleted = true);
    // Stands on the record; false (position unchanged) when it is not in the table.
    bool seek(const OdDbObjectId& recordId);

protected:
    OdDbSymbolTableIterator() = default;

private:
    friend class OdDbSymbolTable;
    void skip(bool forward, bool skipDeleted);

    OdDbSymbolTablePtr m_table;
    long long m_pos = 0;
};
