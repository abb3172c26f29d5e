#include "TablesTestSupport.h"

#include "database/core/ArxScopeGuards.h"
#include "database/core/KvFileRelpaceIdFilter.h"
#include "database/core/KvIdList.h"
#include "database/core/TbApDocument.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbDwgCopyFiler.h"
#include "database/tables/TbDbLayout.h"
#include "database/tables/TbDbViewportTable.h"
#include "display/KvDocArx.h"
#include "display/KvLayoutViewport.h"
#include "display/KvViewBase.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvViewData.h"

#include <memory>

namespace {

using Kind = TbDbAbstractViewTableRecordImp::PrvDisplayDataType;

using ViewRecordTest = TablesTest;

TEST_F(ViewRecordTest, NewRecord)
{
    TbDbAbstractViewTableRecord record;
    EXPECT_EQ(record.height(), 100.0);
    EXPECT_EQ(record.width(), 100.0);
    EXPECT_EQ(record.lensLength(), 50.0);
    EXPECT_TRUE(record.viewDirection() == TbGeVector3d(0, 0, 1));
    TbGePoint3d origin(1, 1, 1);
    TbGeVector3d xAxis;
    TbGeVector3d yAxis;
    record.getUcs(origin, xAxis, yAxis);
    EXPECT_TRUE(origin == TbGePoint3d::kOrigin);
    EXPECT_TRUE(xAxis == TbGeVector3d(1, 0, 0));
    EXPECT_TRUE(yAxis == TbGeVector3d(0, 1, 0));
    EXPECT_TRUE(record.isDefaultLightingOn());
    EXPECT_EQ(record.defaultLightingType(), TbGiViewportTraits::kTwoDistantLights);
    EXPECT_EQ(record.ambientLightColor().colorIndex(), 1);
    EXPECT_EQ(record.ambientLightColor().alpha, 255);
    EXPECT_EQ(record.viewImp()->historySize(), 0u);
}

// A record with every stored value changed from its default.
void changeEveryValue(TbDbAbstractViewTableRecord& record)
{
    record.setWidth(11);
    record.setHeight(12);
    record.setCenterPoint(TbGePoint2d(13, 14));
    record.setViewTwist(0.25);
    record.setTarget(TbGePoint3d(1, 2, 3));
    record.setViewDirection(TbGeVector3d(1, 0, 0));
    record.setLensLength(35);
    record.setFrontClipDistance(4);
    record.setBackClipDistance(5);
    record.setPerspectiveEnabled(true);
    record.setFrontClipEnabled(true);
    record.setBackClipEnabled(true);
    record.setFrontClipAtEye(true);
    record.setRenderMode(static_cast<TbDbAbstractViewTableRecord::RenderMode>(70000));
    record.setDefaultLightingOn(false);
    record.setDefaultLightingType(TbGiViewportTraits::kBackLighting);
    record.setBrightness(6);
    record.setContrast(7);
    TbCmColor colour;
    colour.setColorIndex(5);
    colour.alpha = 99;
    record.setAmbientLightColor(colour);
    record.setUcs(TbGePoint3d(8, 9, 10), TbGeVector3d(0, 1, 0), TbGeVector3d(-1, 0, 0));
    record.setElevation(15);
}

void expectChangedValues(const TbDbAbstractViewTableRecord& record)
{
    EXPECT_EQ(record.width(), 11);
    EXPECT_EQ(record.height(), 12);
    EXPECT_TRUE(record.centerPoint() == TbGePoint2d(13, 14));
    EXPECT_EQ(record.viewTwist(), 0.25);
    EXPECT_TRUE(record.target() == TbGePoint3d(1, 2, 3));
    EXPECT_TRUE(record.viewDirection() == TbGeVector3d(1, 0, 0));
    EXPECT_EQ(record.lensLength(), 35);
    EXPECT_EQ(record.frontClipDistance(), 4);
    EXPECT_EQ(record.backClipDistance(), 5);
    EXPECT_TRUE(record.perspectiveEnabled() && record.frontClipEnabled() && record.backClipEnabled());
    EXPECT_TRUE(record.frontClipAtEye());
    EXPECT_EQ(record.renderMode(), 70000) << "a full integer";
    EXPECT_FALSE(record.isDefaultLightingOn());
    EXPECT_EQ(record.defaultLightingType(), TbGiViewportTraits::kBackLighting);
    EXPECT_EQ(record.brightness(), 6);
    EXPECT_EQ(record.contrast(), 7);
    EXPECT_EQ(record.ambientLightColor().colorIndex(), 5);
    EXPECT_EQ(record.ambientLightColor().alpha, 99);
    TbGePoint3d origin;
    TbGeVector3d xAxis;
    TbGeVector3d yAxis;
    record.getUcs(origin, xAxis, yAxis);
    EXPECT_TRUE(origin == TbGePoint3d(8, 9, 10));
    EXPECT_TRUE(xAxis == TbGeVector3d(0, 1, 0));
    EXPECT_TRUE(yAxis == TbGeVector3d(-1, 0, 0));
    EXPECT_EQ(record.elevation(), 15);
}

TEST_F(ViewRecordTest, StoresItsViewForEveryFiler)
{
    TbDbAbstractViewTableRecord source;
    changeEveryValue(source);
    source.viewImp()->PushData(Kind(1), true);
    source.setIsUpDisplay(true);
    source.viewImp()->setRegenOnUpDisplay(false);
    for (int type : { 0, 1 }) {
        SCOPED_TRACE(type);
        std::unique_ptr<TbDbDwgFilerImplement> filer;
        if (type == 0)
            filer = std::make_unique<KvFileRelpaceIdFilter>(TbDb::kKvEntityFileVersionCurrent);
        else
            filer = std::make_unique<TbDbDwgCopyFiler>();
        source.dwgOut(filer.get());
        TbDbAbstractViewTableRecord copy;
        filer->seek(0, 0);
        ASSERT_EQ(copy.dwgIn(filer.get()), Kcad::eOk);
        expectChangedValues(copy);
        EXPECT_EQ(copy.viewImp()->historySize(), 0u);
        EXPECT_FALSE(copy.viewImp()->isUpDisplay());
        EXPECT_TRUE(copy.viewImp()->isRegenOnUpDisplay());
        EXPECT_EQ(copy.viewImp()->GetLayoutViewport(), nullptr);
    }
}

TEST_F(ViewRecordTest, History)
{
    TbDbAbstractViewTableRecord record;
    TbDbAbstractViewTableRecordImp* imp = record.viewImp();
    TbGePoint2d centre(-1, -1);
    double width = -1;
    double height = -1;
    double twist = -1;
    EXPECT_EQ(imp->PopData(centre, width, height, twist), 0);
    EXPECT_TRUE(centre == TbGePoint2d(-1, -1));
    EXPECT_EQ(width, -1);

    // Twelve pushes of alternating kinds: the first one is gone.
    for (int push = 0; push < 12; ++push) {
        record.setCenterPoint(TbGePoint2d(push, 0));
        EXPECT_EQ(imp->PushData(Kind(push % 2), false), 1);
    }
    ASSERT_EQ(imp->historySize(), 11u);
    EXPECT_EQ(imp->history().front().centerX, 1);
    EXPECT_EQ(imp->PopData(centre, width, height, twist), 1);
    EXPECT_TRUE(centre == TbGePoint2d(11, 0));
    EXPECT_EQ(imp->historySize(), 10u);

    TbDbAbstractViewTableRecord other;
    TbDbAbstractViewTableRecordImp* views = other.viewImp();
    EXPECT_EQ(views->PushData(Kind(2), false), 1);
    EXPECT_EQ(views->PushData(Kind(2), false), 0) << "the same kind again";
    EXPECT_EQ(views->historySize(), 1u);
    EXPECT_EQ(views->PushData(Kind(2), true), 1);
    EXPECT_EQ(views->historySize(), 2u);

    // A save in progress pauses the history: modifications push nothing meanwhile.
    EXPECT_EQ(views->BeginSavePrvData(Kind(3), false), 1);
    EXPECT_TRUE(views->isHistoryPaused());
    other.openedForModify(&other);
    EXPECT_EQ(views->historySize(), 3u);
    EXPECT_EQ(views->BeginSavePrvData(Kind(4), true), 0) << "paused";
    views->EndSavePrvData();
    other.unappended(&other);
    EXPECT_EQ(views->historySize(), 4u);
    EXPECT_EQ(views->history().back().kind, Kind(0));
    EXPECT_EQ(views->BeginSavePrvData(Kind(0), false), 0) << "the same kind pauses without a push";
    EXPECT_TRUE(views->isHistoryPaused());
    views->EndSavePrvData();

    auto* stored = new TbDbAbstractViewTableRecord();
    TbDbObjectId id;
    ASSERT_EQ(db->addTbDbObject(id, stored), Kcad::eOk);
    TbDbAbstractViewTableRecordImp::RecordPrvViweData(id, false);
    EXPECT_EQ(stored->viewImp()->PushData(Kind(1), true), 0) << "disabled";
    TbDbAbstractViewTableRecordImp::RecordPrvViweData(id, true);
    stored->setWidth(40);
    stored->setViewTwist(0.5);
    EXPECT_EQ(stored->viewImp()->PushData(Kind(1), true), 1);
    stored->setWidth(80);
    TbGePoint2d moved(7, 8);
    double newTwist = 0.25;
    TbDbAbstractViewTableRecordImp::SetData(id, 90, 45, moved, &newTwist);
    EXPECT_EQ(stored->width(), 90);
    EXPECT_EQ(stored->viewTwist(), 0.25);
    stored->close();

    // The newest saved view comes back through the open protocol.
    TbDbAbstractViewTableRecordImp::PrvView(id);
    TbDbObject* reopened = nullptr;
    ASSERT_EQ(Kv::tbdbOpenTbDbObject(reopened, id, TbDb::kForRead, false), Kcad::eOk);
    auto* restored = static_cast<TbDbAbstractViewTableRecord*>(reopened);
    EXPECT_EQ(restored->width(), 40);
    EXPECT_EQ(restored->viewTwist(), 0.5);
    EXPECT_EQ(restored->viewImp()->historySize(), 0u);
    EXPECT_FALSE(restored->viewImp()->isHistoryPaused());
    restored->close();
    // Ids of other objects are left alone.
    TbDbAbstractViewTableRecordImp::SetData(db->modelSpace(), 1, 1, moved, nullptr);
    TbDbAbstractViewTableRecordImp::PrvView(db->modelSpace());
}

// The model layout's view record of a database shown by a document.
class ViewPushTest : public TablesTest {
protected:
    void SetUp() override
    {
        TablesTest::SetUp();
        document = std::make_unique<AttachedTestDocument>(db.get());
        db->ReInit();
        component = TbDbLayoutImp::GetViewprotComponent(db->currentLayoutId());
        ASSERT_NE(component, nullptr);
        view = KvDisplay::GetViewData(component->DisplayHandle());
        ASSERT_NE(view, nullptr);
        recordId = db->getCurrentViewportId();
        ASSERT_EQ(recordId, component->ActiveViewRecordId());
    }
    void TearDown() override
    {
        document.reset();
        TablesTest::TearDown();
    }

    // Opens the record, sets its window and asks for a display update; the caller closes it.
    TbDbViewportTableRecord* showWindow(TbGePoint2d centre, double width, double height, double twist = 0.0)
    {
        TbDbObject* object = nullptr;
        EXPECT_EQ(Kv::tbdbOpenTbDbObject(object, recordId, TbDb::kForWrite, false), Kcad::eOk);
        auto* record = static_cast<TbDbViewportTableRecord*>(object);
        record->setCenterPoint(centre);
        record->setWidth(width);
        record->setHeight(height);
        record->setViewTwist(twist);
        record->setIsUpDisplay(true);
        return record;
    }

    // The document point at the middle of the view.
    TbGePoint3d shownCentre() const
    {
        TbGePoint3d point = view->VToS(TbGePoint3d(view->GetVxlong() / 2, view->GetVylong() / 2, 0));
        return point.transformBy(view->m_matSmallToDoc);
    }

    std::unique_ptr<AttachedTestDocument> document;
    KvLayoutViewportComponent* component = nullptr;
    KvViewData* view = nullptr;
    TbDbObjectId recordId;
};

TEST_F(ViewPushTest, ClosingPushesTheViewToTheDisplay)
{
    TbDbViewportTableRecord* record = showWindow(TbGePoint2d(100, 50), 400, 100);
    record->close();
    // The window's width limits: 400 units over 800 pixels.
    EXPECT_DOUBLE_EQ(view->m_dPixelSize, 0.5);
    EXPECT_TRUE(shownCentre() == TbGePoint3d(100, 50, 0));
    // The record takes back the view the display shows.
    TbDbObject* reopened = nullptr;
    ASSERT_EQ(Kv::tbdbOpenTbDbObject(reopened, recordId, TbDb::kForRead, false), Kcad::eOk);
    auto* shown = static_cast<TbDbViewportTableRecord*>(reopened);
    EXPECT_DOUBLE_EQ(shown->width(), 400);
    EXPECT_DOUBLE_EQ(shown->height(), 300);
    EXPECT_FALSE(shown->viewImp()->isUpDisplay());
    shown->close();
}

TEST_F(ViewPushTest, WithoutAutomaticUpdateTheDisplayStays)
{
    const double pixelSize = view->m_dPixelSize;
    TbDbViewportTableRecord* record = showWindow(TbGePoint2d(100, 50), 400, 100);
    {
        CNoAutoUpdateGraphicsManager noUpdate(db.get());
        record->close();
    }
    EXPECT_EQ(view->m_dPixelSize, pixelSize);
    EXPECT_FALSE(record->viewImp()->isUpDisplay()) << "the request is dropped";
    EXPECT_EQ(record->viewImp()->UpDisplay(), Kcad::eNotApplicable) << "nothing requested";
}

TEST_F(ViewPushTest, OnlyTheCurrentViewportRecordUpdatesUnlessTheCheckIsOff)
{
    auto* other = new TbDbViewportTableRecord();
    TbDbObjectId otherId;
    ASSERT_EQ(db->addTbDbObject(otherId, other), Kcad::eOk);
    TbDbAbstractViewTableRecordImp* imp = other->viewImp();
    imp->SetLayoutViewport(component);
    other->setWidth(1000);
    other->setIsUpDisplay(true);
    EXPECT_EQ(imp->UpDisplay(), Kcad::eNotApplicable);
    EXPECT_FALSE(imp->isUpDisplay());
    {
        CNoCheckViewportWhenUpDisplayForTbDbAbstractViewTableRecord unchecked(imp);
        EXPECT_FALSE(imp->isCheckCurrentViewport());
        other->setIsUpDisplay(true);
        EXPECT_EQ(imp->UpDisplay(), Kcad::eOk);
    }
    EXPECT_TRUE(imp->isCheckCurrentViewport());
    EXPECT_DOUBLE_EQ(view->m_dPixelSize, 1000.0 / 800.0);
    // Without a layout viewport there is no display to push to.
    imp->SetLayoutViewport(nullptr);
    CNoCheckViewportWhenUpDisplayForTbDbAbstractViewTableRecord unchecked(imp);
    other->setIsUpDisplay(true);
    EXPECT_EQ(imp->UpDisplay(), Kcad::eNotApplicable);
    EXPECT_FALSE(imp->isUpDisplay());
    other->close();
}

TEST_F(ViewPushTest, ATinyTwistIsNoTwist)
{
    const struct {
        double twist;
        bool sameAsUntwisted;
    } cases[] = { { 1e-11, true }, { -1e-11, true }, { 0.5, false } };
    TbDbViewportTableRecord* record = showWindow(TbGePoint2d(10, 20), 300, 500);
    record->close();
    const double untwisted = view->m_dPixelSize;
    for (const auto& item : cases) {
        record = showWindow(TbGePoint2d(10, 20), 300, 500, item.twist);
        record->close();
        if (item.sameAsUntwisted)
            EXPECT_EQ(view->m_dPixelSize, untwisted) << item.twist;
        else
            EXPECT_NE(view->m_dPixelSize, untwisted) << item.twist;
    }
}

using ViewportRecordTest = TablesTest;

TEST_F(ViewportRecordTest, NewRecordAndItsSettings)
{
    TbDbViewportTableRecord record;
    EXPECT_EQ(record.circleSides(), 1000);
    EXPECT_EQ(record.gridMajor(), 5);
    EXPECT_TRUE(record.gridIncrements() == TbGePoint2d(0.5, 0.5));
    EXPECT_TRUE(record.snapIncrements() == TbGePoint2d(0.5, 0.5));
    EXPECT_TRUE(record.iconEnabled());
    EXPECT_TRUE(record.iconAtOrigin());
    EXPECT_TRUE(record.fastZoomsEnabled());
    EXPECT_TRUE(record.isGridBoundToLimits());
    EXPECT_TRUE(record.isGridAdaptive());
    EXPECT_FALSE(record.gridEnabled());
    EXPECT_EQ(record.height(), 100.0) << "a view record too";
}

TEST_F(ViewportRecordTest, SettingsTravelOnlyThroughTheInMemoryFilers)
{
    TbDbViewportTableRecord source;
    source.setWidth(42);
    source.setGridEnabled(true);
    source.setCircleSides(70);
    source.setSnapIncrements(TbGePoint2d(2, 3));
    source.setLowerLeftCorner(TbGePoint2d(0.25, 0.5));
    source.setGridMajor(10);
    source.setIconEnabled(false);

    KvFileRelpaceIdFilter file(TbDb::kKvEntityFileVersionCurrent);
    source.dwgOut(&file);
    TbDbViewportTableRecord fromFile;
    file.seek(0, 0);
    ASSERT_EQ(fromFile.dwgIn(&file), Kcad::eOk);
    EXPECT_EQ(fromFile.width(), 42);
    EXPECT_FALSE(fromFile.gridEnabled()) << "the web file keeps the view alone";
    EXPECT_EQ(fromFile.circleSides(), 1000);

    TbDbViewportTableRecord copy;
    ASSERT_EQ(copy.copyFrom(&source), Kcad::eOk);
    EXPECT_EQ(copy.width(), 42);
    EXPECT_TRUE(copy.gridEnabled());
    EXPECT_EQ(copy.circleSides(), 70);
    EXPECT_TRUE(copy.snapIncrements() == TbGePoint2d(2, 3));
    EXPECT_TRUE(copy.lowerLeftCorner() == TbGePoint2d(0.25, 0.5));
    EXPECT_EQ(copy.gridMajor(), 10);
    EXPECT_FALSE(copy.iconEnabled());
    EXPECT_TRUE(copy.isGridAdaptive());
}

TEST_F(ViewportRecordTest, ClosingAChangedViewportRecordLeavesTheDrawingUnmodified)
{
    const struct {
        TbDbAbstractViewTableRecord* record;
        bool marksModified;
    } cases[] = { { new TbDbViewportTableRecord(), false }, { new TbDbAbstractViewTableRecord(), true } };
    for (const auto& item : cases) {
        TbDbObjectId id;
        ASSERT_EQ(db->addTbDbObject(id, item.record), Kcad::eOk);
        item.record->close();
        db->setModifyed(false);
        TbDbObject* object = nullptr;
        ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, id, TbDb::kForWrite, false), Kcad::eOk);
        static_cast<TbDbAbstractViewTableRecord*>(object)->setWidth(7);
        object->close();
        EXPECT_EQ(db->isModifyed(), item.marksModified);
    }
}

} // namespace
