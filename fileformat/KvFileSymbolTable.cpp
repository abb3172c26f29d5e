/*
 * Stores a symbol table as a label, the table object, a record count and the records, and reads
 * that sequence back into an existing table. Write and Read hold the common walk; after each
 * record they call WriteRecordData or ReadRecordData, where a kind of table adds its own steps.
 * The read hooks of the derived tables also note which drawing id each file id became, in maps
 * held by the shared reader m_pRead. Layers look up their linetypes in such a map, so the linetype
 * table has to be read before the layer table.
 */
#include "fileformat/KvFileSymbolTable.h"

#include "database/core/TbDbObjectPointer.h"
#include "database/core/TbRxClass.h"
#include "database/tables/TbDbLayerTableRecord.h"
#include "database/tables/TbDbSymbolTable.h"
#include "database/tables/TbDbSymbolTableIterator.h"
#include "database/tables/TbDbSymbolTableRecord.h"
#include "database/tables/TbDbTextStyleTableRecord.h"
#include "fileformat/KvFileRead.h"
#include "fileformat/KvFileStatus.h"
#include "fileformat/KvFileSymbolTableRecord.h"
#include "fileformat/KvFileTbDbObject.h"
#include "fileformat/KvFileWrite.h"
#include "fileformat/KvStream.h"
#include "foundation/IKvShxFilesManage.h"
#include "foundation/KvKernel.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <optional>

namespace {

constexpr char kLabel[8] = { 'S', 'y', 'm', 'T', 'a', 'b', 'l', 0 };
constexpr int kNoRecord = 44;
constexpr int kNoIterator = KvFileStatus::kNoIterator;
constexpr int kWrongTable = KvFileStatus::kWrongLabel;
// The fewest bytes a record takes: its label, name length and object record.
constexpr uint64_t kRecordBytes = 12 + 2 + 21;

// Pairs the id a record had in the file with the one it has in the drawing; without a shared
// reader nothing is noted.
void remember(KvFileRead::RecordMap map, TbDbSymbolTableRecord* record, long long fileId)
{
    if (KvFileObject::m_pRead != nullptr && record != nullptr)
        KvFileObject::m_pRead->AddRecordId(map, fileId, record->objectId());
}

} // namespace

KvFileSymbolTable::KvFileSymbolTable(TbDbSymbolTable* table, const TbRxClass* recordClass)
    : m_pTable(table)
    , m_pRecordClass(recordClass)
{
}

KvFileSymbolTable::~KvFileSymbolTable() = default;

// The default adds nothing. An override has to be matched by a ReadRecordData that takes exactly
// the same bytes, or the next record is read from the wrong place.
int KvFileSymbolTable::WriteRecordData(TbDbSymbolTableRecord*)
{
    return 0;
}

int KvFileSymbolTable::ReadRecordData(TbDbSymbolTableRecord*, const long long&)
{
    return 0;
}

int KvFileSymbolTable::Write()
{
    if (m_pTable == nullptr || m_pStream == nullptr)
        return kNoRecord;
    stuSectionLabel label {};
    std::memcpy(label.text, kLabel, sizeof(kLabel));
    // Read compares this id with that of its own table and refuses the section if they differ.
    label.classId = m_pTable->isA()->GetFileId();
    int status = m_pStream->Write(&label, sizeof(label));
    if (status == 0)
        status = KvFileTbDbObject(m_pTable).Write(false, nullptr);
    if (status != 0)
        return status;

    // The count is that of the records the walk yields, so count and records always agree.
    TbDbSymbolTableIterator* raw = nullptr;
    if (m_pTable->newIterator(raw) != Kcad::eOk || raw == nullptr)
        return kNoIterator;
    std::unique_ptr<TbDbSymbolTableIterator> iterator(raw);
    uint32_t count = 0;
    for (; !iterator->done(); iterator->step())
        ++count;
    status = m_pStream->Write(&count, sizeof(count));
    // The counting pass left the iterator at its end, so it is rewound before the records are
    // written.
    for (iterator->start(); status == 0 && !iterator->done(); iterator->step()) {
        TbDbObjectId id;
        iterator->getRecordId(id);
        TbDbObjectPointer<TbDbSymbolTableRecord> record(id, TbDb::kForRead);
        if (record.openStatus() != Kcad::eOk)
            return kNoRecord;
        status = KvFileSymbolTableRecord(record.object()).Write(false);
        if (status == 0)
            status = WriteRecordData(record.object());
    }
    return status;
}

int KvFileSymbolTable::Read()
{
    if (m_pTable == nullptr || m_pStream == nullptr)
        return KvStream::kReadFailed;
    stuSectionLabel label {};
    if (m_pStream->Read(&label, sizeof(label)) != 0 || label.classId != m_pTable->isA()->GetFileId())
        return kWrongTable;
    int status = KvFileTbDbObject(nullptr).ReadDefault(m_pTable);
    if (status != 0)
        return status;
    uint32_t count = 0;
    // Up to format version 4 the count has 16 bits, from 5 on 32, the width Write uses. Without a
    // shared reader version 6 is assumed, hence the wide form.
    const int formatVersion = m_pRead != nullptr ? m_pRead->GetFormatVersion() : 6;
    if (formatVersion > 4) {
        if (m_pStream->Read(&count, sizeof(count)) != 0)
            return KvStream::kReadFailed;
    } else {
        uint16_t shortCount = 0;
        if (m_pStream->Read(&shortCount, sizeof(shortCount)) != 0)
            return KvStream::kReadFailed;
        count = shortCount;
    }
    // A record takes at least 35 bytes, so with 3,500 bytes left a count of 101 is refused before
    // any record is read.
    if (count > m_pStream->GetBytesLeft() / kRecordBytes)
        return KvStream::kReadFailed;
    for (uint32_t i = 0; i < count; ++i) {
        KvFileSymbolTableRecord reader(nullptr);
        long long fileId = 0;
        {
            // Lives only for the read of this one record: the block ends before ReadRecordData
            // runs.
            std::optional<CDoKvFileReadTempRelpaceId> atOnce;
            if (ReplacesIdsAtOnce())
                atOnce.emplace(m_pRead);
            status = reader.Read(m_pTable, m_pRecordClass, fileId);
        }
        if (status != 0)
            return status;
        TbDbSymbolTableRecord* record = reader.GetRecord();
        // Runs before the record is closed or deleted, because the hooks use it. The status is
        // checked only after that, so a failing hook leaves neither an open nor an unowned record
        // behind.
        status = ReadRecordData(record, fileId);
        // A record the table refused (its name taken by another kind of entry) is the reader's.
        if (record->objectId().isNull())
            delete record;
        else
            record->close();
        if (status != 0)
            return status;
    }
    return 0;
}

int KvFileLinetypeTable::ReadRecordData(TbDbSymbolTableRecord* record, const long long& fileId)
{
    remember(KvFileRead::kLinetypeMap, record, fileId);
    return 0;
}

int KvFileLayerTable::WriteRecordData(TbDbSymbolTableRecord* record)
{
    auto* layer = static_cast<TbDbLayerTableRecord*>(record);
    const long long fileId = m_pWrite != nullptr ? m_pWrite->GetFileId(layer->linetypeObjectId()) : 0;
    return m_pStream->GetIdWriter()(m_pStream, fileId);
}

int KvFileLayerTable::ReadRecordData(TbDbSymbolTableRecord* record, const long long& fileId)
{
    long long linetype = 0;
    // Read before the class test below, so that the id is consumed whatever class the record has
    // and the stream stays in step.
    if (m_pStream->GetIdReader()(m_pStream, &linetype) != 0)
        return KvStream::kReadFailed;
    if (record->isKindOf(TbDbLayerTableRecord::desc()))
        static_cast<TbDbLayerTableRecord*>(record)->setLinetypeObjectId(
            m_pRead != nullptr ? m_pRead->FindRecordId(KvFileRead::kLinetypeMap, linetype) : TbDbObjectId());
    remember(KvFileRead::kLayerMap, record, fileId);
    return 0;
}

int KvFileTextStyleTable::ReadRecordData(TbDbSymbolTableRecord* record, const long long& fileId)
{
    // Comes before the class test, so a record of another class is mapped too.
    remember(KvFileRead::kTextStyleMap, record, fileId);
    if (!record->isKindOf(TbDbTextStyleTableRecord::desc()))
        return 0;
    auto* style = static_cast<TbDbTextStyleTableRecord*>(record);
    const char* name = nullptr;
    if (style->fileName(name) == Kcad::eOk && name != nullptr)
        LoadShxFile(KvStringA(name), false);
    // Cleared so that the first file name cannot be taken for the big font's if the call leaves
    // name alone.
    name = nullptr;
    if (style->bigFontFileName(name) == Kcad::eOk && name != nullptr)
        LoadShxFile(KvStringA(name), true);
    return 0;
}

void KvFileTextStyleTable::LoadShxFile(const KvStringA& fileName, bool bigFont)
{
    IKvShxFilesManage::LoadStyleFont(fileName, bigFont);
}

int KvFileViewportTable::ReadRecordData(TbDbSymbolTableRecord* record, const long long& fileId)
{
    remember(KvFileRead::kViewportMap, record, fileId);
    return 0;
}

int KvFileBlockTable::ReadRecordData(TbDbSymbolTableRecord* record, const long long& fileId)
{
    remember(KvFileRead::kBlockRecordMap, record, fileId);
    return 0;
}

int KvFileDimStyleTable::ReadRecordData(TbDbSymbolTableRecord* record, const long long& fileId)
{
    // Each derived table here fills a map of its own, so a lookup must name the map of the table
    // the id belongs to.
    remember(KvFileRead::kDimStyleMap, record, fileId);
    return 0;
}
