#include "ConversionRoadTestSupport.h"

#include "conversion/KvOptBlockTable.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbMInsertBlock.h"
#include "kit/db/OdDbSymbolTableIterator.h"

#include <map>
#include <string>

namespace {

class BlockInstanceAnalysisTest : public ConversionRoadTest {
protected:
    OdDbObjectId block(const OdString& name)
    {
        OdDbBlockTablePtr table = odDatabase->getBlockTableId().safeOpenObject(OdDb::kForWrite);
        OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
        record->setName(name);
        return table->add(record);
    }

    enum class Kind { kVisible, kInvisible, kMultiple };

    // `times` references to `referenced` appended to the block `into`.
    void insert(OdDbObjectId into, OdDbObjectId referenced, int times, Kind kind = Kind::kVisible)
    {
        OdDbBlockTableRecordPtr record = into.safeOpenObject(OdDb::kForWrite);
        for (int i = 0; i < times; ++i) {
            OdDbBlockReferencePtr reference;
            if (kind == Kind::kMultiple)
                reference = OdDbMInsertBlock::createObject();
            else
                reference = OdDbBlockReference::createObject();
            reference->setDatabaseDefaults(odDatabase);
            reference->setBlockTableRecord(referenced);
            if (kind == Kind::kInvisible)
                reference->setVisibility(OdDb::kInvisible);
            record->appendOdDbEntity(reference);
        }
    }

    OdDbObjectId modelSpace() const { return odDatabase->getModelSpaceId(); }

    // The names of the block records the analysis marks.
    std::set<std::string> analyse()
    {
        KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
        EXPECT_TRUE(KvOptBlockTable(&context).AnalyseInstance());
        std::set<std::string> marked;
        OdDbBlockTablePtr table = odDatabase->getBlockTableId().safeOpenObject();
        OdDbSymbolTableIteratorPtr it = table->newIterator(true, true);
        for (it->start(true, true); !it->done(); it->step(true, true)) {
            if (context.isBlockRecordToInstanceDisplay(it->getRecordId())) {
                OdDbBlockTableRecordPtr record = it->getRecordId().safeOpenObject();
                marked.insert(static_cast<const char*>(record->getName()));
            }
        }
        return marked;
    }
};

using Names = std::set<std::string>;

} // namespace

TEST_F(BlockInstanceAnalysisTest, BlocksShownMoreThanThirtyTimesFromModelSpaceAreMarked)
{
    const OdDbObjectId a30 = block(L"A30");
    const OdDbObjectId b31 = block(L"B31");
    insert(modelSpace(), a30, 30);
    insert(modelSpace(), b31, 31);
    // Nested counts multiply: 10 of A holding 5 of B each make 50 of B.
    const OdDbObjectId a = block(L"A");
    const OdDbObjectId b = block(L"B");
    insert(modelSpace(), a, 10);
    insert(a, b, 5);
    // 40 references inside a block model space shows once.
    const OdDbObjectId once = block(L"Once");
    const OdDbObjectId inner = block(L"Inner");
    insert(modelSpace(), once, 1);
    insert(once, inner, 40);
    // Paper space does not count, whatever it shows.
    const OdDbObjectId paper = block(L"Paper");
    insert(odDatabase->getPaperSpaceId(), paper, 40);
    // Invisible references, multiple inserts and references without a block add nothing.
    const OdDbObjectId hidden = block(L"Hidden");
    insert(modelSpace(), hidden, 30);
    insert(modelSpace(), hidden, 5, Kind::kInvisible);
    const OdDbObjectId multiple = block(L"Multiple");
    insert(modelSpace(), multiple, 30);
    insert(modelSpace(), multiple, 5, Kind::kMultiple);
    insert(modelSpace(), OdDbObjectId(), 3);
    // A block inside an invisible reference's block still counts through a visible way to it.
    const OdDbObjectId shell = block(L"Shell");
    const OdDbObjectId core = block(L"Core");
    insert(modelSpace(), shell, 50, Kind::kInvisible);
    insert(shell, core, 40);
    insert(once, shell, 1);

    EXPECT_EQ(analyse(), (Names { "B31", "B", "Inner", "Core" }));
}

TEST_F(BlockInstanceAnalysisTest, CyclesEndAndModelSpaceIsNeverMarked)
{
    const OdDbObjectId self = block(L"Self");
    insert(modelSpace(), self, 40);
    insert(self, self, 2);
    const OdDbObjectId first = block(L"First");
    const OdDbObjectId second = block(L"Second");
    insert(modelSpace(), first, 2);
    insert(first, second, 3);
    insert(second, first, 3);
    // Model space referring to itself doubles its count with every reference: everything it shows
    // passes the threshold, model space itself is never marked.
    insert(modelSpace(), modelSpace(), 40);

    EXPECT_EQ(analyse(), (Names { "Self", "First", "Second" }));
}

TEST_F(BlockInstanceAnalysisTest, DeepFanOutMarksEveryLevelPastThirtyPaths)
{
    // Level k is shown 10^k times: past the range of 32-bit counts from level 10 on, and 10^12
    // paths in all, which the walk must not follow one by one.
    Names expected;
    OdDbObjectId parent = modelSpace();
    for (int level = 1; level <= 12; ++level) {
        const std::string name = "L" + std::to_string(level);
        const OdDbObjectId id = block(OdString(name.c_str()));
        insert(parent, id, 10);
        if (level >= 2)
            expected.insert(name);
        parent = id;
    }
    EXPECT_EQ(analyse(), expected);
}

TEST_F(BlockInstanceAnalysisTest, TheReadingDriverMarksEngineRecordsUnlessTheBitIsSet)
{
    const OdDbObjectId shown = block(L"Shown");
    insert(modelSpace(), shown, 31);
    for (const int flags : { Kcad::kReadContentStandard & ~Kcad::kReadDrawingPrePass,
             (Kcad::kReadContentStandard & ~Kcad::kReadDrawingPrePass) | Kcad::kReadNoBlockInstanceAnalysis }) {
        database = std::make_unique<TbDbDatabase>();
        KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
        std::set<KvStringA> names;
        ASSERT_TRUE(context.Od2Tb(names, flags, nullptr));
        OdDbBlockTableRecordPtr record = shown.safeOpenObject();
        EngineObject<TbDbBlockTableRecord> engine(engineIdOf(uint64_t(record->getDbHandle())));
        ASSERT_NE(engine.get(), nullptr);
        EXPECT_EQ(engine->isInstanceworldDraw(), (flags & Kcad::kReadNoBlockInstanceAnalysis) == 0) << flags;
    }
}

namespace {

// The blocks of a kit database whose number of paths of visible block references from model space
// exceeds 30, counted over the reference graph in topological order; false when the blocks reached
// from model space refer to each other in a cycle.
bool blocksPastThirtyPaths(OdDbDatabase* db, std::set<OdDbObjectId>& marked)
{
    std::map<OdDbObjectId, std::vector<OdDbObjectId>> references;
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject();
    OdDbSymbolTableIteratorPtr it = table->newIterator(true, true);
    for (it->start(true, true); !it->done(); it->step(true, true)) {
        OdDbBlockTableRecordPtr record = it->getRecordId().safeOpenObject();
        std::vector<OdDbObjectId>& list = references[record->objectId()];
        for (OdDbObjectIteratorPtr entities = record->newIterator(); !entities->done(); entities->step()) {
            if (entities->objectId().objectClass() != OdDbBlockReference::desc())
                continue;
            OdDbBlockReferencePtr reference = entities->objectId().safeOpenObject();
            if (reference->visibility() != OdDb::kInvisible && !reference->blockTableRecord().isNull())
                list.push_back(reference->blockTableRecord());
        }
    }
    // Depth-first post order from model space gives a reverse topological order.
    std::vector<OdDbObjectId> order;
    std::map<OdDbObjectId, int> state; // 1 while on the path, 2 when done
    bool cyclic = false;
    std::function<void(OdDbObjectId)> visit = [&](OdDbObjectId id) {
        int& mark = state[id];
        if (mark == 2)
            return;
        if (mark == 1) {
            cyclic = true;
            return;
        }
        mark = 1;
        for (const OdDbObjectId& child : references[id])
            visit(child);
        state[id] = 2;
        order.push_back(id);
    };
    const OdDbObjectId modelSpace = db->getModelSpaceId();
    visit(modelSpace);
    if (cyclic)
        return false;
    std::map<OdDbObjectId, double> paths { { modelSpace, 1.0 } };
    for (auto id = order.rbegin(); id != order.rend(); ++id) {
        for (const OdDbObjectId& child : references[*id])
            paths[child] += paths[*id];
    }
    for (const auto& [id, count] : paths) {
        if (id != modelSpace && count > 30.0)
            marked.insert(id);
    }
    return true;
}

} // namespace

TEST_F(BlockInstanceAnalysisTest, CorpusDrawingsMarkTheBlocksPastThirtyPaths)
{
    const auto files = corpusDxfFiles();
    if (files.empty())
        GTEST_SKIP() << "the shared drawings are absent";
    int compared = 0;
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        OdDbDatabasePtr db;
        try {
            db = readDxfFile(file, &services());
        } catch (...) {
            continue;
        }
        std::set<OdDbObjectId> expected;
        if (!blocksPastThirtyPaths(db.get(), expected))
            continue;
        KvOptDatabase context(db.get(), database.get(), nullptr, KvStringA());
        ASSERT_TRUE(KvOptBlockTable(&context).AnalyseInstance());
        OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject();
        OdDbSymbolTableIteratorPtr it = table->newIterator(true, true);
        for (it->start(true, true); !it->done(); it->step(true, true))
            EXPECT_EQ(context.isBlockRecordToInstanceDisplay(it->getRecordId()), expected.count(it->getRecordId()) != 0);
        ++compared;
    }
    EXPECT_GT(compared, 0);
}
