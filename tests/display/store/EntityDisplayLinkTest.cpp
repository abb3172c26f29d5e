// An entity's display follows its changes through the link to its graph units and the redisplay
// queue, on a document whose model space is regenerated into its current display store.
#include "tests/display/DisplayDocumentTest.h"

#include "database/core/ArxScopeGuards.h"
#include "database/core/KvArx.h"
#include "database/core/KvIdList.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbFullSubentPath.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/KvEntityDisplayDataControl.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbEntityImp.h"
#include "database/entities/TbDbLine.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbLayerTable.h"
#include "database/tables/TbDbLayerTableRecord.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "display/KvDispalyTable.h"
#include "display/KvEntityDisplayLink.h"
#include "display/KvEntityUpDisplayManager.h"
#include "display/KvViewArx.h"
#include "display/store/SpaceData.h"
#include "display/store/SpaceDataForGet.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvRegen.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

class EntityDisplayLinkTest : public DisplayDocumentTest {
protected:
    TbDbObjectId line(double x) { return add(new TbDbLine(TbGePoint3d(x, 0, 0), TbGePoint3d(x, 10, 0))); }
    TbDbObjectId layer(const char* name) { return addLayer(name, false); }
    void freeze(TbDbObjectId layerId, bool frozen)
    {
        TbDbObjectPointer<TbDbLayerTableRecord> record(layerId, TbDb::kForWrite);
        record->setIsFrozen(frozen);
    }
    // Entities added since the last regeneration wait in the queue: the queue is drawn, then the
    // current layout regenerated.
    void regen()
    {
        document->WordDrawWaitDisplayEntity();
        ASSERT_TRUE(Kv::Regen(document->TbApDoc(), -1, TbDbObjectId::kNull, true));
    }
    // Moves the line by dx: a write that changes its graphics.
    void move(TbDbObjectId id, double dx)
    {
        TbDbObjectPointer<TbDbLine> entity(id, TbDb::kForWrite);
        entity->setStartPoint(entity->startPoint() + TbGeVector3d(dx, 0, 0));
        entity->setEndPoint(entity->endPoint() + TbGeVector3d(dx, 0, 0));
    }
    // The ids of the entities with units in the store of the handle.
    static std::set<long long> shown(void* displayHandle) { return idsIn(displayHandle, -1e6, -1e6, 1e6, 1e6); }
    std::set<long long> shown() const { return shown(handle); }
    static SpaceData::stuGraphUnit* unitOf(TbDbObjectId id)
    {
        TbDbObjectPointer<TbDbEntity> entity(id, TbDb::kForRead);
        return entity->entityImp()->GetGraphUnit();
    }
    // Whether every unit of the entity's chain carries the virtual bit (as wanted).
    static bool allVirtual(SpaceData::stuGraphUnit* unit, bool wanted)
    {
        if (unit == nullptr)
            return false;
        for (SpaceData::stuGraphUnit* u = unit; u != nullptr; u = u->pPrevious)
            if (((u->uiFlag & SpaceData::kFlagVirtual) != 0) != wanted)
                return false;
        return true;
    }
    bool queued(TbDbObjectId id) const { return KvIdList::GetFlag(id, KvIdList::kQueuedForDisplay); }
};

TEST_F(EntityDisplayLinkTest, WritesRemoveTheDisplayAndClosesQueueOrRedrawIt)
{
    const TbDbObjectId first = line(0);
    const TbDbObjectId second = line(20);
    regen();
    EXPECT_EQ(shown(), (std::set<long long> { first.asOldId(), second.asOldId() }));
    ASSERT_NE(unitOf(first), nullptr);

    // Reading changes nothing.
    {
        TbDbObjectPointer<TbDbLine> read(first, TbDb::kForRead);
    }
    EXPECT_FALSE(queued(first));
    EXPECT_NE(unitOf(first), nullptr);

    // A moving write takes the display away at once; the close queues the line.
    {
        TbDbObjectPointer<TbDbLine> entity(first, TbDb::kForWrite);
        entity->setStartPoint(TbGePoint3d(5, 0, 0));
        EXPECT_EQ(shown(), std::set<long long> { second.asOldId() });
    }
    EXPECT_TRUE(queued(first));
    EXPECT_TRUE(document->IsNeedWordDrawWaitDisplayEntity());
    document->WordDrawWaitDisplayEntity();
    EXPECT_FALSE(queued(first));
    EXPECT_FALSE(document->IsNeedWordDrawWaitDisplayEntity());
    EXPECT_EQ(shown(), (std::set<long long> { first.asOldId(), second.asOldId() }));
    EXPECT_NE(unitOf(first), nullptr);

    // Updated on close: drawn again at once, never queued.
    KvIdList::SetFlag(second, KvIdList::kUpdateGraphicsOnClose, true);
    move(second, 1);
    EXPECT_FALSE(queued(second));
    EXPECT_EQ(shown(), (std::set<long long> { first.asOldId(), second.asOldId() }));
    KvIdList::SetFlag(second, KvIdList::kUpdateGraphicsOnClose, false);

    // On a frozen layer the line leaves the display and is not drawn again, at once or queued.
    const TbDbObjectId ice = layer("ICE");
    freeze(ice, true);
    {
        TbDbObjectPointer<TbDbLine> entity(second, TbDb::kForWrite);
        entity->setLayer(ice);
    }
    EXPECT_EQ(shown(), std::set<long long> { first.asOldId() });
    document->WordDrawWaitDisplayEntity();
    EXPECT_EQ(shown(), std::set<long long> { first.asOldId() });
    EXPECT_EQ(KvDisplay::GetSpaceData(handle)->CheckInvariants(), "");
}

TEST_F(EntityDisplayLinkTest, HighlightReachesTheUnitsAndTheQueueKeepsOneEntryPerId)
{
    const TbDbObjectId id = line(0);
    const TbDbObjectId other = line(20);
    regen();
    for (bool on : { true, false }) {
        {
            TbDbObjectPointer<TbDbLine> entity(id, TbDb::kForWrite);
            if (on)
                entity->highlight(TbDbFullSubentPath());
            else
                entity->unhighlight(TbDbFullSubentPath());
        }
        EXPECT_TRUE(allVirtual(unitOf(id), on)) << on;
        EXPECT_FALSE(KvIdList::GetFlag(id, KvIdList::kHighlightChanged));
    }

    KvEntityUpDisplayManager* queue = db->GetInteriorData()->redisplay();
    queue->addNeedUpDisplay(id);
    queue->addNeedUpDisplay(id);
    queue->addNeedUpDisplay(other);
    EXPECT_TRUE(queue->isNeedUpDisplay());
    queue->clear(true);
    EXPECT_FALSE(queue->isNeedUpDisplay());
    EXPECT_FALSE(queued(id));

    // An entity erased while queued is skipped but loses its flag.
    queue->addNeedUpDisplay(other);
    {
        TbDbObjectPointer<TbDbLine> entity(other, TbDb::kForWrite);
        entity->erase();
    }
    const long removals = KvDisplay::RemoveSpaceDataCount();
    queue->upDisplay();
    EXPECT_FALSE(queued(other));
    EXPECT_FALSE(queue->isNeedUpDisplay());
    EXPECT_EQ(KvDisplay::RemoveSpaceDataCount(), removals);

    // Outside any database an entity needs a handle to draw into.
    TbDbLine loose(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 1, 0));
    EXPECT_FALSE(Kv::AddEntDisplayData(&loose, nullptr, true));
    EXPECT_FALSE(Kv::AddEntDisplayData(nullptr, handle, true));
}

TEST_F(EntityDisplayLinkTest, StaleLinksAreDroppedWithoutTouchingUnits)
{
    // (a) Left out of a regeneration by its frozen layer, the line keeps a link into units the
    // store has since given to others.
    const TbDbObjectId ice = layer("ICE");
    const TbDbObjectId cold = add(new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(0, 10, 0)));
    for (double x : { 10.0, 20.0, 30.0 })
        line(x);
    regen();
    {
        TbDbObjectPointer<TbDbLine> entity(cold, TbDb::kForWrite);
        CDisableAssertWrite storeOnly;
        entity->setLayer(ice);
    }
    freeze(ice, true);
    regen();
    const std::set<long long> others = shown();
    EXPECT_EQ(others.size(), 3u);
    freeze(ice, false);
    const long removals = KvDisplay::RemoveSpaceDataCount();
    move(cold, 1);
    EXPECT_EQ(KvDisplay::RemoveSpaceDataCount(), removals);
    EXPECT_EQ(shown(), others);
    EXPECT_EQ(KvDisplay::GetSpaceData(handle)->CheckInvariants(), "");

    // (c) A line of this document drawn and linked into another document's store is never removed
    // from it by this document.
    auto otherDocument = open();
    void* otherHandle = otherDocument->DisplayHandle();
    ASSERT_NE(otherHandle, nullptr);
    const TbDbObjectId shared = line(50);
    {
        TbDbObjectPointer<TbDbLine> entity(shared, TbDb::kForRead);
        EXPECT_TRUE(Kv::AddEntDisplayData(entity.object(), otherHandle, true));
    }
    EXPECT_EQ(shown(otherHandle), std::set<long long> { shared.asOldId() });
    move(shared, 1);
    EXPECT_EQ(shown(otherHandle), std::set<long long> { shared.asOldId() });
    EXPECT_EQ(KvDisplay::GetSpaceData(otherHandle)->CheckInvariants(), "");

    // (b) Every display handle released and a new one made: the next write and close touch neither
    // the freed store nor the new one.
    const TbDbObjectId live = line(40);
    regen();
    document->DisplayTable()->Clear();
    void* fresh = document->DisplayTable()->CreateRecord(document->View(), KvDisplay::kModelSpace);
    document->DisplayTable()->SetCurDisplayData(fresh);
    const long before = KvDisplay::RemoveSpaceDataCount();
    move(live, 1);
    EXPECT_EQ(KvDisplay::RemoveSpaceDataCount(), before);
    EXPECT_EQ(unitOf(live), nullptr);
    EXPECT_EQ(KvDisplay::GetSpaceData(fresh)->CheckInvariants(), "");
}

TEST_F(EntityDisplayLinkTest, WithoutADocumentOrWithTheDisplayOffNothingIsTouched)
{
    const long removals = KvDisplay::RemoveSpaceDataCount();
    const auto writeAndClose = [](TbDbObjectId id, int times) {
        for (int i = 0; i < times; ++i) {
            TbDbObjectPointer<TbDbLine> entity(id, TbDb::kForWrite);
            entity->setStartPoint(TbGePoint3d(i % 7, 0, 0));
        }
    };
    {
        TbDbDatabase alone;
        TbDbObjectPointer<TbDbBlockTableRecord> space(alone.modelSpace(), TbDb::kForWrite);
        TbDbObjectId id;
        auto* made = new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0));
        ASSERT_EQ(space->appendAcDbEntity(id, made), Kcad::eOk);
        made->close();
        space.close();
        writeAndClose(id, 50000);
        EXPECT_FALSE(alone.GetInteriorData()->redisplay()->isNeedUpDisplay());
        EXPECT_FALSE(queued(id));
    }
    // As while a drawing is read into the document's database.
    TbDbObjectId id;
    {
        CNoAutoUpdateGraphicsManager off(db);
        id = line(0);
        writeAndClose(id, 50000);
    }
    EXPECT_FALSE(queued(id));
    EXPECT_FALSE(document->IsNeedWordDrawWaitDisplayEntity());
    EXPECT_EQ(KvDisplay::RemoveSpaceDataCount(), removals);
    EXPECT_TRUE(shown().empty());
}

TEST_F(EntityDisplayLinkTest, BlockReferencesReachTheViewsInstanceHooks)
{
    const TbDbObjectId block = addBlock("B");
    add(new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 1, 0)), block);
    const TbDbObjectId reference = add(new TbDbBlockReference(TbGePoint3d(0, 0, 0), block));
    regen();
    const KvViewArx::InstanceCalls before = document->ViewArx()->InstanceHookCalls();
    {
        TbDbObjectPointer<TbDbBlockReference> entity(reference, TbDb::kForWrite);
        entity->highlight(TbDbFullSubentPath());
    }
    EXPECT_EQ(document->ViewArx()->InstanceHookCalls().highlights, before.highlights + 1);
    {
        TbDbObjectPointer<TbDbBlockReference> entity(reference, TbDb::kForWrite);
        entity->erase();
    }
    EXPECT_EQ(document->ViewArx()->InstanceHookCalls().deletes, before.deletes + 1);
}

} // namespace
