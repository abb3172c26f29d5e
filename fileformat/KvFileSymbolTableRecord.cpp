#include "fileformat/KvFileSymbolTableRecord.h"

#include "database/core/TbRxClass.h"
#include "database/tables/TbDbSymbolTable.h"
#include "database/tables/TbDbSymbolTableRecord.h"
#include "fileformat/KvFileStatus.h"
#include "fileformat/KvFileTbDbObject.h"
#include "fileformat/KvStream.h"

#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr char kLabel[8] = { 'T', 'a', 'b', 'l', 'R', 'e', 'c', 0 };
constexpr int kWrongRecordClass = KvFileStatus::kWrongRecordClass;

} // namespace

KvFileSymbolTableRecord::KvFileSymbolTableRecord(TbDbSymbolTableRecord* record)
    : m_pRecord(record)
{
}

KvFileSymbolTableRecord::~KvFileSymbolTableRecord() = default;

int KvFileSymbolTableRecord::Write(bool flag)
{
    if (m_pRecord == nullptr || m_pStream == nullptr)
        return Kcad::eInvalidInput;
    KvStringA name;
    m_pRecord->getName(name);
    if (name.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max()))
        return Kcad::eInvalidInput;
    stuSectionLabel label {};
    std::memcpy(label.text, kLabel, sizeof(kLabel));
    label.classId = m_pRecord->isA()->GetFileId();
    const int16_t length = static_cast<int16_t>(name.size());
    int status = m_pStream->Write(&label, sizeof(label));
    if (status == 0)
        status = m_pStream->Write(&length, sizeof(length));
    if (status == 0 && length != 0)
        status = m_pStream->Write(name.data(), static_cast<unsigned>(length));
    if (status == 0)
        status = KvFileTbDbObject(m_pRecord).Write(flag, nullptr);
    return status;
}

int KvFileSymbolTableRecord::Read(TbDbSymbolTable* table, const TbRxClass* recordClass, long long& fileId)
{
    fileId = 0;
    m_pRecord = nullptr;
    if (table == nullptr || recordClass == nullptr || m_pStream == nullptr)
        return KvStream::kReadFailed;
    stuSectionLabel label {};
    if (m_pStream->Read(&label, sizeof(label)) != 0)
        return KvStream::kReadFailed;
    if (label.classId != recordClass->GetFileId())
        return kWrongRecordClass;
    int16_t length = 0;
    if (m_pStream->Read(&length, sizeof(length)) != 0)
        length = 0;
    std::string name;
    if (length > 0) {
        if (static_cast<uint64_t>(length) > m_pStream->GetBytesLeft())
            return KvStream::kReadFailed;
        name.resize(static_cast<size_t>(length));
        if (m_pStream->Read(name.data(), static_cast<unsigned>(length)) != 0)
            name.clear();
    }

    // A record of that name is reused (brought back when erased): the file's data replace its own.
    TbDbSymbolTableRecord* record = nullptr;
    if (!name.empty() && table->getAt(name.c_str(), record, TbDb::kForWrite, true) == Kcad::eOk && record != nullptr) {
        if (record->isErased())
            record->erase(false);
    } else {
        TbRxObject* created = recordClass->create();
        record = created != nullptr && created->isKindOf(TbDbSymbolTableRecord::desc())
            ? static_cast<TbDbSymbolTableRecord*>(created)
            : nullptr;
        if (record == nullptr) {
            delete created;
            return KvFileStatus::kCannotCreate;
        }
    }
    const int status = KvFileTbDbObject(nullptr).ReadSymbolTableRecord(table, record, fileId);
    if (status != 0) {
        if (record->objectId().isNull())
            delete record;
        else
            record->close();
        return status;
    }
    m_pRecord = record;
    return 0;
}
