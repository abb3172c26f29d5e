/*
 * Checks that picking, object snap and highlighting work on blocks drawn as instances. The
 * selection test builds both displays of the same reference, the ordinary one through Kv::Regen
 * and the instances through the fixture's regen, and compares their answers over many windows. The
 * snap and highlight tests use the instance spaces alone, with a nested reference added to show
 * where each query stops. The document is made active for the length of a test.
 */
#include "tests/display/instances/InstanceFixture.h"

#include "database/core/KvArx.h"
#include "foundation/KvKernel.h"
#include "display/select/CKvSSGet.h"
#include "display/view/KvRegen.h"
#include "display/view/KvZoom.h"
#include "geometry/facade/TbGeScale3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class InstanceHitTest : public InstanceFixture {
protected:
    void SetUp() override
    {
        InstanceFixture::SetUp();
        Kv::SetActiveDoc(document.get());
    }
    void TearDown() override
    {
        // Cleared before the base class destroys the document, so that the active document does
        // not point at a dead object.
        Kv::SetActiveDoc(nullptr);
        InstanceFixture::TearDown();
    }
    // The rotation is in radians, and the scale is the same along the three axes.
    TbDbObjectId placed(TbDbObjectId block, TbGePoint3d at, double rotation, double scale = 1.0)
    {
        auto* reference = new TbDbBlockReference(at, block);
        reference->setRotation(rotation);
        reference->setScaleFactors(TbGeScale3d(scale, scale, scale));
        return add(reference);
    }
    TbGeMatrix3d transformOf(TbDbObjectId reference)
    {
        TbDbObjectPointer<TbDbBlockReference> open(reference, TbDb::kForRead);
        return open->blockTransform(true);
    }
};

// The ordinary display serves as the reference answer. For each angle 14 by 14 positions, three
// sizes and two kinds give 1176 windows, and the two displays must agree on every one.
TEST_F(InstanceHitTest, WindowAndCrossingThroughRotatedInstancesAnswerAsTheReferenceDrawnNormally)
{
    // A long thin block, so the box of two mapped corners differs from the rotated window's image.
    const TbDbObjectId block = instanced("BAR", 0);
    add(new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(20, 2, 0)), block);
    for (const double degrees : { 0.0, 30.0, 45.0 }) {
        SCOPED_TRACE(degrees);
        const TbDbObjectId reference = placed(block, TbGePoint3d(50, 50, 0), degrees * M_PI / 180.0);
        // Zooming comes first, then both displays are built from the reference just added. The
        // window from 20 to 90 holds the bar at all three angles, as it starts at (50, 50) and is
        // about 20.1 long.
        ASSERT_TRUE(Kv::ZoomW(20, 20, 0, 90, 90, 0, doc(), nullptr, false));
        ASSERT_TRUE(Kv::Regen(doc(), -1, TbDbObjectId::kNull, true));
        ASSERT_TRUE(regen());
        TbGeMatrix3d transform = transformOf(reference);
        // Windows placed off the grid of the geometry's coordinates, so no edge merely touches it.
        int differing = 0;
        // Guards against an empty agreement: if both sides found nothing anywhere, differing would
        // be 0 as well.
        int hits = 0;
        for (double x = 40.3; x < 75; x += 2.5)
            for (double y = 40.3; y < 75; y += 2.5)
                for (const double size : { 3.0, 9.0, 30.0 })
                    for (const SpaceData::GetFlag kind : { SpaceData::kGetCross, SpaceData::kGetWindow }) {
                        // A null result counts as nothing found.
                        std::unique_ptr<SpaceDataForGet> normal(
                            KvDisplay::GetFastSelectData(x, y, x + size, y + size, handle, kind, true, 0));
                        bool drawn = false;
                        // The results name what was drawn, so they are traced up to the outermost
                        // entity before being compared with the reference.
                        for (auto* u = normal != nullptr ? normal->Data() : nullptr; u != nullptr; u = u->pNextResult)
                            drawn = drawn || CKvSSGet::TopEntityOf(u) == reference;
                        const bool instance = spaces->SelectTest(reference, &transform, x, y, x + size, y + size, kind);
                        differing += drawn != instance;
                        hits += instance;
                    }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(hits, 0);
        // Erased so that the next angle has only its own reference in view.
        TbDbObjectPointer<TbDbBlockReference> open(reference, TbDb::kForWrite);
        open->erase();
    }
}

// The reference is scaled by 2, so the line runs from (0, 0) to (20, 0) in the drawing, and the
// point (10, 9) is (5, 4.5) in the block. The nested block's line starts at (5, 4) and passes
// within about 0.35 of that point, yet only the outer block's own line is reported.
TEST_F(InstanceHitTest, SnapRadiusIsMeasuredInTheBlockAndNestedReferencesAreLeftOut)
{
    const TbDbObjectId nested = instanced("NESTED");
    const TbDbObjectId block = instanced("SNAP", 0);
    const TbDbObjectId line = add(new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(10, 0, 0)), block);
    insert(nested, block, TbGePoint3d(5, 4, 0));
    const TbDbObjectId reference = placed(block, TbGePoint3d(0, 0, 0), 0.0, 2.0);
    ASSERT_TRUE(regen());
    const TbGeMatrix3d transform = transformOf(reference);
    auto snap = [&](double x, double y, double size) {
        std::vector<TbDbObjectId> found;
        spaces->HitTestForOsnap(
            reference, transform, TbGePoint3d(x, y, 0), [] { return false; },
            [&](const TbGeMatrix3d& m, TbDbObjectId& id) {
                // The callback receives the very transform the caller passed in, together with the
                // id of the entity inside the block.
                EXPECT_EQ(m, transform);
                found.push_back(id);
            },
            size);
        return found;
    };
    // Size 10 is radius 5 in the block: 4.5 block units away is found, 5.5 is not.
    EXPECT_EQ(snap(10, 9, 10), std::vector<TbDbObjectId> { line });
    EXPECT_TRUE(snap(10, 11, 10).empty());
    // Size 0 falls back to the point query's own pick radius.
    EXPECT_EQ(snap(10, 0, 0), std::vector<TbDbObjectId> { line });
    EXPECT_FALSE(spaces->HitTest(reference, TbGePoint3d(10, 0, 0)));
}

// INNER sits in OUTER, and OUTER is inserted in model space, so one root reference accounts for an
// instance in both blocks' spaces.
TEST_F(InstanceHitTest, HighlightReachesOnlyInstancesOfRootReferences)
{
    const TbDbObjectId inner = instanced("INNER");
    const TbDbObjectId outer = instanced("OUTER");
    const TbDbObjectId nested = insert(inner, outer, TbGePoint3d(3, 0, 0));
    const TbDbObjectId plainBlock = addBlock("PLAIN");
    const TbDbObjectId root = insert(outer, TbDbObjectId::kNull);
    const TbDbObjectId plain = insert(plainBlock, TbDbObjectId::kNull);
    {
        TbDbObjectPointer<TbDbBlockReference> open(root, TbDb::kForRead);
        EXPECT_FALSE(spaces->HighlightDisplay(open.object(), true)); // before any regeneration
    }
    ASSERT_TRUE(regen());
    auto highlight = [&](TbDbObjectId id, bool on) {
        TbDbObjectPointer<TbDbBlockReference> open(id, TbDb::kForRead);
        return spaces->HighlightDisplay(open.object(), on);
    };
    // The nested reference belongs to OUTER and not to model space, so it is refused and nothing
    // changes.
    EXPECT_FALSE(highlight(nested, true));
    EXPECT_FALSE(only(inner)->m_highlighted);
    // A root reference to an ordinary block is accepted although it has no instance to mark.
    EXPECT_TRUE(highlight(plain, true));
    EXPECT_FALSE(only(inner)->m_highlighted);
    // Highlighting the root reaches its own instance and the one nested below it.
    EXPECT_TRUE(highlight(root, true));
    EXPECT_TRUE(only(inner)->m_highlighted);
    EXPECT_TRUE(only(outer)->m_highlighted);
    EXPECT_TRUE(highlight(root, false));
    EXPECT_FALSE(only(inner)->m_highlighted);
}

} // namespace
