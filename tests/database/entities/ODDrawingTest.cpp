#include "EntityTestSupport.h"
#include "GiImpRecorder.h"
#include "ODDrawingTestSupport.h"

#include "database/entities/KvWorldDrawInitOCS.h"
#include "database/entities/TbDbEntityImpExtentsCache.h"
#include "database/entities/TbDbExtents.h"
#include "database/entities/TbDbLine.h"
#include "display/gi/TbGiWorldGeometryImpWithEcs.h"

#include <cmath>
#include <memory>

using namespace oddrawing_test;

namespace {

class ODDrawingTest : public EntityTest { };

// The lines an explode produced, as start and end points; the lines are deleted.
std::vector<std::pair<TbGePoint3d, TbGePoint3d>> takeLines(TbArray<void*>& pieces)
{
    std::vector<std::pair<TbGePoint3d, TbGePoint3d>> lines;
    for (int i = 0; i < pieces.length(); ++i) {
        auto* line = static_cast<TbDbLine*>(pieces[i]);
        lines.emplace_back(line->startPoint(), line->endPoint());
        delete line;
    }
    pieces.setLogicalLength(0);
    return lines;
}

} // namespace

TEST(ExtentsCacheTest, KeepsTheLastSuccessfulBoxInThePlane)
{
    TbDbEntityImpExtentsCache cache;
    int computed = 0;
    auto box = [&](TbGePoint3d min, TbGePoint3d max) {
        return [&computed, min, max](TbDbExtents& ext) {
            ++computed;
            ext.set(min, max);
            return Kcad::eOk;
        };
    };
    TbDbExtents ext;
    EXPECT_EQ(cache.ExtentsCache_getGeomExtents(ext, true, box({ 0.1, 0.2, 7 }, { 1.1, 1.2, 9 })), Kcad::eOk);
    EXPECT_EQ(ext.minPoint().z, 7.0);
    EXPECT_EQ(computed, 1);

    TbDbExtents cached;
    EXPECT_EQ(cache.ExtentsCache_getGeomExtents(cached, true, box({ 5, 5, 5 }, { 6, 6, 6 })), Kcad::eOk);
    EXPECT_EQ(computed, 1);
    EXPECT_EQ(cached.minPoint().x, static_cast<double>(0.1f));
    EXPECT_EQ(cached.minPoint().y, static_cast<double>(0.2f));
    EXPECT_EQ(cached.maxPoint().x, static_cast<double>(1.1f));
    EXPECT_EQ(cached.maxPoint().y, static_cast<double>(1.2f));
    EXPECT_EQ(cached.minPoint().z, 0.0);
    EXPECT_EQ(cached.maxPoint().z, 0.0);

    // Without the flag the box is computed again and kept.
    EXPECT_EQ(cache.ExtentsCache_getGeomExtents(ext, false, box({ 2, 3, 0 }, { 4, 5, 0 })), Kcad::eOk);
    EXPECT_EQ(computed, 2);
    // A failing computation answers its status and keeps the old box.
    auto failing = [&](TbDbExtents&) {
        ++computed;
        return Kcad::eNotApplicable;
    };
    EXPECT_EQ(cache.ExtentsCache_getGeomExtents(ext, false, failing), Kcad::eNotApplicable);
    EXPECT_EQ(cache.ExtentsCache_getGeomExtents(cached, true, failing), Kcad::eOk);
    EXPECT_EQ(cached.maxPoint(), TbGePoint3d(4, 5, 0));
    EXPECT_EQ(computed, 3);
}

TEST_F(ODDrawingTest, ConversionToTheSimplifiedForm)
{
    ODDrawingTestEntity entity;
    auto* list = new KvODDrawingList {
        fullItem({ { 1e6 + 0.25, 1e6 + 2, 5 }, { 1e6 + 1, 1e6 + 0.5, 5 }, { 1e6 + 3, 1e6 + 3, 5 } }, { 0, 1, 2 },
            { { 1e6 + 0.75, 1e6 + 0.25, 0 }, { 1e6 + 2, 1e6 + 1, 0 } }, 0x00FF8040, 77),
        fullItem({}, {}, {}, 0x123456),
    };
    entity.internalSetOpenGLData(list);
    EXPECT_FALSE(entity.isEmptyODDrawingEntity());
    entity.convertToSimplifyData2d();

    TbDbEntityImp* imp = entity.entityImp();
    EXPECT_TRUE(imp->getStateFlag(TbDbEntityImp::kSimplifyData2d));
    EXPECT_EQ(imp->getInternalOpenGLData(), nullptr);
    const KvODDrawingSimplifyList* simplified = imp->getInternalOpenGLSimplifyData2d();
    ASSERT_NE(simplified, nullptr);
    // The record without points is dropped.
    ASSERT_EQ(simplified->size(), 1u);
    const auto& item = *(*simplified)[0];
    EXPECT_EQ(item.basePoint[0], 1e6 + 0.25);
    EXPECT_EQ(item.basePoint[1], 1e6 + 0.25);
    ASSERT_EQ(item.vertexCount, 3);
    EXPECT_FLOAT_EQ(item.vertices[0][0], 0.0f);
    EXPECT_FLOAT_EQ(item.vertices[0][1], 1.75f);
    EXPECT_FLOAT_EQ(item.vertices[1][0], 0.75f);
    EXPECT_FLOAT_EQ(item.vertices[1][1], 0.25f);
    ASSERT_EQ(item.vertexCount2, 2);
    EXPECT_FLOAT_EQ(item.vertices2[0][0], 0.5f);
    EXPECT_FLOAT_EQ(item.vertices2[0][1], 0.0f);
    ASSERT_EQ(item.indexCount, 3);
    EXPECT_EQ(item.indices[2], 2);
    EXPECT_EQ(item.color, 0x00FF8040u);

    // A second conversion has no full list to work on.
    entity.convertToSimplifyData2d();
    EXPECT_EQ(imp->getInternalOpenGLSimplifyData2d(), simplified);
    entity.clearODDrawingOpenGLData();
    EXPECT_TRUE(entity.isEmptyODDrawingEntity());
}

TEST_F(ODDrawingTest, APlainImplementationFreesWhatItIsGiven)
{
    TbDbEntity entity;
    entity.internalSetOpenGLData(new KvODDrawingList { fullItem({ { 0, 0, 0 } }, {}, {}) });
    entity.entityImp()->internalSetOpenSimplifyData2d(
        new KvODDrawingSimplifyList { simplifiedItem(0, 0, { { 1, 1 } }, {}, {}) });
    entity.convertToSimplifyData2d();
    EXPECT_TRUE(entity.isEmptyODDrawingEntity());
    TbArray<void*> pieces;
    EXPECT_FALSE(entity.explodeForODDrawingEntity(pieces, nullptr, true, true));
}

TEST_F(ODDrawingTest, ExplodeIntoLines)
{
    ODDrawingTestEntity entity;
    TbArray<void*> pieces;
    pieces.append(nullptr);
    EXPECT_FALSE(entity.explodeForODDrawingEntity(pieces, nullptr, true, true));
    EXPECT_EQ(pieces.length(), 1);
    pieces.setLogicalLength(0);

    using Lines = std::vector<std::pair<TbGePoint3d, TbGePoint3d>>;
    const TbGePoint3d a(0, 0, 0), b(4, 0, 0), c(0, 3, 0);
    entity.internalSetOpenGLData(new KvODDrawingList {
        // The second triangle names a vertex the record lacks.
        fullItem({ { 0, 0, 9 }, { 4, 0, 9 }, { 0, 3, 9 } }, { 0, 1, 2, 0, 1, 7 }, { { 1, 1, 1 }, { 2, 2, 2 }, { 3, 3, 3 } }),
    });
    EXPECT_TRUE(entity.explodeForODDrawingEntity(pieces, nullptr, true, true));
    EXPECT_EQ(takeLines(pieces), (Lines { { a, b }, { b, c }, { c, a }, { { 1, 1, 0 }, { 2, 2, 0 } } }));
    EXPECT_TRUE(entity.explodeForODDrawingEntity(pieces, nullptr, false, true));
    EXPECT_EQ(takeLines(pieces).size(), 1u);

    // A matrix moves every point first.
    const TbGeMatrix3d move = TbGeMatrix3d::translation(TbGeVector3d(10, 0, 1));
    EXPECT_TRUE(entity.explodeForODDrawingEntity(pieces, &move, true, false));
    const Lines moved = takeLines(pieces);
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_EQ(moved[0].first, TbGePoint3d(10, 0, 1));
    EXPECT_EQ(moved[2].first, TbGePoint3d(10, 3, 1));

    // The simplified form explodes from base point plus offsets.
    entity.convertToSimplifyData2d();
    EXPECT_TRUE(entity.explodeForODDrawingEntity(pieces, nullptr, true, false));
    EXPECT_EQ(takeLines(pieces), (Lines { { a, b }, { b, c }, { c, a } }));
}

TEST_F(ODDrawingTest, DrawingHandsTheListToTheGraphUnitGeometry)
{
    ODDrawingTestEntity entity;
    RecordingGeometryImp geometry;
    TbGiWorldDrawImp draw(&geometry, nullptr, nullptr, static_cast<TbGiRegenType>(4), 0);
    EXPECT_FALSE(entity.worldDrawForODDrawingEntity(&draw, false, 2.5));
    EXPECT_TRUE(geometry.calls.empty());

    entity.internalSetOpenGLData(new KvODDrawingList { fullItem({}, {}, { { 0, 0, 0 }, { 1, 1, 0 } }) });
    EXPECT_TRUE(entity.worldDrawForODDrawingEntity(&draw, true, 2.5));
    entity.convertToSimplifyData2d();
    EXPECT_TRUE(entity.worldDrawForODDrawingEntity(&draw, false, -0.1));
    EXPECT_EQ(geometry.calls,
        (std::vector<std::string> { "drawExDrawingEntity 1 true 2.5", "drawExDrawingEntity_SimplifyData2d 1 false -0.1" }));

    // Another drawing target gets the entity's own geometry.
    RecordingWorldDraw other;
    EXPECT_FALSE(entity.worldDrawForODDrawingEntity(&other, false, 0));
}

TEST_F(ODDrawingTest, AGeometryChangeDropsTheData)
{
    auto* entity = new ODDrawingTestEntity();
    entity->internalSetOpenGLData(new KvODDrawingList { fullItem({ { 0, 0, 0 } }, {}, {}) });
    const TbDbObjectId id = append(entity);
    auto* open = this->open<TbDbEntity>(id, TbDb::kForWrite);
    EXPECT_FALSE(open->isEmptyODDrawingEntity());
    open->setColorIndex(3);
    EXPECT_TRUE(open->isEmptyODDrawingEntity());
    open->close();
}

TEST_F(ODDrawingTest, DrawingInTheEntityPlane)
{
    RecordingGeometryImp geometry;
    TbGiWorldDrawImp draw(&geometry, nullptr, nullptr, static_cast<TbGiRegenType>(4), 0);
    {
        KvWorldDrawInitOCS flat(TbGeVector3d(0, 0, 0.9999995), &draw, TbGePoint3d(5, 5, 0));
        EXPECT_EQ(flat.installed(), nullptr);
        EXPECT_EQ(draw.geometry(), &geometry);
    }
    {
        KvWorldDrawInitOCS below(TbGeVector3d(0, 0, -1), &draw, TbGePoint3d(5, 0, 0));
        ASSERT_NE(below.installed(), nullptr);
        EXPECT_EQ(draw.geometry(), below.installed());
        // The plane of -Z turns x round: a point 1 unit along x of the origin lands 1 unit before it.
        draw.geometry()->line(TbGePoint3d(5, 0, 0), TbGePoint3d(6, 2, 0));
    }
    EXPECT_EQ(draw.geometry(), &geometry);
    EXPECT_EQ(geometry.calls, (std::vector<std::string> { "line (5,0,0) (4,2,0)" }));

    // Any other world draw is left alone.
    RecordingWorldDraw other;
    KvWorldDrawInitOCS ignored(TbGeVector3d(0, 0, -1), &other, TbGePoint3d());
    EXPECT_EQ(ignored.installed(), nullptr);
}
