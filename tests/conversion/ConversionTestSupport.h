#pragma once

#include "LogCapture.h"
#include "conversion/KvOdString.h"
#include "conversion/KvOptBlockTableRecordEntity.h"
#include "conversion/KvOptDatabase.h"
#include "database/core/KvArx.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbHandleTable.h"
#include "database/core/TbDbObject.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/runtime/ExHostAppServices.h"
#include "kit/runtime/OdInitialize.h"
#include "kit/runtime/OdStaticRxObject.h"
#include "kit/runtime/RxSystemServicesImpl.h"

#include <gtest/gtest.h>

#include <memory>

// Starts the drawing runtime for each test, with one new engine database and one new kit database
// holding the default drawing.
class ConversionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Kv::InitArx();
        database = std::make_unique<TbDbDatabase>();
        odDatabase = services().createDatabase(true, OdDb::kEnglish);
    }
    void TearDown() override
    {
        odDatabase = nullptr;
        database.reset();
        Kv::UnInitArx();
    }

    static ExHostAppServices& services()
    {
        static OdStaticRxObject<ExHostAppServices> hostServices;
        return hostServices;
    }

    // The engine object holding a handle, or the null id.
    TbDbObjectId engineIdOf(uint64_t handle) const
    {
        return database->GetInteriorData()->handleTable()->GetId(TbDbHandle(handle));
    }

    std::unique_ptr<TbDbDatabase> database;
    OdDbDatabasePtr odDatabase;
};

// The fixture with the kit started as the bridge starts it, so that its classes are known by their
// names; the code page a test may change is put back afterwards.
class StartedKitConversionTest : public ConversionTest {
protected:
    void SetUp() override
    {
        odInitialize(&system);
        ConversionTest::SetUp();
    }
    void TearDown() override
    {
        ConversionTest::TearDown();
        odUninitialize();
    }

    OdStaticRxObject<RxSystemServicesImpl> system;
};

// One conversion context over the fixture's databases (reading until told otherwise).
class ContextTest : public ConversionTest {
protected:
    void SetUp() override
    {
        ConversionTest::SetUp();
        context = std::make_unique<KvOptDatabase>(odDatabase.get(), database.get(), nullptr, KvStringA());
    }
    void TearDown() override
    {
        context.reset();
        ConversionTest::TearDown();
    }

    std::unique_ptr<KvOptDatabase> context;
};

// One converter bound to a context over the fixture's databases (reading until told otherwise).
template <class Creator> class ConverterTest : public ConversionTest {
protected:
    void SetUp() override
    {
        ConversionTest::SetUp();
        context = std::make_unique<KvOptDatabase>(odDatabase.get(), database.get(), nullptr, KvStringA());
        pass = std::make_unique<KvOptBlockTableRecordEntity>(context.get());
        creator.Init(pass.get());
    }
    void TearDown() override
    {
        creator.Init(nullptr);
        pass.reset();
        context.reset();
        ConversionTest::TearDown();
    }

    std::unique_ptr<KvOptDatabase> context;
    std::unique_ptr<KvOptBlockTableRecordEntity> pass;
    OdStaticRxObject<Creator> creator;
};

inline uint64_t handleOf(const TbDbObject* object)
{
    TbDbHandle handle;
    object->getAcDbHandle(handle);
    return uint64_t(handle);
}

#include "kit/db/OdDbReadRepairs.h"
#include "kit/dxf/OdDxfReader.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Every DXF file of the shared drawings, in name order; empty when they are absent.
inline std::vector<std::filesystem::path> corpusDxfFiles()
{
    std::vector<std::filesystem::path> files;
    const std::filesystem::path root(KV_CORPUS_DIR);
    if (std::string(KV_CORPUS_DIR).empty() || !std::filesystem::is_directory(root))
        return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        std::string extension = entry.path().extension().string();
        for (char& c : extension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (entry.is_regular_file() && extension == ".dxf")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A kit database read from a DXF file by the kit's reader, as the host services' readFile reads it.
inline OdDbDatabasePtr readDxfFile(const std::filesystem::path& path, OdDbHostAppServices* services)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    OdDbDatabasePtr db = services->createDatabase(false, OdDb::kEnglish);
    db->setDatabaseLoading(true);
    try {
        OdDxfReader::read(*db, bytes.data(), bytes.size());
    } catch (...) {
        db->setDatabaseLoading(false);
        throw;
    }
    db->setDatabaseLoading(false);
    odDbRepairAfterRead(*db);
    return db;
}

// The DXF files of the shared drawings that hold dimensions and dimension styles of every release
// the reader knows; empty when the drawings are absent.
inline std::vector<std::filesystem::path> corpusDimensionFiles()
{
    std::vector<std::filesystem::path> files;
    const std::filesystem::path root(KV_CORPUS_DIR);
    for (const char* name : { "libredwg/2000/entities-2d.dxf", "libredwg/r11/entities-2d.dxf",
             "acadsharp/sample_AC1009_ascii.dxf", "acadsharp/sample_AC1009_binary.dxf" })
        if (!std::string(KV_CORPUS_DIR).empty() && std::filesystem::is_regular_file(root / name))
            files.push_back(root / name);
    return files;
}
