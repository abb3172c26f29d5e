// A web drawing file of any form (plain, LZMA, snappy) on any bytes, loaded through the entry point
// of the converter into a new drawing: outer head, payload decompression, the inner stream and its
// id fix-ups. A failure is an answer; nothing else (a crash, a sanitizer report, a leak, an
// exception, a temporary file left behind) is allowed.
#include "FuzzSupport.h"

#include "database/core/KvArx.h"
#include "database/core/TbDbDatabase.h"
#include "fileformat/KvFileOpt.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool started = (Kv::InitArx(), true);
    (void)started;
    auto database = std::make_unique<TbDbDatabase>();
    KvFileOpt::readFile(kvfuzz::inputFile(data, size).c_str(), database.get(), nullptr);
    return 0;
}
