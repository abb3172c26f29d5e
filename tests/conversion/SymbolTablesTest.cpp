/*
 * These tests check how text styles, linetypes and layers cross between two drawing databases, the
 * kit's (OdDb types) and the engine's (TbDb types), in both directions. A test fills one database,
 * runs a converter's Od2Tb (kit to engine) or Tb2Od (engine to kit), and reads the result from the
 * other side. The converters share a KvOptDatabase, whose id maps link each source record to its
 * counterpart. The order therefore matters: text styles come before linetypes, whose elements
 * refer to them, and linetypes before layers. Records are closed or released before a converter
 * runs, so that it can open them itself.
 */
#include "ConversionTestSupport.h"

#include "conversion/KvOdString.h"
#include "conversion/KvOptDatabase.h"
#include "conversion/KvOptLayerTable.h"
#include "conversion/KvOptLineTypeTable.h"
#include "conversion/KvOptTextStyleTable.h"
#include "database/core/TbCmColor.h"
#include "database/tables/TbDbLayerTable.h"
#include "database/tables/TbDbLayerTableRecord.h"
#include "database/tables/TbDbLinetypeTable.h"
#include "database/tables/TbDbLinetypeTableRecord.h"
#include "database/tables/TbDbTextStyleTable.h"
#include "database/tables/TbDbTextStyleTableRecord.h"
#include "foundation/IKvShxFilesManage.h"
#include "foundation/KernelData.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/db/OdDbLayerTableRecord.h"
#include "kit/db/OdDbLinetypeTable.h"
#include "kit/db/OdDbLinetypeTableRecord.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/db/OdDbTextStyleTable.h"
#include "kit/db/OdDbTextStyleTableRecord.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// A font registry that only lists what it is asked to load.
class RecordingRegistry : public IKvShxFilesManage {
public:
    int Init() override { return 1; }
    int LoadShxFile(const KvStringA& name, bool bigFont, bool, KvStringA*, void*) override
    {
        // The suffix folds the big-font flag into the name, so one list of strings shows the order
        // and the kind of the loads, as in "romans.shx" followed by "gbcbig.shx big".
        loads.push_back(std::string(name) + (bigFont ? " big" : ""));
        return 0;
    }
    // Names in call order. Tests clear the list between cases, as one registry stays installed for
    // a whole test.
    std::vector<std::string> loads;
};

// Installs a recording registry in the kernel data for one scope.
class InstalledRegistry {
public:
    // The initialisers do all the work: m_installed binds to the kernel data's own pointer, then
    // std::exchange puts the address of registry there and hands the old value to m_previous.
    // Members are initialised in the order of their declaration, so m_installed must stay declared
    // before m_previous.
    InstalledRegistry()
        : m_installed(KernelData::Instance()->m_pShxFilesManage)
        , m_previous(std::exchange(m_installed, &registry))
    {
    }
    // A destructor's body runs before the members are destroyed, so the kernel data has its former
    // pointer back while registry still exists.
    ~InstalledRegistry() { m_installed = m_previous; }
    RecordingRegistry registry;

private:
    // A reference to the pointer inside the kernel data, not a copy of it, so assigning here
    // changes which registry the kernel uses.
    IKvShxFilesManage*& m_installed;
    IKvShxFilesManage* m_previous;
};

// Builds a kit string from narrow text in the code page the converters use, so that expected and
// converted names compare equal.
OdString od(const char* text)
{
    return OdString(text, KvOdStringCodePage::s_cp);
}

// Holds one conversion context for the reading direction and helpers that add or look up records
// on either side. Writing tests make their own KvOptDatabase, so that its id maps start empty and
// belong to that run.
class SymbolTablesTest : public ConversionTest {
protected:
    void SetUp() override
    {
        ConversionTest::SetUp();
        // Takes raw pointers to both databases, so it can be built only after the base class has
        // set them up.
        context = std::make_unique<KvOptDatabase>(odDatabase.get(), database.get(), nullptr, KvStringA());
    }
    void TearDown() override
    {
        // The context was built on raw pointers to the databases, so it goes before the base class
        // takes them down.
        context.reset();
        ConversionTest::TearDown();
    }

    // The whole reading driver over the two databases, with the given read-content flags.
    bool readAll(int flags = Kcad::kReadContentStandard)
    {
        // A context of its own keeps this run's id maps apart from those in the fixture's context.
        KvOptDatabase reading(odDatabase.get(), database.get(), nullptr, KvStringA());
        std::set<KvStringA> names;
        return reading.Od2Tb(names, flags, nullptr);
    }

    // Creates a kit record, names it and adds it to the table behind tableId. The record comes
    // back still open for writing so that the caller can fill it in. Callers that keep it in a
    // variable set that to null before converting, which releases it; a temporary is released at
    // the end of its statement.
    template <class Table, class Record> OdSmartPtr<Record> addKit(OdDbObjectId tableId, const char* name)
    {
        OdSmartPtr<Table> table = tableId.safeOpenObject(OdDb::kForWrite);
        OdSmartPtr<Record> record = Record::createObject();
        record->setName(od(name));
        table->add(record);
        return record;
    }
    OdDbTextStyleTableRecordPtr addKitStyle(const char* name)
    {
        return addKit<OdDbTextStyleTable, OdDbTextStyleTableRecord>(odDatabase->getTextStyleTableId(), name);
    }
    OdDbLinetypeTableRecordPtr addKitLinetype(const char* name)
    {
        return addKit<OdDbLinetypeTable, OdDbLinetypeTableRecord>(odDatabase->getLinetypeTableId(), name);
    }
    OdDbLayerTableRecordPtr addKitLayer(const char* name)
    {
        return addKit<OdDbLayerTable, OdDbLayerTableRecord>(odDatabase->getLayerTableId(), name);
    }

    // The kit record of a name, or null.
    template <class Record> OdSmartPtr<Record> kitRecord(OdDbObjectId tableId, const char* name)
    {
        OdDbSymbolTablePtr table = tableId.safeOpenObject();
        const OdDbObjectId id = table->getAt(od(name));
        // An unknown name gives a null id, which is turned into a null pointer instead of being
        // opened. Callers that use the result without a check rely on the record being there.
        return id.isNull() ? OdSmartPtr<Record>() : OdSmartPtr<Record>(id.safeOpenObject());
    }
    OdDbTextStyleTableRecordPtr kitStyle(const char* name)
    {
        return kitRecord<OdDbTextStyleTableRecord>(odDatabase->getTextStyleTableId(), name);
    }
    OdDbLinetypeTableRecordPtr kitLinetype(const char* name)
    {
        return kitRecord<OdDbLinetypeTableRecord>(odDatabase->getLinetypeTableId(), name);
    }
    OdDbLayerTableRecordPtr kitLayer(const char* name)
    {
        return kitRecord<OdDbLayerTableRecord>(odDatabase->getLayerTableId(), name);
    }

    // Adds an engine record of the table kind, lets fill set it up, and answers its id.
    template <class Table, class Record, class Fill> TbDbObjectId addEngine(const char* name, Fill fill)
    {
        Table* table = nullptr;
        // EXPECT is used here because the ASSERT macros return without a value and so do not
        // compile in a function that returns an id.
        EXPECT_EQ(database->getSymbolTable(table, TbDb::kForWrite), Kcad::eOk);
        auto* record = new Record();
        record->setName(name);
        // Runs before the record is added to the table, so fill can set properties and refer to
        // records added earlier, but the record has no id of its own yet.
        fill(record);
        TbDbObjectId id;
        EXPECT_EQ(table->add(id, record), Kcad::eOk);
        // Both are closed before returning, as the converters open the same table and records
        // later. The id is what callers keep.
        record->close();
        table->close();
        return id;
    }

    // Opens an engine record of the name (erased ones too) for read; the caller closes it.
    template <class Table, class Record> Record* engine(const char* name)
    {
        Table* table = nullptr;
        EXPECT_EQ(database->getSymbolTable(table, TbDb::kForRead), Kcad::eOk);
        Record* record = nullptr;
        // The last argument lets erased records be found, so a test can tell a revived record from
        // a missing one. The status is not looked at: record starts as null, and that is what the
        // callers' ASSERT_NE tests for.
        table->getAt(name, record, TbDb::kForRead, true);
        table->close();
        return record;
    }

    std::unique_ptr<KvOptDatabase> context;
};

} // namespace

// Reading may change its source too. With the pre-pass flag cleared, a TrueType style ends up with
// the file name txt.shx on both sides, but the engine record keeps the Arial face and the width
// 1.0, while the kit record loses its face and is narrowed to 0.75. With the flag set, neither
// side is changed.
TEST_F(SymbolTablesTest, TrueTypeStylesBecomeShxOnTheKitSideOnlyWithoutAPrePass)
{
    const struct {
        int flags;
        // Whether this set of flags should lead to txt.shx. The expectations below compare against
        // it, so the same lines cover both outcomes.
        bool substituted;
    } cases[] = {
        { Kcad::kReadContentStandard & ~Kcad::kReadDrawingPrePass, true },
        { Kcad::kReadContentStandard, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        // The first case alters the kit style itself, so each case starts again with fresh
        // databases.
        TearDown();
        SetUp();
        OdDbTextStyleTableRecordPtr kit = addKitStyle("TT");
        kit->setFont(od("Arial"), true, false, 134, 2);
        kit->setXScale(1.0);
        // Taken while the record is still open, to be compared with the engine record's handle
        // after the reading.
        const OdDbHandle kitHandle = kit->getDbHandle();
        kit = nullptr;
        ASSERT_TRUE(readAll(c.flags));

        auto* style = engine<TbDbTextStyleTable, TbDbTextStyleTableRecord>("TT");
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(handleOf(style), OdUInt64(kitHandle)) << "a new record takes the kit record's handle";
        const char* fileName = nullptr;
        style->fileName(fileName);
        // Comparing two booleans checks both directions: the name must be txt.shx when substituted
        // and must be something else when not.
        EXPECT_EQ(std::string(fileName) == "txt.shx", c.substituted);
        const char* typeface = nullptr;
        bool bold = false;
        bool italic = false;
        int charset = 0;
        int pitch = 0;
        style->font(typeface, bold, italic, charset, pitch);
        EXPECT_STREQ(typeface, "Arial");
        EXPECT_TRUE(bold);
        EXPECT_EQ(charset, 134);
        EXPECT_DOUBLE_EQ(style->xScale(), 1.0);
        style->close();

        // From here on the source record is examined, to see what the reading wrote back into it.
        OdDbTextStyleTableRecordPtr after = kitStyle("TT");
        OdString face;
        after->font(face, bold, italic, charset, pitch);
        EXPECT_EQ(after->fileName() == od("txt.shx"), c.substituted);
        EXPECT_EQ(face.isEmpty(), c.substituted);
        EXPECT_DOUBLE_EQ(after->xScale(), c.substituted ? 0.75 : 1.0);
        EXPECT_TRUE(bold) << "the face's other values stay";
    }
}

// Backwards and upside down are separate flags on the kit side and bits of one number on the
// engine side. Both together read as 6, which is 2 + 4.
TEST_F(SymbolTablesTest, MirroringCrossesAsFlagBits)
{
    OdDbTextStyleTableRecordPtr kit = addKitStyle("M");
    kit->setIsBackwards(true);
    kit->setIsUpsideDown(true);
    kit->setFileName(od("simplex.shx"));
    kit = nullptr;
    ASSERT_TRUE(KvOptTextStyleTable(context.get()).Od2Tb());
    auto* style = engine<TbDbTextStyleTable, TbDbTextStyleTableRecord>("M");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->flagBits(), 6);
    style->close();

    // Writing: bits 6 set both kit flags; bits 0 leave what the kit record has.
    addEngine<TbDbTextStyleTable, TbDbTextStyleTableRecord>("SIX", [](auto* s) { s->setFlagBits(6); });
    addEngine<TbDbTextStyleTable, TbDbTextStyleTableRecord>("ZERO", [](auto* s) { s->setFlagBits(0); });
    // The kit already holds a ZERO with both flags set, so the writing meets an existing record.
    // Engine bits of 0 do not clear them.
    OdDbTextStyleTableRecordPtr zero = addKitStyle("ZERO");
    zero->setIsBackwards(true);
    zero->setIsUpsideDown(true);
    zero = nullptr;
    KvOptDatabase writing(odDatabase.get(), database.get(), nullptr, KvStringA());
    ASSERT_TRUE(KvOptTextStyleTable(&writing).Tb2Od());
    EXPECT_TRUE(kitStyle("SIX")->isBackwards());
    EXPECT_TRUE(kitStyle("SIX")->isUpsideDown());
    EXPECT_TRUE(kitStyle("ZERO")->isBackwards());
    EXPECT_TRUE(kitStyle("ZERO")->isUpsideDown());
    // M went from the kit to the engine and back, and its font file name survives the round trip.
    EXPECT_EQ(kitStyle("M")->fileName(), od("simplex.shx"));
}

// A font is loaded by the last part of its path, after either kind of slash, and just when that
// part has no extension or the extension shx in any case. So "c:\fonts\abc.shx" loads "abc.shx",
// while "fonts/.." leaves "..", and "fonts/" leaves nothing, and neither is loaded.
TEST_F(SymbolTablesTest, FontsLoadByTheirFileNamePartAndOnlyAsShx)
{
    InstalledRegistry installed;
    const struct {
        const char* name;
        // The one name the registry should be asked for, or null when no load may happen.
        const char* loaded;
    } cases[] = {
        { "abc", "abc" },
        { "abc.SHX", "abc.SHX" },
        { "abc.ttf", nullptr },
        { "../../x/abc.shx", "abc.shx" },
        { "fonts/abc.shx", "abc.shx" },
        { "c:\\fonts\\abc.shx", "abc.shx" },
        { "fonts/..", nullptr },
        { "fonts/", nullptr },
        { "", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the loads of earlier cases would still be in the list and the exact
        // comparison would fail.
        installed.registry.loads.clear();
        KvOptTextStyleTable::LoadShxFile(KvStringA(c.name), false, nullptr);
        if (c.loaded == nullptr)
            EXPECT_TRUE(installed.registry.loads.empty());
        else
            EXPECT_EQ(installed.registry.loads, std::vector<std::string> { c.loaded });
    }

    // The reading pass loads each style's main and big font; the record keeps the names as given.
    installed.registry.loads.clear();
    OdDbTextStyleTableRecordPtr kit = addKitStyle("F");
    kit->setFileName(od("../gb/romans.shx"));
    kit->setBigFontFileName(od("gbcbig.shx"));
    kit = nullptr;
    ASSERT_TRUE(KvOptTextStyleTable(context.get()).Od2Tb());
    const std::vector<std::string> expected { "romans.shx", "gbcbig.shx big" };
    // Looks for the two loads as an unbroken run anywhere in the list, since other styles in the
    // kit database may load fonts of their own before or after. The run also fixes the order: main
    // font first, then the big font.
    EXPECT_TRUE(
        std::search(installed.registry.loads.begin(), installed.registry.loads.end(), expected.begin(), expected.end())
        != installed.registry.loads.end());
    auto* style = engine<TbDbTextStyleTable, TbDbTextStyleTableRecord>("F");
    const char* fileName = nullptr;
    style->fileName(fileName);
    // Cutting the path down concerns the loading alone. The registry was asked for romans.shx, but
    // the record still has the whole relative path.
    EXPECT_STREQ(fileName, "../gb/romans.shx");
    style->close();
}

// Two naming rules. A name the kit does not accept is replaced by another, non-empty one, with the
// rest of the record intact. When reading, a name the engine table already holds leads to the
// existing record, even an erased one, which is revived and overwritten.
TEST_F(SymbolTablesTest, StyleNamesTheKitRefusesGetAGuidAndSameNamesAreReused)
{
    const TbDbObjectId refused
        = addEngine<TbDbTextStyleTable, TbDbTextStyleTableRecord>("a<b", [](auto* s) { s->setTextSize(2.5); });
    KvOptDatabase writing(odDatabase.get(), database.get(), nullptr, KvStringA());
    ASSERT_TRUE(KvOptTextStyleTable(&writing).Tb2Od());
    // The replacement name is not known in advance, so the written record is found through the id
    // map and not by name.
    ASSERT_EQ(writing.m_textStylesTb2Od.count(refused), 1u);
    OdDbTextStyleTableRecordPtr written = writing.m_textStylesTb2Od[refused].safeOpenObject();
    EXPECT_NE(written->getName(), od("a<b"));
    EXPECT_FALSE(written->getName().isEmpty());
    EXPECT_DOUBLE_EQ(written->textSize(), 2.5);
    written = nullptr;

    // Reading into a database that holds the name already, erased: that record comes back.
    const TbDbObjectId kept
        = addEngine<TbDbTextStyleTable, TbDbTextStyleTableRecord>("SAME", [](auto* s) { s->setTextSize(1.0); });
    TbDbObject* object = nullptr;
    ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, kept, TbDb::kForWrite), Kcad::eOk);
    // Erasing leaves the record in the table, where a lookup that includes erased records still
    // finds it.
    object->erase(true);
    object->close();
    OdDbTextStyleTableRecordPtr kit = addKitStyle("SAME");
    kit->setTextSize(7.0);
    kit = nullptr;
    ASSERT_TRUE(KvOptTextStyleTable(context.get()).Od2Tb());
    auto* style = engine<TbDbTextStyleTable, TbDbTextStyleTableRecord>("SAME");
    ASSERT_NE(style, nullptr);
    // The same id, no longer erased, with the size 7.0 from the kit in place of 1.0: the old
    // record was reused and its values replaced.
    EXPECT_EQ(style->objectId(), kept);
    EXPECT_FALSE(style->isErased());
    EXPECT_DOUBLE_EQ(style->textSize(), 7.0);
    style->close();
    // The map must lead from the kit's style to the revived record, as later tables resolve their
    // style references through it.
    EXPECT_EQ(context->m_textStylesOd2Tb.at(kitStyle("SAME")->objectId()), kept) << "no duplicate";
}

// Shape files without a name (the engine names them anonymously) are written without a name, one
// kit record per engine record (two of one file included), found again by a second writing; a named
// shape file keeps its name.
TEST_F(SymbolTablesTest, UnnamedShapeFilesAreWrittenWithoutName)
{
    // Adds a shape-file style. The inner lambda may capture freely, because addEngine calls it
    // before returning.
    auto shapeFile = [&](const char* name, const char* file) {
        return addEngine<TbDbTextStyleTable, TbDbTextStyleTableRecord>(name, [file](auto* s) {
            s->setIsShapeFile(true);
            s->setFileName(file);
        });
    };
    const TbDbObjectId first = shapeFile("", "ltypeshp.shx");
    const TbDbObjectId second = shapeFile("", "symbols.shx");
    const TbDbObjectId named = shapeFile("SHAPES", "named.shx");
    // Names the same file as the first one apart from letter case. It must still get a kit record
    // of its own, so unnamed shape files may not be merged by file.
    const TbDbObjectId again = shapeFile("", "LTYPESHP.SHX");
    addEngine<TbDbLinetypeTable, TbDbLinetypeTableRecord>("ZIGZAG", [&](auto* l) {
        l->setNumDashes(2);
        l->setDashLengthAt(0, 0.5);
        l->setDashLengthAt(1, -0.2);
        // The linetype refers to the first unnamed style by id, which shows that references still
        // resolve when the style has no name to go by.
        l->setShapeStyleAt(1, first);
        l->setShapeNumberAt(1, 131);
    });

    // Lists the files of the unnamed shape-file styles in the kit, in table order. It is run after
    // each pass, so a record added twice would show up as a longer list.
    auto unnamedShapeFiles = [&] {
        std::vector<std::string> files;
        OdDbTextStyleTablePtr table = odDatabase->getTextStyleTableId().safeOpenObject();
        for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
            OdDbTextStyleTableRecordPtr style = it->getRecordId().safeOpenObject();
            if (style->getName().isEmpty() && style->isShapeFile())
                files.push_back(std::string(KvOdString(style->fileName())));
        }
        return files;
    };
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // A new context for each pass has empty id maps, so the second pass has to recognise the
        // records of the first in the kit database itself. The expected list stays at three files
        // both times.
        KvOptDatabase writing(odDatabase.get(), database.get(), nullptr, KvStringA());
        ASSERT_TRUE(KvOptTextStyleTable(&writing).Tb2Od());
        ASSERT_TRUE(KvOptLineTypeTable(&writing).Tb2Od());
        EXPECT_EQ(unnamedShapeFiles(), (std::vector<std::string> { "ltypeshp.shx", "symbols.shx", "LTYPESHP.SHX" }));
        OdDbTextStyleTableRecordPtr shapes = writing.m_textStylesTb2Od.at(first).safeOpenObject();
        EXPECT_TRUE(shapes->getName().isEmpty());
        // Compares ids and not names, as three of the styles have no name. The linetype must point
        // at the very record written for the first style, not at the one with the same file in
        // capitals.
        EXPECT_EQ(kitLinetype("ZIGZAG")->shapeStyleAt(1), shapes->objectId());
        EXPECT_NE(writing.m_textStylesTb2Od.at(second), shapes->objectId());
        EXPECT_NE(writing.m_textStylesTb2Od.at(again), shapes->objectId());
        EXPECT_EQ(kitStyle("SHAPES")->objectId(), writing.m_textStylesTb2Od.at(named));
    }
}

// With clip data of type 1, styles that work with shx files get txt.shx if they name no main font
// and hztxt.shx if they name no big font. Fonts already named stay, and a style with a typeface is
// left alone.
TEST_F(SymbolTablesTest, ThePrintRoadGivesShxStylesTheDefaultFonts)
{
    OdDbTextStyleTableRecordPtr bare = addKitStyle("BARE");
    bare->setFileName(OdString());
    bare = nullptr;
    addKitStyle("MAIN")->setFileName(od("romans.shx"));
    OdDbTextStyleTableRecordPtr tt = addKitStyle("TT");
    tt->setFont(od("Arial"), false, false, 0, 0);
    tt = nullptr;
    IKvDwg::stuClipData print;
    print.type = 1;
    KvOptDatabase writing(odDatabase.get(), database.get(), nullptr, KvStringA());
    // Must come before the writing, as this is what sets the run apart from the plain one below.
    writing.SetClipData(&print);
    ASSERT_TRUE(KvOptTextStyleTable(&writing).Tb2Od());

    EXPECT_EQ(kitStyle("BARE")->fileName(), od("txt.shx"));
    EXPECT_EQ(kitStyle("BARE")->bigFontFileName(), od("hztxt.shx"));
    EXPECT_EQ(kitStyle("MAIN")->fileName(), od("romans.shx"));
    EXPECT_EQ(kitStyle("MAIN")->bigFontFileName(), od("hztxt.shx"));
    EXPECT_TRUE(kitStyle("TT")->fileName().isEmpty());
    EXPECT_TRUE(kitStyle("TT")->bigFontFileName().isEmpty());

    // Without the print road nothing is repaired.
    addKitStyle("PLAIN");
    KvOptDatabase plain(odDatabase.get(), database.get(), nullptr, KvStringA());
    ASSERT_TRUE(KvOptTextStyleTable(&plain).Tb2Od());
    EXPECT_TRUE(kitStyle("PLAIN")->bigFontFileName().isEmpty());
}

// Writes one linetype for each kind of pattern and name, then checks the kit records. The pattern
// length comes out as the sum of the absolute dash lengths, gaps included: 0.5 and -0.25 give
// 0.75, and a dot of 0.0 with a gap of -0.25 gives 0.25.
TEST_F(SymbolTablesTest, LinetypesWriteTheirPatternsElementsAndNames)
{
    const TbDbObjectId gasStyle = addEngine<TbDbTextStyleTable, TbDbTextStyleTableRecord>("GASFONT", [](auto*) {});
    addEngine<TbDbLinetypeTable, TbDbLinetypeTableRecord>("TWO", [](auto* l) {
        l->setNumDashes(2);
        l->setDashLengthAt(0, 0.5);
        l->setDashLengthAt(1, -0.25);
        l->setComments("two dashes");
    });
    addEngine<TbDbLinetypeTable, TbDbLinetypeTableRecord>("DOTS", [](auto* l) {
        l->setNumDashes(2);
        l->setDashLengthAt(0, 0.0);
        l->setDashLengthAt(1, -0.25);
    });
    addEngine<TbDbLinetypeTable, TbDbLinetypeTableRecord>("ONE", [](auto* l) {
        l->setNumDashes(1);
        l->setDashLengthAt(0, 0.75);
        l->setComments("one dash");
    });
    addEngine<TbDbLinetypeTable, TbDbLinetypeTableRecord>("GAS", [&](auto* l) {
        l->setNumDashes(3);
        l->setDashLengthAt(0, 0.5);
        l->setDashLengthAt(1, -0.2);
        // Only the middle element carries text, so the checks below can tell that the properties
        // stay with their element and do not spill over to the dash before it.
        l->setShapeStyleAt(1, gasStyle);
        l->setTextAt(1, "GAS");
        l->setShapeOffsetAt(1, TbGeVector2d(-0.1, -0.05));
        l->setShapeScaleAt(1, 0.1);
        l->setShapeRotationAt(1, 0.5);
        l->setShapeIsUcsOrientedAt(1, true);
        l->setDashLengthAt(2, -0.3);
    });
    addEngine<TbDbLinetypeTable, TbDbLinetypeTableRecord>("SHAPE", [&](auto* l) {
        l->setNumDashes(2);
        l->setDashLengthAt(0, 1.0);
        l->setDashLengthAt(1, -0.5);
        // A null style has no entry in the id map. The shape number, offset, scale and rotation
        // must still be written.
        l->setShapeStyleAt(1, TbDbObjectId::kNull);
        l->setShapeNumberAt(1, 132);
        l->setShapeOffsetAt(1, TbGeVector2d(0.2, 0.0));
        l->setShapeScaleAt(1, 0.3);
        l->setShapeRotationAt(1, 1.5);
    });
    // A star inside the name makes the kit record anonymous: its written name starts with a star,
    // so the test finds it through the id map.
    const TbDbObjectId anonymous = addEngine<TbDbLinetypeTable, TbDbLinetypeTableRecord>("A*B", [](auto* l) {
        l->setNumDashes(2);
        l->setDashLengthAt(0, 1.0);
        l->setDashLengthAt(1, -1.0);
    });
    const TbDbObjectId refused
        = addEngine<TbDbLinetypeTable, TbDbLinetypeTableRecord>("x:y", [](auto* l) { l->setNumDashes(0); });
    // The kit's own ByLayer gets the engine's description.
    TbDbLinetypeTableRecord* byLayer = nullptr;
    {
        // Opened by hand because the engine helper opens records for reading, and this one has to
        // be changed.
        TbDbLinetypeTable* table = nullptr;
        database->getSymbolTable(table, TbDb::kForRead);
        table->getAt("ByLayer", byLayer, TbDb::kForWrite);
        table->close();
        ASSERT_NE(byLayer, nullptr);
        byLayer->setComments("layer's own");
        byLayer->close();
    }
    // Kept from before the writing, to prove afterwards that ByLayer is still the same record and
    // was not replaced by a second one.
    const OdDbObjectId kitByLayer = odDatabase->getLinetypeByLayerId();

    KvOptDatabase writing(odDatabase.get(), database.get(), nullptr, KvStringA());
    // Comes first because it fills m_textStylesTb2Od, from which the linetypes get the style ids
    // of their elements.
    ASSERT_TRUE(KvOptTextStyleTable(&writing).Tb2Od());
    ASSERT_TRUE(KvOptLineTypeTable(&writing).Tb2Od());

    OdDbLinetypeTableRecordPtr two = kitLinetype("TWO");
    ASSERT_EQ(two->numDashes(), 2);
    EXPECT_DOUBLE_EQ(two->dashLengthAt(0), 0.5);
    EXPECT_DOUBLE_EQ(two->dashLengthAt(1), -0.25);
    EXPECT_DOUBLE_EQ(two->patternLength(), 0.75);
    EXPECT_EQ(two->comments(), od("two dashes"));
    OdDbLinetypeTableRecordPtr dots = kitLinetype("DOTS");
    ASSERT_EQ(dots->numDashes(), 2);
    EXPECT_EQ(dots->dashLengthAt(0), 0.0) << "a dot is written as files give it";
    EXPECT_DOUBLE_EQ(dots->patternLength(), 0.25);
    OdDbLinetypeTableRecordPtr one = kitLinetype("ONE");
    ASSERT_EQ(one->numDashes(), 1) << "a one-dash pattern is stored as it is";
    EXPECT_DOUBLE_EQ(one->dashLengthAt(0), 0.75);
    EXPECT_EQ(one->comments(), od("one dash"));

    OdDbLinetypeTableRecordPtr gas = kitLinetype("GAS");
    ASSERT_EQ(gas->numDashes(), 3);
    EXPECT_EQ(gas->shapeNumberAt(0), 0);
    EXPECT_TRUE(gas->textAt(0).isEmpty());
    EXPECT_TRUE(gas->shapeStyleAt(0).isNull()) << "a plain dash carries only its length";
    EXPECT_EQ(gas->textAt(1), od("GAS"));
    // An element with text has the shape number 0; the text and the style identify it instead.
    EXPECT_EQ(gas->shapeNumberAt(1), 0);
    EXPECT_EQ(gas->shapeStyleAt(1), writing.m_textStylesTb2Od.at(gasStyle));
    EXPECT_DOUBLE_EQ(gas->shapeOffsetAt(1).x, -0.1);
    EXPECT_DOUBLE_EQ(gas->shapeOffsetAt(1).y, -0.05);
    EXPECT_DOUBLE_EQ(gas->shapeScaleAt(1), 0.1);
    EXPECT_DOUBLE_EQ(gas->shapeRotationAt(1), 0.5);
    EXPECT_TRUE(gas->shapeIsUcsOrientedAt(1));
    EXPECT_DOUBLE_EQ(gas->dashLengthAt(2), -0.3);

    OdDbLinetypeTableRecordPtr shape = kitLinetype("SHAPE");
    EXPECT_EQ(shape->shapeNumberAt(1), 132);
    EXPECT_TRUE(shape->shapeStyleAt(1).isNull()) << "a style not converted is not set";
    EXPECT_DOUBLE_EQ(shape->shapeOffsetAt(1).x, 0.2);
    EXPECT_DOUBLE_EQ(shape->shapeScaleAt(1), 0.3);
    EXPECT_DOUBLE_EQ(shape->shapeRotationAt(1), 1.5);

    OdDbLinetypeTableRecordPtr anon = writing.m_linetypesTb2Od.at(anonymous).safeOpenObject();
    EXPECT_EQ(anon->getName().c_str()[0], L'*');
    EXPECT_EQ(anon->numDashes(), 2);
    OdDbLinetypeTableRecordPtr guid = writing.m_linetypesTb2Od.at(refused).safeOpenObject();
    EXPECT_NE(guid->getName(), od("x:y"));
    EXPECT_FALSE(guid->getName().isEmpty());

    ASSERT_EQ(kitLinetype("ByLayer")->objectId(), kitByLayer) << "matched by name, not duplicated";
    EXPECT_EQ(kitLinetype("ByLayer")->comments(), od("layer's own"));
}

// The opposite direction: dashes, embedded text, style reference, description and handle must
// reach the engine, and a linetype that both databases already have is updated in place.
TEST_F(SymbolTablesTest, LinetypesReadWithElementsAndDescriptions)
{
    OdDbTextStyleTableRecordPtr font = addKitStyle("GASFONT");
    font->setFileName(od("txt.shx"));
    // Kept as the key under which the id map gives the engine's style after the reading.
    const OdDbObjectId fontId = font->objectId();
    font = nullptr;
    OdDbLinetypeTableRecordPtr gas = addKitLinetype("GAS");
    gas->setComments(od("Gas line ----GAS----"));
    gas->setNumDashes(2);
    // The kit record is given its total length explicitly, 0.5 + 0.2 = 0.7, and the same value is
    // expected on the engine side.
    gas->setPatternLength(0.7);
    gas->setDashLengthAt(0, 0.5);
    gas->setDashLengthAt(1, -0.2);
    gas->setShapeStyleAt(1, fontId);
    gas->setTextAt(1, od("GAS"));
    gas->setShapeScaleAt(1, 0.1);
    gas->setShapeOffsetAt(1, OdGeVector2d(-0.1, -0.05));
    const OdDbHandle gasHandle = gas->getDbHandle();
    gas = nullptr;
    // Continuous is a built-in linetype of the kit, so it is opened and changed here instead of
    // being added.
    OdDbLinetypeTableRecordPtr continuous = odDatabase->getLinetypeContinuousId().safeOpenObject(OdDb::kForWrite);
    continuous->setComments(od("Solid line, kit"));
    continuous = nullptr;

    ASSERT_TRUE(KvOptTextStyleTable(context.get()).Od2Tb());
    ASSERT_TRUE(KvOptLineTypeTable(context.get()).Od2Tb());

    auto* linetype = engine<TbDbLinetypeTable, TbDbLinetypeTableRecord>("GAS");
    ASSERT_NE(linetype, nullptr);
    EXPECT_EQ(handleOf(linetype), OdUInt64(gasHandle));
    const char* comments = nullptr;
    linetype->comments(comments);
    EXPECT_STREQ(comments, "Gas line ----GAS----");
    ASSERT_EQ(linetype->numDashes(), 2);
    EXPECT_DOUBLE_EQ(linetype->dashLengthAt(0), 0.5);
    const char* text = nullptr;
    EXPECT_EQ(linetype->textAt(1, text), Kcad::eOk);
    EXPECT_STREQ(text, "GAS");
    // The kit's style id means nothing in the engine database; the element must hold the id of the
    // style converted just before.
    EXPECT_EQ(linetype->shapeStyleAt(1), context->m_textStylesOd2Tb.at(fontId));
    EXPECT_DOUBLE_EQ(linetype->shapeScaleAt(1), 0.1);
    EXPECT_DOUBLE_EQ(linetype->shapeOffsetAt(1).y, -0.05);
    EXPECT_DOUBLE_EQ(linetype->linetypeImp()->patternLength(), 0.7);
    linetype->close();

    auto* solid = engine<TbDbLinetypeTable, TbDbLinetypeTableRecord>("Continuous");
    ASSERT_NE(solid, nullptr);
    solid->comments(comments);
    EXPECT_STREQ(comments, "Solid line, kit") << "matched by name and overwritten";
    EXPECT_EQ(context->m_linetypesOd2Tb.at(odDatabase->getLinetypeContinuousId()), solid->objectId());
    solid->close();
}

// Reads a layer with every state set, then writes it into an empty kit database, so that nothing
// left from the first one can make the second half pass.
TEST_F(SymbolTablesTest, LayersCrossWithColoursStatesAndLinetypes)
{
    OdDbLinetypeTableRecordPtr dashed = addKitLinetype("DASHED");
    dashed->setNumDashes(2);
    dashed->setDashLengthAt(0, 1.0);
    dashed->setDashLengthAt(1, -1.0);
    const OdDbObjectId dashedId = dashed->objectId();
    dashed = nullptr;
    OdDbLayerTableRecordPtr red = addKitLayer("RED");
    OdCmColor aci;
    aci.setColorIndex(1);
    red->setColor(aci);
    red->setIsFrozen(true);
    red->setIsOff(true);
    red->setIsLocked(true);
    red->setIsPlottable(false);
    red->setDescription(od("red things"));
    red->setLineWeight(OdDb::kLnWt050);
    red->setLinetypeObjectId(dashedId);
    red = nullptr;

    // A layer refers to a linetype and a linetype to text styles, so the tables are converted in
    // this order, each finding its references in the maps of the ones before.
    ASSERT_TRUE(KvOptTextStyleTable(context.get()).Od2Tb());
    ASSERT_TRUE(KvOptLineTypeTable(context.get()).Od2Tb());
    ASSERT_TRUE(KvOptLayerTable(context.get()).Od2Tb());
    auto* layer = engine<TbDbLayerTable, TbDbLayerTableRecord>("RED");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->color().value, 0x03FF0000u) << "method 3 with the table colour of index 1";
    EXPECT_TRUE(layer->isFrozen());
    EXPECT_TRUE(layer->isOff());
    EXPECT_TRUE(layer->isLocked());
    EXPECT_FALSE(layer->isPlottable());
    EXPECT_STREQ(layer->layerImp()->descriptionConst(), "red things");
    EXPECT_EQ(layer->lineWeight(), TbDb::kLnWt050);
    EXPECT_EQ(layer->linetypeObjectId(), context->m_linetypesOd2Tb.at(dashedId));
    layer->close();

    // Writing into a new kit database: the exact table colour becomes its index again, a colour of
    // no table entry stays a true colour, and a linetype not converted is not set.
    TbCmColor rgb;
    // The top byte 3 is the colour method and the other bytes are red 1, green 2 and blue 3, as
    // checked after the writing.
    rgb.value = 0x03010203u;
    addEngine<TbDbLayerTable, TbDbLayerTableRecord>("RGB", [&](auto* l) { l->setColor(rgb); });
    const TbDbObjectId unconverted
        = addEngine<TbDbLinetypeTable, TbDbLinetypeTableRecord>("LOST", [](auto* l) { l->setNumDashes(2); });
    addEngine<TbDbLayerTable, TbDbLayerTableRecord>("LOSTLT", [&](auto* l) { l->setLinetypeObjectId(unconverted); });
    // Replaces the kit database, so ids taken from the old one, such as dashedId, no longer apply
    // below.
    odDatabase = services().createDatabase(true, OdDb::kEnglish);
    KvOptDatabase writing(odDatabase.get(), database.get(), nullptr, KvStringA());
    ASSERT_TRUE(KvOptTextStyleTable(&writing).Tb2Od());
    ASSERT_TRUE(KvOptLineTypeTable(&writing).Tb2Od());
    // The linetype has been written by now, but without its map entry the layer converter cannot
    // find it. This stands for a linetype that failed to convert.
    writing.m_linetypesTb2Od.erase(unconverted);
    ASSERT_TRUE(KvOptLayerTable(&writing).Tb2Od());

    OdDbLayerTableRecordPtr back = kitLayer("RED");
    ASSERT_FALSE(back.isNull());
    // The engine held 0x03FF0000, a true colour. As it equals the table colour of index 1 exactly,
    // the writing turns it back into the index the layer began with.
    EXPECT_EQ(back->color().colorMethod(), OdCmEntityColor::kByACI);
    EXPECT_EQ(back->color().colorIndex(), 1);
    EXPECT_TRUE(back->isFrozen());
    EXPECT_TRUE(back->isOff());
    EXPECT_TRUE(back->isLocked());
    EXPECT_FALSE(back->isPlottable());
    EXPECT_EQ(back->description(), od("red things"));
    EXPECT_EQ(back->lineWeight(), OdDb::kLnWt050);
    // Compared by name, since the linetype is a different record in the new kit database.
    OdDbLinetypeTableRecordPtr backType = back->linetypeObjectId().safeOpenObject();
    EXPECT_EQ(backType->getName(), od("DASHED"));

    OdDbLayerTableRecordPtr trueColour = kitLayer("RGB");
    EXPECT_EQ(trueColour->color().colorMethod(), OdCmEntityColor::kByColor);
    EXPECT_EQ(trueColour->color().red(), 1);
    EXPECT_EQ(trueColour->color().green(), 2);
    EXPECT_EQ(trueColour->color().blue(), 3);
    // A reference that cannot be resolved is skipped, so the layer keeps Continuous, the linetype
    // a new kit layer starts with.
    EXPECT_EQ(kitLayer("LOSTLT")->linetypeObjectId(), odDatabase->getLinetypeContinuousId()) << "the kit default stays";
}
