/*
 * Saves and restores the entities that belong to the blocks of a drawing. Write gathers the model
 * space and the other records of the block table, then puts out for each its file id and, through
 * WriteEntitys, its entities. Read takes the same sequence back through ReadEntitys until it meets
 * the file id 0. Both work on the stream shared through KvFileObject, and reading also needs the
 * file reader there, which must know the block records already because a block is found by its
 * file id alone.
 */
#include "fileformat/KvFileBlockTableRecord.h"

#include "database/core/KvIdList.h"
#include "database/core/KvIdListDirectReadObject.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbEntity.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordImp.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "database/tables/TbDbSymbolTableIterator.h"
#include "fileformat/KvFileRead.h"
#include "fileformat/KvFileStatus.h"
#include "fileformat/KvFileTbDbObject.h"
#include "fileformat/KvFileWrite.h"
#include "fileformat/KvStream.h"

#include <memory>
#include <vector>

namespace {

// The array's size is part of the format: Write puts out these nine bytes, and Read takes the same
// number off the stream before the first file id.
constexpr char kLabel[9] = { 'B', 'l', 'k', 'R', 'e', 'c', 's', 0, 0 };
constexpr int kNoObject = 44;
constexpr int kNotABlock = 45;
constexpr int kNoIterator = KvFileStatus::kNoIterator;
constexpr int kNoEntityIterator = KvFileStatus::kNoEntityIterator;
constexpr int kUnknownBlock = KvFileStatus::kUnknownBlock;
// The fewest bytes an entity record takes.
constexpr uint64_t kEntityRecordBytes = 21;

int writeFileId(const TbDbObjectId& id)
{
    const long long fileId = KvFileObject::m_pWrite != nullptr ? KvFileObject::m_pWrite->GetFileId(id) : 0;
    return KvFileObject::m_pStream->GetIdWriter()(KvFileObject::m_pStream, fileId);
}

} // namespace

KvFileBlockTableRecord::KvFileBlockTableRecord() = default;

KvFileBlockTableRecord::~KvFileBlockTableRecord() = default;

int KvFileBlockTableRecord::Write()
{
    if (m_pStream == nullptr)
        return kNoObject;
    int status = m_pStream->Write(kLabel, sizeof(kLabel));
    if (status != 0)
        return status;
    if (m_pDatabase == nullptr)
        return kNoObject;
    // Model space goes in first, so blocks.front() is the id the walk below compares with. Without
    // that comparison a table that lists it too would have its entities written twice.
    std::vector<TbDbObjectId> blocks { m_pDatabase->modelSpace() };
    {
        TbDbBlockTable* table = nullptr;
        if (m_pDatabase->getBlockTable(table, TbDb::kForRead) != Kcad::eOk || table == nullptr)
            return kNoObject;
        TbDbSymbolTableIterator* iterator = nullptr;
        if (table->newIterator(iterator) != Kcad::eOk || iterator == nullptr) {
            table->close();
            return kNoIterator;
        }
        for (; !iterator->done(); iterator->step()) {
            TbDbObjectId id;
            iterator->getRecordId(id);
            if (id != blocks.front())
                blocks.push_back(id);
        }
        // The ids are enough from here on, so the iterator and the table are given up before the
        // block records are opened one by one.
        delete iterator;
        table->close();
    }
    for (const TbDbObjectId& id : blocks) {
        TbDbObjectPointer<TbDbBlockTableRecord> block(id, TbDb::kForRead);
        if (block.openStatus() != Kcad::eOk)
            return kNoObject;
        status = writeFileId(id);
        if (status == 0)
            status = WriteEntitys(block.object());
        if (status != 0)
            return status;
    }
    return writeFileId(TbDbObjectId());
}

// Runs over the block twice, because the count stands ahead of the records and Admit may turn
// entities away. With five entities and one of them refused, the count is 4 and four records
// follow.
int KvFileBlockTableRecord::WriteEntitys(TbDbBlockTableRecord* block)
{
    TbDbBlockTableRecordIterator* raw = nullptr;
    if (block->newIterator(raw) != Kcad::eOk || raw == nullptr)
        return kNoEntityIterator;
    std::unique_ptr<TbDbBlockTableRecordIterator> iterator(raw);
    // The entities that go into the file, in the block's order; the count is theirs.
    std::vector<TbDbObjectId> written;
    for (; !iterator->done(); iterator->step()) {
        TbDbObjectId id;
        iterator->getEntityId(id);
        KvIdListDirectReadObject read(id);
        TbDbObject* object = read.GetObject();
        // Testing the kind here is what allows the plain cast to TbDbEntity in the second pass.
        if (object == nullptr || !object->isKindOf(TbDbEntity::desc()))
            return kNoObject;
        if (KvFileTbDbObject::Admit(object))
            written.push_back(id);
    }
    const auto count = static_cast<uint32_t>(written.size());
    int status = m_pStream->Write(&count, sizeof(count));
    for (const TbDbObjectId& id : written) {
        if (status != 0)
            break;
        KvIdListDirectReadObject read(id);
        auto* entity = static_cast<TbDbEntity*>(read.GetObject());
        status = KvFileTbDbObject(entity).Write(false, entity);
    }
    return status;
}

int KvFileBlockTableRecord::Read()
{
    if (m_pStream == nullptr || m_pRead == nullptr)
        return KvStream::kReadFailed;
    char label[sizeof(kLabel)];
    long long fileId = 0;
    // A stream that ends within the label or before the first file id counts as a section without
    // blocks and gives 0; after a block has been read, a missing id is an error.
    if (m_pStream->Read(label, sizeof(label)) != 0 || m_pStream->GetIdReader()(m_pStream, &fileId) != 0)
        return 0;
    while (fileId != 0) {
        const TbDbObjectId id = m_pRead->FindObjectId(fileId);
        if (id.isNull())
            return kUnknownBlock;
        TbDbObjectPointer<TbDbBlockTableRecord> block(id, TbDb::kForWrite);
        if (block.openStatus() != Kcad::eOk)
            return kNotABlock;
        const int status = ReadEntitys(block.object(), false);
        if (status != 0)
            return status;
        if (m_pStream->GetIdReader()(m_pStream, &fileId) != 0)
            return KvStream::kReadFailed;
    }
    return 0;
}

int KvFileBlockTableRecord::ReadEntitys(TbDbBlockTableRecord* block, bool)
{
    uint32_t count = 0;
    // The division rounds down: with 100 bytes left a count of 4 passes and 5 is refused before
    // any entity is read.
    if (m_pStream->Read(&count, sizeof(count)) != 0 || count > m_pStream->GetBytesLeft() / kEntityRecordBytes)
        return KvStream::kReadFailed;
    // The section lists a block's entities newest first, as the block's own list holds them, and
    // each entity read is added at the head as the newest: reversing the records added gives back
    // the section's order, so the order in which entities were added (their drawing order)
    // survives a write and a read.
    KvIdList* list = block->blockImp()->GetIdList();
    // Marks the newest entity the block had before reading, so that the reversal leaves those
    // already there in place. Records C, B, A added at the head one after another stand as A, B,
    // C, and reversing them restores C, B, A.
    const KvIdList::stuId* before = list != nullptr ? list->Head() : nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        KvFileTbDbObject record(nullptr);
        long long fileId = 0;
        const int status = record.ReadEntity(block, fileId);
        // Done before the status is looked at, so the object of a failed record is dealt with too:
        // without an id no database owns it and it is deleted here, otherwise it is closed.
        if (record.GetObject() != nullptr) {
            if (record.GetObject()->objectId().isNull())
                delete record.GetObject();
            else
                record.GetObject()->close();
        }
        if (status != 0)
            return status;
    }
    if (list != nullptr)
        list->ReverseNewest(before);
    return 0;
}
