// Drawings of release 14 name the arrow blocks of their dimensions (in dimension styles, the header
// and dimension overrides); the files written from them refer to those blocks by handle and keep
// them, with the arrows the dimensions draw.
#include "DwgReadSupport.h"
#include "DxfTestFiles.h"
#include "DxfWriteSupport.h"

#include "kit/db/OdDbArrowBlocks.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDimStyleTable.h"
#include "kit/db/OdDbDimStyleTableRecord.h"
#include "kit/db/OdDbDimValues.h"
#include "kit/db/OdDbDimension.h"
#include "kit/db/OdDbDxfUtil.h"
#include "kit/db/OdDbLeader.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbPolyline.h"
#include "kit/runtime/OdAnsiString.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

std::string Narrow(const OdString& s)
{
    return OdAnsiString(s, CP_UTF_8).c_str();
}

OdDbObjectId Block(OdDbDatabase* db, const wchar_t* name)
{
    return OdDbDxfUtil::findRecord(db->getBlockTableId(), name);
}

// The id must be that of an existing block record, because the cast result is used without a null
// test. Entities come in the block's own order.
std::vector<OdDbEntityPtr> EntitiesOf(OdDbObjectId blockId)
{
    std::vector<OdDbEntityPtr> out;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject().get());
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
        out.push_back(it->entity());
    return out;
}

// Returns the first dimension in model space, or null when there is none; the cast gives null for
// entities of other classes, which passes over them.
OdDbDimensionPtr TheDimension(OdDbDatabase* db)
{
    for (const OdDbEntityPtr& e : EntitiesOf(db->getModelSpaceId()))
        if (OdDbDimensionPtr dimension = OdDbDimension::cast(e.get()); !dimension.isNull())
            return dimension;
    return OdDbDimensionPtr();
}

// What the drawing holds of its arrows, by block name.
void ExpectArrows(OdDbDatabase* db)
{
    // The block the style names, as the file holds it: a wide tick.
    const OdDbObjectId archTick = Block(db, L"_ArchTick");
    // A failed ASSERT leaves only this function, so the calling test goes on to its next version.
    // The macro also requires a function that returns void.
    ASSERT_FALSE(archTick.isNull());
    const std::vector<OdDbEntityPtr> tick = EntitiesOf(archTick);
    ASSERT_EQ(tick.size(), 1u);
    OdDbPolylinePtr polyline = OdDbPolyline::cast(tick[0].get());
    ASSERT_FALSE(polyline.isNull());
    // This is an exact comparison of doubles, so the width has to come through each written format
    // without rounding.
    EXPECT_EQ(polyline->getConstantWidth(), 0.15);
    OdDbDimStyleTableRecordPtr arch
        = OdDbDimStyleTableRecord::cast(OdDbDxfUtil::findRecord(db->getDimStyleTableId(), L"ARCH").openObject().get());
    ASSERT_FALSE(arch.isNull());
    // The style and the header must both lead to the very record found by name, not to a second
    // block of the same shape.
    EXPECT_EQ(arch->dimblk(), archTick);
    EXPECT_EQ(db->dimblk(), archTick);

    // Built-in arrows named without their blocks: blocks of their shape.
    const OdDbObjectId oblique = Block(db, L"_Oblique");
    ASSERT_FALSE(oblique.isNull());
    EXPECT_EQ(db->dimblk1(), oblique);
    ASSERT_EQ(EntitiesOf(oblique).size(), 1u);
    EXPECT_FALSE(OdDbLine::cast(EntitiesOf(oblique)[0].get()).isNull());
    const OdDbObjectId dot = Block(db, L"_Dot");
    ASSERT_FALSE(dot.isNull());
    EXPECT_FALSE(EntitiesOf(dot).empty());

    // The dimension: its arrows inserts of the tick, its override of the second arrow by handle.
    OdDbDimensionPtr dimension = TheDimension(db);
    ASSERT_FALSE(dimension.isNull());
    // Counts the inserts in the dimension's own block that refer to the tick, one for each end.
    // This is independent of the override checked below, which names the dot for the second arrow
    // while the block still shows two ticks.
    int ticks = 0;
    for (const OdDbEntityPtr& e : EntitiesOf(dimension->dimBlockId()))
        if (OdDbBlockReferencePtr insert = OdDbBlockReference::cast(e.get()); !insert.isNull())
            ticks += insert->blockTableRecord() == archTick ? 1 : 0;
    EXPECT_EQ(ticks, 2);
    // Among the dimension variables, 7 is the second arrow by name and 344 the same arrow by
    // handle. The name must be gone once the handle stands in its place.
    EXPECT_TRUE(odDbDimOverride(*dimension, 7).isNull());
    const OdResBufPtr second = odDbDimOverride(*dimension, 344);
    ASSERT_FALSE(second.isNull());
    // 1005 is the extended-data code for a handle, so the value is compared with the handle of the
    // dot block.
    EXPECT_EQ(second->restype(), 1005);
    EXPECT_EQ(second->getHandle(), dot.getHandle());
    // An override that has nothing to do with arrow blocks must survive the change from name to
    // handle.
    const OdResBufPtr size = odDbDimOverride(*dimension, 41);
    ASSERT_FALSE(size.isNull());
    EXPECT_EQ(size->getDouble(), 0.25);
}

} // namespace

TEST(ArrowBlocksByName, Release14DrawingKeepsItsArrowBlocksInDxfAndDwg)
{
    const std::string path = std::string(KV_TEST_DATA_DIR) + "/dxf/r14_dimension_arrow_block_by_name.dxf";
    const std::string source = dxftest::readFile(path);
    ASSERT_FALSE(source.empty()) << path;
    OdStaticRxObject<dxftest::LogServices> log;
    OdDbDatabasePtr db = dxftest::readDxf(source, &log);
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    {
        // Checking the drawing before anything is written separates a reading failure from a
        // writing one.
        SCOPED_TRACE("as read");
        ExpectArrows(db);
    }
    bool hasEzdxf = false;
    const std::string python = dxftest::pythonWithEzdxf(hasEzdxf);
    // Every round writes from the same db, so a writer that altered the drawing would show up in
    // the versions after it.
    for (const dxftest::WrittenVersion& version : dxftest::writtenVersions()) {
        {
            // The inner braces end this trace before the DWG part, so a failure there does not
            // carry the DXF label.
            SCOPED_TRACE(std::string("DXF ") + version.name);
            const std::string dxf = dxftest::writeDxf(db, version.version);
            // The database returned by readDxf is a temporary that lives until the end of this
            // statement, which covers the whole check.
            ExpectArrows(dxftest::readDxf(dxf));
            if (hasEzdxf) {
                // The process id in the name keeps test programs running at the same time from
                // overwriting each other's file.
                const std::string out = ::testing::TempDir() + "arrows_" + std::to_string(getpid()) + ".dxf";
                // The stream is a temporary, closed at the end of the statement, so the file is
                // complete before the audit opens it.
                std::ofstream(out, std::ios::binary) << dxf;
                EXPECT_EQ(dxftest::ezdxfAuditErrors(python, out), "");
                std::remove(out.c_str());
            }
        }
        SCOPED_TRACE(std::string("DWG ") + version.name);
        ExpectArrows(dwgtest::readDwg(dwgtest::writeDwg(db, version.version)));
    }
}

TEST(ArrowBlocksByName, BuiltInNamesGiveBlocksOfTheirShapeAndOthersNone)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->initialize();
    // A built-in name counts with or without the leading underscore and in any case.
    for (const wchar_t* name : { L"ARCHTICK", L"_archtick", L"Oblique", L"_DatumFilled", L"_None" })
        EXPECT_TRUE(odDbIsBuiltInArrow(name)) << Narrow(name);
    for (const wchar_t* name : { L"", L".", L"MyArrow", L"_Closedfilled" })
        EXPECT_FALSE(odDbIsBuiltInArrow(name)) << Narrow(name);
    // The first call makes the block and returns its id. The second spelling, with underscore and
    // other capitals, must lead to the same record.
    const OdDbObjectId tick = odDbResolveArrowBlock(*db, L"ARCHTICK");
    ASSERT_FALSE(tick.isNull());
    EXPECT_EQ(odDbResolveArrowBlock(*db, L"_ArchTick"), tick); // found again, not made twice
    EXPECT_EQ(EntitiesOf(tick).size(), 1u);
    // _NONE is a built-in arrow whose block exists but has no entities, whereas the unknown name
    // below gives a null id and no block.
    EXPECT_TRUE(EntitiesOf(odDbResolveArrowBlock(*db, L"_NONE")).empty());
    EXPECT_TRUE(odDbResolveArrowBlock(*db, L"MyArrow").isNull());
    EXPECT_TRUE(odDbResolveArrowBlock(*db, L".").isNull());
}

TEST(ArrowBlocksByName, Release14DwgLeaderKeepsItsArrowBlock)
{
    // The leader of this drawing overrides its arrow by name ("OPEN30"); the drawing holds _OPEN30.
    const std::string bytes = dwgtest::corpusBytes("libredwg/r14/Leader.dwg");
    if (bytes.empty())
        GTEST_SKIP() << "no shared drawings";
    // Shared by the three stages below, so the drawing as read and both written copies meet the
    // same conditions.
    const auto expectArrow = [](OdDbDatabase* db) {
        const OdDbObjectId open30 = Block(db, L"_OPEN30");
        ASSERT_FALSE(open30.isNull());
        EXPECT_FALSE(EntitiesOf(open30).empty());
        OdDbLeaderPtr leader;
        for (const OdDbEntityPtr& e : EntitiesOf(db->getModelSpaceId()))
            if (leader.isNull())
                leader = OdDbLeader::cast(e.get());
        ASSERT_FALSE(leader.isNull());
        // As with the dimension above, the entry by name (5) must be gone and the one by handle
        // (342) must point to the block.
        EXPECT_TRUE(odDbDimOverride(*leader, 5).isNull());
        const OdResBufPtr arrow = odDbDimOverride(*leader, 342);
        ASSERT_FALSE(arrow.isNull());
        EXPECT_EQ(arrow->getHandle(), open30.getHandle());
    };
    OdDbDatabasePtr db = dwgtest::readDwg(bytes);
    {
        SCOPED_TRACE("as read");
        expectArrow(db);
    }
    SCOPED_TRACE("DXF");
    // Both copies are written from the drawing first read, not one from the other, so a fault in
    // one format does not affect the other.
    expectArrow(dxftest::readDxf(dxftest::writeDxf(db, OdDb::kDHL_1015)));
    SCOPED_TRACE("DWG");
    expectArrow(dwgtest::readDwg(dwgtest::writeDwg(db, OdDb::kDHL_1015)));
}
