#include "ConversionRoadTestSupport.h"
#include "LogCapture.h"

#include "conversion/DrawingExport.h"
#include "conversion/ODDrawingModule.h"
#include "database/entities/TbDbEntityImp.h"
#include "database/entities/TbDbText.h"
#include "kit/db/OdDbAlignedDimension.h"
#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbAttributeDefinition.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbHatch.h"
#include "kit/db/OdDbLayout.h"
#include "kit/db/OdDbLayoutManager.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbMText.h"
#include "kit/db/OdDbText.h"
#include "kit/db/OdDbTextStyleTable.h"
#include "kit/db/OdDbTextStyleTableRecord.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxDynamicLinker.h"
#include "kit/runtime/OdRxClass.h"
#include "kit/runtime/OdRxObjectImpl.h"

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace ODDRAWING_EXPORT;

// What the stand-in drawing module was asked, in order.
std::vector<std::string>& calls()
{
    static std::vector<std::string> list;
    return list;
}

// The cast takes the narrow form of the kit string, so log entries compare with plain literals
// such as "type AcDbText".
std::string nameOf(const OdRxClass* type)
{
    return static_cast<const char*>(type->name());
}

// A drawing module that draws the entities of the registered classes in the layouts it is given,
// block by block, asking the callbacks; it keeps one record per drawn text.
class StandInExport : public DrawingExport {
public:
    // Run inside drawAll, before the drawing.
    static std::function<void()>& duringDraw()
    {
        // Empty unless a test sets it; drawAll checks for that first, since calling an empty
        // std::function throws.
        static std::function<void()> hook;
        return hook;
    }
    // The fill lines each drawn hatch reports.
    static int& hatchFillLines()
    {
        static int lines = 0;
        return lines;
    }
    static std::vector<OdDbHandle>& drawn()
    {
        // Handles are kept instead of pointers, so the list can still be compared after the
        // entities are closed and the exporter is gone.
        static std::vector<OdDbHandle> list;
        return list;
    }

    // Frees the records that were not handed over. Those given out by releaseEntityGLExchangeData
    // have left the map, so no item is freed twice. The log entry makes the moment of destruction
    // part of the compared order.
    ~StandInExport() override
    {
        calls().push_back("release");
        for (auto& [handle, list] : m_records)
            for (auto* item : list)
                KvFreeODDrawingItem(item);
    }

    void addTypeOfObjectToDraw(OdRxClass* type) override
    {
        calls().push_back("type " + nameOf(type));
        m_types.push_back(type);
    }
    void addBlockRecordType(OdRxClass* type) override { calls().push_back("block type " + nameOf(type)); }
    void initCallIsDraw(IsDrawCallback callback) override
    {
        // Any other function is logged as "?", so a swapped or wrong callback fails the comparison
        // of the log and not just some later drawing result.
        calls().push_back(callback == &KvOptDatabase_IsOdDbEntityDraw ? "is draw" : "?");
        m_isDraw = callback;
    }
    void initCallDrawComplete(DrawCompleteCallback callback) override
    {
        calls().push_back(callback == &KvOptDatabase_OdDbEntityDrawComplete ? "complete" : "?");
        m_complete = callback;
    }
    void initCallIsAlwaysDraw(IsDrawCallback callback) override
    {
        calls().push_back(callback == &KvOptDatabase_IsOdDbEntityAlwaysDraw ? "always" : "?");
        m_always = callback;
    }
    void init(OdDbDatabase* database) override
    {
        calls().push_back("init");
        m_database = database;
    }
    void addLayoutId(const OdDbObjectId& id) override
    {
        // The layout is opened only for its name, which lets a test read from the log which
        // layouts were chosen and in what order.
        OdDbLayoutPtr layout = id.safeOpenObject();
        calls().push_back("layout " + std::string(static_cast<const char*>(layout->getLayoutName())));
        m_layouts.push_back(id);
    }
    void drawAll() override
    {
        calls().push_back("drawAll");
        // The hook runs after the log entry and before the first block. If it throws, nothing is
        // drawn and the exception leaves drawAll.
        if (duringDraw())
            duringDraw()();
        for (const OdDbObjectId& id : m_layouts) {
            OdDbLayoutPtr layout = id.safeOpenObject();
            drawBlock(layout->getBlockTableRecordId());
        }
    }
    void clear() override { calls().push_back("clear"); }
    bool hasEntityGLExchangeData(const OdDbEntity* entity) const override
    {
        auto it = m_records.find(entity->getDbHandle());
        return it != m_records.end() && !it->second.empty();
    }
    // Hands the item pointers to the caller and with them the duty to free them. Erasing the entry
    // is what keeps the destructor from freeing them again; a second call for the same entity
    // finds nothing and leaves the list as it was.
    void releaseEntityGLExchangeData(const OdDbEntity* entity, KvODDrawingList& list) override
    {
        auto it = m_records.find(entity->getDbHandle());
        if (it == m_records.end())
            return;
        list.insert(list.end(), it->second.begin(), it->second.end());
        m_records.erase(it);
    }

private:
    // Compares exact classes, not kinds: an attribute is a kind of text, yet it is matched only
    // because its own class is registered as well.
    bool registered(const OdRxClass* type) const
    {
        for (const OdRxClass* known : m_types)
            if (known == type)
                return true;
        return false;
    }

    // Walks the entities directly in the block, in block order. It does not descend into the
    // blocks that references insert.
    void drawBlock(OdDbObjectId blockId)
    {
        OdDbBlockTableRecordPtr block = blockId.safeOpenObject();
        for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
            OdDbEntityPtr entity = it->entity();
            // The conversion registers no dimension class, so dimensions are let through by kind;
            // everything else must match a registered class exactly.
            if (!entity->isKindOf(OdDbDimension::desc()) && !registered(entity->isA()))
                continue;
            // The order matters: an entity that is always drawn never reaches m_isDraw, so it
            // cannot use up the counts kept there.
            if (!m_always(entity.get()) && !m_isDraw(entity.get()))
                continue;
            drawn().push_back(entity->getDbHandle());
            const bool hatch = entity->isA() == OdDbHatch::desc();
            // The kind test takes in attributes and their definitions. Multi-line texts and
            // hatches are drawn too, but leave no record.
            if (entity->isKindOf(OdDbText::desc()))
                m_records[entity->getDbHandle()].push_back(triangle());
            // Hatches report the settable number of lines and 2 triangles, other entities 0 and 0.
            // This report is how the fill line count grows while the drawing is still running.
            m_complete(entity.get(), hatch ? hatchFillLines() : 0, hatch ? 2 : 0);
        }
    }

    // Makes the triangle (0,0,0), (2,0,0), (0,1,0) with indices 0, 1, 2. calloc zeroes the memory,
    // so only the values that differ from zero are set and every other field stays zero. The
    // caller owns the item and its two arrays.
    static ODDRAWING::stuODDrawingEntityGLExchangeData* triangle()
    {
        auto* item = static_cast<ODDRAWING::stuODDrawingEntityGLExchangeData*>(
            std::calloc(1, sizeof(ODDRAWING::stuODDrawingEntityGLExchangeData)));
        auto* vertices = static_cast<double(*)[3]>(std::calloc(3, sizeof(double[3])));
        vertices[1][0] = 2.0;
        vertices[2][1] = 1.0;
        auto* indices = static_cast<uint16_t*>(std::calloc(3, sizeof(uint16_t)));
        indices[1] = 1;
        indices[2] = 2;
        item->vertices = vertices;
        item->vertexCount = 3;
        item->indices = indices;
        item->indexCount = 3;
        item->color = 0x0000FF;
        return item;
    }

    std::vector<OdRxClass*> m_types;
    IsDrawCallback m_isDraw = nullptr;
    IsDrawCallback m_always = nullptr;
    DrawCompleteCallback m_complete = nullptr;
    OdDbDatabase* m_database = nullptr;
    std::vector<OdDbObjectId> m_layouts;
    // Owns the items in its lists until they are handed over; keyed by handle, so any open pointer
    // to the same entity finds them.
    std::map<OdDbHandle, KvODDrawingList> m_records;
};

class StandInModule : public ODDrawingModule {
public:
    // Gives a new exporter on each call. It is reference counted, so "release" is logged when the
    // last smart pointer to it goes.
    DrawingExportPtr create() override { return OdRxObjectImpl<StandInExport>::createObject(); }
};

// Whether the module table answers the stand-in; it answers nothing while this is false.
bool& moduleAvailable()
{
    static bool available = false;
    return available;
}

OdRxModulePtr standInFactory(const OdString&)
{
    // A null module stands for one that cannot be found, which lets a test run the read without
    // any drawing module.
    if (!moduleAvailable())
        return OdRxModulePtr();
    return OdRxObjectImpl<StandInModule>::createObject();
}

// The pair of null pointers ends the table; the kit looks for it instead of being given a length.
const OdStaticModuleDesc kModules[] = { { L"ODDrawing", &standInFactory }, { nullptr, nullptr } };

class DrawingPrePassTest : public ConversionRoadTest {
protected:
    void SetUp() override
    {
        ConversionRoadTest::SetUp();
        odrxInitStaticModuleMap(kModules);
        moduleAvailable() = true;
        // Function statics outlive a test, so what an earlier one left must go before the next
        // read.
        calls().clear();
        StandInExport::drawn().clear();
        StandInExport::duringDraw() = nullptr;
        StandInExport::hatchFillLines() = 0;
    }
    void TearDown() override
    {
        // The linker holds on to a loaded module. Without this, a later test would find it through
        // getModule although its own read had loaded nothing.
        odrxDynamicLinker()->unloadModule(L"ODDrawing");
        moduleAvailable() = false;
        // A hook may hold references to locals of the test body, which have ended by now.
        StandInExport::duringDraw() = nullptr;
        ConversionRoadTest::TearDown();
    }

    // Reads the kit database with the given flags; answers the reports printed.
    // Reads the drawing; answers the error lines the read logged, each ended by a line break.
    std::string readPrinting(int flags = Kcad::kReadContentStandard)
    {
        kvtest::LogCapture capture;
        {
            // The context lives in its own block, so whatever is logged while it is destroyed
            // still falls within the capture.
            KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
            std::set<KvStringA> names;
            EXPECT_TRUE(context.Od2Tb(names, flags, nullptr));
            // By the end of the read the exporter must be gone from the context, whether the
            // drawing succeeded or failed.
            EXPECT_EQ(context.GetDrawingExport(), nullptr);
        }
        std::istringstream lines(capture.finish());
        std::string errors;
        for (std::string line; std::getline(lines, line);) {
            // Cuts the line after its first closing brace: "{error:x}abc" gives "abc". Without a
            // brace, npos + 1 wraps to 0 and the whole line is kept.
            if (line.rfind("{error:", 0) == 0)
                errors += line.substr(line.find('}') + 1) + "\n";
        }
        return errors;
    }

    OdDbObjectId textStyle(const OdString& name, const OdString& file, const OdString& bigFont,
        const OdString& typeface = OdString())
    {
        OdDbTextStyleTablePtr table = odDatabase->getTextStyleTableId().safeOpenObject(OdDb::kForWrite);
        OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::createObject();
        style->setName(name);
        style->setFileName(file);
        style->setBigFontFileName(bigFont);
        // A typeface is set only when one is given; the test of borrowed font files depends on
        // telling the two sorts of style apart.
        if (!typeface.isEmpty())
            style->setFont(typeface, false, false, 0, 0);
        return table->add(style);
    }

    // A null style gives a text that the limits do not touch, so it is drawn whatever the counts
    // are.
    OdDbObjectId addText(OdDbObjectId style)
    {
        OdDbTextPtr text = OdDbText::createObject();
        addToKitModelSpace(text);
        text->setTextString(L"pre-drawn");
        text->setTextStyle(style);
        return text->objectId();
    }

    // A copy of both file names taken at one moment, so the names seen during the drawing can be
    // compared after the read has put the style back.
    struct StyleFiles {
        std::string file;
        std::string bigFont;
        bool operator==(const StyleFiles&) const = default;
    };
    StyleFiles filesOf(OdDbObjectId id)
    {
        OdDbTextStyleTableRecordPtr style = id.safeOpenObject();
        return { static_cast<const char*>(style->fileName()), static_cast<const char*>(style->bigFontFileName()) };
    }
};

} // namespace

TEST_F(DrawingPrePassTest, TheModuleIsAskedInOrderAndItsRecordsReachTheEngineText)
{
    const OdDbObjectId text = addText(OdDbObjectId());
    // A second paper-space layout without entities is not drawn; one with an entity is.
    OdDbObjectId blockId;
    services().layoutManager()->createLayout(odDatabase.get(), L"Empty");
    services().layoutManager()->createLayout(odDatabase.get(), L"Drawn", &blockId);
    {
        OdDbBlockTableRecordPtr block = blockId.safeOpenObject(OdDb::kForWrite);
        OdDbLinePtr line = OdDbLine::createObject();
        line->setDatabaseDefaults(odDatabase);
        block->appendOdDbEntity(line);
    }

    EXPECT_EQ(readPrinting(), "");
    EXPECT_EQ(calls(),
        (std::vector<std::string> { "type AcDbBlockTableRecord", "type AcDbBlockReference", "type AcDbText",
            "type AcDbMText", "type AcDbAttribute", "type AcDbAttributeDefinition", "type AcDbHatch",
            "block type AcDbBlockTableRecord", "is draw", "complete", "always", "init", "layout Model",
            "layout Drawn", "drawAll", "clear", "release" }));

    // The engine text carries the handle of the kit text, which is the only link needed to find
    // it.
    EngineObject<TbDbText> engine(engineIdOf(uint64_t(text.getHandle())));
    ASSERT_TRUE(engine.isA());
    // The triangle arrives in the simplified 2d list, one item for the one text; the full list is
    // not filled.
    EXPECT_EQ(engine->entityImp()->getInternalOpenGLData(), nullptr);
    KvODDrawingSimplifyList* simplified = engine->entityImp()->getInternalOpenGLSimplifyData2d();
    ASSERT_NE(simplified, nullptr);
    ASSERT_EQ(simplified->size(), 1u);
    EXPECT_EQ((*simplified)[0]->vertexCount, 3);
    EXPECT_EQ((*simplified)[0]->color, 0x0000FFu);
}

TEST_F(DrawingPrePassTest, LayoutsWithEntitiesComeInTabOrderAndTheFirstOfOneOrderStays)
{
    std::vector<OdDbObjectId> blocks(3);
    const OdDbObjectId b = services().layoutManager()->createLayout(odDatabase.get(), L"B", &blocks[0]);
    const OdDbObjectId a = services().layoutManager()->createLayout(odDatabase.get(), L"A", &blocks[1]);
    const OdDbObjectId c = services().layoutManager()->createLayout(odDatabase.get(), L"C", &blocks[2]);
    for (const OdDbObjectId& blockId : blocks) {
        // Each layout gets a line because a layout without entities is left out of the list.
        OdDbBlockTableRecordPtr block = blockId.safeOpenObject(OdDb::kForWrite);
        OdDbLinePtr line = OdDbLine::createObject();
        line->setDatabaseDefaults(odDatabase);
        block->appendOdDbEntity(line);
    }
    // Tab orders: C before B; A shares B's order and comes first in the sorted dictionary.
    OdDbLayoutPtr(b.safeOpenObject(OdDb::kForWrite))->setTabOrder(5);
    OdDbLayoutPtr(a.safeOpenObject(OdDb::kForWrite))->setTabOrder(5);
    OdDbLayoutPtr(c.safeOpenObject(OdDb::kForWrite))->setTabOrder(4);

    // C has order 4 and leads. A and B share 5 and only A stays, so three layouts with entities
    // give two ids.
    std::vector<OdDbObjectId> ids;
    KvOptDatabase::GetAllOdaLayoutId(ids, odDatabase.get());
    // Model space is empty, "Layout1" too.
    EXPECT_EQ(ids, (std::vector<OdDbObjectId> { c, a }));
}

TEST_F(DrawingPrePassTest, TextsAndHatchesAreDrawnWithinTheLimitsAndDimensionsAlways)
{
    const OdDbObjectId trueType = textStyle(L"TT", L"arial.ttf", L"", L"Arial");
    const OdDbObjectId shx = textStyle(L"SHX", L"simplex.shx", L"");
    // Attributes and definitions take the text branch, multi-line texts the other. The same entity
    // is returned so that the call can sit inside the callback's argument.
    auto entityWithStyle = [&](OdDbEntityPtr entity, OdDbObjectId style) {
        if (entity->isKindOf(OdDbText::desc()))
            OdDbText::cast(entity)->setTextStyle(style);
        else
            OdDbMText::cast(entity)->setTextStyle(style);
        return entity;
    };
    const OdDbEntityPtr texts[] = { OdDbText::createObject(), OdDbAttribute::createObject(),
        OdDbAttributeDefinition::createObject(), OdDbMText::createObject() };
    // The callbacks count into the counts of the pre-pass in scope.
    KvOptDatabase::OdDrawingCounts counts;
    // The callbacks receive nothing but an entity, so the counts have to reach them through this
    // scope.
    KvOptDatabase::OdDrawingCountsScope counting(&counts);
    for (const OdDbEntityPtr& text : texts) {
        SCOPED_TRACE(nameOf(text->isA()));
        // The TrueType count lets one through past 20000; the SHX count is apart.
        counts.trueTypeTexts = 20000;
        // Both counts stand at the last value that admits a text. The first question is answered
        // yes and raises the count to 20001 or 100001; the second is refused and must leave the
        // count alone.
        counts.texts = 100000;
        EXPECT_TRUE(KvOptDatabase_IsOdDbEntityDraw(entityWithStyle(text, trueType).get()));
        EXPECT_FALSE(KvOptDatabase_IsOdDbEntityDraw(text.get()));
        EXPECT_EQ(counts.trueTypeTexts, 20001u);
        EXPECT_TRUE(KvOptDatabase_IsOdDbEntityDraw(entityWithStyle(text, shx).get()));
        EXPECT_FALSE(KvOptDatabase_IsOdDbEntityDraw(text.get()));
        EXPECT_EQ(counts.texts, 100001u);
        // A text without a style is always drawn and counted nowhere.
        EXPECT_TRUE(KvOptDatabase_IsOdDbEntityDraw(entityWithStyle(text, OdDbObjectId()).get()));
        EXPECT_FALSE(KvOptDatabase_IsOdDbEntityAlwaysDraw(text.get()));
    }

    OdDbHatchPtr pattern = OdDbHatch::createObject();
    pattern->setPattern(OdDbHatch::kPreDefined, L"ANSI31");
    OdDbHatchPtr solid = OdDbHatch::createObject();
    solid->setPattern(OdDbHatch::kPreDefined, L"SOLID");
    counts.fillLines = 0;
    // 9000000 lines are not yet past the limit, so the pattern is still drawn. The one line of the
    // solid hatch brings the count to 9000001, after which patterns are refused and solid hatches
    // are not. The triangles add up to 7 + 1 = 8.
    EXPECT_TRUE(KvOptDatabase_OdDbEntityDrawComplete(pattern.get(), 9000000, 7));
    EXPECT_TRUE(KvOptDatabase_IsOdDbEntityDraw(pattern.get()));
    EXPECT_TRUE(KvOptDatabase_OdDbEntityDrawComplete(solid.get(), 1, 1));
    EXPECT_EQ(counts.fillLines, 9000001u);
    EXPECT_EQ(counts.fillTriangles, 8u);
    EXPECT_FALSE(KvOptDatabase_IsOdDbEntityDraw(pattern.get()));
    EXPECT_TRUE(KvOptDatabase_IsOdDbEntityDraw(solid.get()));
    // Only hatches are counted.
    EXPECT_TRUE(KvOptDatabase_OdDbEntityDrawComplete(texts[0].get(), 5, 5));
    EXPECT_EQ(counts.fillLines, 9000001u);

    OdDbAlignedDimensionPtr dimension = OdDbAlignedDimension::createObject();
    EXPECT_TRUE(KvOptDatabase_IsOdDbEntityAlwaysDraw(dimension.get()));
    EXPECT_TRUE(KvOptDatabase_IsOdDbEntityDraw(dimension.get()));
}

TEST_F(DrawingPrePassTest, ThePrePassStartsItsCountsAfreshAndDrawsHatchesPastTheLimitOnlySolid)
{
    auto addHatch = [&](const OdString& pattern) {
        OdDbHatchPtr hatch = OdDbHatch::createObject();
        hatch->setPattern(OdDbHatch::kPreDefined, pattern);
        return addToKitModelSpace(hatch).getHandle();
    };
    const OdDbHandle first = addHatch(L"ANSI31");
    addHatch(L"ANSI31");
    const OdDbHandle solid = addHatch(L"SOLID");
    // One hatch alone passes the limit of 9000000, so the second ANSI31 must be refused within the
    // same drawing.
    StandInExport::hatchFillLines() = 9000001;
    // Counts left in scope by anything before are not the pre-pass's.
    KvOptDatabase::OdDrawingCounts before;
    // These counts are already past the limit. If the read went on counting in them, even the
    // first hatch would be refused.
    before.fillLines = 9000002;
    KvOptDatabase::OdDrawingCountsScope counting(&before);
    readPrinting();
    // The read puts its own counts in scope and must give the outer ones back when it ends.
    EXPECT_EQ(KvOptDatabase::CurrentOdDrawingCounts(), &before);
    // The first hatch passes the limit; after it only solid ones are drawn (the handles come in
    // the order of the block).
    EXPECT_EQ(StandInExport::drawn(), (std::vector<OdDbHandle> { first, solid }));
}

TEST_F(DrawingPrePassTest, StylesWithoutFontFilesBorrowTheDefaultsWhileDrawing)
{
    const OdDbObjectId bare = textStyle(L"Bare", L"", L"");
    const OdDbObjectId onlyBig = textStyle(L"OnlyBig", L"romans.shx", L"");
    const OdDbObjectId trueType = textStyle(L"TT", L"", L"", L"Arial");

    for (const bool throwing : { false, true }) {
        SCOPED_TRACE(throwing);
        std::vector<StyleFiles> during;
        // Runs inside drawAll, the one moment at which the borrowed names can be seen. The
        // throwing round checks that they are taken back on the error path too.
        StandInExport::duringDraw() = [&] {
            during = { filesOf(bare), filesOf(onlyBig), filesOf(trueType) };
            if (throwing)
                throw OdError(eInvalidInput);
        };
        calls().clear();
        const std::string printed = readPrinting();
        // The bare style borrows both files, the second keeps its own file and borrows only the
        // big font, and the style with a typeface borrows nothing.
        EXPECT_EQ(during,
            (std::vector<StyleFiles> { { "txt.shx", "hztxt.shx" }, { "romans.shx", "hztxt.shx" }, { "", "" } }));
        EXPECT_EQ(filesOf(bare), (StyleFiles { "", "" }));
        EXPECT_EQ(filesOf(onlyBig), (StyleFiles { "romans.shx", "" }));
        EXPECT_EQ(filesOf(trueType), (StyleFiles { "", "" }));
        // A failed drawing leaves no exporter: it is released without being cleared.
        if (throwing)
            EXPECT_EQ(printed.rfind("the drawing pre-pass of the layouts stopped: ", 0), 0u) << printed;
        else
            EXPECT_EQ(printed, "");
        EXPECT_EQ(calls().back(), "release");
        EXPECT_EQ(std::count(calls().begin(), calls().end(), "clear"), throwing ? 0 : 1);
        // The next round reads the same kit drawing into an empty engine database.
        database = std::make_unique<TbDbDatabase>();
    }
}

TEST_F(DrawingPrePassTest, WithoutTheModuleOrTheBitNothingIsDrawn)
{
    addText(OdDbObjectId());
    // With the bit cleared the module must not even be loaded, which the linker is asked about
    // below.
    EXPECT_EQ(readPrinting(Kcad::kReadContentStandard & ~Kcad::kReadDrawingPrePass), "");
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(odrxDynamicLinker()->getModule(L"ODDrawing").isNull());

    moduleAvailable() = false;
    database = std::make_unique<TbDbDatabase>();
    // The bit is set but no module answers: the read still succeeds and logs no error.
    EXPECT_EQ(readPrinting(), "");
    EXPECT_TRUE(calls().empty());
}
