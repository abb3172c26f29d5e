/*
 * Finds the blocks that model space shows often enough to be drawn as shared instances. Starting
 * at model space, the walk opens each reachable block once and passes the count of the block on to
 * the blocks it references. Counts that grow later travel down the children lists through
 * AddInstance, so the order in which blocks are opened does not matter. Blocks past the threshold
 * are marked in the context.
 */
#include "conversion/KvOptBlockTable.h"
#include "conversion/KvOptDatabase.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbObjectIterator.h"
#include "kit/runtime/OdError.h"

#include <memory>
#include <set>
#include <unordered_map>

void stuBlockRecordAnalyse::AddInstance(int64_t n)
{
    // The count may go past the threshold once and then stands still, so above 30 it says only
    // "more than 30". A count of 30 still accepts more.
    if (visiting || instanceCount > kInstanceThreshold)
        return;
    instanceCount += n;
    visiting = true;
    for (stuBlockRecordAnalyse* child : children)
        child->AddInstance(n);
    visiting = false;
}

bool KvOptBlockTable::AnalyseInstance()
{
    OdDbDatabase* odDatabase = m_context->GetOdDatabase();
    if (odDatabase == nullptr)
        return true;
    OdDbBlockTablePtr table = odDatabase->getBlockTableId().openObject(OdDb::kForRead, false);
    AnalyseInstanceDisplayRequired(table);
    return true;
}

void KvOptBlockTable::AnalyseInstanceDisplayRequired(OdSmartPtr<OdDbBlockTable>&)
{
    OdDbDatabase* odDatabase = m_context->GetOdDatabase();
    const OdDbObjectId modelSpace = odDatabase->getModelSpaceId();
    std::unordered_map<OdDbObjectId, std::unique_ptr<stuBlockRecordAnalyse>> records;
    std::set<OdDbObjectId> toExpand { modelSpace };
    std::set<OdDbObjectId> expanded;
    const OdRxClass* referenceClass = OdDbBlockReference::desc();

    // The record of an id, made with the given count when it is met for the first time.
    auto recordOf = [&records](OdDbObjectId id, int64_t count) {
        std::unique_ptr<stuBlockRecordAnalyse>& slot = records[id];
        if (slot == nullptr) {
            slot = std::make_unique<stuBlockRecordAnalyse>();
            slot->instanceCount = count;
        }
        return slot.get();
    };

    while (!toExpand.empty()) {
        // The set yields the lowest id, not the outermost block, so a block can be opened before
        // all its parents are known.
        const OdDbObjectId id = *toExpand.begin();
        toExpand.erase(toExpand.begin());
        // Noted before the contents are walked, so a block that references itself is not queued
        // again.
        expanded.insert(id);
        if (id.isNull())
            continue;
        stuBlockRecordAnalyse* parent = recordOf(id, 1);
        OdDbObjectPtr object = id.openObject(OdDb::kForRead, false);
        if (object.isNull())
            continue;
        OdDbBlockTableRecordPtr block = object; // OdError_NotThatKindOfClass for another class
        OdDbObjectIteratorPtr it = block->newIterator(true, true, false);
        for (; !it->done(); it->step(true, true)) {
            const OdDbObjectId entityId = it->objectId();
            // Exactly block references: multiple inserts and other derived classes add nothing.
            if (entityId.objectClass() != referenceClass)
                continue;
            OdDbBlockReferencePtr reference;
            try {
                reference = entityId.safeOpenObject(OdDb::kForRead, false);
            } catch (const OdError&) {
                continue;
            }
            const OdDbObjectId blockId = reference->blockTableRecord();
            if (reference->visibility() == OdDb::kInvisible || blockId.isNull())
                continue;
            // A new child starts at 0 because the next step adds the parent's count. If model
            // space holds 4 references to A, and A holds 10 to B, A reaches 4 and B gains 4 for
            // each reference: after the eighth it stands at 32 and the last two add nothing.
            stuBlockRecordAnalyse* child = recordOf(blockId, 0);
            // The block, and everything already known to lie inside it, gains the parent's count;
            // instances the parent gains later reach it through the children list.
            child->AddInstance(parent->instanceCount);
            parent->children.push_back(child);
            if (expanded.count(blockId) == 0)
                toExpand.insert(blockId);
        }
    }

    for (const auto& [id, record] : records) {
        // Model space is the root with a count of 1, not a block to be drawn as an instance.
        if (id != modelSpace && record->instanceCount > stuBlockRecordAnalyse::kInstanceThreshold)
            m_context->addBlockRecordToInstanceDisplay(id);
    }
}
