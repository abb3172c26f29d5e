#include "DbCoreTestSupport.h"

#include "database/core/ArxData.h"
#include "database/core/ArxScopeGuards.h"
#include "database/core/KvArxSystemEventReactor.h"
#include "database/core/KvIdList.h"
#include "database/core/KvSystemEventManager.h"
#include "display/KvDispalyTable.h"
#include "display/KvDocArx.h"
#include "display/KvViewArx.h"
#include "foundation/KvKernel.h"
#include "foundation/KvKernelServices.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

bool managerLists(const KvSystemEventReactor* reactor)
{
    KvSystemEventManager* manager = KvSystemEventManager::existingInstance();
    if (manager == nullptr)
        return false;
    const auto& reactors = manager->reactors();
    return std::find(reactors.begin(), reactors.end(), reactor) != reactors.end();
}

class CountingReactor : public KvSystemEventReactor {
public:
    void databaseModify(KvDocBase*) override { ++calls; }
    int calls = 0;
};

class TestDocument : public KvDocArx {
public:
    void onPaintEvent() override { }
};

} // namespace

using ArxDataTest = ArxRuntimeTest;

TEST_F(ArxDataTest, StopTakesTheReactorOffTheEventManager)
{
    ArxData* arx = ArxData::Instance();
    KvSystemEventReactor* reactor = arx->eventReactor;
    ASSERT_NE(reactor, nullptr);
    EXPECT_TRUE(managerLists(reactor));
    arx->Init();
    EXPECT_EQ(std::count(KvSystemEventManager::getInstance()->reactors().begin(),
                  KvSystemEventManager::getInstance()->reactors().end(), reactor),
        1)
        << "a second start registers the reactor once";

    Kv::UnInitArx();
    EXPECT_EQ(arx->eventReactor, nullptr);
    EXPECT_FALSE(managerLists(reactor));
    // Firing after the stop reaches only live reactors (AddressSanitizer).
    CountingReactor counting;
    KvSystemEventManager::getInstance()->addReactor(&counting);
    KvSystemEventManager::getInstance()->addReactor(&counting);
    KvSystemEventManager::getInstance()->fireDatabaseModify(nullptr);
    EXPECT_EQ(counting.calls, 1);
    KvSystemEventManager::getInstance()->removeReactor(&counting);

    // A stop after the kernel released the manager does not bring it back.
    Kv::InitArx();
    KvSystemEventManager::destroyInstance();
    Kv::UnInitArx();
    EXPECT_EQ(KvSystemEventManager::existingInstance(), nullptr);
    Kv::InitArx();
}

TEST_F(ArxDataTest, StartAndStopState)
{
    ArxData* arx = ArxData::Instance();
    EXPECT_NE(arx->idRecordPool, nullptr);
    EXPECT_NE(arx->IdUseManager(), nullptr);
    EXPECT_NE(arx->sideTables, nullptr);
    EXPECT_TRUE(arx->IsAnonymityName(KvStringA("KorvelLinetypeShp")));
    EXPECT_FALSE(arx->IsAnonymityName(KvStringA("korvellinetypeshp")));
    EXPECT_FALSE(arx->IsAnonymityName(KvStringA("KORVELLINETYPESHP")));

    Kv::SetIsEnableUndo(true);
    Kv::UnInitArx();
    EXPECT_EQ(arx->idRecordPool, nullptr);
    EXPECT_EQ(arx->classHierarchy, nullptr);
    EXPECT_EQ(arx->systemRegistry, nullptr);
    EXPECT_EQ(arx->sideTables, nullptr);
    EXPECT_TRUE(Kv::IsEnableUndo()) << "switches outlive the stop";
    EXPECT_TRUE(arx->IsAnonymityName(KvStringA("KorvelLinetypeShp")));
    Kv::SetIsEnableUndo(false);
    Kv::InitArx();
}

TEST_F(ArxDataTest, EngineSwitches)
{
    EXPECT_FALSE(Kv::IsEnableUndo());
    Kv::SetIsEnableUndo(true);
    EXPECT_TRUE(Kv::IsEnableUndo());
    Kv::SetIsEnableUndo(false);

    ArxData* arx = ArxData::Instance();
    EXPECT_TRUE(arx->trueTypeSupported);
    Kv::SetSupportTrueTypeFont(false);
    EXPECT_FALSE(arx->trueTypeSupported);
    Kv::SetSupportTrueTypeFont(true);
    Kv::SetEnableEntityAddOrEraseEvent(2);
    EXPECT_EQ(arx->addEraseEventMode, 2);
    Kv::SetEnableEntityAddOrEraseEvent(0);

    EXPECT_EQ(Kv::GetArxDataFlag(), 0);
    EXPECT_EQ(Kv::SetArxDataFlag(4, true), 0);
    EXPECT_EQ(Kv::SetArxDataFlag(1, true), 4);
    EXPECT_EQ(Kv::GetArxDataFlag(), 5);
    EXPECT_EQ(Kv::SetArxDataFlag(1, false), 5);
    EXPECT_EQ(Kv::SetArxDataFlag(4, false), 4);
    EXPECT_EQ(Kv::GetArxDataFlag(), 0);
}

TEST_F(ArxDataTest, ScopeGuardsRestoreOrReset)
{
    ArxData* arx = ArxData::Instance();
    struct Restoring {
        const char* name;
        bool* field;
        std::function<std::unique_ptr<void, void (*)(void*)>()> make;
    };
    auto guard = [](auto* g) {
        return std::unique_ptr<void, void (*)(void*)>(g, [](void* p) { delete static_cast<decltype(g)>(p); });
    };
    const Restoring restoring[] = {
        { "read checks", &arx->readChecks, [&] { return guard(new CDisableAssertRead()); } },
        { "write checks", &arx->writeChecks, [&] { return guard(new CDisableAssertWrite()); } },
        { "close processing", &arx->closeProcessing, [&] { return guard(new CDisableCloseOption()); } },
        { "add defaults", &arx->addDefaults, [&] { return guard(new CDisableSetDefValForAddObject()); } },
        { "modified flag", &arx->modifiedFlagForbidden, [&] { return guard(new CForbiddenSetModifyFlagOption()); } },
        { "modify events", &arx->entityModifyEventForbidden, [&] { return guard(new CForbiddenEntityModifyEvent()); } },
        { "custom relation", &arx->customEntityRelationOff, [&] { return guard(new CDisableCutsomEntityRelation()); } },
        { "interior call", &arx->interiorCall, [&] { return guard(new KvInteriorAssert()); } },
    };
    for (const Restoring& r : restoring) {
        const bool resting = *r.field;
        auto outer = r.make();
        EXPECT_NE(*r.field, resting) << r.name;
        r.make().reset();
        EXPECT_NE(*r.field, resting) << r.name << ": the inner scope keeps the outer one's effect";
        outer.reset();
        EXPECT_EQ(*r.field, resting) << r.name;
    }

    {
        KvSetCallReadOpt outer;
        {
            KvSetCallReadOpt inner;
            EXPECT_TRUE(arx->readCallOption);
        }
        EXPECT_FALSE(arx->readCallOption) << "the first end resets the option";
    }
    {
        CDisabledBrowseAssert_TbDbDimension_transformBy suppress;
        EXPECT_TRUE(arx->dimTransformSuppressed);
    }
    EXPECT_FALSE(arx->dimTransformSuppressed);
    {
        CKvFastIntersectWith fast([] { return true; });
        EXPECT_TRUE(arx->fastIntersect);
        ASSERT_TRUE(arx->fastIntersectCallback);
        EXPECT_TRUE(arx->fastIntersectCallback());
    }
    EXPECT_FALSE(arx->fastIntersect);
    EXPECT_FALSE(arx->fastIntersectCallback);
    {
        CSetDimDragStatus outer(5, 6);
        {
            CSetDimDragStatus inner(7, 8);
            EXPECT_EQ(arx->dimDragStatus[0], 7);
        }
        EXPECT_EQ(arx->dimDragStatus[0], 5);
        EXPECT_EQ(arx->dimDragStatus[1], 6);
    }
    EXPECT_EQ(arx->dimDragStatus[0], 0);
    EXPECT_EQ(arx->dimDragStatus[1], 1);
    {
        CTempDisableTbDbAbstractViewTableRecordCloseEvent off;
        EXPECT_TRUE(CTempDisableTbDbAbstractViewTableRecordCloseEvent::IsDisable());
    }
    EXPECT_FALSE(CTempDisableTbDbAbstractViewTableRecordCloseEvent::IsDisable());

    KvIdList list;
    TbDbObjectId id;
    list.acebAddTbDbObject(id, new CountingObject(), nullptr, nullptr, nullptr);
    {
        CTempOnCloseImpUpdateGraphics update(id);
        EXPECT_TRUE(KvIdList::GetFlag(id, KvIdList::kUpdateGraphicsOnClose));
    }
    EXPECT_FALSE(KvIdList::GetFlag(id, KvIdList::kUpdateGraphicsOnClose));
}

TEST_F(ArxDataTest, DragCountLimitsBlockReferences)
{
    EXPECT_TRUE(KvArxTmpGraphUnitCount::IsBlockReferenceForDragDisplayEntityNum());
    {
        KvArxTmpGraphUnitCount count;
        for (int i = 0; i < 499; ++i)
            KvArxTmpGraphUnitCount::AddBlockReferenceForDragDisplayEntityNum();
        EXPECT_TRUE(KvArxTmpGraphUnitCount::IsBlockReferenceForDragDisplayEntityNum());
        KvArxTmpGraphUnitCount::AddBlockReferenceForDragDisplayEntityNum();
        EXPECT_FALSE(KvArxTmpGraphUnitCount::IsBlockReferenceForDragDisplayEntityNum());
    }
    EXPECT_TRUE(KvArxTmpGraphUnitCount::IsBlockReferenceForDragDisplayEntityNum());
    EXPECT_EQ(ArxData::Instance()->dragBlockCount, 0);
    for (int i = 0; i < 600; ++i)
        KvArxTmpGraphUnitCount::AddBlockReferenceForDragDisplayEntityNum();
    EXPECT_EQ(ArxData::Instance()->dragBlockCount, 0) << "nothing is counted outside a drag";
}

TEST_F(ArxDataTest, ActiveDocumentAndItsView)
{
    EXPECT_EQ(Kv::ActiveArxDoc(), nullptr);
    EXPECT_EQ(Kv::ActiveDocument(), nullptr);
    EXPECT_EQ(Kv::tbdbHostApplicationServices(), nullptr);

    TestDocument document;
    Kv::SetActiveDoc(&document);
    EXPECT_EQ(Kv::ActiveArxDoc(), &document);
    EXPECT_EQ(Kv::ActiveDocument(), document.TbApDoc());
    EXPECT_EQ(Kv::tbdbHostApplicationServices(), document.AppServices());
    Kv::SetActiveDoc(nullptr);

    KvViewArx* view = document.ViewArx();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->document(), &document);
    view->setSize(0, -5, 0, 0);
    EXPECT_EQ(view->width(), 10);
    EXPECT_EQ(view->height(), 10);
    view->clearOpenGL();

    int handle = 0;
    EXPECT_EQ(document.DisplayTable()->SetCurDisplayData(&handle), nullptr);
    EXPECT_EQ(document.DisplayHandle(), &handle);
    EXPECT_EQ(document.DisplayTable()->SetCurDisplayData(nullptr), &handle);
    document.DisplayTable()->SetCurDisplayData(&handle);
    document.DisplayTable()->Clear();
    EXPECT_EQ(document.DisplayHandle(), nullptr);
}

TEST(SystemEventManagerTest, KernelStopReleasesTheManager)
{
    const KvKernelServices saved = Kv::GetKernelServices();
    KvKernelServices services = saved;
    services.destroySystemEventManager = &KvSystemEventManager::destroyInstance;
    Kv::SetKernelServices(services);
    KvSystemEventManager::getInstance();
    for (const Kv::KernelStopStep& step : Kv::KernelStopSteps()) {
        if (std::string(step.name) == "system events")
            step.run();
    }
    EXPECT_EQ(KvSystemEventManager::existingInstance(), nullptr);
    Kv::SetKernelServices(saved);
}
