// The linetype loaders of the engine API on any text: the list texts of the two list loaders and
// the comma-separated definition lines. The first byte picks the loader; an answer without a
// record is an answer, nothing else (a crash, a sanitizer report, a leak, an exception) is allowed.
#include "app/engine/KorvelLinetype.h"
#include "database/core/KvArx.h"
#include "database/core/KvToolFunctions.h"
#include "database/core/TbDbDatabase.h"
#include "database/tables/TbDbLinetypeTableRecord.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool started = (Kv::InitArx(), true);
    (void)started;
    // A new drawing has the text style "Standard".
    static TbDbDatabase* database = new TbDbDatabase();
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::unique_ptr<TbDbLinetypeTableRecord> record;
    switch (data[0] % 3) {
    case 0:
        record.reset(Korvel::LoadLinetype("L", KvStringA(text), 2.0));
        break;
    case 1:
        record.reset(Korvel::LoadLinetypeEx("L", text.c_str(), "Standard", database));
        break;
    default:
        record.reset(Korvel::LoadLinetypeEx("L", text.c_str(), nullptr, database));
        break;
    }
    if (record != nullptr)
        (void)record->numDashes();
    return 0;
}
