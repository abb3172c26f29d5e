// The object-record reader of the web drawing file on any bytes: records are read one after the
// other into a drawing's model space until one fails or the bytes end; a failure is an answer,
// nothing else (a crash, a sanitizer report, a leak, an exception) is allowed.
#include "FuzzSupport.h"

#include "database/core/KvArx.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "fileformat/KvFileRead.h"
#include "fileformat/KvFileReadStream.h"
#include "fileformat/KvFileTbDbObject.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool started = (Kv::InitArx(), true);
    (void)started;
    auto database = std::make_unique<TbDbDatabase>();
    KvFileReadStream stream;
    if (!stream.Open(kvfuzz::inputFile(data, size)))
        return 0;
    stream.Init(false, false);
    KvFileRead read(&stream, database.get(), nullptr);
    read.SetEntityFileVersion(size > 0 ? 10 + data[0] % 3 : 11);
    // Objects of unknown classes are skipped by these sizes.
    for (long long fileId = 1; fileId <= 4; ++fileId)
        read.AddEntityInfo(fileId, static_cast<unsigned>(fileId * 24));
    KvFileObject::InitReadStatus(&read);
    TbDbObjectPointer<TbDbBlockTableRecord> space(database->modelSpace(), TbDb::kForWrite);
    while (stream.GetBytesLeft() != 0) {
        KvFileTbDbObject record(nullptr);
        long long fileId = 0;
        const int status = record.ReadEntity(space.object(), fileId);
        if (record.GetObject() != nullptr)
            record.GetObject()->close();
        if (status != 0)
            break;
    }
    KvFileObject::m_pStream = nullptr;
    KvFileObject::m_pRead = nullptr;
    return 0;
}
