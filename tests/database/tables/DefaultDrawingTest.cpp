#include "TablesTestSupport.h"

#include "database/core/IKvFile.h"
#include "database/core/KvIdList.h"
#include "database/core/KvIdListIterator.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbDictionary.h"
#include "database/core/TbDbDictionaryIterator.h"
#include "database/core/TbDbSysVarUndoObject.h"
#include "database/dimensions/TbDbDimStyleTable.h"
#include "database/entities/TbDbCurve.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbDwgBackground.h"
#include "database/tables/TbDbLayerTable.h"
#include "database/tables/TbDbLayout.h"
#include "database/tables/TbDbLayoutBackground.h"
#include "database/tables/TbDbLinetypeTable.h"
#include "database/tables/TbDbRegAppTable.h"
#include "database/tables/TbDbTextStyleTable.h"
#include "database/tables/TbDbViewportTable.h"
#include "display/KvLayoutViewport.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace {

using DefaultDrawingTest = TablesTest;

// What a new drawing holds at each handle: the class, the name (records, dictionary entries) and
// the owner's handle (0 the database object).
struct Expected {
    uint64_t handle;
    TbRxClass* (*cls)();
    const char* name;
    uint64_t owner;
};

const Expected kDefaultDrawing[] = {
    { 0x1, &TbDbTextStyleTable::desc, nullptr, 0 },
    { 0x2, &TbDbLinetypeTable::desc, nullptr, 0 },
    { 0x3, &TbDbLayerTable::desc, nullptr, 0 },
    { 0x4, &TbDbBlockTable::desc, nullptr, 0 },
    { 0x5, &TbDbViewportTable::desc, nullptr, 0 },
    { 0x6, &TbDbRegAppTable::desc, nullptr, 0 },
    { 0x16, &TbDbDimStyleTable::desc, nullptr, 0 },
    { 0x7, &TbDbBlockTableRecord::desc, "*Model_Space", 0x4 },
    { 0x8, &TbDbViewportTableRecord::desc, "*Active", 0x5 },
    { 0x17, &TbDbDictionary::desc, nullptr, 0 },
    { 0x9, &TbDbDictionary::desc, "ACAD_LAYOUT", 0x17 },
    { 0xA, &TbDbLayout::desc, "Model", 0x9 },
    { 0x18, &TbDbViewportTableRecord::desc, nullptr, 0 },
    { 0x19, &TbDbLayoutBackground::desc, nullptr, 0 },
    { 0x1A, &TbDbDwgBackground::desc, nullptr, 0 },
    { 0xB, &TbDbDictionary::desc, "ACAD_GROUP", 0x17 },
    { 0xC, &TbDbDictionary::desc, "ACAD_MLINESTYLE", 0x17 },
    { 0xD, &TbDbSysVarUndoObject::desc, nullptr, 0 },
    { 0xE, &TbDbTextStyleTableRecord::desc, "Standard", 0x1 },
    { 0xF, &TbDbLinetypeTableRecord::desc, "Continuous", 0x2 },
    { 0x20, &TbDbLinetypeTableRecord::desc, "ByLayer", 0x2 },
    { 0x11, &TbDbLinetypeTableRecord::desc, "ByBlock", 0x2 },
    { 0x12, &TbDbLinetypeTableRecord::desc, "ACAD_ISO02W100", 0x2 },
    { 0x4A, &TbDbLinetypeTableRecord::desc, "ACAD_ISO03W100", 0x2 },
    { 0x13, &TbDbLinetypeTableRecord::desc, "ACAD_ISO04W100", 0x2 },
    { 0x4B, &TbDbLinetypeTableRecord::desc, "ACAD_ISO05W100", 0x2 },
    { 0x4C, &TbDbLinetypeTableRecord::desc, "ACAD_ISO06W100", 0x2 },
    { 0x10, &TbDbLayerTableRecord::desc, "0", 0x3 },
    { 0x15, &TbDbDimStyleTableRecord::desc, "Standard", 0x16 },
};

TbDbObjectId idAt(const TbDbDatabase& database, uint64_t handle)
{
    TbDbObjectId id;
    database.getAcDbObjectId(id, false, TbDbHandle(handle));
    return id;
}

// The handle of an object's owner, 0 for the database object, none for an owner without handle.
uint64_t ownerHandle(const TbDbObject& object)
{
    TbDbObject* owner = KvIdList::IdToObject(object.ownerId());
    if (owner == nullptr)
        return ~0ULL;
    TbDbHandle handle;
    owner->getAcDbHandle(handle);
    return handle;
}

// The name of a record or a layout, or the key an owner dictionary keeps the object under.
std::string nameOf(const TbDbObject& object)
{
    if (object.isKindOf(TbDbSymbolTableRecord::desc()))
        return static_cast<const TbDbSymbolTableRecord&>(object).getRecordImp()->name();
    if (object.isKindOf(TbDbLayout::desc()))
        return static_cast<const TbDbLayout&>(object).layoutImp()->m_layoutName;
    TbDbObject* owner = KvIdList::IdToObject(object.ownerId());
    if (owner == nullptr || !owner->isKindOf(TbDbDictionary::desc()))
        return "";
    TbDbObject* opened = nullptr;
    if (Kv::tbdbOpenTbDbObject(opened, owner->objectId(), TbDb::kForRead, false) != Kcad::eOk)
        return "<owner not open>";
    std::string name;
    std::unique_ptr<TbDbDictionaryIterator> entry(static_cast<TbDbDictionary*>(opened)->newIterator());
    for (; !entry->done(); entry->next()) {
        if (entry->objectId() == object.objectId())
            name = entry->name();
    }
    entry.reset();
    opened->close();
    return name;
}

// Every object of the drawing's own id list (entities live in their blocks' lists).
size_t objectCount(const TbDbDatabase& database)
{
    std::unique_ptr<KvIdListIterator> walk(database.GetInteriorData()->GetIdList()->GetIterator());
    size_t count = 0;
    for (walk->Next(); !walk->Done(); walk->Next())
        ++count;
    return count;
}

void expectDefaultDrawing(const TbDbDatabase& database)
{
    for (const Expected& expected : kDefaultDrawing) {
        SCOPED_TRACE(testing::Message() << "handle 0x" << std::hex << expected.handle);
        const TbDbObjectId id = idAt(database, expected.handle);
        TbDbObject* object = nullptr;
        ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, id, TbDb::kForRead, false), Kcad::eOk);
        EXPECT_EQ(object->isA(), expected.cls());
        EXPECT_EQ(ownerHandle(*object), expected.owner);
        if (expected.name != nullptr) {
            EXPECT_EQ(nameOf(*object), expected.name);
        }
        object->close();
    }
    // The handles above and the database object, which has handle 0: nothing else.
    EXPECT_EQ(objectCount(database), std::size(kDefaultDrawing) + 1);
    TbDbHandle own;
    database.getAcDbHandle(own);
    EXPECT_EQ(uint64_t(own), 0u);
    EXPECT_EQ(idAt(database, 0), TbDbObjectId::kNull);
}

// A curve kind of its own, with no defaults filled in.
class TestCurve : public TbDbCurve { };

TEST_F(DefaultDrawingTest, HoldsExactlyTheStandardObjects)
{
    expectDefaultDrawing(*db);
    EXPECT_FALSE(db->isModifyed());
    EXPECT_EQ(db->modelSpaceLayoutId(), idAt(*db, 0xA));
    EXPECT_EQ(db->currentLayoutId(), idAt(*db, 0xA));
    EXPECT_EQ(db->currentSpaceId(), db->modelSpace());
    // The model layout's display component holds the view record and the backgrounds.
    KvLayoutViewportComponent* component = TbDbLayoutImp::GetViewprotComponent(idAt(*db, 0xA));
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->ActiveViewRecordId(), idAt(*db, 0x18));
    EXPECT_EQ(component->LayoutBackgroundId(), idAt(*db, 0x19));
    EXPECT_EQ(component->DwgBackgroundId(), idAt(*db, 0x1A));
    EXPECT_EQ(component->GeLayoutId(), idAt(*db, 0xA));
    EXPECT_EQ(component->DisplayHandle(), nullptr) << "a database without document has no display";
    EXPECT_EQ(db->getCurrentViewportId(), idAt(*db, 0x18));
    EXPECT_EQ(objectCount(*db), std::size(kDefaultDrawing) + 1) << "asking made nothing new";
}

TEST_F(DefaultDrawingTest, CurrentSettingsAndTheFirstAddedObjects)
{
    EXPECT_EQ(db->clayer(), idAt(*db, 0x10));
    EXPECT_EQ(db->celtype(), idAt(*db, 0x20));
    EXPECT_EQ(db->textstyle(), idAt(*db, 0xE));
    EXPECT_EQ(db->dimstyle(), idAt(*db, 0x15));
    EXPECT_EQ(db->cecolor().value, 0x01FFFFFFu);
    EXPECT_EQ(db->cecolor().alpha, 255);
    EXPECT_EQ(db->celweight(), TbDb::kLnWtByLayer);

    auto* curve = new TestCurve();
    TbDbObjectId id;
    ASSERT_EQ(db->addTbDbObject(id, curve), Kcad::eOk);
    EXPECT_EQ(curve->layerId(), idAt(*db, 0x10));
    EXPECT_EQ(curve->linetypeId(), idAt(*db, 0x20));
    EXPECT_EQ(curve->textStyle(), idAt(*db, 0xE));
    EXPECT_EQ(curve->color().colorIndex(), 256);
    EXPECT_EQ(curve->lineWeight(), TbDb::kLnWtByLayer);
    EXPECT_EQ(curve->ownerId(), db->objectId());
    TbDbHandle handle;
    curve->getAcDbHandle(handle);
    EXPECT_EQ(uint64_t(handle), 0x12Du);
    curve->close();

    auto* second = new TestCurve();
    ASSERT_EQ(db->addTbDbObject(second), Kcad::eOk);
    second->getAcDbHandle(handle);
    EXPECT_EQ(uint64_t(handle), 0x12Eu);
    second->close();

    db->ReInit();
    expectDefaultDrawing(*db);
    EXPECT_EQ(db->currentLayoutId(), idAt(*db, 0xA));
}

TEST_F(DefaultDrawingTest, ViewportTableAndItsActiveRecord)
{
    TbDbViewportTable* table = nullptr;
    ASSERT_EQ(db->getSymbolTable(table, TbDb::kForRead), Kcad::eOk);
    EXPECT_TRUE(table->isKindOf(TbDbAbstractViewTable::desc()));
    TbDbViewportTableRecord* active = nullptr;
    ASSERT_EQ(table->getAt("*active", active, TbDb::kForRead), Kcad::eOk);
    EXPECT_EQ(active->objectId(), idAt(*db, 0x8));
    active->close();

    TbDbViewportTableIterator* walk = nullptr;
    ASSERT_EQ(table->newIterator(walk), Kcad::eOk);
    std::unique_ptr<TbDbViewportTableIterator> iterator(walk);
    TbDbAbstractViewTableIterator* asViews = iterator.get();
    TbDbAbstractViewTableRecord* record = nullptr;
    ASSERT_EQ(asViews->getRecord(record), Kcad::eOk);
    EXPECT_EQ(record->objectId(), idAt(*db, 0x8));
    record->close();
    iterator.reset();
    table->close();

    TbDbSymbolTable* plain = nullptr;
    ASSERT_EQ(db->getViewportTable(plain), Kcad::eOk);
    EXPECT_EQ(plain->objectId(), idAt(*db, 0x5));
    plain->close();
    // A view record of the wrong kind is refused by the viewport table's typed lookup.
    ASSERT_EQ(db->getSymbolTable(table, TbDb::kForWrite), Kcad::eOk);
    addRecord<TbDbAbstractViewTableRecord>(table, "PLAIN");
    EXPECT_EQ(table->getAt("PLAIN", active, TbDb::kForRead), Kcad::eNotThatKindOfClass);
    TbDbAbstractViewTableRecord* view = nullptr;
    ASSERT_EQ(table->TbDbAbstractViewTable::getAt("PLAIN", view, TbDb::kForRead), Kcad::eOk);
    view->close();
    table->close();
}

// A web-file service that notes the extents it is handed.
class ExtentsFileService : public IKvFile {
public:
    int ReadM3dFile(TbDbDatabase*, const char*, const char*, void*) override { return 0; }
    int saveAs(
        TbDbDatabase*, const char*, const char*, long, TbDbExtents* extents, bool, void*, sutWriteFileParam*) override
    {
        ++writes;
        seen = extents != nullptr ? std::optional<TbDbExtents>(*extents) : std::nullopt;
        return status;
    }

    int status = 0;
    int writes = 0;
    std::optional<TbDbExtents> seen;
};

TEST_F(DefaultDrawingTest, WritingAWebFileHandsOverTheCurrentSpaceExtents)
{
    ExtentsFileService service;
    IKvFile::Init(&service);
    EXPECT_EQ(db->writeKvFile("a.kvweb", TbDb::TbDbKvgVersion(0), nullptr, 0, 0, false, nullptr, nullptr), 0);
    EXPECT_FALSE(service.seen.has_value()) << "an empty model space has no extents";

    TbDbBlockTableRecord* model = nullptr;
    TbDbObject* opened = nullptr;
    ASSERT_EQ(Kv::tbdbOpenTbDbObject(opened, db->modelSpace(), TbDb::kForWrite, false), Kcad::eOk);
    model = static_cast<TbDbBlockTableRecord*>(opened);
    auto* box = new BoxEntity(TbGePoint3d(1, 2, 0), TbGePoint3d(4, 5, 0));
    ASSERT_EQ(model->appendAcDbEntity(box), Kcad::eOk);
    box->close();
    model->close();
    db->setModifyed(true);
    db->GetInteriorData()->SetDirtyState(0x0101);

    service.status = 2;
    EXPECT_EQ(db->writeKvFile("b.kvweb", TbDb::TbDbKvgVersion(0), nullptr, 0, 0, false, nullptr, nullptr), 2);
    EXPECT_TRUE(db->isModifyed()) << "a failed write saved nothing";
    service.status = 0;
    EXPECT_EQ(db->writeKvFile("b.kvweb", TbDb::TbDbKvgVersion(0), nullptr, 0, 0, false, nullptr, nullptr), 0);
    ASSERT_TRUE(service.seen.has_value());
    EXPECT_TRUE(service.seen->minPoint() == TbGePoint3d(1, 2, 0));
    EXPECT_TRUE(service.seen->maxPoint() == TbGePoint3d(4, 5, 0));
    EXPECT_FALSE(db->isModifyed());
    EXPECT_EQ(db->GetInteriorData()->GetDirtyState(), 0);
    EXPECT_EQ(service.writes, 3);
    IKvFile::Init(nullptr);
}

} // namespace
