#include "DbCoreTestSupport.h"
#include "DbTestDocument.h"

#include "database/core/ArxData.h"
#include "database/core/ArxScopeGuards.h"
#include "database/core/CSetEnableRecordUndo.h"
#include "database/core/CSetObjectFixHandle.h"
#include "database/core/KvDabebaseSystemVariable.h"
#include "database/core/KvDabebaseTempForbiddenReactors.h"
#include "database/core/KvIdList.h"
#include "database/core/KvTbut.h"
#include "database/core/KvTmpSetCurrentLayer.h"
#include "database/core/KvUndo.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbDatabaseReactor.h"
#include "database/core/TbDbHandleTable.h"
#include "database/core/TbDbUndoFiler.h"
#include "database/entities/TbDbCurve.h"
#include "display/KvDispalyTable.h"
#include "display/KvViewBase.h"

#include <memory>

namespace {

// Counts the re-initialisations and announcements it hears.
class CountingReactor : public TbDbDatabaseReactor {
public:
    void headerSysVarWillChange(const char*) override { ++willChange; }
    void headerSysVarChanged(const char*, bool) override { ++changed; }
    void databaseReInit() override { ++reInits; }

    int willChange = 0;
    int changed = 0;
    int reInits = 0;
};

// An object with one filed number.
class NumberObject : public TbDbObject {
public:
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override
    {
        TbDbObject::dwgOutFields(filer);
        filer->writeInt(number);
        return Kcad::eOk;
    }
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override
    {
        TbDbObject::dwgInFields(filer);
        filer->readInt(&number);
        return Kcad::eOk;
    }
    void setNumber(int value)
    {
        assertWriteEnabled();
        number = value;
    }

    int number = 0;
};

// An entity whose class is the custom-entity class itself.
class CustomEntityLike : public TbDbEntity {
public:
    TbRxClass* isA() const override { return Kv::ClassDictionaryAt(KvStringA("TbDbCustomEntity")); }
};

// Notes, when deleted, whether its document's display table had let go of its display data.
class DisplayWatcher : public TbDbObject {
public:
    ~DisplayWatcher() override
    {
        if (table != nullptr)
            *displayClearedFirst = table->DisplayHandle() == nullptr;
    }

    KvDispalyTable* table = nullptr;
    bool* displayClearedFirst = nullptr;
};

// A document attached to a database for the life of the scope.
class AttachedDocument : public TestDocument {
public:
    explicit AttachedDocument(TbDbDatabase* database)
        : TestDocument(database)
    {
        database->GetInteriorData()->SetDocument(this);
    }
    ~AttachedDocument() override { m_database->GetInteriorData()->SetDocument(nullptr); }
};

class DatabaseTest : public ArxRuntimeTest {
protected:
    void SetUp() override
    {
        ArxRuntimeTest::SetUp();
        database = std::make_unique<TbDbDatabase>();
    }
    void TearDown() override
    {
        database.reset();
        Kv::SetEnableEntityAddOrEraseEvent(0);
        Kv::SetIsEnableUndo(false);
        ArxRuntimeTest::TearDown();
    }

    TbDbDatabaseImp* imp() const { return database->GetInteriorData(); }

    // A closed plain object of the database, to serve as a layer, linetype or style id.
    TbDbObjectId someRecord()
    {
        auto* object = new TbDbObject();
        TbDbObjectId id;
        EXPECT_EQ(database->addTbDbObject(id, object), Kcad::eOk);
        object->close();
        return id;
    }

    std::unique_ptr<TbDbDatabase> database;
};

} // namespace

TEST_F(DatabaseTest, ANewDatabase)
{
    const TbDbObjectId own = database->objectId();
    ASSERT_TRUE(own.isValid());
    EXPECT_EQ(imp()->ownId(), own);
    EXPECT_TRUE(KvIdList::GetFlag(own, KvIdList::kDatabase));
    TbDbHandle handle;
    database->getAcDbHandle(handle);
    EXPECT_TRUE(handle.isNull()) << "the database object has no handle";
    EXPECT_EQ(database->clone(), nullptr);

    const TbDbObjectId undoObject = imp()->sysVarUndoObjectId();
    ASSERT_TRUE(undoObject.isValid());
    EXPECT_EQ(KvIdList::IdToObject(undoObject)->ownerId(), own);
    EXPECT_EQ(KvIdList::tbdbObjectOpenStatus(undoObject), KvIdList::kClosed);
    TbDbObjectId found;
    EXPECT_EQ(database->getAcDbObjectId(found, false, TbDbHandleTable::kUndoObjectNameHandle), Kcad::eOk);
    EXPECT_EQ(found, undoObject);
    EXPECT_EQ(database->getAcDbObjectId(found, false, TbDbHandle(0x7777)), Kcad::eCloseNullOrDeadId);
    EXPECT_TRUE(found.isNull());
    const unsigned xRef = 0;
    EXPECT_EQ(database->getAcDbObjectId(found, xRef), Kcad::eCloseNullOrDeadId);
    found = own;
    EXPECT_EQ(database->getAcDbObjectId(found, xRef), Kcad::eOk);

    EXPECT_EQ(database->cecolor().value, 0x01FFFFFFu);
    EXPECT_EQ(database->cecolor().alpha, 255);
    EXPECT_EQ(database->celweight(), TbDb::kLnWtByLayer);
    EXPECT_FALSE(database->isModifyed());
    EXPECT_EQ(imp()->GetDirtyState(), 0);
    EXPECT_EQ(imp()->stateFlags() & 1, 0);
    uint64_t counter = 0;
    imp()->GetCurrentMaxHandle(counter);
    EXPECT_EQ(counter, 300u);

    // An added object gets a handle no other object has.
    TbDbObjectId id = someRecord();
    KvIdList::IdToObject(id)->getAcDbHandle(handle);
    EXPECT_FALSE(handle.isNull());
    EXPECT_EQ(database->getAcDbObjectId(found, false, handle), Kcad::eOk);
    EXPECT_EQ(found, id);
}

TEST_F(DatabaseTest, AddFillsUnsetEntityProperties)
{
    const TbDbObjectId layer = someRecord();
    const TbDbObjectId linetype = someRecord();
    const TbDbObjectId style = someRecord();
    ASSERT_EQ(database->setClayer(layer), Kcad::eOk);
    database->setCeltype(linetype);
    database->setTextstyle(style);
    TbCmColor current;
    current.setColorIndex(5);
    current.alpha = 100;
    database->setCecolor(current);
    database->setCelweight(static_cast<TbDb::LineWeight>(25));

    auto* curve = new TbDbCurve();
    auto* plain = new TbDbEntity();
    TbDbObjectId curveId;
    TbDbObjectId plainId;
    ASSERT_EQ(database->addTbDbObject(curveId, curve), Kcad::eOk);
    ASSERT_EQ(database->addTbDbObject(plainId, plain), Kcad::eOk);
    EXPECT_TRUE(curve->isWriteEnabled()) << "an added object is open for write";
    EXPECT_EQ(curve->layerId(), layer);
    EXPECT_EQ(curve->linetypeId(), linetype);
    EXPECT_TRUE(plain->linetypeId().isNull()) << "only curves take the current linetype";
    EXPECT_EQ(plain->textStyle(), style);
    EXPECT_EQ(plain->color().value, current.value);
    EXPECT_EQ(plain->color().alpha, 100);
    EXPECT_EQ(plain->lineWeight(), 25);
    EXPECT_EQ(plain->ownerId(), database->objectId());
    EXPECT_EQ(plain->database(), database.get());
    curve->close();
    plain->close();

    // Set properties are kept: an explicit colour, lineweights by layer and by block.
    for (TbDb::LineWeight weight : { TbDb::kLnWtByLayer, TbDb::kLnWtByBlock }) {
        auto* entity = new TbDbEntity();
        TbCmColor red;
        red.setColorIndex(1);
        entity->setColor(red);
        entity->setLineWeight(weight);
        ASSERT_EQ(database->addTbDbObject(entity), Kcad::eOk);
        EXPECT_EQ(entity->color().value, red.value);
        EXPECT_EQ(entity->lineWeight(), weight);
        entity->close();
    }

    // Without defaults only owner and handle are given.
    {
        CDisableSetDefValForAddObject noDefaults;
        auto* bare = new TbDbCurve();
        ASSERT_EQ(database->addTbDbObject(bare), Kcad::eOk);
        EXPECT_TRUE(bare->layerId().isNull());
        EXPECT_TRUE(bare->linetypeId().isNull());
        EXPECT_EQ(bare->color().value >> 24, 9u);
        EXPECT_EQ(bare->lineWeight(), TbDb::kLnWtByLwDefault);
        EXPECT_EQ(bare->ownerId(), database->objectId());
        TbDbHandle handle;
        bare->getAcDbHandle(handle);
        EXPECT_FALSE(handle.isNull());
        bare->close();
    }

    // A requested handle that is taken is replaced and written back.
    TbDbHandle requested = TbDbHandleTable::kUndoObjectNameHandle;
    auto* object = new TbDbObject();
    ASSERT_EQ(imp()->addTbDbObject(object, &requested), Kcad::eOk);
    EXPECT_NE(uint64_t(requested), uint64_t(TbDbHandleTable::kUndoObjectNameHandle));
    TbDbHandle stored;
    object->getAcDbHandle(stored);
    EXPECT_EQ(uint64_t(stored), uint64_t(requested));
    object->close();

    EXPECT_EQ(database->addTbDbObject(nullptr), Kcad::eInvalidInput);
    EXPECT_EQ(database->addTbDbObject(object), Kcad::eInvalidInput) << "already added";

    EXPECT_FALSE(imp()->isHaveCustomEntity());
    auto* custom = new CustomEntityLike();
    ASSERT_EQ(database->addTbDbObject(custom), Kcad::eOk);
    custom->close();
    EXPECT_TRUE(imp()->isHaveCustomEntity());
}

TEST_F(DatabaseTest, FixedHandleScope)
{
    auto* fixed = new TbDbObject();
    auto* other = new TbDbObject();
    {
        CSetObjectFixHandle scope(fixed, TbDbHandle(0x55), imp());
        ASSERT_EQ(database->addTbDbObject(other), Kcad::eOk);
        ASSERT_EQ(database->addTbDbObject(fixed), Kcad::eOk);
    }
    TbDbHandle handle;
    fixed->getAcDbHandle(handle);
    EXPECT_EQ(uint64_t(handle), 0x55u);
    other->getAcDbHandle(handle);
    EXPECT_NE(uint64_t(handle), 0x55u);
    EXPECT_EQ(imp()->SetAddOBjectProc(nullptr), nullptr) << "the hook is put back";
    {
        CSetObjectFixHandle none(fixed, TbDbHandle(), imp());
        EXPECT_EQ(imp()->SetAddOBjectProc(nullptr), nullptr) << "a zero handle installs nothing";
    }
    fixed->close();
    other->close();
}

TEST_F(DatabaseTest, ReactorsAndReInit)
{
    CountingReactor reactor;
    database->addReactor(&reactor);
    database->addReactor(&reactor);
    database->setClayer(someRecord());
    EXPECT_EQ(reactor.willChange, 1);
    EXPECT_EQ(reactor.changed, 1);
    EXPECT_EQ(database->setClayer(TbDbObjectId()), Kcad::eInvalidInput);
    database->setInsbase(TbGePoint3d(1, 2, 3));
    EXPECT_EQ(reactor.willChange, 1) << "the insertion base is stored silently";
    {
        KvDabebaseTempForbiddenReactors forbidden(imp());
        database->setLtscale(2.0);
    }
    EXPECT_EQ(reactor.willChange, 1);
    EXPECT_EQ(database->ltscale(), 2.0);

    const TbDbObjectId before = database->objectId();
    someRecord();
    database->setModifyed(true);
    database->ReInit();
    EXPECT_EQ(reactor.reInits, 1);
    EXPECT_FALSE(database->isModifyed());
    EXPECT_TRUE(database->objectId().isValid());
    EXPECT_FALSE(before.isValid()) << "the old records are gone";
    EXPECT_TRUE(imp()->sysVarUndoObjectId().isValid());
    EXPECT_EQ(database->ltscale(), 1.0);

    database->removeReactor(&reactor);
    database->ReInit();
    EXPECT_EQ(reactor.reInits, 1);
}

TEST_F(DatabaseTest, BackgroundObjectOfTheDefaultDrawing)
{
    EXPECT_TRUE(database->getBackgroundObjectId().isNull());
    int made = 0;
    database->initCreateBackgroundObject([&made]() -> TbDbEntity* {
        ++made;
        return new TbDbEntity();
    });
    EXPECT_EQ(made, 0) << "it takes effect at the next default drawing";
    database->ReInit();
    EXPECT_EQ(made, 1);
    const TbDbObjectId background = database->getBackgroundObjectId();
    ASSERT_TRUE(background.isValid());
    EXPECT_EQ(KvIdList::tbdbObjectOpenStatus(background), KvIdList::kClosed);
    TbDbHandle handle;
    KvIdList::IdToObject(background)->getAcDbHandle(handle);
    TbDbObjectId found;
    EXPECT_EQ(database->getAcDbObjectId(found, false, handle), Kcad::eOk);
    EXPECT_EQ(found, background);
    EXPECT_FALSE(database->isModifyed());
}

TEST_F(DatabaseTest, HeaderSettings)
{
    const TbDbObjectId layer = someRecord();
    const TbDbObjectId other = someRecord();
    database->setClayer(layer);
    CountingReactor reactor;
    database->addReactor(&reactor);
    {
        KvTmpSetCurrentLayer scope(other, database.get());
        EXPECT_EQ(database->clayer(), other);
    }
    EXPECT_EQ(database->clayer(), layer);
    EXPECT_EQ(reactor.changed, 2);
    {
        KvTmpSetCurrentLayer unchanged(TbDbObjectId(), database.get());
        EXPECT_EQ(database->clayer(), layer);
    }
    EXPECT_EQ(reactor.changed, 3) << "the end of the scope sets the layer again";

    database->setDimstyle(other);
    EXPECT_EQ(database->dimstyle(), other);
    database->setCeltscale(0.5);
    EXPECT_EQ(database->celtscale(), 0.5);
    EXPECT_EQ(database->getCodePage(), 39);
    TbGeMatrix3d ucs;
    ucs.entry[0][3] = 10.0;
    database->setUcsMatrix(ucs);
    EXPECT_EQ(database->getUcsMatrix().entry[0][3], 10.0);

    {
        CNoAutoUpdateGraphicsManager noUpdates(database.get());
        EXPECT_FALSE(imp()->autoUpdateGraphics());
    }
    EXPECT_TRUE(imp()->autoUpdateGraphics());
    Kv::SetMainDatabase(database.get(), true);
    EXPECT_TRUE(database->IsMainDatabase());
}

TEST_F(DatabaseTest, ClosingAChangeMarksTheDrawingModified)
{
    AttachedDocument document(database.get());
    RecordingSystemReactor events;

    const TbDbObjectId id = someRecord();
    EXPECT_FALSE(database->isModifyed()) << "an add is no change of the object";
    TbDbObject* object = nullptr;
    ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, id, TbDb::kForWrite), Kcad::eOk);
    object->close();
    EXPECT_FALSE(database->isModifyed()) << "an open without a change";
    ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, id, TbDb::kForWrite), Kcad::eOk);
    object->assertWriteEnabled();
    {
        CForbiddenSetModifyFlagOption forbidden;
        object->close();
    }
    EXPECT_FALSE(database->isModifyed());
    ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, id, TbDb::kForWrite), Kcad::eOk);
    object->assertWriteEnabled();
    object->close();
    EXPECT_TRUE(database->isModifyed());
    ASSERT_EQ(events.modifiedDocuments.size(), 1u);
    EXPECT_EQ(events.modifiedDocuments[0], document.Doc());
    database->setModifyed(true);
    EXPECT_EQ(events.modifiedDocuments.size(), 1u) << "only a change to modified is told";
}

TEST_F(DatabaseTest, AddAndEraseNotifications)
{
    EXPECT_FALSE(imp()->AddFireobjectAddOrErase(database->objectId(), 2)) << "no document";
    AttachedDocument document(database.get());
    RecordingSystemReactor events;
    Kv::SetEnableEntityAddOrEraseEvent(1);

    auto addAndErase = [&]() {
        const TbDbObjectId added = someRecord();
        TbDbObject* object = nullptr;
        EXPECT_EQ(Kv::tbdbOpenTbDbObject(object, added, TbDb::kForWrite), Kcad::eOk);
        object->close();
        const TbDbObjectId erased = someRecord();
        EXPECT_EQ(Kv::tbdbOpenTbDbObject(object, erased, TbDb::kForWrite), Kcad::eOk);
        object->erase();
        object->close();
        return std::vector<std::pair<long long, bool>> { { added.asOldId(), false }, { erased.asOldId(), true } };
    };

    for (const char* quiet : { "OpenDwg", "Kv_New" }) {
        addAndErase();
        EXPECT_FALSE(imp()->FireobjectAddOrErase(quiet));
        EXPECT_FALSE(imp()->FireobjectAddOrErase("LINE")) << "the record was emptied";
    }
    EXPECT_TRUE(events.batches.empty());

    const auto expected = addAndErase();
    EXPECT_TRUE(imp()->FireobjectAddOrErase("LINE"));
    ASSERT_EQ(events.batches.size(), 1u);
    EXPECT_EQ(events.commands[0], "LINE");
    EXPECT_EQ(events.batches[0], expected);
    EXPECT_FALSE(imp()->reactorsForbidden());

    Kv::SetEnableEntityAddOrEraseEvent(0);
    someRecord();
    EXPECT_FALSE(imp()->FireobjectAddOrErase("LINE"));
}

TEST_F(DatabaseTest, UndoSnapshotOncePerStep)
{
    Kv::SetIsEnableUndo(true);
    std::unique_ptr<TbDbDatabase> recorded;
    {
        CSetEnableRecordUndo enable;
        EXPECT_TRUE(CSetEnableRecordUndo::isEnableUndo());
        recorded = std::make_unique<TbDbDatabase>();
    }
    EXPECT_FALSE(CSetEnableRecordUndo::isEnableUndo());
    ASSERT_TRUE(recorded->IsEnableUndo());
    EXPECT_FALSE(database->IsEnableUndo()) << "made outside the scope";

    for (TbDbDatabase* db : { recorded.get(), database.get() }) {
        auto* object = new NumberObject();
        object->number = 1;
        TbDbObjectId id;
        ASSERT_EQ(db->addTbDbObject(id, object), Kcad::eOk);
        object->close();
        db->undoController()->UndoMark();

        TbDbObject* opened = nullptr;
        ASSERT_EQ(Kv::tbdbOpenTbDbObject(opened, id, TbDb::kForWrite), Kcad::eOk);
        object->setNumber(2);
        object->setNumber(3);
        TbDbUndoFiler* filer = KvIdList::UndoDwgFiler(id);
        ASSERT_NE(filer, nullptr);
        if (db == database.get()) {
            EXPECT_FALSE(filer->IsHaveUndoData()) << "no snapshot without recording";
        } else {
            filer->seek(0, 0);
            NumberObject image;
            image.dwgIn(filer);
            EXPECT_EQ(image.number, 1) << "the image before the first change";
            EXPECT_EQ(filer->tell(), 5) << "one snapshot";
        }
        object->close();
    }
}

TEST_F(DatabaseTest, UndoStepsAndRecordingSwitch)
{
    KvUndo undo(false, imp());
    undo.UndoMark();
    EXPECT_EQ(undo.undoStep(), 1) << "steps advance only while recording";
    undo.EnableRecordUndo(true);
    undo.InCmdFlag(KvStringA("LINE"), 0);
    EXPECT_EQ(undo.undoStep(), 2);
    for (int step = 2; step < KvUndo::kLastStep; ++step)
        undo.UndoCmdFlagIndexAddOne();
    EXPECT_EQ(undo.undoStep(), KvUndo::kLastStep);
    undo.DoUndoCmdFlagIndexAddOne();
    EXPECT_EQ(undo.undoStep(), 1);
    {
        CNoRecordUndoManager off(&undo, true);
        EXPECT_FALSE(undo.isRecording());
        CNoRecordUndoManager nested(&undo, false);
    }
    EXPECT_TRUE(undo.isRecording());
    // Units hand over their data, which this form releases (checked by the leak sanitizer).
    undo.InEdit(database->objectId(), Kv::tbutBuildList(1070, 1, 0));
    undo.InPartialEdit(database->objectId(), Kv::tbutBuildList(1070, 1, 0));
    undo.InAllErase(nullptr, Kv::tbutBuildList(1070, 1, 0), nullptr);
    undo.InEdit(database->objectId(), nullptr);
}

TEST_F(DatabaseTest, ClearingLetsTheDisplayGoFirst)
{
    AttachedDocument document(database.get());
    KvDispalyTable* table = document.Doc()->DisplayTable();
    int displayData = 0;
    table->SetCurDisplayData(&displayData);

    bool displayClearedFirst = false;
    auto* watcher = new DisplayWatcher();
    watcher->table = table;
    watcher->displayClearedFirst = &displayClearedFirst;
    ASSERT_EQ(database->addTbDbObject(watcher), Kcad::eOk);
    watcher->close();

    database->ReInit();
    EXPECT_TRUE(displayClearedFirst);
    // The new model layout's display handle is the current one.
    EXPECT_NE(table->DisplayHandle(), &displayData);
    EXPECT_NE(table->DisplayHandle(), nullptr);

    EXPECT_TRUE(Kv::setViewPosition(0, 0, 640, 480, &document));
    EXPECT_EQ(document.Doc()->View()->width(), 640);
    EXPECT_EQ(document.Doc()->View()->height(), 480);
    TestDocument withoutDatabase;
    EXPECT_FALSE(Kv::setViewPosition(0, 0, 640, 480, &withoutDatabase));
    EXPECT_FALSE(Kv::setViewPosition(0, 0, 640, 480, nullptr)) << "no active document";
}
