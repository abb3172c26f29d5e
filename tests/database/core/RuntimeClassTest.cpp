#include "DbCoreTestSupport.h"

#include "database/core/ArxClassHierarchy.h"
#include "database/core/ArxData.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectIterator.h"
#include "database/core/TbRxDictionary.h"

#include <algorithm>
#include <list>
#include <string>
#include <vector>

namespace {

TbRxClass* named(const char* name)
{
    return Kv::ClassDictionaryAt(KvStringA(name));
}

// Every descriptor of the tree, root first, walked through the child and sibling links.
std::vector<TbRxClass*> allClasses()
{
    std::vector<TbRxClass*> out;
    std::vector<TbRxClass*> work { named("TbRxObject") };
    while (!work.empty()) {
        TbRxClass* cls = work.back();
        work.pop_back();
        out.push_back(cls);
        for (TbRxClass* child = cls->GetChild(); child != nullptr; child = child->GetSibling())
            work.push_back(child);
    }
    return out;
}

std::vector<std::string> namesWhere(bool (*test)(const TbRxClass*))
{
    std::vector<std::string> names;
    for (TbRxClass* cls : allClasses()) {
        if (test(cls))
            names.push_back(cls->name());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TbRxObject* makeMarker()
{
    return new TbRxDictionary();
}

} // namespace

using RuntimeClassTest = ArxRuntimeTest;

TEST_F(RuntimeClassTest, StartUpTableRegistersEveryClassWithItsValues)
{
    EXPECT_EQ(allClasses().size(), 85u) << "84 classes and the root";

    TbRxClass* insert = Kv::ClassDictionaryAt(short(46));
    ASSERT_NE(insert, nullptr);
    EXPECT_EQ(insert->name(), "TbDbBlockReference");
    EXPECT_EQ(insert->DXF0(), "INSERT");
    EXPECT_EQ(insert->App(), "图块");
    EXPECT_EQ(insert->GetParent()->name(), "TbDbEntity");
    EXPECT_EQ(insert->FileVar(), 500);
    EXPECT_EQ(insert->Var(), 201);
    EXPECT_EQ(insert->ProxyFlags(), 3071);
    EXPECT_EQ(insert->Version(), 1);
    EXPECT_TRUE(insert->IsSystemEntity());

    EXPECT_EQ(Kv::ClassDictionaryAt(short(44)), nullptr);
    EXPECT_EQ(Kv::ClassDictionaryAt(short(-2)), nullptr);

    TbRxClass* attribute = named("TbDbAttribute");
    ASSERT_NE(attribute, nullptr);
    EXPECT_EQ(attribute->DXF0(), "ATTDEF");
    EXPECT_EQ(attribute->GetFileId(), 41);
    EXPECT_EQ(named("TbDbAttributeDefinition")->GetFileId(), 42);

    TbRxClass* custom = named("TbDbCustomEntity");
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->GetFileId(), -2);
    EXPECT_FALSE(custom->IsSystemEntity());
    EXPECT_EQ(custom->DXF0(), "CUSTOMENTITY");
    EXPECT_EQ(custom->App(), "TbObject TbDbCustomEntity");

    EXPECT_EQ(named("TbDbDimension")->App(), "");
    EXPECT_EQ(named("TbDbLine")->App(), "直线");

    EXPECT_EQ(namesWhere([](const TbRxClass* c) { return c->isUpgrade(); }),
        (std::vector<std::string> { "TbDbHatch", "TbDbPolyline", "TbDbRasterImage", "TbDbSpatialFilter" }));
    EXPECT_EQ(namesWhere([](const TbRxClass* c) { return c->MarkerWord() != 0; }),
        (std::vector<std::string> { "TbDbRasterImage" }));
    EXPECT_EQ(named("TbDbRasterImage")->MarkerWord(), 1);
    EXPECT_EQ(namesWhere([](const TbRxClass* c) { return !c->IsSetModifyFlag(); }),
        (std::vector<std::string> { "TbDbSysVarUndoObject", "TbDbViewportTableRecord" }));

    for (const char* unregistered : { "TbDbDeepCloneFiler", "TbDbIdMapping", "TbDbObjectIterator" })
        EXPECT_EQ(named(unregistered), nullptr) << unregistered;
}

TEST_F(RuntimeClassTest, TreeOrderAndKindOf)
{
    std::vector<std::string> tables;
    for (TbRxClass* c = named("TbDbSymbolTable")->GetChild(); c != nullptr; c = c->GetSibling())
        tables.push_back(c->name());
    EXPECT_EQ(tables,
        (std::vector<std::string> { "TbDbBlockTable", "TbDbLayerTable", "TbDbLinetypeTable", "TbDbTextStyleTable",
            "TbDbAbstractViewTable", "TbDbRegAppTable", "TbDbDimStyleTable" }));
    TbRxClass* viewTable = named("TbDbAbstractViewTable");
    ASSERT_NE(viewTable->GetChild(), nullptr);
    EXPECT_EQ(viewTable->GetChild()->name(), "TbDbViewportTable");
    EXPECT_EQ(viewTable->GetChild()->GetSibling(), nullptr);

    TbRxClass* line = named("TbDbLine");
    for (const char* ancestor : { "TbDbLine", "TbDbCurve", "TbDbEntity", "TbDbObject", "TbRxObject" })
        EXPECT_TRUE(Kv::ClassDictionaryIsKindOf(named(ancestor), line)) << ancestor;
    EXPECT_FALSE(Kv::ClassDictionaryIsKindOf(named("TbDbText"), line));
    EXPECT_FALSE(Kv::ClassDictionaryIsKindOf(line, named("TbDbCurve")));
    EXPECT_FALSE(Kv::ClassDictionaryIsKindOf(line, nullptr));

    // Objects answer through their own class; an unregistered class is kind of nothing.
    TbDbDatabase database;
    EXPECT_EQ(database.isA(), named("TbDbDatabase"));
    EXPECT_TRUE(database.isKindOf("TbDbObject"));
    EXPECT_TRUE(database.isKindOf(TbRxObject::desc()));
    EXPECT_FALSE(database.isKindOf("TbDbLine"));
    EXPECT_FALSE(database.isKindOf("NoSuchClass"));
    EXPECT_FALSE(database.isKindOf(static_cast<const char*>(nullptr)));
    std::list<TbDbObjectId> ids;
    TbDbObjectIterator iterator(ids);
    EXPECT_EQ(iterator.isA(), nullptr);
    EXPECT_FALSE(iterator.isKindOf(TbRxObject::desc()));
}

TEST_F(RuntimeClassTest, ProtocolExtensions)
{
    TbRxClass* entity = named("TbDbEntity");
    TbRxClass* line = named("TbDbLine");
    TbRxClass* extClass = named("TbRxDictionary");
    TbRxDictionary first;
    TbRxDictionary second;

    EXPECT_EQ(entity->addX(extClass, &first), &first);
    EXPECT_EQ(entity->addX(extClass, &second), &first);
    EXPECT_EQ(line->queryX(extClass), &first);
    EXPECT_EQ(line->queryX(named("TbDbText")), nullptr);
    EXPECT_EQ(line->delX(extClass), nullptr);
    EXPECT_EQ(entity->delX(extClass), &first);
    EXPECT_EQ(line->queryX(extClass), nullptr);
}

TEST_F(RuntimeClassTest, RegistrationAndRemoval)
{
    ArxClassHierarchy* tree = ArxData::Instance()->classHierarchy;

    // A second registration keeps the first attributes; a missing parent registers nothing.
    EXPECT_EQ(Kv::innerNewTbRxClass(
                  KvStringA("TbDbLine"), KvStringA("TbDbEntity"), nullptr, "X", true, 90, nullptr, false, 1),
        named("TbDbLine"));
    EXPECT_EQ(named("TbDbLine")->GetFileId(), 33);
    EXPECT_EQ(Kv::ClassDictionaryAt(short(90)), nullptr);
    EXPECT_EQ(
        Kv::newTbRxClass(KvStringA("Orphan"), KvStringA("NoParent"), nullptr, nullptr, nullptr, false, 1), nullptr);
    EXPECT_EQ(named("Orphan"), nullptr);

    TbRxClass* outside
        = Kv::newTbRxClass(KvStringA("MyEntity"), KvStringA("TbDbCustomEntity"), nullptr, nullptr, nullptr, true, 1);
    ASSERT_NE(outside, nullptr);
    EXPECT_FALSE(outside->IsSystemEntity());
    EXPECT_EQ(outside->GetFileId(), -2);
    EXPECT_TRUE(outside->isDynamicRegen());
    EXPECT_EQ(outside->DXF0(), "");

    // Removing the dimension class releases the nine kinds below it with their file ids; the root
    // and a descriptor the tree does not own are left alone.
    const TbRxClass* dimension = named("TbDbDimension");
    tree->deleteTbRxClass(dimension);
    EXPECT_EQ(dimension, nullptr);
    for (short id = 51; id <= 60; ++id)
        EXPECT_EQ(Kv::ClassDictionaryAt(id), nullptr) << id;
    EXPECT_EQ(named("TbDbArcDimension"), nullptr);
    EXPECT_NE(named("TbDbPoint"), nullptr);
    EXPECT_EQ(allClasses().size(), 76u);

    const TbRxClass* root = tree->Root();
    tree->deleteTbRxClass(root);
    EXPECT_EQ(root, tree->Root());
    TbRxClass stray;
    const TbRxClass* strayPointer = &stray;
    tree->deleteTbRxClass(strayPointer);
    EXPECT_EQ(strayPointer, &stray);
    EXPECT_EQ(allClasses().size(), 76u);
}

TEST_F(RuntimeClassTest, CachedDescriptorsFollowTheTree)
{
    TbRxClass* before = TbDbDatabase::desc();
    ASSERT_NE(before, nullptr);

    // A released class is no longer answered.
    const TbRxClass* database = before;
    ArxData::Instance()->classHierarchy->deleteTbRxClass(database);
    EXPECT_EQ(TbDbDatabase::desc(), nullptr);

    // A restart registers every class again and every cache answers the new descriptors.
    Kv::UnInitArx();
    EXPECT_EQ(TbDbObject::desc(), nullptr);
    EXPECT_EQ(Kv::tbrxSysRegistry(), nullptr);
    Kv::InitArx();
    EXPECT_EQ(allClasses().size(), 85u);
    EXPECT_EQ(TbDbDatabase::desc(), named("TbDbDatabase"));
    EXPECT_EQ(TbDbObject::desc(), named("TbDbObject"));
    EXPECT_EQ(TbRxObject::desc(), named("TbRxObject"));
    EXPECT_EQ(TbRxDictionary::desc(), named("TbRxDictionary"));
    EXPECT_EQ(TbDbObject::desc()->GetParent(), TbRxObject::desc());
}

TEST(RuntimeClassStartTest, CreateFunctionsComeFromTheNameTable)
{
    // A row with a create column takes its class's function from the table; a row without one
    // makes nothing even when the table names a function for it.
    Kv::SetClassCreateFunction("TbDbObject", &makeMarker);
    Kv::InitArx();
    TbRxObject* made = named("TbDbHatch")->create();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->isA(), named("TbDbHatch"));
    delete made;
    EXPECT_EQ(named("TbDbObject")->create(), nullptr) << "its row has no create function";

    TbRxObject* dictionary = named("TbRxDictionary")->create();
    ASSERT_NE(dictionary, nullptr);
    EXPECT_EQ(dictionary->isA(), named("TbRxDictionary"));
    delete dictionary;
    Kv::UnInitArx();
    Kv::SetClassCreateFunction("TbDbObject", nullptr);
}

TEST_F(RuntimeClassTest, DictionaryOwnsWhatItHolds)
{
    TbRxDictionary* registry = Kv::tbrxSysRegistry();
    ASSERT_NE(registry, nullptr);
    auto* first = new TbRxDictionary();
    auto* second = new TbRxDictionary();
    EXPECT_EQ(registry->atPut("key", first), nullptr);
    EXPECT_TRUE(registry->has("key"));
    EXPECT_EQ(registry->atPut("key", first), nullptr) << "storing the same object again hands nothing back";
    EXPECT_EQ(registry->atPut("key", second), first);
    delete first;
    EXPECT_EQ(registry->at("key"), second);
    EXPECT_EQ(registry->atPut(nullptr, new TbRxDictionary()), nullptr);
    EXPECT_NE(registry->at(""), nullptr);
    EXPECT_FALSE(registry->has("other"));
    // The registry deletes what it still holds when the runtime stops (LeakSanitizer).
}
