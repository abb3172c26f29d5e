#include "TablesTestSupport.h"

#include "database/core/KvDabebaseSystemVariable.h"
#include "database/core/KvFileRelpaceIdFilter.h"
#include "database/core/KvIdList.h"
#include "database/core/TbApDocument.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbDictionary.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/core/TbDbDwgCopyFiler.h"
#include "database/core/TbDbDwgFilerImplement.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbLayout.h"
#include "database/tables/TbDbLayoutBackground.h"
#include "database/tables/TbDbLayoutManager.h"
#include "database/tables/TbDbViewportTableRecord.h"
#include "display/KvDispalyTable.h"
#include "display/KvDocArx.h"
#include "display/KvLayoutBackground.h"
#include "display/KvLayoutViewport.h"
#include "display/KvViewBase.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvRegen.h"
#include "display/view/KvViewData.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using PlotSettingsTest = TablesTest;

// How many items a plain object files through a filer like filer.
long objectBaseItems(TbDbDwgFilerImplement&& filer)
{
    TbDbObject object;
    object.dwgOut(&filer);
    return filer.tell();
}

TEST_F(PlotSettingsTest, NewPageSetup)
{
    TbDbPlotSettings settings;
    double width = 0;
    double height = 0;
    settings.getPlotPaperSize(width, height);
    EXPECT_EQ(width, 500.0);
    EXPECT_EQ(height, 400.0);
    double scale = 0;
    settings.getStdScale(scale);
    EXPECT_EQ(scale, 1.0);
    EXPECT_TRUE(settings.useStandardScale());
    double area[4] = {};
    settings.getPlotWindowArea(area[0], area[1], area[2], area[3]);
    EXPECT_EQ(std::vector<double>(area, area + 4), (std::vector<double> { 0, 0, 100, 100 }));
    EXPECT_EQ(settings.plotPaperUnits(), TbDbPlotSettings::kMillimeters);
    EXPECT_EQ(settings.plotRotation(), TbDbPlotSettings::k0degrees);
    const char* name = nullptr;
    for (auto getter : { &TbDbPlotSettings::getPlotCfgName, &TbDbPlotSettings::getPlotViewName,
             &TbDbPlotSettings::getCanonicalMediaName, &TbDbPlotSettings::getCurrentStyleSheet }) {
        name = nullptr;
        (settings.*getter)(name);
        ASSERT_NE(name, nullptr);
        EXPECT_STREQ(name, "");
    }
    settings.setPlotCfgName("plotter.pc3");
    EXPECT_EQ(settings.setPlotCfgName(nullptr), Kcad::eOk);
    settings.getPlotCfgName(name);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "");
}

// A page setup with every filed value changed from its default.
void changeEveryField(TbDbPlotSettings& settings)
{
    settings.plotImp()->m_plotSettingsName = "A3 setup";
    settings.setPlotCfgName("plotter.pc3");
    settings.setPlotPaperMargins(1, 2, 3, 4);
    settings.setPlotPaperSize(420, 297);
    settings.setCanonicalMediaName("ISO_A3");
    settings.setPlotOrigin(5, 6);
    settings.setPlotPaperUnits(TbDbPlotSettings::kInches);
    settings.setPlotViewportBorders(true);
    settings.setPlotPlotStyles(true);
    settings.setShowPlotStyles(true);
    settings.setPlotRotation(static_cast<TbDbPlotSettings::PlotRotation>(70000));
    settings.setPlotCentered(true);
    settings.setPlotHidden(true);
    settings.setShadePlot(static_cast<TbDbPlotSettings::ShadePlotType>(3));
    settings.setShadePlotResLevel(static_cast<TbDbPlotSettings::ShadePlotResLevel>(4));
    settings.setShadePlotCustomDPI(300);
    settings.setPlotType(TbDbPlotSettings::kWindow);
    settings.setPlotWindowArea(7, 8, 9, 10);
    settings.setPlotViewName("Front");
    settings.setUseStandardScale(false);
    settings.setCustomPrintScale(1, 50);
    settings.setCurrentStyleSheet("mono.ctb");
    settings.setStdScaleType(static_cast<TbDbPlotSettings::StdScaleType>(16));
    settings.setStdScale(0.5);
    settings.setScaleLineweights(true);
    settings.setPrintLineweights(true);
    settings.setDrawViewportsFirst(true);
    settings.setModelType(true);
}

TEST_F(PlotSettingsTest, EveryItemTravelsThroughACopy)
{
    TbDbPlotSettings source;
    changeEveryField(source);
    TbDbDwgCopyFiler filer;
    source.dwgOut(&filer);
    TbDbPlotSettings copy;
    filer.seek(0, 0);
    ASSERT_EQ(copy.dwgIn(&filer), Kcad::eOk);

    const TbDbPlotSettingsImp& a = *source.plotImp();
    const TbDbPlotSettingsImp& b = *copy.plotImp();
    EXPECT_EQ(b.m_plotSettingsName, "A3 setup");
    EXPECT_EQ(b.m_plotCfgName, a.m_plotCfgName);
    EXPECT_EQ(b.m_plotViewName, a.m_plotViewName);
    EXPECT_EQ(b.m_canonicalMediaName, a.m_canonicalMediaName);
    EXPECT_EQ(b.m_currentStyleSheet, a.m_currentStyleSheet);
    EXPECT_EQ(0, std::memcmp(b.m_paperMargins, a.m_paperMargins, sizeof a.m_paperMargins));
    EXPECT_EQ(0, std::memcmp(b.m_paperSize, a.m_paperSize, sizeof a.m_paperSize));
    EXPECT_EQ(0, std::memcmp(b.m_customPrintScale, a.m_customPrintScale, sizeof a.m_customPrintScale));
    EXPECT_EQ(0, std::memcmp(b.m_plotWindowArea, a.m_plotWindowArea, sizeof a.m_plotWindowArea));
    EXPECT_EQ(0, std::memcmp(b.m_plotOrigin, a.m_plotOrigin, sizeof a.m_plotOrigin));
    EXPECT_EQ(b.m_stdScale, 0.5);
    EXPECT_EQ(b.m_shadePlotCustomDPI, 300);
    EXPECT_EQ(b.m_plotPaperUnits, 0);
    EXPECT_EQ(b.m_plotType, 4);
    EXPECT_EQ(b.m_stdScaleType, 16);
    EXPECT_EQ(b.m_plotRotation, 70000 - 65536) << "the rotation is filed as 16 bits";
    EXPECT_EQ(b.m_shadePlot, 3);
    EXPECT_EQ(b.m_shadePlotResLevel, 4);
    for (bool flag : { b.m_plotViewportBorders, b.m_scaleLineweights, b.m_printLineweights, b.m_drawViewportsFirst,
             b.m_plotCentered, b.m_plotHidden, b.m_modelType, b.m_plotPlotStyles, b.m_showPlotStyles })
        EXPECT_TRUE(flag);
    EXPECT_FALSE(b.m_useStandardScale);
    EXPECT_EQ(
        filer.tell(), objectBaseItems(TbDbDwgFilerImplement(TbDb::kCopyFiler, TbDb::kKvEntityFileVersionCurrent)) + 34);
}

using LayoutTest = TablesTest;

TEST_F(LayoutTest, ModelSpaceByName)
{
    const struct {
        const char* name;
        bool model;
    } cases[] = { { "Model", true }, { "MODEL", true }, { "model", true }, { "Model1", false }, { "", false },
        { nullptr, false } };
    for (const auto& item : cases) {
        TbDbLayout layout;
        layout.setLayoutName(item.name);
        EXPECT_EQ(layout.IsModelSpace(), item.model) << (item.name != nullptr ? item.name : "null");
    }
    TbDbLayout layout;
    EXPECT_EQ(layout.getViewportArray().length(), 0);
}

TEST_F(LayoutTest, AddingToTheLayoutDictionary)
{
    auto* nameless = new TbDbLayout();
    EXPECT_EQ(nameless->addToLayoutDict(db.get(), db->modelSpace()), Kcad::eInvalidInput);
    delete nameless;

    auto* sheet = new TbDbLayout();
    sheet->setLayoutName("Sheet1");
    ASSERT_EQ(sheet->addToLayoutDict(db.get(), db->modelSpace()), Kcad::eOk);
    EXPECT_EQ(sheet->getBlockTableRecordId(), db->modelSpace());
    EXPECT_EQ(sheet->addToLayoutDict(db.get(), TbDbObjectId::kNull), Kcad::eDuplicateName);
    EXPECT_EQ(sheet->getBlockTableRecordId(), db->modelSpace()) << "nothing changed";
    const TbDbObjectId sheetId = sheet->objectId();
    sheet->setLayoutName("Renamed");
    sheet->close();

    TbDbDictionary* layouts = nullptr;
    ASSERT_EQ(db->getLayoutDictionary(layouts), Kcad::eOk);
    TbDbObjectId found;
    EXPECT_EQ(layouts->getAt("SHEET1", found), Kcad::eOk) << "the key stays";
    EXPECT_EQ(found, sheetId);
    layouts->close();
    EXPECT_EQ(db->modelSpaceLayoutId(), db->currentLayoutId());
}

TEST_F(LayoutTest, FieldsFiledForTheWebFileAndTheInMemoryFilers)
{
    TbDbLayout source;
    changeEveryField(source);
    source.setLayoutName("Sheet1");
    source.setTabOrder(3);
    source.setTabSelected(true);
    source.setAnnoAllVisible(true);
    source.setLIMMIN(TbGePoint2d(1, 2));
    source.setLIMMAX(TbGePoint2d(3, 4));
    source.setEXTMIN(TbGePoint3d(5, 6, 7));
    source.setEXTMAX(TbGePoint3d(8, 9, 10));
    source.setINSBASE(TbGePoint3d(11, 12, 13));
    source.setLIMCHECK(true);
    source.setPSLTSCALE(true);

    // The web drawing file: the 11 items come after the page setup's 34.
    KvFileRelpaceIdFilter file(TbDb::kKvEntityFileVersionCurrent);
    source.dwgOut(&file);
    EXPECT_EQ(file.tell(), objectBaseItems(KvFileRelpaceIdFilter(TbDb::kKvEntityFileVersionCurrent)) + 34 + 11);

    auto check = [](const TbDbLayout& copy) {
        KvStringA name;
        copy.getLayoutName(name);
        EXPECT_EQ(name, "Sheet1");
        EXPECT_EQ(copy.getTabOrder(), 3);
        EXPECT_TRUE(copy.getTabSelected());
        EXPECT_TRUE(copy.annoAllVisible());
        EXPECT_TRUE(copy.getLIMMIN() == TbGePoint2d(1, 2));
        EXPECT_TRUE(copy.getLIMMAX() == TbGePoint2d(3, 4));
        EXPECT_TRUE(copy.getEXTMIN() == TbGePoint3d(5, 6, 7));
        EXPECT_TRUE(copy.getEXTMAX() == TbGePoint3d(8, 9, 10));
        EXPECT_TRUE(copy.getINSBASE() == TbGePoint3d(11, 12, 13));
        EXPECT_TRUE(copy.getLIMCHECK());
        EXPECT_TRUE(copy.getPSLTSCALE());
        EXPECT_EQ(copy.plotImp()->m_plotSettingsName, "A3 setup");
    };
    TbDbLayout fromFile;
    file.seek(0, 0);
    ASSERT_EQ(fromFile.dwgIn(&file), Kcad::eOk);
    check(fromFile);

    // Copies (and so undo and deep clones) carry them as well.
    TbDbLayout copy;
    ASSERT_EQ(copy.copyFrom(&source), Kcad::eOk);
    check(copy);
    std::unique_ptr<TbDbLayout> clone(static_cast<TbDbLayout*>(source.clone()));
    ASSERT_NE(clone, nullptr);
    check(*clone);
}

// A paper-space block holding a box, and a layout over it in the layout dictionary; the layout's
// id. The layout stays closed.
TbDbObjectId addPaperLayout(TbDbDatabase& database, const char* name, double paperWidth, double paperHeight)
{
    TbDbBlockTable* blocks = nullptr;
    EXPECT_EQ(database.getBlockTable(blocks, TbDb::kForWrite), Kcad::eOk);
    auto* paper = new TbDbBlockTableRecord();
    paper->setName((std::string("*Paper_Space_") + name).c_str());
    TbDbObjectId paperId;
    EXPECT_EQ(blocks->add(paperId, paper), Kcad::eOk);
    auto* box = new BoxEntity(TbGePoint3d(20, 20, 0), TbGePoint3d(100, 80, 0));
    EXPECT_EQ(paper->appendAcDbEntity(box), Kcad::eOk);
    box->close();
    paper->close();
    blocks->close();

    auto* layout = new TbDbLayout();
    layout->setLayoutName(name);
    layout->setPlotPaperSize(paperWidth, paperHeight);
    EXPECT_EQ(layout->addToLayoutDict(&database, paperId), Kcad::eOk);
    const TbDbObjectId id = layout->objectId();
    layout->close();
    return id;
}

TEST_F(LayoutTest, DisplayComponentsAreMadeOnFirstUseAndAccumulate)
{
    const TbDbObjectId layoutId = addPaperLayout(*db, "Sheet1", 0, 0);
    TbDbObject* opened = nullptr;
    ASSERT_EQ(Kv::tbdbOpenTbDbObject(opened, layoutId, TbDb::kForRead, false), Kcad::eOk);
    auto* layout = static_cast<TbDbLayout*>(opened);
    const TbDbObjectId first = layout->activeViewportId();
    ASSERT_TRUE(first.isValid());
    EXPECT_EQ(layout->activeViewportId(), first) << "made once";
    KvLayoutViewportComponent* component = layout->layoutImp()->GetViewprotComponent();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->GeLayoutId(), layoutId);
    TbDbHandle firstHandle;
    KvIdList::IdToObject(first)->getAcDbHandle(firstHandle);
    TbDbHandle sheetHandle;
    KvIdList::IdToObject(component->LayoutBackgroundId())->getAcDbHandle(sheetHandle);
    TbDbHandle drawingsHandle;
    KvIdList::IdToObject(component->DwgBackgroundId())->getAcDbHandle(drawingsHandle);
    EXPECT_EQ(uint64_t(sheetHandle), uint64_t(firstHandle) + 1);
    EXPECT_EQ(uint64_t(drawingsHandle), uint64_t(firstHandle) + 2);

    // Each new component adds a further view record and two backgrounds.
    KvLayoutViewportComponent* again = layout->layoutImp()->CreateDefOneViewport();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->ActiveViewRecordId(), first);
    EXPECT_TRUE(KvIdList::IdToObject(first) != nullptr) << "the earlier view record stays";
    TbDbHandle secondHandle;
    KvIdList::IdToObject(again->ActiveViewRecordId())->getAcDbHandle(secondHandle);
    EXPECT_EQ(uint64_t(secondHandle), uint64_t(firstHandle) + 3);
    layout->close();

    EXPECT_EQ(TbDbLayoutImp::GetActiveViewportId(TbDbObjectId::kNull), TbDbObjectId::kNull);
    EXPECT_EQ(TbDbLayoutImp::GetViewprotComponent(db->modelSpace()), nullptr) << "no layout";
}

TEST_F(LayoutTest, SwitchingTheCurrentLayout)
{
    AttachedTestDocument document(db.get());
    db->ReInit();
    KvDispalyTable* table = document.Doc()->DisplayTable();
    const TbDbObjectId model = db->currentLayoutId();
    KvLayoutViewportComponent* modelComponent = TbDbLayoutImp::GetViewprotComponent(model);
    ASSERT_NE(modelComponent, nullptr);
    ASSERT_NE(modelComponent->DisplayHandle(), nullptr);
    EXPECT_EQ(table->DisplayHandle(), modelComponent->DisplayHandle());

    TbDbLayoutManager manager;
    EXPECT_EQ(manager.setCurrentLayoutId(model), Kcad::eInvalidInput) << "no database";
    EXPECT_EQ(manager.currentLayoutId(), TbDbObjectId::kNull);
    manager.layoutManagerImp()->SetDatabase(db.get());
    EXPECT_EQ(manager.currentLayoutId(), model);

    // The current layout again: nothing happens.
    table->SetCurDisplayData(nullptr);
    const long regenerations = Kv::RegenCount();
    EXPECT_EQ(manager.setCurrentLayoutId(model), Kcad::eOk);
    EXPECT_EQ(table->DisplayHandle(), nullptr);
    EXPECT_EQ(Kv::RegenCount(), regenerations);

    const TbDbObjectId sheet = addPaperLayout(*db, "Sheet1", 297, 210);
    EXPECT_EQ(manager.setCurrentLayout("sheet1"), Kcad::eOk);
    EXPECT_EQ(db->currentLayoutId(), sheet);
    EXPECT_EQ(db->currentSpaceId(),
        KvIdList::IdToObject(sheet) != nullptr
            ? static_cast<TbDbLayout*>(KvIdList::IdToObject(sheet))->getBlockTableRecordId()
            : TbDbObjectId::kNull);
    KvLayoutViewportComponent* sheetComponent = TbDbLayoutImp::GetViewprotComponent(sheet);
    ASSERT_NE(sheetComponent, nullptr);
    EXPECT_EQ(table->DisplayHandle(), sheetComponent->DisplayHandle());
    EXPECT_EQ(Kv::RegenCount(), regenerations + 1);
    EXPECT_EQ(Kv::LastRegenLayoutId(), sheet);
    EXPECT_EQ(db->getCurrentViewportId(), sheetComponent->ActiveViewRecordId());

    EXPECT_EQ(manager.setCurrentLayout("Sheet2"), Kcad::eInvalidInput);
    EXPECT_EQ(db->currentLayoutId(), sheet);
    EXPECT_EQ(manager.setCurrentLayout("Model"), Kcad::eOk);
    EXPECT_EQ(table->DisplayHandle(), modelComponent->DisplayHandle());
}

TEST_F(LayoutTest, ThePaperSheetFollowsThePageSetup)
{
    AttachedTestDocument document(db.get());
    // Paper 297 x 210 without margins, unrotated, at scale 1 and origin 0.
    const TbDbObjectId sheet = addPaperLayout(*db, "Sheet1", 297, 210);
    KvLayoutViewportComponent* component = TbDbLayoutImp::GetViewprotComponent(sheet);
    ASSERT_NE(component, nullptr);
    ASSERT_NE(component->DisplayHandle(), nullptr);
    EXPECT_NE(component->DisplayHandle(), document.Doc()->DisplayHandle()) << "not made current";

    KvLayoutBackground display;
    static_cast<TbDbLayoutBackground*>(KvIdList::IdToObject(component->LayoutBackgroundId()))->syncData(&display);
    EXPECT_TRUE(display.m_sheetOrigin == TbGePoint3d(0, 0, 0));
    EXPECT_DOUBLE_EQ(display.m_dPaperWidth, 297);
    EXPECT_DOUBLE_EQ(display.m_dPaperHeight, 210);
    for (double margin :
        { display.m_dLeftMargin, display.m_dRightMargin, display.m_dTopMargin, display.m_dBottomMargin })
        EXPECT_DOUBLE_EQ(margin, 0);
    // The view record spans the content and the sheet with its tenth around it.
    auto* view = static_cast<TbDbViewportTableRecord*>(KvIdList::IdToObject(component->ActiveViewRecordId()));
    EXPECT_GE(view->viewImp()->m_width, 297 * 1.2 - 1e-9);
    EXPECT_GE(view->viewImp()->m_height, 210 * 1.2 - 1e-9);

    // Without usable paper the default sheet is fitted around the content.
    const TbDbObjectId small = addPaperLayout(*db, "Small", 0, 0);
    KvLayoutViewportComponent* fitted = TbDbLayoutImp::GetViewprotComponent(small);
    ASSERT_NE(fitted, nullptr);
    static_cast<TbDbLayoutBackground*>(KvIdList::IdToObject(fitted->LayoutBackgroundId()))->syncData(&display);
    const double printableWidth = display.m_dPaperWidth - display.m_dLeftMargin - display.m_dRightMargin;
    const double printableHeight = display.m_dPaperHeight - display.m_dTopMargin - display.m_dBottomMargin;
    EXPECT_GE(printableWidth, 80 - 1e-9);
    EXPECT_GE(printableHeight, 60 - 1e-9);
    EXPECT_NEAR(std::min(printableWidth / 80, printableHeight / 60), 1.0, 1e-9) << "the content fills one side";
}

TEST_F(LayoutTest, SwitchingWhileTheDatabaseBuildsItsDefaults)
{
    TbDbLayoutManager manager;
    manager.layoutManagerImp()->SetDatabase(db.get());
    Kcad::ErrorStatus during = Kcad::eOk;
    TbDbObjectId target;
    db->initCreateBackgroundObject([&]() -> TbDbEntity* {
        // The layout dictionary is no layout, but the id is stored all the same.
        target = db->layoutDictionaryId();
        during = manager.setCurrentLayoutId(target);
        return nullptr;
    });
    db->ReInit();
    EXPECT_EQ(during, Kcad::eInvalidInput);
    EXPECT_EQ(db->currentLayoutId(), target);
    EXPECT_TRUE(target.isValid());
}

// The sheet a page setup places for a paper layout with content: a turned page swaps the paper's
// sides and turns the margins; the scale is the standard one or the custom denominator (turned
// from inches to millimetres on inch paper), and a scale below 1e-6 counts as 1.
TEST_F(LayoutTest, ThePageSetupTurnsAndScalesTheSheet)
{
    AttachedTestDocument document(db.get());
    struct Case {
        int rotation;
        bool standard;
        double scale; // the standard scale, or the custom denominator
        double width, height, left, bottom, right, top;
    };
    // Paper 300 x 200 with margins left 1, bottom 2, right 3, top 4; inch paper.
    const Case cases[] = {
        { 0, true, 1, 300, 200, 1, 2, 3, 4 },
        { 1, true, 1, 200, 300, 4, 1, 2, 3 },
        { 2, true, 1, 300, 200, 3, 4, 1, 2 },
        { 3, true, 1, 200, 300, 2, 3, 4, 1 },
        { 0, true, 2, 600, 400, 1, 2, 3, 4 },
        { 0, true, 0, 300, 200, 1, 2, 3, 4 },
        { 0, false, 25.4, 300, 200, 1, 2, 3, 4 },
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        const std::string name = "Turned" + std::to_string(index++);
        const TbDbObjectId sheet = addPaperLayout(*db, name.c_str(), 300, 200);
        {
            TbDbObjectPointer<TbDbLayout> layout(sheet, TbDb::kForWrite);
            ASSERT_EQ(layout.openStatus(), Kcad::eOk);
            layout->setPlotPaperMargins(1, 2, 3, 4);
            layout->setPlotRotation(static_cast<TbDbPlotSettings::PlotRotation>(c.rotation));
            layout->setPlotPaperUnits(TbDbPlotSettings::kInches);
            layout->setUseStandardScale(c.standard);
            layout->setStdScale(c.standard ? c.scale : 1.0);
            layout->setCustomPrintScale(1, c.standard ? 1.0 : c.scale);
        }
        KvLayoutViewportComponent* component = TbDbLayoutImp::GetViewprotComponent(sheet);
        ASSERT_NE(component, nullptr);
        void* handle = component->DisplayHandle();
        ASSERT_NE(handle, nullptr);
        const long live = KvDisplay::LiveHandleCount();
        component->CreateDisplayHandle();
        EXPECT_EQ(component->DisplayHandle(), handle) << "made once";
        EXPECT_EQ(KvDisplay::LiveHandleCount(), live);

        KvLayoutBackground display;
        static_cast<TbDbLayoutBackground*>(KvIdList::IdToObject(component->LayoutBackgroundId()))->syncData(&display);
        const double s = c.width / (c.rotation % 2 == 0 ? 300 : 200);
        EXPECT_NEAR(display.m_dPaperWidth, c.width, 1e-9);
        EXPECT_NEAR(display.m_dPaperHeight, c.height, 1e-9);
        EXPECT_NEAR(display.m_dLeftMargin, c.left * s, 1e-9);
        EXPECT_NEAR(display.m_dBottomMargin, c.bottom * s, 1e-9);
        EXPECT_NEAR(display.m_dRightMargin, c.right * s, 1e-9);
        EXPECT_NEAR(display.m_dTopMargin, c.top * s, 1e-9);
    }
}

} // namespace
