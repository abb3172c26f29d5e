/*
 * Checks how the display store clips lines to its index square, builds and frees graph units, and
 * resets, and how scoped block-instance settings nest. Units come back from BulidGraphUnitNew
 * through a reference argument and are chained by passing the previous unit. The flag given to
 * BulidGraphUnitNew is given again to Free, and it decides whether a unit goes alone or takes its
 * followers along. Several checks lean on the store's destructor or on Release to give back what
 * is still held, so a leak shows only under a sanitizer.
 */
#include "display/store/SpaceData.h"
#include "display/gi/stuDisplayParam.h"
#include "display/store/KvSubEntityIdArray.h"
#include "display/store/KvTempSetRegneBlockInstance.h"
#include "display/view/KvDisplay.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Unit = SpaceData::stuGraphUnit;

} // namespace

TEST(SpaceDataTest, LineClipToTheIndexSquare)
{
    SpaceData store(nullptr);
    const double side = double(SpaceData::c_uiX2);
    struct Case {
        double x1, y1, x2, y2;
        bool inside;
        uint32_t ux1, uy1, ux2, uy2;
        uint8_t code1, code2;
    };
    // The codes are bit sets: 1 for x below 0, 2 for x beyond the side, 4 for y below 0, so the
    // point (-10, -10) gives 1 + 4 = 5. Fractions are cut off (20.9 becomes 20), and an end
    // outside moves to the border. A rejected line gets 0xFFFFFFFF in all four outputs, but its
    // codes are still set.
    const Case cases[] = {
        { 10.5, 20.9, 30, 40, true, 10, 20, 30, 40, 0, 0 },
        { -10, 50, 10, 50, true, 0, 50, 10, 50, 1, 0 },
        { -10, -10, -1, 5, false, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 5, 1 },
        { 5, 5, side + 100, 5, true, 5, 5, 0x40000000u, 5, 0, 2 },
        { 0, 0, std::numeric_limits<double>::infinity(), 5, false, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
            0, 2 },
    };
    for (const Case& c : cases) {
        double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        uint32_t out[4] = {};
        // No row expects 0xFF, so a code that LineClip leaves unwritten fails the comparison.
        uint8_t code1 = 0xFF, code2 = 0xFF;
        EXPECT_EQ(store.LineClip(x1, y1, x2, y2, out[0], out[1], out[2], out[3], code1, code2), c.inside) << c.x1;
        EXPECT_EQ(out[0], c.ux1) << c.x1;
        EXPECT_EQ(out[1], c.uy1) << c.x1;
        EXPECT_EQ(out[2], c.ux2) << c.x1;
        EXPECT_EQ(out[3], c.uy2) << c.x1;
        EXPECT_EQ(code1, c.code1) << c.x1;
        EXPECT_EQ(code2, c.code2) << c.x1;
    }
}

TEST(SpaceDataTest, SubEntityPathIsSharedByCount)
{
    EXPECT_EQ(Kv::KvSubEntityIdArray::Create({}), nullptr);
    EXPECT_EQ(Kv::KvSubEntityIdArray::Create({ 4, 0 }), nullptr);

    SpaceData store(nullptr);
    Kv::stuDisplayParam param;
    param.pSubEntityIdArray = Kv::KvSubEntityIdArray::Create({ 5, 6 }); // ids 6, 5: the last is 5
    Unit* units[3] = {};
    // Id 5 equals the last id of the path, so these units take a reference to the shared array and
    // carry the 99 as llId.
    for (Unit*& unit : units)
        ASSERT_TRUE(store.BulidGraphUnitNew(&param, 99, unit, 0, 0, 1, 1, 5, true, nullptr, false, false, 1));
    Unit* other = nullptr;
    // Id 6 is in the path but is not its last id, so this unit gets no path and keeps 6 as its own
    // llId.
    ASSERT_TRUE(store.BulidGraphUnitNew(&param, 99, other, 0, 0, 1, 1, 6, true, nullptr, false, false, 1));
    EXPECT_EQ(other->pSubEntityIds, nullptr);
    EXPECT_EQ(other->llId, 6);
    EXPECT_EQ(units[0]->pSubEntityIds, param.pSubEntityIdArray);
    EXPECT_EQ(units[0]->llId, 99);
    // One reference belongs to the parameters and three to the units; the unit with id 6 adds
    // none.
    EXPECT_EQ(param.pSubEntityIdArray->uiRefCount, 4u);

    Kv::KvSubEntityIdArray::Release(param.pSubEntityIdArray); // the parameters' own reference
    store.Free(units[0], true, nullptr);
    store.Free(units[1], true, nullptr);
    // Three references have been given back, 4 - 3 = 1, so the array must still be alive for the
    // remaining unit.
    EXPECT_EQ(units[2]->pSubEntityIds->uiRefCount, 1u);
    // The last unit frees the path with the store (ASan reports it otherwise).
}

TEST(SpaceDataTest, FreeCutsTheUnitOutOfItsChain)
{
    SpaceData store(nullptr);
    Unit* first = nullptr;
    Unit* second = nullptr;
    Unit* third = nullptr;
    ASSERT_TRUE(store.BulidGraphUnitNew(nullptr, 0, first, 0, 0, 1, 1, 1, false, nullptr, false, false, 1));
    ASSERT_TRUE(store.BulidGraphUnitNew(nullptr, 0, second, 0, 0, 1, 1, 1, false, first, false, false, 1));
    ASSERT_TRUE(store.BulidGraphUnitNew(nullptr, 0, third, 0, 0, 1, 1, 1, false, second, false, false, 1));
    // Freeing an unpooled middle unit clears the links on both sides instead of joining the
    // neighbours, which is why first and third are freed one by one below.
    store.Free(second, false, nullptr);
    EXPECT_EQ(first->pNext, nullptr);
    EXPECT_EQ(third->pPrevious, nullptr);
    store.Free(first, false, nullptr);
    store.Free(third, false, nullptr);

    // A pooled unit goes with the units after it; the static list loses them.
    ASSERT_TRUE(store.BulidGraphUnitNew(nullptr, 0, first, 0, 0, 1, 1, 1, true, nullptr, false, false, 1));
    ASSERT_TRUE(store.BulidGraphUnitNew(nullptr, 0, second, -9, -9, -8, -8, 1, true, first, false, false, 1));
    ASSERT_TRUE(store.BulidGraphUnitNew(nullptr, 0, third, -7, -7, -6, -6, 1, true, second, false, false, 1));
    // New entries go to the front, so second, added last, becomes the head of the static list.
    store.AddStaticObject(third);
    store.AddStaticObject(second);
    EXPECT_EQ(store.GetStaticObject(), second);
    // The last argument is the unit before the freed one. Third goes together with second, which
    // empties the static list and ends the chain at first.
    store.Free(second, true, first);
    EXPECT_EQ(first->pNext, nullptr);
    EXPECT_EQ(store.GetStaticObject(), nullptr);
}

// Emptying a handle's store frees what it owns (a unit freed twice or left over is a sanitizer report)
// and leaves it usable; a null handle has no store.
TEST(SpaceDataTest, ResetThroughTheHandleEmptiesTheStore)
{
    EXPECT_FALSE(KvDisplay::ReSetSpaceData(nullptr));
    void* handle = KvDisplay::InitDisplay(nullptr, KvDisplay::kAuxiliarySpace);
    SpaceData* store = KvDisplay::GetSpaceData(handle);
    Unit* first = nullptr;
    Unit* second = nullptr;
    ASSERT_TRUE(store->BulidGraphUnitNew(nullptr, 0, first, 0, 0, 1, 1, 1, true, nullptr, false, false, 1));
    ASSERT_TRUE(store->BulidGraphUnitNew(nullptr, 0, second, -9, -9, -8, -8, 1, true, first, false, false, 1));
    store->AddStaticObject(second);
    ASSERT_NE(store->AllocClipPoints(), nullptr);
    EXPECT_TRUE(KvDisplay::ReSetSpaceData(handle));
    EXPECT_EQ(store->GetStaticObject(), nullptr);
    // The reset has freed the earlier units, so first and second dangle here; first gets a new
    // unit before it is read again.
    ASSERT_TRUE(store->BulidGraphUnitNew(nullptr, 0, first, 0, 0, 1, 1, 1, true, nullptr, false, false, 1));
    store->AddStaticObject(first);
    EXPECT_EQ(store->GetStaticObject(), first);
    // The store belongs to the handle, so its pointer must not be used after this call.
    KvDisplay::Release(handle);
}

// The constructor puts its scale in force and the destructor brings back the one before it, so the
// scale runs 1.0, 0.3, 0.5, 0.3, 1.0. The flag must stay set when the inner scope ends, because
// the outer one is still open.
TEST(SpaceDataTest, BlockInstanceScopesNest)
{
    EXPECT_FALSE(KvTempSetRegneBlockInstance::isRegneBlockInstance());
    EXPECT_EQ(KvTempSetRegneBlockInstance::regneBlockInstanceViewScale(), 1.0);
    {
        KvTempSetRegneBlockInstance outer(0.3);
        {
            KvTempSetRegneBlockInstance inner(0.5);
            EXPECT_EQ(KvTempSetRegneBlockInstance::regneBlockInstanceViewScale(), 0.5);
        }
        EXPECT_TRUE(KvTempSetRegneBlockInstance::isRegneBlockInstance());
        EXPECT_EQ(KvTempSetRegneBlockInstance::regneBlockInstanceViewScale(), 0.3);
    }
    EXPECT_FALSE(KvTempSetRegneBlockInstance::isRegneBlockInstance());
    EXPECT_EQ(KvTempSetRegneBlockInstance::regneBlockInstanceViewScale(), 1.0);
}
