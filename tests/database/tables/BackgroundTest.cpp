#include "TablesTestSupport.h"
#include "tests/database/entities/GiImpRecorder.h"

#include "database/core/IKvFile.h"
#include "database/core/TbCmColor.h"
#include "database/core/TbDbDatabase.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbDwgBackground.h"
#include "database/tables/TbDbLayerTable.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "database/tables/TbDbLayoutBackground.h"
#include "database/entities/TbDbLine.h"
#include "database/core/TbDbObjectPointer.h"
#include "display/gi/TbGiSubEntityTraitsImp.h"
#include "display/gi/TbGiWorldDrawImp.h"
#include "display/KvLayoutBackground.h"
#include "foundation/KvFetchFileManager.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// The seven sheet values in field order, as the display receives them.
std::array<double, 8> sheetOf(const TbDbLayoutBackground& sheet)
{
    KvLayoutBackground display;
    sheet.syncData(&display);
    return { display.m_sheetOrigin.x, display.m_sheetOrigin.y, display.m_dPaperWidth, display.m_dPaperHeight,
        display.m_dLeftMargin, display.m_dRightMargin, display.m_dTopMargin, display.m_dBottomMargin };
}

void expectSheet(const TbDbLayoutBackground& sheet, const std::array<double, 8>& expected)
{
    const std::array<double, 8> actual = sheetOf(sheet);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 0.005) << "value " << i;
}

using LayoutBackgroundTest = TablesTest;

TEST_F(LayoutBackgroundTest, NewSheetAndItsExtents)
{
    TbDbLayoutBackground sheet;
    expectSheet(sheet, { 0, 0, 297, 210, 14, 14, 18, 18 });
    TbDbExtents box;
    ASSERT_EQ(sheet.getGeomExtents(box), Kcad::eOk);
    EXPECT_NEAR(box.minPoint().x, -29.7, 1e-9);
    EXPECT_NEAR(box.minPoint().y, -21.0, 1e-9);
    EXPECT_NEAR(box.maxPoint().x, 326.7, 1e-9);
    EXPECT_NEAR(box.maxPoint().y, 231.0, 1e-9);
    EXPECT_EQ(box.minPoint().z, 0.0);
    EXPECT_EQ(box.maxPoint().z, 0.0);
    EXPECT_TRUE(sheet.worldDraw(nullptr));
}

TEST_F(LayoutBackgroundTest, SheetFitsAroundAWindow)
{
    TbDbLayoutBackground sheet;
    sheet.ReCalcSize(0, 0, 100, 100);
    // The height limits: the printable area spans the window's full height.
    expectSheet(sheet, { -35.34, -10.34, 170.69, 120.69, 8.05, 8.05, 10.34, 10.34 });

    TbDbLayoutBackground wide;
    wide.ReCalcSize(0, 0, 200, 0);
    // Only the width counts when the window has no height.
    expectSheet(wide, { -10.41, -78.07, 220.82, 156.13, 10.41, 10.41, 13.38, 13.38 });
}

TEST_F(LayoutBackgroundTest, WindowsWithoutAUsableScaleChangeNothing)
{
    const std::array<double, 8> unchanged { 0, 0, 297, 210, 14, 14, 18, 18 };
    const struct {
        double x1, y1, x2, y2;
    } windows[] = {
        { 5, 5, 5, 5 },     // no size
        { 100, 100, 0, 0 }, // corners the wrong way round
        { 0, 100, 100, 0 }, // one side the wrong way round
    };
    for (const auto& window : windows) {
        TbDbLayoutBackground sheet;
        sheet.ReCalcSize(window.x1, window.y1, window.x2, window.y2);
        expectSheet(sheet, unchanged);
    }

    // Margins that leave no printable paper.
    TbDbLayoutBackground noPaper;
    noPaper.SetValue(TbGePoint3d(1, 2, 3), 20, 10, 10, 10, 5, 5);
    noPaper.ReCalcSize(0, 0, 100, 100);
    expectSheet(noPaper, { 1, 2, 20, 10, 10, 10, 5, 5 });
}

// A web-file service whose reads add a block named "B" to the database they fill.
class BlockAddingFileService : public IKvFile {
public:
    int ReadM3dFile(TbDbDatabase* database, const char* path, const char*, void*) override
    {
        paths.emplace_back(path != nullptr ? path : "");
        if (status != 0)
            return status;
        TbDbBlockTable* table = nullptr;
        if (database->getBlockTable(table, TbDb::kForWrite) == Kcad::eOk) {
            addRecord<TbDbBlockTableRecord>(table, "B");
            table->close();
        }
        return 0;
    }
    int saveAs(TbDbDatabase*, const char*, const char*, long, TbDbExtents*, bool, void*, sutWriteFileParam*) override
    {
        return 0;
    }

    // The same helper as the fixture's, reachable from here.
    template <class R> static void addRecord(TbDbSymbolTable* table, const char* name)
    {
        auto* record = new R();
        record->setName(name);
        if (table->add(record) == Kcad::eOk)
            record->close();
        else
            delete record;
    }

    int status = 0;
    std::vector<std::string> paths;
};

class DwgBackgroundTest : public TablesTest {
protected:
    void SetUp() override
    {
        TablesTest::SetUp();
        IKvFile::Init(&service);
        KvFetchFileManager::getInstance()->addFilePath("site.kvweb", "/tmp/local/site.kvweb");
        KvFetchFileManager::getInstance()->addFilePath("broken.kvweb", "/tmp/local/broken.kvweb");
    }
    void TearDown() override
    {
        IKvFile::Init(nullptr);
        KvFetchFileManager::getInstance()->clearData();
        TablesTest::TearDown();
    }

    BlockAddingFileService service;
};

TEST_F(DwgBackgroundTest, LoadsRecordedDrawingsOnce)
{
    TbDbDwgBackground background;
    EXPECT_TRUE(background.isEmpty());
    const TbGeMatrix3d placement = TbGeMatrix3d::scaling(2.0);
    ASSERT_TRUE(background.addDwg("site.kvweb", &placement));
    ASSERT_EQ(service.paths, std::vector<std::string> { "/tmp/local/site.kvweb" });
    EXPECT_TRUE(background.isShow("site.kvweb"));
    TbDbDatabase* loaded = background.getDatabase("site.kvweb");
    ASSERT_NE(loaded, nullptr);

    // Every block of the loaded drawing draws entity by entity.
    TbDbBlockTable* table = nullptr;
    ASSERT_EQ(loaded->getBlockTable(table), Kcad::eOk);
    for (const char* name : { "*Model_Space", "B" }) {
        TbDbBlockTableRecord* block = nullptr;
        ASSERT_EQ(table->getAt(name, block, TbDb::kForRead), Kcad::eOk) << name;
        EXPECT_FALSE(block->isInstanceworldDraw()) << name;
        block->close();
    }
    table->close();

    // A name held already is not read again.
    EXPECT_TRUE(background.addDwg("site.kvweb", nullptr));
    EXPECT_EQ(service.paths.size(), 1u);
    EXPECT_EQ(background.getDatabase("site.kvweb"), loaded);

    background.setShow("site.kvweb", false);
    EXPECT_FALSE(background.isShow("site.kvweb"));
    background.setShow("absent.kvweb", true);
    EXPECT_FALSE(background.isShow("absent.kvweb"));
}

TEST_F(DwgBackgroundTest, DrawingsThatCannotBeLoadedAreNotAdded)
{
    TbDbDwgBackground background;
    // Nothing recorded for the name: no read at all.
    EXPECT_FALSE(background.addDwg("unknown.kvweb", nullptr));
    EXPECT_TRUE(service.paths.empty());
    service.status = 3;
    EXPECT_FALSE(background.addDwg("broken.kvweb", nullptr));
    EXPECT_EQ(service.paths.size(), 1u);
    EXPECT_TRUE(background.isEmpty());
    EXPECT_EQ(background.getDatabase("broken.kvweb"), nullptr);
}

TEST_F(DwgBackgroundTest, ColoursAndClearing)
{
    TbDbDwgBackground background;
    TbCmColor red;
    red.setColorIndex(1);
    red.alpha = 128;
    EXPECT_FALSE(background.setDwgReplaceColor("site.kvweb", &red));
    ASSERT_TRUE(background.addDwg("site.kvweb", nullptr));
    ASSERT_TRUE(background.addDwg("broken.kvweb", nullptr));
    EXPECT_TRUE(background.setDwgReplaceColor("site.kvweb", &red));
    EXPECT_TRUE(background.setDwgReplaceColor("site.kvweb", &red));
    // Freed here; LeakSanitizer reports a colour left behind.
    EXPECT_TRUE(background.setDwgReplaceColor("site.kvweb", nullptr));
    EXPECT_TRUE(background.setDwgReplaceColor("broken.kvweb", &red));

    EXPECT_FALSE(background.clearDwg("absent.kvweb"));
    EXPECT_TRUE(background.clearDwg("site.kvweb"));
    EXPECT_EQ(background.getDatabase("site.kvweb"), nullptr);
    EXPECT_FALSE(background.isEmpty());
    EXPECT_TRUE(background.clearAll());
    EXPECT_TRUE(background.isEmpty());
    // The destructor frees what is still loaded (the coloured drawing here).
    ASSERT_TRUE(background.addDwg("broken.kvweb", nullptr));
    EXPECT_TRUE(background.setDwgReplaceColor("broken.kvweb", &red));
}

// Traits that note every replacement colour they are given (its index, -1 for none).
class ColourNotingTraits : public TbGiSubEntityTraitsImp {
public:
    explicit ColourNotingTraits(TbDbDatabase* database)
        : TbGiSubEntityTraitsImp(database, nullptr, 1.0, false, nullptr)
    {
    }
    void setReplaceColor(TbCmColor* color) override
    {
        replacements.push_back(color != nullptr ? color->colorIndex() : -1);
        TbGiSubEntityTraitsImp::setReplaceColor(color);
    }
    std::vector<int> replacements;
};

TEST_F(DwgBackgroundTest, DrawsModelSpaceOldestFirstWithoutHiddenOrFrozenEntities)
{
    TbDbDwgBackground background;
    const TbGeMatrix3d placement = TbGeMatrix3d::scaling(2.0);
    ASSERT_TRUE(background.addDwg("site.kvweb", &placement));
    TbDbDatabase* loaded = background.getDatabase("site.kvweb");
    TbDbObjectId frozen;
    {
        TbDbSymbolTablePointer<TbDbLayerTable> layers(loaded, TbDb::kForWrite);
        auto* layer = new TbDbLayerTableRecord();
        layer->setName("ICE");
        layer->setIsFrozen(true);
        ASSERT_EQ(layers->add(frozen, layer), Kcad::eOk);
        layer->close();
    }
    {
        TbDbObjectPointer<TbDbBlockTableRecord> model(loaded->modelSpace(), TbDb::kForWrite);
        for (double x : { 1.0, 2.0, 3.0, 4.0 }) {
            auto* line = new TbDbLine(TbGePoint3d(x, 0, 0), TbGePoint3d(x, 1, 0));
            if (x == 2.0)
                line->setVisibility(TbDb::kInvisible);
            ASSERT_EQ(model->appendAcDbEntity(line), Kcad::eOk);
            if (x == 3.0)
                line->setLayer(frozen, false);
            line->close();
        }
    }
    TbCmColor red;
    red.setColorIndex(1);
    ASSERT_TRUE(background.setDwgReplaceColor("site.kvweb", &red));

    RecordingGeometryImp geometry;
    ColourNotingTraits traits(db.get());
    TbGiWorldDrawImp worldDraw(&geometry, &traits, nullptr, static_cast<TbGiRegenType>(4), 0);
    EXPECT_TRUE(background.worldDraw(&worldDraw));
    const std::vector<std::string> expected = { "line (2,0,0) (2,2,0)", "line (8,0,0) (8,2,0)" };
    EXPECT_EQ(geometry.calls, expected);
    EXPECT_EQ(traits.replacements, (std::vector<int> { 1, -1 }));
    EXPECT_EQ(worldDraw.geometryImp(), &geometry);

    // A hidden drawing, and a context that is not the engine's own, draw nothing.
    background.setShow("site.kvweb", false);
    geometry.calls.clear();
    EXPECT_TRUE(background.worldDraw(&worldDraw));
    EXPECT_TRUE(geometry.calls.empty());
    background.setShow("site.kvweb", true);
    WorldDrawOver foreign(&geometry, &traits);
    EXPECT_TRUE(background.worldDraw(&foreign));
    EXPECT_TRUE(geometry.calls.empty());
}

} // namespace
