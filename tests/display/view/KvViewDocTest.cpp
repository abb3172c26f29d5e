#include "tests/database/core/DbTestDocument.h"

#include "database/core/KvArx.h"
#include "database/core/KvSystemEventManager.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDictionary.h"
#include "database/core/TbDbDictionaryIterator.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/core/TbEdCommandEvent.h"
#include "database/tables/TbDbLayout.h"
#include "display/KvDispalyTable.h"
#include "display/KvLayoutBackground.h"
#include "display/KvLayoutViewport.h"
#include "display/KvViewArx.h"
#include "display/store/SpaceData.h"
#include "display/store/SpaceDataForGet.h"
#include "display/vertex/KvOpenGLRenderingManage.h"
#include "display/view/KvBackGroundManage.h"
#include "display/view/KvCoordinateSystemDraw.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvGridDraw.h"
#include "display/view/KvOpenGLWindows.h"
#include "display/view/KvRegen.h"
#include "display/view/KvViewData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Unit = SpaceData::stuGraphUnit;

class CountingView : public KvViewArx {
public:
    void onSize() override
    {
        ++sized;
        KvViewArx::onSize();
    }
    int sized = 0;
};

class CountingReactor : public KvBackGroundReactor {
public:
    void createCanche(KvViewData*) override { ++created; }
    int created = 0;
};

class CommandReactor : public KvSystemEventReactor {
public:
    void startRunCommand(KvDocBase*, const TbEdCommandEvent*) override { ++started; }
    void endRunCommand(KvDocBase*, const TbEdCommandEvent*) override { ++ended; }
    void dragWillEnd(KvDocBase*) override { ++dragged; }
    int started = 0, ended = 0, dragged = 0;
};

// A document whose view has a display handle of its own, current.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Kv::InitArx();
        document = std::make_unique<TestDisplayDocument>();
        handle = document->DisplayTable()->CreateRecord(document->View(), KvDisplay::kModelSpace);
        document->DisplayTable()->SetCurDisplayData(handle);
    }
    void TearDown() override
    {
        document.reset();
        Kv::UnInitArx();
    }
    KvViewData* view() const { return KvDisplay::GetViewData(handle); }
    SpaceData* store() const { return KvDisplay::GetSpaceData(handle); }
    // A pooled box unit at logic (x, y) of size w x h (0: a point), on the static list with mode 2.
    Unit* unit(double x, double y, double w = 0, double h = 0, int mode = 1)
    {
        Unit* made = nullptr;
        store()->BulidGraphUnitNew(nullptr, 0, made, x, y, x + w, y + h, 1, true, nullptr, false, false, mode);
        if (made != nullptr && mode != 2)
            store()->AddGraphUnit(made);
        else if (made != nullptr)
            store()->AddStaticObject(made);
        return made;
    }

    std::unique_ptr<TestDisplayDocument> document;
    void* handle = nullptr;
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(KvViewTest, SizeCreateAndDestroy)
{
    CountingView view;
    view.setSize(0, -5, 3, 4);
    EXPECT_EQ(view.width(), 10);
    EXPECT_EQ(view.height(), 10);
    EXPECT_EQ(view.sized, 1);
    view.setSize(10, 10, 0, 0);
    EXPECT_EQ(view.sized, 1);

    std::string name;
    EXPECT_FALSE(view.Create(1700, 1200, name, nullptr, true, 0, 0, nullptr));
    EXPECT_EQ(view.width(), 1700);
    EXPECT_EQ(view.height(), 1200);
    ASSERT_NE(view.window(), nullptr);
    EXPECT_EQ(view.window()->width(), 1700);
    EXPECT_EQ(view.renderingManage(), nullptr);
    KvOpenGLWindows* window = view.window();
    EXPECT_FALSE(view.Create(800, 600, name, nullptr, true, 0, 0, nullptr));
    EXPECT_EQ(view.window(), window);
    EXPECT_TRUE(view.OnDestroy());
    EXPECT_EQ(view.window(), nullptr);
    EXPECT_TRUE(view.isDestroyed());

    KvViewArx bare;
    EXPECT_FALSE(bare.OnDestroy());
    EXPECT_TRUE(bare.isDestroyed());
    // The background reactors are registered in this order.
    const std::vector<KvBackGroundReactor*> expected { bare.LayoutBackground(), bare.GridDraw(),
        bare.CoordinateSystemDraw() };
    EXPECT_EQ(bare.backGroundManage()->reactors(), expected);
}

TEST_F(DocumentTest, PaintAndCameraNeedACurrentHandle)
{
    CountingReactor reactor;
    document->View()->backGroundManage()->addReactor(&reactor);
    document->View()->backGroundManage()->addReactor(&reactor);
    const double identity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    // With a current handle: every reactor rebuilds once; nothing is drawn without a manager.
    EXPECT_FALSE(document->View()->OnPaint(identity, identity));
    EXPECT_EQ(reactor.created, 1);
    double bad[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    bad[5] = kNaN;
    EXPECT_TRUE(document->View()->updateDisplayMatrixData(identity, identity));
    // A host matrix that is not finite is refused before anything is rebuilt or taken.
    const TbGeMatrix3d camera = view()->m_matModelView;
    EXPECT_FALSE(document->View()->updateDisplayMatrixData(bad, identity));
    EXPECT_EQ(view()->m_matModelView, camera);
    EXPECT_FALSE(document->View()->OnPaint(identity, bad));
    EXPECT_EQ(reactor.created, 1);

    document->DisplayTable()->SetCurDisplayData(nullptr);
    EXPECT_FALSE(document->View()->OnPaint(identity, identity));
    EXPECT_EQ(reactor.created, 1);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(document->View()->updateDisplayMatrixData(identity, identity));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("assert(0),OnPaint hDisplay == 0"), std::string::npos);
    document->View()->backGroundManage()->removeReactor(&reactor);
}

TEST_F(DocumentTest, ResizeRegeneratesOnlyWhenTheWindowLeavesTheSquare)
{
    const long before = Kv::RegenCount();
    document->View()->setSize(1200, 900, 0, 0);
    EXPECT_EQ(Kv::RegenCount(), before);
    EXPECT_EQ(view()->GetVxlong(), 1200.0);
    // At one document unit a pixel the square holds 250000 units: a wider view leaves it.
    document->View()->setSize(400000, 400000, 0, 0);
    EXPECT_EQ(Kv::RegenCount(), before + 1);
}

TEST_F(DocumentTest, DocumentLookups)
{
    TestDisplayDocument fresh;
    EXPECT_EQ(fresh.DisplayHandle(), nullptr);
    fresh.CreateAppServices();
    TbDbDatabase* db = fresh.DataBase();
    ASSERT_NE(db, nullptr);
    ASSERT_NE(db->GetDocument(), nullptr);
    EXPECT_EQ(db->GetDocument()->Doc(), &fresh);
    EXPECT_EQ(fresh.GetCurLayoutId(), db->currentLayoutId());
    EXPECT_FALSE(fresh.GetCurLayoutBlockTableRecordId().isNull());

    // A paper layout whose name sorts first: the layout dictionary lists it before the model
    // layout, which is still found.
    auto* sheet = new TbDbLayout();
    sheet->setLayoutName("Layout1");
    ASSERT_EQ(sheet->addToLayoutDict(db, db->modelSpace()), Kcad::eOk);
    sheet->close();
    {
        TbDbObjectPointer<TbDbDictionary> layouts(db->layoutDictionaryId(), TbDb::kForRead);
        ASSERT_EQ(layouts.openStatus(), Kcad::eOk);
        std::unique_ptr<TbDbDictionaryIterator> first(layouts->newIterator());
        ASSERT_FALSE(first->done());
        EXPECT_NE(first->objectId(), db->modelSpaceLayoutId());
    }
    KvLayoutViewport* model = fresh.GetModelSpaceViewprotComponent();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model, TbDbLayoutImp::GetViewprotComponent(db->modelSpaceLayoutId()));

    std::string name;
    EXPECT_FALSE(fresh.CreateView(1700, 1200, name, nullptr, true, 0, 0, nullptr));
    ASSERT_NE(fresh.DisplayHandle(), nullptr);
    EXPECT_EQ(KvDisplay::GetViewData(fresh.DisplayHandle())->GetVxlong(), 1700.0);
    EXPECT_FALSE(fresh.IsNeedWordDrawWaitDisplayEntity());
}

TEST_F(DocumentTest, HandleQueries)
{
    // Logic = document, so the mapped corners can be read off.
    view()->SetDToL(TbGeMatrix3d());
    view()->m_dPixelSize = 0.5;
    // A point query of radius 0 searches 10 pixels: half side 5 document units.
    Unit* near = unit(104.9, 100);
    unit(105.2, 100);
    std::vector<Unit*> found;
    EXPECT_TRUE(KvDisplay::GetDataFromPointForFastExitWhenMessage(100, 100, handle, {},
        [&](Unit* u) { found.push_back(u); }, 0.0, false, 0, SpaceData::kGetBox));
    EXPECT_EQ(found, std::vector<Unit*> { near });

    // Sub-entity corners are truncated: 10.9 passes 10, so a point at 10.5 is outside.
    Unit* inside = unit(9.5, 0.5);
    unit(10.5, 0.5);
    std::unique_ptr<SpaceDataForGet> sub(
        KvDisplay::GetSubEntityData(-10.9, -10.9, 10.9, 10.9, handle, SpaceData::kGetBox, false, 0));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->Data(), inside);
    EXPECT_EQ(sub->Data()->pNextResult, nullptr);
    EXPECT_EQ(KvDisplay::GetSubEntityData(kNaN, 0, 10, 10, handle, SpaceData::kGetBox, false, 0), nullptr);

    // The visible rectangle reaches below 0: the static units come too.
    Unit* fixed = unit(-50, -50, 10, 10, 2);
    ASSERT_NE(fixed, nullptr);
    std::vector<Unit*> lists;
    Unit* virtualUnits = nullptr;
    Unit* staticUnits = nullptr;
    EXPECT_TRUE(KvDisplay::GetDisplayDataAndVirtual(lists, virtualUnits, staticUnits, handle));
    EXPECT_EQ(staticUnits, fixed);
    EXPECT_EQ(lists.size(), 4u);

    // The whole-entity query through the handle.
    std::unique_ptr<SpaceDataForGet> all(
        KvDisplay::GetFastSelectData(0, 0, 200, 200, handle, SpaceData::kGetBox, true, 0));
    ASSERT_NE(all, nullptr);
    size_t count = 0;
    for (Unit* u = all->Data(); u != nullptr; u = u->pNextResult)
        ++count;
    EXPECT_EQ(count, 4u);
}

TEST_F(DocumentTest, DisplayTable)
{
    KvDispalyTable& table = *document->DisplayTable();
    const long live = KvDisplay::LiveHandleCount();
    void* block = table.CreateBlockRecordDisplayHandle(7, document->View());
    EXPECT_EQ(table.CreateBlockRecordDisplayHandle(7, document->View()), block);
    EXPECT_EQ(KvDisplay::LiveHandleCount(), live + 1);
    EXPECT_EQ(table.GetBlockRecordDisplayHandle(7), block);
    EXPECT_EQ(table.GetBlockRecordDisplayHandle(8), nullptr);
    std::vector<void*> all;
    table.GetAllDisplayHandle(all);
    EXPECT_EQ(all, std::vector<void*> { handle });
    EXPECT_EQ(table.SetCurDisplayData(block), handle);
    table.RemoveRcord(block);
    EXPECT_EQ(table.DisplayHandle(), nullptr);
    EXPECT_EQ(KvDisplay::LiveHandleCount(), live);

    // A handle the caller made stays the caller's.
    void* own = KvDisplay::InitDisplay(document->View(), KvDisplay::kAuxiliarySpace);
    table.RemoveRcord(own);
    KvDisplay::Release(own);

    table.CreateBlockRecordDisplayHandle(9, document->View());
    table.CreateRecord(document->View(), KvDisplay::kPaperSpace);
    table.Clear();
    EXPECT_EQ(KvDisplay::LiveHandleCount(), live - 1);
    EXPECT_EQ(table.DisplayHandle(), nullptr);
    handle = nullptr;
}

TEST_F(DocumentTest, RedrawThroughADrawListManager)
{
    EXPECT_FALSE(KvDisplay::UpdateDisplay(document.get(), handle, nullptr, nullptr));
    auto* manager = new KvOpenGLRenderingManage(document->View());
    document->View()->setRenderingManage(manager);
    view()->m_dPixelSize = 2.0;
    const double logic = 2.0 * view()->m_dDocToLogicScale;
    unit(view()->m_matDocToLogic.entry[0][3], view()->m_matDocToLogic.entry[1][3], 10, 10);
    manager->m_usDrawCount = 65530;
    EXPECT_TRUE(KvDisplay::UpdateDisplay(document.get(), handle, nullptr, nullptr));
    const unsigned lp = unsigned(2.0 * logic);
    EXPECT_EQ(manager->m_thresholds[0], lp);
    EXPECT_EQ(manager->m_thresholds[1], 2 * lp);
    EXPECT_EQ(manager->m_thresholds[2], unsigned(4.0 * logic));
    EXPECT_EQ(manager->m_thresholds[3], unsigned(28.0 * logic));
    EXPECT_EQ(manager->m_usDrawCount, 1);
    EXPECT_FALSE(manager->m_bIncremental); // the view's first redraw rebuilds everything
    EXPECT_EQ(manager->m_units.size(), 4u);
    EXPECT_TRUE(KvDisplay::UpdateDisplay(document.get(), handle, nullptr, nullptr));
    EXPECT_TRUE(manager->m_bIncremental);
    EXPECT_EQ(manager->m_usDrawCount, 2);
}

TEST(KvSystemEventTest, FireOncePerReactor)
{
    KvSystemEventManager::destroyInstance();
    KvSystemEventManager* manager = KvSystemEventManager::getInstance();
    EXPECT_TRUE(manager->reactors().empty());
    TbEdCommandEvent event;
    manager->fireStartRunCommand(nullptr, &event);
    CommandReactor reactor;
    manager->addReactor(&reactor);
    manager->addReactor(&reactor);
    manager->fireStartRunCommand(nullptr, &event);
    manager->fireEndRunCommand(nullptr, &event);
    manager->fireDragWillEnd(nullptr);
    EXPECT_EQ(reactor.started, 1);
    EXPECT_EQ(reactor.ended, 1);
    EXPECT_EQ(reactor.dragged, 1);
    KvSystemEventManager::destroyInstance();
    EXPECT_TRUE(KvSystemEventManager::getInstance()->reactors().empty());
    KvSystemEventManager::destroyInstance();
}

TEST(KvBackgroundTest, SheetGridAndIconState)
{
    KvLayoutBackground sheet;
    EXPECT_EQ(sheet.m_dPaperWidth, 297.0);
    EXPECT_EQ(sheet.m_dPaperHeight, 210.0);
    EXPECT_EQ(sheet.m_dLeftMargin, 14.0);
    EXPECT_EQ(sheet.m_dRightMargin, 14.0);
    EXPECT_EQ(sheet.m_dTopMargin, 18.0);
    EXPECT_EQ(sheet.m_dBottomMargin, 18.0);
    EXPECT_EQ(sheet.m_sheetOrigin, TbGePoint3d());
    EXPECT_FALSE(sheet.m_bShow);
    EXPECT_TRUE(sheet.IsNeedRegen());
    // Not shown: not rebuilt.
    sheet.createCanche(nullptr);
    EXPECT_TRUE(sheet.IsNeedRegen());
    sheet.m_bShow = true;
    sheet.createCanche(nullptr);
    EXPECT_FALSE(sheet.IsNeedRegen());
    sheet.clearCanche();
    EXPECT_TRUE(sheet.IsNeedRegen());
    for (int list = 0; list < 4; ++list)
        EXPECT_TRUE(sheet.Cache(list).isEmpty());

    std::vector<float> floats;
    KvLayoutBackground::pushRect(floats, TbGePoint3d(1, 2, 3), TbGePoint3d(4, 5, 6));
    EXPECT_EQ(floats, (std::vector<float> { 1, 2, 3, 1, 5, 3, 4, 5, 6, 1, 2, 3, 4, 2, 3, 4, 5, 6 }));
    floats.clear();
    KvLayoutBackground::pushLine(floats, TbGePoint3d(1, 2, 3), TbGePoint3d(4, 5, 6));
    EXPECT_EQ(floats.size(), 6u);

    KvGridDraw grid(nullptr);
    EXPECT_FALSE(grid.IsNeedRegen());
    grid.SetGridMode(1);
    EXPECT_EQ(grid.GridMode(), 1);
    grid.SetNeedRegen();
    grid.createCanche(nullptr);
    EXPECT_FALSE(grid.IsNeedRegen());
    EXPECT_FALSE(grid.IsGridOn());

    KvCoordinateSystemDraw icon(nullptr);
    EXPECT_TRUE(icon.IsNeedRegen());
    EXPECT_TRUE(icon.IsShow());
    std::vector<float> a, b, c;
    icon.createVertex(a, b, c);
    EXPECT_FALSE(icon.IsNeedRegen());
    icon.clearCanche();
    EXPECT_TRUE(icon.IsNeedRegen());
}
