/*
 * Pins down what a new database holds before anything is added to it. Each test makes its own
 * database through newTestDatabase, so edits in one cannot reach another, though the host services
 * behind them are shared. The checks start from ids the database answers, open the objects behind
 * them and compare the links between them: handle with id, name with record, layout with block.
 * The last test makes an English and a metric database side by side and compares their settings.
 */
#include "DbTestSupport.h"

#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbDictionaryIterator.h"
#include "kit/db/OdDbDictionaryWithDefault.h"
#include "kit/db/OdDbDimStyleTable.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/db/OdDbLayout.h"
#include "kit/db/OdDbLinetypeTable.h"
#include "kit/db/OdDbMlineStyle.h"
#include "kit/db/OdDbPlaceHolder.h"
#include "kit/db/OdDbRegAppTable.h"
#include "kit/db/OdDbTextStyleTable.h"
#include "kit/db/OdDbUCSTable.h"
#include "kit/db/OdDbViewTable.h"
#include "kit/db/OdDbViewportTable.h"
#include "kit/runtime/OdRxClass.h"

#include <gtest/gtest.h>

TEST(DefaultDrawing, TablesAndDictionaryHaveTheConventionalHandles)
{
    OdDbDatabasePtr db = newTestDatabase();
    struct Case {
        OdDbObjectId id;
        OdUInt64 handle;
        OdRxClass* cls;
    };
    // Handles 0x4 and 0xB are not in this list, so the numbering is checked with those two gaps.
    const Case cases[] = {
        { db->getBlockTableId(), 0x1, OdDbBlockTable::desc() },
        { db->getLayerTableId(), 0x2, OdDbLayerTable::desc() },
        { db->getTextStyleTableId(), 0x3, OdDbTextStyleTable::desc() },
        { db->getLinetypeTableId(), 0x5, OdDbLinetypeTable::desc() },
        { db->getViewTableId(), 0x6, OdDbViewTable::desc() },
        { db->getUCSTableId(), 0x7, OdDbUCSTable::desc() },
        { db->getViewportTableId(), 0x8, OdDbViewportTable::desc() },
        { db->getRegAppTableId(), 0x9, OdDbRegAppTable::desc() },
        { db->getDimStyleTableId(), 0xA, OdDbDimStyleTable::desc() },
        { db->getNamedObjectsDictionaryId(), 0xC, OdDbDictionary::desc() },
    };
    for (const Case& c : cases) {
        // The link is checked both ways: the id must carry the handle, and the handle must lead
        // back to the same id.
        EXPECT_EQ(c.id.getHandle().value(), c.handle);
        // Class descriptors are compared as pointers, so an object of a derived class would not
        // pass. The handle in the message prints in decimal: 0xA shows as 10.
        EXPECT_EQ(c.id.objectClass(), c.cls) << c.handle;
        EXPECT_EQ(db->getOdDbObjectId(OdDbHandle(c.handle)), c.id);
    }
}

TEST(DefaultDrawing, HoldsTheStandardRecords)
{
    OdDbDatabasePtr db = newTestDatabase();
    struct Case {
        OdDbObjectId table;
        const wchar_t* name;
    };
    const Case cases[] = {
        { db->getLayerTableId(), L"0" },
        { db->getLinetypeTableId(), L"ByBlock" },
        { db->getLinetypeTableId(), L"ByLayer" },
        { db->getLinetypeTableId(), L"Continuous" },
        { db->getTextStyleTableId(), L"Standard" },
        { db->getDimStyleTableId(), L"Standard" },
        { db->getRegAppTableId(), L"ACAD" },
        { db->getViewportTableId(), L"*Active" },
        { db->getBlockTableId(), L"*Model_Space" },
        { db->getBlockTableId(), L"*Paper_Space" },
    };
    for (const Case& c : cases) {
        // Opening through the base symbol table type lets one loop serve every kind of table
        // listed above.
        OdDbSymbolTablePtr table = c.table.safeOpenObject();
        EXPECT_FALSE(table->getAt(c.name).isNull()) << OdString(c.name).c_str();
    }
    // The key is in capitals while the record is *Model_Space, so this also needs a lookup that
    // ignores case.
    EXPECT_EQ(db->getModelSpaceId(), OdDbBlockTablePtr(db->getBlockTableId().safeOpenObject())->getAt(L"*MODEL_SPACE"));
    // The current settings must point at records the default drawing made itself, not at null ids.
    EXPECT_EQ(db->getCLAYER(), db->getLayerZeroId());
    EXPECT_EQ(db->getCELTYPE(), db->getLinetypeByLayerId());
    EXPECT_EQ(db->getTEXTSTYLE(), OdDbSymbolTablePtr(db->getTextStyleTableId().safeOpenObject())->getAt(L"Standard"));
    OdDbLayerTableRecordPtr layer0 = db->getLayerZeroId().safeOpenObject();
    EXPECT_EQ(layer0->color().colorIndex(), 7);
    EXPECT_EQ(layer0->linetypeObjectId(), db->getLinetypeContinuousId());
}

TEST(DefaultDrawing, NamedObjectsDictionaryHoldsTheStandardDictionaries)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject();
    for (const wchar_t* name :
        { L"ACAD_GROUP", L"ACAD_LAYOUT", L"ACAD_MLINESTYLE", L"ACAD_PLOTSETTINGS", L"ACAD_PLOTSTYLENAME" })
        EXPECT_TRUE(nod->has(name)) << OdString(name).c_str();
    // The database's accessor and the dictionary entry must lead to one and the same object.
    EXPECT_EQ(db->getGroupDictionaryId(false), nod->getAt(L"ACAD_GROUP"));

    OdDbDictionaryPtr styles = db->getMLStyleDictionaryId(false).safeOpenObject();
    OdDbMlineStylePtr standard = styles->getAt(L"Standard", OdDb::kForRead);
    // An ASSERT, because the lines below use the pointer and a null one must end the test here.
    ASSERT_FALSE(standard.isNull());
    EXPECT_EQ(standard->numElements(), 2);
    EXPECT_EQ(db->getCMLSTYLE(), standard->objectId());

    OdDbDictionaryWithDefaultPtr plotStyles = db->getPlotStyleNameDictionaryId(false).safeOpenObject();
    EXPECT_FALSE(plotStyles->getAt(L"Normal").isNull());
    // The default is an entry of the dictionary itself, so it can also be found by its name.
    EXPECT_EQ(plotStyles->defaultId(), plotStyles->getAt(L"Normal"));
    EXPECT_TRUE(plotStyles->getAt(L"Normal").objectClass()->isDerivedFrom(OdDbPlaceHolder::desc()));

    // Layouts "Model" and "Layout1" joined with their spaces both ways.
    struct Space {
        const wchar_t* layout;
        OdDbObjectId block;
        int tab;
    };
    // The layout must name its block and the block must name the layout; one direction alone would
    // pass with a half-made pair.
    for (const Space& s :
        { Space { L"Model", db->getModelSpaceId(), 0 }, Space { L"Layout1", db->getPaperSpaceId(), 1 } }) {
        const OdDbObjectId layoutId = db->findLayoutNamed(s.layout);
        // A failure here leaves the whole test, so the second layout is then not looked at.
        ASSERT_FALSE(layoutId.isNull()) << OdString(s.layout).c_str();
        OdDbLayoutPtr layout = layoutId.safeOpenObject();
        EXPECT_EQ(layout->getBlockTableRecordId(), s.block);
        EXPECT_EQ(layout->getTabOrder(), s.tab);
        OdDbBlockTableRecordPtr block = s.block.safeOpenObject();
        EXPECT_EQ(block->getLayoutId(), layoutId);
        EXPECT_TRUE(block->isLayout());
    }
    // Model is the current layout of a new drawing, found here by a key in other case.
    EXPECT_EQ(db->currentLayoutId(), db->findLayoutNamed(L"MODEL"));
}

TEST(DefaultDrawing, HandseedIsAboveEveryHandleInUse)
{
    OdDbDatabasePtr db = newTestDatabase();
    const OdDbObjectIdArray ids = db->allObjectIds();
    // Without this an empty list would pass the loop below with nothing compared.
    ASSERT_FALSE(ids.isEmpty());
    // The comparison is strict: a seed equal to a handle in use would fail, since the next object
    // could then collide with it.
    for (const OdDbObjectId& id : ids)
        EXPECT_LT(id.getHandle(), db->handseed());
    EXPECT_EQ(db->numObjectIds(), ids.size());
}

TEST(DefaultDrawing, EnglishAndMetricDefaults)
{
    OdDbDatabasePtr english = newTestDatabase(OdDb::kEnglish);
    OdDbDatabasePtr metric = newTestDatabase(OdDb::kMetric);
    EXPECT_EQ(english->getMEASUREMENT(), 0);
    EXPECT_EQ(metric->getMEASUREMENT(), 1);
    EXPECT_EQ(english->getLIMMAX(), OdGePoint2d(12, 9));
    EXPECT_EQ(metric->getLIMMAX(), OdGePoint2d(420, 297));
    EXPECT_DOUBLE_EQ(english->dimasz(), 0.18);
    EXPECT_DOUBLE_EQ(metric->dimasz(), 2.5);
    EXPECT_EQ(english->getINSUNITS(), OdDb::kUnitsInches);
    EXPECT_EQ(metric->getINSUNITS(), OdDb::kUnitsMillimeters);
    // The arrow size above is read from the database, the values here from the style record it
    // names, so both places must have received the metric defaults.
    OdDbDimStyleTableRecordPtr metricStandard = metric->getDIMSTYLE().safeOpenObject();
    EXPECT_DOUBLE_EQ(metricStandard->dimtxt(), 2.5);
    EXPECT_EQ(metricStandard->dimdsep(), L',');
    // The text style must be the one of this same database.
    EXPECT_EQ(metricStandard->dimtxsty(), metric->getTEXTSTYLE());
    EXPECT_DOUBLE_EQ(english->getLTSCALE(), 1.0);
    EXPECT_EQ(english->getDWGCODEPAGE(), CP_ANSI_1252);
    EXPECT_FALSE(english->getFINGERPRINTGUID().isEmpty());
    // Two databases made one after the other must not share a fingerprint.
    EXPECT_NE(english->getFINGERPRINTGUID(), metric->getFINGERPRINTGUID());
}
