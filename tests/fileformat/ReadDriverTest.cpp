/*
 * Runs whole saves and loads of a drawing and checks what arrives in a second one. save() turns
 * the source drawing db into bytes through the writer's Do, and load() starts a reader on bytes
 * and target and returns the status of its Do. Between the two a test may alter the bytes, so bad
 * heads, cut streams and a wrong largest handle are tried on real output. Ids read back are
 * compared with ids found in target, since those of db do not apply there. Objects are closed,
 * mostly by letting a TbDbObjectPointer go out of scope, before a save or load has to reach them.
 */
#include "ObjectRecordTestSupport.h"

#include "database/core/KvTbut.h"
#include "database/core/TbCmColor.h"
#include "database/core/TbDbDictionary.h"
#include "database/core/TbDbXrecord.h"
#include "database/core/resbuf.h"
#include "database/curves/VUVAZAComputeViewCenterPoint.h"
#include "database/entities/TbDbEntity.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "database/tables/TbDbLayerTable.h"
#include "database/tables/TbDbLayerTableRecord.h"
#include "database/tables/TbDbLayout.h"
#include "database/tables/TbDbLinetypeTable.h"
#include "database/tables/TbDbLinetypeTableRecord.h"
#include "database/tables/TbDbTextStyleTable.h"
#include "database/tables/TbDbTextStyleTableRecord.h"
#include "database/tables/TbDbViewportTable.h"
#include "database/tables/TbDbViewportTableRecord.h"
#include "fileformat/KvFileStatus.h"
#include "fileformat/KvFileWriteStream.h"

#include <cstring>

namespace {

class ReadDriverTest : public ObjectRecordFixture {
protected:
    // A failed write is recorded by the EXPECT inside the callback but does not end the calling
    // test, so a load() failing right afterwards may only be its consequence.
    Bytes save()
    {
        return writeWith(
            [&] { EXPECT_EQ(m_write->Do(nullptr, 0, 0, nullptr, false, nullptr, true, true, true, ""), 0); });
    }

    // Hands the status back unchecked, because several tests want a failure. The target is looked
    // up at the time of the call, so a test may replace it beforehand. It is not emptied here:
    // loading twice reads into the same drawing.
    int load(const Bytes& bytes)
    {
        startReading(bytes, target.get());
        return m_read->Do();
    }

    // The status of getAt is dropped, so callers learn of a missing name only from the id and test
    // isNull() before using it.
    TbDbObjectId layerNamed(TbDbDatabase& database, const char* name)
    {
        TbDbLayerTable* table = nullptr;
        EXPECT_EQ(database.getSymbolTable(table, TbDb::kForRead), Kcad::eOk);
        TbDbObjectId id;
        table->getAt(name, id);
        table->close();
        return id;
    }
};

} // namespace

// Three references have to survive the trip: the line's layer, the xrecord's 330 item and the 330
// item in the line's extended data.
TEST_F(ReadDriverTest, RoundTripWithForwardReferences)
{
    TbDbObjectId walls;
    {
        TbDbLayerTable* table = nullptr;
        ASSERT_EQ(db->getSymbolTable(table, TbDb::kForWrite), Kcad::eOk);
        auto* layer = new TbDbLayerTableRecord();
        layer->setName("WALLS");
        TbCmColor red;
        red.setColorIndex(1);
        layer->setColor(red);
        // add() fills in the id and leaves the record open, so the layer and its table are both
        // closed by hand. The line created next needs nothing but that id.
        ASSERT_EQ(table->add(walls, layer), Kcad::eOk);
        layer->close();
        table->close();
    }
    auto* line = new TbDbLine(TbGePoint3d(1, 2, 3), TbGePoint3d(4, 5, 6));
    line->setLayer(walls);
    const TbDbObjectId lineId = appendTo(*db, line);
    // A resbuf item refers to an object through an ads name, a pair of long values, and not
    // through a TbDbObjectId. The test copies the first value of the pair into the item.
    long name[2] = { 0, 0 };
    Kv::tbdbGetAdsName(name, lineId);
    {
        // An xrecord in the named objects points at the line, which comes later in the stream.
        TbDbObjectPointer<TbDbDictionary> root(db->namedObjectsDictionaryId(), TbDb::kForWrite);
        auto* xrecord = new TbDbXrecord();
        resbuf* chain = Kv::tbutNewRb(330);
        chain->value.rlname[0] = name[0];
        xrecord->SetInnerData(chain);
        TbDbObjectId id;
        ASSERT_EQ(root->setAt("POINTER", xrecord, id), Kcad::eOk);
        xrecord->close();
        // Extended data with a handle text and a pointer to the layer.
        TbDbObjectPointer<TbDbLine> open(lineId, TbDb::kForWrite);
        TbDbXDataMap map;
        resbuf* data = Kv::tbutNewRb(1005);
        Kv::tbutNewString("2A", data->value.rstring);
        data->next = Kv::tbutNewRb(330);
        long layerName[2] = { 0, 0 };
        Kv::tbdbGetAdsName(layerName, walls);
        data->next->value.rlname[0] = layerName[0];
        // The map is keyed by the application name and the chain starts with its first value,
        // without a leading 1001 item. That is why the data read back below begins directly with
        // the text "2A".
        map[KvStringA("APP")] = data;
        open->SetInnerExData(&map);
    }
    const Bytes bytes = save();
    ASSERT_EQ(load(bytes), 0);

    const TbDbObjectId readWalls = layerNamed(*target, "WALLS");
    ASSERT_FALSE(readWalls.isNull());
    EXPECT_EQ(TbDbObjectPointer<TbDbLayerTableRecord>(readWalls, TbDb::kForRead)->color().colorIndex(), 1);
    TbDbObjectId pointer;
    {
        TbDbObjectPointer<TbDbDictionary> root(target->namedObjectsDictionaryId(), TbDb::kForRead);
        ASSERT_EQ(root->getAt("POINTER", pointer), Kcad::eOk);
    }
    TbDbObjectPointer<TbDbXrecord> xrecord(pointer, TbDb::kForRead);
    ASSERT_NE(xrecord->GetInnerData(), nullptr);
    TbDbObjectId readLine;
    // The xrecord is read before the line exists in target. That its item leads to the line now
    // shows that the reader came back to the stored id and replaced it once the line was there.
    Kv::tbdbGetObjectId(readLine, reinterpret_cast<const long*>(xrecord->GetInnerData()->value.rlname));
    ASSERT_FALSE(readLine.isNull());
    TbDbObjectPointer<TbDbLine> copy(readLine, TbDb::kForRead);
    ASSERT_NE(copy.object(), nullptr);
    EXPECT_EQ(copy->endPoint(), TbGePoint3d(4, 5, 6));
    EXPECT_EQ(copy->layerId(), readWalls);
    const resbuf* data = copy->getConstXData("APP");
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(data->value.rstring, "2A");
    TbDbObjectId dataLayer;
    Kv::tbdbGetObjectId(dataLayer, reinterpret_cast<const long*>(data->next->value.rlname));
    EXPECT_EQ(dataLayer, readWalls);
}

// Each case damages a copy of its own in one place, so the returned code tells which check stopped
// the read. Byte 64 set to 7 gives 3264 and byte 65 set to 3 gives 3265.
TEST_F(ReadDriverTest, HeadChecksComeFirst)
{
    const Bytes bytes = save();
    struct Case {
        size_t offset;
        uint8_t value;
        int expected;
    };
    for (const Case& c : { Case { 64, 7, 3264 }, Case { 65, 3, 3265 } }) {
        Bytes damaged = bytes;
        damaged[c.offset] = c.value;
        EXPECT_EQ(load(damaged), c.expected);
    }
    Bytes noHandle = bytes;
    // These eight bytes hold the head's largest handle. Zero is refused with 3266, whereas
    // HandlesStayUniqueAfterARead writes 1 here and the load succeeds.
    std::memset(noHandle.data() + 80, 0, 8);
    EXPECT_EQ(load(noHandle), 3266);
}

// The reader and the writer each get a null database and have to return kNoDatabase instead of
// following the pointer.
TEST_F(ReadDriverTest, WithoutADatabaseReadAndWriteSaySoAndNotATable)
{
    const Bytes bytes = save();
    startReading(bytes, nullptr);
    EXPECT_EQ(m_read->Do(), KvFileStatus::kNoDatabase);

    // Stream and writer are built by hand, because save() writes the fixture's own drawing and
    // could not pass a null database.
    KvFileWriteStream stream(false, false);
    ASSERT_TRUE(stream.Create(m_dir.file("nodatabase.bin")));
    KvFileWrite write(&stream, nullptr);
    EXPECT_EQ(write.Do(nullptr, 0, 0, nullptr, false, nullptr, true, true, true, ""), KvFileStatus::kNoDatabase);
    EXPECT_TRUE(stream.Close());
    // This static pointer outlives the local stream. It is cleared before the stream is destroyed,
    // so that no later test can reach the dead object through it.
    KvFileObject::m_pStream = nullptr;
}

TEST_F(ReadDriverTest, DamagedStreamsFailCleanly)
{
    appendTo(*db, new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 1, 1)));
    const Bytes bytes = save();
    // Prefixes across the stream, and single changed bytes; each into a fresh drawing.
    std::vector<Bytes> damaged;
    // The step is just over a sixtieth of the stream, which gives at most 60 prefixes. For 6000
    // bytes it is 101, with lengths 0, 101, 202 up to 5959. The empty stream is included and the
    // complete one never is.
    for (size_t length = 0; length < bytes.size(); length += 1 + bytes.size() / 60)
        damaged.emplace_back(bytes.begin(), bytes.begin() + length);
    // A fixed seed makes each run damage the same places, so a failing index can be repeated. The
    // 32-bit product wraps around, which is well defined for an unsigned type.
    uint32_t seed = 12345;
    for (int i = 0; i < 60; ++i) {
        seed = seed * 1103515245u + 12345u;
        Bytes changed = bytes;
        // The mask lies between 1 and 255 and is never 0, so the XOR is sure to change the byte.
        // The first seed computed is 3554416254; its top byte is 211, which gives a mask of 212.
        changed[(seed >> 8) % changed.size()] ^= static_cast<uint8_t>(1 + (seed >> 24) % 255);
        damaged.push_back(std::move(changed));
    }
    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        // A read that fails halfway may leave objects behind, so the next case must not start from
        // the same drawing.
        target = std::make_unique<TbDbDatabase>();
        const int status = load(damaged[i]);
        // Only the prefixes are shorter than the original, and those must fail. A changed byte may
        // fall into a plain value, such as a coordinate, and still be readable; for these cases it
        // is enough that the load returns.
        if (damaged[i].size() < bytes.size()) {
            EXPECT_NE(status, 0);
        }
    }
}

// New handles in target must start above those that were read, even if the head gives too small a
// maximum.
TEST_F(ReadDriverTest, HandlesStayUniqueAfterARead)
{
    const TbDbObjectId line = appendTo(*db, new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 1, 1)));
    TbDbHandle lineHandle;
    TbDbObjectPointer<TbDbLine>(line, TbDb::kForRead)->getAcDbHandle(lineHandle);
    Bytes bytes = save();
    // A head whose largest handle lies below the handles its records carry.
    const uint64_t one = 1;
    // The handle is overwritten in the saved bytes alone, so the line's record keeps the larger
    // handle noted above.
    std::memcpy(bytes.data() + 80, &one, 8);
    ASSERT_EQ(load(bytes), 0);
    // The new line gets its handle from target. If the reader relied on the head's value of 1,
    // that handle could fall on or below one already taken.
    const TbDbObjectId added = appendTo(*target, new TbDbLine());
    TbDbHandle addedHandle;
    TbDbObjectPointer<TbDbLine>(added, TbDb::kForRead)->getAcDbHandle(addedHandle);
    EXPECT_GT(static_cast<uint64_t>(addedHandle), static_cast<uint64_t>(lineHandle));
}

// Do is not run here; the fix-up list is filled by hand to see where an entry lands.
TEST_F(ReadDriverTest, ATemporaryScopeKeepsItsFixUpsToItself)
{
    startReading(save(), target.get());
    {
        CDoKvFileReadTempRelpaceId scope(m_read.get());
        // While the scope object lives, entries are kept away from the reader's own list. The
        // check after the block shows that they are not merged into it when the scope ends either.
        m_read->AddLastRelpaceId(target->clayer(), new std::vector<long long> { 0 });
        EXPECT_TRUE(m_read->GetIdFixUps().empty());
    }
    EXPECT_TRUE(m_read->GetIdFixUps().empty());
    // The same call without a scope reaches the reader's list, which proves that the empty lists
    // above were due to the scope.
    m_read->AddLastRelpaceId(target->clayer(), new std::vector<long long> { 0 });
    EXPECT_EQ(m_read->GetIdFixUps().size(), 1u);
}

TEST_F(ReadDriverTest, TheCurrentViewComesFromActive)
{
    auto activeOf = [](TbDbDatabase& database) {
        TbDbViewportTable* table = nullptr;
        EXPECT_EQ(database.getSymbolTable(table, TbDb::kForRead), Kcad::eOk);
        TbDbObjectId id;
        table->getAt("*Active", id);
        table->close();
        return id;
    };
    // The model layout's view is copied into "*Active" on writing (a height of 0 as 0.001), and the
    // reader makes "*Active" the current view.
    const TbDbObjectId source = TbDbLayoutImp::GetActiveViewportId(db->modelSpaceLayoutId());
    // If the layout's view is missing or is "*Active" itself, there is no copying to observe, so
    // the test is skipped rather than failed.
    if (source.isNull() || source == activeOf(*db))
        GTEST_SKIP() << "the model layout shows \"*Active\" itself";
    {
        TbDbObjectPointer<TbDbViewportTableRecord> view(source, TbDb::kForWrite);
        ASSERT_EQ(view.openStatus(), Kcad::eOk);
        view->setWidth(50);
        view->setHeight(0);
        view->setCenterPoint(TbGePoint2d(3, 4));
    }
    ASSERT_EQ(load(save()), 0);
    {
        // This opens the view in db, not in target: writing changes the "*Active" record of the
        // drawing being saved, and the values set on the layout's view show up there.
        TbDbObjectPointer<TbDbViewportTableRecord> active(activeOf(*db), TbDb::kForRead);
        EXPECT_DOUBLE_EQ(active->height(), 0.001);
        EXPECT_EQ(active->centerPoint(), TbGePoint2d(3, 4));
    }
    // The same width and adjusted height have to arrive in target, this time through its current
    // view instead of a lookup by name.
    TbDbObjectPointer<TbDbViewportTableRecord> current(target->getCurrentViewportId(), TbDb::kForRead);
    ASSERT_EQ(current.openStatus(), Kcad::eOk);
    EXPECT_DOUBLE_EQ(current->width(), 50);
    EXPECT_DOUBLE_EQ(current->height(), 0.001);
}

TEST_F(ReadDriverTest, ALinetypeFindsItsTextStyleAndUnknownIdsBecomeNull)
{
    TbDbObjectId style;
    {
        TbDbTextStyleTable* table = nullptr;
        ASSERT_EQ(db->getSymbolTable(table, TbDb::kForWrite), Kcad::eOk);
        auto* record = new TbDbTextStyleTableRecord();
        record->setName("LABELS");
        ASSERT_EQ(table->add(style, record), Kcad::eOk);
        record->close();
        table->close();
    }
    {
        TbDbLinetypeTable* table = nullptr;
        ASSERT_EQ(db->getSymbolTable(table, TbDb::kForWrite), Kcad::eOk);
        auto* record = new TbDbLinetypeTableRecord();
        record->setName("GAS");
        // The number of dashes is set first, since the calls below address dashes 0 and 1. The
        // negative length makes dash 1 a gap, and the text and its style are attached to that
        // dash.
        record->setNumDashes(2);
        record->setDashLengthAt(0, 1.0);
        record->setDashLengthAt(1, -0.5);
        record->setShapeStyleAt(1, style);
        record->setTextAt(1, "GAS");
        TbDbObjectId id;
        ASSERT_EQ(table->add(id, record), Kcad::eOk);
        record->close();
        table->close();
    }
    // An xrecord pointing at a line that is erased before the save: the file names it by an id no
    // record carries.
    const TbDbObjectId gone = appendTo(*db, new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0)));
    {
        TbDbObjectPointer<TbDbDictionary> root(db->namedObjectsDictionaryId(), TbDb::kForWrite);
        auto* xrecord = new TbDbXrecord();
        resbuf* chain = Kv::tbutNewRb(330);
        long name[2] = { 0, 0 };
        // The name is taken while the line still exists. The line is erased only after the xrecord
        // holding the reference is in place, and before the save.
        Kv::tbdbGetAdsName(name, gone);
        chain->value.rlname[0] = name[0];
        xrecord->SetInnerData(chain);
        TbDbObjectId id;
        ASSERT_EQ(root->setAt("GONE", xrecord, id), Kcad::eOk);
        xrecord->close();
        TbDbObjectPointer<TbDbLine>(gone, TbDb::kForWrite)->erase(true);
    }
    ASSERT_EQ(load(save()), 0);

    TbDbObjectId readStyle, readLinetype;
    {
        TbDbTextStyleTable* table = nullptr;
        ASSERT_EQ(target->getSymbolTable(table, TbDb::kForRead), Kcad::eOk);
        table->getAt("LABELS", readStyle);
        table->close();
        TbDbLinetypeTable* linetypes = nullptr;
        ASSERT_EQ(target->getSymbolTable(linetypes, TbDb::kForRead), Kcad::eOk);
        linetypes->getAt("GAS", readLinetype);
        linetypes->close();
    }
    ASSERT_FALSE(readStyle.isNull());
    TbDbObjectPointer<TbDbLinetypeTableRecord> linetype(readLinetype, TbDb::kForRead);
    ASSERT_EQ(linetype.openStatus(), Kcad::eOk);
    // The style must be the "LABELS" record of target, so the id stored with the dash was
    // translated and not merely copied.
    EXPECT_EQ(linetype->shapeStyleAt(1), readStyle);

    TbDbObjectId pointer;
    {
        TbDbObjectPointer<TbDbDictionary> root(target->namedObjectsDictionaryId(), TbDb::kForRead);
        ASSERT_EQ(root->getAt("GONE", pointer), Kcad::eOk);
    }
    TbDbObjectPointer<TbDbXrecord> xrecord(pointer, TbDb::kForRead);
    ASSERT_NE(xrecord->GetInnerData(), nullptr);
    // A reference whose object never arrives ends as 0. The load still succeeds, and no file id is
    // left behind that could be taken for an object of target.
    EXPECT_EQ(xrecord->GetInnerData()->value.rlname[0], 0);
}

TEST_F(ReadDriverTest, RecordsSharingAHandleEndWithTwo)
{
    appendTo(*db, new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 1, 1)));
    const Bytes bytes = save();
    // The same records read twice into one drawing: the second line arrives with a handle the
    // first already holds.
    ASSERT_EQ(load(bytes), 0);
    ASSERT_EQ(load(bytes), 0);
    std::vector<uint64_t> handles;
    TbDbObjectPointer<TbDbBlockTableRecord> space(target->modelSpace(), TbDb::kForRead);
    TbDbBlockTableRecordIterator* iterator = nullptr;
    ASSERT_EQ(space->newIterator(iterator), Kcad::eOk);
    for (; !iterator->done(); iterator->step()) {
        TbDbObjectId id;
        iterator->getEntityId(id);
        TbDbHandle handle;
        TbDbObjectPointer<TbDbEntity>(id, TbDb::kForRead)->getAcDbHandle(handle);
        handles.push_back(static_cast<uint64_t>(handle));
    }
    // The caller owns the iterator. It is deleted ahead of the ASSERT below, which would leave the
    // test early on a failure.
    delete iterator;
    // Two entities mean that the second load added its line next to the first instead of replacing
    // it, so one of the two needed a new handle.
    ASSERT_EQ(handles.size(), 2u);
    EXPECT_NE(handles[0], handles[1]);
}

TEST_F(ReadDriverTest, AViewNotAlongZKeepsItsValuesAndIsProjected)
{
    TbDbObjectId activeId;
    {
        TbDbViewportTable* table = nullptr;
        ASSERT_EQ(db->getSymbolTable(table, TbDb::kForRead), Kcad::eOk);
        table->getAt("*Active", activeId);
        table->close();
    }
    ASSERT_FALSE(activeId.isNull());
    // Any direction other than +Z will do. The target point, twist and elevation are nonzero as
    // well, so that each can influence the projected center.
    const TbGeVector3d direction(1, -1, 1);
    const TbGePoint3d viewTarget(1, 2, 3);
    {
        TbDbObjectPointer<TbDbViewportTableRecord> active(activeId, TbDb::kForWrite);
        active->setViewDirection(direction);
        active->setTarget(viewTarget);
        active->setViewTwist(0.25);
        active->setWidth(20);
        active->setHeight(0);
        active->setCenterPoint(TbGePoint2d(2, 3));
        active->setElevation(4);
    }
    ASSERT_EQ(load(save()), 0);
    // Writing leaves a view that does not look along +Z as it is.
    {
        TbDbObjectPointer<TbDbViewportTableRecord> active(activeId, TbDb::kForRead);
        EXPECT_EQ(active->centerPoint(), TbGePoint2d(2, 3));
        EXPECT_EQ(active->target(), viewTarget);
        EXPECT_DOUBLE_EQ(active->width(), 20);
    }
    TbDbObjectPointer<TbDbViewportTableRecord> current(target->getCurrentViewportId(), TbDb::kForRead);
    ASSERT_EQ(current.openStatus(), Kcad::eOk);
    // The expected center comes from the projection function itself, given the values set above.
    // This checks that the reader passes the right arguments, not that the formula is correct.
    const TbGePoint2d expected = Kv::VUVAZAComputeViewCenterPoint_Do(TbGePoint2d(2, 3), direction, 0.25, viewTarget, 4);
    EXPECT_NEAR(current->centerPoint().x, expected.x, 1e-9);
    EXPECT_NEAR(current->centerPoint().y, expected.y, 1e-9);
    // Guards the two comparisons above: they would also hold if the projection handed back its
    // input and nothing were converted.
    EXPECT_NE(current->centerPoint(), TbGePoint2d(2, 3));
    EXPECT_DOUBLE_EQ(current->width(), 20);
    EXPECT_DOUBLE_EQ(current->height(), 0.001);
    EXPECT_DOUBLE_EQ(current->viewTwist(), 0.25);
}

TEST_F(ReadDriverTest, WithoutActiveTheViewFramesTheLayout)
{
    appendTo(*db, new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(10, 4, 0)));
    // The ASSERTs in this lambda leave only the lambda, so the test goes on after a failed rename.
    // The table is closed before the record is opened for writing.
    auto renameActive = [](TbDbDatabase& database, const char* name) {
        TbDbViewportTable* table = nullptr;
        ASSERT_EQ(database.getSymbolTable(table, TbDb::kForRead), Kcad::eOk);
        TbDbObjectId id;
        table->getAt("*Active", id);
        table->close();
        ASSERT_FALSE(id.isNull());
        TbDbObjectPointer<TbDbViewportTableRecord> record(id, TbDb::kForWrite);
        ASSERT_EQ(record.openStatus(), Kcad::eOk);
        ASSERT_EQ(record->setName(name), Kcad::eOk);
    };
    // Neither the file nor the drawing it is read into holds a view named "*Active".
    renameActive(*db, "SAVED");
    // Renaming in db alone would not be enough, because the reader could still find the view that
    // target had before the load.
    renameActive(*target, "CURRENT");
    ASSERT_EQ(load(save()), 0);
    TbDbObjectPointer<TbDbViewportTableRecord> current(target->getCurrentViewportId(), TbDb::kForRead);
    ASSERT_EQ(current.openStatus(), Kcad::eOk);
    // The line is the only entity added, from (0, 0) to (10, 4). Framing it gives a width of 10, a
    // height of 4 and the center (10 / 2, 4 / 2) = (5, 2).
    EXPECT_NEAR(current->width(), 10, 1e-9);
    EXPECT_NEAR(current->height(), 4, 1e-9);
    EXPECT_NEAR(current->centerPoint().x, 5, 1e-9);
    EXPECT_NEAR(current->centerPoint().y, 2, 1e-9);
}
