#pragma once

#include "kit/db/OdDbObjectId.h"

class KvOptDatabase;
class OdDbDatabase;
class TbDbBlockTableRecord;

// The block-table pass of a conversion: every block record (model space, paper spaces, named,
// anonymous and external-reference blocks) found or made on the other side, paired with its source
// in the context's lists for the entity pass. Records cross without their entities.
class KvOptBlockTable {
public:
    explicit KvOptBlockTable(KvOptDatabase* context);
    virtual ~KvOptBlockTable();
    KvOptBlockTable(const KvOptBlockTable&) = delete;
    KvOptBlockTable& operator=(const KvOptBlockTable&) = delete;

    // Reading; false without an engine database or when its block table cannot be opened for write.
    bool Od2Tb();
    // Writing; false without an engine database or when its block table cannot be opened for read.
    bool Tb2Od();
    // Marks the blocks to draw as instances; a first form that marks none.
    bool AnalyseInstance();
    // A kit external-reference block for an engine one (path, name, overlay flag, origin); the file
    // is not opened. OdError passes to the caller.
    static OdDbObjectId TransferXRefToDWGdirect(OdDbDatabase* target, TbDbBlockTableRecord* record);

private:
    KvOptDatabase* m_context;
};
