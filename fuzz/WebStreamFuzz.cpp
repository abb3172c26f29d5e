// The read driver of a web drawing file's inner stream on any bytes, into a new drawing: head,
// preview, trailer, every section and the id fix-ups. A failure is an answer; nothing else (a crash,
// a sanitizer report, a leak, an exception) is allowed.
#include "FuzzSupport.h"

#include "database/core/KvArx.h"
#include "database/core/TbDbDatabase.h"
#include "fileformat/KvFileRead.h"
#include "fileformat/KvFileReadStream.h"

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
    read.Do();
    KvFileObject::m_pStream = nullptr;
    KvFileObject::m_pRead = nullptr;
    return 0;
}
