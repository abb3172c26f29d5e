#include "ConversionRoadTestSupport.h"

#include "conversion/KvOdString.h"
#include "database/curves/TbDbPolyline.h"
#include "database/entities/TbDbLine.h"
#include "database/entities/TbDbProxyEntity.h"
#include "database/entities/TbDbProxyEntityImp.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbFace.h"
#include "kit/db/OdDbMLeader.h"
#include "kit/db/OdDbProxyEntity.h"
#include "kit/db/OdDbSymbolTableIterator.h"

#include <filesystem>
#include <functional>
#include <list>
#include <string>

namespace {

class ProxyCorpusTest : public ConversionRoadTest {
protected:
    // The drawing read into the engine, or false when the shared drawings are absent.
    bool readCorpus(const char* name)
    {
        const std::filesystem::path path = std::filesystem::path(KV_CORPUS_DIR) / name;
        if (std::string(KV_CORPUS_DIR).empty() || !std::filesystem::exists(path))
            return false;
        odDatabase = readDxfFile(path, &services());
        database = std::make_unique<TbDbDatabase>();
        EXPECT_TRUE(read());
        return true;
    }

    // Calls visit with every entity of every kit block record.
    void forEachKitEntity(const std::function<void(OdDbEntity*)>& visit)
    {
        OdDbBlockTablePtr table = odDatabase->getBlockTableId().safeOpenObject();
        for (OdDbSymbolTableIteratorPtr records = table->newIterator(); !records->done(); records->step()) {
            OdDbBlockTableRecordPtr record = records->getRecordId().safeOpenObject();
            for (OdDbObjectIteratorPtr it = record->newIterator(); !it->done(); it->step()) {
                OdDbEntityPtr entity = it->entity();
                if (!entity.isNull())
                    visit(entity.get());
            }
        }
    }

    // The engine proxy made from the kit entity with the entities it holds; false when none.
    bool proxyOf(OdDbEntity* entity, std::list<TbDbObjectId>& held, std::string* className = nullptr)
    {
        EngineObject<TbDbProxyEntity> proxy(engineIdOf(OdUInt64(entity->objectId().getHandle())));
        if (!proxy.isA())
            return false;
        proxy->proxyImp()->GetEnttityIds(held);
        if (className != nullptr)
            *className = proxy->proxyImp()->OdOriginalClassName();
        return true;
    }
};

} // namespace

TEST_F(ProxyCorpusTest, ProxyEntitiesFacesAndMultileadersBecomeEngineProxies)
{
    if (!readCorpus("libredwg/r14/Leader.dxf"))
        GTEST_SKIP() << "the shared drawings are absent";
    int proxies = 0;
    forEachKitEntity([&](OdDbEntity* entity) {
        OdDbProxyEntityPtr kit = OdDbProxyEntity::cast(entity);
        if (kit.isNull())
            return;
        ++proxies;
        std::list<TbDbObjectId> held;
        std::string className;
        ASSERT_TRUE(proxyOf(entity, held, &className));
        EXPECT_EQ(className, std::string(KvOdString(kit->originalClassName())));
        EXPECT_FALSE(className.empty());
        EXPECT_FALSE(held.empty());
    });
    EXPECT_EQ(proxies, 1);

    ASSERT_TRUE(readCorpus("libredwg/2000/entities-3d.dxf"));
    int faces = 0;
    forEachKitEntity([&](OdDbEntity* entity) {
        if (entity->isA() != OdDbFace::desc())
            return;
        ++faces;
        std::list<TbDbObjectId> held;
        ASSERT_TRUE(proxyOf(entity, held));
        const OdDbFacePtr face = OdDbFace::cast(entity);
        int visible = 0;
        for (int i = 0; i < 4; ++i) {
            OdGePoint3d from;
            OdGePoint3d to;
            face->getVertexAt(i, from);
            face->getVertexAt((i + 1) % 4, to);
            visible += face->isEdgeVisibleAt(i) && !from.isEqualTo(to) ? 1 : 0;
        }
        EXPECT_EQ(held.size(), size_t(visible));
        for (const TbDbObjectId& id : held)
            EXPECT_TRUE(EngineObject<TbDbLine>(id).isA());
    });
    EXPECT_GT(faces, 0);

    for (const char* name : { "libredwg/2000/Leader.dxf", "libredwg/2018/Leader.dxf" }) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(readCorpus(name));
        int leaders = 0;
        forEachKitEntity([&](OdDbEntity* entity) {
            if (OdDbMLeader::cast(entity).isNull())
                return;
            ++leaders;
            std::list<TbDbObjectId> held;
            EXPECT_TRUE(proxyOf(entity, held));
        });
        EXPECT_GT(leaders, 0);
    }
}
