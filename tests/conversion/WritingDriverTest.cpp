/*
 * Runs KvOptDatabase in its writing direction: an engine database goes through Tb2Od into a kit
 * database, and the tests then inspect the kit side, the engine side or the system code page. The
 * started-kit fixture supplies both databases, the services and the system object. WatchedContext
 * logs the passes as they start and lets a test replace the layer pass or step in after the block
 * pass. A context is handed raw database pointers when it is built, so a test that swaps in a new
 * kit database also builds a new context. The attribute test calls one method of the context
 * directly and runs no write.
 */
#include "ConversionTestSupport.h"
#include "tests/database/core/DbTestDocument.h"

#include "conversion/KvOdString.h"
#include "conversion/KvOptDatabase.h"
#include "database/core/KvDabebaseSystemVariable.h"
#include "database/entities/TbDbLine.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbLayerTable.h"
#include "database/tables/TbDbLayerTableRecord.h"
#include "database/tables/TbDbLayout.h"
#include "database/tables/TbDbLinetypeTable.h"
#include "database/tables/TbDbLinetypeTableRecord.h"
#include "database/tables/TbDbTextStyleTable.h"
#include "database/tables/TbDbTextStyleTableRecord.h"
#include "database/tables/TbDbViewportTable.h"
#include "database/tables/TbDbViewportTableRecord.h"
#include "display/KvLayoutViewport.h"
#include "display/KvViewBase.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvViewData.h"
#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbAttributeDefinition.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbIndexFilterManager.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/db/OdDbLinetypeTable.h"
#include "kit/db/OdDbObjectIterator.h"
#include "kit/db/OdDbSpatialFilter.h"
#include "kit/db/OdDbTextStyleTable.h"
#include "kit/runtime/OdInitialize.h"
#include "kit/runtime/OdRxSystemServices.h"
#include "kit/runtime/RxSystemServicesImpl.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Decodes with the code page that the clip test also uses to look up the window's block, so names
// built here and there compare alike.
OdString od(const char* text)
{
    return OdString(text, KvOdStringCodePage::s_cp);
}

// A writing context whose passes can be watched or made to fail.
class WatchedContext : public KvOptDatabase {
public:
    using KvOptDatabase::KvOptDatabase;

    // When set, this replaces the layer pass altogether: no layers are written and its return
    // value becomes the result of the pass. When empty, the real pass runs.
    std::function<bool()> onLayers;
    // Runs between the block pass and whatever follows it, and cannot change the result of the
    // block pass.
    std::function<void()> afterBlocks;
    // Names are pushed before the pass does its work, so a pass that fails is still listed.
    std::vector<std::string> steps;

protected:
    bool RunTextStylePass() override
    {
        steps.push_back("styles");
        return KvOptDatabase::RunTextStylePass();
    }
    bool RunLineTypePass() override
    {
        steps.push_back("linetypes");
        return KvOptDatabase::RunLineTypePass();
    }
    bool RunLayerPass() override
    {
        steps.push_back("layers");
        return onLayers ? onLayers() : KvOptDatabase::RunLayerPass();
    }
    bool RunBlockTablePass() override
    {
        steps.push_back("blocks");
        // The result is held back until the hook has run, so the hook sees the blocks already
        // written.
        const bool result = KvOptDatabase::RunBlockTablePass();
        if (afterBlocks)
            afterBlocks();
        return result;
    }
    bool RunEntityPass() override
    {
        steps.push_back("entities");
        return KvOptDatabase::RunEntityPass();
    }
    bool RunSysVarPass() override
    {
        steps.push_back("system variables");
        return KvOptDatabase::RunSysVarPass();
    }
};

// The kit is started, as the bridge starts it before any write.
class WritingDriverTest : public StartedKitConversionTest {
protected:
    // ASSERT_EQ returns from this helper only, not from the test that calls it, and it needs a
    // void function. The record is closed before its table, and neither stays open when the write
    // starts.
    template <class Table, class Record> void addEngine(const char* name)
    {
        Table* table = nullptr;
        ASSERT_EQ(database->getSymbolTable(table, TbDb::kForWrite), Kcad::eOk);
        auto* record = new Record();
        record->setName(name);
        EXPECT_EQ(table->add(record), Kcad::eOk);
        record->close();
        table->close();
    }

    // A null id from getAt means that the table holds no record of that name.
    bool kitHas(OdDbObjectId tableId, const char* name)
    {
        OdDbSymbolTablePtr table = tableId.safeOpenObject();
        return !table->getAt(od(name)).isNull();
    }


    // The caller must check the result for null and close it. The table is closed here, so only
    // the record stays open. EXPECT_EQ is used because ASSERT_EQ cannot stand in a function that
    // returns a value.
    TbDbViewportTableRecord* openActive(TbDb::OpenMode mode)
    {
        TbDbViewportTable* table = nullptr;
        EXPECT_EQ(database->getSymbolTable(table, TbDb::kForRead), Kcad::eOk);
        TbDbViewportTableRecord* record = nullptr;
        table->getAt("*Active", record, mode);
        table->close();
        return record;
    }
};

} // namespace

// One added name per symbol table leaves a trace in the kit database for each of the first four
// passes.
TEST_F(WritingDriverTest, PassesRunInOrderAndAFailingLayerPassEndsTheWrite)
{
    addEngine<TbDbTextStyleTable, TbDbTextStyleTableRecord>("S1");
    addEngine<TbDbLinetypeTable, TbDbLinetypeTableRecord>("L1");
    addEngine<TbDbLayerTable, TbDbLayerTableRecord>("Y1");
    addEngine<TbDbBlockTable, TbDbBlockTableRecord>("B1");

    {
        WatchedContext context(odDatabase.get(), database.get(), nullptr, KvStringA());
        ASSERT_TRUE(context.Tb2Od());
        EXPECT_FALSE(context.IsReading());
        const std::vector<std::string> order { "styles", "linetypes", "layers", "blocks", "entities",
            "system variables" };
        // Comparing the whole vector also shows that no pass ran twice.
        EXPECT_EQ(context.steps, order);
        EXPECT_TRUE(kitHas(odDatabase->getLayerTableId(), "Y1"));
        EXPECT_TRUE(kitHas(odDatabase->getBlockTableId(), "B1"));
    }

    // The first kit database already holds Y1 and B1, so the checks for their absence need a new
    // one.
    odDatabase = services().createDatabase(true, OdDb::kEnglish);
    WatchedContext failing(odDatabase.get(), database.get(), nullptr, KvStringA());
    failing.onLayers = [] { return false; };
    EXPECT_FALSE(failing.Tb2Od());
    EXPECT_EQ(failing.steps, (std::vector<std::string> { "styles", "linetypes", "layers" }));
    // What the passes before the failure wrote stays in the kit database; a failed write does not
    // roll it back.
    EXPECT_TRUE(kitHas(odDatabase->getTextStyleTableId(), "S1"));
    EXPECT_TRUE(kitHas(odDatabase->getLinetypeTableId(), "L1"));
    EXPECT_FALSE(kitHas(odDatabase->getLayerTableId(), "Y1"));
    EXPECT_FALSE(kitHas(odDatabase->getBlockTableId(), "B1"));
}

TEST_F(WritingDriverTest, TheDrawingsCodePageIsWrittenAndTheSystemCodePageRestored)
{
    // The test reads the code page from the fixture's object, which tells something about the
    // write only if that object is the installed one.
    ASSERT_EQ(odSystemServices(), &system);
    const OdCodePageId before = system.systemCodePage();
    KvDabebaseSystemVariable* sysVars = database->GetInteriorData()->SysVar();

    const struct {
        // The flag is both what the layer hook returns and what Tb2Od is expected to return, so
        // one loop covers the successful and the failing exit.
        bool pass;
    } runs[] = { { true }, { false } };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.pass);
        odDatabase = services().createDatabase(true, OdDb::kEnglish);
        // The kit side starts on CP_ANSI_1252 and the engine side on 39, so a 39 found in the kit
        // database afterwards was put there by the write.
        odDbSetDWGCODEPAGE(*odDatabase, CP_ANSI_1252);
        ASSERT_TRUE(sysVars->SetSysVar("DWGCODEPAGE", 39L, false));
        WatchedContext context(odDatabase.get(), database.get(), nullptr, KvStringA());
        OdCodePageId during = CP_UNDEFINED;
        context.onLayers = [&] {
            // Sampled from inside a pass, because the changed system code page lasts only as long
            // as the write.
            during = system.systemCodePage();
            return run.pass;
        };
        EXPECT_EQ(context.Tb2Od(), run.pass);
        EXPECT_EQ(int(odDatabase->getDWGCODEPAGE()), 39);
        EXPECT_EQ(int(during), 39);
        EXPECT_EQ(system.systemCodePage(), before) << "restored on every exit";
    }
}

TEST_F(WritingDriverTest, ThePlanViewOfTheDocumentBecomesTheActiveRecord)
{
    TestDocument document(database.get());
    document.m_display.View()->setSize(800, 600, 0, 0);
    database->GetInteriorData()->SetDocument(&document);
    // Declared after the document and so destroyed before it: the database, which outlives the
    // test body, drops its pointer while the document still exists, even when an ASSERT leaves the
    // test early.
    struct Detach {
        TbDbDatabase* database;
        ~Detach() { database->GetInteriorData()->SetDocument(nullptr); }
    } detach { database.get() };
    database->ReInit();
    KvViewData* view = KvDisplay::GetViewData(document.Doc()->DisplayHandle());
    ASSERT_NE(view, nullptr);
    bool regen = false;
    // The window is 400 by 300 units on a view of 800 by 600 pixels. Both directions give 0.5
    // units per pixel, so the window fits exactly and no side is widened.
    view->ZoomW(TbGePoint3d(100, 50, 0), TbGePoint3d(500, 350, 0), regen);
    ASSERT_NEAR(view->m_dPixelSize, 0.5, 1e-9);
    ASSERT_DOUBLE_EQ(view->GetVxlong(), 800);

    TbGeMatrix3d ucs;
    // A quarter turn about Z with a shifted origin, so that it cannot be mistaken for the world
    // axes when read back.
    ucs.setCoordSystem(TbGePoint3d(5, 6, 0), TbGeVector3d::kYAxis, -TbGeVector3d::kXAxis, TbGeVector3d::kZAxis);
    database->setUcsMatrix(ucs);
    TbDbViewportTableRecord* active = openActive(TbDb::kForWrite);
    ASSERT_NE(active, nullptr);
    // Twist and target get values that the plan view does not have; the write must replace them
    // with zero and the origin.
    active->setViewTwist(0.3);
    active->setTarget(TbGePoint3d(1, 2, 3));
    active->close();

    KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
    ASSERT_TRUE(context.Tb2Od());
    active = openActive(TbDb::kForRead);
    ASSERT_NE(active, nullptr);
    // The width is 800 * 0.5 = 400 and the height 600 * 0.5 = 300. The centre is the middle of the
    // zoom window, ((100 + 500) / 2, (50 + 350) / 2) = (300, 200).
    EXPECT_NEAR(active->width(), 400, 1e-6);
    EXPECT_NEAR(active->height(), 300, 1e-6);
    EXPECT_NEAR(active->centerPoint().x, 300, 1e-6);
    EXPECT_NEAR(active->centerPoint().y, 200, 1e-6);
    EXPECT_EQ(active->viewTwist(), 0.0);
    EXPECT_EQ(active->target(), TbGePoint3d(0, 0, 0));
    TbGePoint3d origin;
    TbGeVector3d xAxis;
    TbGeVector3d yAxis;
    ASSERT_EQ(active->getUcs(origin, xAxis, yAxis), Kcad::eOk);
    EXPECT_EQ(origin, TbGePoint3d(5, 6, 0));
    EXPECT_TRUE(xAxis.isEqualTo(TbGeVector3d::kYAxis));
    active->close();

    // A view along another direction leaves the record as stored.
    active = openActive(TbDb::kForWrite);
    active->setViewDirection(TbGeVector3d(1, 1, 1));
    // The view would give a width of 400, so a surviving 77 shows that the record was not touched.
    active->setWidth(77);
    active->close();
    KvOptDatabase again(odDatabase.get(), database.get(), nullptr, KvStringA());
    ASSERT_TRUE(again.Tb2Od());
    active = openActive(TbDb::kForRead);
    EXPECT_EQ(active->width(), 77);
    active->close();
}

TEST_F(WritingDriverTest, ACutInsertsTheWindowsBlockClippedToTheWindow)
{
    TbDbBlockTableRecord* model = nullptr;
    {
        TbDbBlockTable* table = nullptr;
        database->getSymbolTable(table, TbDb::kForRead);
        table->getAt("*Model_Space", model, TbDb::kForWrite);
        table->close();
    }
    ASSERT_NE(model, nullptr);
    auto* line = new TbDbLine(TbGePoint3d(1, 1, 0), TbGePoint3d(2, 2, 0));
    ASSERT_EQ(model->appendAcDbEntity(line), Kcad::eOk);
    line->close();
    model->close();

    IKvDwg::stuClipData clip;
    // The first corner is the larger one in x and y, which shows below that the boundary follows
    // the corners as given and does not sort them.
    clip.firstCorner = TbGePoint3d(10, 20, 0);
    clip.secondCorner = TbGePoint3d(0, 0, 0);
    clip.rotation = 0.25;
    KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
    context.SetClipData(&clip);
    ASSERT_TRUE(context.Tb2Od());

    OdDbBlockTablePtr blocks = odDatabase->getBlockTableId().safeOpenObject();
    // The test never sets blockName; the lookup takes the name that the structure holds once the
    // write is done.
    const OdDbObjectId windowBlock = blocks->getAt(OdString(clip.blockName.c_str(), KvOdStringCodePage::s_cp));
    ASSERT_FALSE(windowBlock.isNull());
    OdDbBlockTableRecordPtr modelSpace = odDatabase->getModelSpaceId().safeOpenObject();
    std::vector<OdDbBlockReferencePtr> references;
    for (OdDbObjectIteratorPtr it = modelSpace->newIterator(); !it->done(); it->step()) {
        // The cast gives null for entities of other kinds, so only block references are collected.
        OdDbBlockReferencePtr reference = OdDbBlockReference::cast(it->entity());
        if (!reference.isNull())
            references.push_back(reference);
    }
    ASSERT_EQ(references.size(), 1u);
    EXPECT_EQ(references[0]->blockTableRecord(), windowBlock);
    EXPECT_DOUBLE_EQ(references[0]->rotation(), 0.25);
    OdDbSpatialFilterPtr filter = OdDbIndexFilterManager::getFilter(references[0].get(), OdDbSpatialFilter::desc());
    ASSERT_FALSE(filter.isNull());
    OdGePoint2dArray points;
    filter->boundary(points);
    // The boundary is closed: it starts at the first corner, passes the second corner (0, 0) as
    // its third point and repeats the start as its fifth. The rotation of 0.25 is carried by the
    // reference alone, and the points stay unrotated.
    const std::vector<OdGePoint2d> expected { { 10, 20 }, { 10, 0 }, { 0, 0 }, { 0, 20 }, { 10, 20 } };
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(points[i].x, expected[i].x) << i;
        EXPECT_EQ(points[i].y, expected[i].y) << i;
    }
    // The window limits the drawing only in its plane, with no bound in depth.
    EXPECT_FALSE(filter->frontClipEnabled());
    EXPECT_FALSE(filter->backClipDistEnabled());
    EXPECT_TRUE(filter->isEnabled());

    // A block name the kit does not hold inserts nothing; the write still succeeds.
    odDatabase = services().createDatabase(true, OdDb::kEnglish);
    IKvDwg::stuClipData lost = clip;
    WatchedContext missing(odDatabase.get(), database.get(), nullptr, KvStringA());
    missing.SetClipData(&lost);
    // The name changes after the block pass, through the structure whose address the context was
    // given. The context must read it late, so the structure has to outlive the write.
    missing.afterBlocks = [&] { lost.blockName = "not there"; };
    ASSERT_TRUE(missing.Tb2Od());
    OdDbBlockTableRecordPtr emptyModel = odDatabase->getModelSpaceId().safeOpenObject();
    // The engine's line is still in its model space, so an empty kit model space also shows that a
    // cut does not write such entities there directly.
    EXPECT_TRUE(emptyModel->newIterator()->done());
}

TEST_F(WritingDriverTest, AReferenceGetsAnAttributePerDefinitionWithItsTag)
{
    OdDbBlockTablePtr blocks = odDatabase->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(od("TAGGED"));
    const OdDbObjectId blockId = blocks->add(block);
    for (const char* tag : { "NUMBER", "OWNER" }) {
        OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::createObject();
        definition->setDatabaseDefaults(odDatabase);
        definition->setTag(od(tag));
        definition->setTextString(od("default"));
        definition->setPosition(OdGePoint3d(1, 0, 0));
        block->appendOdDbEntity(definition);
    }
    // Letting go of the smart pointer closes the block record, which was being written, before the
    // context is given its id.
    block = nullptr;

    OdDbBlockTableRecordPtr modelSpace = odDatabase->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(blockId);
    reference->setPosition(OdGePoint3d(10, 0, 0));
    modelSpace->appendOdDbEntity(reference);
    KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
    context.appendAttributeToBlockRef(reference.get(), blockId);

    std::vector<OdString> texts;
    for (OdDbObjectIteratorPtr it = reference->attributeIterator(); !it->done(); it->step()) {
        OdDbAttributePtr attribute = it->entity();
        texts.push_back(attribute->textString());
        // The definition sits at x = 1 in the block and the reference at x = 10, which makes 11.
        EXPECT_NEAR(attribute->position().x, 11, 1e-9) << "placed by the reference's transform";
    }
    // The text of each attribute is the tag of its definition, not the definition's text
    // "default", and the order is that of the definitions.
    EXPECT_EQ(texts, (std::vector<OdString> { od("NUMBER"), od("OWNER") }));
}
