// The linetype loaders of the engine API on any text: the list texts of the two list loaders and
// the comma-separated definition lines with their text and shape elements (a drawing with the text
// style "Standard", and a font registry that loads "shapes.shx" with the shape BOX). The first byte
// picks the loader; an answer without a record is an answer, nothing else (a crash, a sanitizer
// report, a leak, an exception) is allowed.
#include "app/engine/KorvelLinetype.h"
#include "database/core/KvArx.h"
#include "database/core/KvToolFunctions.h"
#include "database/core/TbDbDatabase.h"
#include "database/tables/TbDbLinetypeTableRecord.h"
#include "foundation/IKvShxFilesManage.h"
#include "foundation/KernelData.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

class ShapeFonts : public IKvShxFilesManage {
public:
    int Init() override { return 1; }
    int LoadShxFile(const KvStringA& name, bool, bool, KvStringA*, void*) override { return name == "shapes.shx"; }
    long long GetIdForShxFileName(KvStringA name, bool*, bool, bool) override { return name == "shapes.shx" ? 7 : 0; }
    bool GetQwmFormSymbolName(long long font, KvStringA name, unsigned short& number) override
    {
        number = font == 7 && name == "BOX" ? 131 : 0;
        return number != 0;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool started = [] {
        Kv::InitArx();
        // The kernel data owns its registry: the double takes the place of the one it made.
        delete KernelData::Instance()->m_pShxFilesManage;
        KernelData::Instance()->m_pShxFilesManage = new ShapeFonts();
        return true;
    }();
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
