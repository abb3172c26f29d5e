/*
 * Checks the rendering manager's matrix stacks, its choice of what to draw, and the texture
 * registry. In the drawing tests, chained graph units go through setDrawData, which writes the
 * manager's draw count into the pools of the units it accepts. Normal, stroke and point drawing
 * have separate stamps, so a test tells from them how a pool will be drawn. Clipped units go into
 * lists kept per clip set instead. The draw count therefore has to be set before setDrawData
 * wherever a stamp is expected.
 */
#include "display/store/KvClipPoints.h"
#include "display/store/SpaceData.h"
#include "display/vertex/KorvelTextureManager.h"
#include "display/vertex/KvOpenGLRenderingManage.h"
#include "display/vertex/KvVBOObjectAssistSetValue.h"
#include "display/vertex/KvVBOV3F_TRIANGLE.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using Manager = KvOpenGLRenderingManage;

// Compares bytes, with no tolerance, so an expected product has to come from the same
// multiplication as the tested one.
bool sameMatrix(const cocos2d::Mat4& a, const cocos2d::Mat4& b)
{
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

cocos2d::Mat4 translation(float x)
{
    cocos2d::Mat4 m = cocos2d::Mat4::IDENTITY;
    // The matrix is stored by columns, so element 12 is the x translation.
    m.m[12] = x;
    return m;
}

// A triangle object of three vertices in its own pool (one key each), for stamping.
template <class T = KvVBOV3F_TRIANGLE> T* pooled(SpaceData& store, unsigned key, T* object = new T())
{
    // Reserving three vertices under the key gives the object its pool, without which there is no
    // stamp to read. Different keys keep the pools of two objects apart.
    KvVBOObjectAssistSetValue assist(nullptr, object, 0.0f, nullptr, 0);
    EXPECT_NE(assist.BeginSetVal(3, &store, key, 1), nullptr);
    return object;
}

// Graph units carrying vertex objects, linked in a chain, with the given size.
struct Units {
    // The records hold the address of shown, and the units hold addresses of records and of each
    // other. A Units object must therefore not be copied or moved, nor its vectors resized.
    uint32_t shown = 1;
    std::vector<SpaceData::stuOpenGLObjectPropery> records;
    std::vector<SpaceData::stuGraphUnit> units;

    Units(size_t count, KvVBOObject* object, float size, uint32_t extraFlags = 0)
        : records(count, SpaceData::stuOpenGLObjectPropery { &shown, object })
        , units(count)
    {
        for (size_t i = 0; i < count; ++i) {
            SpaceData::stuGraphUnit& unit = units[i];
            std::memset(&unit, 0, sizeof unit);
            unit.pProperty = &records[i];
            unit.uiFlag = (0x29u << 8) | extraFlags;
            unit.fWidth = size;
            unit.fHeight = size / 2;
            unit.pNext = i + 1 < count ? &units[i + 1] : nullptr;
        }
    }
    SpaceData::stuGraphUnit* head() { return &units[0]; }
};

} // namespace

TEST(RenderingManage, MatrixStacksAndTheCombinedMatrix)
{
    Manager manager(nullptr);
    ASSERT_TRUE(manager.init(10, 10));
    EXPECT_TRUE(sameMatrix(*manager.getMatrix(Manager::MATRIX_STACK_MODELVIEW_PROJECTION), cocos2d::Mat4::IDENTITY));
    EXPECT_FALSE(manager.isStale());
    const cocos2d::Mat4 m = translation(5);
    manager.pushMatrix(Manager::MATRIX_STACK_MODELVIEW, m);
    EXPECT_TRUE(manager.isStale());
    EXPECT_TRUE(sameMatrix(*manager.getMatrix(Manager::MATRIX_STACK_MODELVIEW_PROJECTION), m));
    EXPECT_FALSE(manager.isStale());

    // 5 names neither stack. The push still marks the combined matrix stale but stores nothing:
    // the model-view stack keeps its bottom matrix and m, the projection stack its bottom matrix.
    manager.pushMatrix(Manager::MATRIX_STACK_TYPE(5), translation(9));
    EXPECT_TRUE(manager.isStale());
    EXPECT_EQ(manager.m_modelView.size(), 2u);
    EXPECT_EQ(manager.m_projection.size(), 1u);

    manager.pushMultiplyMatrix(Manager::MATRIX_STACK_MODELVIEW, translation(2));
    cocos2d::Mat4 product;
    cocos2d::Mat4::multiply(m, translation(2), &product);
    EXPECT_TRUE(sameMatrix(*manager.getMatrix(Manager::MATRIX_STACK_MODELVIEW), product));

    // The bottom matrix is never popped.
    EXPECT_TRUE(manager.popMatrix(Manager::MATRIX_STACK_MODELVIEW));
    // Three matrices were on the stack, so two pops succeed and the third is refused.
    EXPECT_TRUE(manager.popMatrix(Manager::MATRIX_STACK_MODELVIEW));
    EXPECT_FALSE(manager.popMatrix(Manager::MATRIX_STACK_MODELVIEW));
    EXPECT_FALSE(manager.popMatrix(Manager::MATRIX_STACK_PROJECTION));
    EXPECT_TRUE(sameMatrix(*manager.getMatrix(Manager::MATRIX_STACK_MODELVIEW), cocos2d::Mat4::IDENTITY));

    ASSERT_NE(manager.InDraw(), nullptr);
    EXPECT_EQ(manager.InDraw()->m_usValue, 0xefff);
    manager.InDraw()->Regen(nullptr, 0);
    EXPECT_EQ(manager.InDraw()->m_usValue, 0);
    // At this value the next change restarts the count at 1 instead of going on to 0x7fffffd1.
    manager.m_uiChangeCount = 0x7fffffd0u;
    manager.addDirty();
    EXPECT_EQ(manager.m_uiChangeCount, 1u);
    manager.unInit();
    EXPECT_EQ(manager.InDraw(), nullptr);
}

// Small units stamp their pools as points, at most 30,000 in a pass over all its chains.
TEST(RenderingManage, SmallUnitsStampPointsUpToTheCap)
{
    SpaceData store(nullptr);
    std::unique_ptr<KvVBOV3F_TRIANGLE> a(pooled(store, 1));
    std::unique_ptr<KvVBOV3F_TRIANGLE> b(pooled(store, 2));
    // The first two chains use up the cap exactly, 20000 + 10000 = 30000. The late unit is number
    // 30001, so the pool of b must stay without a stamp although its chain is passed separately.
    Units first(20000, a.get(), 1.0f);
    Units second(10000, a.get(), 1.0f);
    Units late(1, b.get(), 1.0f);
    Manager manager(nullptr);
    manager.init(1, 1);
    manager.m_usDrawCount = 9;
    manager.setDrawData({ first.head(), second.head() }, late.head(), nullptr, 2, 4, 4, 28);
    EXPECT_EQ(a->memPool()->m_usPointDrawStamp, 9);
    EXPECT_EQ(a->memPool()->m_usDrawStamp, 0);
    EXPECT_EQ(b->memPool()->m_usPointDrawStamp, 0);
}

// Past 10,000 walked units, fills no larger than the crowded size are dropped.
TEST(RenderingManage, CrowdedPassesDropSmallFills)
{
    SpaceData store(nullptr);
    std::unique_ptr<KvVBOV3F_TRIANGLE> fill(pooled(store, 1));
    for (const size_t count : { size_t(12000), size_t(500) }) {
        // The filler units carry no vertex object and serve only to raise the number of units
        // walked. The small fill is linked behind the last of them, so it is judged after all have
        // been counted.
        Units chain(count, nullptr, 100.0f);
        Units unit(1, fill.get(), 3.0f, SpaceData::kFlagOpenGLOption);
        chain.units.back().pNext = unit.head();
        Manager manager(nullptr);
        manager.init(1, 1);
        manager.m_usDrawCount = uint16_t(count);
        // Both rounds share this pool, so the stamp is cleared to keep one round from deciding the
        // next.
        fill->memPool()->m_usDrawStamp = 0;
        manager.setDrawData({ chain.head() }, nullptr, nullptr, 2, 4, 4, 28);
        EXPECT_EQ(fill->memPool()->m_usDrawStamp, count == 500 ? 500 : 0) << count;
    }
}

TEST(RenderingManage, StrokeSizesChooseTheNormalAndStrokeStamps)
{
    SpaceData store(nullptr);
    struct Case {
        unsigned strokeSize;
        bool normal;
        bool stroke;
    };
    // Size 3 draws the stroke only, 4 the normal form only and 5 both. Sizes 0 and 28 fall back to
    // the normal form alone; 28 is also the last argument given to setDrawData.
    const Case cases[] = { { 3, false, true }, { 4, true, false }, { 5, true, true }, { 0, true, false },
        { 28, true, false } };
    unsigned key = 10;
    for (const Case& c : cases) {
        // A new key for each case gives a new pool, so no stamp carries over from the case before.
        std::unique_ptr<KvVBOV3F_TRIANGLE_STOKELINE> object(
            pooled(store, key++, new KvVBOV3F_TRIANGLE_STOKELINE(c.strokeSize)));
        Units unit(1, object.get(), 100.0f);
        Manager manager(nullptr);
        manager.init(1, 1);
        manager.m_usDrawCount = 3;
        manager.setDrawData({ unit.head() }, nullptr, nullptr, 2, 4, 4, 28);
        EXPECT_EQ(object->memPool()->m_usDrawStamp == 3, c.normal) << c.strokeSize;
        EXPECT_EQ(object->memPool()->m_usStrokeDrawStamp == 3, c.stroke) << c.strokeSize;
    }
}

TEST(RenderingManage, ClippedUnitsListTheirPoolsPerClipSet)
{
    SpaceData store(nullptr);
    std::unique_ptr<KvVBOV3F_TRIANGLE> object(pooled(store, 1));
    KvClipPoints clip(7);
    Units unit(2, object.get(), 100.0f);
    // Both units share one clip set and one pool, so they must end up as a single list with a
    // single entry.
    unit.units[0].pClipPoints = &clip;
    unit.units[1].pClipPoints = &clip;
    Manager manager(nullptr);
    manager.init(1, 1);
    manager.setDrawData({ unit.head() }, nullptr, nullptr, 2, 4, 4, 28);
    EXPECT_EQ(object->memPool()->m_usDrawStamp, 0);
    ASSERT_EQ(manager.m_normalLists.size(), 1u);
    EXPECT_EQ(manager.m_normalLists.at(&clip)->count(object->memPool()), 1u);
    EXPECT_TRUE(manager.m_pointLists.empty());
    KvVBO::stuDrawParam param {};
    manager.drawClipData(nullptr, &param);
    EXPECT_EQ(param.uiId, 0u); // the clipped draws are never run
    manager.clearDrawData();
    EXPECT_TRUE(manager.m_normalLists.empty());
}

TEST(TextureRegistry, HandlesByNameAndTextureIds)
{
    KorvelTextureManager registry;
    // Handle 0 means that the name is unknown. Passing false only looks the name up, while true
    // also assigns the next handle, starting at 1.
    EXPECT_EQ(registry.getTextureHandle("a", false), 0u);
    EXPECT_EQ(registry.getTextureId(1), 0u);
    EXPECT_EQ(registry.getTextureHandle("a", true), 1u);
    EXPECT_EQ(registry.getTextureHandle("a", true), 1u);
    EXPECT_EQ(registry.getTextureHandle("A", true), 2u); // names compare exactly
    registry.registTexture(2, 40);
    registry.registTexture(9, 41); // unknown: ignored
    EXPECT_EQ(registry.getTextureId(2), 40u);
    EXPECT_EQ(registry.getTextureId(9), 0u);
    registry.m_lastHandle = KorvelTextureManager::c_uiMaxHandle - 1;
    EXPECT_EQ(registry.allocTextureHandle("b"), 0xfffffeu);
    // After 0xfffffe the numbering restarts at 1 and skips 0, which stands for no texture.
    EXPECT_EQ(registry.allocTextureHandle("c"), 1u);
    registry.clear();
    EXPECT_EQ(registry.getTextureHandle("a", false), 0u);
    // The last handle given was 1, so getting 1 again shows that clear also resets the numbering.
    EXPECT_EQ(registry.allocTextureHandle("z"), 1u);
}
