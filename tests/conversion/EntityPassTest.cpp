/*
 * Tests how entities cross between a kit database and an engine database in both directions.
 * Reading tests build or load kit drawings, run a whole Od2Tb and look up the results by record or
 * handle. Writing tests run the block table's Tb2Od first, because it pairs the records the entity
 * pass then fills, and call CloseObjects before they look at the kit side. Handles are the thread
 * through it all: an entity keeps its handle on the way, so both sides can be matched without
 * relying on names or positions. The tests on shared drawings skip themselves when the folder is
 * absent.
 */
#include "ConversionTestSupport.h"

#include "conversion/EntityCreator.h"
#include "conversion/KvFileTool.h"
#include "conversion/KvOdString.h"
#include "conversion/KvOptBlockTable.h"
#include "conversion/KvOptBlockTableRecordEntity.h"
#include "conversion/KvOptDatabase.h"
#include "conversion/ProtocolExtension.h"
#include "database/core/KvDabebaseSystemVariable.h"
#include "database/core/KvTbut.h"
#include "database/core/KvToolFunctions.h"
#include "database/core/TbCmColor.h"
#include "database/core/TbDbDictionary.h"
#include "database/core/TbDbGroup.h"
#include "database/core/TbDbObjectIterator.h"
#include "database/curves/TbDbPolyline.h"
#include "database/entities/TbDbArc.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbCircle.h"
#include "database/entities/TbDbEllipse.h"
#include "database/entities/TbDbLine.h"
#include "database/entities/TbDbPoint.h"
#include "database/entities/TbDbSolid.h"
#include "database/entities/TbDbTrace.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordImp.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "database/tables/TbDbViewport.h"
#include "kit/db/OdDb2dPolyline.h"
#include "kit/db/OdDb2dVertex.h"
#include "kit/db/OdDbArc.h"
#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbCircle.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbEllipse.h"
#include "kit/db/OdDbGroup.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbObjectIterator.h"
#include "kit/db/OdDbPoint.h"
#include "kit/db/OdDbRegAppTable.h"
#include "kit/db/OdDbSolid.h"
#include "kit/db/OdDbSortentsTable.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/db/OdDbTrace.h"
#include "kit/db/OdDbViewport.h"
#include "kit/db/OdDbXrecord.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

class EntityPassTest : public ConversionTest {
protected:
    // Adds an upright line of length 1 at the given x. The id returned carries the handle by which
    // the tests find the engine's copy.
    OdDbObjectId addKitLine(OdDbObjectId recordId, double x)
    {
        OdDbBlockTableRecordPtr record = recordId.safeOpenObject(OdDb::kForWrite);
        OdDbLinePtr line = OdDbLine::createObject();
        line->setDatabaseDefaults(odDatabase);
        line->setStartPoint(OdGePoint3d(x, 0, 0));
        line->setEndPoint(OdGePoint3d(x, 1, 0));
        return record->appendOdDbEntity(line);
    }

    // The context is gone when this returns, so the tests look at both databases after the
    // conversion has let go of them.
    bool read()
    {
        KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
        std::set<KvStringA> names;
        return context.Od2Tb(names, Kcad::kReadContentStandard, nullptr);
    }

    // The entities of an engine record in the order they were appended.
    std::vector<TbDbObjectId> engineEntities(TbDbObjectId recordId)
    {
        std::vector<TbDbObjectId> ids;
        TbDbObject* object = nullptr;
        // A record that cannot be opened gives an empty list, which the callers' size checks turn
        // into a failure.
        if (Kv::tbdbOpenTbDbObject(object, recordId, TbDb::kForRead) != Kcad::eOk)
            return ids;
        auto* record = static_cast<TbDbBlockTableRecord*>(object);
        TbDbBlockTableRecordIterator* raw = nullptr;
        record->newIterator(raw, true, true);
        // newIterator hands over a raw pointer that the caller must delete.
        std::unique_ptr<TbDbBlockTableRecordIterator> it(raw);
        // The loop filters nothing itself; a caller that wants only live entities checks the erase
        // state of each id.
        for (it->start(false, true); !it->done(); it->step(false, true)) {
            TbDbObjectId id;
            it->getEntityId(id);
            ids.push_back(id);
        }
        record->close();
        return ids;
    }

    // Looks a block up by name. The caller checks the id for null before using it.
    TbDbObjectId engineRecord(const char* name)
    {
        TbDbBlockTable* table = nullptr;
        database->getSymbolTable(table, TbDb::kForRead);
        TbDbObjectId id;
        table->getAt(name, id);
        table->close();
        return id;
    }

    // Gives 0 for an id that cannot be opened, a null one included. The tests use that as "nothing
    // there", for example for a viewport without a clip entity.
    uint64_t engineHandle(TbDbObjectId id)
    {
        TbDbObject* object = nullptr;
        if (Kv::tbdbOpenTbDbObject(object, id, TbDb::kForRead) != Kcad::eOk)
            return 0;
        const uint64_t handle = handleOf(object);
        // Closed before returning, so a later open of the same object is not hindered by this one.
        object->close();
        return handle;
    }
};

} // namespace

TEST_F(EntityPassTest, ColoursCrossByTheirTables)
{
    // Sets the raw value directly: the top byte is the method, the lower three are red, green and
    // blue, so methods can be tried that no setter is used for.
    auto engine = [](uint32_t value) {
        TbCmColor colour;
        colour.value = value;
        return colour;
    };
    // One expected crossing; an index of -1 means that the index is not compared.
    struct Row {
        uint32_t value;
        OdCmEntityColor::ColorMethod method;
        int index;
    };
    // In the first row the components FF, 00, 00 must come out as colour index 1. The last four
    // rows carry 01, 02, 03 under top bytes for which the result must still be an ordinary colour
    // by components.
    const Row writing[] = {
        { 0x03FF0000, OdCmEntityColor::kByACI, 1 },
        { 0x03010203, OdCmEntityColor::kByColor, -1 },
        { 0x01000000, OdCmEntityColor::kByLayer, -1 },
        { 0x02000000, OdCmEntityColor::kByBlock, -1 },
        { 0x06000000, OdCmEntityColor::kForeground, -1 },
        { 0x09000000, OdCmEntityColor::kNone, -1 },
        { 0x00010203, OdCmEntityColor::kByColor, -1 },
        { 0x05010203, OdCmEntityColor::kByColor, -1 },
        { 0x07010203, OdCmEntityColor::kByColor, -1 },
        { 0x08010203, OdCmEntityColor::kByColor, -1 },
    };
    for (const Row& row : writing) {
        SCOPED_TRACE(row.value);
        const OdCmColor colour = Tool::AcCmColor2OdCmColor(engine(row.value));
        EXPECT_EQ(colour.colorMethod(), row.method);
        if (row.index >= 0) {
            EXPECT_EQ(colour.colorIndex(), row.index);
        }
        if (row.method == OdCmEntityColor::kByColor) {
            // The value ends in 01, 02, 03, so red is 1 and blue is 3; exchanged ends would show
            // here.
            EXPECT_EQ(colour.red(), 1);
            EXPECT_EQ(colour.blue(), 3);
        }
    }
    TbCmColor byIndex;
    byIndex.setColorIndex(5);
    // Swaps only the top byte for 4 and keeps the lower 24 bits, where setColorIndex left the
    // index. The index must cross unchanged as 5.
    byIndex.value = (byIndex.value & 0x00FFFFFF) | (4u << 24);
    EXPECT_EQ(Tool::AcCmColor2OdCmColor(byIndex).colorIndex(), 5);
}

TEST_F(EntityPassTest, ReadingReusesSpacesAndKeepsDrawOrderAndHandles)
{
    // The engine's model space holds an entity that the reading erases.
    const TbDbObjectId modelSpace = database->modelSpace();
    {
        TbDbObject* object = nullptr;
        ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, modelSpace, TbDb::kForWrite), Kcad::eOk);
        auto* line = new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 1, 0));
        static_cast<TbDbBlockTableRecord*>(object)->appendAcDbEntity(line);
        // Line and record are closed before the read, which has to change this very space and
        // erase the line.
        line->close();
        object->close();
    }
    // Kept from before the read, because afterwards the list also holds what the read appended.
    const TbDbObjectId old = engineEntities(modelSpace).front();

    const OdDbObjectId e1 = addKitLine(odDatabase->getModelSpaceId(), 1);
    const OdDbObjectId e2 = addKitLine(odDatabase->getModelSpaceId(), 2);
    const OdDbObjectId e3 = addKitLine(odDatabase->getModelSpaceId(), 3);
    {
        OdDbBlockTableRecordPtr record = odDatabase->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        OdDbSortentsTablePtr sortents = record->getSortentsTable(true);
        OdDbObjectIdArray order;
        // Only e3 and e1 are named. They trade places among the three, so the order to expect is
        // e3, e2, e1.
        order.append(e3);
        order.append(e1);
        sortents->setRelativeDrawOrder(order);
    }
    // A circle with a reversed normal and an arc, in an anonymous block.
    OdDbObjectId anonymous;
    {
        OdDbBlockTablePtr table = odDatabase->getBlockTableId().safeOpenObject(OdDb::kForWrite);
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(L"*U12");
        anonymous = table->add(block);
        OdDbCirclePtr circle = OdDbCircle::createObject();
        circle->setDatabaseDefaults(odDatabase);
        // A reversed normal turns the circle's own coordinate system over. If the centre were
        // taken in that system, its z of 3 would come out as -3.
        circle->setNormal(OdGeVector3d(0, 0, -1));
        circle->setCenter(OdGePoint3d(1, 2, 3));
        circle->setRadius(4);
        block->appendOdDbEntity(circle);
        OdDbArcPtr arc = OdDbArc::createObject();
        arc->setDatabaseDefaults(odDatabase);
        arc->setCenter(OdGePoint3d(5, 5, 0));
        arc->setRadius(2);
        arc->setStartAngle(0.5);
        arc->setEndAngle(2.5);
        block->appendOdDbEntity(arc);
        // A stray object in the record: passed over.
        OdDbXrecordPtr stray = OdDbXrecord::createObject();
        // The stray is owned by the block without being an entity, so the block must arrive with
        // two entities, not three.
        const OdDbObjectId strayId = odDatabase->addOdDbObject(stray, block->objectId());
        (void)strayId;
    }
    const OdUInt64 anonymousName = 0;
    (void)anonymousName;

    ASSERT_TRUE(read());
    EXPECT_EQ(database->modelSpace(), modelSpace) << "model space is reused";
    EXPECT_TRUE(old.isObjectEraseSataus()) << "what it held is erased";

    // Draw order first, then the rest in record order; each line once, under its kit handle.
    const std::vector<TbDbObjectId> lines = engineEntities(modelSpace);
    std::vector<uint64_t> handles;
    for (const TbDbObjectId& id : lines) {
        // The erased line from before the read may still be listed, so it is left out by its erase
        // state.
        if (!id.isObjectEraseSataus())
            handles.push_back(engineHandle(id));
    }
    // The kit's full draw order: e3 and e1 exchanged their places, e2 stays between them.
    std::vector<uint64_t> drawOrder;
    {
        // The expected order is asked of the kit, so the test follows the kit's own rule for
        // entities that setRelativeDrawOrder did not name.
        OdDbBlockTableRecordPtr record = odDatabase->getModelSpaceId().safeOpenObject();
        OdDbObjectIdArray order;
        record->getSortentsTable(false)->getFullDrawOrder(order);
        for (OdDbObjectIdArray::size_type i = 0; i < order.size(); ++i)
            drawOrder.push_back(OdUInt64(order[i].getHandle()));
    }
    EXPECT_EQ(drawOrder.front(), OdUInt64(e3.getHandle()));
    EXPECT_EQ(handles, drawOrder);
    // Compared as a set too, which shows that the handles are those of the three added lines and
    // not merely equal to what the kit listed.
    EXPECT_EQ(std::set<uint64_t>(handles.begin(), handles.end()),
        (std::set<uint64_t> { OdUInt64(e1.getHandle()), OdUInt64(e2.getHandle()), OdUInt64(e3.getHandle()) }));

    const TbDbObjectId block = engineRecord("*U12");
    ASSERT_FALSE(block.isNull());
    // The anonymous block must keep its name as written and its handle; references find it by
    // these.
    EXPECT_EQ(engineHandle(block), OdUInt64(anonymous.getHandle()));
    const std::vector<TbDbObjectId> inBlock = engineEntities(block);
    ASSERT_EQ(inBlock.size(), 2u);
    TbDbObject* object = nullptr;
    // Within a block without a draw order the entities come in the order they were appended: the
    // circle first, then the arc.
    ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, inBlock[0], TbDb::kForRead), Kcad::eOk);
    ASSERT_TRUE(object->isKindOf(TbDbCircle::desc()));
    // The static_cast is covered by the kind assertion just above it, which ends the test for any
    // other class.
    auto* circle = static_cast<TbDbCircle*>(object);
    EXPECT_EQ(circle->normal().z, -1.0);
    EXPECT_EQ(circle->radius(), 4.0);
    EXPECT_NEAR(circle->center().z, 3.0, 1e-12);
    object->close();
    ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, inBlock[1], TbDb::kForRead), Kcad::eOk);
    ASSERT_TRUE(object->isKindOf(TbDbArc::desc()));
    EXPECT_EQ(static_cast<TbDbArc*>(object)->startAngle(), 0.5);
    EXPECT_EQ(static_cast<TbDbArc*>(object)->endAngle(), 2.5);
    object->close();
}

TEST_F(EntityPassTest, UnmappedLayersTakeTheSavedCurrentLayer)
{
    addKitLine(odDatabase->getModelSpaceId(), 1);
    ASSERT_TRUE(read());
    const std::vector<TbDbObjectId> lines = engineEntities(database->modelSpace());
    // Stops the test before lines[0] is used on an empty list.
    ASSERT_EQ(lines.size(), 1u);
    TbDbObject* object = nullptr;
    ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, lines[0], TbDb::kForRead), Kcad::eOk);
    // The expected layer is read from the engine database after the read, since that is the value
    // the fallback has to agree with.
    EXPECT_EQ(static_cast<TbDbEntity*>(object)->layerId(), database->clayer());
    object->close();
}

TEST_F(EntityPassTest, WritingKeepsOrderHandlesAndRegistersApplications)
{
    // Three engine lines in model space with draw orders 5, 1, 3 and extended data of two
    // applications on the first.
    std::vector<TbDbObjectId> ids;
    {
        TbDbObject* object = nullptr;
        ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, database->modelSpace(), TbDb::kForWrite), Kcad::eOk);
        auto* record = static_cast<TbDbBlockTableRecord*>(object);
        // The draw orders deliberately differ from the order of appending, so the two cannot be
        // mistaken for each other in the result. The x of each line equals its draw order.
        for (long order : { 5L, 1L, 3L }) {
            auto* line = new TbDbLine(TbGePoint3d(double(order), 0, 0), TbGePoint3d(double(order), 1, 0));
            TbDbObjectId id;
            record->appendAcDbEntity(id, line);
            Kv::SetEnityDrawOrder(line, order);
            if (order == 5) {
                // Code 1001 opens the section of an application, so this one chain holds two of
                // them: a string for the first and the integer 7 for the second. The closing 0
                // ends the argument list.
                resbuf* chain = Kv::tbutBuildList(1001, "APP_ONE", 1000, "a", 1001, "APP_TWO", 1070, 7, 0);
                line->setXData(chain);
                Kv::tbutRelRb(chain);
            }
            line->close();
            ids.push_back(id);
        }
        record->close();
    }

    KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
    // The direction is set before the first pass runs. From there the order is fixed: the block
    // table pass makes the pairs of records, the entity pass fills them, and CloseObjects ends the
    // work before the kit database is read.
    context.SetReading(false);
    ASSERT_TRUE(KvOptBlockTable(&context).Tb2Od());
    // The two lists run side by side: entry i of one is the counterpart of entry i of the other.
    // Lists of unequal length would mean a record without a partner.
    ASSERT_EQ(context.m_odBlockRecords.size(), context.m_tbBlockRecords.size());
    ASSERT_TRUE(KvOptBlockTableRecordEntity(&context).Tb2Od());
    context.CloseObjects();

    OdDbBlockTableRecordPtr modelSpace = odDatabase->getModelSpaceId().safeOpenObject();
    std::vector<OdDbObjectId> written;
    for (OdDbObjectIteratorPtr it = modelSpace->newIterator(); !it->done(); it->step())
        written.push_back(it->objectId());
    ASSERT_EQ(written.size(), 3u);
    // The record keeps the order of appending; the draw order is stored apart from it, in the
    // sortents table.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(OdUInt64(written[i].getHandle()), engineHandle(ids[i])) << "appended order and own handles";
    OdDbSortentsTablePtr sortents = modelSpace->getSortentsTable(false);
    ASSERT_FALSE(sortents.isNull());
    OdDbObjectIdArray order;
    sortents->getFullDrawOrder(order);
    ASSERT_EQ(order.size(), 3u);
    // The lines were given the orders 5, 1 and 3. Sorted that is 1, 3, 5, which are the second,
    // the third and the first line.
    EXPECT_EQ(order[0], written[1]);
    EXPECT_EQ(order[1], written[2]);
    EXPECT_EQ(order[2], written[0]);

    OdDbSymbolTablePtr apps = odDatabase->getRegAppTableId().safeOpenObject();
    // Extended data needs its application name in the kit's table of registered applications, and
    // both names occur only in the chain, so the entity pass must have added them.
    EXPECT_TRUE(apps->has(L"APP_ONE"));
    EXPECT_TRUE(apps->has(L"APP_TWO"));
    OdDbEntityPtr first = written[0].safeOpenObject();
    EXPECT_FALSE(first->xData(L"APP_TWO").isNull());
}

TEST_F(EntityPassTest, ACutWindowLeavesOutModelSpaceEntitiesOutside)
{
    {
        TbDbObject* object = nullptr;
        ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, database->modelSpace(), TbDb::kForWrite), Kcad::eOk);
        auto* record = static_cast<TbDbBlockTableRecord*>(object);
        // The first line runs from -50 to -40 and misses the window from 0 to 10. The second runs
        // from 5 to 15 and crosses its right edge.
        for (double x : { -50.0, 5.0 }) {
            auto* line = new TbDbLine(TbGePoint3d(x, 0, 0), TbGePoint3d(x + 10, 0, 0));
            record->appendAcDbEntity(line);
            line->close();
        }
        record->close();
    }
    IKvDwg::stuClipData clip;
    clip.type = 2;
    clip.firstCorner = TbGePoint3d(0, -1, 0);
    clip.secondCorner = TbGePoint3d(10, 1, 0);
    KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
    context.SetReading(false);
    // The context receives a pointer, and the block table pass writes the name of the block into
    // the same structure. That is why clip is declared first and outlives the context.
    context.SetClipData(&clip);
    ASSERT_TRUE(KvOptBlockTable(&context).Tb2Od());
    EXPECT_FALSE(clip.blockName.empty());
    ASSERT_TRUE(KvOptBlockTableRecordEntity(&context).Tb2Od());
    context.CloseObjects();

    OdDbBlockTablePtr table = odDatabase->getBlockTableId().safeOpenObject();
    // The cut entities go into a block of their own; its name is a narrow string and has to be
    // converted for the lookup.
    OdDbBlockTableRecordPtr cut = table->getAt(OdString(clip.blockName.c_str(), CP_ANSI_1252)).safeOpenObject();
    std::vector<OdDbEntityPtr> entities;
    for (OdDbObjectIteratorPtr it = cut->newIterator(); !it->done(); it->step())
        entities.push_back(it->entity());
    ASSERT_EQ(entities.size(), 1u) << "the line left of the window is not written";
    EXPECT_EQ(OdDbLinePtr(entities[0])->startPoint().x, 5.0) << "a crossing line is written whole";
    // The engine's model space stays mapped to the kit's model space, even though the entities
    // that were kept went to the other block.
    EXPECT_EQ(context.m_blockRecordsTb2Od[database->modelSpace()], odDatabase->getModelSpaceId());
}

// Every shared DXF drawing converts; the code page and handle seed cross, and every line and circle
// arrives under its handle with its geometry.
namespace {

// A cast to another class gives a null pointer, so this is a plain test of kind. The corpus test
// uses it to tell an entity that had to arrive from one of a kind it does not compare.
bool isSimpleKind(OdDbEntity* kit)
{
    return !OdDbLine::cast(kit).isNull() || !OdDbCircle::cast(kit).isNull() || !OdDbEllipse::cast(kit).isNull()
        || !OdDbPoint::cast(kit).isNull() || !OdDbSolid::cast(kit).isNull() || !OdDbTrace::cast(kit).isNull();
}

// The geometry of a kit entity of the simple kinds next to the engine entity it became; false
// for other kinds.
bool sameSimpleEntity(OdDbEntity* kit, TbDbObject* own)
{
    // The tolerance is 1e-9 for values up to 1 and grows with the size of a beyond that: for a
    // coordinate of 1000000 it is 0.001.
    auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a)); };
    auto samePoint = [&](const OdGePoint3d& a, const TbGePoint3d& b) {
        return near(a.x, b.x) && near(a.y, b.y) && near(a.z, b.z);
    };
    // The first matching kind decides and returns. If the engine object is of another class, the
    // expectation records the failure and the null check keeps the comparison from touching the
    // pointer.
    if (OdDbLinePtr line = OdDbLine::cast(kit); !line.isNull()) {
        auto* copy = dynamic_cast<TbDbLine*>(own);
        EXPECT_NE(copy, nullptr);
        return copy != nullptr && samePoint(line->startPoint(), copy->startPoint())
            && samePoint(line->endPoint(), copy->endPoint());
    }
    if (OdDbArcPtr arc = OdDbArc::cast(kit); !arc.isNull()) {
        auto* copy = dynamic_cast<TbDbArc*>(own);
        EXPECT_NE(copy, nullptr);
        return copy != nullptr && samePoint(arc->center(), copy->center()) && near(arc->radius(), copy->radius())
            && near(arc->startAngle(), copy->startAngle()) && near(arc->endAngle(), copy->endAngle());
    }
    if (OdDbCirclePtr circle = OdDbCircle::cast(kit); !circle.isNull()) {
        auto* copy = dynamic_cast<TbDbCircle*>(own);
        EXPECT_NE(copy, nullptr);
        return copy != nullptr && samePoint(circle->center(), copy->center()) && near(circle->radius(), copy->radius());
    }
    // The start angle is compared only for open ellipses: a read gives a closed one the range from
    // 0 to a whole turn, whatever its start was in the kit.
    if (OdDbEllipsePtr ellipse = OdDbEllipse::cast(kit); !ellipse.isNull()) {
        auto* copy = dynamic_cast<TbDbEllipse*>(own);
        EXPECT_NE(copy, nullptr);
        return copy != nullptr && samePoint(ellipse->center(), copy->center())
            && near(ellipse->majorAxis().length(), copy->majorAxis().length())
            && near(ellipse->radiusRatio(), copy->radiusRatio())
            && (ellipse->isClosed() || near(ellipse->startAngle(), copy->startAngle()));
    }
    if (OdDbPointPtr point = OdDbPoint::cast(kit); !point.isNull()) {
        auto* copy = dynamic_cast<TbDbPoint*>(own);
        EXPECT_NE(copy, nullptr);
        return copy != nullptr && samePoint(point->position(), copy->position());
    }
    OdDbSolidPtr solid = OdDbSolid::cast(kit);
    OdDbTracePtr trace = OdDbTrace::cast(kit);
    // Neither of the last two kinds: false here means "not compared", and the callers ask
    // isSimpleKind to tell that from a difference.
    if (solid.isNull() && trace.isNull())
        return false;
    bool same = true;
    // Solids and traces both have four corners, numbered 0 to 3, and share this loop. One
    // differing corner is enough to make the result false.
    for (int i = 0; i < 4; ++i) {
        OdGePoint3d expected;
        TbGePoint3d corner;
        if (!solid.isNull()) {
            solid->getPointAt(i, expected);
            auto* copy = dynamic_cast<TbDbSolid*>(own);
            EXPECT_NE(copy, nullptr);
            if (copy == nullptr)
                return false;
            copy->getPointAt(static_cast<unsigned short>(i), corner);
        } else {
            trace->getPointAt(i, expected);
            auto* copy = dynamic_cast<TbDbTrace*>(own);
            EXPECT_NE(copy, nullptr);
            if (copy == nullptr)
                return false;
            copy->getPointAt(static_cast<unsigned short>(i), corner);
        }
        same = same && samePoint(expected, corner);
    }
    return same;
}

} // namespace

TEST_F(EntityPassTest, EveryCorpusDrawingConverts)
{
    const auto files = corpusDxfFiles();
    // Without the shared drawings the loop below would pass without having checked anything, so
    // the test reports itself as skipped.
    if (files.empty())
        GTEST_SKIP() << "the shared drawings are absent";
    for (const auto& path : files) {
        SCOPED_TRACE(path.string());
        odDatabase = readDxfFile(path, &services());
        database = std::make_unique<TbDbDatabase>();
        // Taken before the read, so the comparison below is against the value the drawing came
        // with.
        const uint64_t seed = OdUInt64(odDatabase->handseed());
        ASSERT_TRUE(read());
        // No code page has this value, so a variable that was never filled in shows up in the
        // comparison.
        int codePage = -1;
        ASSERT_TRUE(database->GetInteriorData()->SysVar()->GetSysVar("DWGCODEPAGE", codePage));
        EXPECT_EQ(codePage, int(odDatabase->getDWGCODEPAGE()));
        // The next handle the engine hands out must lie above the drawing's seed; otherwise a new
        // object could take a handle that an object of the drawing already has.
        EXPECT_GT(database->GetInteriorData()->AllocHandle(), seed);
        std::vector<std::pair<uint64_t, TbDbObjectId>> converted;
        OdDbBlockTablePtr table = odDatabase->getBlockTableId().safeOpenObject();
        for (OdDbSymbolTableIteratorPtr records = table->newIterator(); !records->done(); records->step()) {
            OdDbBlockTableRecordPtr record = records->getRecordId().safeOpenObject();
            for (OdDbObjectIteratorPtr it = record->newIterator(); !it->done(); it->step()) {
                OdDbEntityPtr entity = it->entity();
                // An entity the iterator cannot open has nothing to be compared with.
                if (entity.isNull())
                    continue;
                const uint64_t handle = OdUInt64(entity->objectId().getHandle());
                // The lookup goes by handle alone, whichever record holds the entity on the engine
                // side.
                const TbDbObjectId id = engineIdOf(handle);
                TbDbObject* object = nullptr;
                if (id.isNull() || Kv::tbdbOpenTbDbObject(object, id, TbDb::kForRead) != Kcad::eOk) {
                    // Entities of other kinds may be missing; one of the simple kinds may not.
                    EXPECT_FALSE(isSimpleKind(entity.get())) << "handle " << handle << " did not arrive";
                    continue;
                }
                if (sameSimpleEntity(entity.get(), object)) {
                    // Remembered for the way back: only entities that arrived unchanged are asked
                    // for again after writing.
                    converted.emplace_back(handle, id);
                    const OdCmColor colour = entity->color();
                    // Only these colours are compared by index. A colour given by its components
                    // has no index of its own that would have to match.
                    if (colour.isByACI() || colour.isByLayer() || colour.isByBlock()) {
                        EXPECT_EQ(static_cast<TbDbEntity*>(object)->colorIndex(), entity->colorIndex())
                            << "handle " << handle;
                    }
                } else {
                    // False from the comparison also covers kinds it does not know, so the kind is
                    // asked for before this counts as a failure.
                    EXPECT_FALSE(isSimpleKind(entity.get())) << "handle " << handle << " changed on the way";
                }
                object->close();
            }
        }
        // Let go here because the kit database it belongs to is replaced in the next step.
        table.release();

        // Written by the block table and entity passes into a new kit database, every simple entity
        // comes back under its handle with its geometry.
        odDatabase = services().createDatabase(true, OdDb::kEnglish);
        // Nothing but the engine database is left of the drawing now, so whatever is found in the
        // new kit database came from there.
        KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
        context.SetReading(false);
        ASSERT_TRUE(KvOptBlockTable(&context).Tb2Od());
        ASSERT_TRUE(KvOptBlockTableRecordEntity(&context).Tb2Od());
        context.CloseObjects();
        for (const auto& [handle, id] : converted) {
            // openObject gives null for a handle that leads nowhere, and the cast passes the null
            // on, so the assertion covers both a lost entity and one of the wrong class.
            OdDbEntityPtr written = OdDbEntity::cast(odDatabase->getOdDbObjectId(OdDbHandle(handle)).openObject());
            ASSERT_FALSE(written.isNull()) << "handle " << handle << " was not written";
            TbDbObject* object = nullptr;
            ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, id, TbDb::kForRead), Kcad::eOk);
            // The same comparison as on the way in, now with the written kit entity against the
            // engine entity it was made from.
            EXPECT_TRUE(sameSimpleEntity(written.get(), object)) << "handle " << handle << " changed on writing";
            object->close();
        }
    }
}

TEST_F(EntityPassTest, PointsSolidsAndTracesCrossBothWays)
{
    // The corners go row by row, (0,0), (4,0), (0,3), (4,3), and not around the outline. No two
    // are alike, so any exchange is noticed.
    const OdGePoint3d corners[4] = { { 0, 0, 0 }, { 4, 0, 0 }, { 0, 3, 0 }, { 4, 3, 0 } };
    {
        OdDbBlockTableRecordPtr record = odDatabase->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        OdDbPointPtr point = OdDbPoint::createObject();
        point->setDatabaseDefaults(odDatabase);
        point->setPosition(OdGePoint3d(1, 2, 3));
        point->setEcsRotation(0.5);
        record->appendOdDbEntity(point);
        OdDbSolidPtr solid = OdDbSolid::createObject();
        solid->setDatabaseDefaults(odDatabase);
        OdDbTracePtr trace = OdDbTrace::createObject();
        trace->setDatabaseDefaults(odDatabase);
        // The trace gets the corners backwards, its first being (4,3). A converter that mixed up
        // the two entities, or sorted their corners, could not pass for both.
        for (int i = 0; i < 4; ++i) {
            solid->setPointAt(i, corners[i]);
            trace->setPointAt(i, corners[3 - i]);
        }
        record->appendOdDbEntity(solid);
        record->appendOdDbEntity(trace);
    }
    ASSERT_TRUE(read());
    const std::vector<TbDbObjectId> ids = engineEntities(database->modelSpace());
    ASSERT_EQ(ids.size(), 3u);
    TbDbObject* object = nullptr;
    ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, ids[0], TbDb::kForRead), Kcad::eOk);
    ASSERT_TRUE(object->isKindOf(TbDbPoint::desc()));
    EXPECT_EQ(static_cast<TbDbPoint*>(object)->position().z, 3.0);
    EXPECT_EQ(static_cast<TbDbPoint*>(object)->ecsRotation(), 0.5);
    object->close();
    // The ids follow the order of appending: 1 is the solid, 2 the trace.
    for (int which : { 1, 2 }) {
        ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, ids[which], TbDb::kForRead), Kcad::eOk);
        for (unsigned short i = 0; i < 4; ++i) {
            TbGePoint3d corner;
            if (which == 1)
                static_cast<TbDbSolid*>(object)->getPointAt(i, corner);
            else
                static_cast<TbDbTrace*>(object)->getPointAt(i, corner);
            // Undoes the reversal from above: corner 0 of the trace is compared with corners[3].
            const OdGePoint3d& expected = which == 1 ? corners[i] : corners[3 - i];
            EXPECT_EQ(corner.x, expected.x) << which << ' ' << i;
            EXPECT_EQ(corner.y, expected.y) << which << ' ' << i;
        }
        object->close();
    }

    // Written back into a new kit database, the corners keep their order.
    odDatabase = services().createDatabase(true, OdDb::kEnglish);
    // The engine database is the one that was just read, so this checks the whole way from kit to
    // engine and back.
    KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
    context.SetReading(false);
    ASSERT_TRUE(KvOptBlockTable(&context).Tb2Od());
    ASSERT_TRUE(KvOptBlockTableRecordEntity(&context).Tb2Od());
    context.CloseObjects();
    OdDbBlockTableRecordPtr modelSpace = odDatabase->getModelSpaceId().safeOpenObject();
    std::vector<OdDbEntityPtr> written;
    for (OdDbObjectIteratorPtr it = modelSpace->newIterator(); !it->done(); it->step())
        written.push_back(it->entity());
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(OdDbPointPtr(written[0])->position().y, 2.0);
    OdGePoint3d corner;
    // Corner 0 of the trace must still be (4,3,0), so x is 4; corner 2 of the solid is (0,3,0), so
    // y is 3.
    OdDbTracePtr(written[2])->getPointAt(0, corner);
    EXPECT_EQ(corner.x, corners[3].x);
    OdDbSolidPtr(written[1])->getPointAt(2, corner);
    EXPECT_EQ(corner.y, corners[2].y);
}

TEST_F(EntityPassTest, WritingCarriesNamesInTheChainsCodePageAndAppendsOnce)
{
    // An application name with GB2312 bytes, a refused linetype scale and an extension dictionary.
    const char name[] = "APP_\xd6\xd0";
    TbDbObjectId lineId;
    {
        TbDbObject* object = nullptr;
        ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, database->modelSpace(), TbDb::kForWrite), Kcad::eOk);
        auto* line = new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0));
        static_cast<TbDbBlockTableRecord*>(object)->appendAcDbEntity(lineId, line);
        // The name ends in two bytes that make one character in GB2312. It has to be converted
        // with the right code page to be found again on the kit side.
        resbuf* chain = Kv::tbutBuildList(1001, name, 1000, "x", 0);
        line->setXData(chain);
        Kv::tbutRelRb(chain);
        // A negative scale is not accepted on writing. The entity must be written all the same,
        // with the kit's default scale.
        line->setLinetypeScale(-1.0);
        // Gives the line an object of its own to be written along with it, which must not lead to
        // the line being appended a second time.
        line->createExtensionDictionary();
        line->close();
        object->close();
    }
    KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
    context.SetReading(false);
    ASSERT_TRUE(KvOptBlockTable(&context).Tb2Od());
    // Whatever the entity pass prints is caught and dropped, which keeps it out of the test's
    // output; the calls after the pass end the capture.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(KvOptBlockTableRecordEntity(&context).Tb2Od());
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    context.CloseObjects();

    OdDbSymbolTablePtr apps = odDatabase->getRegAppTableId().safeOpenObject();
    // Decoded as GB2312, the last two bytes become one character. Under another code page this
    // would be a different name, and the lookups below would fail.
    const OdString kitName(name, CP_GB2312);
    EXPECT_TRUE(apps->has(kitName));
    OdDbBlockTableRecordPtr modelSpace = odDatabase->getModelSpaceId().safeOpenObject();
    std::vector<OdDbEntityPtr> written;
    for (OdDbObjectIteratorPtr it = modelSpace->newIterator(); !it->done(); it->step())
        written.push_back(it->entity());
    ASSERT_EQ(written.size(), 1u) << "an entity with an extension dictionary is appended once";
    EXPECT_FALSE(written[0]->xData(kitName).isNull()) << "the extended data is kept";
    EXPECT_FALSE(written[0]->extensionDictionary().isNull());
    EXPECT_EQ(OdUInt64(written[0]->objectId().getHandle()), engineHandle(lineId));
    EXPECT_GT(written[0]->linetypeScale(), 0.0) << "a refused scale keeps the kit default";
}

TEST_F(EntityPassTest, EllipsesCrossWithTheirAngleRules)
{
    // A whole turn, 2 pi in radians.
    const double turn = 6.283185307179586;
    {
        OdDbBlockTableRecordPtr record = odDatabase->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        OdDbEllipsePtr closed = OdDbEllipse::createObject();
        closed->setDatabaseDefaults(odDatabase);
        // Starts at 1.0 and ends one whole turn later, so the ellipse is closed although it does
        // not start at 0. The normal is reversed as well.
        closed->set(OdGePoint3d(1, 2, 0), OdGeVector3d(0, 0, -1), OdGeVector3d(3, 0, 0), 0.5, 1.0, 1.0 + turn);
        record->appendOdDbEntity(closed);
        OdDbEllipsePtr arc = OdDbEllipse::createObject();
        arc->setDatabaseDefaults(odDatabase);
        // An open arc from 0.5 to 2.0, whose angles must cross untouched.
        arc->set(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d(0, 2, 0), 0.25, 0.5, 2.0);
        record->appendOdDbEntity(arc);
    }
    ASSERT_TRUE(read());
    std::vector<TbDbObjectId> ids = engineEntities(database->modelSpace());
    ASSERT_EQ(ids.size(), 2u);
    TbDbObject* object = nullptr;
    ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, ids[0], TbDb::kForRead), Kcad::eOk);
    ASSERT_TRUE(object->isKindOf(TbDbEllipse::desc()));
    auto* ellipse = static_cast<TbDbEllipse*>(object);
    // The start of 1.0 is given up: a closed ellipse arrives as 0 to 2 pi.
    EXPECT_EQ(ellipse->startAngle(), 0.0) << "a closed ellipse runs over the whole turn";
    EXPECT_EQ(ellipse->endAngle(), turn);
    EXPECT_EQ(ellipse->center(), TbGePoint3d(1, 2, 0));
    EXPECT_EQ(ellipse->normal(), TbGeVector3d(0, 0, -1));
    EXPECT_NEAR(ellipse->majorAxis().length(), 3.0, 1e-12);
    EXPECT_NEAR(ellipse->radiusRatio(), 0.5, 1e-12);
    object->close();
    ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, ids[1], TbDb::kForRead), Kcad::eOk);
    ellipse = static_cast<TbDbEllipse*>(object);
    EXPECT_EQ(ellipse->startAngle(), 0.5);
    EXPECT_EQ(ellipse->endAngle(), 2.0);
    EXPECT_EQ(ellipse->majorAxis(), TbGeVector3d(0, 2, 0));
    object->close();

    // Writing: an arc stored from 5 to 1 ends at 1 + 2pi; equal angles make a short arc.
    database = std::make_unique<TbDbDatabase>();
    const struct {
        // In the first case the end lies below the start and gets a turn added: 1 + 6.2832 =
        // 7.2832. In the second both are 2, and a span of 0.0000011 keeps the arc from being
        // empty. The third is already in order and stays.
        double start, end, writtenEnd;
    } cases[] = { { 5.0, 1.0, 1.0 + turn }, { 2.0, 2.0, 2.0 + 0.0000011 }, { 0.5, 2.0, 2.0 } };
    for (const auto& c : cases) {
        auto* own
            = new TbDbEllipse(TbGePoint3d(0, 0, 0), TbGeVector3d::kZAxis, TbGeVector3d(2, 0, 0), 0.5, c.start, c.end);
        TbDbObjectId id;
        TbDbObject* space = nullptr;
        ASSERT_EQ(Kv::tbdbOpenTbDbObject(space, database->modelSpace(), TbDb::kForWrite), Kcad::eOk);
        ASSERT_EQ(static_cast<TbDbBlockTableRecord*>(space)->appendAcDbEntity(id, own), Kcad::eOk);
        // The ellipse and the space are closed in each round, since the next round opens the space
        // for writing again and the passes need both.
        own->close();
        space->close();
    }
    odDatabase = services().createDatabase(true, OdDb::kEnglish);
    KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
    context.SetReading(false);
    ASSERT_TRUE(KvOptBlockTable(&context).Tb2Od());
    ASSERT_TRUE(KvOptBlockTableRecordEntity(&context).Tb2Od());
    context.CloseObjects();
    OdDbBlockTableRecordPtr modelSpace = odDatabase->getModelSpaceId().safeOpenObject();
    std::vector<OdDbEllipsePtr> written;
    for (OdDbObjectIteratorPtr it = modelSpace->newIterator(); !it->done(); it->step())
        written.push_back(OdDbEllipse::cast(it->entity()));
    ASSERT_EQ(written.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_FALSE(written[i].isNull());
        EXPECT_EQ(written[i]->startAngle(), cases[i].start) << i;
        // The written end may be the result of an addition, so it is compared within a few units
        // in the last place, while the start must be the very same value.
        EXPECT_DOUBLE_EQ(written[i]->endAngle(), cases[i].writtenEnd) << i;
        EXPECT_EQ(written[i]->majorAxis(), OdGeVector3d(2, 0, 0));
        EXPECT_EQ(written[i]->radiusRatio(), 0.5);
    }
}

namespace {

// The property values of the authoring program's dump beside a corpus drawing: key → text after
// " = " (points as "(x y z)").
std::map<std::string, std::string> dumpValues(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty map; the test notices by the missing handle.
    std::map<std::string, std::string> values;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // Property lines start with a semicolon and three spaces; headings and other lines are
        // passed over.
        if (line.rfind(";   ", 0) != 0)
            continue;
        const size_t equals = line.find(" = ");
        if (equals == std::string::npos)
            continue;
        // The key is the text between the four leading characters and " = ". A line ";   Radius
        // (RO) = 2.5" gives the key "Radius" and the value "2.5".
        std::string key = line.substr(4, equals - 4);
        if (const size_t ro = key.find(" (RO)"); ro != std::string::npos)
            key.erase(ro);
        std::string value = line.substr(equals + 3);
        // The carriage return of a Windows line end stays on the line where the platform does not
        // strip it, and would otherwise become part of the value.
        while (!value.empty() && (value.back() == '\r' || value.back() == ' '))
            value.pop_back();
        // If a key occurs twice, the later line wins.
        values[key] = value;
    }
    return values;
}

// Turns "(1 2 0)" into three numbers and "2.5" into one. Brackets and quotes become spaces, and
// reading stops at the first piece that is not a number.
std::vector<double> dumpNumbers(const std::string& text)
{
    std::string cleaned = text;
    for (char& c : cleaned)
        if (c == '(' || c == ')' || c == '"')
            c = ' ';
    std::istringstream in(cleaned);
    std::vector<double> numbers;
    for (double value = 0; in >> value;)
        numbers.push_back(value);
    return numbers;
}

// The dump prints six significant digits.
void expectAtDumpPrecision(const std::vector<double>& actual, const std::string& dumped, const char* what)
{
    const std::vector<double> expected = dumpNumbers(dumped);
    // Checked before the loop, which uses one index for both lists. The assertion leaves only this
    // helper, not the test that called it.
    ASSERT_EQ(actual.size(), expected.size()) << what << " " << dumped;
    // Six digits leave a relative rounding error of at most 5e-6, so 1e-5 is just wide enough:
    // 123.456 may be off by about 0.0012. Below 1 the tolerance stays at 1e-5.
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5 * std::max(1.0, std::fabs(expected[i]))) << what << " " << dumped;
}

std::vector<double> coordinates(const TbGePoint3d& p)
{
    return { p.x, p.y, p.z };
}

std::vector<double> coordinates(const TbGeVector3d& v)
{
    return { v.x, v.y, v.z };
}

} // namespace

TEST_F(EntityPassTest, SimpleEntitiesMatchTheAuthoringProgramsDump)
{
    const std::filesystem::path folder = std::filesystem::path(KV_CORPUS_DIR) / "libredwg" / "2007";
    // An empty setting has to be checked for itself, because the path built from it would be a
    // relative one.
    if (std::string(KV_CORPUS_DIR).empty() || !std::filesystem::is_directory(folder))
        GTEST_SKIP() << "the shared drawings are absent";
    for (const char* name : { "Line", "circle", "Arc", "Ellipse" }) {
        SCOPED_TRACE(name);
        const auto values = dumpValues(folder / (std::string(name) + ".txt"));
        // Catches a dump that is missing or could not be read before at() is used on its values.
        ASSERT_TRUE(values.count("Handle"));
        odDatabase = readDxfFile(folder / (std::string(name) + ".dxf"), &services());
        database = std::make_unique<TbDbDatabase>();
        ASSERT_TRUE(read());
        // Drops the first and the last character, which enclose the handle, and reads the rest as
        // hexadecimal: "8A" in quotes gives 138.
        const std::string handleText = values.at("Handle").substr(1, values.at("Handle").size() - 2);
        const TbDbObjectId id = engineIdOf(std::stoull(handleText, nullptr, 16));
        TbDbObject* object = nullptr;
        ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, id, TbDb::kForRead), Kcad::eOk) << handleText;
        // The class of the converted object, not the file name, decides which values are compared.
        // A key missing from the dump makes at() throw, which fails the test.
        if (auto* line = dynamic_cast<TbDbLine*>(object)) {
            expectAtDumpPrecision(coordinates(line->startPoint()), values.at("StartPoint"), "start");
            expectAtDumpPrecision(coordinates(line->endPoint()), values.at("EndPoint"), "end");
        } else if (auto* arc = dynamic_cast<TbDbArc*>(object)) {
            expectAtDumpPrecision(coordinates(arc->center()), values.at("Center"), "centre");
            expectAtDumpPrecision({ arc->radius() }, values.at("Radius"), "radius");
            expectAtDumpPrecision({ arc->startAngle() }, values.at("StartAngle"), "start angle");
            expectAtDumpPrecision({ arc->endAngle() }, values.at("EndAngle"), "end angle");
        } else if (auto* circle = dynamic_cast<TbDbCircle*>(object)) {
            expectAtDumpPrecision(coordinates(circle->center()), values.at("Center"), "centre");
            expectAtDumpPrecision({ circle->radius() }, values.at("Radius"), "radius");
        } else if (auto* ellipse = dynamic_cast<TbDbEllipse*>(object)) {
            expectAtDumpPrecision(coordinates(ellipse->center()), values.at("Center"), "centre");
            expectAtDumpPrecision(coordinates(ellipse->majorAxis()), values.at("MajorAxis"), "major axis");
            expectAtDumpPrecision({ ellipse->radiusRatio() }, values.at("RadiusRatio"), "ratio");
            expectAtDumpPrecision({ ellipse->startAngle() }, values.at("StartAngle"), "start angle");
            expectAtDumpPrecision({ ellipse->endAngle() }, values.at("EndAngle"), "end angle");
        } else {
            // An unexpected class is a failure of its own; otherwise the drawing would pass
            // without a single comparison.
            ADD_FAILURE() << "handle " << handleText << " is of another kind";
        }
        object->close();
    }
}

TEST_F(EntityPassTest, AnExternalReferenceBlockIsWrittenWithItsPathOnly)
{
    {
        TbDbBlockTable* table = nullptr;
        ASSERT_EQ(database->getSymbolTable(table, TbDb::kForWrite), Kcad::eOk);
        auto* record = new TbDbBlockTableRecord();
        record->setName("SITE");
        record->setPathName("../x/y.dwg");
        record->setOrigin(TbGePoint3d(1, 2, 3));
        // Both flags are set on the record's implementation object, where the conversion is
        // expected to find them.
        record->blockImp()->setIsFromExternalReference(true);
        record->blockImp()->setIsFromOverlayReference(true);
        TbDbObjectId id;
        ASSERT_EQ(table->add(id, record), Kcad::eOk);
        record->close();
        table->close();
    }
    KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
    context.SetReading(false);
    // Only the block table pass runs, since everything checked here belongs to the record itself:
    // the flags, the path and the origin.
    ASSERT_TRUE(KvOptBlockTable(&context).Tb2Od());
    context.CloseObjects();
    OdDbBlockTablePtr table = odDatabase->getBlockTableId().safeOpenObject();
    ASSERT_TRUE(table->has(L"SITE"));
    OdDbBlockTableRecordPtr xref = table->getAt(L"SITE").safeOpenObject();
    EXPECT_TRUE(xref->isFromExternalReference());
    EXPECT_TRUE(xref->isFromOverlayReference());
    // The path must come back exactly as given, still relative and with its forward slashes.
    EXPECT_EQ(xref->pathName(), OdString(L"../x/y.dwg"));
    EXPECT_EQ(xref->origin(), OdGePoint3d(1, 2, 3));
}

namespace {

// What a reading gave of the drawing UnloadingDrawing makes: the model-space entities by handle in
// their order, the group's members, the viewports' clip entities (as handles), and the attributes
// and vertices of the insert and the polyline; then the kit's counts of what it let go.
struct UnloadingReading {
    std::vector<uint64_t> modelSpace;
    std::set<uint64_t> members;
    // One entry for each viewport, in the order of model space; 0 where the clip entity did not
    // arrive.
    std::vector<uint64_t> clips;
    int attributes = 0;
    int vertices = 0;
    OdUInt64 unloaded = 0;
    OdUInt64 askedFor = 0;
    // The two counts of unloaded objects are left out on purpose: they have to differ between a
    // reading that unloads and one that does not, while everything else must be equal.
    bool operator==(const UnloadingReading& o) const
    {
        return modelSpace == o.modelSpace && members == o.members && clips == o.clips && attributes == o.attributes
            && vertices == o.vertices;
    }
};

} // namespace

namespace {

// A reading conversion whose entity pass converts the kit model space's entities one by one through
// a registry taken down and set up again between them: registry->UnInit after the first count
// entities, registry->Init again after the second.
class RegistryCycleContext : public KvOptDatabase {
public:
    // Both numbers are positions counted from 0. With 2 and 4, entities 0 and 1 are converted
    // under the first registration, 2 and 3 under none, and 4 and 5 under the second.
    RegistryCycleContext(OdDbDatabase* kit, TbDbDatabase* own, size_t first, size_t second)
        : KvOptDatabase(kit, own, nullptr, KvStringA())
        , m_first(first)
        , m_second(second)
    {
    }
    // An entity without a converter leaves the map as it was, so its entry repeats the one before
    // it.
    std::vector<size_t> converted; // m_entitiesOd2Tb's size after each entity

protected:
    // Replaces the normal entity pass, so only model space is converted and the test controls when
    // the registry is up.
    bool RunEntityPass() override
    {
        TbDbBlockTableRecord* model = nullptr;
        const OdDbObjectId kitModel = GetOdDatabase()->getModelSpaceId();
        // Finds the engine's counterpart of the kit model space through the paired lists. Both
        // lengths bound the loop, and null kit records are passed over.
        for (size_t i = 0; i < m_odBlockRecords.size() && i < m_tbBlockRecords.size(); ++i) {
            if (m_odBlockRecords[i] != nullptr && m_odBlockRecords[i]->objectId() == kitModel)
                model = m_tbBlockRecords[i];
        }
        if (model == nullptr)
            return false;
        // One pass object serves the whole loop. That is the point of the test: what it remembers
        // of a class from the first registration must not be used once that registration is gone.
        KvOptBlockTableRecordEntity pass(this);
        ProtocolExtension registry;
        registry.Init(&pass);
        OdDbBlockTableRecordPtr record = kitModel.safeOpenObject();
        size_t index = 0;
        for (OdDbObjectIteratorPtr it = record->newIterator(); !it->done(); it->step(), ++index) {
            // Both switches come before the conversion, so the entity at that position already
            // meets the new state.
            if (index == m_first)
                registry.UnInit();
            if (index == m_second)
                registry.Init(&pass);
            OdDbEntityPtr entity = it->entity();
            pass.Od2TbRecord_Entity(entity, model, &registry, false);
            // Recorded after every entity, converted or not, so the position in the list is the
            // position in model space.
            converted.push_back(m_entitiesOd2Tb.size());
        }
        // Takes down the second registration before the registry and the pass go out of scope.
        registry.UnInit();
        return true;
    }

private:
    size_t m_first;
    size_t m_second;
};

} // namespace

// What the pass keeps of a kit class (its converter above all) lasts while the registry it was
// found in stays up: an entity converted while the registry is down finds no converter, and one
// after the registry is up again is converted by the new registration. Classes alternate.
TEST_F(EntityPassTest, AClassKeepsItsConverterOnlyWhileItsRegistryStaysUp)
{
    const OdDbObjectId space = odDatabase->getModelSpaceId();
    // Line and circle alternate, so each of the three phases meets both classes once, and a class
    // is seen again after the other has been in between.
    for (int i = 0; i < 3; ++i) {
        addKitLine(space, i);
        OdDbBlockTableRecordPtr record = space.safeOpenObject(OdDb::kForWrite);
        OdDbCirclePtr circle = OdDbCircle::createObject();
        circle->setDatabaseDefaults(odDatabase);
        circle->setCenter(OdGePoint3d(i, 5, 0));
        circle->setRadius(1.0 + i);
        record->appendOdDbEntity(circle);
    }
    // Six entities: line, circle, line, circle, line, circle; down for the third and fourth.
    RegistryCycleContext context(odDatabase.get(), database.get(), 2, 4);
    std::set<KvStringA> names;
    ASSERT_TRUE(context.Od2Tb(names, Kcad::kReadContentStandard, nullptr));
    // The map grows to 1 and 2, stands still for the two entities without a registry, then grows
    // to 3 and 4. A converter kept for too long would show as a 3 in third place.
    EXPECT_EQ(context.converted, (std::vector<size_t> { 1, 2, 2, 2, 3, 4 }));
}

TEST_F(EntityPassTest, ConvertedKitEntitiesLeaveAndThePassesAfterThemStillFindWhatTheyNeed)
{
    std::vector<uint64_t> lineHandles;
    // Builds the same drawing from nothing each time, creating the objects in the same order. The
    // handles therefore repeat, and the two readings can be compared by handle.
    auto makeDrawing = [&]() {
        odDatabase = services().createDatabase(true, OdDb::kEnglish);
        database = std::make_unique<TbDbDatabase>();
        const OdDbObjectId space = odDatabase->getModelSpaceId();
        OdDbBlockTableRecordPtr record = space.safeOpenObject(OdDb::kForWrite);
        std::vector<OdDbObjectId> lines;
        for (int i = 0; i < 3; ++i)
            lines.push_back(addKitLine(space, i));
        // Collected afresh for each drawing; the checks at the end use those of the last one made.
        lineHandles.clear();
        for (const OdDbObjectId& id : lines)
            lineHandles.push_back(uint64_t(id.getHandle()));
        // A clip entity converted before its viewport, and one after it.
        OdDbCirclePtr before = OdDbCircle::createObject();
        before->setDatabaseDefaults(odDatabase);
        before->setRadius(3);
        const OdDbObjectId beforeId = record->appendOdDbEntity(before);
        for (int i = 0; i < 2; ++i) {
            OdDbViewportPtr viewport = OdDbViewport::createObject();
            viewport->setDatabaseDefaults(odDatabase);
            viewport->setWidth(10);
            viewport->setHeight(10);
            viewport->setNonRectClipOn();
            record->appendOdDbEntity(viewport);
            if (i == 0) {
                // This circle is already converted, and possibly unloaded, when the viewport that
                // points to it is reached.
                viewport->setNonRectClipEntityId(beforeId);
            } else {
                OdDbCirclePtr after = OdDbCircle::createObject();
                after->setDatabaseDefaults(odDatabase);
                after->setRadius(2);
                // The other case: the circle follows the viewport, so it has no engine counterpart
                // yet when the viewport is converted, and the reference must be settled later.
                viewport->setNonRectClipEntityId(record->appendOdDbEntity(after));
            }
        }
        // An insert with an attribute, of a block of one circle.
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(L"TAG");
        const OdDbObjectId blockId
            = OdDbBlockTablePtr(odDatabase->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(block);
        OdDbCirclePtr mark = OdDbCircle::createObject();
        mark->setDatabaseDefaults(odDatabase);
        mark->setRadius(1);
        block->appendOdDbEntity(mark);
        OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
        insert->setDatabaseDefaults(odDatabase);
        insert->setBlockTableRecord(blockId);
        // The insert joins model space before the attribute is attached to it.
        record->appendOdDbEntity(insert);
        OdDbAttributePtr attribute = OdDbAttribute::createObject();
        attribute->setDatabaseDefaults(odDatabase);
        attribute->setTag(L"NUMBER");
        attribute->setTextString(L"7");
        insert->appendAttribute(attribute);
        // A polyline of the old form with three vertices.
        OdDb2dPolylinePtr polyline = OdDb2dPolyline::createObject();
        polyline->setDatabaseDefaults(odDatabase);
        polyline->setPolyType(OdDb::k2dQuadSplinePoly);
        record->appendOdDbEntity(polyline);
        for (int i = 0; i < 3; ++i) {
            OdDb2dVertexPtr vertex = OdDb2dVertex::createObject();
            // The vertices are (0,0), (1,1) and (2,4); they are objects of their own under the
            // polyline and must leave memory with it.
            vertex->setPosition(OdGePoint3d(i, i * i, 0));
            polyline->appendVertex(vertex);
        }
        // The group of the first and the last line; the draw order puts the last line first.
        OdDbDictionaryPtr groups = odDatabase->getGroupDictionaryId(true).safeOpenObject(OdDb::kForWrite);
        OdDbGroupPtr group = OdDbGroup::createObject();
        groups->setAt(L"ENDS", group);
        // The members are kit entities that are converted before the group is, so the group can
        // only be filled if the link from kit to engine id survives the unloading.
        group->append(lines[0]);
        group->append(lines[2]);
        OdDbObjectIdArray order;
        // The order to expect in the engine is last, first, middle.
        order.append(lines[2]);
        order.append(lines[0]);
        order.append(lines[1]);
        record->getSortentsTable(true)->setRelativeDrawOrder(order);
    };
    auto readDrawing = [&](bool unload) {
        UnloadingReading reading;
        {
            KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
            // Set before the read starts, as it decides what happens to each kit entity once it is
            // converted.
            context.SetUnloadsConvertedEntities(unload);
            std::set<KvStringA> names;
            // The group dictionary has a bit of its own, which is added to the standard content
            // here so that the group arrives too.
            EXPECT_TRUE(context.Od2Tb(names, Kcad::kReadContentStandard | Kcad::kReadGroupDictionary, nullptr));
        }
        // From here on the engine database alone is looked at, so these steps cannot make the kit
        // load anything back.
        for (const TbDbObjectId& id : engineEntities(database->modelSpace())) {
            reading.modelSpace.push_back(engineHandle(id));
            TbDbObject* object = nullptr;
            if (Kv::tbdbOpenTbDbObject(object, id, TbDb::kForRead) != Kcad::eOk)
                continue;
            if (auto* viewport = dynamic_cast<TbDbViewport*>(object))
                reading.clips.push_back(engineHandle(viewport->nonRectClipEntityId()));
            if (auto* insert = dynamic_cast<TbDbBlockReference*>(object)) {
                // attributeIterator hands over its iterator, which the caller has to delete.
                std::unique_ptr<TbDbObjectIterator> it(insert->attributeIterator());
                for (it->start(); !it->done(); it->step())
                    ++reading.attributes;
            }
            if (auto* polyline = dynamic_cast<TbDbPolyline*>(object))
                reading.vertices = static_cast<int>(polyline->numVerts());
            object->close();
        }
        TbDbDictionary* groups = nullptr;
        if (database->getGroupDictionary(groups, TbDb::kForRead) == Kcad::eOk) {
            TbDbObjectId groupId;
            if (groups->getAt("ENDS", groupId) == Kcad::eOk) {
                TbDbObject* object = nullptr;
                if (Kv::tbdbOpenTbDbObject(object, groupId, TbDb::kForRead) == Kcad::eOk) {
                    std::set<TbDbObjectId> ids;
                    static_cast<TbDbGroup*>(object)->allEntityIds(ids);
                    // The engine ids differ from one reading to the next, so the members are kept
                    // as handles.
                    for (const TbDbObjectId& member : ids)
                        reading.members.insert(engineHandle(member));
                    object->close();
                }
            }
            groups->close();
        }
        // Taken after the context is gone, so the counts cover the whole read and its closing
        // work.
        reading.unloaded = odDatabase->unloadedObjects();
        reading.askedFor = odDatabase->unloadedObjectsAskedFor();
        return reading;
    };

    makeDrawing();
    // Must be stored before the next makeDrawing, which replaces both databases.
    const UnloadingReading kept = readDrawing(false);
    makeDrawing();
    const UnloadingReading unloaded = readDrawing(true);

    // Three lines, two clip circles, two viewports, the insert and the polyline make nine. The
    // attribute and the vertices belong to their owners and are not counted in model space.
    ASSERT_EQ(kept.modelSpace.size(), 9u);
    // Only the three lines were named in the draw order, and they come first here: last, first,
    // middle.
    EXPECT_EQ(std::vector<uint64_t>(kept.modelSpace.begin(), kept.modelSpace.begin() + 3),
        (std::vector<uint64_t> { lineHandles[2], lineHandles[0], lineHandles[1] }));
    EXPECT_EQ(kept.members, (std::set<uint64_t> { lineHandles[0], lineHandles[2] }));
    ASSERT_EQ(kept.clips.size(), 2u);
    // Each viewport must have found its clip entity, the one converted before it as well as the
    // one converted after it.
    EXPECT_NE(kept.clips[0], 0u);
    EXPECT_NE(kept.clips[1], 0u);
    EXPECT_EQ(kept.attributes, 1);
    EXPECT_EQ(kept.vertices, 3);
    // With the option off the kit must not let go of anything, which makes this reading a fair
    // base for the comparison.
    EXPECT_EQ(kept.unloaded, 0u);

    // The main check: unloading may change memory use, but not the order, the members, the clips,
    // the attributes or the vertices.
    EXPECT_TRUE(unloaded == kept);
    // Nine entities, the attribute with its SEQEND and the polyline's vertices left memory; nothing
    // asked for them after.
    EXPECT_GE(unloaded.unloaded, 11u);
    // An object asked for after it was unloaded would have to be brought back, so a pass that
    // still reaches for a converted kit entity is caught here.
    EXPECT_EQ(unloaded.askedFor, 0u);
    for (uint64_t handle : lineHandles) {
        const OdDbObjectId id = odDatabase->getOdDbObjectId(OdDbHandle(handle));
        EXPECT_FALSE(id.isNull());
        // The id still stands for the handle; only the object behind it has left memory.
        EXPECT_FALSE(id.isResident()) << handle;
    }
}
