// Dimension styles and dimensions of shared drawings read into the engine database, written to a
// web drawing and read back.
#include "BridgeTestSupport.h"

#include "app/engine/KvFileImp.h"
#include "app/oda/KvDwgInit.h"
#include "app/oda/KvDwgModule.h"
#include "app/oda/KvOpenSave.h"
#include "app/oda/KvWriteOpt.h"
#include "conversion/KvOdString.h"
#include "database/core/KrxDbgUtils.h"
#include "database/core/KvArx.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/dimensions/TbDb2LineAngularDimension.h"
#include "database/dimensions/TbDb3PointAngularDimension.h"
#include "database/dimensions/TbDbAlignedDimension.h"
#include "database/dimensions/TbDbArcDimension.h"
#include "database/dimensions/TbDbDiametricDimension.h"
#include "database/dimensions/TbDbDimStyleTable.h"
#include "database/dimensions/TbDbOrdinateDimension.h"
#include "database/dimensions/TbDbRadialDimension.h"
#include "database/dimensions/TbDbRadialDimensionLarge.h"
#include "database/dimensions/TbDbRotatedDimension.h"
#include "database/entities/TbDbLine.h"
#include "database/tables/KvDatabaseBound.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDimension.h"
#include "kit/db/OdDbObjectIterator.h"
#include "tests/database/entities/GiRecorder.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Owns each database the tests read, so the plain pointers returned by read() and throughWeb()
// stay valid until TearDown and must not be deleted by a test. Storage is the vector of
// unique_ptr: when it grows, the pointers move but the databases stay where they are.
class DimensionWebCorpusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The engine comes up before the drawing module, and TearDown takes them down in the
        // opposite order. A failed ASSERT in here skips the test body, but googletest still runs
        // TearDown.
        Kv::InitArx();
        KvDwgModule::Init();
        ASSERT_TRUE(KvDwgInit::IsSucInit());
        // The address of a fixture member is registered here, so TearDown sets it back to null
        // before the member is destroyed.
        IKvFile::Init(&m_web);
        m_folder = bridgetest::MakeTempFolder("kvdimwebXXXXXX");
        ASSERT_FALSE(m_folder.empty());
    }

    void TearDown() override
    {
        // The databases go first, while the module and the engine are still up. Left to the
        // fixture's destructor, they would be destroyed only after Kv::UnInitArx() had run.
        m_databases.clear();
        IKvFile::Init(nullptr);
        KvDwgModule::Uninit();
        Kv::UnInitArx();
        fs::remove_all(m_folder);
    }

    // The shared drawing read into a new engine database; null (with a failure) when it does not read.
    TbDbDatabase* read(const std::string& path)
    {
        // Held locally until the read succeeds: on failure the unique_ptr deletes the database,
        // and only a successful read reaches m_databases.
        auto database = std::make_unique<TbDbDatabase>();
        const int status = database->readDwgFile(path.c_str(), 64, true, nullptr, Kcad::kReadContentStandard, nullptr);
        EXPECT_EQ(status, 0) << path;
        // EXPECT_EQ only records the failure and runs on, and an ASSERT cannot be used in a
        // function that returns a value, so null tells the caller. The tests stop on it with
        // ASSERT_NE.
        if (status != 0)
            return nullptr;
        m_databases.push_back(std::move(database));
        return m_databases.back().get();
    }

    // The database written to a web drawing and read back into a new database.
    TbDbDatabase* throughWeb(TbDbDatabase& database)
    {
        // One path serves each call within a test, so a loop over several drawings writes to the
        // same file again.
        const std::string path = m_folder + "/drawing.kvweb";
        EXPECT_EQ(
            database.writeKvFile(path.c_str(), TbDb::TbDbKvgVersion(0), nullptr, 0, 0, false, nullptr, nullptr), 0);
        auto back = std::make_unique<TbDbDatabase>();
        // A failed write or read is recorded but does not stop the function. The result is never
        // null, so callers dereference it at once, and after a failure they compare whatever the
        // new database then holds.
        EXPECT_EQ(back->readKvFile(path.c_str(), nullptr, nullptr), 0);
        m_databases.push_back(std::move(back));
        return m_databases.back().get();
    }

    KvFileImp m_web;
    std::string m_folder;
    std::vector<std::unique_ptr<TbDbDatabase>> m_databases;
};

// Every item of a style as text: the values by group code, the two texts, the arrow names, and the
// ids as the names of the records they refer to.
std::map<std::string, std::string> itemsOf(const TbDbDimStyleTableRecord& style)
{
    // The included list expands TB_DIMVAR once per variable, and its KIND is pasted onto TB_ITEM_
    // to pick one of the readers below. The variable's name becomes the key: a REAL named dimasz
    // with the value 2.5 gives items["dimasz"] = "2.500000". A variable added to the list is
    // compared without a change here, while a kind without a TB_ITEM_ macro does not compile.
    std::map<std::string, std::string> items;
// std::to_string writes six decimals, so two values that differ only beyond the sixth decimal
// count as equal.
#define TB_ITEM_REAL(NAME, CODE) items[#NAME] = std::to_string(style.GetDimVarDouble(CODE));
#define TB_ITEM_INT(NAME, CODE) items[#NAME] = std::to_string(style.GetDimVarInt(CODE));
// An alias without parameters is enough: after pasting, the name is scanned again and turns into
// TB_ITEM_INT, which then takes the (NAME, CODE) that follows it.
#define TB_ITEM_FLAG TB_ITEM_INT
#define TB_ITEM_LW TB_ITEM_INT
#define TB_ITEM_SEP TB_ITEM_INT
// Colours are read through the accessor of the same name instead of by group code, and compared by
// their stored value.
#define TB_ITEM_COLOR(NAME, CODE) items[#NAME] = std::to_string(style.NAME().value);
#define TB_ITEM_TEXT(NAME, CODE) items[#NAME] = style.GetDimVarString(CODE);
// Ids are turned into record names so that styles of two different databases can be compared. A
// null id gets a text of its own, which keeps it apart from a record with an empty name.
#define TB_ITEM_ID(NAME, CODE)                                                                                         \
    items[#NAME] = style.NAME().isNull() ? "(null)" : KrxDbgUtils::getSymbolTableRecordName(style.NAME(), true);
#define TB_ITEM_BLOCK TB_ITEM_ID
#define TB_ITEM_TXSTY TB_ITEM_ID
#define TB_ITEM_LTYPE TB_ITEM_ID
// Must be defined before the include, which is what uses it. SETTER, DEFAULT and the trailing
// arguments are dropped, since only reading matters here.
#define TB_DIMVAR(NAME, SETTER, KIND, DEFAULT, CODE, ...) TB_ITEM_##KIND(NAME, CODE)
#include "database/dimensions/TbDbDimVars.h"
#undef TB_DIMVAR
    items["dimfit"] = std::to_string(style.dimfit());
    items["dimunit"] = std::to_string(style.dimunit());
    // These keys contain a space, so they cannot clash with a key from the list, where each key is
    // a single identifier.
    items["blk name"] = style.getDimblk();
    items["blk1 name"] = style.getDimblk1();
    items["blk2 name"] = style.getDimblk2();
    items["ldrblk name"] = style.getDimldrblk();
    return items;
}

// The styles of a database by name, each with its items.
std::map<std::string, std::map<std::string, std::string>> stylesOf(TbDbDatabase& database)
{
    // Stays empty if the table or its iterator cannot be had. Two empty maps would compare equal,
    // so the test checks separately that the source has styles.
    std::map<std::string, std::map<std::string, std::string>> styles;
    TbDbSymbolTablePointer<TbDbDimStyleTable> table(&database, TbDb::kForRead);
    TbDbDimStyleTableIterator* raw = nullptr;
    if (table.openStatus() != Kcad::eOk || table->newIterator(raw) != Kcad::eOk)
        return styles;
    // The iterator arrives as a plain pointer that the caller has to delete; the unique_ptr does
    // that on leaving the function.
    std::unique_ptr<TbDbDimStyleTableIterator> it(raw);
    for (; !it->done(); it->step()) {
        TbDbDimStyleTableRecord* style = nullptr;
        if (it->getRecord(style) != Kcad::eOk)
            continue;
        // The items are copied out as text, so nothing in the map refers to the record once it is
        // closed on the next line.
        styles[style->getRecordImp()->name()] = itemsOf(*style);
        style->close();
    }
    return styles;
}

// Compares all styles of the source with those of its web copy, then checks a few known values.
// The known values are needed because equality alone would also hold if both sides carried the
// same wrong number.
TEST_F(DimensionWebCorpusTest, DimensionStylesKeepEveryItem)
{
    const struct {
        const char* drawing;
        // Style names the drawing must contain. An empty list means that only the round trip is
        // compared, and the ISO-25 values below are left out.
        std::vector<std::string> names;
    } drawings[] = {
        { "acadsharp/sample_AC1009_ascii.dxf",
            { "STANDARD", "ANNOTATIVE", "ISO-25", "CUSTOM_DIM_STYLE", "BESCHRIFTUNG", "CUSTOM_STYLE_LTYPES" } },
        { "libredwg/2000/entities-2d.dxf", {} },
    };
    for (const auto& drawing : drawings) {
        SCOPED_TRACE(drawing.drawing);
        const std::string path = bridgetest::CorpusFile(drawing.drawing);
        // The skip returns from the whole test, so the first absent drawing also ends the check of
        // those after it.
        if (path.empty())
            GTEST_SKIP() << "shared drawings not present";
        TbDbDatabase* source = read(path);
        ASSERT_NE(source, nullptr);
        const auto before = stylesOf(*source);
        for (const std::string& name : drawing.names) {
            bool found = false;
            // The case of letters is ignored: a style held as "Standard" satisfies the listed
            // "STANDARD".
            for (const auto& [held, items] : before)
                found = found || strcasecmp(held.c_str(), name.c_str()) == 0;
            EXPECT_TRUE(found) << name;
        }
        EXPECT_FALSE(before.empty());
        const auto after = stylesOf(*throughWeb(*source));
        // Both levels of the maps are compared, so a style that is lost, added or renamed fails
        // here just like a single changed item.
        EXPECT_EQ(after, before);
        if (drawing.names.empty())
            continue;
        // If no style had this name the loop would check nothing; the name check on the source and
        // the equality above rule that out.
        for (const auto& [name, items] : after) {
            if (strcasecmp(name.c_str(), "ISO-25") != 0)
                continue;
            // The expected text goes through std::to_string as in itemsOf, so 2.5 is compared as
            // "2.500000". The integers below are written without decimals.
            EXPECT_EQ(items.at("dimasz"), std::to_string(2.5));
            EXPECT_EQ(items.at("dimexo"), std::to_string(0.625));
            EXPECT_EQ(items.at("dimtad"), "1");
            EXPECT_EQ(items.at("dimzin"), "8");
            EXPECT_EQ(items.at("dimtofl"), "1");
        }
    }
}

// The attribute lets the compiler check the arguments against the format. It sits on a separate
// declaration because GCC does not accept it in this place on a definition.
std::string text(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string text(const char* format, ...)
{
    // vsnprintf cuts a result longer than 511 characters. Callers pass a handful of numbers at a
    // time and join strings of unbounded length, such as names and the dimension text, with +
    // instead.
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    return buffer;
}

std::string pointText(const TbGePoint3d& p)
{
    // Nine significant digits: 9.127279123 is written as 9.12727912, so a difference further down
    // does not make two descriptions unequal.
    return text("(%.9g %.9g %.9g)", p.x, p.y, p.z);
}

// A dimension as text: its class, common values, style and block by name, its kind's values, and
// whether its block waits for regeneration. Floats are written at single precision.
std::string describe(const TbDbDimension& d)
{
    // The tests search this text, so its wording matters. An empty block name leaves two spaces,
    // "block  at", and a pending regeneration adds the word REGENERATE; both are looked for in the
    // round trip test. Block and style appear by name so that two databases can be compared.
    std::string out = d.isA()->name() + " text " + pointText(d.textPosition()) + " default "
        + std::to_string(d.isUsingDefaultTextPosition()) + " \"" + d.dimensionText() + "\""
        + text(" %.7g %.7g %.7g %.7g %d %d", d.elevation(), d.textRotation(), d.textLineSpacingFactor(),
            d.horizontalRotation(), d.textAttachment(), d.textLineSpacingStyle())
        + " block " + KrxDbgUtils::getSymbolTableRecordName(d.dimBlockId(), true) + " at "
        + pointText(d.dimBlockPosition())
        + text(" %.7g %.7g %.7g %.7g", d.dimBlockRotation(), d.dimBlockScale().sx, d.dimBlockScale().sy,
            d.dimBlockScale().sz)
        + " style " + KrxDbgUtils::getSymbolTableRecordName(d.dimensionStyle(), true)
        + (d.needsRegeneration() ? " REGENERATE" : "") + " |";
    // The casts are separate tests rather than an else chain, so each one that matches adds its
    // part. A dimension that matches none is still compared by the common values above.
    if (auto* k = dynamic_cast<const TbDbRotatedDimension*>(&d))
        out += text(" %.9g %.9g ", k->rotation(), k->oblique()) + pointText(k->xLine1Point())
            + pointText(k->xLine2Point()) + pointText(k->dimLinePoint());
    if (auto* k = dynamic_cast<const TbDbAlignedDimension*>(&d))
        out += text(" %.9g ", k->oblique()) + pointText(k->xLine1Point()) + pointText(k->xLine2Point())
            + pointText(k->dimLinePoint());
    if (auto* k = dynamic_cast<const TbDb3PointAngularDimension*>(&d))
        out += pointText(k->centerPoint()) + pointText(k->xLine1Point()) + pointText(k->xLine2Point())
            + pointText(k->arcPoint()) + std::to_string(k->extArcOn());
    if (auto* k = dynamic_cast<const TbDb2LineAngularDimension*>(&d))
        out += pointText(k->xLine1Start()) + pointText(k->xLine1End()) + pointText(k->xLine2Start())
            + pointText(k->xLine2End()) + pointText(k->arcPoint()) + std::to_string(k->extArcOn());
    if (auto* k = dynamic_cast<const TbDbArcDimension*>(&d))
        out += pointText(k->arcPoint()) + pointText(k->xLine1Point()) + pointText(k->xLine2Point())
            + pointText(k->centerPoint()) + pointText(k->leader1Point()) + pointText(k->leader2Point())
            + text(" %d %.7g %.7g %d %d", k->isPartial(), k->arcStartParam(), k->arcEndParam(), k->hasLeader(),
                k->arcSymbolType());
    if (auto* k = dynamic_cast<const TbDbDiametricDimension*>(&d))
        out += pointText(k->chordPoint()) + pointText(k->farChordPoint())
            + text(" %.7g %.7g %.7g", k->leaderLength(), k->extArcStartAngle(), k->extArcEndAngle());
    if (auto* k = dynamic_cast<const TbDbRadialDimension*>(&d))
        out += pointText(k->center()) + pointText(k->chordPoint())
            + text(" %.7g %.7g %.7g", k->leaderLength(), k->extArcStartAngle(), k->extArcEndAngle());
    if (auto* k = dynamic_cast<const TbDbRadialDimensionLarge*>(&d))
        out += pointText(k->center()) + pointText(k->chordPoint()) + pointText(k->overrideCenter())
            + pointText(k->jogPoint())
            + text(" %.7g %.7g %.7g", k->jogAngle(), k->extArcStartAngle(), k->extArcEndAngle());
    if (auto* k = dynamic_cast<const TbDbOrdinateDimension*>(&d))
        out += pointText(k->origin()) + pointText(k->definingPoint()) + pointText(k->leaderEndPoint())
            + text(" %d %d", k->isUsingXAxis(), k->isUsingYAxis());
    return out;
}

// Every dimension of every block of the database by handle, described.
std::map<uint64_t, std::string> dimensionsOf(TbDbDatabase& database)
{
    // Keyed by handle, because the maps of two databases are compared. The round trip test
    // therefore also demands that each dimension keeps its handle through the web drawing.
    std::map<uint64_t, std::string> dimensions;
    TbDbSymbolTablePointer<TbDbBlockTable> table(&database, TbDb::kForRead);
    TbDbBlockTableIterator* rawTable = nullptr;
    if (table.openStatus() != Kcad::eOk || table->newIterator(rawTable) != Kcad::eOk)
        return dimensions;
    std::unique_ptr<TbDbBlockTableIterator> blocks(rawTable);
    for (; !blocks->done(); blocks->step()) {
        TbDbBlockTableRecord* block = nullptr;
        if (blocks->getRecord(block) != Kcad::eOk)
            continue;
        TbDbBlockTableRecordIterator* raw = nullptr;
        // The status is not looked at; the loop tests the iterator for null instead, so a block
        // without an iterator adds nothing and is still closed below.
        block->newIterator(raw, true, true);
        std::unique_ptr<TbDbBlockTableRecordIterator> it(raw);
        for (; it != nullptr && !it->done(); it->step(true, true)) {
            TbDbObjectId id;
            it->getEntityId(id);
            // Opened as a plain object, since a block holds entities of many classes. The isKindOf
            // test that follows is what makes the static_cast to TbDbDimension valid.
            TbDbObjectPointer<TbDbObject> entity(id, TbDb::kForRead);
            if (entity.openStatus() != Kcad::eOk || !entity->isKindOf(TbDbDimension::desc()))
                continue;
            TbDbHandle handle;
            entity->getAcDbHandle(handle);
            dimensions[uint64_t(handle)] = describe(*static_cast<TbDbDimension*>(entity.object()));
        }
        // getRecord left the record open, and there is no smart pointer around it, so it has to be
        // closed by hand. The continue statements above belong to the inner loop and do not bypass
        // this.
        block->close();
    }
    return dimensions;
}

TEST_F(DimensionWebCorpusTest, DimensionsKeepTheirValuesAndBlocksThroughAWebDrawing)
{
    // The minimum count keeps the test from passing on a drawing whose dimensions were not read at
    // all: two empty maps would be equal.
    const struct {
        const char* drawing;
        size_t atLeast;
    } drawings[] = {
        { "acadsharp/sample_AC1009_ascii.dxf", 11 },
        { "libredwg/2000/entities-2d.dxf", 1 },
        { "libredwg/2000/entities-3d.dxf", 1 },
        { "libredwg/r11/entities-2d.dxf", 1 },
    };
    for (const auto& drawing : drawings) {
        SCOPED_TRACE(drawing.drawing);
        const std::string path = bridgetest::CorpusFile(drawing.drawing);
        if (path.empty())
            GTEST_SKIP() << "shared drawings not present";
        TbDbDatabase* source = read(path);
        ASSERT_NE(source, nullptr);
        const auto before = dimensionsOf(*source);
        EXPECT_GE(before.size(), drawing.atLeast);
        // Only the source is searched for a pending regeneration or an absent block name. The
        // equality below carries both findings over to the web copy, since the descriptions
        // contain them.
        for (const auto& [handle, description] : before) {
            EXPECT_EQ(description.find("REGENERATE"), std::string::npos) << std::hex << handle << ": " << description;
            EXPECT_EQ(description.find("block  at"), std::string::npos) << std::hex << handle << " has no block";
        }
        EXPECT_EQ(dimensionsOf(*throughWeb(*source)), before);
    }
}

// The aligned dimension (handle 45) of the drawing has a block that reaches beyond every other
// entity: the drawing's extents end at its corner, and a window cut keeps it only when the window
// meets the block.
TEST_F(DimensionWebCorpusTest, TheBlockOfADimensionIsItsExtent)
{
    const std::string path = bridgetest::CorpusFile("libredwg/2000/entities-2d.dxf");
    if (path.empty())
        GTEST_SKIP() << "shared drawings not present";
    TbDbDatabase* source = read(path);
    ASSERT_NE(source, nullptr);
    // Filled by both calls of GetTbDbDatabaseBound, first for the source and then for the web
    // copy. Only the upper corner is checked, because that is where the dimension's block sticks
    // out.
    double minX = 0, minY = 0, minZ = 0, maxX = 0, maxY = 0, maxZ = 0;
    ASSERT_TRUE(Kv::GetTbDbDatabaseBound(source, minX, minY, minZ, maxX, maxY, maxZ, TbDbObjectId()));
    EXPECT_NEAR(maxX, 8.127279, 1e-6);
    EXPECT_NEAR(maxY, 9.127279, 1e-6);
    // The web drawing reads back with the same extents.
    TbDbDatabase* back = throughWeb(*source);
    ASSERT_TRUE(Kv::GetTbDbDatabaseBound(back, minX, minY, minZ, maxX, maxY, maxZ, TbDbObjectId()));
    EXPECT_NEAR(maxX, 8.127279, 1e-6);
    EXPECT_NEAR(maxY, 9.127279, 1e-6);

    // The far corner of the block lies at (8.127, 9.127). The window from 6 to 10 contains it and
    // must keep the dimension; the window from 0 to 5 ends short of the block and must drop it.
    const struct {
        TbGePoint3d first;
        TbGePoint3d second;
        size_t dimensions;
    } windows[] = {
        { TbGePoint3d(0, 0, 0), TbGePoint3d(5, 5, 0), 0 },
        { TbGePoint3d(6, 6, 0), TbGePoint3d(10, 10, 0), 1 },
    };
    int n = 0;
    for (const auto& window : windows) {
        // Each window gets a file of its own, cut0.dxf and cut1.dxf.
        const std::string target = m_folder + "/cut" + std::to_string(n++) + ".dxf";
        // Passed to CutDwg by pointer. Its blockName is not set here, but is read after the cut to
        // find the block to count in.
        IKvDwg::stuClipData clip;
        clip.type = 2;
        clip.firstCorner = window.first;
        clip.secondCorner = window.second;
        clip.outputPath = target;
        KvWriteOpt writer;
        ASSERT_EQ(writer.CutDwg(source, &clip), 0);
        OdDbDatabasePtr cut;
        KvStringA error;
        // The result is opened with the kit's classes instead of the engine's, so the count rests
        // on what the file contains.
        ASSERT_TRUE(KvOpenSave::Open(KvStringA(target), nullptr, cut, error, 64, true, nullptr, false, true, true));
        OdDbBlockTablePtr table = cut->getBlockTableId().safeOpenObject();
        // The cut entities are looked for in the block named by the clip data, not in the model
        // space of the new drawing.
        OdDbBlockTableRecordPtr block = table->getAt(OdString(clip.blockName.c_str(), CP_ANSI_1252)).safeOpenObject();
        size_t dimensions = 0;
        for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
            dimensions += it->entity()->isKindOf(OdDbDimension::desc()) ? 1 : 0;
        EXPECT_EQ(dimensions, window.dimensions) << window.first.x;
    }
}

// The ids of the entities of every dimension's block, by the dimension's id.
std::map<TbDbObjectId, std::vector<TbDbObjectId>> dimensionBlocksOf(TbDbDatabase& database)
{
    // Keyed by object id and holding object ids, so two results can be compared only if they come
    // from the same database, here before and after drawing.
    std::map<TbDbObjectId, std::vector<TbDbObjectId>> blocks;
    TbDbSymbolTablePointer<TbDbBlockTable> table(&database, TbDb::kForRead);
    TbDbBlockTableIterator* rawTable = nullptr;
    if (table.openStatus() != Kcad::eOk || table->newIterator(rawTable) != Kcad::eOk)
        return blocks;
    std::unique_ptr<TbDbBlockTableIterator> records(rawTable);
    // Used for two purposes: to list the entities of each block record, and to list those of the
    // block a dimension refers to. A block that cannot be opened gives an empty list.
    const auto entitiesOf = [](TbDbObjectId blockId) {
        std::vector<TbDbObjectId> ids;
        TbDbObjectPointer<TbDbBlockTableRecord> block(blockId, TbDb::kForRead);
        TbDbBlockTableRecordIterator* raw = nullptr;
        if (block.openStatus() != Kcad::eOk || block->newIterator(raw, true, true) != Kcad::eOk)
            return ids;
        std::unique_ptr<TbDbBlockTableRecordIterator> it(raw);
        for (; !it->done(); it->step(true, true)) {
            TbDbObjectId id;
            it->getEntityId(id);
            ids.push_back(id);
        }
        return ids;
    };
    for (; !records->done(); records->step()) {
        TbDbObjectId recordId;
        records->getRecordId(recordId);
        // The lambda returns a finished list, so the block record is closed again before its
        // entities are opened one by one.
        for (const TbDbObjectId& id : entitiesOf(recordId)) {
            // Opening through a pointer typed for dimensions doubles as the filter: for an entity
            // of another class the status is not eOk and it is passed over.
            TbDbObjectPointer<TbDbDimension> dimension(id, TbDb::kForRead);
            if (dimension.openStatus() == Kcad::eOk)
                blocks[id] = entitiesOf(dimension->dimBlockId());
        }
    }
    return blocks;
}

// Drawing a dimension read from a drawing shows the block it was read with: nothing is rebuilt.
TEST_F(DimensionWebCorpusTest, DrawingAReadDimensionKeepsItsBlock)
{
    for (const char* drawing :
        { "acadsharp/sample_AC1009_ascii.dxf", "libredwg/2000/entities-2d.dxf", "libredwg/r11/entities-2d.dxf" }) {
        SCOPED_TRACE(drawing);
        const std::string path = bridgetest::CorpusFile(drawing);
        if (path.empty())
            GTEST_SKIP() << "shared drawings not present";
        TbDbDatabase* source = read(path);
        ASSERT_NE(source, nullptr);
        // Taken before anything is drawn, as the state the drawing must leave untouched.
        const auto before = dimensionBlocksOf(*source);
        ASSERT_FALSE(before.empty());
        for (const auto& [id, entities] : before) {
            // An empty list means that the dimension's block could not be opened or holds nothing,
            // and then there would be nothing to show.
            EXPECT_FALSE(entities.empty());
            RecordingWorldDraw draw;
            TbDbObjectPointer<TbDbDimension> dimension(id, TbDb::kForRead);
            // The dimension is open for reading only. The recorder is new for each dimension, so
            // the calls checked next come from this one alone.
            EXPECT_TRUE(dimension->worldDraw(&draw));
            EXPECT_FALSE(draw.recordedGeometry().calls.empty());
        }
        // Ids are compared rather than counts: a rebuild that replaced the entities by equally
        // many new ones would keep the count but change the ids. The last dimension was closed at
        // the end of its loop pass.
        EXPECT_EQ(dimensionBlocksOf(*source), before);
    }
}

// The pairs of a DXF text, code and value trimmed.
std::vector<std::pair<int, std::string>> dxfPairs(const std::string& path)
{
    // A DXF text alternates between a line with a group code and a line with its value. Binary
    // mode leaves a carriage return at the end of a line, which trim removes: "  0\r" becomes "0".
    std::ifstream in(path, std::ios::binary);
    std::vector<std::pair<int, std::string>> pairs;
    std::string code;
    std::string value;
    const auto trim = [](std::string text) {
        const size_t first = text.find_first_not_of(" \r\t");
        const size_t last = text.find_last_not_of(" \r\t");
        // A line of blanks only has no first character to keep and gives an empty string; without
        // this test substr would throw on npos.
        return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    };
    // Both lines must be there, so a last code without a value is dropped. A code line that is not
    // a number would be read as 0.
    while (std::getline(in, code) && std::getline(in, value))
        pairs.emplace_back(std::atoi(trim(code).c_str()), trim(value));
    return pairs;
}

// A dimension made in the engine and drawn gets a regenerated block; written to DXF, that block is
// an anonymous block the dimension refers to.
TEST_F(DimensionWebCorpusTest, ARegeneratedBlockIsWrittenAsAnAnonymousBlock)
{
    // Local to the test instead of kept in m_databases; it is destroyed when the body ends, before
    // TearDown shuts the engine down.
    TbDbDatabase database;
    TbDbObjectId id;
    {
        auto* dimension = new TbDbRotatedDimension(
            0.0, TbGePoint3d(0, 0, 0), TbGePoint3d(10, 0, 0), TbGePoint3d(5, 2, 0), nullptr, TbDbObjectId());
        TbDbObjectPointer<TbDbBlockTableRecord> space(database.modelSpace(), TbDb::kForWrite);
        // From here on the database owns the dimension, so it is closed and not deleted. The inner
        // scope also closes the model space before the dimension is opened again for drawing.
        ASSERT_EQ(space->appendAcDbEntity(id, dimension), Kcad::eOk);
        dimension->close();
    }
    KvStringA blockName;
    {
        TbDbObjectPointer<TbDbDimension> dimension(id, TbDb::kForRead);
        RecordingWorldDraw draw;
        // Drawing is what gives this new dimension its block, so dimBlockId() must be read after
        // this call.
        dimension->worldDraw(&draw);
        blockName = KrxDbgUtils::getSymbolTableRecordName(dimension->dimBlockId(), true);
        // Something to show, as long as the generator of the kind adds nothing yet.
        TbDbObjectPointer<TbDbBlockTableRecord> block(dimension->dimBlockId(), TbDb::kForWrite);
        auto* line = new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(10, 0, 0));
        ASSERT_EQ(block->appendAcDbEntity(line), Kcad::eOk);
        line->close();
    }
    // rfind with position 0 tests only the start of the string, so this asks whether the name
    // begins with *UKV.
    ASSERT_EQ(blockName.rfind("*UKV", 0), 0u);
    const std::string target = m_folder + "/regenerated.dxf";
    ASSERT_EQ(database.saveAs(target.c_str(), nullptr, nullptr, TbDb::TbDbDwgVersion(23), TbDb::kDxf), 0);

    OdDbDatabasePtr back;
    KvStringA error;
    ASSERT_TRUE(KvOpenSave::Open(KvStringA(target), nullptr, back, error, 64, true, nullptr, false, true, true)) << error;
    OdDbBlockTablePtr table = back->getBlockTableId().safeOpenObject();
    OdDbBlockTableRecordPtr space = table->getAt(OdString(L"*Model_Space")).safeOpenObject();
    std::string written;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
        // The cast gives a null pointer for an entity that is not a dimension.
        OdDbDimensionPtr dimension = OdDbDimension::cast(it->entity());
        if (dimension.isNull())
            continue;
        OdDbBlockTableRecordPtr block = dimension->dimBlockId().safeOpenObject();
        // Stays empty if no dimension is found in model space, so the prefix check after the loop
        // fails in that case too.
        written = KvOdString(block->getName());
        EXPECT_TRUE(block->isAnonymous());
        OdDbObjectIteratorPtr entities = block->newIterator();
        EXPECT_FALSE(entities->done());
    }
    ASSERT_EQ(written.rfind("*U", 0), 0u) << written;
    // The BLOCK record of the file carries the anonymous flag.
    const auto pairs = dxfPairs(target);
    bool flagged = false;
    for (size_t i = 0; i + 1 < pairs.size(); ++i) {
        // The whole value is compared, so BLOCK_RECORD and other types that merely start the same
        // way do not match.
        if (pairs[i] != std::make_pair(0, std::string("BLOCK")))
            continue;
        std::string name;
        int flags = 0;
        // Collects name and flags up to the next pair with code 0, which starts another record.
        // The comparison waits until both are in, so their order in the file does not matter.
        for (size_t j = i + 1; j < pairs.size() && pairs[j].first != 0; ++j) {
            if (pairs[j].first == 2)
                name = pairs[j].second;
            if (pairs[j].first == 70)
                flags = std::atoi(pairs[j].second.c_str());
        }
        if (name == written)
            flagged = (flags & 1) != 0;
    }
    EXPECT_TRUE(flagged) << written;
}

} // namespace
