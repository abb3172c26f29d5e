/*
 * Checks that layouts, their plot settings and their links to blocks survive conversion between
 * the kit and the engine. Most tests change a layout on one side, run read() or write() and
 * inspect the other side; write() replaces odDatabase with a new drawing, so kit pointers and ids
 * have to be fetched again after it. Paper margins get special treatment: they travel as extended
 * data on the kit layout and take precedence over the kit's own margins when read back. Kit plot
 * settings are written through the validator supplied by the host services, so services without
 * one leave those settings unwritten.
 */
#include "ConversionTestSupport.h"

#include "conversion/KvOdString.h"
#include "conversion/KvOptDatabase.h"
#include "conversion/KvOptObjectsDictionary.h"
#include "database/core/TbDbDictionary.h"
#include "database/core/TbDbDictionaryIterator.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbLayout.h"
#include "foundation/KvIconv.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbDictionaryIterator.h"
#include "kit/db/OdDbLayout.h"
#include "kit/db/OdDbLayoutManager.h"
#include "kit/db/OdDbPlotSettingsValidator.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/db/OdDbViewport.h"
#include "kit/runtime/OdInitialize.h"
#include "kit/runtime/OdResBuf.h"
#include "kit/runtime/RxSystemServicesImpl.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Application name that heads the extended data holding the margins. It must match the name the
// converter uses, or the lookups find nothing and the hand-made record is ignored.
const char* const kMarginApp = "Kv5A347595-AE13-47C0-A5CD-458388691E2F";

// Host services whose drawings have no plot-settings validator.
class NoValidatorServices : public ExHostAppServices {
public:
    OdDbPlotSettingsValidator* plotSettingsValidator() override { return nullptr; }
};

// The kit started as the bridge starts it, so that its classes are known by their names.
class KvOptObjectsDictionaryLayoutsTest : public StartedKitConversionTest {
protected:
    OdDbDictionaryPtr kitLayouts() { return odDatabase->getLayoutDictionaryId(true).safeOpenObject(OdDb::kForWrite); }
    // Opens the layout for writing, and the returned pointer keeps it open. Tests confine such
    // pointers to inner blocks so that they are gone before a conversion starts.
    OdDbLayoutPtr kitLayout(const wchar_t* name) { return kitLayouts()->getAt(name, OdDb::kForWrite); }
    // Asks the services of the current odDatabase, so the answer can change after write(): with
    // NoValidatorServices it is null.
    OdDbPlotSettingsValidator* validator() { return odDatabase->appServices()->plotSettingsValidator(); }

    bool read(int flags = Kcad::kReadContentStandard)
    {
        KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
        std::set<KvStringA> names;
        return context.Od2Tb(names, flags, nullptr);
    }
    // Writes the engine database into a new kit database of the services.
    void write(OdDbHostAppServices& into)
    {
        // The new drawing keeps referring to the services that made it, so they have to outlive
        // odDatabase.
        odDatabase = into.createDatabase(true, OdDb::kEnglish);
        KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
        ASSERT_TRUE(context.Tb2Od());
    }
    void write() { write(services()); }

    std::vector<std::string> engineLayoutNames()
    {
        TbDbObjectPointer<TbDbDictionary> layouts(database->layoutDictionaryId(), TbDb::kForRead);
        std::vector<std::string> names;
        std::unique_ptr<TbDbDictionaryIterator> it(layouts->newIterator());
        for (; !it->done(); it->next())
            names.emplace_back(it->name());
        return names;
    }
    // Lookup ignores case: the dictionary lists its keys in upper case, such as LAYOUT2, yet the
    // tests find the entry as Layout2.
    TbDbObjectId engineLayoutId(const char* name)
    {
        TbDbObjectPointer<TbDbDictionary> layouts(database->layoutDictionaryId(), TbDb::kForRead);
        TbDbObjectId id;
        layouts->getAt(name, id);
        return id;
    }
    // The names of the kit layouts with the names of their blocks.
    std::map<std::string, std::string> kitLayoutBlocks()
    {
        std::map<std::string, std::string> blocks;
        for (OdDbDictionaryIteratorPtr it = kitLayouts()->newIterator(OdRx::kDictSorted); !it->done(); it->next()) {
            OdDbLayoutPtr layout = it->getObject();
            OdDbBlockTableRecordPtr block = layout->getBlockTableRecordId().safeOpenObject();
            blocks[std::string(KvOdString(layout->getLayoutName()))] = std::string(KvOdString(block->getName()));
        }
        return blocks;
    }
    int kitBlockCount()
    {
        OdDbBlockTablePtr table = odDatabase->getBlockTableId().safeOpenObject();
        int count = 0;
        for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step())
            ++count;
        return count;
    }

};

TEST_F(KvOptObjectsDictionaryLayoutsTest, LocalDefaultNamesBecomeEnglish)
{
    // A leading local word for a layout is replaced and the rest is kept, so the word followed by
    // 1 becomes Layout1. Half of the word, a lower-case model and an ordinary title stay as they
    // are. The literal is split before the digit because a hexadecimal escape takes in as many hex
    // digits as follow, and the 1 would otherwise become part of the last byte.
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        { "\xC4\xA3\xD0\xCD", "Model" },
        { "\xB2\xBC\xBE\xD6"
          "1",
            "Layout1" },
        { "\xB2\xBC\xBE\xD6", "Layout" },
        { "\xB2\xBC", "\xB2\xBC" },
        { "model", "model" },
        { "Sheet A", "Sheet A" },
        { "", "" },
    };
    // The conversion tables have to be loaded before names in the local code page can be
    // recognised; the assertion stops the test here if they are not.
    ASSERT_TRUE(KvIconv::Instance()->init(KvIconv::dataFilePath()));
    for (const auto& c : cases)
        EXPECT_EQ(KvOptObjectsDictionary::ProcLayoutName(KvStringA(c.name)), KvStringA(c.expected)) << c.name;
    EXPECT_TRUE(KvOptObjectsDictionary::IsProcLayoutName({}));
}

TEST_F(KvOptObjectsDictionaryLayoutsTest, LayoutsReadUnderTheirMappedNamesWithTheirBlocks)
{
    OdDbObjectId blockId;
    {
        // The local name goes into both the layout and its dictionary key, so the two agree. The
        // smart pointer holds the layout while it is out of the dictionary between remove and
        // setAt.
        OdDbLayoutPtr layout = kitLayout(L"Layout1");
        layout->setLayoutName(OdString("\xB2\xBC\xBE\xD6" "2", CP_GB2312));
        blockId = layout->getBlockTableRecordId();
        OdDbDictionaryPtr layouts = kitLayouts();
        layouts->remove(L"Layout1");
        layouts->setAt(OdString("\xB2\xBC\xBE\xD6" "2", CP_GB2312), layout);
    }
    ASSERT_TRUE(read());

    // The keys come back in upper case, while the layout's own name, checked below, keeps its
    // mixed case as Layout2.
    EXPECT_EQ(engineLayoutNames(), (std::vector<std::string> { "LAYOUT2", "MODEL" }));
    TbDbObjectPointer<TbDbLayout> layout(engineLayoutId("Layout2"), TbDb::kForRead);
    ASSERT_EQ(layout.openStatus(), Kcad::eOk);
    KvStringA name;
    layout->getLayoutName(name);
    EXPECT_EQ(name, KvStringA("Layout2"));
    // The block is matched by handle, which shows that the layout points at the converted
    // counterpart of its original block and not just at some paper block.
    EXPECT_EQ(layout->getBlockTableRecordId(), engineIdOf(uint64_t(blockId.getHandle())));
    EXPECT_FALSE(layout->getBlockTableRecordId().isNull());
}

TEST_F(KvOptObjectsDictionaryLayoutsTest, OverallViewportsAreCollected)
{
    OdDbObjectId viewportId;
    // The kit names a class once it is described, as its readers do for what they read.
    ASSERT_NE(OdDbViewport::desc(), nullptr);
    {
        // The first viewport of a paper space block is the overall one, which represents the sheet
        // itself rather than a view placed on it.
        OdDbBlockTableRecordPtr paper = odDatabase->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
        OdDbViewportPtr viewport = OdDbViewport::createObject();
        viewport->setDatabaseDefaults(odDatabase);
        viewportId = paper->appendOdDbEntity(viewport);
    }
    // The dictionary step runs on its own here, with a context the test owns, because read() would
    // destroy its context before m_overallViewports could be examined.
    KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
    ASSERT_TRUE(KvOptObjectsDictionary(&context).Od2Tb());
    EXPECT_EQ(context.m_overallViewports, (std::set<OdDbObjectId> { viewportId }));
}

TEST_F(KvOptObjectsDictionaryLayoutsTest, EveryFieldSurvivesARoundTrip)
{
    uint64_t handle = 0;
    uint64_t blockHandle = 0;
    {
        OdDbLayoutPtr layout = kitLayout(L"Layout1");
        handle = uint64_t(layout->getDbHandle());
        blockHandle = uint64_t(layout->getBlockTableRecordId().getHandle());
        // The device name is set before the media, since the media sizes on offer belong to the
        // device. Numbers differ within each call, so swapped arguments would show up after the
        // round trip.
        OdDbPlotSettingsValidator* v = validator();
        v->setPlotCfgName(layout.get(), L"Plotter.pc3");
        v->setPlotViewName(layout.get(), L"FRONT");
        v->setCurrentStyleSheet(layout.get(), L"mono.ctb");
        // Asks for the paper nearest to 297 by 420 millimetres. The canonical name checked later
        // is the one chosen here, so the conversion must carry that name over together with the
        // size.
        v->setClosestMediaName(layout.get(), 297.0, 420.0, OdDbPlotSettings::kMillimeters);
        v->setPlotPaperMargins(layout.get(), 1, 2, 3, 4);
        v->setPlotOrigin(layout.get(), 11, 12);
        // The window comes before the plot type because kWindow needs an area to refer to.
        v->setPlotWindowArea(layout.get(), -1, -2, 30, 40);
        v->setPlotRotation(layout.get(), OdDbPlotSettings::k90degrees);
        v->setPlotType(layout.get(), OdDbPlotSettings::kWindow);
        // A custom scale of 1 to 50 turns the standard scale off, which is why useStandardScale
        // must be false on both sides.
        v->setCustomPrintScale(layout.get(), 1, 50);
        v->setPlotCentered(layout.get(), true);
        // The flags mix true and false, so a conversion that set them all alike, or skipped them,
        // would be noticed.
        layout->setPlotViewportBorders(true);
        layout->setShowPlotStyles(true);
        layout->setPlotHidden(true);
        layout->setPlotPlotStyles(false);
        layout->setScaleLineweights(true);
        layout->setPrintLineweights(false);
        layout->setDrawViewportsFirst(true);
        layout->setPSLTSCALE(false);
        layout->setLIMCHECK(true);
        layout->setTabOrder(3);
        layout->setLIMMIN(OdGePoint2d(-5, -6));
        layout->setLIMMAX(OdGePoint2d(500, 600));
        layout->setINSBASE(OdGePoint3d(1, 2, 3));
        layout->setEXTMIN(OdGePoint3d(-7, -8, 0));
        layout->setEXTMAX(OdGePoint3d(70, 80, 0));
    }
    // A standard-scale layout of its own.
    {
        // One layout cannot use a custom and a standard scale at the same time, so the standard
        // case needs a second layout. Its scale is set after its type so that the explicit 0.5 is
        // what remains.
        OdDbLayoutManager* manager = odDatabase->appServices()->layoutManager();
        OdDbLayoutPtr second = manager->createLayout(odDatabase, L"Scaled").safeOpenObject(OdDb::kForWrite);
        validator()->setStdScaleType(second.get(), 16);
        validator()->setStdScale(second.get(), 0.5);
    }
    ASSERT_TRUE(read());

    {
        // The inner block closes the engine layout before write() needs it.
        TbDbObjectPointer<TbDbLayout> own(engineIdOf(handle), TbDb::kForRead);
        ASSERT_EQ(own.openStatus(), Kcad::eOk);
        EXPECT_EQ(own->getBlockTableRecordId(), engineIdOf(blockHandle));
        const char* text = nullptr;
        own->getPlotCfgName(text);
        EXPECT_STREQ(text, "Plotter.pc3");
        own->getCanonicalMediaName(text);
        EXPECT_STREQ(text, "ISO_A3_(297.00_x_420.00_MM)");
        double values[4] = {};
        own->getPlotPaperMargins(values[0], values[1], values[2], values[3]);
        // Checking the fourth margin shows that the order is kept. It has to be read before the
        // paper size, which reuses the first two elements of the array.
        EXPECT_EQ(values[3], 4);
        own->getPlotPaperSize(values[0], values[1]);
        EXPECT_EQ(values[0], 297);
        EXPECT_EQ(own->plotType(), TbDbPlotSettings::kWindow);
        EXPECT_EQ(own->getTabOrder(), 3);
        EXPECT_FALSE(own->useStandardScale());
    }

    write();
    // This is a different kit database, so finding the layout under its old handle shows that
    // write() preserves handles.
    OdDbLayoutPtr layout = odDatabase->getOdDbObjectId(OdDbHandle(handle)).safeOpenObject();
    EXPECT_EQ(layout->getLayoutName(), OdString(L"Layout1"));
    EXPECT_EQ(layout->getPlotCfgName(), OdString(L"Plotter.pc3"));
    EXPECT_EQ(layout->getPlotViewName(), OdString(L"FRONT"));
    EXPECT_EQ(layout->getCurrentStyleSheet(), OdString(L"mono.ctb"));
    EXPECT_EQ(layout->getCanonicalMediaName(), OdString(L"ISO_A3_(297.00_x_420.00_MM)"));
    double width = 0;
    double height = 0;
    layout->getPlotPaperSize(width, height);
    EXPECT_EQ(width, 297);
    EXPECT_EQ(height, 420);
    EXPECT_EQ(layout->plotPaperUnits(), OdDbPlotSettings::kMillimeters);
    double x = 0;
    double y = 0;
    layout->getPlotOrigin(x, y);
    EXPECT_EQ(x, 11);
    EXPECT_EQ(y, 12);
    double window[4] = {};
    layout->getPlotWindowArea(window[0], window[1], window[2], window[3]);
    EXPECT_EQ(window[0], -1);
    EXPECT_EQ(window[3], 40);
    double numerator = 0;
    double denominator = 0;
    layout->getCustomPrintScale(numerator, denominator);
    EXPECT_EQ(numerator, 1);
    EXPECT_EQ(denominator, 50);
    EXPECT_FALSE(layout->useStandardScale());
    EXPECT_EQ(layout->plotRotation(), OdDbPlotSettings::k90degrees);
    EXPECT_EQ(layout->plotType(), OdDbPlotSettings::kWindow);
    EXPECT_TRUE(layout->plotCentered());
    EXPECT_TRUE(layout->plotViewportBorders());
    EXPECT_TRUE(layout->showPlotStyles());
    EXPECT_TRUE(layout->plotHidden());
    EXPECT_FALSE(layout->plotPlotStyles());
    EXPECT_TRUE(layout->scaleLineweights());
    EXPECT_FALSE(layout->printLineweights());
    EXPECT_TRUE(layout->drawViewportsFirst());
    EXPECT_FALSE(layout->modelType());
    EXPECT_FALSE(layout->getPSLTSCALE());
    EXPECT_TRUE(layout->getLIMCHECK());
    EXPECT_EQ(layout->getTabOrder(), 3);
    EXPECT_EQ(layout->getLIMMIN(), OdGePoint2d(-5, -6));
    EXPECT_EQ(layout->getLIMMAX(), OdGePoint2d(500, 600));
    EXPECT_EQ(layout->getINSBASE(), OdGePoint3d(1, 2, 3));
    EXPECT_EQ(layout->getEXTMIN(), OdGePoint3d(-7, -8, 0));
    EXPECT_EQ(layout->getEXTMAX(), OdGePoint3d(70, 80, 0));
    // The layout and its block point at each other.
    OdDbBlockTableRecordPtr block = layout->getBlockTableRecordId().safeOpenObject();
    EXPECT_EQ(block->getLayoutId(), layout->objectId());
    EXPECT_EQ(uint64_t(block->getDbHandle()), blockHandle);

    // Type and factor are both compared, because either could be lost while the other survives.
    OdDbLayoutPtr scaled = kitLayouts()->getAt(L"Scaled", OdDb::kForRead);
    ASSERT_FALSE(scaled.isNull());
    EXPECT_TRUE(scaled->useStandardScale());
    EXPECT_EQ(scaled->stdScaleType(), 16);
    EXPECT_EQ(scaled->getStdScale(), 0.5);
}

TEST_F(KvOptObjectsDictionaryLayoutsTest, MarginsTravelInExtendedData)
{
    ASSERT_TRUE(read());
    {
        // The margins are changed on the engine side, so the values 5 to 8 can reach the kit only
        // through write(). The block ends before that call, which closes the layout.
        TbDbObjectPointer<TbDbLayout> own(engineLayoutId("Layout1"), TbDb::kForWrite);
        own->setPlotPaperMargins(5, 6, 7, 8);
    }
    write();
    {
        OdDbLayoutPtr layout = kitLayout(L"Layout1");
        OdResBufPtr record = layout->xData(OdString(kMarginApp, CP_ANSI_1252));
        ASSERT_FALSE(record.isNull());
        std::vector<std::pair<int, double>> items;
        // Starts at the second item because the first one carries the application name. What
        // follows must be exactly four items of code 1040, the code for a real number in extended
        // data, in the order in which the engine setter takes the margins.
        for (OdResBufPtr item = record->next(); !item.isNull(); item = item->next())
            items.emplace_back(item->restype(), item->getDouble());
        EXPECT_EQ(items, (std::vector<std::pair<int, double>> { { 1040, 5 }, { 1040, 6 }, { 1040, 7 }, { 1040, 8 } }));
        // The kit's own margins are those of the device, not the page setup's.
        validator()->setPlotPaperMargins(layout.get(), 1, 1, 1, 1);
    }
    // A new engine database ensures that the margins found next come from the kit drawing and are
    // not left over from the first read. The kit's own margins are now all 1, so getting 5, 6, 7
    // and 8 back proves that the extended data wins.
    database = std::make_unique<TbDbDatabase>();
    ASSERT_TRUE(read());
    {
        TbDbObjectPointer<TbDbLayout> own(engineLayoutId("Layout1"), TbDb::kForRead);
        double margins[4] = {};
        own->getPlotPaperMargins(margins[0], margins[1], margins[2], margins[3]);
        EXPECT_EQ(std::vector<double>(margins, margins + 4), (std::vector<double> { 5, 6, 7, 8 }));
    }

    // A shorter record replaces the leading margins only.
    {
        OdDbLayoutPtr layout = kitLayout(L"Layout1");
        // Builds the chain by hand: the application name, then 10, then 20. Setting it replaces
        // the four values stored earlier under the same name, while the kit's own margins become
        // 1, 2, 3 and 4.
        OdResBufPtr record = OdResBuf::newRb(1001);
        record->setString(OdString(kMarginApp, CP_ANSI_1252));
        OdResBufPtr left = OdResBuf::newRb(1040);
        left->setDouble(10);
        OdResBufPtr bottom = OdResBuf::newRb(1040);
        bottom->setDouble(20);
        record->setNext(left.get());
        left->setNext(bottom.get());
        layout->setXData(record.get());
        validator()->setPlotPaperMargins(layout.get(), 1, 2, 3, 4);
    }
    database = std::make_unique<TbDbDatabase>();
    ASSERT_TRUE(read());
    TbDbObjectPointer<TbDbLayout> own(engineLayoutId("Layout1"), TbDb::kForRead);
    double margins[4] = {};
    own->getPlotPaperMargins(margins[0], margins[1], margins[2], margins[3]);
    // The two stored values replace the first two margins, and the other two fall back to the
    // kit's own 3 and 4.
    EXPECT_EQ(std::vector<double>(margins, margins + 4), (std::vector<double> { 10, 20, 3, 4 }));
}

TEST_F(KvOptObjectsDictionaryLayoutsTest, WithoutAValidatorOnlyTheLayoutFieldsAreWritten)
{
    ASSERT_TRUE(read());
    {
        TbDbObjectPointer<TbDbLayout> own(engineLayoutId("Layout1"), TbDb::kForWrite);
        own->setPlotPaperMargins(5, 6, 7, 8);
        // One plot setting and one plain layout field are changed along with the margins, so the
        // checks can tell which group is written without a validator.
        own->setPlotCfgName("Plotter.pc3");
        own->setTabOrder(4);
    }
    // Static because the fixture's odDatabase still refers to these services after the test body
    // has ended.
    static OdStaticRxObject<NoValidatorServices> bare;
    write(bare);
    OdDbLayoutPtr layout = kitLayout(L"Layout1");
    // The margin record is missing too, so it depends on the validator just as the device name
    // does, whereas the tab order is set on the layout directly.
    EXPECT_TRUE(layout->xData(OdString(kMarginApp, CP_ANSI_1252)).isNull());
    EXPECT_NE(layout->getPlotCfgName(), OdString(L"Plotter.pc3"));
    EXPECT_EQ(layout->getTabOrder(), 4);
}

TEST_F(KvOptObjectsDictionaryLayoutsTest, WritingFindsOrMakesLayoutsByTheirBlocks)
{
    // Kit layouts on three paper blocks, read into the engine.
    {
        OdDbLayoutManager* manager = odDatabase->appServices()->layoutManager();
        manager->createLayout(odDatabase, L"Layout2");
        manager->createLayout(odDatabase, L"Layout3");
    }
    ASSERT_TRUE(read());
    std::map<std::string, std::string> blocks = kitLayoutBlocks();
    // Model and Layout1 come with a new drawing; Layout2 and Layout3 were added above.
    ASSERT_EQ(blocks.size(), 4u);

    // Engine names the kit refuses or would lower-case; a layout on a user block and one on a
    // block of six characters.
    {
        // Only the name stored in the layout changes; the dictionary keys stay Layout2 and
        // Layout3. The written drawing must show the new stored names.
        TbDbObjectPointer<TbDbLayout> layout2(engineLayoutId("Layout2"), TbDb::kForWrite);
        layout2->setLayoutName("Sheet A");
        TbDbObjectPointer<TbDbLayout> layout3(engineLayoutId("Layout3"), TbDb::kForWrite);
        layout3->setLayoutName("A;B");
    }
    TbDbObjectId userBlock;
    TbDbObjectId shortBlock;
    {
        TbDbBlockTable* table = nullptr;
        ASSERT_EQ(database->getSymbolTable(table, TbDb::kForWrite), Kcad::eOk);
        // The first pass fills userBlock, which is still null, and the second fills shortBlock.
        // Neither name begins with *Paper_Space: USERBLOCK is an ordinary name, and *PAPER is
        // shorter than that prefix, so it also tests a name that ends before the comparison would.
        for (const char* name : { "USERBLOCK", "*PAPER" }) {
            auto* record = new TbDbBlockTableRecord();
            record->setName(name);
            TbDbObjectId id;
            ASSERT_EQ(table->add(id, record), Kcad::eOk);
            record->close();
            (userBlock.isNull() ? userBlock : shortBlock) = id;
        }
        table->close();
    }
    for (const auto& [name, block] : { std::pair { "OnUser", userBlock }, std::pair { "OnShort", shortBlock } }) {
        auto* layout = new TbDbLayout();
        layout->setLayoutName(name);
        // Ties the new layout to its block and puts it into the engine's dictionary, so write()
        // will come across six layouts in all.
        ASSERT_EQ(layout->addToLayoutDict(database.get(), block), Kcad::eOk) << name;
        layout->close();
    }

    write();
    const int blocksBefore = kitBlockCount();
    (void)blocksBefore;
    blocks = kitLayoutBlocks();
    // Six engine layouts give four kit layouts: the two on blocks that are neither model nor paper
    // space are left out, and the renamed ones appear under their new names.
    EXPECT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks.count("Model"), 1u);
    EXPECT_EQ(blocks.count("Layout1"), 1u);
    EXPECT_EQ(blocks.count("Sheet A"), 1u);
    EXPECT_EQ(blocks.count("A;B"), 1u);
    EXPECT_EQ(blocks.count("OnUser"), 0u);
    EXPECT_EQ(blocks.count("OnShort"), 0u);
    // Every paper block belongs to exactly one layout: none was left behind empty.
    std::set<std::string> paperBlocks;
    OdDbBlockTablePtr table = odDatabase->getBlockTableId().safeOpenObject();
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
        OdDbBlockTableRecordPtr record = it->getRecord();
        const std::string name(KvOdString(record->getName()));
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test that also takes in numbered paper blocks.
        if (name.rfind("*Paper_Space", 0) == 0) {
            paperBlocks.insert(name);
            EXPECT_FALSE(record->getLayoutId().isNull()) << name;
        }
    }
    // Three paper layouts were written, so a fourth block here would mean that creating a layout
    // had left a spare one.
    EXPECT_EQ(paperBlocks.size(), 3u);
}

TEST_F(KvOptObjectsDictionaryLayoutsTest, AnExistingKitLayoutIsUpdatedNotDuplicated)
{
    ASSERT_TRUE(read());
    {
        TbDbObjectPointer<TbDbLayout> own(engineLayoutId("Layout1"), TbDb::kForWrite);
        own->setTabOrder(7);
    }
    write();
    // The new kit drawing already has Model and Layout1, the same two the engine holds, so the
    // count must stay at 2 and the changed tab order must land on the existing layout.
    EXPECT_EQ(kitLayoutBlocks().size(), 2u);
    EXPECT_EQ(kitLayout(L"Layout1")->getTabOrder(), 7);
}

} // namespace
