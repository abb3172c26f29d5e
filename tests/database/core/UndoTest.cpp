#include "DbCoreTestSupport.h"

#include "database/core/KvIdList.h"
#include "database/core/KvIdListIterator.h"
#include "database/core/KvRedo.h"
#include "database/core/KvTbut.h"
#include "database/core/KvUndo.h"
#include "database/core/KvUndoData.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbDatabaseReactor.h"
#include "database/core/TbDbObjectImp.h"
#include "database/entities/TbDbLine.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Counts the "REDOSTATUS" announcements of a database.
class RedoStatusReactor : public TbDbDatabaseReactor {
public:
    void headerSysVarChanged(const char* name, bool) override
    {
        if (std::string(name) == "REDOSTATUS")
            ++changes;
    }
    int changes = 0;
};

// A database recording undo, with two lines (at x 0) made before recording started.
class UndoTest : public ArxRuntimeTest {
protected:
    void SetUp() override
    {
        ArxRuntimeTest::SetUp();
        db = std::make_unique<TbDbDatabase>();
        undo = db->undoController();
        first = addLine();
        second = addLine();
        undo->EnableRecordUndo(true);
    }
    void TearDown() override
    {
        db.reset();
        ArxRuntimeTest::TearDown();
    }

    TbDbObjectId addLine()
    {
        auto* line = new TbDbLine();
        TbDbObjectId id;
        EXPECT_EQ(db->addTbDbObject(id, line), Kcad::eOk);
        line->close();
        return id;
    }
    void setX(TbDbObjectId id, double x)
    {
        TbDbObject* object = nullptr;
        ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, id, TbDb::kForWrite, false), Kcad::eOk);
        static_cast<TbDbLine*>(object)->setStartPoint(TbGePoint3d(x, 0, 0));
        object->close();
    }
    static double xOf(TbDbObjectId id)
    {
        TbDbObject* object = nullptr;
        if (Kv::tbdbOpenTbDbObject(object, id, TbDb::kForRead, true) != Kcad::eOk)
            return -1;
        const double x = static_cast<TbDbLine*>(object)->startPoint().x;
        object->close();
        return x;
    }
    // The final erase of an object: erased, marked deletable and closed with its id list.
    void eraseFinally(TbDbObjectId id)
    {
        TbDbObject* object = nullptr;
        ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, id, TbDb::kForWrite, false), Kcad::eOk);
        object->erase(true);
        KvIdList::SetCanEraseFlag(id, true);
        object->getImp()->close(db->GetInteriorData()->GetIdList());
    }
    const KvUndoData& undoStore() const { return *undo->undoData(); }
    const KvUndoData& redoStore() const { return *undo->redo()->redoData(); }

    std::unique_ptr<TbDbDatabase> db;
    KvUndo* undo = nullptr;
    TbDbObjectId first;
    TbDbObjectId second;
};

TEST_F(UndoTest, UndoGoesBackOneCommandAndRecordsItForRedo)
{
    undo->InCmdFlag("A", 0);
    setX(first, 1);
    undo->InCmdFlag("B", 0);
    setX(second, 2);

    undo->UndoCmd();
    EXPECT_EQ(xOf(second), 0);
    EXPECT_EQ(xOf(first), 1);
    ASSERT_EQ(undoStore().size(), 2u) << "A and e1 stay";
    ASSERT_EQ(redoStore().size(), 2u);
    EXPECT_EQ(redoStore().at(0)->kind, KvUndo::kEditUnit);
    EXPECT_EQ(redoStore().at(0)->objectId, second);
    EXPECT_EQ(redoStore().at(1)->kind, KvUndo::kCommandSeparator);
    EXPECT_EQ(redoStore().at(1)->commandName, "B");

    undo->UndoCmd();
    EXPECT_EQ(xOf(first), 0);
    EXPECT_TRUE(undo->UndoDataIsEmpty());

    // Redo replays one command at a time, the older first.
    undo->RedoCmd();
    EXPECT_EQ(xOf(first), 1);
    EXPECT_EQ(xOf(second), 0);
    undo->RedoCmd();
    EXPECT_EQ(xOf(second), 2);
    EXPECT_TRUE(undo->RedoDataIsEmpty());
    // The redone edits are in the undo store again.
    undo->UndoCmd();
    EXPECT_EQ(xOf(second), 0);
    EXPECT_EQ(xOf(first), 0);

    undo->EnableRecordUndo(false);
    setX(first, 5);
    undo->UndoCmd();
    EXPECT_EQ(xOf(first), 5) << "nothing while recording is off";
}

TEST_F(UndoTest, SeparatorsWithNothingAfterThemAndCommandsThatUndoTogether)
{
    undo->InCmdFlag("A", 0);
    setX(first, 1);
    undo->InCmdFlag("B", 0);
    undo->UndoCmd();
    EXPECT_EQ(xOf(first), 0) << "B is passed over";
    EXPECT_TRUE(undo->UndoDataIsEmpty());

    undo->InCmdFlag("LINE", 1);
    setX(second, 7);
    undo->InCmdFlag("MOVE", 1);
    setX(first, 2);
    undo->InCmdFlag("MOVE", 1);
    setX(first, 3);
    undo->UndoCmd();
    EXPECT_EQ(xOf(first), 0) << "both moves undone together";
    EXPECT_EQ(xOf(second), 7) << "the line command stays";
}

TEST_F(UndoTest, EditsOfOneObjectInARowKeepTheFirstSnapshot)
{
    undo->InCmdFlag("A", 0);
    setX(first, 1);
    undo->DoUndoCmdFlagIndexAddOne();
    setX(first, 2);
    EXPECT_EQ(undoStore().size(), 2u);
    undo->UndoCmd();
    EXPECT_EQ(xOf(first), 0);

    KvIdList::SetIsNoAutoEraseSaveUndoData(second);
    undo->InCmdFlag("B", 0);
    setX(second, 1);
    undo->DoUndoCmdFlagIndexAddOne();
    setX(second, 2);
    EXPECT_EQ(undoStore().size(), 3u) << "the id keeps every edit";

    // An object added and erased before its first close records nothing.
    auto* line = new TbDbLine();
    ASSERT_EQ(db->addTbDbObject(line), Kcad::eOk);
    line->erase(true);
    line->close();
    EXPECT_EQ(undoStore().size(), 3u);
}

TEST_F(UndoTest, StoreKeepsAHundredSeparatorsAndStepsWrap)
{
    setX(first, 1);
    for (int index = 0; index <= 100; ++index)
        undo->InCmdFlag(KvStringA("S") + std::to_string(index), 0);
    ASSERT_EQ(undoStore().size(), 100u);
    EXPECT_EQ(undoStore().commandSeparatorCount(), 100);
    EXPECT_EQ(undoStore().at(0)->commandName, "S1");

    while (undo->undoStep() != KvUndo::kLastStep)
        undo->DoUndoCmdFlagIndexAddOne();
    undo->DoUndoCmdFlagIndexAddOne();
    EXPECT_EQ(undo->undoStep(), 1);
}

TEST_F(UndoTest, RedoReplaysInOrderAndAnnouncesItsStatus)
{
    RedoStatusReactor reactor;
    db->addReactor(&reactor);
    undo->InCmdFlag("A", 0);
    setX(first, 1);
    setX(second, 2);
    undo->UndoCmd();
    EXPECT_EQ(reactor.changes, 1) << "empty to not empty";
    undo->RedoCmd();
    EXPECT_EQ(reactor.changes, 2) << "back to empty";
    ASSERT_EQ(undoStore().size(), 2u);
    EXPECT_EQ(undoStore().at(0)->objectId, first) << "replayed in the order made";
    EXPECT_EQ(undoStore().at(1)->objectId, second);

    // A new edit after an undo empties the redo store.
    undo->UndoCmd();
    EXPECT_EQ(reactor.changes, 3);
    undo->InCmdFlag("B", 0);
    EXPECT_FALSE(undo->RedoDataIsEmpty()) << "a separator is no change";
    setX(first, 4);
    EXPECT_TRUE(undo->RedoDataIsEmpty());
    EXPECT_EQ(reactor.changes, 4);
    db->removeReactor(&reactor);
}

// An object that notes the classes its partial undo steps name.
class PartialObject : public TbDbObject {
public:
    Kcad::ErrorStatus applyPartialUndo(TbDbDwgFiler* filer, TbRxClass* cls) override
    {
        (void)filer;
        classes.push_back(cls);
        return Kcad::eOk;
    }
    std::vector<TbRxClass*> classes;
};

TEST_F(UndoTest, PartialEditsApplyEachStepWithItsClass)
{
    auto* object = new PartialObject();
    TbDbObjectId id;
    {
        CNoRecordUndoManager quiet(undo, false);
        ASSERT_EQ(db->addTbDbObject(id, object), Kcad::eOk);
        object->close();
    }
    undo->InCmdFlag("A", 0);
    undo->InPartialEdit(id, nullptr);
    EXPECT_EQ(undoStore().size(), 1u) << "no chain, no unit";
    resbuf* chain = Kv::tbutBuildList(RTSTR, "TbDbLine", RTSTR, "NoSuchClass", 0);
    undo->InPartialEdit(id, chain);
    undo->UndoCmd();
    EXPECT_EQ(object->classes, (std::vector<TbRxClass*> { TbDbLine::desc(), nullptr }));
    EXPECT_FALSE(undo->RedoDataIsEmpty()) << "a full snapshot for redo";
}

KvUndo::stuUdUnit* namedUnit(int kind, const std::string& name)
{
    KvUndo::stuUdUnit* unit = KvUndoData::AllocateData();
    unit->kind = kind;
    unit->commandName = name;
    return unit;
}

TEST(UndoStore, RedoStoreKeepsTwentySeparators)
{
    KvUndoDataTempFile store;
    for (int index = 0; index <= 20; ++index) {
        store.Push_back(namedUnit(KvUndo::kEditUnit, "e" + std::to_string(index)));
        store.Push_back(namedUnit(KvUndo::kCommandSeparator, "S" + std::to_string(index)));
    }
    EXPECT_EQ(store.commandSeparatorCount(), 20);
    ASSERT_EQ(store.size(), 40u);
    EXPECT_EQ(store.at(0)->commandName, "e1");
    EXPECT_TRUE(store.IsNearestSameCommandData("S20"));
    EXPECT_FALSE(store.IsNearestSameCommandData("S19"));
    EXPECT_EQ(store.Pop_back(), 1);
    EXPECT_EQ(store.commandSeparatorCount(), 19);
    store.Clear();
    EXPECT_TRUE(store.IsEmpty());
    EXPECT_EQ(store.Pop_back(), 0);
    EXPECT_EQ(store.Back(), nullptr);
}

// A store trimmed by count that notes the units it is handed for spilling.
class CountingStore : public KvUndoData {
public:
    CountingStore()
        : KvUndoData(5, 2, false, 0)
    {
    }
    void BeginOutThandata() override { ++batches; }
    void OutThandata(Unit*& unit) override { spilled.push_back(unit->commandName); }
    int batches = 0;
    std::vector<std::string> spilled;
};

TEST(UndoStore, TrimmingByCountSpillsTheOldestUnits)
{
    CountingStore store;
    for (int index = 0; index < 4; ++index)
        store.Push_back(namedUnit(KvUndo::kEditUnit, "u" + std::to_string(index)));
    EXPECT_EQ(store.size(), 4u);
    store.Push_back(namedUnit(KvUndo::kEditUnit, "u4"));
    // A batch of two, then the unit that finds the batch full ends the spill.
    EXPECT_EQ(store.spilled, (std::vector<std::string> { "u0", "u1", "u2" }));
    EXPECT_EQ(store.batches, 1);
    ASSERT_EQ(store.size(), 2u);
    EXPECT_EQ(store.at(0)->commandName, "u3");
}

// The lines of the database other than skip, with their x.
std::vector<std::pair<TbDbObjectId, double>> linesOf(TbDbDatabase& database, TbDbObjectId skip)
{
    std::vector<std::pair<TbDbObjectId, double>> lines;
    std::unique_ptr<KvIdListIterator> walk(database.GetInteriorData()->GetIdList()->GetIterator());
    for (walk->Next(); !walk->Done(); walk->Next()) {
        const TbDbObjectId id = walk->CurrentId();
        TbDbObject* object = KvIdList::IdToObject(id);
        if (id != skip && object != nullptr && object->isKindOf(TbDbLine::desc()))
            lines.emplace_back(id, static_cast<TbDbLine*>(object)->startPoint().x);
    }
    return lines;
}

TEST_F(UndoTest, UndoingAFinalEraseMakesTheObjectAgain)
{
    setX(first, 3);
    undo->InCmdFlag("ERASE", 0);
    eraseFinally(first);
    EXPECT_EQ(KvIdList::IdToObject(first), nullptr);
    EXPECT_TRUE(linesOf(*db, second).empty());

    undo->UndoCmd();
    const auto lines = linesOf(*db, second);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].second, 3);
    EXPECT_TRUE(KvIdList::IsCanEraseFlag(lines[0].first));
}

TEST_F(UndoTest, AUnitWhoseObjectIsGoneIsDropped)
{
    undo->InCmdFlag("A", 0);
    setX(first, 1);
    undo->InCmdFlag("B", 0);
    setX(second, 2);
    {
        CNoRecordUndoManager quiet(undo, false);
        eraseFinally(second);
    }
    undo->UndoCmd();
    EXPECT_EQ(xOf(first), 1) << "one command only";
    undo->UndoCmd();
    EXPECT_EQ(xOf(first), 0);
    EXPECT_TRUE(undo->UndoDataIsEmpty());
    undo->RedoCmd();
    EXPECT_EQ(xOf(first), 1);
}

} // namespace
