#include "ConversionRoadTestSupport.h"

#include "conversion/CSetObjectHandle.h"
#include "conversion/CreatorKvCustomEntity.h"
#include "conversion/KvDrawCustomEntityFiler.h"
#include "conversion/KvOdString.h"
#include "kit/runtime/OdResBuf.h"
#include "database/core/KvTbut.h"
#include "database/core/resbuf.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbCustomEntity.h"
#include "database/entities/TbDbLine.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbRegAppTable.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// A custom entity class of the tests: a count, that many integers, an id and, when asked, a
// binary chunk or an item extended data cannot hold.
class ProbeEntity : public TbDbCustomEntity {
    TB_DECLARE_MEMBERS(ProbeEntity)

public:
    std::vector<int> values;
    TbDbObjectId pointer;
    std::string chunk;
    bool temporary = false;

    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override
    {
        filer->writeInt(int(values.size()));
        for (int value : values)
            filer->writeInt(value);
        filer->writeSoftPointerId(TbDbSoftPointerId(pointer));
        if (!chunk.empty()) {
            tds_binary bytes;
            bytes.clen = uint32_t(chunk.size());
            bytes.buf = const_cast<char*>(chunk.data());
            filer->writeBChunk(bytes);
        }
        if (temporary)
            static_cast<TbDbDwgFilerImplement*>(filer)->writeTempObject(new TbDbLine());
        return Kcad::eOk;
    }
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override
    {
        int count = 0;
        Kcad::ErrorStatus status = filer->readInt(&count);
        if (status != Kcad::eOk)
            return status;
        if (count < 0 || count > 1000)
            return Kcad::eBadStoredData;
        values.assign(size_t(count), 0);
        for (int& value : values) {
            if ((status = filer->readInt(&value)) != Kcad::eOk)
                return status;
        }
        TbDbSoftPointerId id;
        if ((status = filer->readSoftPointerId(&id)) != Kcad::eOk)
            return status;
        pointer = id;
        tds_binary bytes;
        if (filer->readBChunk(&bytes) == Kcad::eOk && bytes.buf != nullptr) {
            chunk.assign(bytes.buf, bytes.clen);
            delete[] bytes.buf;
        }
        return Kcad::eOk;
    }
};

TB_DEFINE_MEMBERS(ProbeEntity)

TbRxObject* makeProbeEntity()
{
    return new ProbeEntity();
}

// A custom entity that writes no fields at all.
class SilentEntity : public TbDbCustomEntity {
    TB_DECLARE_MEMBERS(SilentEntity)

public:
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler*) const override { return Kcad::eOk; }
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler*) override { return Kcad::eOk; }
};

TB_DEFINE_MEMBERS(SilentEntity)

TbRxObject* makeSilentEntity()
{
    return new SilentEntity();
}

class CreatorKvCustomEntityTest : public ConversionRoadTest {
protected:
    void SetUp() override
    {
        ConversionRoadTest::SetUp();
        Kv::newTbRxClass(KvStringA("ProbeEntity"), KvStringA("TbDbCustomEntity"), &makeProbeEntity, "", "", false, 1);
        Kv::newTbRxClass(
            KvStringA("SilentEntity"), KvStringA("TbDbCustomEntity"), &makeSilentEntity, "", "", false, 1);
    }

    // A custom entity in the engine model space with one preview line; answers its handle.
    uint64_t addCustom(TbDbCustomEntity* entity, bool withPreview = true)
    {
        const TbDbObjectId id = addToEngineModelSpace(entity);
        if (withPreview) {
            auto* line = new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(4, 2, 0));
            TbDbObjectId lineId;
            EXPECT_EQ(database->addTbDbObject(lineId, line), Kcad::eOk);
            line->close();
            EngineObject<TbDbCustomEntity> open(id, TbDb::kForWrite);
            std::list<TbDbObjectId> ids { lineId };
            open->SetInnerListId(&ids);
        }
        EngineObject<TbDbCustomEntity> open(id);
        return handleOf(open.get());
    }

    static std::vector<int> counting(int count)
    {
        std::vector<int> values;
        for (int i = 0; i < count; ++i)
            values.push_back(i * 3);
        return values;
    }

    // The names and item counts of the extended-data groups of a kit object.
    static std::vector<std::pair<std::string, int>> groupsOf(const OdDbObject* object)
    {
        std::vector<std::pair<std::string, int>> groups;
        for (OdResBufPtr node = object->xData(); !node.isNull(); node = node->next()) {
            if (node->restype() == 1001)
                groups.emplace_back(std::string(KvOdString(node->getString())), 0);
            else if (!groups.empty())
                ++groups.back().second;
        }
        return groups;
    }

    // Reads the kit database (the one just written) into a new engine database.
    void readBack()
    {
        database = std::make_unique<TbDbDatabase>();
        ASSERT_TRUE(read());
    }
};

} // namespace

TEST_F(CreatorKvCustomEntityTest, FieldsCrossInGroupsOfThirtyAndComeBack)
{
    // 1 count + 63 values + 1 id = 65 items.
    auto* probe = new ProbeEntity();
    probe->values = counting(63);
    probe->pointer = database->clayer();
    probe->chunk = std::string("\x01\x00\x02", 3);
    uint64_t layerHandle = 0;
    {
        EngineObject<TbDbObject> layer(database->clayer());
        layerHandle = handleOf(layer.get());
    }
    const uint64_t handle = addCustom(probe);

    const std::vector<OdDbEntityPtr> written = writeBack();
    ASSERT_EQ(written.size(), 1u);
    OdDbBlockReferencePtr insert = OdDbBlockReference::cast(written[0]);
    ASSERT_FALSE(insert.isNull());
    EXPECT_EQ(OdUInt64(insert->objectId().getHandle()), handle);
    const std::vector<OdDbEntityPtr> preview = kitEntities(insert->blockTableRecord());
    ASSERT_EQ(preview.size(), 1u);
    EXPECT_FALSE(OdDbLine::cast(preview[0]).isNull());
    EXPECT_EQ(insert->position(), OdGePoint3d(2, 1, 0));
    // 65 items and the chunk.
    const std::vector<std::pair<std::string, int>> expected = { { "DIZODADA_CUSTOM_ENTITY_CLASSNAME", 1 },
        { "VADAZARO_DEZODI_ROZOVA_VEZI", 30 }, { "VADAZARO_DEZODI_ROZOVA_VEZI1", 30 },
        { "VADAZARO_DEZODI_ROZOVA_VEZI2", 6 } };
    EXPECT_EQ(groupsOf(insert.get()), expected);
    OdDbRegAppTablePtr apps = odDatabase->getRegAppTableId().safeOpenObject();
    for (const auto& [name, count] : expected)
        EXPECT_TRUE(apps->has(OdString(name.c_str(), CP_UTF_8))) << name;

    readBack();
    EngineObject<ProbeEntity> back(engineIdOf(handle));
    ASSERT_TRUE(back.isA());
    EXPECT_EQ(back->values, counting(63));
    EXPECT_EQ(back->pointer, engineIdOf(layerHandle));
    EXPECT_FALSE(back->pointer.isNull());
    EXPECT_EQ(back->chunk, std::string("\x01\x00\x02", 3));
    // No tag stays on the engine entity.
    resbuf* xdata = back->xData(nullptr);
    EXPECT_EQ(xdata, nullptr);
    Kv::tbutRelRb(xdata);
}

// Damaged or foreign tags: each insert reads as an ordinary block reference.
TEST_F(CreatorKvCustomEntityTest, InsertsWithoutUsableDataStayBlockReferences)
{
    auto* probe = new ProbeEntity();
    probe->values = counting(63);
    const uint64_t handle = addCustom(probe);
    std::vector<std::function<void(OdDbBlockReference*)>> damages = {
        // The first numbered group missing: the data ends short.
        [](OdDbBlockReference* insert) {
            OdResBufPtr group = OdResBuf::newRb(1001);
            group->setString(L"VADAZARO_DEZODI_ROZOVA_VEZI1");
            insert->setXData(group.get());
        },
        // No class part.
        [](OdDbBlockReference* insert) {
            OdResBufPtr group = OdResBuf::newRb(1001);
            group->setString(L"DIZODADA_CUSTOM_ENTITY_CLASSNAME");
            insert->setXData(group.get());
        },
    };
    for (const wchar_t* name : { L"NoSuchClass", L"TbDbLine", L"TbDbDictionary", L"TbDbCustomEntity" }) {
        damages.push_back([name](OdDbBlockReference* insert) {
            OdResBufPtr group = OdResBuf::newRb(1001);
            group->setString(L"DIZODADA_CUSTOM_ENTITY_CLASSNAME");
            OdResBufPtr text = OdResBuf::newRb(1000);
            text->setString(name);
            group->setNext(text);
            insert->setXData(group.get());
        });
    }
    std::unique_ptr<TbDbDatabase> source = std::move(database);
    for (size_t i = 0; i < damages.size(); ++i) {
        SCOPED_TRACE(i);
        database = std::move(source);
        std::vector<OdDbEntityPtr> written = writeBack();
        source = std::move(database);
        ASSERT_EQ(written.size(), 1u);
        {
            OdDbBlockReferencePtr insert = written[0]->objectId().safeOpenObject(OdDb::kForWrite);
            damages[i](insert.get());
        }
        written.clear();
        readBack();
        EngineObject<TbDbEntity> back(engineIdOf(handle));
        ASSERT_TRUE(back.isA());
        EXPECT_EQ(back->isA(), TbDbBlockReference::desc());
    }
    database = std::move(source);
}

TEST_F(CreatorKvCustomEntityTest, EntityOfNoFieldsComesBackAsItself)
{
    const uint64_t handle = addCustom(new SilentEntity());
    const std::vector<OdDbEntityPtr> written = writeBack();
    ASSERT_EQ(written.size(), 1u);
    readBack();
    EngineObject<TbDbEntity> back(engineIdOf(handle));
    ASSERT_TRUE(back.isA());
    EXPECT_EQ(back->isA(), SilentEntity::desc());
}

TEST_F(CreatorKvCustomEntityTest, WithoutPreviewOrWithItemsExtendedDataCannotHold)
{
    auto* bare = new ProbeEntity();
    addCustom(bare, false);
    auto* temporary = new ProbeEntity();
    temporary->temporary = true;
    addCustom(temporary);
    kvtest::LogCapture capture;
    const std::vector<OdDbEntityPtr> written = writeBack();
    const std::string log = capture.finish();
    // The entity without preview is not written; the other is its preview block without data.
    ASSERT_EQ(written.size(), 1u);
    EXPECT_FALSE(OdDbBlockReference::cast(written[0]).isNull());
    EXPECT_TRUE(groupsOf(written[0].get()).empty());
    EXPECT_NE(kvtest::lineWith(log,
                  "its data is not written, only its preview: a value of group code -8500 has no "
                  "place in extended data"),
        "")
        << log;
}

TEST_F(CreatorKvCustomEntityTest, IdsCrossAsHandleTexts)
{
    auto* line = new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0));
    {
        CSetObjectHandle guard(line, OdDbHandle(OdUInt64(0x1A2)), database.get(), nullptr);
        addToEngineModelSpace(line);
    }
    const TbDbObjectId lineId = engineIdOf(0x1A2);
    ASSERT_FALSE(lineId.isNull());
    KvDrawCustomEntityFiler filer;
    filer.writeSoftPointerId(TbDbSoftPointerId(lineId));
    filer.writeInt(7);
    filer.writeObjectId(TbDbObjectId::kNull);
    filer.RelpaceIdToHandle();
    std::vector<std::pair<int, std::string>> items;
    for (const resbuf* node = filer.GetData(); node != nullptr; node = node->next)
        items.emplace_back(node->restype, node->restype == 1000 ? node->value.rstring : "");
    const std::vector<std::pair<int, std::string>> expected
        = { { 1000, "KorvelHandleSPId1a2" }, { 1070, "" }, { 1000, "KorvelHandleRTId" } };
    EXPECT_EQ(items, expected);

    filer.RelpaceHandleToId(database.get(), nullptr);
    filer.seek(0, 0);
    TbDbSoftPointerId pointer;
    int seven = 0;
    TbDbObjectId none;
    EXPECT_EQ(filer.readSoftPointerId(&pointer), Kcad::eOk);
    EXPECT_EQ(TbDbObjectId(pointer), lineId);
    EXPECT_EQ(filer.readInt(&seven), Kcad::eOk);
    EXPECT_EQ(seven, 7);
    EXPECT_EQ(filer.GetData()->next->next->restype, -8000);
    EXPECT_EQ(filer.readObjectId(none), Kcad::eOk);
    EXPECT_TRUE(none.isNull());
    // Past the end and of the wrong kind, reads fail.
    EXPECT_EQ(filer.readInt(&seven), Kcad::eBadStoredData);
    filer.seek(0, 0);
    double real = 0;
    EXPECT_EQ(filer.readDouble(&real), Kcad::eBadStoredData);
}

TEST_F(CreatorKvCustomEntityTest, RemovingCustomDataKeepsOtherApplications)
{
    resbuf* chain = Kv::tbutBuildList(1001, "ACAD", 1000, "keep", 1001, "DIZODADA_CUSTOM_ENTITY_CLASSNAME", 1000,
        "ProbeEntity", 1001, "VADAZARO_DEZODI_ROZOVA_VEZI", 1070, 1, 1001, "VADAZARO_DEZODI_ROZOVA_VEZI1", 1070, 2,
        1001, "VADAZARO_DEZODI_ROZOVA_VEZIX", 1070, 3, 0);
    resbuf* left = CreatorKvCustomEntity::RemoveCustomEntityData(chain);
    std::vector<std::string> names;
    int nodes = 0;
    for (const resbuf* node = left; node != nullptr; node = node->next, ++nodes) {
        if (node->restype == 1001)
            names.push_back(node->value.rstring);
    }
    EXPECT_EQ(names, (std::vector<std::string> { "ACAD", "VADAZARO_DEZODI_ROZOVA_VEZIX" }));
    EXPECT_EQ(nodes, 4);
    Kv::tbutRelRb(left);
    EXPECT_EQ(CreatorKvCustomEntity::RemoveCustomEntityData(nullptr), nullptr);
}
