/*
 * Checks how viewport table records cross between a kit database and an engine database in both
 * directions. A test fills one side through kitRecord() or withEngineRecord(), converts with
 * read() or writeInto(), then opens the records of the other side and compares fields. The kit
 * source and the engine database belong to the fixture, while each write goes into a new kit
 * database, so values of an earlier write cannot be mistaken for fresh ones. Records opened for
 * write are released before a conversion needs them, hence the inner scopes and explicit close()
 * calls.
 */
#include "ConversionTestSupport.h"
#include "LogCapture.h"

#include "conversion/KvConversionReport.h"
#include "conversion/KvOdString.h"
#include "conversion/KvOptViewportTable.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "database/tables/TbDbViewportTable.h"
#include "database/tables/TbDbViewportTableRecord.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/db/OdDbViewportTable.h"
#include "kit/db/OdDbViewportTableRecord.h"
#include "kit/runtime/OdInitialize.h"
#include "kit/runtime/RxSystemServicesImpl.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// read() and writeInto() build a new context for each call, so only the two databases carry
// anything over from one conversion to the next.
class ViewportTableTest : public StartedKitConversionTest {
protected:
    // The kit record of that name opened for write, made when the table has none.
    static OdDbViewportTableRecordPtr kitRecord(OdDbDatabase* db, const char* name)
    {
        // Opened for write even for a plain lookup, because a missing name leads to add() on this
        // same pointer.
        OdDbViewportTablePtr table = db->getViewportTableId().safeOpenObject(OdDb::kForWrite);
        OdDbObjectId id = table->getAt(OdString(name, CP_ANSI_1252));
        if (id.isNull()) {
            OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::createObject();
            record->setName(OdString(name, CP_ANSI_1252));
            id = table->add(record);
        }
        // The pointer to a newly made record ends with its block, so found and new records alike
        // are opened here by id.
        return id.safeOpenObject(OdDb::kForWrite);
    }

    // Every kit record, by name, in table order.
    static std::vector<std::pair<std::string, OdDbObjectId>> kitRecords(OdDbDatabase* db)
    {
        // Viewport tables may hold several records of one name, so this is a list of pairs rather
        // than a map that would merge them.
        std::vector<std::pair<std::string, OdDbObjectId>> records;
        OdDbViewportTablePtr table = db->getViewportTableId().safeOpenObject();
        for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
            OdDbViewportTableRecordPtr record = it->getRecordId().safeOpenObject();
            records.emplace_back(KvOdString(record->getName()), it->getRecordId());
        }
        return records;
    }

    // Runs fill on the engine record of that name, made when the table has none.
    template <class Fill> void withEngineRecord(const char* name, Fill fill)
    {
        // A failing ASSERT leaves only this helper: fill is not run, the failure is recorded, and
        // the calling test goes on.
        TbDbSymbolTablePointer<TbDbViewportTable> table(database.get(), TbDb::kForWrite);
        ASSERT_EQ(table.openStatus(), Kcad::eOk);
        TbDbSymbolTableRecord* found = nullptr;
        TbDbViewportTableRecord* record = nullptr;
        // This overload hands the record back already open for write, so both branches end with an
        // open record that the close() below must release.
        if (table.object()->getAt(name, found, TbDb::kForWrite) == Kcad::eOk && found != nullptr) {
            record = static_cast<TbDbViewportTableRecord*>(found);
        } else {
            record = new TbDbViewportTableRecord();
            record->setName(name);
            // The record joins the table before fill runs, so fill sees a named record that
            // belongs to the database whichever branch was taken.
            ASSERT_EQ(table.object()->add(record), Kcad::eOk);
        }
        fill(*record);
        record->close();
    }

    bool read()
    {
        KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
        return KvOptViewportTable(&context).Od2Tb();
    }

    bool writeInto(OdDbDatabase* target)
    {
        KvOptDatabase context(target, database.get(), nullptr, KvStringA());
        // The direction has to be switched before the table converter uses the context; read()
        // leaves the flag as constructed.
        context.SetReading(false);
        return KvOptViewportTable(&context).Tb2Od();
    }

};

} // namespace

// A record read from the kit loses the rounding noise of its direction and target, turns its twist
// the other way, keeps its switches, and comes back from the engine as it was.
TEST_F(ViewportTableTest, RecordsCrossBothWaysWithTheirSwitches)
{
    // Kept past the scope below to follow the record's identity from the kit to the engine and
    // into the second kit database.
    OdUInt64 namedHandle = 0;
    {
        OdDbViewportTableRecordPtr active = kitRecord(odDatabase.get(), "*Active");
        // The x and y parts are noise around the z axis. Reading must turn them into exact zeros,
        // as it must the 1e-11 in the target.
        active->setViewDirection(OdGeVector3d(1e-12, -1e-11, 1.0));
        active->setTarget(OdGePoint3d(5.0, 1e-11, 0.0));
        active->setViewTwist(0.3);
        active->setHeight(40.0);
        active->setWidth(60.0);
        active->setCenterPoint(OdGePoint2d(7.0, 8.0));
        active->setPerspectiveEnabled(true);
        active->setFrontClipEnabled(true);
        active->setBackClipEnabled(true);
        active->setRenderMode(OdDb::kFlatShaded);
        active->setDefaultLightingOn(false);
        active->setDefaultLightingType(0);
        active->setGridAdaptive(false);
        active->setGridFollow(true);
        active->setGridBoundToLimits(true);
        active->setGridSubdivisionRestricted(false);
        active->setGridMajor(7);
        active->setCircleSides(500);
        OdDbViewportTableRecordPtr named = kitRecord(odDatabase.get(), "Left");
        named->setSnapAngle(0.25);
        namedHandle = OdUInt64(named->objectId().getHandle());
    }
    ASSERT_TRUE(read());

    TbDbObjectId namedId;
    {
        TbDbSymbolTablePointer<TbDbViewportTable> table(database.get(), TbDb::kForRead);
        ASSERT_EQ(table.openStatus(), Kcad::eOk);
        TbDbSymbolTableRecord* found = nullptr;
        ASSERT_EQ(table.object()->getAt("*Active", found, TbDb::kForRead), Kcad::eOk);
        auto* active = static_cast<TbDbViewportTableRecord*>(found);
        EXPECT_TRUE(active->viewDirection().isEqualTo(TbGeVector3d(0, 0, 1)));
        // isEqualTo() compares within a tolerance and could accept leftover noise, so the
        // components are also compared exactly with zero.
        EXPECT_EQ(active->viewDirection().x, 0.0);
        EXPECT_EQ(active->viewDirection().y, 0.0);
        EXPECT_EQ(active->target().y, 0.0);
        EXPECT_EQ(active->target().x, 5.0);
        EXPECT_DOUBLE_EQ(active->viewTwist(), -0.3);
        EXPECT_TRUE(active->perspectiveEnabled());
        EXPECT_EQ(active->renderMode(), 3);
        EXPECT_FALSE(active->isDefaultLightingOn());
        EXPECT_TRUE(active->isGridFollow());
        EXPECT_EQ(active->gridMajor(), 7);
        active->close();
        // This overload gives only the id and opens nothing, so there is no record to close.
        ASSERT_EQ(table.object()->getAt("Left", namedId), Kcad::eOk);
    }
    EXPECT_EQ(engineIdOf(namedHandle), namedId) << "a new engine record takes the kit handle";

    OdDbDatabasePtr written = services().createDatabase(true, OdDb::kEnglish);
    ASSERT_TRUE(writeInto(written.get()));
    // Counts by name because a wrong write could append a second "*Active" beside the one a new
    // kit database already has, and a lookup by name would not show that.
    int actives = 0;
    for (const auto& [name, id] : kitRecords(written.get()))
        actives += name == "*Active";
    EXPECT_EQ(actives, 1) << "the engine \"*Active\" overwrites the kit's";
    OdDbViewportTableRecordPtr active = kitRecord(written.get(), "*Active");
    // The sign turns twice, 0.3 to -0.3 in the engine and back to 0.3 here.
    EXPECT_DOUBLE_EQ(active->viewTwist(), 0.3);
    EXPECT_DOUBLE_EQ(active->height(), 40.0);
    EXPECT_DOUBLE_EQ(active->width(), 60.0);
    EXPECT_TRUE(active->centerPoint().isEqualTo(OdGePoint2d(7.0, 8.0)));
    EXPECT_TRUE(active->target().isEqualTo(OdGePoint3d(5.0, 0.0, 0.0)));
    EXPECT_TRUE(active->perspectiveEnabled());
    EXPECT_TRUE(active->frontClipEnabled());
    EXPECT_TRUE(active->backClipEnabled());
    EXPECT_EQ(active->renderMode(), OdDb::kFlatShaded);
    EXPECT_FALSE(active->isDefaultLightingOn());
    EXPECT_EQ(active->defaultLightingType(), 0);
    EXPECT_FALSE(active->isGridAdaptive());
    EXPECT_TRUE(active->isGridFollow());
    EXPECT_TRUE(active->isGridBoundToLimits());
    EXPECT_FALSE(active->isGridSubdivisionRestricted());
    EXPECT_EQ(active->gridMajor(), 7);
    EXPECT_EQ(active->circleSides(), 500);
    OdDbViewportTableRecordPtr named = kitRecord(written.get(), "Left");
    EXPECT_DOUBLE_EQ(named->snapAngle(), 0.25);
    EXPECT_EQ(OdUInt64(named->objectId().getHandle()), namedHandle);
}

// A view size the kit cannot take is written as 1, and a value the kit refuses leaves only that
// field at its default.
TEST_F(ViewportTableTest, WritingLimitsSizesAndSkipsOnlyRefusedFields)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double height;
        double width;
    };
    // The sizes are too small, too large and not a number. NaN fails every ordered comparison, so
    // a plain range check could let it through.
    for (const Case& c : { Case { 0.0, 5e-5 }, Case { 1e60, 1e60 }, Case { nan, nan } }) {
        withEngineRecord("*Active", [&](TbDbViewportTableRecord& record) {
            record.setHeight(c.height);
            record.setWidth(c.width);
            // 500 is the one value here that the kit refuses; the snap angle and elevation beside
            // it must still arrive.
            record.setGridMajor(500);
            record.setSnapAngle(0.5);
            record.setElevation(2.0);
        });
        OdDbDatabasePtr written = services().createDatabase(true, OdDb::kEnglish);
        {
            OdDbViewportTableRecordPtr active = kitRecord(written.get(), "*Active");
            // Starting from 5 shows that the 1 expected below was written by the conversion and
            // was not there before.
            active->setHeight(5.0);
            active->setWidth(5.0);
        }
        kvtest::LogCapture capture;
        {
            // The report lives in its own scope so that its closing summary is logged before the
            // capture is finished.
            KvConversionReport report("write", "");
            ASSERT_TRUE(writeInto(written.get()));
        }
        const std::string log = capture.finish();
        // The refused field is told by record and name, and counted at the end.
        EXPECT_NE(kvtest::lineWith(log, ": GridMajor refused, left at the kit's default"), "") << log;
        // Only the refused grid value counts as a failure. Height and width are replaced by 1
        // without being counted.
        EXPECT_EQ(kvtest::lineWith(log, "conversion write"), "conversion write: 1 failure (viewport field 1)") << log;
        OdDbViewportTableRecordPtr active = kitRecord(written.get(), "*Active");
        EXPECT_DOUBLE_EQ(active->height(), 1.0) << c.height;
        EXPECT_DOUBLE_EQ(active->width(), 1.0) << c.width;
        EXPECT_EQ(active->gridMajor(), 5) << "refused";
        EXPECT_DOUBLE_EQ(active->snapAngle(), 0.5);
        EXPECT_DOUBLE_EQ(active->elevation(), 2.0);
    }
}

// An engine record named with "*" that the kit database lacks becomes a new anonymous record under
// the engine record's handle.
TEST_F(ViewportTableTest, StarredEngineRecordBecomesAnonymous)
{
    withEngineRecord("*Split", [](TbDbViewportTableRecord& record) { record.setSnapAngle(1.5); });
    OdUInt64 handle = 0;
    {
        TbDbSymbolTablePointer<TbDbViewportTable> table(database.get(), TbDb::kForRead);
        TbDbSymbolTableRecord* found = nullptr;
        ASSERT_EQ(table.object()->getAt("*Split", found, TbDb::kForRead), Kcad::eOk);
        handle = handleOf(found);
        found->close();
    }
    OdDbDatabasePtr written = services().createDatabase(true, OdDb::kEnglish);
    const size_t before = kitRecords(written.get()).size();
    ASSERT_TRUE(writeInto(written.get()));
    const auto after = kitRecords(written.get());
    // Exactly one record may be added: an engine "*Active" overwrites its counterpart, so the
    // growth comes from "*Split".
    ASSERT_EQ(after.size(), before + 1);
    // Found by the engine's handle, since the kit gives the anonymous record a name of its own and
    // "*Split" would not find it.
    OdDbViewportTableRecordPtr made = written->getOdDbObjectId(OdDbHandle(handle)).safeOpenObject();
    // rfind() with position 0 can match only at the start, so this tests for the prefix "*U" and
    // leaves the rest of the name open.
    EXPECT_EQ(KvOdString(made->getName()).rfind("*U", 0), 0u) << KvOdString(made->getName());
    EXPECT_DOUBLE_EQ(made->snapAngle(), 1.5);
}
