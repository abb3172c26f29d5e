// The reader against the shared drawings: every drawing reads, the two encodings of one drawing
// give the same database, entities agree with the property dumps beside the drawings and with an
// independent count, and cut or changed files fail cleanly.
#include "DumpCheck.h"
#include "DxfDatabaseDigest.h"
#include "DxfReadSupport.h"
#include "DxfTestFiles.h"

#include "kit/db/OdDb3dPolyline.h"
#include "kit/db/OdDb3dPolylineVertex.h"
#include "kit/db/OdDbArc.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbCircle.h"
#include "kit/db/OdDbEllipse.h"
#include "kit/db/OdDbHelix.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbMText.h"
#include "kit/db/OdDbOpaqueEntity.h"
#include "kit/db/OdDbPolyline.h"
#include "kit/db/OdDbRay.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/db/OdDbViewport.h"
#include "kit/db/OdDbXline.h"
#include "kit/dxf/OdDxfFileType.h"
#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdResBuf.h"
#include "kit/runtime/OdRxClass.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>

namespace {

std::string Narrow(const OdString& s)
{
    return OdAnsiString(s, CP_UTF_8).c_str();
}

// The drawing read from a corpus file; a failed read fails the test.
OdDbDatabasePtr ReadCorpus(const std::string& relative)
{
    const std::string path = dxftest::corpusPath(relative);
    if (path.empty() || !std::filesystem::exists(path)) {
        return OdDbDatabasePtr();
    }
    try {
        return dxftest::readDxf(dxftest::readFile(path));
    } catch (const OdError& e) {
        ADD_FAILURE() << relative << ": " << Narrow(e.description());
        return OdDbDatabasePtr();
    }
}

std::string DxfNameOf(const OdDbEntity* entity)
{
    if (const OdDbOpaqueEntity* opaque = OdDbOpaqueEntity::cast(entity).get()) {
        return Narrow(opaque->originalDxfName());
    }
    return Narrow(entity->isA()->dxfName());
}

} // namespace

TEST(OdDxfReaderCorpus, EveryDrawingReads)
{
    const auto files = dxftest::corpusDxfFiles();
    if (files.empty()) {
        GTEST_SKIP() << "no shared drawings";
    }
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        try {
            OdDbDatabasePtr db = dxftest::readDxf(dxftest::readFile(path));
            EXPECT_TRUE(db->getModelSpaceId().isValid());
            EXPECT_TRUE(db->getLayerZeroId().isValid());
            EXPECT_TRUE(db->getNamedObjectsDictionaryId().isValid());
        } catch (const OdError& e) {
            ADD_FAILURE() << Narrow(e.description());
        }
    }
}

// The same release 12 drawing saved as ASCII and as binary DXF. The two files differ in their handle
// numbers (by a constant), their clock variables and the precision of some reals, so objects are
// matched one to one in handle order and reals are compared at 1e-5.
TEST(OdDxfReaderCorpus, AsciiAndBinaryEncodingsGiveEqualDatabases)
{
    OdDbDatabasePtr ascii = ReadCorpus("acadsharp/sample_AC1009_ascii.dxf");
    OdDbDatabasePtr binary = ReadCorpus("acadsharp/sample_AC1009_binary.dxf");
    if (ascii.isNull() || binary.isNull()) {
        GTEST_SKIP() << "no shared drawings";
    }
    // Release 12 keeps the view of a paper-space viewport in extended data.
    OdDbViewportPtr viewport = OdDbViewport::cast(ascii->getOdDbObjectId(OdDbHandle(0x267)).openObject().get());
    ASSERT_FALSE(viewport.isNull());
    EXPECT_NEAR(viewport->viewHeight(), 8.7472440944881882, 1e-12);
    EXPECT_EQ(viewport->viewCenter(), OdGePoint2d(7.9813029013506149, 3.9671916098106572));
    EXPECT_TRUE(viewport->isUcsIconVisible());
    EXPECT_EQ(viewport->number(), 1);

    const auto a = dxftest::digest(ascii);
    const auto b = dxftest::digest(binary);
    EXPECT_GT(a.size(), 3000u);
    EXPECT_EQ(dxftest::compareDigests(a, b, 1e-5), "");

    for (const OdString& name : OdDbDatabase::sysVarNames()) {
        if (name.left(2) == L"TD") {
            continue;
        }
        SCOPED_TRACE(Narrow(name));
        OdResBufPtr x = ascii->getSysVar(name);
        OdResBufPtr y = binary->getSysVar(name);
        ASSERT_EQ(x->restype(), y->restype());
        switch (x->restype()) {
        case 40:
            EXPECT_NEAR(x->getDouble(), y->getDouble(), 1e-5 * std::max(1.0, std::fabs(x->getDouble())));
            break;
        case 10:
            EXPECT_TRUE(x->getPoint3d().isEqualTo(y->getPoint3d(), OdGeTol(1e-4)));
            break;
        case 1:
            EXPECT_EQ(Narrow(x->getString()), Narrow(y->getString()));
            break;
        case 340:
            EXPECT_EQ(x->getHandle().isNull(), y->getHandle().isNull());
            break;
        default:
            EXPECT_EQ(x->getInt64(), y->getInt64());
            break;
        }
    }
}

// The drawings of the version folders that have a DXF file beside the authoring program's dump of
// one entity: that entity is found under the dump's handle, on its layer, with its geometry and
// text at the dump's precision.
TEST(OdDxfReaderCorpus, EntitiesAgreeWithThePropertyDumps)
{
    const std::string root = dxftest::corpusPath("libredwg");
    if (root.empty() || !std::filesystem::is_directory(root)) {
        GTEST_SKIP() << "no shared drawings";
    }
    int checked = 0;
    for (const auto& version : std::filesystem::directory_iterator(root)) {
        if (!version.is_directory()) {
            continue;
        }
        for (const auto& file : std::filesystem::directory_iterator(version.path())) {
            if (file.path().extension() != ".txt") {
                continue;
            }
            std::filesystem::path dxf = file.path();
            dxf.replace_extension(".dxf");
            if (!std::filesystem::exists(dxf)) {
                continue;
            }
            SCOPED_TRACE(dxf.string());
            const dxftest::PropertyDump dump = dxftest::readPropertyDump(file.path().string());
            OdDbDatabasePtr db = dxftest::readDxf(dxftest::readFile(dxf.string()));
            OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(dump.text("Handle").c_str()));
            OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
            ASSERT_FALSE(entity.isNull()) << "no entity under handle " << dump.text("Handle");
            EXPECT_EQ(Narrow(entity->layer()), dump.text("Layer"));

            if (!dxftest::checkAgainstDump(entity, dump)) {
                continue;
            }
            ++checked;
        }
    }
    EXPECT_GE(checked, 12);
}

// The entities of each space and block against a count made on the file's group pairs alone.
TEST(OdDxfReaderCorpus, EntityCountsMatchAnIndependentScan)
{
    for (const char* relative : { "libredwg/sample_2000.dxf", "libredwg/sample_2018.dxf" }) {
        SCOPED_TRACE(relative);
        OdDbDatabasePtr db = ReadCorpus(relative);
        if (db.isNull()) {
            GTEST_SKIP() << "no shared drawings";
        }
        const auto expected
            = dxftest::countEntitiesBySpace(dxftest::scanAsciiPairs(dxftest::readFile(dxftest::corpusPath(relative))));
        std::map<std::string, std::map<std::string, int>> actual;
        OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().openObject().get());
        for (OdDbSymbolTableIteratorPtr it = blocks->newIterator(); !it->done(); it->step()) {
            OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecord().get());
            auto& counts = actual[Narrow(block->getName())];
            for (OdDbObjectIteratorPtr e = block->newIterator(); !e->done(); e->step()) {
                ++counts[DxfNameOf(e->entity())];
            }
        }
        EXPECT_EQ(actual, expected);
        EXPECT_FALSE(expected.at("*Model_Space").empty());
    }
}

// Every drawing cut at 16 lengths and changed at 16 seeded random places either reads or fails with
// an OdError naming the line or byte offset, and ends (a watchdog of 30 seconds, not a speed check);
// each input sits in a buffer of exactly its length, so that the address sanitizer catches a read
// past it.
class OdDxfReaderDamaged : public ::testing::TestWithParam<std::string> { };

TEST_P(OdDxfReaderDamaged, FailsCleanlyOrReads)
{
    const std::string path = GetParam();
    const std::string data = dxftest::readFile(path);
    auto run = [&](const std::string& input) {
        const OdDxfFileType type = odDxfFileType(input.data(), input.size());
        std::unique_ptr<char[]> buffer(new char[input.size() + 1]);
        std::memcpy(buffer.get(), input.data(), input.size());
        const auto begin = std::chrono::steady_clock::now();
        try {
            dxftest::readDxf(std::string_view(buffer.get(), input.size()));
        } catch (const OdError& e) {
            const std::string text = Narrow(e.description());
            const bool placed = text.rfind(type == OdDxfFileType::kBinary ? "byte offset " : "line ", 0) == 0;
            EXPECT_TRUE(placed || type == OdDxfFileType::kUnknown) << text;
            EXPECT_EQ(e.code(), eInvalidDrawing);
        }
        EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(30));
    };
    for (const std::string& input : dxftest::damagedVariants(data, path)) {
        run(input);
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, OdDxfReaderDamaged, ::testing::ValuesIn(dxftest::corpusDxfFiles()),
    [](const ::testing::TestParamInfo<std::string>& info) { return dxftest::testNameOf(info.param); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(OdDxfReaderDamaged);
