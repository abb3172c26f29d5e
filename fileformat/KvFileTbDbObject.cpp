#include "fileformat/KvFileTbDbObject.h"

#include "database/core/KvArx.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDictionary.h"
#include "database/core/TbDbDirectRead.h"
#include "database/core/TbDbObject.h"
#include "database/core/TbDbObjectImp.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/core/TbRxClass.h"
#include "database/entities/TbDbEntity.h"
#include "database/entities/TbDbProxyEntity.h"
#include "database/entities/TbDbProxyEntityImp.h"
#include "database/tables/TbDbSymbolTableRecord.h"
#include "fileformat/KvFileDictionary.h"
#include "fileformat/KvFileExData.h"
#include "fileformat/KvFileFiler.h"
#include "fileformat/KvFileRead.h"
#include "fileformat/KvFileStatus.h"
#include "fileformat/KvFileTbDbObjectReadBase.h"
#include "fileformat/KvFileWrite.h"
#include "fileformat/KvStatisticsFiler.h"
#include "fileformat/KvStream.h"
#include "foundation/KvLog.h"
#include "foundation/KvLossKind.h"
#include "foundation/KvLossTally.h"
#include "geometry/facade/TbArray.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace {

constexpr short kProxyClassId = 43;
constexpr short kNamedClassId = -2;
constexpr size_t kMaxU16 = std::numeric_limits<uint16_t>::max();
constexpr size_t kMaxInnerFileIds = std::numeric_limits<uint8_t>::max();
// The fewest bytes an object record takes: class id, version, file id, flags and handle.
constexpr uint64_t kRecordBytes = 2 + 2 + 8 + 1 + 8;

// A record whose count does not fit its field cannot be written: the line names it, as the save
// that fails with it gives no reason of its own.
int refuseCount(const TbDbObject* object, const char* what, size_t count, size_t most)
{
    TbDbHandle handle;
    object->getAcDbHandle(handle);
    KvStringA line;
    line.Format("web drawing record %llX (%s): %zu %s, more than the %zu its record holds",
        static_cast<unsigned long long>(static_cast<uint64_t>(handle)), object->isA()->name().c_str(), count, what,
        most);
    Kv::writeLog(line.c_str(), Kv::kLogError, KvLoss::kFailureMessages);
    return Kcad::eInvalidInput;
}

constexpr int kProxyPlaceholder = KvFileStatus::kProxyPlaceholder;
constexpr int kForeignPiece = KvFileStatus::kForeignPiece;
constexpr int kNoExtensionDictionary = KvFileStatus::kNoExtensionDictionary;
constexpr int kCannotCreate = KvFileStatus::kCannotCreate;
constexpr int kClassNameMismatch = KvFileStatus::kClassNameMismatch;
constexpr int kClassIdMismatch = KvFileStatus::kClassIdMismatch;
constexpr int kCustomSizeMismatch = KvFileStatus::kCustomSizeMismatch;
constexpr int kUpgradeOverrun = KvFileStatus::kUpgradeOverrun;
constexpr int kDictionaryUnreadable = KvFileStatus::kDictionaryUnreadable;
constexpr int kDictionaryWithoutId = KvFileStatus::kDictionaryWithoutId;

// Raw little-endian values of the record frame on the current stream.
template <class T> int writeRaw(T value)
{
    return KvFileObject::m_pStream->Put(&value, sizeof(value));
}

template <class T> int readRaw(T& value)
{
    value = T();
    const int status = KvFileObject::m_pStream->Read(&value, sizeof(value));
    if (status != 0)
        value = T();
    return status;
}

int writeFileId(const TbDbObjectId& id)
{
    const long long fileId = KvFileObject::m_pWrite != nullptr ? KvFileObject::m_pWrite->GetFileId(id) : 0;
    return KvFileObject::m_pStream->GetIdWriter()(KvFileObject::m_pStream, fileId);
}

int readFileId(long long& fileId)
{
    fileId = 0;
    const int status = KvFileObject::m_pStream->GetIdReader()(KvFileObject::m_pStream, &fileId);
    if (status != 0)
        fileId = 0;
    return status;
}

uint64_t bytesLeft()
{
    return KvFileObject::m_pStream->GetBytesLeft();
}

// Moves the stream forward by count bytes; 360 when the stream has fewer.
int skipForward(uint64_t count)
{
    if (count == 0)
        return 0;
    if (count > bytesLeft() || count > static_cast<uint64_t>(std::numeric_limits<long>::max()))
        return KvStream::kReadFailed;
    return KvFileObject::m_pStream->Seek(static_cast<long>(count), KvFile::current) == KvStream::kSeekDone
        ? 0
        : KvStream::kReadFailed;
}

template <class T> T* asKind(TbDbObject* object)
{
    return object != nullptr && object->isKindOf(T::desc()) ? static_cast<T*>(object) : nullptr;
}

// The class a record of object names: the object's own, or for a proxy the class it stands for.
struct RecordClass {
    short id = 0;
    KvStringA name;
    // The object as a proxy, or null.
    TbDbProxyEntity* proxy = nullptr;
    // A proxy holding a run-time class's custom data, or standing in for a skipped record.
    bool customData = false;
    bool placeholder = false;
};

RecordClass recordClassOf(TbDbObject* object)
{
    const TbRxClass* cls = object->isA();
    RecordClass named { cls->GetFileId(), cls->name() };
    named.proxy = named.id == kProxyClassId ? asKind<TbDbProxyEntity>(object) : nullptr;
    if (named.proxy == nullptr)
        return named;
    const TbDbProxyEntityImp* imp = named.proxy->proxyImp();
    named.placeholder = imp->GetProxyState() == TbDbProxyEntityImp::kSystemEntityData;
    named.customData = imp->GetProxyState() == TbDbProxyEntityImp::kCustomEntityData;
    imp->GetProxyClass(named.name, named.id);
    if (named.name.empty() && named.id == kNamedClassId)
        named.id = kProxyClassId;
    return named;
}

// The inner binary blocks an object hands out, released with their buffers.
struct InnerBlocks {
    KvInnerBinBlocks* blocks = nullptr;
    ~InnerBlocks()
    {
        if (blocks == nullptr)
            return;
        for (KvInnerBinBlock& block : *blocks)
            delete[] block.data;
        delete blocks;
    }
    size_t size() const { return blocks != nullptr ? blocks->size() : 0; }
};

// The bytes an object's own fields take through the web filer under the current stream settings.
unsigned ownFieldBytes(const TbDbObject* object, short classVersion)
{
    KvStatisticsFiler counter(KvFileObject::m_pStream, KvFileObject::m_entityVersion, classVersion);
    object->dwgOut(&counter);
    return counter.GetCount();
}

} // namespace

KvFileTbDbObject::KvFileTbDbObject(TbDbObject* object)
    : m_pObject(object)
{
}

KvFileTbDbObject::~KvFileTbDbObject() = default;

int KvFileTbDbObject::WriteHandleArray(std::vector<stuHandleData*>& handles)
{
    int status = writeRaw(static_cast<uint32_t>(handles.size()));
    for (stuHandleData* record : handles) {
        if (status == 0)
            status = writeRaw(static_cast<uint64_t>(record->handle));
        delete record;
    }
    handles.clear();
    return status;
}

void KvFileTbDbObject::TransHandleArray(const std::vector<TbDbHandle>& handles, std::vector<stuHandleData*>& out)
{
    for (const TbDbHandle& handle : handles) {
        auto* record = new stuHandleData;
        record->handle = static_cast<uint64_t>(handle);
        out.push_back(record);
    }
}

// ---------------------------------------------------------------------------------------------
// Writing

bool KvFileTbDbObject::IsReadable(const TbDbObject* object)
{
    if (object == nullptr)
        return false;
    const RecordClass named = recordClassOf(const_cast<TbDbObject*>(object));
    // A placeholder is never written: its record refuses it (3269).
    if (named.placeholder)
        return true;
    const TbRxClass* readerClass
        = named.id == kNamedClassId ? Kv::ClassDictionaryAt(named.name) : Kv::ClassDictionaryAt(named.id);
    if (readerClass == nullptr)
        return named.customData || !object->isA()->IsSystemEntity();
    return readerClass->HasCreateFunction();
}

bool KvFileTbDbObject::Admit(const TbDbObject* object)
{
    if (IsReadable(object))
        return true;
    if (m_pWrite != nullptr)
        m_pWrite->LeaveOut(object);
    return false;
}

int KvFileTbDbObject::Write(bool, TbDbEntity* entity)
{
    if (m_pObject == nullptr || m_pStream == nullptr)
        return Kcad::eInvalidInput;
    const TbRxClass* cls = m_pObject->isA();
    const bool custom = !cls->IsSystemEntity();
    const RecordClass named = recordClassOf(m_pObject);
    if (named.placeholder)
        return kProxyPlaceholder;
    const short classId = named.id;
    const KvStringA& className = named.name;
    const bool customData = named.customData;
    TbDbProxyEntity* proxy = named.proxy;

    // Everything that could refuse the record is settled before its first byte. Owned objects,
    // pieces and custom-data entities a reader could not recreate are left out here.
    if (const size_t applications = KvFileExData::ApplicationCount(m_pObject); applications > kMaxU16)
        return refuseCount(m_pObject, "applications of extended data", applications, kMaxU16);
    InnerBlocks blocks;
    blocks.blocks = m_pObject->GetInnerAryBinData();
    if (blocks.size() > kMaxU16)
        return refuseCount(m_pObject, "inner data blocks", blocks.size(), kMaxU16);
    std::vector<TbDbObjectId> owned;
    if (entity != nullptr) {
        const std::list<TbDbObjectId>* inner = entity->GetInnerFileListId();
        if (inner != nullptr && inner->size() > kMaxInnerFileIds)
            return refuseCount(m_pObject, "inner file ids", inner->size(), kMaxInnerFileIds);
        if (const std::list<TbDbObjectId>* ids = entity->GetInnerListId()) {
            for (const TbDbObjectId& id : *ids) {
                if (id.isNull())
                    continue;
                TbDbDirectRead read(id);
                if (read.GetObject() == nullptr)
                    return Kcad::eInvalidInput;
                if (Admit(read.GetObject()))
                    owned.push_back(id);
            }
        }
        if (owned.size() > kMaxU16)
            return refuseCount(m_pObject, "owned objects", owned.size(), kMaxU16);
    }
    std::vector<TbDbEntity*> pieces;
    struct PieceOwner {
        std::vector<TbDbEntity*>& pieces;
        ~PieceOwner()
        {
            for (TbDbEntity* piece : pieces)
                delete piece;
        }
    } pieceOwner { pieces };
    if (custom && entity != nullptr) {
        TbArray<void*> exploded(0, 8);
        entity->explode(exploded);
        for (int i = 0; i < exploded.length(); ++i)
            pieces.push_back(static_cast<TbDbEntity*>(exploded[i]));
        for (const TbDbEntity* piece : pieces)
            if (piece == nullptr || !piece->isA()->IsSystemEntity())
                return kForeignPiece;
        for (auto it = pieces.begin(); it != pieces.end();) {
            if (Admit(*it)) {
                ++it;
                continue;
            }
            delete *it;
            it = pieces.erase(it);
        }
        if (pieces.size() > kMaxU16)
            return refuseCount(m_pObject, "pieces", pieces.size(), kMaxU16);
    }
    std::list<TbDbObjectId> customIds;
    if (customData) {
        std::vector<TbDbHandle> handles;
        std::list<TbDbObjectId> ids;
        const void* data = nullptr;
        uint32_t length = 0;
        proxy->proxyImp()->GetKvCustomEntityData(handles, ids, data, length);
        for (const TbDbObjectId& id : ids) {
            TbDbDirectRead read(id);
            if (read.GetObject() == nullptr || !read.GetObject()->isA()->IsSystemEntity())
                return kForeignPiece;
            if (Admit(read.GetObject()))
                customIds.push_back(id);
        }
        if (customIds.size() > kMaxU16)
            return refuseCount(m_pObject, "custom-data entities", customIds.size(), kMaxU16);
    }

    const TbDbObjectId extensionDictionary = m_pObject->extensionDictionary();
    unsigned char flags = 0;
    if (extensionDictionary.isValid())
        flags |= kHasExtensionDictionary;
    if (custom || customData)
        flags |= kCustomData;
    if (entity != nullptr) {
        flags |= kIsEntity;
        if (!entity->GetInnerId().isNull())
            flags |= kHasInnerId;
    }
    if (cls->isUpgrade())
        flags |= kUpgrade;
    TbDbHandle handle;
    m_pObject->getAcDbHandle(handle);

    KvFileFiler frame(this, 1, nullptr, false);
    int status = writeRaw(classId);
    if (status == 0 && classId == kNamedClassId)
        status = frame.writeString(className);
    if (status == 0)
        status = writeRaw(cls->Version());
    if (status == 0)
        status = writeFileId(m_pObject->objectId());
    if (status == 0)
        status = writeRaw(flags);
    if (status == 0)
        status = writeRaw(static_cast<uint64_t>(handle));
    if (status == 0 && custom)
        status = WriteCustomBlock(entity, pieces);
    if (status != 0)
        return status;

    if (customData) {
        status = WriteCustomEntityData(proxy, customIds);
    } else {
        const uint32_t before = m_pStream->GetPosition();
        KvFileFiler filer(this, cls->Version(), nullptr, false);
        status = m_pObject->dwgOut(&filer);
        if (status == 0 && !m_pObject->objectId().isNull() && m_pWrite != nullptr)
            m_pWrite->AddEntityInfo(m_pWrite->GetFileId(m_pObject->objectId()), m_pStream->GetPosition() - before);
    }
    if (status != 0)
        return status;

    status = writeRaw(static_cast<uint16_t>(blocks.size()));
    for (size_t i = 0; i < blocks.size() && status == 0; ++i) {
        const KvInnerBinBlock& block = (*blocks.blocks)[i];
        const uint32_t size = block.data != nullptr ? block.size : 0;
        status = writeRaw(size);
        if (status == 0 && size != 0)
            status = m_pStream->Write(block.data, size);
    }
    if (status == 0 && entity != nullptr)
        status = WriteEntityPart(entity, flags, owned);
    if (status == 0)
        status = KvFileExData::Write(m_pObject);
    if (status == 0 && (flags & kHasExtensionDictionary) != 0)
        status = WriteExtensionDictionary();
    if (status == 0 && m_pWrite != nullptr)
        m_pWrite->NoteRecordWritten();
    return status;
}

int KvFileTbDbObject::WriteCustomBlock(TbDbEntity* entity, std::vector<TbDbEntity*>& pieces)
{
    const short version = m_pObject->isA()->Version();
    KvStatisticsFiler counter(m_pStream, m_entityVersion, version);
    int status = m_pObject->dwgOut(&counter);
    if (status != 0)
        return status;
    std::vector<stuHandleData*> handles;
    counter.GetHandleArray(handles);
    status = WriteHandleArray(handles);
    if (status == 0)
        status = writeRaw(static_cast<uint16_t>(entity != nullptr ? pieces.size() : 0));
    for (TbDbEntity* piece : pieces) {
        if (status != 0)
            break;
        status = writeRaw(static_cast<uint32_t>(ownFieldBytes(piece, piece->isA()->Version())));
        if (status == 0)
            status = KvFileTbDbObject(piece).Write(false, piece);
    }
    if (status == 0)
        status = writeRaw(static_cast<uint32_t>(counter.GetCount()));
    return status;
}

int KvFileTbDbObject::WriteCustomEntityData(TbDbProxyEntity* proxy, const std::list<TbDbObjectId>& ids)
{
    std::vector<TbDbHandle> handles;
    std::list<TbDbObjectId> allIds;
    const void* data = nullptr;
    uint32_t length = 0;
    proxy->proxyImp()->GetKvCustomEntityData(handles, allIds, data, length);
    int status = writeRaw(static_cast<uint32_t>(handles.size()));
    for (const TbDbHandle& handle : handles)
        if (status == 0)
            status = writeRaw(static_cast<uint64_t>(handle));
    if (status == 0)
        status = writeRaw(static_cast<uint16_t>(ids.size()));
    for (const TbDbObjectId& id : ids) {
        if (status != 0)
            break;
        TbDbDirectRead read(id);
        TbDbObject* object = read.GetObject();
        status = writeRaw(static_cast<uint32_t>(ownFieldBytes(object, object->isA()->Version())));
        if (status == 0)
            status = KvFileTbDbObject(object).Write(false, asKind<TbDbEntity>(object));
    }
    if (status == 0)
        status = writeRaw(data != nullptr ? length : 0u);
    if (status == 0 && data != nullptr && length != 0)
        status = m_pStream->Write(data, length);
    return status;
}

int KvFileTbDbObject::WriteEntityPart(TbDbEntity* entity, unsigned char flags, const std::vector<TbDbObjectId>& owned)
{
    int status = writeFileId(entity->layerId());
    if (status == 0)
        status = writeFileId(entity->linetypeId());
    if (status == 0)
        status = writeFileId(entity->textStyle());
    if (status == 0 && (flags & kHasInnerId) != 0)
        status = writeFileId(entity->GetInnerId());
    const std::list<TbDbObjectId>* innerFileIds = entity->GetInnerFileListId();
    if (status == 0)
        status = writeRaw(static_cast<uint8_t>(innerFileIds != nullptr ? innerFileIds->size() : 0));
    if (innerFileIds != nullptr)
        for (const TbDbObjectId& id : *innerFileIds)
            if (status == 0)
                status = writeFileId(id);
    if (status == 0)
        status = writeRaw(static_cast<uint16_t>(owned.size()));
    for (const TbDbObjectId& id : owned) {
        if (status != 0)
            break;
        TbDbDirectRead read(id);
        TbDbObject* object = read.GetObject();
        if (object == nullptr)
            return Kcad::eInvalidInput;
        status = KvFileTbDbObject(object).Write(false, asKind<TbDbEntity>(object));
    }
    return status;
}

int KvFileTbDbObject::WriteExtensionDictionary()
{
    TbDbObjectPointer<TbDbDictionary> dictionary(m_pObject->extensionDictionary(), TbDb::kForRead);
    if (dictionary.openStatus() != Kcad::eOk)
        return kNoExtensionDictionary;
    TbDbHandle handle;
    dictionary->getAcDbHandle(handle);
    int status = writeRaw(static_cast<uint64_t>(handle));
    if (status == 0) {
        InitWriteStatus(m_pWrite);
        status = KvFileDictionary(dictionary.object()).Write();
    }
    return status;
}

// ---------------------------------------------------------------------------------------------
// Reading

int KvFileTbDbObject::ReadData(
    TbDbObject* object, KvFileTbDbObjectReadBase* strategy, long long& fileId, unsigned int size, bool skip)
{
    NestingScope level;
    if (!level.allowed() || m_pStream == nullptr)
        return KvStream::kReadFailed;
    m_recordIndex = m_pRead != nullptr ? m_pRead->NextRecordIndex() : -1;
    m_classId = 0;
    m_className.clear();
    const int status = ReadRecord(object, strategy, fileId, size, skip);
    if (status != 0 && (m_pRead == nullptr || m_pRead->TakeFailureLine()))
        LogReadFailure(status, fileId);
    // An object this read made and no database took is the reader's to delete.
    if (status != 0 && object == nullptr && m_pObject != nullptr && m_pObject->objectId().isNull()) {
        delete m_pObject;
        m_pObject = nullptr;
    }
    return status;
}

int KvFileTbDbObject::ReadRecord(
    TbDbObject* object, KvFileTbDbObjectReadBase* strategy, long long& fileId, unsigned int size, bool skip)
{
    // A record cut short anywhere fails as a whole: a frame value that cannot be read is 360.
    fileId = 0;
    short classId = 0;
    if (readRaw(classId) != 0)
        return KvStream::kReadFailed;
    KvStringA className;
    if (classId == kNamedClassId) {
        // Copied at once: the stream's text buffer is reused by the nested records read later.
        std::string name;
        if (m_pStream->ReadStringBytes(name) != 0)
            return KvStream::kReadFailed;
        className = KvStringA(std::move(name));
    }
    short classVersion = 0;
    unsigned char flags = 0;
    uint64_t handleValue = 0;
    if (readRaw(classVersion) != 0 || readFileId(fileId) != 0 || readRaw(flags) != 0 || readRaw(handleValue) != 0)
        return KvStream::kReadFailed;
    const TbDbHandle handle(handleValue);
    if (m_pRead != nullptr)
        m_pRead->NoteHandle(handleValue);
    m_classId = classId;
    m_className = className;

    m_pObject = object;
    std::vector<long long> fileIds;
    std::vector<TbDbHandle> handles;
    TbDbProxyEntity* proxy = nullptr;
    int status = ReadObjectData(className, classId, fileId, flags, fileIds, size, handles, proxy, skip, classVersion);
    if (status != 0)
        return status;
    if (proxy != nullptr)
        proxy->proxyImp()->SetProxyClass(className, classId);

    if (strategy != nullptr && strategy->KeepsHandle() && m_pRead != nullptr)
        m_pRead->ClaimHandle(m_pObject, handle);
    if (strategy != nullptr && strategy->Add(m_pObject, handle) == 0)
        return KvStream::kReadFailed;
    const TbDbObjectId id = m_pObject->objectId();
    if (proxy != nullptr && proxy->proxyImp()->GetProxyState() == TbDbProxyEntityImp::kCustomEntityData && !id.isNull())
        proxy->proxyImp()->replaceOwnedIds(*proxy->proxyImp()->ownedIds());
    if (id.isValid() && m_pRead != nullptr) {
        if ((flags & kCustomData) == 0 && !fileIds.empty())
            m_pRead->AddLastRelpaceId(id, new std::vector<long long>(std::move(fileIds)));
        else if ((flags & kCustomData) != 0 && !handles.empty())
            m_pRead->AddLastRelpaceHandle(id, new std::vector<TbDbHandle>(std::move(handles)));
        if (proxy != nullptr && proxy->proxyImp()->GetProxyState() == TbDbProxyEntityImp::kSystemEntityData)
            m_pRead->AddErase(id);
        else
            m_pRead->AddObjectId(fileId, id);
    }

    // Inner binary blocks: each takes at least its 4-byte size.
    uint16_t blockCount = 0;
    if (readRaw(blockCount) != 0 || blockCount > bytesLeft() / 4)
        return KvStream::kReadFailed;
    if (blockCount != 0) {
        KvInnerBinBlocks blocks;
        blocks.reserve(blockCount);
        for (uint16_t i = 0; i < blockCount && status == 0; ++i) {
            uint32_t blockSize = 0;
            status = readRaw(blockSize);
            if (status == 0 && blockSize > bytesLeft())
                status = KvStream::kReadFailed;
            if (status != 0)
                break;
            KvInnerBinBlock block { blockSize != 0 ? new char[blockSize] : nullptr, blockSize };
            if (blockSize != 0)
                status = m_pStream->Read(block.data, blockSize);
            blocks.push_back(block);
        }
        if (status != 0) {
            for (KvInnerBinBlock& block : blocks)
                delete[] block.data;
            return KvStream::kReadFailed;
        }
        m_pObject->SetInnerAryBinData(&blocks);
    }

    if ((flags & kIsEntity) != 0) {
        TbDbEntity* entity = asKind<TbDbEntity>(m_pObject);
        if (entity == nullptr)
            return KvStream::kReadFailed;
        status = ReadEntityPart(entity, flags);
        if (status != 0)
            return status;
    }

    const bool isEntity = asKind<TbDbEntity>(m_pObject) != nullptr;
    const int formatVersion = m_pRead != nullptr ? m_pRead->GetFormatVersion() : 6;
    if (isEntity || formatVersion >= 4) {
        KvFileRead::ExDataMap pending;
        status = KvFileExData::Read(id.isNull() ? nullptr : m_pObject, &pending);
        if (status != 0)
            return status;
        if (!pending.empty()) {
            if (m_pRead != nullptr && id.isValid()) {
                m_pRead->AddLastRelpaceExDataId(id, &pending);
            } else {
                for (auto& entry : pending)
                    delete entry.second;
            }
        }
    }
    if (formatVersion >= 3 && (flags & kHasExtensionDictionary) != 0)
        return ReadDict();
    return 0;
}

int KvFileTbDbObject::ReadEntityPart(TbDbEntity* entity, unsigned char flags)
{
    long long layer = 0, linetype = 0, textStyle = 0;
    if (readFileId(layer) != 0 || readFileId(linetype) != 0 || readFileId(textStyle) != 0)
        return KvStream::kReadFailed;
    if (m_pRead != nullptr) {
        entity->setLayer(m_pRead->FindRecordId(KvFileRead::kLayerMap, layer), true);
        entity->setLinetype(m_pRead->FindRecordId(KvFileRead::kLinetypeMap, linetype), true);
        entity->setTextStyle(m_pRead->FindRecordId(KvFileRead::kTextStyleMap, textStyle));
    }
    if ((flags & kHasInnerId) != 0) {
        long long inner = 0;
        if (readFileId(inner) != 0)
            return KvStream::kReadFailed;
        entity->SetInnerId(
            m_pRead != nullptr ? m_pRead->FindRecordId(KvFileRead::kBlockRecordMap, inner) : TbDbObjectId());
    }

    uint8_t innerCount = 0;
    if (readRaw(innerCount) != 0 || innerCount > bytesLeft() / 8)
        return KvStream::kReadFailed;
    if (innerCount != 0) {
        auto innerFileIds = std::make_unique<std::vector<long long>>(innerCount);
        for (long long& value : *innerFileIds)
            if (readFileId(value) != 0)
                return KvStream::kReadFailed;
        if (m_pRead != nullptr)
            m_pRead->AddLastRelpaceInnerFileId(entity->objectId(), innerFileIds.release());
    }

    uint16_t ownedCount = 0;
    if (readRaw(ownedCount) != 0 || ownedCount > bytesLeft() / kRecordBytes)
        return KvStream::kReadFailed;
    const bool inDatabase = entity->objectId().isValid();
    std::list<TbDbObjectId> owned;
    for (uint16_t i = 0; i < ownedCount; ++i) {
        const int status = ReadNested(inDatabase, 0, false, owned);
        if (status != 0)
            return status;
    }
    if (ownedCount != 0)
        entity->SetInnerListId(&owned);
    return 0;
}

int KvFileTbDbObject::ReadObjectData(const KvStringA& className, short classId, long long fileId, unsigned char flags,
    std::vector<long long>& fileIds, unsigned int size, std::vector<TbDbHandle>& handles, TbDbProxyEntity*& proxy,
    bool skip, short classVersion)
{
    const bool customData = (flags & kCustomData) != 0;
    unsigned int knownSize = size;
    unsigned int infoSize = 0;
    const bool hasInfo = fileId != 0 && m_pRead != nullptr && m_pRead->FindEntityInfo(fileId, infoSize);

    if (m_pObject == nullptr) {
        const TbRxClass* cls
            = classId == kNamedClassId ? Kv::ClassDictionaryAt(className) : Kv::ClassDictionaryAt(classId);
        if (cls == nullptr && !customData) {
            // A system class unknown to this reader is skipped only in a file of a newer writer (or
            // where the record is skipped anyway); in a file of this reader's version or older the
            // record is damaged or foreign, and skipping it would lose the object unnoticed.
            const bool newer = m_pRead != nullptr && m_pRead->IsNewerVersion();
            if (!newer && !skip)
                return kCannotCreate;
            // Nothing tells how long the fields are without an entity-info entry or a size.
            if (!hasInfo && size == 0)
                return KvStream::kReadFailed;
            const int status = skipForward(hasInfo ? infoSize : size);
            if (status != 0)
                return status;
            if (!skip && m_pRead != nullptr) {
                m_pRead->NoteSkippedRecord();
                KvStringA line;
                line.Format("KvFileRead: record %lld (file id %lld, class %s) of a newer writer skipped: the class "
                            "is unknown to this reader",
                    m_recordIndex, fileId, classText().c_str());
                Kv::writeLog(line.c_str(), Kv::kLogError, KvLoss::kObjectsSkipped);
            }
            proxy = new TbDbProxyEntity();
            proxy->proxyImp()->SetKvSystemEntityData();
            m_pObject = proxy;
            return 0;
        }
        if (cls == nullptr) {
            std::list<TbDbObjectId> ids;
            int status = ReadCustomEntityData(handles, ids, true);
            uint32_t length = 0;
            if (status == 0 && (readRaw(length) != 0 || length > bytesLeft()))
                status = KvStream::kReadFailed;
            void* data = nullptr;
            if (status == 0 && length != 0) {
                data = std::malloc(length);
                status = m_pStream->Read(data, length);
            }
            proxy = new TbDbProxyEntity();
            m_pObject = proxy;
            proxy->proxyImp()->SetKvCustomEntityData(handles, ids, data, length);
            return status != 0 ? KvStream::kReadFailed : 0;
        }
        if (customData) {
            std::list<TbDbObjectId> scratch;
            const int status = ReadCustomEntityData(handles, scratch, false);
            if (status != 0)
                return status;
            uint32_t ownSize = 0;
            if (readRaw(ownSize) != 0)
                return KvStream::kReadFailed;
            knownSize = ownSize;
        }
        TbRxObject* created = cls->create();
        m_pObject
            = created != nullptr && created->isKindOf(TbDbObject::desc()) ? static_cast<TbDbObject*>(created) : nullptr;
        if (m_pObject == nullptr) {
            delete created;
            return kCannotCreate;
        }
    } else if (classId == kNamedClassId) {
        if (m_pObject->isA()->name() != className)
            return kClassNameMismatch;
    } else if (m_pObject->isA()->GetFileId() != classId) {
        return kClassIdMismatch;
    }

    if (skip)
        return skipForward(hasInfo ? infoSize : knownSize);

    const uint32_t before = m_pStream->GetPosition();
    KvFileFiler filer(this, classVersion, &fileIds, customData);
    const int status = m_pObject->dwgIn(&filer);
    const uint32_t read = m_pStream->GetPosition() - before;
    if (!filer.IsIdSeen())
        fileIds.clear();
    if (status != 0)
        return status;
    if (filer.IsReadFailed())
        return KvStream::kReadFailed;
    if (!customData) {
        if (m_pRead != nullptr && m_pRead->IsNewerVersion() && (flags & kUpgrade) != 0) {
            const unsigned expected = hasInfo ? infoSize : size;
            if (read > expected)
                return kUpgradeOverrun;
            return skipForward(expected - read);
        }
        return 0;
    }
    const unsigned expected = hasInfo ? infoSize : knownSize;
    if (expected != 0 && expected != read)
        return kCustomSizeMismatch;
    return 0;
}

int KvFileTbDbObject::ReadCustomEntityData(std::vector<TbDbHandle>& handles, std::list<TbDbObjectId>& ids, bool create)
{
    uint32_t handleCount = 0;
    if (readRaw(handleCount) != 0 || handleCount > bytesLeft() / 8)
        return KvStream::kReadFailed;
    handles.reserve(handles.size() + handleCount);
    for (uint32_t i = 0; i < handleCount; ++i) {
        uint64_t value = 0;
        if (readRaw(value) != 0)
            return KvStream::kReadFailed;
        handles.emplace_back(value);
    }
    uint16_t count = 0;
    if (readRaw(count) != 0 || count > bytesLeft() / (4 + kRecordBytes))
        return KvStream::kReadFailed;
    for (uint16_t i = 0; i < count; ++i) {
        uint32_t size = 0;
        if (readRaw(size) != 0 || size > bytesLeft())
            return KvStream::kReadFailed;
        const int status = ReadNested(create, size, !create, ids);
        if (status != 0)
            return status;
    }
    return 0;
}

int KvFileTbDbObject::ReadNested(bool addToDatabase, unsigned int size, bool skip, std::list<TbDbObjectId>& ids)
{
    KvFileTbDbObject record(nullptr);
    long long fileId = 0;
    int status = 0;
    if (addToDatabase) {
        KvFileTbDbObjectReadToDatabase strategy(m_pDatabaseImp, m_pDatabase);
        status = record.ReadData(nullptr, &strategy, fileId, size, skip);
    } else {
        KvFileTbDbObjectReadToNoAdd strategy(m_pDatabaseImp);
        status = record.ReadData(nullptr, &strategy, fileId, size, skip);
    }
    TbDbObject* read = record.GetObject();
    if (read != nullptr && read->objectId().isNull()) {
        delete read;
    } else if (read != nullptr) {
        ids.push_back(read->objectId());
        read->close();
    }
    return status;
}

int KvFileTbDbObject::ReadDict()
{
    if (m_pObject == nullptr || m_pObject->objectId().isNull())
        return kDictionaryWithoutId;
    uint64_t value = 0;
    if (readRaw(value) != 0)
        return KvStream::kReadFailed;
    TbDbHandle handle(value);
    if (m_pObject->getImp()->createExtensionDictionary(&handle) != Kcad::eOk
        && !m_pObject->extensionDictionary().isValid())
        return kDictionaryUnreadable;
    TbDbObjectPointer<TbDbDictionary> dictionary(m_pObject->extensionDictionary(), TbDb::kForWrite);
    if (dictionary.openStatus() != Kcad::eOk)
        return kDictionaryUnreadable;
    return KvFileDictionary(dictionary.object()).Read(nullptr, nullptr);
}

KvStringA KvFileTbDbObject::classText() const
{
    KvStringA text;
    if (m_classId == kNamedClassId) {
        text.Format("%s (named)", m_className.c_str());
        return text;
    }
    const TbRxClass* cls = Kv::ClassDictionaryAt(m_classId);
    if (cls != nullptr)
        text.Format("%s (%d)", cls->name().c_str(), m_classId);
    else
        text.Format("id %d, unknown", m_classId);
    return text;
}

void KvFileTbDbObject::LogReadFailure(int status, long long fileId) const
{
    const char* reason = "its fields cannot be read";
    switch (status) {
    case kCannotCreate:
        reason = "this reader cannot create an object of the class";
        break;
    case kClassNameMismatch:
    case kClassIdMismatch:
        reason = "the object to read into is of another class";
        break;
    case kCustomSizeMismatch:
        reason = "its custom data has another size than recorded";
        break;
    case kUpgradeOverrun:
        reason = "its fields run past their recorded size";
        break;
    case kDictionaryUnreadable:
        reason = "its extension dictionary cannot be made or read";
        break;
    case kDictionaryWithoutId:
        reason = "it has an extension dictionary but is in no database";
        break;
    case KvStream::kReadFailed:
        reason = "the record is cut short or damaged";
        break;
    default:
        break;
    }
    KvStringA line;
    line.Format("KvFileRead: record %lld (file id %lld, class %s) cannot be read, code %d: %s", m_recordIndex, fileId,
        classText().c_str(), status, reason);
    // The read stops here: this is why it fails.
    KvLossTally::Reason(line);
}

// ---------------------------------------------------------------------------------------------
// Entry points

int KvFileTbDbObject::ReadEntity(TbDbBlockTableRecord* block, long long& fileId)
{
    KvFileTbDbObjectReadToBlockTableRecord strategy(m_pDatabaseImp, block);
    return ReadData(nullptr, &strategy, fileId, 0, false);
}

int KvFileTbDbObject::ReadSymbolTableRecord(TbDbSymbolTable* table, TbDbSymbolTableRecord* record, long long& fileId)
{
    KvFileTbDbObjectReadToSymbolTableRecord strategy(m_pDatabaseImp, table);
    return ReadData(record, &strategy, fileId, 0, false);
}

int KvFileTbDbObject::ReadDictionary(TbDbDictionary* dictionary, const KvStringA& name, TbDbObject* object)
{
    KvFileTbDbObjectReadToDictionary strategy(m_pDatabaseImp, dictionary, name);
    long long fileId = 0;
    return ReadData(object, &strategy, fileId, 0, false);
}

int KvFileTbDbObject::ReadDefault(TbDbObject* object)
{
    KvFileTbDbObjectReadDefault strategy(m_pDatabaseImp);
    long long fileId = 0;
    return ReadData(object, &strategy, fileId, 0, false);
}

int KvFileTbDbObject::ReadEntityToDatabase(TbDbObject* object, long size)
{
    KvFileTbDbObjectReadToDatabase strategy(m_pDatabaseImp, m_pDatabase);
    long long fileId = 0;
    return ReadData(object, &strategy, fileId, static_cast<unsigned int>(size), false);
}

int KvFileTbDbObject::ReadEntityNoAdd(bool skip, TbDbObject* object, long size)
{
    KvFileTbDbObjectReadToNoAdd strategy(m_pDatabaseImp);
    long long fileId = 0;
    return ReadData(object, &strategy, fileId, static_cast<unsigned int>(size), skip);
}
