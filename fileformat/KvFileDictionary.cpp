/*
 * Stores a dictionary with the tree of objects below it and builds that tree again from the
 * stream. Write puts out a label, the dictionary's own record and then the entries, calling itself
 * for nested dictionaries; Read follows the same order. The class id written ahead of an object
 * decides which bytes come next, so the branches of the two methods must stay in step. Entry
 * objects are opened or created one at a time and given up before the next, while the dictionary
 * handed to the constructor stays with the caller.
 */
#include "fileformat/KvFileDictionary.h"

#include "database/core/KvArx.h"
#include "database/core/TbDbDictionary.h"
#include "database/core/TbDbDictionaryIterator.h"
#include "database/core/TbDbXrecord.h"
#include "database/core/TbRxClass.h"
#include "database/entities/TbDbEntity.h"
#include "database/tables/TbDbLayout.h"
#include "fileformat/KvFileRead.h"
#include "fileformat/KvFileStatus.h"
#include "fileformat/KvFileTbDbObject.h"
#include "fileformat/KvFileWrite.h"
#include "fileformat/KvFileXrecord.h"
#include "fileformat/KvStream.h"

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr char kLabel[8] = { 'D', 'i', 'c', 't', 'i', 'o', 'n', 0 };
// These ids stand in the file and select the form of an entry in both Write and Read, so changing
// one makes existing files unreadable.
constexpr short kDictionaryClass = 17;
constexpr short kXrecordClass = 29;
constexpr short kLayoutClass = 87;
constexpr int kNoObject = 44;
constexpr int kNoIterator = KvFileStatus::kNoIterator;
constexpr int kBadLabel = KvFileStatus::kWrongLabel;
constexpr int kWrongEntryClass = KvFileStatus::kWrongEntryClass;
// The fewest bytes an entry takes: its name length and class id.
constexpr uint64_t kEntryBytes = 4;

template <class T> int writeRaw(T value)
{
    return KvFileObject::m_pStream->Write(&value, sizeof(value));
}

// Answers true on success, the reverse of the stream's own 0.
template <class T> bool readRaw(T& value)
{
    value = T();
    return KvFileObject::m_pStream->Read(&value, sizeof(value)) == 0;
}

// Ends the use of an entry's object: an object no database took is deleted, others are closed.
void release(TbDbObject* object)
{
    if (object == nullptr)
        return;
    if (object->objectId().isNull())
        delete object;
    else
        object->close();
}

// Gives null for a null object as well as for one of another kind, so callers can test the result
// without looking at the object first.
template <class T> T* asKind(TbDbObject* object)
{
    return object != nullptr && object->isKindOf(T::desc()) ? static_cast<T*>(object) : nullptr;
}

} // namespace

// Keeps the pointer without owning it: nothing here closes or deletes the dictionary, which must
// stay valid while this object is used.
KvFileDictionary::KvFileDictionary(TbDbDictionary* dictionary)
    : m_pDictionary(dictionary)
{
}

KvFileDictionary::~KvFileDictionary() = default;

int KvFileDictionary::Write()
{
    if (m_pDictionary == nullptr || m_pStream == nullptr)
        return kNoObject;
    // The whole struct goes to the file, so it starts out zeroed for the bytes that are not set
    // below.
    stuSectionLabel label {};
    std::memcpy(label.text, kLabel, sizeof(kLabel));
    label.classId = m_pDictionary->isA()->GetFileId();
    int status = m_pStream->Write(&label, sizeof(label));
    if (status == 0)
        status = KvFileTbDbObject(m_pDictionary).Write(false, nullptr);
    if (status != 0)
        return status;

    std::unique_ptr<TbDbDictionaryIterator> iterator(m_pDictionary->newIterator());
    if (iterator == nullptr)
        return kNoIterator;
    // The entries that go into the file, in the walk's order; the count is theirs.
    std::vector<std::pair<std::string, TbDbObjectId>> written;
    // The first pass keeps names and ids and closes each object again; the second reopens them by
    // id. Two passes are needed because the count precedes the entries and must leave out those
    // Admit refuses.
    for (; !iterator->done(); iterator->next()) {
        TbDbObject* object = nullptr;
        if (iterator->getObject(object, TbDb::kForRead) != Kcad::eOk || object == nullptr)
            return kNoObject;
        if (KvFileTbDbObject::Admit(object))
            written.emplace_back(iterator->name() != nullptr ? iterator->name() : "", iterator->objectId());
        object->close();
    }
    status = writeRaw(static_cast<int32_t>(written.size()));
    for (const auto& [name, id] : written) {
        if (status != 0)
            break;
        TbDbObject* object = nullptr;
        if (Kv::tbdbOpenTbDbObject(object, id, TbDb::kForRead) != Kcad::eOk || object == nullptr)
            return kNoObject;
        const size_t length = name.size();
        const short classId = object->isA()->GetFileId();
        // The length is stored as a signed 16-bit number, so 32767 bytes is the longest name and
        // 32768 fails. The test comes before any byte of this entry is written, and the object has
        // to be closed on this way out.
        if (length > static_cast<size_t>(std::numeric_limits<int16_t>::max())) {
            object->close();
            return Kcad::eInvalidInput;
        }
        status = writeRaw(static_cast<int16_t>(length));
        if (status == 0 && length != 0)
            status = m_pStream->Write(name.data(), static_cast<unsigned>(length));
        if (status == 0)
            status = writeRaw(classId);
        if (status == 0) {
            // The class id picks the form, but the static_cast rests on the kind test beside it.
            if (classId == kDictionaryClass && asKind<TbDbDictionary>(object) != nullptr) {
                status = KvFileDictionary(static_cast<TbDbDictionary*>(object)).Write();
            } else if (classId == kXrecordClass && asKind<TbDbXrecord>(object) != nullptr) {
                status = KvFileXrecord(static_cast<TbDbXrecord*>(object)).Write();
            } else if (classId == kLayoutClass && asKind<TbDbLayout>(object) != nullptr) {
                // The block record's file id goes ahead of the layout's record because Read sets
                // the block on the layout before it reads that record.
                const long long fileId = m_pWrite != nullptr
                    ? m_pWrite->GetFileId(static_cast<TbDbLayout*>(object)->getBlockTableRecordId())
                    : 0;
                status = m_pStream->GetIdWriter()(m_pStream, fileId);
                if (status == 0)
                    status = KvFileTbDbObject(object).Write(false, nullptr);
            } else {
                status = KvFileTbDbObject(object).Write(false, asKind<TbDbEntity>(object));
            }
        }
        object->close();
    }
    return status;
}

int KvFileDictionary::Read(TbDbDictionary* parent, const char* name)
{
    if (m_pDictionary == nullptr || m_pStream == nullptr)
        return KvStream::kReadFailed;
    stuSectionLabel label {};
    if (!readRaw(label))
        return KvStream::kReadFailed;
    if (std::memcmp(label.text, kLabel, sizeof(kLabel)) != 0 || label.classId != m_pDictionary->isA()->GetFileId())
        return kBadLabel;
    KvFileTbDbObject own(m_pDictionary);
    // With a parent, the record's reader also enters the dictionary there under name; without one,
    // the record is read straight into the dictionary held.
    int status = parent != nullptr ? own.ReadDictionary(parent, KvStringA(name != nullptr ? name : ""), m_pDictionary)
                                   : own.ReadDefault(m_pDictionary);
    if (status != 0)
        return status;
    // The entries stand one level below the dictionary's own record.
    NestingScope level;
    // The scope lasts until this call returns, so the recursive Read further down counts on top of
    // it, and a file nested too deeply ends with an error instead of using up the call stack.
    if (!level.allowed())
        return KvStream::kReadFailed;

    int32_t count = 0;
    // A missing, zero or negative count means a dictionary without entries, not an error. This
    // also makes the unsigned cast below valid.
    if (!readRaw(count) || count <= 0)
        return 0;
    // With 40 bytes left at most 10 entries are accepted, as an entry takes 4 bytes even with an
    // empty name and no content.
    if (static_cast<uint64_t>(count) > m_pStream->GetBytesLeft() / kEntryBytes)
        return KvStream::kReadFailed;
    // Without a file reader version 6 is assumed, which passes both version tests in the loop.
    const int formatVersion = m_pRead != nullptr ? m_pRead->GetFormatVersion() : 6;
    for (int32_t i = 0; i < count; ++i) {
        int16_t length = 0;
        readRaw(length);
        std::string entryName;
        // A length of zero or less leaves the name empty. A positive one is checked against the
        // bytes left before the string is sized.
        if (length > 0) {
            if (static_cast<uint64_t>(length) > m_pStream->GetBytesLeft())
                return KvStream::kReadFailed;
            entryName.resize(static_cast<size_t>(length));
            if (m_pStream->Read(entryName.data(), static_cast<unsigned>(length)) != 0)
                entryName.clear();
        }
        int16_t classId = 0;
        readRaw(classId);

        // An entry the dictionary has already is read into its object, brought back when erased.
        TbDbObject* object = nullptr;
        TbDbObjectId existing;
        if (m_pDictionary->getAt(entryName.c_str(), existing) == Kcad::eOk && !existing.isNull()
            && Kv::tbdbOpenTbDbObject(object, existing, TbDb::kForWrite, true) == Kcad::eOk) {
            if (object->isErased())
                object->erase(false);
            if (object->isA()->GetFileId() != classId) {
                object->close();
                return kWrongEntryClass;
            }
        }

        const KvStringA key(entryName);
        if (classId == kDictionaryClass) {
            if (object != nullptr && asKind<TbDbDictionary>(object) == nullptr) {
                object->close();
                return kWrongEntryClass;
            }
            if (object == nullptr)
                object = new TbDbDictionary();
            // The nested call adds the object to this dictionary under key, whether it was just
            // created or found here.
            status = KvFileDictionary(static_cast<TbDbDictionary*>(object)).Read(m_pDictionary, key.c_str());
        } else if (classId == kXrecordClass) {
            // Up to format 2 nothing is read for an xrecord after its class id, so the loop can go
            // straight to the next entry once the object is released. Layouts are treated the same
            // way up to format 1.
            if (formatVersion <= 2) {
                release(object);
                continue;
            }
            if (object != nullptr && asKind<TbDbXrecord>(object) == nullptr) {
                object->close();
                return kWrongEntryClass;
            }
            if (object == nullptr)
                object = new TbDbXrecord();
            KvFileXrecord xrecord(static_cast<TbDbXrecord*>(object));
            status = xrecord.Read(m_pDictionary, key);
        } else if (classId == kLayoutClass) {
            if (formatVersion <= 1) {
                release(object);
                continue;
            }
            if (object != nullptr && asKind<TbDbLayout>(object) == nullptr) {
                object->close();
                return kWrongEntryClass;
            }
            if (object == nullptr)
                object = new TbDbLayout();
            long long blockFileId = 0;
            status = m_pStream->GetIdReader()(m_pStream, &blockFileId);
            if (status == 0) {
                // Turns the file id into the id of a block record read earlier, so the block
                // table's records have to be read before this dictionary.
                static_cast<TbDbLayout*>(object)->setBlockTableRecordId(
                    m_pRead != nullptr ? m_pRead->FindRecordId(KvFileRead::kBlockRecordMap, blockFileId) : TbDbObjectId());
                status = KvFileTbDbObject(nullptr).ReadDictionary(m_pDictionary, key, object);
            }
        } else {
            KvFileTbDbObject record(nullptr);
            status = record.ReadDictionary(m_pDictionary, key, object);
            // When no object existed, the record has made one; taking it over here lets release
            // below end its use like that of the others.
            if (object == nullptr)
                object = record.GetObject();
        }
        // Comes before the status test so that a failed entry does not leave its object open, or
        // leaked if no database took it.
        release(object);
        if (status != 0)
            return status;
    }
    return 0;
}
