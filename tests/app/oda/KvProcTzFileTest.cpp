/*
 * Checks how tz entities are recognised in a kit database, how a drawing is split so that only
 * what leads to them is left, and how the engine database gets references that stand for that
 * split drawing. Tests build their input in the fixture's kit database with the append helpers.
 * They then search it directly, write it out as DXF for the split, or merge it with an engine
 * TbDbDatabase. Engine and kit are started in SetUp and stopped in reverse order in TearDown,
 * after the kit database has been released.
 */
#include "BridgeTestSupport.h"

#include "app/oda/IKvDwgImp.h"
#include "app/oda/KvDwgInit.h"
#include "app/oda/KvDwgModule.h"
#include "app/oda/KvOpenSave.h"
#include "app/oda/KvOptDatabase_Od2Tb_ProcTz.h"
#include "app/oda/KvProcTzFile.h"
#include "app/oda/KvTzFileDeleteExceptTzEntity.h"
#include "app/oda/MyServices.h"
#include "conversion/KvOdString.h"
#include "conversion/KvOptDatabase.h"
#include "database/core/KvArx.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "foundation/KvInIData.h"
#include "foundation/KvSingleton.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbClasses.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbObjectIterator.h"
#include "kit/db/OdDbProxyEntity.h"
#include "kit/dwg/OdDwgWriter.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"
#include "kit/runtime/OdStreamBuf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string readBytes(const std::string& path)
{
    // Unreadable or absent files give empty text, which then fails the comparison in the calling
    // test.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    // Replaces whatever the file held before.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A kit proxy entity of the original DXF name.
OdDbProxyEntityPtr kitProxy(const wchar_t* dxfName)
{
    OdDbProxyEntityPtr proxy = OdDbProxyEntity::createObject();
    OdDbProxyData data;
    // The class name is the same for each proxy made here, so differing results can come only from
    // the DXF name.
    data.className = L"TDbWall";
    data.dxfName = dxfName;
    proxy->setProxyData(data);
    return proxy;
}

OdDbLinePtr kitLine()
{
    // The plain entity of these tests: it is no proxy, so it never counts as tz.
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(0, 0, 0));
    line->setEndPoint(OdGePoint3d(1, 1, 0));
    return line;
}

// A DWG writer that stores part of a file and then fails.
void failingWriter(OdDbDatabase&, OdStreamBuf& stream, OdDb::SaveType, OdDb::DwgVersion, bool, int)
{
    // Starts with a real version mark, so a leftover of this write would pass a check of the first
    // six bytes; the test therefore compares the whole old content. The final zero byte is not
    // written.
    const char half[] = "AC1032 half";
    stream.putBytes(half, sizeof half - 1);
    throw OdError(eFileAccessErr);
}

// A tz split whose audit fails.
class FailingAudit : public KvProcTzFile {
protected:
    // Takes the place of the audit step that Write runs before it stores the drawing.
    void auditDatabase(OdDbDatabase&) override { throw OdError(eInvalidInput); }
};

// Sets "support_tz" for the life of the object.
class SupportTz {
public:
    // The initialiser saves the old value before the body overwrites it, and the destructor puts
    // it back even when a failed assertion leaves the test early.
    explicit SupportTz(bool on)
        : m_saved(KvSingleton<KvInIData>::getInstance()->support_tz)
    {
        KvSingleton<KvInIData>::getInstance()->support_tz = on;
    }
    ~SupportTz() { KvSingleton<KvInIData>::getInstance()->support_tz = m_saved; }

private:
    bool m_saved;
};

class KvProcTzFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The engine comes up before the kit module, and TearDown stops them the other way round.
        Kv::InitArx();
        KvDwgModule::Init();
        ASSERT_TRUE(KvDwgInit::IsSucInit());
        folder = bridgetest::MakeTempFolder("kvtzfileXXXXXX");
        ASSERT_FALSE(folder.empty());
        // Needs the host services, so it can be made only once the module has started.
        kit = KvDwgInit::Services()->createDatabase(true, OdDb::kEnglish);
    }

    void TearDown() override
    {
        // Drops the fixture's hold on the database while the kit is still running; after Uninit
        // its release would come too late.
        kit = nullptr;
        // The DWG writer is shared by the whole process, so one swapped in by a test must not
        // outlive it.
        OdDwgWriter::install();
        KvDwgModule::Uninit();
        Kv::UnInitArx();
        // Adds the owner's rights on the test folder itself, without which its entries could not
        // be deleted. Folders inside it are not changed.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder);
    }

    OdDbObjectId addBlock(const wchar_t* name)
    {
        // The table is open for writing only until this method returns, so callers get an id and
        // open the record themselves.
        const OdDbBlockTablePtr table = kit->getBlockTableId().safeOpenObject(OdDb::kForWrite);
        OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
        record->setName(name);
        return table->add(record);
    }

    OdDbObjectId append(const OdDbObjectId& recordId, OdDbEntity* entity)
    {
        const OdDbBlockTableRecordPtr record = recordId.safeOpenObject(OdDb::kForWrite);
        // Ties layer, colour and the other general properties to this database before the entity
        // becomes part of it.
        entity->setDatabaseDefaults(kit);
        return record->appendOdDbEntity(entity);
    }

    OdDbObjectId appendReference(const OdDbObjectId& recordId, const OdDbObjectId& blockId)
    {
        OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
        reference->setBlockTableRecord(blockId);
        return append(recordId, reference);
    }

    std::set<OdDbObjectId> tzRecordsOf(KvTzFileDeleteExceptTzEntity& search)
    {
        // The set of records is filled by this search, so it has to run before TzBlockRecords is
        // read.
        search.InitAllHaveTzEntityBlkRecord();
        return search.TzBlockRecords();
    }

    std::string writeKitDxf(const char* name)
    {
        const std::string path = folder + "/" + name;
        KvStringA error;
        // The last argument turns the audit off, so the file shows the database as the test built
        // it. A fatal assertion can't be used here, because it needs a function without a return
        // value.
        EXPECT_TRUE(KvOpenSave::Write(KvStringA(path), nullptr, kit, error, nullptr,
            TbDb::TbDbDwgVersion(OdDb::kDHL_1032), TbDb::kDxf, false, false))
            << error;
        return path;
    }

    std::vector<std::string> folderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // Directory order is not fixed; sorting lets a test compare lists of several names.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string folder;
    // A test may set this to null once its drawing is on disk; TearDown copes with that.
    OdDbDatabasePtr kit;
};

// The live entities of a kit block record.
std::vector<OdDbEntityPtr> entitiesOf(const OdDbObjectId& recordId)
{
    std::vector<OdDbEntityPtr> entities;
    // The record closes on return, while the pointers in the list keep the entities open as long
    // as the list lives.
    const OdDbBlockTableRecordPtr record = recordId.safeOpenObject();
    for (OdDbObjectIteratorPtr it = record->newIterator(); !it->done(); it->step())
        entities.push_back(it->entity());
    return entities;
}

// The block references of an engine block record.
std::vector<TbDbObjectId> engineReferencesIn(const TbDbObjectId& recordId)
{
    std::vector<TbDbObjectId> references;
    TbDbObjectPointer<TbDbBlockTableRecord> record(recordId, TbDb::kForRead);
    // A record that can't be opened looks the same to the caller as one without references.
    if (record.openStatus() != Kcad::eOk)
        return references;
    TbDbBlockTableRecordIterator* raw = nullptr;
    record->newIterator(raw, true, true);
    // newIterator hands over a raw pointer that the caller has to delete, and the unique_ptr takes
    // that on.
    std::unique_ptr<TbDbBlockTableRecordIterator> it(raw);
    for (it->start(true, true); !it->done(); it->step(true, true)) {
        TbDbObjectId id;
        it->getEntityId(id);
        // Opening through the typed pointer doubles as the filter: an entity of another class
        // gives an error status and is passed over.
        TbDbObjectPointer<TbDbBlockReference> reference(id, TbDb::kForRead);
        if (reference.openStatus() == Kcad::eOk)
            references.push_back(id);
    }
    return references;
}

TbDbObjectId engineBlock(TbDbDatabase& database, const char* name)
{
    TbDbSymbolTablePointer<TbDbBlockTable> table(&database, TbDb::kForRead);
    // Starts out null, and callers read a null id as "no such block".
    TbDbObjectId id;
    if (table.openStatus() == Kcad::eOk)
        table->getAt(name, id);
    return id;
}

} // namespace

TEST_F(KvProcTzFileTest, OnlyProxiesNamedLongerThanTheUpperCasePrefixAreTz)
{
    struct Case {
        const wchar_t* dxfName;
        bool tz;
    };
    // The bare prefix TCH_ is too short, as at least one character has to follow it. Lower case
    // does not match, and XTCH_WALL fails because the prefix has to stand at the very start.
    const Case cases[] = { { L"TCH_", false }, { L"TCH_WALL", true }, { L"tch_wall", false }, { L"TCH", false },
        { L"XTCH_WALL", false } };
    for (const Case& c : cases) {
        OdDbEntityPtr proxy = kitProxy(c.dxfName);
        EXPECT_EQ(KvTzFileDeleteExceptTzEntity::isTzEntity(proxy), c.tz);
    }
    OdDbEntityPtr line = kitLine();
    EXPECT_FALSE(KvTzFileDeleteExceptTzEntity::isTzEntity(line));
    // A null pointer is a permitted argument and simply is not tz.
    OdDbEntityPtr none;
    EXPECT_FALSE(KvTzFileDeleteExceptTzEntity::isTzEntity(none));
}

TEST_F(KvProcTzFileTest, TzBlockRecordsHoldTzEntitiesOrLeadToThemAtAnyDepth)
{
    // The references run from model space to Middle to Outer, which holds the wall and also refers
    // to Inner. Plain and paper space refer only to Inner, which has nothing but a line.
    const OdDbObjectId inner = addBlock(L"Inner");
    append(inner, kitLine());
    const OdDbObjectId outer = addBlock(L"Outer");
    append(outer, kitProxy(L"TCH_WALL"));
    appendReference(outer, inner);
    const OdDbObjectId middle = addBlock(L"Middle");
    appendReference(middle, outer);
    const OdDbObjectId plain = addBlock(L"Plain");
    appendReference(plain, inner);
    appendReference(kit->getModelSpaceId(), middle);
    appendReference(kit->getPaperSpaceId(), inner);

    KvTzFileDeleteExceptTzEntity search(kit.get());
    // Outer holds the wall itself, Middle reaches it in one step and model space in two. Inner
    // stays out although Outer refers to it, since tz passes from a block to those that use it and
    // not the other way.
    EXPECT_EQ(tzRecordsOf(search), std::set<OdDbObjectId>({ outer, middle, kit->getModelSpaceId() }));
    // Of the records found, only those that are layouts: Outer and Middle are ordinary blocks and
    // drop out.
    EXPECT_EQ(search.TzLayouts(), std::set<OdDbObjectId>({ kit->getModelSpaceId() }));
    EXPECT_TRUE(search.isHaveTzEntity());
    OdDbBlockTableRecordPtr record = inner.safeOpenObject();
    EXPECT_FALSE(search.isHaveTzEntityBlkRecordCall(record));
    record = middle.safeOpenObject();
    EXPECT_TRUE(search.isHaveTzEntityBlkRecordCall(record));

    // Without tz entities nothing is found and the flag is cleared by the next search.
    OdDbObjectPtr wall = entitiesOf(outer)[0];
    // The list returned by entitiesOf is already gone, so no pointer from it still holds the wall
    // open while write access is asked for.
    wall->upgradeOpen();
    wall->erase();
    KvTzFileDeleteExceptTzEntity clean(kit.get());
    EXPECT_TRUE(tzRecordsOf(clean).empty());
    EXPECT_FALSE(clean.isHaveTzEntity());
}

TEST_F(KvProcTzFileTest, CyclicBlocksEndTheSearch)
{
    // Self refers to itself, and A and B refer to each other. A search that followed references
    // without remembering where it had been would never return.
    const OdDbObjectId self = addBlock(L"Self");
    appendReference(self, self);
    const OdDbObjectId a = addBlock(L"A");
    const OdDbObjectId b = addBlock(L"B");
    appendReference(a, b);
    appendReference(b, a);
    appendReference(kit->getModelSpaceId(), a);
    appendReference(kit->getModelSpaceId(), self);

    KvTzFileDeleteExceptTzEntity search(kit.get());
    EXPECT_TRUE(tzRecordsOf(search).empty());

    // A tz entity inside the cycle makes every record on it, and what leads there, tz.
    append(b, kitProxy(L"TCH_DOOR"));
    KvTzFileDeleteExceptTzEntity found(kit.get());
    // B holds the door, A reaches it through B, and model space through A. A has to come out as tz
    // even if it is judged while B is still being worked on. Self lies on another cycle and stays
    // out.
    EXPECT_EQ(tzRecordsOf(found), std::set<OdDbObjectId>({ a, b, kit->getModelSpaceId() }));
}

TEST_F(KvProcTzFileTest, OnlyNamesLongerThanAKeptPrefixSurvive)
{
    struct Case {
        const wchar_t* name;
        bool deleted;
    };
    // Two prefixes count, $DorLib and $WinLib, and here, unlike with the DXF names, case is
    // ignored. As with those, a further character is needed: $DORLIBX is kept, while $WinLib alone
    // is deleted. My$DorLib1 goes because the prefix is not at its start.
    const Case cases[] = { { L"$DorLib", true }, { L"$dorlib_Door1", false }, { L"$DORLIBX", false },
        { L"$WINLIB1", false }, { L"$WinLib", true }, { L"X", true }, { L"My$DorLib1", true } };
    KvTzFileDeleteExceptTzEntity split(kit.get());
    for (const Case& c : cases) {
        // The record is never added to a table, so the verdict rests on its name alone.
        OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
        record->setName(c.name);
        EXPECT_EQ(split.IsDeleteBlockRecord(record), c.deleted);
    }
}

TEST_F(KvProcTzFileTest, TheSplitKeepsOnlyWhatLeadsToTzEntities)
{
    // T mixes a tz proxy with a line, and N has only a line. Model space holds a wall, a line and
    // a reference to each of them.
    const OdDbObjectId t = addBlock(L"T");
    append(t, kitProxy(L"TCH_WINDOW"));
    append(t, kitLine());
    const OdDbObjectId n = addBlock(L"N");
    append(n, kitLine());
    const OdDbObjectId model = kit->getModelSpaceId();
    append(model, kitProxy(L"TCH_WALL"));
    append(model, kitLine());
    appendReference(model, t);
    appendReference(model, n);
    append(kit->getPaperSpaceId(), kitLine());
    // An empty block with the bare prefix, set against $DorLib_Door1 below, which has a longer
    // name and a line.
    addBlock(L"$DorLib");
    append(addBlock(L"$DorLib_Door1"), kitLine());
    addBlock(L"X");
    const std::string source = writeKitDxf("a.dxf");
    // From here on the split has only the file to work from.
    kit = nullptr;

    for (bool flag : { true, false }) {
        // A copy is passed so that a change made through the argument would show in the next
        // check. The second round also has to replace the tz drawing left by the first.
        bool given = flag;
        EXPECT_TRUE(IKvDwgImp::s_instance.ProcTzFile(source.c_str(), given));
        EXPECT_EQ(given, flag);
    }
    // The ending is added to the full source name, so .dxf stays in the middle.
    const std::string target = source + "_tz.dwg";
    EXPECT_EQ(folderEntries(), std::vector<std::string>({ "a.dxf", "a.dxf_tz.dwg" }));
    // A DWG file begins with its version mark, so the result is a DWG although the source was a
    // DXF.
    EXPECT_EQ(readBytes(target).substr(0, 6), "AC1032");

    OdDbDatabasePtr tz;
    KvStringA error;
    ASSERT_TRUE(KvOpenSave::Open(KvStringA(target), nullptr, tz, error, 64, true, nullptr, false, true, true)) << error;
    const OdDbBlockTablePtr blocks = tz->getBlockTableId().safeOpenObject();
    // Found by name, because the ids of the source database mean nothing in this one.
    const OdDbObjectId tzT = blocks->getAt(L"T");
    ASSERT_FALSE(tzT.isNull());
    std::vector<OdString> modelNames;
    for (const OdDbEntityPtr& entity : entitiesOf(tz->getModelSpaceId())) {
        // The smart pointer returned by cast is gone after the condition, but entity still holds
        // the object, so the raw pointer stays valid in the body.
        if (const OdDbBlockReference* reference = OdDbBlockReference::cast(entity.get()).get())
            EXPECT_EQ(reference->blockTableRecord(), tzT);
        else
            modelNames.push_back(OdDbProxyEntity::cast(entity.get()).isNull()
                    ? OdString(L"not a proxy")
                    : OdDbProxyEntity::cast(entity.get())->originalDxfName());
    }
    // Four entities went in; the line and the reference to N are gone, the wall and the reference
    // to T are left.
    EXPECT_EQ(entitiesOf(tz->getModelSpaceId()).size(), 2u);
    EXPECT_EQ(modelNames, std::vector<OdString>({ OdString(L"TCH_WALL") }));
    EXPECT_TRUE(entitiesOf(tz->getPaperSpaceId()).empty());
    const std::vector<OdDbEntityPtr> inT = entitiesOf(tzT);
    // Of the window proxy and the line in T only the proxy remains. The assertion is fatal because
    // the next line reads element 0.
    ASSERT_EQ(inT.size(), 1u);
    EXPECT_FALSE(OdDbProxyEntity::cast(inT[0].get()).isNull());
    // N and X neither lead to a tz entity nor have a kept name, and $DorLib is just the prefix
    // without a further character.
    for (const wchar_t* gone : { L"N", L"X", L"$DorLib" })
        EXPECT_TRUE(blocks->getAt(gone).isNull()) << OdString(gone).c_str();
    const OdDbObjectId door = blocks->getAt(L"$DorLib_Door1");
    ASSERT_FALSE(door.isNull());
    // A block kept for its name also keeps its contents: the line is still there although it is
    // not tz.
    EXPECT_EQ(entitiesOf(door).size(), 1u);
}

TEST_F(KvProcTzFileTest, ADrawingWithoutTzEntitiesOrUnreadableGivesNothing)
{
    append(kit->getModelSpaceId(), kitLine());
    // A proxy whose name is just the prefix, so this drawing counts as having no tz entity at all.
    append(kit->getModelSpaceId(), kitProxy(L"TCH_"));
    const std::string source = writeKitDxf("b.dxf");
    KvProcTzFile split;
    EXPECT_FALSE(split.Do(source.c_str(), true));
    EXPECT_FALSE(split.Do((folder + "/missing.dwg").c_str(), true));
    // A null path is refused like a missing file, with false as the result.
    EXPECT_FALSE(split.Do(nullptr, true));
    EXPECT_EQ(folderEntries(), std::vector<std::string>({ "b.dxf" }));
}

TEST_F(KvProcTzFileTest, AFailedWriteLeavesNoFileAndKeepsAnOlderOne)
{
    append(kit->getModelSpaceId(), kitProxy(L"TCH_WALL"));
    KvProcTzFile split;
    KvStringA error;

    // Into a missing folder, and into a read-only one where permissions hold (not for root).
    std::vector<std::string> folders = { folder + "/missing" };
    // Permission bits do not stop root, for whom the write into the locked folder would succeed.
    if (::geteuid() != 0) {
        fs::create_directory(folder + "/locked");
        // Reading and entering stay allowed, so the checks below can still look inside, but no
        // file can be created.
        fs::permissions(folder + "/locked", fs::perms::owner_read | fs::perms::owner_exec);
        folders.push_back(folder + "/locked");
    }
    for (const std::string& into : folders) {
        const std::string target = into + "/a.dwg_tz.dwg";
        error.clear();
        EXPECT_FALSE(split.Write(KvStringA(target), kit, error));
        // Both folders give the same fixed text, whichever reason kept the file from being
        // created.
        EXPECT_EQ(error, "保存文件" + target + "失败,详细信息:该文件只读或被其它程序占用");
        EXPECT_FALSE(fs::exists(target));
        if (fs::exists(into)) {
            EXPECT_TRUE(fs::is_empty(into));
        }
    }

    // A write that fails half-way keeps the older tz drawing as it was, with nothing beside it.
    const std::string kept = folder + "/kept.dwg_tz.dwg";
    writeBytes(kept, "older tz drawing");
    OdDbDatabase::setFileWriter(OdDb::kDwg, &failingWriter);
    error.clear();
    EXPECT_FALSE(split.Write(KvStringA(kept), kit, error));
    // Unlike a target that can't be created, a writer that throws leaves the message empty; the
    // false result is the only sign.
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(readBytes(kept), "older tz drawing");
    // The real writer has to be back before the last write of this test, which is meant to
    // succeed.
    OdDwgWriter::install();
    // Leaves only the kept file for the listing below. Under root the folder was never made, and
    // removing nothing is no error.
    fs::remove_all(folder + "/locked");
    EXPECT_EQ(folderEntries(), std::vector<std::string>({ "kept.dwg_tz.dwg" }));

    // A failing audit is reported and the write goes on.
    FailingAudit audited;
    bridgetest::LogCapture capture;
    EXPECT_TRUE(audited.Write(KvStringA(kept), kit, error));
    const std::string log = capture.finish();
    EXPECT_NE(kvtest::lineWith(log, "the audit before writing " + kept + " stopped, written as it was: "), "") << log;
    // The version mark shows that the older text was replaced by a real drawing despite the failed
    // audit.
    EXPECT_EQ(readBytes(kept).substr(0, 6), "AC1032");
}

TEST_F(KvProcTzFileTest, TheMergeTagsOneReferencePerTzLayout)
{
    // Paper space leads to a tz entity through T, while model space has only a line, so just one
    // of the two layouts may be tagged.
    const OdDbObjectId paper = kit->getPaperSpaceId();
    const OdDbObjectId tzBlock = addBlock(L"T");
    append(tzBlock, kitProxy(L"TCH_WALL"));
    appendReference(paper, tzBlock);
    append(kit->getModelSpaceId(), kitLine());

    TbDbDatabase database;
    TbDbObjectId enginePaper;
    {
        TbDbSymbolTablePointer<TbDbBlockTable> table(&database, TbDb::kForWrite);
        ASSERT_EQ(table.openStatus(), Kcad::eOk);
        auto* record = new TbDbBlockTableRecord();
        // Differs on purpose from the kit's name for this layout, so that the later check can tell
        // which of the two names ends up in the tag.
        record->setName("*Paper_Space7");
        ASSERT_EQ(table->add(enginePaper, record), Kcad::eOk);
        // Once added, the record belongs to the database: it is closed here and not deleted.
        record->close();
    }
    KvOptDatabase context(kit.get(), &database, nullptr, "");
    // The merge goes from a kit layout to its engine record through this map, so both layouts are
    // entered by hand.
    context.m_blockRecordsOd2Tb[kit->getModelSpaceId()] = database.modelSpace();
    context.m_blockRecordsOd2Tb[paper] = enginePaper;

    // The drawing database reports no tz entity: nothing is added.
    KvOptDatabase_Od2Tb_ProcTz merge(&context);
    // The search would find tz entities in the kit database, yet the flag on the engine database
    // decides first.
    EXPECT_FALSE(merge.Do());
    EXPECT_TRUE(engineBlock(database, "___kv___tz___").isNull());

    database.setHaveTzEntity(true);
    EXPECT_TRUE(merge.Do());
    const TbDbObjectId block = engineBlock(database, "___kv___tz___");
    ASSERT_FALSE(block.isNull());
    {
        TbDbObjectPointer<TbDbBlockTableRecord> record(block, TbDb::kForRead);
        ASSERT_EQ(record.openStatus(), Kcad::eOk);
        // The new block is an external reference whose path is its own name with .dwg added.
        EXPECT_TRUE(record->isFromExternalReference());
        const char* path = nullptr;
        ASSERT_EQ(record->pathName(path), Kcad::eOk);
        EXPECT_STREQ(path, "___kv___tz___.dwg");
    }
    EXPECT_TRUE(engineReferencesIn(database.modelSpace()).empty());
    const std::vector<TbDbObjectId> references = engineReferencesIn(enginePaper);
    ASSERT_EQ(references.size(), 1u);
    {
        TbDbObjectPointer<TbDbBlockReference> reference(references[0], TbDb::kForRead);
        EXPECT_EQ(reference->blockTableRecord(), block);
        const OdDbBlockTableRecordPtr kitPaper = paper.safeOpenObject();
        // The tag carries the kit's layout name and not *Paper_Space7, the engine's.
        EXPECT_EQ(reference->getTzBlockName(), KvStringA(std::string(KvOdString(kitPaper->getName()))));
    }

    // A second merge finds the block there already and adds nothing.
    EXPECT_FALSE(merge.Do());
    // Still one reference, although the flag is set and the kit database still holds its wall.
    EXPECT_EQ(engineReferencesIn(enginePaper).size(), 1u);
}

TEST_F(KvProcTzFileTest, ReadingWithSupportTzMergesModelSpace)
{
    append(kit->getModelSpaceId(), kitProxy(L"TCH_WALL"));
    const std::string source = writeKitDxf("c.dxf");
    for (bool on : { false, true }) {
        // Lives for one round, so the old setting is back before the next round starts.
        SupportTz setting(on);
        // A new database for each round, so a block found in the second one comes from that read.
        TbDbDatabase database;
        ASSERT_EQ(database.readDwgFile(source.c_str(), 64, true, nullptr, Kcad::kReadContentDefault, nullptr), 0);
        const TbDbObjectId block = engineBlock(database, "___kv___tz___");
        EXPECT_EQ(block.isNull(), !on);
        if (!on)
            continue;
        int tagged = 0;
        for (const TbDbObjectId& id : engineReferencesIn(database.modelSpace())) {
            TbDbObjectPointer<TbDbBlockReference> reference(id, TbDb::kForRead);
            // Only references to the tz block are counted, so others in model space would not
            // disturb the result.
            if (reference->blockTableRecord() == block) {
                ++tagged;
                EXPECT_EQ(reference->getTzBlockName(), "*Model_Space");
            }
        }
        EXPECT_EQ(tagged, 1);
    }
}
