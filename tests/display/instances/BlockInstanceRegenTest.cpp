/*
 * Checks how a regen turns nested block references into display spaces for blocks and placed
 * instances of them. The tests build blocks and references in the fixture's database, call regen,
 * and only then read the spaces it left behind. A reference inserted with a null owner goes into
 * model space and is the root of a path; matrix, layer, colour, depth and clipping are then
 * composed down that path to the nested blocks. The cases cover plain references, failed and
 * stopped runs, cycles, inheritance and clipping.
 */
#include "tests/display/instances/InstanceFixture.h"

#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbLine.h"
#include "database/entities/TbDbSpatialFilter.h"
#include "display/instances/KvDisplayBlockReference.h"
#include "display/instances/KvDisplayBlockReocrdInstance.h"
#include "display/instances/KvDisplayBlockReocrdSpace.h"
#include "display/instances/KvDisplayBlockReocrdSpaces.h"
#include "display/store/KvClipPoints.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

class BlockInstanceRegenTest : public InstanceFixture { };

TEST_F(BlockInstanceRegenTest, BuildsSpacesInstancesDisplayDataAndSearchUnits)
{
    const TbDbObjectId block = instanced("B");
    const TbDbObjectId a = insert(block, TbDbObjectId::kNull, TbGePoint3d(100, 0, 0));
    {
        TbDbObjectPointer<TbDbBlockReference> open(a, TbDb::kForWrite);
        // Colour index 0 is by block. This reference sits in model space, so no holder can supply
        // a colour and the instance ends up opaque white.
        open->setColorIndex(0);
    }
    insert(block, TbDbObjectId::kNull, TbGePoint3d(200, 0, 0));
    ASSERT_TRUE(regen());
    EXPECT_TRUE(spaces->isRegenSuccess());
    // Model space counts as a space too: one for it and one for B, however many references B has.
    EXPECT_EQ(spaces->SpaceCount(), 2u);
    KvDisplayBlockReocrdSpace* s = space(block);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->m_drawAsInstances);
    EXPECT_TRUE(s->m_hasContent);
    EXPECT_NE(s->m_pDisplayHandle, nullptr);
    ASSERT_EQ(s->m_instances.size(), 2u);
    KvDisplayBlockReocrdInstance* first = s->m_instances.find(a.asOldId())->second;
    EXPECT_EQ(first->m_matrix.translation(), TbGeVector3d(100, 0, 0));
    EXPECT_EQ(first->m_colour, 0xFFFFFFFFu); // by block at the root
    ASSERT_NE(first->m_pSearchUnit, nullptr);
    // The block's box measures 10 by 10, so its diagonal is the square root of 10 * 10 + 10 * 10 =
    // 200.
    EXPECT_NEAR(first->m_boxDiagonal, std::sqrt(200.0), 1e-9);
    EXPECT_EQ(first->m_pClipPoints, nullptr);
    // The block's store holds its line once, in block coordinates.
    EXPECT_EQ(idsIn(s->m_pDisplayHandle, -1, -1, 11, 11).size(), 1u);
}

TEST_F(BlockInstanceRegenTest, FailsWithoutReferencesOrWhenStoppedAndSkipsHiddenReferences)
{
    EXPECT_FALSE(regen());
    EXPECT_FALSE(spaces->isRegenSuccess());
    // Even a failed run leaves the space of model space in place.
    EXPECT_EQ(spaces->SpaceCount(), 1u);

    const TbDbObjectId shownBlock = instanced("SHOWN");
    const TbDbObjectId hiddenBlock = instanced("HIDDEN");
    const TbDbObjectId frozenBlock = instanced("FROZEN");
    insert(shownBlock, TbDbObjectId::kNull);
    const TbDbObjectId invisible = insert(hiddenBlock, TbDbObjectId::kNull);
    {
        TbDbObjectPointer<TbDbBlockReference> open(invisible, TbDb::kForWrite);
        open->setVisibility(TbDb::kInvisible);
    }
    insert(frozenBlock, TbDbObjectId::kNull, TbGePoint3d(0, 0, 0), addLayer("F", true));

    // Stopped at once: spaces and records, but no instances.
    EXPECT_FALSE(regen([] { return true; }));
    EXPECT_FALSE(spaces->isRegenSuccess());
    ASSERT_NE(space(shownBlock), nullptr);
    // Three references were inserted, but the invisible one and the one on layer F are dropped
    // when the records are made, before instances are built.
    EXPECT_EQ(space(db->modelSpace())->m_references.size(), 1u);
    EXPECT_EQ(space(shownBlock)->m_instances.size(), 0u);

    // A stopped run must not spoil the next one. Blocks reached only through skipped references
    // get no space at all.
    ASSERT_TRUE(regen());
    EXPECT_EQ(space(hiddenBlock), nullptr);
    EXPECT_EQ(space(frozenBlock), nullptr);
    EXPECT_EQ(space(db->modelSpace())->m_references.size(), 1u);
}

TEST_F(BlockInstanceRegenTest, BlocksInsertingThemselvesEnd)
{
    const TbDbObjectId block = instanced("SELF");
    const TbDbObjectId other = instanced("OTHER");
    // Two cycles: SELF holds itself directly, and again by way of OTHER. Only the last insert,
    // into model space, gives the walk a starting point.
    insert(block, block, TbGePoint3d(20, 0, 0));
    insert(other, block, TbGePoint3d(40, 0, 0));
    insert(block, other, TbGePoint3d(60, 0, 0));
    insert(block, TbDbObjectId::kNull);
    ASSERT_TRUE(regen());
    EXPECT_EQ(spaces->SpaceCount(), 3u);
    EXPECT_EQ(space(block)->m_instances.size(), 1u);
    // OTHER is reached once, through the root SELF; going round the cycle again adds no further
    // instance.
    EXPECT_EQ(space(other)->m_instances.size(), 1u);
}

TEST_F(BlockInstanceRegenTest, NestedReferencesComposeLayerColourAndDrawOrder)
{
    const TbDbObjectId inner = instanced("INNER");
    const TbDbObjectId other = instanced("OTHER");
    const TbDbObjectId outer = addBlock("OUTER");
    const TbDbObjectId layerA = addLayer("A", false);
    const TbDbObjectId layerB = addLayer("B", false);
    const TbDbObjectId onZero = insert(inner, outer, TbGePoint3d(1, 0, 0), db->zeroLayerId());
    const TbDbObjectId onB = insert(other, outer, TbGePoint3d(2, 0, 0), layerB);
    {
        TbDbObjectPointer<TbDbBlockReference> open(onB, TbDb::kForWrite);
        // Zero makes this reference add nothing, so its instance's depth of 5 comes from the root
        // alone.
        open->SetDrawOrder(0);
    }
    {
        TbDbObjectPointer<TbDbBlockReference> open(onZero, TbDb::kForWrite);
        open->SetDrawOrder(3);
        open->setColorIndex(0); // by block: takes the holder's colour
    }
    const TbDbObjectId root = insert(outer, TbDbObjectId::kNull, TbGePoint3d(100, 0, 0), layerA);
    {
        TbDbObjectPointer<TbDbBlockReference> open(root, TbDb::kForWrite);
        open->SetDrawOrder(5);
        open->setColorIndex(1); // red
    }
    ASSERT_TRUE(regen());
    EXPECT_EQ(space(outer)->m_instances.size(), 0u); // not drawn as instances itself
    KvDisplayBlockReocrdInstance* i = only(inner);
    ASSERT_NE(i, nullptr);
    // A nested reference on layer zero takes the layer of its holder, here A; the one on layer B
    // keeps its own.
    EXPECT_EQ(i->m_layerId, layerA);
    // Draw orders add up along the path: 5 from the root plus 3 from the nested reference.
    EXPECT_EQ(i->m_depth, 8.0f);
    // The holder's red, with alpha in the highest byte and red in the lowest.
    EXPECT_EQ(i->m_colour, 0xFF0000FFu);
    EXPECT_EQ(i->m_matrix.translation(), TbGeVector3d(101, 0, 0));
    // Instances are keyed by the reference in model space that starts the path, not by the nested
    // reference that places the block.
    EXPECT_EQ(space(inner)->m_instances.begin()->first, root.asOldId());
    KvDisplayBlockReocrdInstance* o = only(other);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->m_layerId, layerB);
    EXPECT_EQ(o->m_depth, 5.0f);
}

TEST_F(BlockInstanceRegenTest, NestedClipsInheritOnlyWhereTheyStraddleAndCullWhatLiesOutside)
{
    const TbDbObjectId inside = instanced("INSIDE", 2);
    const TbDbObjectId straddling = instanced("STRADDLING", 2);
    const TbDbObjectId outside = instanced("OUTSIDE", 2);
    const TbDbObjectId outer = addBlock("OUTER");
    const TbDbObjectId a = insert(inside, outer, TbGePoint3d(4, 4, 0));
    // At x 9 this reference sits at the edge of the root's boundary, which ends at 10, while the
    // one at (4, 4) lies well within it. That difference decides whether the parent's polygon is
    // added.
    const TbDbObjectId b = insert(straddling, outer, TbGePoint3d(9, 4, 0));
    insert(outside, outer, TbGePoint3d(30, 30, 0));
    clip(a, 0, 0, 1, 1);
    clip(b, 0, 0, 1, 1);
    const TbDbObjectId root = insert(outer, TbDbObjectId::kNull);
    clip(root, 0, 0, 10, 10);
    ASSERT_TRUE(regen());

    KvDisplayBlockReocrdInstance* in = only(inside);
    ASSERT_NE(in, nullptr);
    ASSERT_NE(in->m_pClipPoints, nullptr);
    EXPECT_EQ(in->m_pClipPoints->m_polygons.size(), 1u); // its own boundary only
    KvDisplayBlockReocrdInstance* across = only(straddling);
    ASSERT_NE(across, nullptr);
    ASSERT_NE(across->m_pClipPoints, nullptr);
    EXPECT_EQ(across->m_pClipPoints->m_polygons.size(), 2u); // its own and the parent's
    // Culling removes the instance but not the space, which is still there to be asked.
    EXPECT_EQ(space(outside)->m_instances.size(), 0u);
}

} // namespace
