// A program that links the bridge, and names no codec of the kit, reads and writes every drawing
// format of the kit through the host services and the database alone.
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/runtime/ExHostAppServices.h"
#include "kit/runtime/ExSystemServices.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdInitialize.h"
#include "kit/runtime/OdStaticRxObject.h"
#include "kit/runtime/OdStreamBuf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

OdString Wide(const std::string& text)
{
    return OdString(text.c_str(), CP_UTF_8);
}

TEST(KitCodecsLinked, DxfAndDwgWrittenAndReadWithoutNamingACodec)
{
    OdStaticRxObject<ExSystemServices> system;
    odInitialize(&system);
    OdStaticRxObject<ExHostAppServices> services;
    const std::filesystem::path path
        = std::filesystem::temp_directory_path() / ("kv_app_oda_codecs_" + std::to_string(getpid()) + ".dxf");
    try {
        OdDbDatabasePtr made = services.createDatabase(true);
        {
            OdStreamBufPtr stream
                = system.createFile(Wide(path.string()), Oda::kFileWrite, Oda::kShareDenyNo, Oda::kCreateAlways);
            made->writeFile(stream.get(), OdDb::kDxf, OdDb::kDHL_1015);
        }
        OdDbDatabasePtr read = services.readFile(Wide(path.string()));
        ASSERT_FALSE(read.isNull());
        OdDbLayerTablePtr layers = read->getLayerTableId().safeOpenObject();
        EXPECT_TRUE(layers->has(OdString(L"0")));

        // The same drawing as DWG.
        const std::filesystem::path dwgPath = path.string() + ".dwg";
        {
            OdStreamBufPtr stream
                = system.createFile(Wide(dwgPath.string()), Oda::kFileWrite, Oda::kShareDenyNo, Oda::kCreateAlways);
            made->writeFile(stream.get(), OdDb::kDwg, OdDb::kDHL_1015);
        }
        OdDbDatabasePtr readDwg = services.readFile(Wide(dwgPath.string()));
        ASSERT_FALSE(readDwg.isNull());
        OdDbLayerTablePtr dwgLayers = readDwg->getLayerTableId().safeOpenObject();
        EXPECT_TRUE(dwgLayers->has(OdString(L"0")));
        std::filesystem::remove(dwgPath);

        // The DWG half needs a drawing of the shared set; without it only DXF is checked.
        const std::filesystem::path dwg = std::filesystem::path(KV_CORPUS_DIR) / "libredwg" / "sample_2000.dwg";
        if (!std::string(KV_CORPUS_DIR).empty() && std::filesystem::exists(dwg)) {
            OdDbDatabasePtr fromDwg = services.readFile(Wide(dwg.string()));
            EXPECT_FALSE(fromDwg.isNull());
        }
    } catch (const OdError& e) {
        ADD_FAILURE() << "OdError " << e.code();
    }
    std::filesystem::remove(path);
    odUninitialize();
}

} // namespace
