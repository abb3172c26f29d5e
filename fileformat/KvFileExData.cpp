/*
 * Carries an object's extended data to and from its record, one result-buffer chain per
 * application name. Write walks the object's map, and Read collects the chains in a pending map
 * that owns them until they are handed on. Where they end up depends on whether ids were met:
 * without ids they move to the object at once, with ids they wait in the caller's map.
 */
#include "fileformat/KvFileExData.h"

#include "database/core/TbDbObject.h"
#include "fileformat/KvFileFiler.h"
#include "fileformat/KvFileResbufObject.h"
#include "fileformat/KvStream.h"

#include <limits>
#include <memory>
#include <string>
#include <utility>

namespace {

// The fewest bytes an application takes: an empty name, the lead byte and the item count.
constexpr uint64_t kApplicationBytes = 2 + 1 + 4;

void release(KvFileRead::ExDataMap& pending)
{
    for (auto& entry : pending)
        delete entry.second;
    pending.clear();
}

} // namespace

size_t KvFileExData::ApplicationCount(const TbDbObject* object)
{
    if (object == nullptr || object->objectId().isNull())
        return 0;
    const TbDbXDataMap* map = object->GetInnerExData();
    return map != nullptr ? map->size() : 0;
}

int KvFileExData::Write(const TbDbObject* object)
{
    const size_t count = ApplicationCount(object);
    if (count > std::numeric_limits<uint16_t>::max())
        return Kcad::eInvalidInput;
    KvFileFiler filer(nullptr, 1, nullptr, false);
    int status = filer.writeUInt16(static_cast<unsigned short>(count));
    if (count == 0 || status != 0)
        return status;
    // A count other than 0 proves that both the object and its map exist, so neither is tested
    // again.
    for (const auto& [name, chain] : *object->GetInnerExData()) {
        status = filer.writeString(name);
        if (status == 0)
            status = KvFileResbufObject(chain).dwgOutFields(&filer);
        if (status != 0)
            return status;
    }
    return 0;
}

int KvFileExData::Read(TbDbObject* object, KvFileRead::ExDataMap* pending)
{
    if (m_pStream == nullptr || pending == nullptr)
        return KvStream::kReadFailed;
    unsigned short count = 0;
    // An application takes at least 7 bytes, so with 20 bytes left a count of 2 passes and 3 is
    // refused.
    if (m_pStream->Read(&count, sizeof(count)) != 0 || count > m_pStream->GetBytesLeft() / kApplicationBytes)
        return KvStream::kReadFailed;

    TbDbXDataMap local;
    bool idsSeen = false;
    for (unsigned i = 0; i < count; ++i) {
        std::string name;
        auto data = std::make_unique<stuLastRelpaceIdResbuf>();
        KvFileFiler filer(nullptr, 1, &data->fileIds, false);
        KvFileResbufObject record;
        int status = m_pStream->ReadStringBytes(name);
        if (status == 0)
            status = record.dwgInFields(&filer);
        // The filer can have failed although the status is 0, so both are asked. The partly read
        // chain is still the record's and is freed separately from those in pending.
        if (status != 0 || filer.IsReadFailed()) {
            record.FreeMem();
            release(*pending);
            return status != 0 ? status : KvStream::kReadFailed;
        }
        data->chain = record.ReleaseChain();
        const KvStringA key(std::move(name));
        // The bytes are already consumed, so skipping keeps the stream in step; data then goes out
        // of scope and is deleted with what it holds.
        if (data->chain == nullptr || pending->count(key) != 0)
            continue;
        local[key] = data->chain;
        idsSeen = idsSeen || filer.IsIdSeen();
        pending->emplace(key, data.release());
    }

    if (object == nullptr) {
        release(*pending);
        return 0;
    }
    // One id in any chain kept holds back the whole set, including the chains without ids, so the
    // object receives its applications together.
    if (!idsSeen && !pending->empty()) {
        object->SetInnerExData(&local);
        // The object has the chains now; clearing the pointers keeps release from deleting them
        // along with the entries.
        for (auto& entry : *pending)
            entry.second->chain = nullptr;
        release(*pending);
    }
    return 0;
}
