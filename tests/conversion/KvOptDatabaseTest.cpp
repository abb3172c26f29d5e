/*
 * Exercises the context that converts a drawing from the kit's database into the engine's, on
 * databases the ConversionTest fixture holds. The handle tests claim a number that is already
 * taken and check that the newcomer gets it while the earlier holder keeps its id under a fresh
 * handle. The driver tests run Od2Tb on a context whose passes record their names and the global
 * state they ran with, so order, read flags, early exit and restoration compare as plain lists.
 * Others cover progress tips, the active viewport, the coordinate system and the queries of a
 * string class.
 */
#include "ConversionTestSupport.h"

#include "conversion/CSetObjectHandle.h"
#include "conversion/KvConversionReport.h"
#include "conversion/KvOdString.h"
#include "conversion/KvOptDatabase.h"
#include "database/core/ArxData.h"
#include "database/core/CInformationFace.h"
#include "database/core/KvDabebaseSystemVariable.h"
#include "database/core/TbDbXrecord.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbViewportTable.h"
#include "database/tables/TbDbViewportTableRecord.h"
#include "foundation/KvKernel.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbRegAppTable.h"
#include "kit/db/OdDbSymbolTable.h"
#include "kit/db/OdDbXrecord.h"
#include "kit/ge/OdGeContext.h"

#include <set>
#include <string>
#include <vector>

namespace {

using KvOptDatabaseTest = ConversionTest;

// An engine object added to the database under a handle of its own choice, closed.
TbDbObjectId addEngineObject(TbDbDatabase* database, uint64_t handle, TbDbObject*& object)
{
    // The pointer goes back to the caller through the reference parameter although the object is
    // closed here; callers use it just to read the handle or id. Tests that don't care about the
    // number pass 0 as the handle.
    object = new TbDbXrecord();
    TbDbHandle requested(handle);
    TbDbObjectId id;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and can't be used
    // in a function that returns an id.
    EXPECT_EQ(database->GetInteriorData()->addTbDbObject(id, object, &requested), Kcad::eOk);
    object->close();
    return id;
}

// Every handle of the engine database's live objects, for duplicate checks.
std::vector<uint64_t> handlesOf(TbDbDatabase* database, const std::vector<TbDbObjectId>& ids)
{
    std::vector<uint64_t> handles;
    // An id that doesn't open adds nothing, so the result may be shorter than the list of ids. The
    // duplicate check therefore compares the set of handles with this vector and not with the
    // number of ids.
    for (const TbDbObjectId& id : ids) {
        TbDbObject* object = nullptr;
        if (Kv::tbdbOpenTbDbObject(object, id, TbDb::kForRead) == Kcad::eOk) {
            handles.push_back(handleOf(object));
            object->close();
        }
    }
    (void)database;
    return handles;
}

} // namespace

TEST_F(KvOptDatabaseTest, AKitHandleHolderMovesAside)
{
    OdDbXrecordPtr holder = OdDbXrecord::createObject();
    // The kit record takes 0x2A1 first, so the number is occupied when the converted object asks
    // for it.
    const OdDbObjectId holderId = odDatabase->addOdDbObject(holder, OdDbObjectId::kNull, OdDbHandle(0x2A1));
    ASSERT_EQ(OdUInt64(holderId.getHandle()), 0x2A1u);

    TbDbObject* own = nullptr;
    // The engine object has the same number in its own database. That is no clash yet, since the
    // two databases count their handles separately; the clash comes when the number is carried to
    // the kit side.
    addEngineObject(database.get(), 0x2A1, own);
    ASSERT_EQ(handleOf(own), 0x2A1u);

    KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA("x.dxf"));
    OdDbXrecordPtr converted = OdDbXrecord::createObject();
    // Adds the converted record to the kit database under the handle of its engine counterpart.
    // The holder has to give up 0x2A1 first, or two kit objects would answer to one handle.
    const OdDbObjectId id = context.SetOdHandle(own, converted, OdDbObjectId::kNull);
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(OdUInt64(id.getHandle()), 0x2A1u);
    // The id still names the same object after the move, so reading the handle through it gives
    // the new number. The reverse lookup by that number must lead back to the same id, which shows
    // that the handle index was updated too.
    const OdUInt64 moved = holderId.getHandle();
    EXPECT_NE(moved, 0x2A1u);
    EXPECT_EQ(odDatabase->getOdDbObjectId(OdDbHandle(moved)), holderId);
    EXPECT_TRUE(engineIdOf(moved).isNull()) << "the fresh handle is used in neither database";
    // The engine allocates above the fresh handle from now on.
    EXPECT_GT(database->GetInteriorData()->AllocHandle(), moved);

    // An object without a handle is not added.
    const OdUInt64 count = odDatabase->numObjectIds();
    // This record can live on the stack because it is never handed to a database. For the same
    // reason it has no handle that could be carried over, and the call must leave the kit's object
    // count as it was.
    TbDbXrecord unadded;
    OdDbXrecordPtr notAdded = OdDbXrecord::createObject();
    EXPECT_TRUE(SetHandle2Owner(&context, &unadded, notAdded, OdDbObjectId::kNull).isNull());
    EXPECT_EQ(odDatabase->numObjectIds(), count);
}

TEST_F(KvOptDatabaseTest, AnEngineHandleHolderMovesAside)
{
    // The default drawing holds the layer table at handle 3.
    const TbDbObjectId layerTable = engineIdOf(3);
    ASSERT_FALSE(layerTable.isNull());

    KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
    auto* converted = new TbDbXrecord();
    TbDbObjectId id;
    {
        // While this guard lives, the add of the given object takes handle 3 instead of a number
        // the engine picks. It has to be opened before addTbDbObject, because the handle is
        // assigned during the add.
        CSetObjectHandle guard(converted, OdDbHandle(3), database.get(), &context);
        ASSERT_EQ(database->addTbDbObject(id, converted), Kcad::eOk);
    }
    converted->close();
    EXPECT_EQ(engineIdOf(3), id);
    TbDbObject* object = nullptr;
    ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, id, TbDb::kForRead), Kcad::eOk);
    EXPECT_EQ(handleOf(object), 3u);
    object->close();

    // The layer table is opened by the id taken before the conversion. Ids held elsewhere have to
    // survive the change of handle, otherwise references to the table would break.
    ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, layerTable, TbDb::kForRead), Kcad::eOk);
    const uint64_t moved = handleOf(object);
    object->close();
    EXPECT_NE(moved, 3u);
    EXPECT_EQ(engineIdOf(moved), layerTable) << "the earlier holder is found under its new handle";

    // The guard is gone: the next add keeps its own handle choice.
    TbDbObject* later = nullptr;
    // Handle 0 asks for no particular number. If the ended guard were still in force, this object
    // would claim 3 and push the converted record aside.
    addEngineObject(database.get(), 0, later);
    EXPECT_NE(handleOf(later), 3u);
    const std::vector<uint64_t> handles = handlesOf(database.get(), { layerTable, id, later->objectId() });
    EXPECT_EQ(std::set<uint64_t>(handles.begin(), handles.end()).size(), handles.size());
}

// A scope opened inside another (an object converted while another waits to be added) leaves the
// outer one in force when it ends.
TEST_F(KvOptDatabaseTest, NestedHandleScopesEachGiveTheirOwnHandle)
{
    KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
    auto* outer = new TbDbXrecord();
    auto* inner = new TbDbXrecord();
    TbDbObjectId outerId;
    TbDbObjectId innerId;
    {
        // Two scopes overlap here: the outer object is announced first but added last. The inner
        // scope takes over while it lives and must hand the state back when it closes.
        CSetObjectHandle outerGuard(outer, OdDbHandle(OdUInt64(0x7001)), database.get(), &context);
        {
            CSetObjectHandle innerGuard(inner, OdDbHandle(OdUInt64(0x7002)), database.get(), &context);
            ASSERT_EQ(database->addTbDbObject(innerId, inner), Kcad::eOk);
        }
        // By now the inner scope has ended. The outer object gets 0x7001 only if that end restored
        // the outer request; clearing it instead would leave the choice of handle to the engine.
        ASSERT_EQ(database->addTbDbObject(outerId, outer), Kcad::eOk);
    }
    EXPECT_EQ(handleOf(inner), 0x7002u);
    EXPECT_EQ(handleOf(outer), 0x7001u);
    inner->close();
    outer->close();
    // The current object is static state shared by all scopes, so it has to be null again once the
    // outermost one is gone, or a later add could be mistaken for the announced one.
    EXPECT_EQ(CSetObjectHandle::s_pObj, nullptr);
}

TEST_F(KvOptDatabaseTest, TheReservedHandleIsGivenOncePerDatabase)
{
    KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
    auto add = [&]() {
        auto* object = new TbDbXrecord();
        TbDbObjectId id;
        // This constructor takes no handle and asks for the reserved one. The first add in a
        // database gets it; a later add finds it used and falls back to an ordinary handle that
        // isn't zero.
        CSetObjectHandle guard(object, database.get(), &context);
        EXPECT_EQ(database->addTbDbObject(id, object), Kcad::eOk);
        const uint64_t handle = handleOf(object);
        object->close();
        return handle;
    };
    EXPECT_EQ(add(), 0x00FFFFFFFFFFFFF0u);
    const uint64_t second = add();
    EXPECT_NE(second, 0x00FFFFFFFFFFFFF0u);
    EXPECT_NE(second, 0u);
}

TEST_F(KvOptDatabaseTest, SmallContracts)
{
    KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());

    const std::vector<stuFixOdaFont>* fonts = context.GetFixOdaFont();
    ASSERT_EQ(fonts->size(), 2u);
    EXPECT_EQ((*fonts)[0].fileName, "dazuror.shx");
    EXPECT_EQ((*fonts)[0].name, "dazuror");
    EXPECT_EQ((*fonts)[0].bareName, "dazuror");
    EXPECT_EQ((*fonts)[1].fileName, "hztxt.shx");
    EXPECT_EQ((*fonts)[1].name, "hztxt");
    EXPECT_EQ((*fonts)[1].bareName, "hztxt");
    // A second call returns the same list with its two entries. If the list were filled on each
    // call without a check, it would grow to four.
    EXPECT_EQ(context.GetFixOdaFont(), fonts);
    EXPECT_EQ(context.GetFixOdaFont()->size(), 2u);

    EXPECT_FALSE(context.IsPrintPdf());
    IKvDwg::stuClipData clip;
    clip.type = 2;
    // The context keeps the address and not a copy: the change of type from 2 to 1 below shows in
    // IsPrintPdf without a second SetClipData. The clip data must therefore live as long as the
    // context may ask for it.
    context.SetClipData(&clip);
    EXPECT_FALSE(context.IsPrintPdf());
    clip.type = 1;
    EXPECT_TRUE(context.IsPrintPdf());

    const TbDbObjectId someId = engineIdOf(3);
    context.AddOdGiTextStylePtrToId(0x1234, someId);
    // A second id for a key already present is ignored, so the first registration stands. A key
    // that was never added gives a null id rather than an error.
    context.AddOdGiTextStylePtrToId(0x1234, engineIdOf(1));
    EXPECT_EQ(context.GetGiTextStyleId(0x1234), someId);
    EXPECT_TRUE(context.GetGiTextStyleId(0x9999).isNull());

    OdDbSymbolTablePtr apps = odDatabase->getRegAppTableId().safeOpenObject();
    const unsigned before = apps->numRecords();
    context.RegCustomEntityAppName(KvStringA("MY_APP"));
    // Registering the same name twice must leave one record: the count goes from before to before
    // + 1, not to before + 2.
    context.RegCustomEntityAppName(KvStringA("MY_APP"));
    EXPECT_EQ(apps->numRecords(), before + 1);
    EXPECT_TRUE(apps->has(L"MY_APP"));
    context.RegDefaultCustomEntityAppName();
    EXPECT_TRUE(apps->has(L"VADAZARO_DEZODI_ROZOVA_VEZI"));
    EXPECT_TRUE(apps->has(L"DIZODADA_CUSTOM_ENTITY_CLASSNAME"));

    EXPECT_EQ(context.getViewData(), nullptr) << "a database without document has no view";
}

TEST_F(KvOptDatabaseTest, TheEraseListErasesEachObjectOnce)
{
    KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
    TbDbObject* object = nullptr;
    const TbDbObjectId id = addEngineObject(database.get(), 0, object);
    // A null id is dropped on entry, so EraseObject doesn't meet one later. The duplicate check
    // also happens on entry, which is why the list holds one item after two adds of the same id.
    context.AddEraseObject(TbDbObjectId::kNull);
    EXPECT_TRUE(context.GetEraseList().empty());
    context.AddEraseObject(id);
    context.AddEraseObject(id);
    EXPECT_EQ(context.GetEraseList().size(), 1u);
    context.EraseObject();
    EXPECT_TRUE(id.isObjectEraseSataus());
}

namespace {

// A context whose passes record their calls; one of them may fail.
class SpyContext : public KvOptDatabase {
public:
    using KvOptDatabase::KvOptDatabase;

    std::vector<std::string> calls;
    // Name of the pass that reports failure. Empty means none fails, because no recorded name is
    // empty.
    std::string failing;
    bool blockTableOpenInEntityPass = false;
    // The narrow text code page and the kit's geometry error function each step ran with.
    std::vector<OdCodePageId> codePages;
    std::vector<OdGeErrorFunc> errorFunctions;

    bool Od2TbInitViewport() override { return record("viewport"); }
    // Records the call and then does the real work, as CloseObjects does too. The passes below
    // just record, so tests that look at erased objects or kept records still see the base
    // behaviour.
    void EraseObject() override
    {
        record("erase");
        KvOptDatabase::EraseObject();
    }
    void CloseObjects() override
    {
        record("close");
        KvOptDatabase::CloseObjects();
    }

protected:
    // The pre-pass returns nothing, so the result of record is dropped and naming it as the
    // failing one has no effect on the conversion.
    void RunDrawingPrePass() override { record("prepass"); }
    bool RunTextStylePass() override { return record("textstyles"); }
    bool RunLineTypePass() override { return record("linetypes"); }
    bool RunLayerPass() override { return record("layers"); }
    bool RunInstanceAnalysis() override { return record("analysis"); }
    bool RunBlockTablePass() override { return record("blocks"); }
    bool RunDimStylePass() override { return record("dimstyles"); }
    bool RunViewportTablePass() override { return record("viewports"); }
    bool RunObjectsDictionaryPass() override { return record("dictionary"); }
    bool RunEntityPass() override
    {
        // Has to be looked at during the pass, since the driver has given the block table up again
        // by the time Od2Tb returns.
        blockTableOpenInEntityPass = GetBlockTable() != nullptr;
        return record("entities");
    }
    bool RunDoReplace() override { return record("replace"); }
    bool RunSysVarPass() override { return record("sysvars"); }

private:
    bool record(const char* name)
    {
        // Name, code page and error function are pushed together, so the three vectors have equal
        // length and an index means the same step in each. That lets the tests compare against a
        // vector of calls.size() equal values.
        calls.emplace_back(name);
        codePages.push_back(KvOdStringCodePage::s_cp);
        errorFunctions.push_back(OdGeContext::gErrorFunc);
        // Compares the text, since failing is a std::string. The call is recorded before it fails,
        // so the failing pass is the last name in the list.
        return failing != name;
    }
};

} // namespace

TEST_F(KvOptDatabaseTest, SeedAndCodePage)
{
    odDatabase->setHandseed(OdDbHandle(0x1F4));
    struct Case {
        bool utf8;
        OdCodePageId expected;
    };
    // Both rows give the drawing code page 1252. Without UTF-8 the passes still run in 936; with
    // it they run in the page the drawing names. The system variable reads 30 in both cases.
    for (const Case& row : { Case { false, CP_ANSI_936 }, Case { true, CP_ANSI_1252 } }) {
        Kv::setWebUseUtf8(row.utf8);
        odDatabase->setDWGCODEPAGE(CP_ANSI_1252);
        SpyContext context(odDatabase.get(), database.get(), nullptr, KvStringA());
        std::set<KvStringA> names;
        ASSERT_TRUE(context.Od2Tb(names, Kcad::kReadContentStandard, nullptr));
        // Every step, the pre-pass first, runs in the drawing's code page; the previous one is back
        // afterwards.
        EXPECT_EQ(context.codePages, std::vector<OdCodePageId>(context.calls.size(), row.expected)) << row.utf8;
        EXPECT_EQ(KvOdStringCodePage::s_cp, CP_GB2312);
        int codePage = 0;
        ASSERT_TRUE(database->GetInteriorData()->SysVar()->GetSysVar("DWGCODEPAGE", codePage));
        EXPECT_EQ(codePage, 30);
    }
    // The switch is global to the process, so it is put back for the tests that follow.
    Kv::setWebUseUtf8(false);
    // The last conversion set the seed again; the kit's next free handle was 0x1F4 at least.
    const uint64_t seed = OdUInt64(odDatabase->handseed());
    EXPECT_EQ(database->GetInteriorData()->AllocHandle(), seed + 2);
}

TEST_F(KvOptDatabaseTest, SeedOf1F4GivesNextHandle1F6)
{
    odDatabase->setHandseed(OdDbHandle(0x1F4));
    ASSERT_EQ(OdUInt64(odDatabase->handseed()), 0x1F4u);
    SpyContext context(odDatabase.get(), database.get(), nullptr, KvStringA());
    std::set<KvStringA> names;
    ASSERT_TRUE(context.Od2Tb(names, Kcad::kReadContentStandard, nullptr));
    // The engine continues two above the kit's seed: 0x1F4 + 2 = 0x1F6.
    EXPECT_EQ(database->GetInteriorData()->AllocHandle(), 0x1F6u);
}

TEST_F(KvOptDatabaseTest, ReadFlagsGateThePasses)
{
    struct Case {
        int flags;
        bool prePass;
        bool analysis;
        bool dictionary;
    };
    // Every row changes at most one flag of the standard set. Two passes are dropped by clearing
    // their bit, while the instance analysis is dropped by setting one, so its flag works the
    // other way round.
    const Case cases[] = {
        { Kcad::kReadContentStandard, true, true, true },
        { Kcad::kReadContentStandard & ~Kcad::kReadDrawingPrePass, false, true, true },
        { Kcad::kReadContentStandard | Kcad::kReadNoBlockInstanceAnalysis, true, false, true },
        { Kcad::kReadContentStandard & ~Kcad::kReadNamedObjectsPass, true, true, false },
    };
    for (const Case& row : cases) {
        SpyContext context(odDatabase.get(), database.get(), nullptr, KvStringA());
        std::set<KvStringA> names;
        ASSERT_TRUE(context.Od2Tb(names, row.flags, nullptr));
        std::vector<std::string> expected;
        if (row.prePass)
            expected.push_back("prepass");
        for (const char* name : { "textstyles", "linetypes", "layers" })
            expected.push_back(name);
        if (row.analysis)
            expected.push_back("analysis");
        for (const char* name : { "blocks", "dimstyles", "viewports" })
            expected.push_back(name);
        if (row.dictionary)
            expected.push_back("dictionary");
        // These steps run whatever the flags say. The kept objects are closed before the replace
        // pass, and erasing comes last, after the viewport has been set up.
        for (const char* name : { "entities", "close", "replace", "sysvars", "viewport", "erase" })
            expected.push_back(name);
        EXPECT_EQ(context.calls, expected) << std::hex << row.flags;
        EXPECT_EQ(context.GetReadContent(), row.flags);
        // The pre-pass is replaced by a recorder here, so this value follows from the flag alone
        // and not from anything found in the drawing.
        EXPECT_EQ(context.IsOdDrawing(), row.prePass);
        EXPECT_TRUE(context.blockTableOpenInEntityPass);
        EXPECT_EQ(context.GetBlockTable(), nullptr);
    }
}

TEST_F(KvOptDatabaseTest, AFailingPassEndsTheConversion)
{
    TbDbObject* temporary = nullptr;
    const TbDbObjectId temporaryId = addEngineObject(database.get(), 0, temporary);

    SpyContext context(odDatabase.get(), database.get(), nullptr, KvStringA());
    context.failing = "linetypes";
    context.AddEraseObject(temporaryId);
    TbDbBlockTableRecord* modelSpace = nullptr;
    ASSERT_EQ(
        Kv::tbdbOpenTbDbObject(reinterpret_cast<TbDbObject*&>(modelSpace), database->modelSpace(), TbDb::kForRead),
        Kcad::eOk);
    // An open model space record is left with the context. If the failing conversion ran
    // CloseObjects on its way out, the vector would be empty below.
    context.m_tbBlockRecords.push_back(modelSpace);

    std::set<KvStringA> names;
    EXPECT_FALSE(context.Od2Tb(names, Kcad::kReadContentStandard, nullptr));
    // The list stops at the failing pass. Neither the later passes nor close and erase appear, so
    // cleanup after a failure is left to the context's destructor and the erase list isn't worked
    // off.
    EXPECT_EQ(context.calls, (std::vector<std::string> { "prepass", "textstyles", "linetypes" }));
    EXPECT_EQ(context.m_errorText, KvStringA("the conversion stopped in the linetype pass"));
    EXPECT_FALSE(temporaryId.isObjectEraseSataus()) << "the erase list is left alone";
    EXPECT_EQ(context.m_tbBlockRecords.size(), 1u) << "the kept records stay for the destructor";

    // Every guard of the conversion is closed again.
    EXPECT_TRUE(ArxData::Instance()->readChecks);
    EXPECT_TRUE(ArxData::Instance()->writeChecks);
    EXPECT_TRUE(ArxData::Instance()->closeProcessing);
    EXPECT_TRUE(database->GetInteriorData()->autoUpdateGraphics());
}

TEST_F(KvOptDatabaseTest, TheUserCoordinateSystemComesFromTheKitDatabase)
{
    odDatabase->setUCSORG(OdGePoint3d(10, 20, 0));
    odDatabase->setUCSXDIR(OdGeVector3d(0, 1, 0));
    odDatabase->setUCSYDIR(OdGeVector3d(-1, 0, 0));
    KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
    std::set<KvStringA> names;
    ASSERT_TRUE(context.Od2Tb(names, Kcad::kReadContentStandard, nullptr));
    // Entries are addressed as row, then column. The axes stand in the first columns and the
    // origin in column 3: the x axis (0, 1, 0) puts 1 at [1][0], the y axis (-1, 0, 0) puts -1 at
    // [0][1], and the origin gives 10 and 20.
    const TbGeMatrix3d& ucs = database->getUcsMatrix();
    EXPECT_DOUBLE_EQ(ucs.entry[0][3], 10.0);
    EXPECT_DOUBLE_EQ(ucs.entry[1][3], 20.0);
    EXPECT_DOUBLE_EQ(ucs.entry[1][0], 1.0) << "x axis along y";
    EXPECT_DOUBLE_EQ(ucs.entry[0][1], -1.0) << "y axis along -x";
}

// The kit's geometry errors are ignored while a conversion runs, from the pre-pass on; the function
// set before is back afterwards, also when a pass ends the conversion.
TEST_F(KvOptDatabaseTest, TheGeometryErrorFunctionIsTheConversionsOnlyWhileItRuns)
{
    const OdGeErrorFunc before = OdGeContext::gErrorFunc;
    // The empty name runs the conversion to its end, the other one breaks it off in the block
    // pass. The expected result is therefore true just for the empty string.
    for (const char* failing : { "", "blocks" }) {
        SpyContext context(odDatabase.get(), database.get(), nullptr, KvStringA());
        context.failing = failing;
        std::set<KvStringA> names;
        EXPECT_EQ(context.Od2Tb(names, Kcad::kReadContentStandard, nullptr), *failing == '\0');
        EXPECT_EQ(context.errorFunctions, std::vector<OdGeErrorFunc>(context.calls.size(), &kv_default_err_func));
        EXPECT_EQ(OdGeContext::gErrorFunc, before) << failing;
    }
}

namespace {

// A progress face that keeps every tip it is shown.
class TipFace : public CInformationFace {
public:
    std::vector<std::string> tips;
    int notifications = 0;
    void Notify() override
    {
        ++notifications;
        // A step of the progress bar notifies too, with the tip unchanged, so a repeat of the last
        // tip is dropped. The notification count above still includes it.
        if (tips.empty() || tips.back() != tip.c_str())
            tips.emplace_back(tip.c_str());
    }
};

} // namespace

TEST_F(KvOptDatabaseTest, TipsReachAnAttachedFaceOnly)
{
    // No face is attached to this context, and both calls have to get by without one.
    KvOptDatabase silent(odDatabase.get(), database.get(), nullptr, KvStringA());
    silent.SetTipInfo("nothing to show");
    silent.StepProgressBar();

    TipFace face;
    KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
    context.SetInformationFace(&face);
    std::set<KvStringA> names;
    ASSERT_TRUE(context.Od2Tb(names, Kcad::kReadContentStandard & ~Kcad::kReadNamedObjectsPass, nullptr));
    const std::vector<std::string> expected = {
        "正在进行数据转换<文字风格表>... ....",
        "正在进行数据转换<线型风格表>... ....",
        "正在进行数据转换<层表>... ....",
        "正在进行数据转换<块表记录>... ....",
        "正在进行数据转换<视口对象>... ....",
        "正在进行数据转换<字典>... ....",
        "正在进行数据转换<实体>... ....",
        "正在进行数据转换<外部参照>... ....",
    };
    // The driver's own tips, without those of the passes.
    std::vector<std::string> driverTips;
    for (const std::string& tip : face.tips) {
        // rfind with position 0 tests for the prefix. The tips of the passes come between those of
        // the driver, so a driver tip shown again after one of them counts once, although the face
        // has kept it twice.
        if (tip.rfind("正在进行数据转换", 0) == 0 && (driverTips.empty() || driverTips.back() != tip))
            driverTips.push_back(tip);
    }
    EXPECT_EQ(driverTips, expected) << "the dictionary tip shows without the dictionary pass";

    context.InitProgressBar(10);
    EXPECT_TRUE(face.showProgress);
    const int before = face.notifications;
    context.StepProgressBar();
    EXPECT_EQ(face.notifications, before + 1);
    context.RetSetTipInfo();
    EXPECT_TRUE(face.tip.empty());
}

TEST(KvGetStringTest, Queries)
{
    const KvGetString text("Hello World");
    EXPECT_EQ(text.CompareNoCase(KvStringA("hello world")), 0);
    EXPECT_LT(text.CompareNoCase(KvStringA("zzz")), 0);
    EXPECT_EQ(text.Find('o'), 4);
    EXPECT_EQ(text.Find('z'), -1);
    // Positions count from 0: the first 'o' is at 4 and "World" starts at 6. Find respects case
    // while CompareNoCase doesn't, and a failed search gives -1.
    EXPECT_EQ(text.Find("World"), 6);
    EXPECT_EQ(text.Find("world"), -1);
    // A null or empty search text counts as found at the start, so a result of 0 alone doesn't
    // prove a real match.
    EXPECT_EQ(text.Find(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(text.Find(""), 0);
    EXPECT_EQ(KvGetString().Find('a'), -1);
    EXPECT_TRUE(KvGetString(static_cast<const char*>(nullptr)).IsEmpty());
    EXPECT_FALSE(text.IsEmpty());
}

namespace {

// Opens the engine's "*Active" viewport record for write; null when there is none.
TbDbViewportTableRecord* openActive(TbDbDatabase* database)
{
    TbDbViewportTable* table = nullptr;
    if (database->getSymbolTable(table, TbDb::kForRead) != Kcad::eOk)
        return nullptr;
    // The status of getAt isn't looked at: without a match the pointer stays null and is returned
    // as such. The record outlives the closing of its table, and the caller has to close it.
    TbDbSymbolTableRecord* record = nullptr;
    table->getAt("*Active", record, TbDb::kForWrite);
    table->close();
    return static_cast<TbDbViewportTableRecord*>(record);
}

} // namespace

TEST_F(KvOptDatabaseTest, TheActiveViewBecomesTheCurrentViewport)
{
    TbDbViewportTableRecord* active = openActive(database.get());
    ASSERT_NE(active, nullptr);
    // A width of zero would make a degenerate view. It comes out as 0.001 below, while the height
    // of 40 and the twist of 0.5 pass through unchanged.
    active->setWidth(0.0);
    active->setHeight(40.0);
    active->setViewTwist(0.5);
    active->setCenterPoint(TbGePoint2d(5, 5));
    active->setTarget(TbGePoint3d(10, 20, 0));
    active->setUcs(TbGePoint3d(1, 2, 0), TbGeVector3d(0, 1, 0), TbGeVector3d(-1, 0, 0));
    active->close();

    // The engine's own "*Active" stands: the viewport table pass, which would take the kit's, is
    // left out.
    struct WithoutViewportPass : KvOptDatabase {
        using KvOptDatabase::KvOptDatabase;
        bool RunViewportTablePass() override { return true; }
    } context(odDatabase.get(), database.get(), nullptr, KvStringA());
    TbGePoint2d centre;
    double width = 0;
    double height = 0;
    double twist = 0;
    // The centre is not checked against a number. It is kept and compared with the viewport made
    // by the conversion, so both paths have to agree on it.
    ASSERT_TRUE(context.getActiveViewportData(centre, width, height, twist));
    EXPECT_EQ(width, 0.001);
    EXPECT_EQ(height, 40.0);
    EXPECT_EQ(twist, 0.5);

    std::set<KvStringA> names;
    ASSERT_TRUE(context.Od2Tb(names, Kcad::kReadContentStandard, nullptr));
    TbDbObject* object = nullptr;
    ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, database->getCurrentViewportId(), TbDb::kForRead), Kcad::eOk);
    ASSERT_TRUE(object->isKindOf(TbDbViewportTableRecord::desc()));
    auto* current = static_cast<TbDbViewportTableRecord*>(object);
    EXPECT_EQ(current->width(), 0.001);
    EXPECT_EQ(current->height(), 40.0);
    EXPECT_EQ(current->viewTwist(), 0.5);
    EXPECT_EQ(current->centerPoint().x, centre.x);
    EXPECT_EQ(current->centerPoint().y, centre.y);
    object->close();

    // The kit's coordinate system is the world's, so the one of "*Active" is taken.
    const TbGeMatrix3d& ucs = database->getUcsMatrix();
    // The matrix now holds the origin (1, 2, 0) and the x axis (0, 1, 0) set on the record above.
    // A kit coordinate system that differs from the world's would have been used instead.
    EXPECT_DOUBLE_EQ(ucs.entry[0][3], 1.0);
    EXPECT_DOUBLE_EQ(ucs.entry[1][0], 1.0);
}

TEST_F(KvOptDatabaseTest, ADrawingWithoutAnActiveViewConverts)
{
    TbDbViewportTableRecord* active = openActive(database.get());
    ASSERT_NE(active, nullptr);
    active->erase(true);
    active->close();

    KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
    TbGePoint2d centre;
    // The sevens are markers: a query that fails must not write to its outputs, so they have to be
    // found again afterwards.
    double width = 7;
    double height = 7;
    double twist = 7;
    EXPECT_FALSE(context.getActiveViewportData(centre, width, height, twist));
    EXPECT_EQ(width, 7.0) << "outputs stay unchanged";
    std::set<KvStringA> names;
    EXPECT_TRUE(context.Od2Tb(names, Kcad::kReadContentStandard, nullptr));
    // With neither a kit coordinate system of its own nor an active record to fall back on, the
    // matrix stays the identity.
    EXPECT_TRUE(database->getUcsMatrix().isEqualTo(TbGeMatrix3d()));
}
