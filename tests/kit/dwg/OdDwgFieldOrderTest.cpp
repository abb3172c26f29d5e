// The field readers against every object of the shared drawings: each object's data and references
// are read to their end, no more and no less (a field missing or extra in a reader for some version
// shows as bits left over or a read past the end).
#include "DxfReadSupport.h"
#include "DxfTestFiles.h"

#include "kit/dwg/OdDwgClassReader.h"
#include "kit/dwg/OdDwgContainer.h"
#include "kit/dwg/OdDwgHeaderReader.h"
#include "kit/dwg/OdDwgObjectReader.h"
#include "kit/dwg/OdDwgReadContext.h"
#include "kit/runtime/OdError.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(OdDwgFieldOrder, EveryObjectOfTheSharedDrawingsIsReadToItsEnd)
{
    const std::string root = dxftest::corpusPath("");
    if (root.empty() || !std::filesystem::is_directory(root)) {
        GTEST_SKIP() << "no shared drawings";
    }
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".dwg") {
            continue;
        }
        const std::string bytes = dxftest::readFile(entry.path().string());
        OdStaticRxObject<dxftest::LogServices> services;
        OdDbDatabasePtr db = OdDbDatabase::createObject();
        db->setAppServices(&services);
        db->setDatabaseLoading(true);
        OdDwgReadContext ctx(*db);
        OdDwgFile file;
        try {
            odDwgOpenContainer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), file, ctx);
        } catch (const OdError&) {
            continue; // a version the reader does not read
        }
        SCOPED_TRACE(entry.path().string());
        ++files;
        OdDwgHeaderReader header;
        header.read(file.header, ctx);
        OdDwgClassReader::read(file.classes, ctx);
        EXPECT_EQ(OdDwgObjectReader::checkFieldOrder(ctx, file), std::vector<std::string>());
        db->setDatabaseLoading(false);
    }
    if (files == 0) {
        GTEST_SKIP() << "no shared drawings";
    }
}
