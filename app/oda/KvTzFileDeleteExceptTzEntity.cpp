/*
 * Sorts the block records of a kit database into those that lead to a tz entity and those that do
 * not, then erases what the first group does not need. InitAllHaveTzEntityBlkRecord first collects
 * the records that hold a tz entity directly, and then asks isHaveTzEntityBlkRecordCall about each
 * other record. Both the deletion and the outside users of the sets depend on that search having
 * run: with empty sets, DeleteUnusedBlkRecord would take every block for unused. Do keeps this
 * order and turns kit exceptions into a false result.
 */
#include "app/oda/KvTzFileDeleteExceptTzEntity.h"

#include "conversion/KvConversionReport.h"
#include "conversion/KvOdString.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbEntity.h"
#include "kit/db/OdDbObjectIterator.h"
#include "kit/db/OdDbProxyEntity.h"
#include "kit/db/OdDbSymbolTableIterator.h"

#include <strings.h>
#include <utility>
#include <vector>

namespace {

constexpr const OdChar kTzPrefix[] = L"TCH_";
// Must equal the length of kTzPrefix, because the name is cut to this length before the
// comparison.
constexpr int kTzPrefixLength = 4;

// The object of an id opened as T, or null when it cannot be opened or is no T.
template <class T> OdSmartPtr<T> openAs(const OdDbObjectId& id, OdDb::OpenMode mode)
{
    OdDbObjectPtr object;
    if (id.openObject(object, mode) != eOk)
        return OdSmartPtr<T>();
    return T::cast(object.get());
}

// The block record a block reference shows, or null.
OdDbBlockTableRecordPtr blockOf(const OdDbBlockReference& reference)
{
    return openAs<OdDbBlockTableRecord>(reference.blockTableRecord(), OdDb::kForRead);
}

} // namespace

KvTzFileDeleteExceptTzEntity::KvTzFileDeleteExceptTzEntity(OdDbDatabase* database)
    : m_database(database)
    , m_keptPrefixes { "$DorLib", "$WINLIB" }
{
}

bool KvTzFileDeleteExceptTzEntity::isTzEntity(OdSmartPtr<OdDbEntity>& entity)
{
    if (entity.isNull() || !entity->isKindOf(OdDbProxyEntity::desc()))
        return false;
    const OdDbProxyEntity* proxy = static_cast<const OdDbProxyEntity*>(entity.get());
    const OdString name = proxy->originalDxfName();
    // "TCH_WALL" has 8 characters and starts with the prefix, so it counts; "TCH_" alone is not
    // longer than 4 and does not.
    return name.getLength() > kTzPrefixLength && name.left(kTzPrefixLength) == OdString(kTzPrefix);
}

bool KvTzFileDeleteExceptTzEntity::isHaveTzEntityBlkRecordCall(OdSmartPtr<OdDbBlockTableRecord>& record)
{
    if (record.isNull())
        return false;
    const OdDbObjectId root = record->objectId();
    // Both sets act as a memory of earlier answers, so a record already settled costs no walk.
    if (m_tzBlkRecords.count(root) != 0)
        return true;
    if (m_noTzBlkRecords.count(root) != 0)
        return false;
    // A depth-first walk with a stack of its own (deep nesting costs no call stack). Every record
    // is walked once per question: the records already met are on the current path, and then
    // followed again would loop, or were walked to the end without reaching a tz block record.
    struct Level {
        OdDbBlockTableRecordPtr record;
        OdDbObjectIteratorPtr entities;
    };
    std::set<OdDbObjectId> met { root };
    std::vector<Level> path;
    path.push_back({ record, record->newIterator() });
    while (!path.empty()) {
        OdDbObjectIterator& entities = *path.back().entities;
        if (entities.done()) {
            path.pop_back();
            continue;
        }
        const OdDbObjectId entityId = entities.objectId();
        // The iterator moves on before the walk descends, so that this level continues with its
        // next entity once the inner block is finished.
        entities.step();
        const OdDbBlockReferencePtr reference = openAs<OdDbBlockReference>(entityId, OdDb::kForRead);
        if (reference.isNull())
            continue;
        OdDbBlockTableRecordPtr block = blockOf(*reference);
        if (block.isNull())
            continue;
        const OdDbObjectId blockId = block->objectId();
        // The walk never looks for tz entities itself; it only recognises records already in this
        // set, which is why the direct holders must be collected first. The records met are not
        // stored as negative here. If A refers to B and then to tz block T, and B refers back to
        // A, B is finished before T is seen and yet leads to T through A.
        if (m_tzBlkRecords.count(blockId) != 0)
            return true;
        // With A -> B -> A and no tz entity, A is in met from the start, B is added and walked,
        // and the reference back to A is dropped here. Both levels then run out, and both records
        // are stored as negative.
        if (m_noTzBlkRecords.count(blockId) != 0 || !met.insert(blockId).second)
            continue;
        // Taken before block is moved into the level, since block is null after the move.
        OdDbObjectIteratorPtr inner = block->newIterator();
        path.push_back({ std::move(block), std::move(inner) });
    }
    // Nothing reachable from the question's record leads to a tz entity.
    m_noTzBlkRecords.insert(met.begin(), met.end());
    return false;
}

void KvTzFileDeleteExceptTzEntity::InitAllHaveTzEntityBlkRecord()
{
    m_haveTzEntity = false;
    m_noTzBlkRecords.clear();
    if (m_database == nullptr)
        return;
    const OdDbObjectId modelSpace = m_database->getModelSpaceId();
    const OdDbBlockTablePtr table = openAs<OdDbBlockTable>(m_database->getBlockTableId(), OdDb::kForRead);
    if (table.isNull())
        return;
    // Model space is compared by id as well, so it counts as a layout even if isLayout does not
    // say so.
    auto addRecord = [&](const OdDbBlockTableRecordPtr& record) {
        const OdDbObjectId id = record->objectId();
        m_tzBlkRecords.insert(id);
        if (record->isLayout() || id == modelSpace)
            m_tzLayouts.insert(id);
    };

    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
        const OdDbBlockTableRecordPtr record = openAs<OdDbBlockTableRecord>(it->getRecordId(), OdDb::kForRead);
        if (record.isNull())
            continue;
        for (OdDbObjectIteratorPtr entities = record->newIterator(); !entities->done(); entities->step()) {
            OdDbEntityPtr entity = openAs<OdDbEntity>(entities->objectId(), OdDb::kForRead);
            if (isTzEntity(entity)) {
                addRecord(record);
                // One tz entity settles the record; the rest of its content need not be opened.
                break;
            }
        }
    }

    // A second pass, because a block may come earlier in the table than the tz block it refers to.
    // Records added here also shorten the later walks, which stop as soon as they meet one.
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
        if (m_tzBlkRecords.count(it->getRecordId()) != 0)
            continue;
        OdDbBlockTableRecordPtr record = openAs<OdDbBlockTableRecord>(it->getRecordId(), OdDb::kForRead);
        if (!record.isNull() && isHaveTzEntityBlkRecordCall(record))
            addRecord(record);
    }
    // Set last, so a search cut short by an exception leaves the flag false.
    m_haveTzEntity = !m_tzBlkRecords.empty();
}

bool KvTzFileDeleteExceptTzEntity::IsDeleteBlockRecord(OdSmartPtr<OdDbBlockTableRecord>& record)
{
    if (record.isNull())
        return true;
    const KvOdString name(record->getName());
    for (const KvStringA& prefix : m_keptPrefixes) {
        // "$dorlib_x" is kept, being longer than the 7 characters of "$DorLib" and equal to it up
        // to case; a block named exactly "$DorLib" is not.
        if (name.size() > prefix.size() && strncasecmp(name.c_str(), prefix.c_str(), prefix.size()) == 0)
            return false;
    }
    return true;
}

void KvTzFileDeleteExceptTzEntity::DeleteUnusedBlkRecord()
{
    if (m_database == nullptr)
        return;
    // Undo recording is not switched on again here, so it stays off for the database after the
    // call.
    m_database->disableUndoRecording(true);
    const OdDbObjectId modelSpace = m_database->getModelSpaceId();
    const OdDbBlockTablePtr table = openAs<OdDbBlockTable>(m_database->getBlockTableId(), OdDb::kForRead);
    if (table.isNull())
        return;

    // The first pass decides about whole records, the second clears the content of those listed
    // here. Blocks spared only by their name prefix are not listed, so their content stays
    // untouched.
    std::set<OdDbObjectId> kept;
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
        OdDbBlockTableRecordPtr record = openAs<OdDbBlockTableRecord>(it->getRecordId(), OdDb::kForWrite);
        if (record.isNull())
            continue;
        const OdDbObjectId id = record->objectId();
        if (record->isLayout() || id == modelSpace || m_tzBlkRecords.count(id) != 0)
            kept.insert(id);
        else if (IsDeleteBlockRecord(record))
            record->erase();
    }

    for (const OdDbObjectId& id : kept) {
        const OdDbBlockTableRecordPtr record = openAs<OdDbBlockTableRecord>(id, OdDb::kForRead);
        if (record.isNull())
            continue;
        for (OdDbObjectIteratorPtr entities = record->newIterator(); !entities->done(); entities->step()) {
            OdDbEntityPtr entity = openAs<OdDbEntity>(entities->objectId(), OdDb::kForWrite);
            if (entity.isNull())
                continue;
            if (const OdDbBlockReference* reference = OdDbBlockReference::cast(entity.get()).get()) {
                // The test is on the block referred to, so references to the blocks erased above
                // go too, as do those to blocks spared only by name.
                if (m_tzBlkRecords.count(reference->blockTableRecord()) == 0)
                    entity->erase();
            } else if (!isTzEntity(entity)) {
                entity->erase();
                entity->recordGraphicsModified(false);
            }
        }
    }
}

bool KvTzFileDeleteExceptTzEntity::Do()
{
    try {
        InitAllHaveTzEntityBlkRecord();
        if (m_database == nullptr)
            return false;
        const bool loading = m_database->isDatabaseLoading();
        m_database->setDatabaseLoading(true);
        try {
            DeleteUnusedBlkRecord();
        } catch (...) {
            // Restores the flag before passing the exception on, so the database does not stay
            // marked as loading; the outer catch then reports it.
            m_database->setDatabaseLoading(loading);
            throw;
        }
        m_database->setDatabaseLoading(loading);
        return true;
    } catch (...) {
        // What was erased before the exception stays erased. If the search had finished, its sets
        // and the has-tz flag remain usable.
        KvConversionReport::Caught("tz split", "deleting what is no tz entity stopped, the drawing is left in part");
        return false;
    }
}
