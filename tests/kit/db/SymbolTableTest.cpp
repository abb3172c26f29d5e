#include "DbTestSupport.h"

#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/db/OdDbLinetypeTable.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/db/OdDbTextStyleTable.h"
#include "kit/db/OdDbViewportTable.h"
#include "kit/runtime/OdError.h"

#include <gtest/gtest.h>

namespace {

OdDbObjectId addLayer(OdDbDatabase* db, const OdString& name)
{
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(name);
    return layers->add(layer);
}

OdString addBlock(OdDbDatabase* db, const OdString& name)
{
    OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(name);
    blocks->add(block);
    return block->getName();
}

} // namespace

TEST(SymbolTable, LookupIgnoresCase)
{
    OdDbDatabasePtr db = newTestDatabase();
    const OdDbObjectId walls = addLayer(db, L"Walls-Ext");
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject();
    for (const wchar_t* name : { L"Walls-Ext", L"WALLS-EXT", L"walls-ext", L"wAlLs-eXt" })
        EXPECT_EQ(layers->getAt(name), walls) << OdString(name).c_str();
    EXPECT_TRUE(layers->getAt(L"Walls").isNull());
    EXPECT_TRUE(layers->has(walls));
    EXPECT_EQ(layers->getAt(L"WALLS-EXT", OdDb::kForRead)->getName(), OdString(L"Walls-Ext"));
    // Non-ASCII letters fold too.
    const OdDbObjectId umlaut = addLayer(db, L"Straße-Ä");
    EXPECT_EQ(layers->getAt(L"STRASSE-Ä"), OdDbObjectId());
    EXPECT_EQ(layers->getAt(L"straße-ä"), umlaut);
}

TEST(SymbolTable, AnonymousAndPaperSpaceNames)
{
    OdDbDatabasePtr db = newTestDatabase();
    const OdString u1 = addBlock(db, L"*U");
    const OdString u2 = addBlock(db, L"*U");
    const OdString u3 = addBlock(db, L"*u");
    EXPECT_EQ(u1.left(2), OdString(L"*U"));
    EXPECT_GT(u1.getLength(), 2);
    EXPECT_NE(u1, u2);
    EXPECT_NE(u2, u3);
    EXPECT_NE(u1, u3);
    EXPECT_EQ(addBlock(db, L"*D").left(2), OdString(L"*D"));
    EXPECT_EQ(addBlock(db, L"*Paper_Space"), OdString(L"*Paper_Space0"));
    EXPECT_EQ(addBlock(db, L"*Paper_Space"), OdString(L"*Paper_Space1"));
    EXPECT_EQ(addBlock(db, L"*U12"), OdString(L"*U12")); // a full anonymous name is kept
    EXPECT_THROW(addBlock(db, L"*U12"), OdError);
}

TEST(SymbolTable, NamesTheRulesRefuseThrow)
{
    OdDbDatabasePtr db = newTestDatabase();
    const wchar_t* invalid[] = { L"", L"a<b", L"a>b", L"a/b", L"a\\b", L"a\"b", L"a:b", L"a;b", L"a?b", L"a*b", L"a,b",
        L"a=b", L"a`b", L"tab\there", L"|lead", L"trail|" };
    for (const wchar_t* name : invalid) {
        OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
        try {
            layer->setName(name);
            ADD_FAILURE() << "accepted: " << OdString(name).c_str();
        } catch (const OdError& e) {
            EXPECT_EQ(e.code(), eInvalidSymbolTableName);
        }
    }
    for (const wchar_t* name : { L"Walls ext", L"XREF|Walls", L"$-_%#~", L"墙体" })
        EXPECT_NO_THROW(addLayer(db, name)) << OdString(name).c_str();
    // A name in use, by add and by rename.
    EXPECT_THROW(addLayer(db, L"walls EXT"), OdError);
    OdDbLayerTableRecordPtr layer = addLayer(db, L"Doors").safeOpenObject(OdDb::kForWrite);
    try {
        layer->setName(L"WALLS EXT");
        FAIL();
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eDuplicateRecordName);
    }
    layer->setName(L"DOORS"); // its own name in another case
    layer->setName(L"Windows");
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject();
    EXPECT_EQ(layers->getAt(L"windows"), layer->objectId());
    EXPECT_TRUE(layers->getAt(L"doors").isNull());
}

TEST(SymbolTable, AddChecksRecordClassAndOwner)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLinetypeTableRecordPtr linetype = OdDbLinetypeTableRecord::createObject();
    linetype->setName(L"Dashed");
    EXPECT_THROW(layers->add(linetype), OdError);
    // A record already in the database without owner is taken.
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(L"Early");
    const OdDbObjectId id = db->addOdDbObject(layer);
    EXPECT_EQ(layers->add(layer), id);
    EXPECT_EQ(layer->ownerId(), layers->objectId());
    EXPECT_THROW(layers->add(layer), OdError);
}

TEST(SymbolTable, IteratorsSkipErasedRecords)
{
    OdDbDatabasePtr db = newTestDatabase();
    const OdDbObjectId a = addLayer(db, L"A");
    const OdDbObjectId b = addLayer(db, L"B");
    const OdDbObjectId c = addLayer(db, L"C");
    b.safeOpenObject(OdDb::kForWrite)->erase();
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject();

    auto walk = [&](bool forward, bool skipDeleted) {
        OdDbObjectIdArray ids;
        OdDbSymbolTableIteratorPtr it = layers->newIterator(forward, skipDeleted);
        for (; !it->done(); it->step(forward, skipDeleted))
            ids.append(it->getRecordId());
        return ids;
    };
    EXPECT_EQ(walk(true, true), (OdDbObjectIdArray { db->getLayerZeroId(), a, c }));
    EXPECT_EQ(walk(false, true), (OdDbObjectIdArray { c, a, db->getLayerZeroId() }));
    EXPECT_EQ(walk(true, false), (OdDbObjectIdArray { db->getLayerZeroId(), a, b, c }));

    EXPECT_TRUE(layers->getAt(L"B").isNull());
    EXPECT_EQ(layers->getAt(L"B", true), b);
    // The name of an erased record is free again.
    const OdDbObjectId b2 = addLayer(db, L"B");
    EXPECT_EQ(layers->getAt(L"B"), b2);
    EXPECT_EQ(layers->getAt(L"B", true), b2);
}

TEST(SymbolTable, ViewportTableKeepsSeveralActiveRecords)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbViewportTablePtr viewports = db->getViewportTableId().safeOpenObject(OdDb::kForWrite);
    OdDbViewportTableRecordPtr tile = OdDbViewportTableRecord::createObject();
    tile->setName(L"*Active");
    EXPECT_NO_THROW(viewports->add(tile));
    OdDbViewportTableRecordPtr named = OdDbViewportTableRecord::createObject();
    named->setName(L"*U");
    viewports->add(named);
    EXPECT_NE(named->getName(), OdString(L"*U"));
    EXPECT_THROW(tile->setHeight(0.0), OdError);
    EXPECT_THROW(tile->setGridMajor(0), OdError);
}

// Shape files are added without a name, any number of them; a text style without a name is refused.
TEST(SymbolTable, TextStyleTableKeepsShapeFilesWithoutName)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbTextStyleTablePtr styles = db->getTextStyleTableId().safeOpenObject(OdDb::kForWrite);
    OdDbObjectIdArray added;
    for (const wchar_t* file : { L"ltypeshp.shx", L"symbols.shx" }) {
        OdDbTextStyleTableRecordPtr shapes = OdDbTextStyleTableRecord::createObject();
        shapes->setIsShapeFile(true);
        shapes->setFileName(file);
        ASSERT_NO_THROW(added.append(styles->add(shapes))) << OdString(file).c_str();
        EXPECT_TRUE(shapes->getName().isEmpty());
    }
    EXPECT_NE(added[0], added[1]);
    OdDbTextStyleTableRecordPtr text = OdDbTextStyleTableRecord::createObject();
    try {
        styles->add(text);
        ADD_FAILURE() << "a text style without a name was added";
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eInvalidSymbolTableName);
    }
    // Other tables keep no record without a name.
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    EXPECT_THROW(layers->add(OdDbLayerTableRecord::createObject()), OdError);
}

TEST(BlockTableRecord, EntitiesInOrderAndAlreadyAddedEntities)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbBlockTableRecordPtr modelSpace = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    const OdDbObjectId a = appendTestLine(db);
    // An entity put in the database without owner first, as a converter does.
    DbTestLinePtr line = DbTestLine::createObject();
    const OdDbObjectId b = db->addOdDbObject(line, OdDbObjectId::kNull, OdDbHandle(0x4242));
    EXPECT_EQ(modelSpace->appendOdDbEntity(line), b);
    EXPECT_EQ(line->ownerId(), modelSpace->objectId());
    EXPECT_EQ(b.getHandle().value(), 0x4242u);
    const OdDbObjectId c = appendTestLine(db);
    OdDbBlockTableRecordPtr paperSpace = db->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
    EXPECT_THROW(paperSpace->appendOdDbEntity(line), OdError);

    c.safeOpenObject(OdDb::kForWrite)->erase();
    OdDbObjectIdArray ids;
    for (OdDbObjectIteratorPtr it = modelSpace->newIterator(); !it->done(); it->step())
        ids.append(it->objectId());
    EXPECT_EQ(ids, (OdDbObjectIdArray { a, b }));
    OdDbObjectIteratorPtr back = modelSpace->newIterator(false, false);
    EXPECT_EQ(back->objectId(), c);
    EXPECT_EQ(back->entity(OdDb::kForRead, true)->objectId(), c);
    EXPECT_TRUE(back->entity().isNull());

    OdDbBlockTableRecordPtr orphan = OdDbBlockTableRecord::createObject();
    EXPECT_THROW(orphan->appendOdDbEntity(DbTestLine::createObject()), OdError);
    EXPECT_FALSE(modelSpace->hasAttributeDefinitions());
    EXPECT_FALSE(modelSpace->isAnonymous());
    EXPECT_FALSE(modelSpace->blockBeginId().isNull());
    EXPECT_FALSE(modelSpace->blockEndId().isNull());
}
