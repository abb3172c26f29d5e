/*
 * Fetches a drawing file and then has the block reference that shows it redrawn. Do packs the
 * request into a body and a completion; the body reports the fetch result to its task, and the
 * completion acts on that report. It searches the current space for the reference, marks it as
 * modified and refreshes the display once the reference is closed again.
 */
#include "app/engine/KorvelDynLoadTzFile.h"

#include "app/engine/Korvel.h"
#include "app/engine/KvOcxObject.h"
#include "database/core/ArxScopeGuards.h"
#include "database/core/KvIdListDirectReadObject.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "foundation/KvFetchFileManager.h"

#include <cstring>
#include <memory>

namespace {

constexpr const char* kTzDrawingName = "___kv___tz___.dwg";

bool isTzBlock(TbDbObjectId blockId)
{
    KvIdListDirectReadObject reader(blockId);
    TbDbObject* object = reader.GetObject();
    if (object == nullptr || !object->isKindOf(TbDbBlockTableRecord::desc()))
        return false;
    auto* block = static_cast<TbDbBlockTableRecord*>(object);
    if (!block->isFromExternalReference())
        return false;
    const char* path = nullptr;
    block->pathName(path);
    // The comparison is exact, case included, and a stored path with a folder in front does not
    // match.
    return path != nullptr && std::strcmp(path, kTzDrawingName) == 0;
}

} // namespace

void KorvelDynLoadTzFile::Do(KvOcxObject* object, const std::string& name, long requestValue)
{
    KorvelAsyncOperateNew* scheduler = KorvelAsyncOperateNew::getInstance();
    // The completion keeps the raw object pointer, so the object must still exist when the
    // completion runs.
    scheduler->Run(Body { name, requestValue }, nullptr, Completion { object }, nullptr);
}

TbDbObjectId KorvelDynLoadTzFile::findTzReference(TbDbDatabase* db)
{
    if (db == nullptr)
        return TbDbObjectId();
    TbDbObjectPointer<TbDbBlockTableRecord> space(db->currentSpaceId(), TbDb::kForRead);
    if (space.openStatus() != Kcad::eOk)
        return TbDbObjectId();
    TbDbBlockTableRecordIterator* raw = nullptr;
    if (space->newIterator(raw) != Kcad::eOk || raw == nullptr)
        return TbDbObjectId();
    // Takes ownership of the iterator, so that each return below frees it. It is declared after
    // space and thus destroyed before the block record is closed.
    std::unique_ptr<TbDbBlockTableRecordIterator> iterator(raw);
    for (; !iterator->done(); iterator->step()) {
        TbDbObjectId id;
        if (iterator->getEntityId(id) != Kcad::eOk)
            continue;
        TbDbObjectId blockId;
        {
            // The inner scope ends the read of the entity before isTzBlock reads its block.
            KvIdListDirectReadObject reader(id);
            TbDbObject* object = reader.GetObject();
            // Compares the exact class, so classes derived from the block reference are passed
            // over too; continue still steps the iterator.
            if (object == nullptr || object->isA() != TbDbBlockReference::desc())
                continue;
            blockId = static_cast<TbDbBlockReference*>(object)->blockTableRecord();
        }
        if (isTzBlock(blockId))
            return id;
    }
    return TbDbObjectId();
}

void KorvelDynLoadTzFile::Body::operator()(KorvelAsyncOperateNewTask* task) const
{
    KvFetchFileManager::getInstance()->fetchFile(
        name.c_str(),
        [task](bool fetched) {
            if (task != nullptr)
                task->TaskEndExecution(fetched ? 0 : 1);
        },
        requestValue, true, nullptr);
}

void KorvelDynLoadTzFile::Completion::operator()(std::vector<int>& results, void* userData) const
{
    (void)userData;
    // The body reports once, so the first result is the fetch: 0 goes on, 1 stops here.
    if (results.empty() || results.front() != 0 || object == nullptr)
        return;
    const TbDbObjectId id = findTzReference(object->getDatabase());
    if (id.isNull())
        return;
    {
        // Declared before the pointer, so that the reference closes while this guard is still in
        // force.
        CTempOnCloseImpUpdateGraphics updateOnClose(id);
        TbDbObjectPointer<TbDbBlockReference> reference(id, TbDb::kForWrite);
        if (reference.openStatus() == Kcad::eOk)
            reference->assertWriteEnabled(true, true, true, true, true);
    }
    // Runs after the scope above, when the reference has been closed.
    Korvel::UpdateDisplay(object);
}
