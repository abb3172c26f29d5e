// The reading conversion lets each kit entity go from memory as it converts it, and each
// dimension's block once it and its dimension have crossed: every shared drawing converts to the
// same engine database as a conversion that keeps the kit's objects (both written as plain web
// drawings, byte for byte), no later pass asks for an object that has gone, and the road through
// KvReadOpt lets them go.
#include "BridgeTestSupport.h"

#include "app/oda/KvDwgInit.h"
#include "app/oda/KvDwgModule.h"
#include "app/oda/KvOpenSave.h"
#include "app/oda/KvReadOpt.h"
#include "conversion/KvOptDatabase.h"
#include "database/core/ArxScopeGuards.h"
#include "database/core/KvArx.h"
#include "database/core/TbDbDatabase.h"
#include "fileformat/KvFileOpt.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDimension.h"
#include "kit/db/OdDbObjectIterator.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/runtime/OdaFileModes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives paths relative to the corpus root, because the test hands them back to CorpusFile. Without
// a corpus the list is empty and the suite has no cases.
std::vector<std::string> CorpusDrawings()
{
    std::vector<std::string> out;
    const std::string root = KV_CORPUS_DIR;
    if (root.empty() || !fs::is_directory(root))
        return out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string extension = e.path().extension().string();
        if (e.is_regular_file() && (extension == ".dwg" || extension == ".dxf"))
            out.push_back(fs::relative(e.path(), root).string());
    }
    // Directory iteration has no fixed order; sorting keeps the order of the cases the same from
    // run to run.
    std::sort(out.begin(), out.end());
    return out;
}

std::string FileBytes(const std::string& path)
{
    // A file that does not open gives an empty string, so the caller has to rule that out before
    // comparing.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class KvReadOptUnloading : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        Kv::InitArx();
        KvDwgModule::Init();
        ASSERT_TRUE(KvDwgInit::IsSucInit());
        folder = bridgetest::MakeTempFolder("kvunloadXXXXXX");
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override
    {
        KvDwgModule::Uninit();
        Kv::UnInitArx();
        fs::remove_all(folder);
    }

    // The drawing read by the kit, or null when the kit does not read it.
    static OdSmartPtr<OdDbDatabase> ReadKit(const std::string& path)
    {
        OdSmartPtr<OdDbDatabase> kit;
        KvStringA error;
        // The error text is dropped: null is enough for the caller, which skips a drawing the kit
        // does not read.
        if (!KvOpenSave::Open(KvStringA(path), nullptr, kit, error, Oda::kShareDenyNo, true, nullptr, false, true, true))
            return nullptr;
        return kit;
    }

    std::string folder;
};

} // namespace

TEST_P(KvReadOptUnloading, ConvertsAsAConversionThatKeepsTheKitEntities)
{
    const std::string path = bridgetest::CorpusFile(GetParam().c_str());
    if (path.empty())
        GTEST_SKIP() << "the shared drawings are absent";
    // Letting entities go changes the kit database, so each pass needs one of its own, read from
    // the same file.
    OdSmartPtr<OdDbDatabase> kept = ReadKit(path);
    OdSmartPtr<OdDbDatabase> unloaded = ReadKit(path);
    if (kept.isNull() || unloaded.isNull())
        GTEST_SKIP() << "the kit does not read this drawing";
    // The kit's dimension blocks, as the dimensions name them.
    std::vector<OdDbObjectId> blocks;
    {
        OdDbBlockTablePtr table = unloaded->getBlockTableId().openObject(OdDb::kForRead);
        ASSERT_FALSE(table.isNull());
        for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
            OdDbBlockTableRecordPtr record = it->getRecordId().openObject(OdDb::kForRead);
            if (record.isNull())
                continue;
            for (OdDbObjectIteratorPtr entities = record->newIterator(); !entities->done(); entities->step()) {
                // The cast gives null for an entity of another kind, so only dimensions that name
                // a block get through.
                OdDbDimensionPtr dimension = OdDbDimension::cast(entities->objectId().openObject().get());
                if (!dimension.isNull() && !dimension->dimBlockId().isNull())
                    blocks.push_back(dimension->dimBlockId());
            }
        }
    }
    const KvStringA source(fs::path(path).parent_path().string());
    std::string written[2];
    size_t converted = 0;
    std::vector<OdDbObjectId> convertedBlocks;
    // Pass 0 keeps the kit's objects, pass 1 lets them go; the number is also the index into
    // written.
    for (int unload = 0; unload < 2; ++unload) {
        TbDbDatabase database;
        {
            // These guards and the context end with this scope, before the database is saved.
            KvInteriorAssert interior;
            KvSetCallReadOpt reading;
            CDisableCutsomEntityRelation noRelation;
            KvOptDatabase context(unload != 0 ? unloaded.get() : kept.get(), &database, nullptr, source);
            context.SetUnloadsConvertedEntities(unload != 0);
            std::set<KvStringA> names;
            ASSERT_TRUE(context.Od2Tb(names, Kcad::kReadContentStandard, nullptr));
            // Overwritten by each pass, so after the loop it holds the count of the unloading
            // pass, which is then compared with that database's unloaded objects.
            converted = context.m_entitiesOd2Tb.size();
            if (unload != 0) {
                // Only blocks that reached the engine are expected to leave memory; one that the
                // conversion passed over may stay.
                for (const OdDbObjectId& block : blocks) {
                    const auto found = context.m_blockRecordsOd2Tb.find(block);
                    if (found != context.m_blockRecordsOd2Tb.end() && !found->second.isNull())
                        convertedBlocks.push_back(block);
                }
            }
        }
        const std::string target = folder + (unload != 0 ? "/unloaded.kvweb" : "/kept.kvweb");
        ASSERT_EQ(KvFileOpt::saveAs(&database, target.c_str(), nullptr, 0, false, 0, nullptr, false, nullptr, nullptr), 0);
        written[unload] = FileBytes(target);
    }
    // With the switch off nothing may go, which shows that the two passes really differ.
    EXPECT_EQ(kept->unloadedObjects(), 0u);
    // Each converted entity left memory (and the records' BLOCK and ENDBLK entities besides).
    EXPECT_GE(unloaded->unloadedObjects(), converted);
    EXPECT_EQ(unloaded->unloadedObjectsAskedFor(), 0u);
    for (const OdDbObjectId& block : convertedBlocks)
        EXPECT_FALSE(block.isResident()) << "a converted dimension's block stayed in memory";
    // Two missing files would compare equal, so an empty result has to fail first.
    ASSERT_FALSE(written[0].empty());
    // Compared with == inside EXPECT_TRUE, so that a difference does not print both files.
    EXPECT_TRUE(written[0] == written[1]) << "the web drawings differ";
}

INSTANTIATE_TEST_SUITE_P(Corpus, KvReadOptUnloading, ::testing::ValuesIn(CorpusDrawings()),
    [](const ::testing::TestParamInfo<std::string>& info) {
        // gtest takes only letters, digits and underscores in a case name: libredwg/2000/Line.dwg
        // becomes libredwg_2000_Line_dwg. The names must also differ from one another.
        std::string name = info.param;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });
// Without the corpus there are no cases, which gtest would otherwise report as a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(KvReadOptUnloading);

// The road through KvReadOpt lets the converted entities go, and the kit's ids stay.
TEST(KvReadOptUnloadingRoad, ConvertLetsTheKitEntitiesGo)
{
    const std::string path = bridgetest::CorpusFile("realworld/sample_AC1018.dwg");
    if (path.empty())
        GTEST_SKIP() << "the shared drawings are absent";
    // There is no fixture here, so start and end are done by hand; the inner block makes both
    // databases go before Uninit.
    Kv::InitArx();
    KvDwgModule::Init();
    {
        KvStringA error;
        OdSmartPtr<OdDbDatabase> kit;
        ASSERT_TRUE(KvOpenSave::Open(KvStringA(path), nullptr, kit, error, Oda::kShareDenyNo, true, nullptr, false,
            true, true));
        // Taken before the conversion, to show that letting an object go leaves its id in place.
        const OdUInt64 ids = kit->numObjectIds();
        auto database = std::make_unique<TbDbDatabase>();
        ASSERT_TRUE(KvReadOpt().Convert(
            database.get(), kit.get(), KvStringA(fs::path(path).parent_path().string()), Kcad::kReadContentStandard, {}));
        // This test never calls SetUnloadsConvertedEntities, so the count shows that Convert sees
        // to the unloading itself.
        EXPECT_GT(kit->unloadedObjects(), 100u);
        EXPECT_EQ(kit->unloadedObjectsAskedFor(), 0u);
        EXPECT_EQ(kit->numObjectIds(), ids);
    }
    KvDwgModule::Uninit();
    Kv::UnInitArx();
}
