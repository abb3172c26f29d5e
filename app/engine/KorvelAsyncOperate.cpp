/*
 * Inserts a drawing file as a block into the drawing of an engine object and records the outcome
 * in the request. The direct calls and the thread task share the same two steps: insertFromFile
 * does the work and stores the result, then markModifiedWhenInserted reads that result. The steps
 * must run in this order on the same request data, because the second acts on nothing but the
 * stored code.
 */
#include "app/engine/KorvelAsyncOperate.h"

#include "app/engine/KvOcxObject.h"
#include "database/core/ArxScopeGuards.h"
#include "database/core/KcadErrorStatus.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/tables/TbDbBlockTable.h"
#include "foundation/KvT.h"

#include <memory>

namespace {

// The share mode that denies nothing to other readers and writers.
constexpr int kShareDenyNone = 0x40;

// These are the final codes of a request; -1 lies outside them and means that nothing has been
// decided yet.
enum InsertResult : int64_t {
    kInserted = 0,
    kNotRead = 1,
    kInsertFailed = 2,
    kNothingInserted = 3,
    kUnsupportedFile = 4,
};

TbDbDatabase* databaseOf(const KorvelAsyncOperate* operate)
{
    KvOcxObject* object = operate != nullptr ? operate->owner() : nullptr;
    return object != nullptr ? object->getDatabase() : nullptr;
}

// Reads the file into a temporary database and inserts it into the database of operate as the
// block of the request's name, storing the result code and id in the request.
void insertFromFile(KorvelAsyncOperate* operate, KorvelAsyncOperate::stuInsertBlockFileData& data)
{
    // Closing what the insertion changed must not mark the drawing modified: the end step does.
    CForbiddenSetModifyFlagOption noModifiedFlag;
    // Clearing both fields lets a request be used again, and the tests below rely on -1 meaning
    // that no step has failed so far.
    data.resultId = TbDbObjectId();
    data.result = -1;
    TbDbDatabase* db = databaseOf(operate);
    if (db == nullptr) {
        data.result = kInsertFailed;
        return;
    }

    // A block of that name is declared written and left in place; insert decides what becomes of it.
    {
        TbDbObjectId existing;
        {
            // The inner scope closes the block table before the record is opened and before insert
            // has to change the table.
            TbDbObjectPointer<TbDbBlockTable> table(db->blockTableId(), TbDb::kForRead);
            if (table.openStatus() == Kcad::eOk)
                table->getAt(data.blockName.c_str(), existing, false);
        }
        if (!existing.isNull()) {
            TbDbObjectPointer<TbDbBlockTableRecord> record(existing, TbDb::kForWrite);
            if (record.openStatus() == Kcad::eOk)
                record->erase(false);
        }
    }

    // Declared outside the scope of the temporary database, so the id is still there once that
    // database has been deleted.
    TbDbObjectId resultId;
    {
        const int type = KvT::GetFileType(data.file, nullptr);
        auto source = std::make_unique<TbDbDatabase>(true, false);
        int status = Kcad::eOk;
        switch (type) {
        case KvT::kFileWeb:
            status = source->readKvFile(data.file.c_str(), nullptr, nullptr);
            break;
        case KvT::kFileDwg:
        case KvT::kFileDxf:
            status = source->readDwgFile(
                data.file.c_str(), kShareDenyNone, false, nullptr, Kcad::kReadContentStandard, {});
            break;
        default:
            // status is still eOk here, so it is this code that keeps the insertion below from
            // running.
            data.result = kUnsupportedFile;
            break;
        }
        if (data.result == -1) {
            if (status != Kcad::eOk)
                data.result = kNotRead;
            else if (db->insert(resultId, data.blockName.c_str(), source.get(), true, data.insertFlag) != Kcad::eOk)
                data.result = kInsertFailed;
        }
    }
    // The id has the last word: a block id turns even a reported insert error into 0, while eOk
    // with a null id ends as 3.
    if (!resultId.isNull())
        data.result = kInserted;
    else if (data.result == -1)
        data.result = kNothingInserted;
    data.resultId = resultId;
}

void markModifiedWhenInserted(KorvelAsyncOperate* operate, const KorvelAsyncOperate::stuInsertBlockFileData& data)
{
    if (data.result != kInserted)
        return;
    // The guard in insertFromFile ended with that function, so the flag is set outside its reach.
    if (TbDbDatabase* db = databaseOf(operate))
        db->setModifyed(true);
}

} // namespace

KorvelAsyncOperate::KorvelAsyncOperate(KvOcxObject* owner)
    : m_pOwner(owner)
{
}

KorvelAsyncOperate::~KorvelAsyncOperate()
{
    if (m_pTask != nullptr)
        m_pTask->release();
    m_pTask = nullptr;
}

int KorvelAsyncOperate::insertBlock(const char* file, const char* blockName, bool, long, const char*, long, bool)
{
    (void)file;
    (void)blockName;
    return 0;
}

void KorvelAsyncOperate::doInsertBlock(stuInsertBlockFileData* data)
{
    // The operation named in the request wins over this one. doInsertBlockEnd chooses the same
    // way, so both steps reach the same drawing.
    if (data != nullptr)
        insertFromFile(data->owner != nullptr ? data->owner : this, *data);
}

void KorvelAsyncOperate::doInsertBlockEnd(stuInsertBlockFileData* data)
{
    if (data != nullptr)
        markModifiedWhenInserted(data->owner != nullptr ? data->owner : this, *data);
}

KvThreadInsertBlockTask::KvThreadInsertBlockTask(
    KorvelAsyncOperate::stuInsertBlockFileData* data, KorvelAsyncOperate* operate)
    : m_pOperate(operate)
{
    // The outcome lands in this copy and the caller's request stays as it was; read it through
    // data(). The task works for the operation passed in, not for the owner named in the request.
    if (data != nullptr)
        m_data = *data;
}

void KvThreadInsertBlockTask::onRun()
{
    insertFromFile(m_pOperate, m_data);
}

void KvThreadInsertBlockTask::onEndRun()
{
    // Needs onRun to have gone before: until then the copy still holds the result it was created
    // with.
    markModifiedWhenInserted(m_pOperate, m_data);
}
