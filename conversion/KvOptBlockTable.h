#pragma once

#include "kit/db/OdDbObjectId.h"
#include "kit/runtime/OdSmartPtr.h"

#include <cstdint>
#include <vector>

class KvOptDatabase;
class OdDbBlockTable;
class OdDbDatabase;
class TbDbBlockTableRecord;

// One block record met by the block-instance analysis: how many times model space shows it so far
// (the number of paths of visible references from model space to it) and the records referenced in
// its definition, one entry per reference.
struct stuBlockRecordAnalyse {
    // A record past this count is drawn as a shared instance.
    static constexpr int64_t kInstanceThreshold = 30;

    // Passes n more instances down through this record and everything known to lie inside it. The
    // visiting flag ends a cycle of references. A record already past the threshold takes nothing
    // more: everything inside it is past the threshold too, and stopping there keeps the walk
    // linear on deep nesting (the counts of paths grow exponentially with it).
    void AddInstance(int64_t n);

    int64_t instanceCount = 0;
    std::vector<stuBlockRecordAnalyse*> children;
    bool visiting = false;
};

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
    // Marks in the context the kit block records that model space shows more than 30 times,
    // counting nested references through every level; true. Reads the kit database only.
    bool AnalyseInstance();
    // The analysis behind AnalyseInstance; the walk starts at the kit database's model space (the
    // table is not read). OdError_NotThatKindOfClass when a block id holds another object.
    void AnalyseInstanceDisplayRequired(OdSmartPtr<OdDbBlockTable>& table);
    // A kit external-reference block for an engine one (path, name, overlay flag, origin); the file
    // is not opened. OdError passes to the caller.
    static OdDbObjectId TransferXRefToDWGdirect(OdDbDatabase* target, TbDbBlockTableRecord* record);

private:
    KvOptDatabase* m_context;
};
