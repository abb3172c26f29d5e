/*
 * Tests the proxy entity, which stands for a group of entities that it owns by id. The fixture
 * puts a proxy into model space first and then adds the parts to it, since adding is refused
 * outside a database. Extents, drawing, exploding and colouring are checked through the parts they
 * reach. Further tests switch the proxy to its custom and system data states, where it has no
 * inner list, and check what a clone takes along.
 */
#include "EntityTestSupport.h"
#include "GiRecorder.h"

#include "database/core/TbDbObjectPointer.h"
#include "database/core/resbuf.h"
#include "database/core/KvTbut.h"
#include "database/entities/TbDbExtents.h"
#include "database/entities/TbDbLine.h"
#include "database/entities/TbDbProxyEntity.h"
#include "database/entities/TbDbProxyEntityImp.h"

#include <cstdlib>

namespace {

// Stands in for a circle of radius 1 about (20, 0, 0): only its extents are needed.
class DiscEntity : public TbDbEntity {
public:
    // The box is fixed and there is no transform of its own here, so the disc stays in place when
    // a proxy is moved; the extents test relies on that.
    Kcad::ErrorStatus getGeomExtents(TbDbExtents& box, bool) const override
    {
        box.set(TbGePoint3d(19, -1, 0), TbGePoint3d(21, 1, 0));
        return Kcad::eOk;
    }
};

class ProxyEntityTest : public EntityTest {
protected:
    // A proxy in model space owning the given entities; its id.
    TbDbObjectId proxyOwning(const std::vector<TbDbEntity*>& parts)
    {
        // The proxy must be in the database before the first AddEnt, which otherwise returns
        // eNotInDatabase.
        const TbDbObjectId id = append(new TbDbProxyEntity());
        auto* proxy = open<TbDbProxyEntity>(id, TbDb::kForWrite);
        for (TbDbEntity* part : parts) {
            EXPECT_EQ(proxy->proxyImp()->AddEnt(part), Kcad::eOk);
            // AddEnt leaves the part open, so it is closed here; later opens by id in the tests
            // depend on it.
            part->close();
        }
        proxy->close();
        return id;
    }

    std::list<TbDbObjectId> partsOf(TbDbObjectId proxyId)
    {
        TbDbObjectPointer<TbDbProxyEntity> proxy(proxyId, TbDb::kForRead);
        // The ids are returned as a list of their own, so callers can walk the parts after the
        // proxy has been let go.
        std::list<TbDbObjectId> ids;
        proxy->proxyImp()->GetEnttityIds(ids);
        return ids;
    }
};

} // namespace

TEST_F(ProxyEntityTest, ANewProxy)
{
    TbDbProxyEntity proxy;
    TbDbProxyEntityImp* imp = proxy.proxyImp();
    EXPECT_EQ(imp->GetProxyState(), TbDbProxyEntityImp::kProxy);
    // Both variables start with values unlike the expected ones, so the checks show that
    // GetProxyClass really writes an empty name and 43.
    KvStringA name("x");
    short number = 0;
    imp->GetProxyClass(name, number);
    EXPECT_EQ(number, 43);
    EXPECT_TRUE(name.empty());
    EXPECT_STREQ(imp->OdOriginalClassName(), "");
    ASSERT_NE(proxy.GetInnerListId(), nullptr);
    EXPECT_TRUE(proxy.GetInnerListId()->empty());
    EXPECT_STREQ(proxy.isA()->name().c_str(), "TbDbProxyEntity");
    EXPECT_EQ(proxy.isA()->GetFileId(), 43);
    EXPECT_STREQ(proxy.isA()->DXF0().c_str(), "ACAD_PROXY_ENTITY");

    imp->setOdOriginalClassName("AcDbFoo");
    EXPECT_STREQ(imp->OdOriginalClassName(), "AcDbFoo");
    imp->setOdOriginalClassName("");
    EXPECT_STREQ(imp->OdOriginalClassName(), "");
    // The name is set again before the null call; otherwise the empty result could be left over
    // from the call with an empty string.
    imp->setOdOriginalClassName("AcDbFoo");
    imp->setOdOriginalClassName(nullptr);
    EXPECT_STREQ(imp->OdOriginalClassName(), "");

    // A negative number must come back as it was given, without being clamped or made unsigned.
    imp->SetProxyClass(KvStringA("KvCustomThing"), -2);
    imp->GetProxyClass(name, number);
    EXPECT_EQ(name, KvStringA("KvCustomThing"));
    EXPECT_EQ(number, -2);

    // Outside a database nothing can be added; the entity stays the caller's.
    TbDbLine line;
    EXPECT_EQ(imp->AddEnt(&line), Kcad::eNotInDatabase);
    EXPECT_TRUE(line.objectId().isNull());
    EXPECT_TRUE(proxy.GetInnerListId()->empty());
}

TEST_F(ProxyEntityTest, ExtentsAreThoseOfTheParts)
{
    const TbDbObjectId empty = proxyOwning({});
    TbDbExtents box;
    // Without parts there is no box to form, which is reported as an error and not as an empty
    // box.
    EXPECT_EQ(TbDbObjectPointer<TbDbProxyEntity>(empty, TbDb::kForRead)->getGeomExtents(box), Kcad::eNotApplicable);

    const TbDbObjectId id = proxyOwning({ new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(10, 0, 0)), new DiscEntity() });
    for (const TbDbObjectId& part : partsOf(id)) {
        TbDbObjectPointer<TbDbEntity> entity(part, TbDb::kForRead);
        EXPECT_EQ(entity->ownerId(), id);
    }
    {
        TbDbObjectPointer<TbDbProxyEntity> proxy(id, TbDb::kForRead);
        ASSERT_EQ(proxy->getGeomExtents(box), Kcad::eOk);
        // The line covers x 0 to 10 at y 0 and the disc x 19 to 21, y -1 to 1; together they span
        // (0, -1) to (21, 1).
        EXPECT_EQ(box.minPoint(), TbGePoint3d(0, -1, 0));
        EXPECT_EQ(box.maxPoint(), TbGePoint3d(21, 1, 0));
    }
    // Moving the parts through the proxy moves its extents, also when the kept box is asked for.
    {
        // The line moves to y = 5 while the disc keeps y -1 to 1, so the joint box now runs from
        // -1 to 5 in y. A box remembered from before the move would still end at 1.
        TbDbObjectPointer<TbDbProxyEntity> proxy(id, TbDb::kForWrite);
        EXPECT_EQ(proxy->transformBy(TbGeMatrix3d::translation(TbGeVector3d(0, 5, 0))), Kcad::eOk);
        ASSERT_EQ(proxy->getGeomExtents(box, true), Kcad::eOk);
        EXPECT_EQ(box.minPoint(), TbGePoint3d(0, -1, 0)); // the disc stands still: it does not transform
        EXPECT_EQ(box.maxPoint(), TbGePoint3d(21, 5, 0));
    }
}

TEST_F(ProxyEntityTest, DrawingExplodingAndColouringVisitTheParts)
{
    const TbDbObjectId id = proxyOwning({ new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0)),
        new TbDbLine(TbGePoint3d(2, 0, 0), TbGePoint3d(3, 0, 0)), new TbDbLine(TbGePoint3d(4, 0, 0), TbGePoint3d(5, 0, 0)) });
    RecordingWorldDraw draw;
    {
        TbDbObjectPointer<TbDbProxyEntity> proxy(id, TbDb::kForRead);
        EXPECT_TRUE(proxy->worldDraw(&draw));
        TbArray<void*> pieces;
        EXPECT_EQ(proxy->explode(pieces), Kcad::eOk);
        ASSERT_EQ(pieces.length(), 3);
        for (int i = 0; i < 3; ++i) {
            // The pieces belong to no database, so the caller must delete them; the unique_ptr
            // does so even when a check fails. Piece i starts at x = 2 * i, which also proves the
            // order of the parts.
            std::unique_ptr<TbDbLine> piece(static_cast<TbDbLine*>(pieces[i]));
            EXPECT_TRUE(piece->objectId().isNull());
            EXPECT_EQ(piece->startPoint(), TbGePoint3d(2 * i, 0, 0));
        }
        // Exploding makes new entities and leaves the proxy's own three parts in place.
        EXPECT_EQ(proxy->GetInnerListId()->size(), 3u);
    }
    // The traits are set up once for each part, and the geometry follows in the order in which the
    // parts were added.
    EXPECT_EQ(draw.recordedTraits().calls,
        (std::vector<std::string> { "setupForEntity 0", "setupForEntity 0", "setupForEntity 0" }));
    EXPECT_EQ(draw.recordedGeometry().calls,
        (std::vector<std::string> { "line (0,0,0) (1,0,0)", "line (2,0,0) (3,0,0)", "line (4,0,0) (5,0,0)" }));

    {
        TbDbObjectPointer<TbDbProxyEntity> proxy(id, TbDb::kForWrite);
        TbCmColor red;
        red.setColorIndex(1);
        EXPECT_EQ(proxy->setSubEntityColor(red), Kcad::eOk);
    }
    // The proxy opened for writing has been let go at the end of the block above, before its parts
    // are opened for reading.
    for (const TbDbObjectId& part : partsOf(id)) {
        TbDbObjectPointer<TbDbEntity> entity(part, TbDb::kForRead);
        EXPECT_EQ(entity->colorIndex(), 1);
    }
}

TEST_F(ProxyEntityTest, CustomEntityDataAndTheOtherStates)
{
    const TbDbObjectId line = append(new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0)));
    const TbDbObjectId id = proxyOwning({});
    TbDbObjectPointer<TbDbProxyEntity> proxy(id, TbDb::kForWrite);
    TbDbProxyEntityImp* imp = proxy->proxyImp();
    // The block comes from malloc and is handed over with its length, as it carries no terminating
    // zero.
    void* data = std::malloc(5);
    std::memcpy(data, "bytes", 5);
    EXPECT_EQ(imp->SetKvCustomEntityData({ TbDbHandle(0x2A), TbDbHandle(0x2B) }, { line }, data, 5), Kcad::eOk);
    EXPECT_EQ(imp->GetProxyState(), TbDbProxyEntityImp::kCustomEntityData);
    EXPECT_EQ(proxy->GetInnerListId(), nullptr);
    // In this state a list set from outside must have no effect: the ids read below are still the
    // one line, not the null id passed here.
    std::list<TbDbObjectId> others { TbDbObjectId::kNull };
    proxy->SetInnerListId(&others);

    std::vector<TbDbHandle> handles;
    std::list<TbDbObjectId> ids;
    const void* held = nullptr;
    uint32_t length = 0;
    EXPECT_EQ(imp->GetKvCustomEntityData(handles, ids, held, length), Kcad::eOk);
    // The same address comes back, so the proxy keeps the caller's block itself and not a copy.
    EXPECT_EQ(held, data);
    EXPECT_EQ(length, 5u);
    EXPECT_EQ(handles, (std::vector<TbDbHandle> { TbDbHandle(0x2A), TbDbHandle(0x2B) }));
    EXPECT_EQ(ids, (std::list<TbDbObjectId> { line }));
    {
        // Passing the line's id with the custom data also made the proxy its owner, though it was
        // never added through AddEnt.
        TbDbObjectPointer<TbDbEntity> part(line, TbDb::kForRead);
        EXPECT_EQ(part->ownerId(), id);
    }

    imp->SetKvSystemEntityData();
    EXPECT_EQ(imp->GetProxyState(), TbDbProxyEntityImp::kSystemEntityData);
    EXPECT_EQ(proxy->GetInnerListId(), nullptr);
    imp->SetEntData(Kv::tbutBuildList(1000, "kept", RTNONE));
}

TEST_F(ProxyEntityTest, CopiesCarryStateAndForeignClassNameOnly)
{
    const TbDbObjectId id = proxyOwning({ new TbDbLine(), new TbDbLine() });
    TbDbObjectPointer<TbDbProxyEntity> proxy(id, TbDb::kForWrite);
    proxy->proxyImp()->setOdOriginalClassName("AcDbFoo");
    proxy->proxyImp()->SetProxyClass(KvStringA("Other"), 7);
    // The source differs from a new proxy in its parts, its foreign class name and its proxy
    // class. In the clone only the foreign name survives; the class is back to an empty name and
    // 43, and the list is empty.
    std::unique_ptr<TbDbProxyEntity> copy(static_cast<TbDbProxyEntity*>(proxy->clone()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->proxyImp()->GetProxyState(), TbDbProxyEntityImp::kProxy);
    EXPECT_STREQ(copy->proxyImp()->OdOriginalClassName(), "AcDbFoo");
    EXPECT_TRUE(copy->GetInnerListId()->empty());
    KvStringA name;
    short number = 0;
    copy->proxyImp()->GetProxyClass(name, number);
    EXPECT_EQ(number, 43);
    EXPECT_TRUE(name.empty());
}
