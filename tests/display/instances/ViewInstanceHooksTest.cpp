/*
 * Checks the view's entry points for instance drawing, which pass their calls on to whatever
 * display spaces are attached to the view. The first test follows one reference through
 * regeneration, snap, highlight, update, deletion and clearing, with the same calls tried before
 * attaching and after detaching. The second runs the normal window selection while spaces are
 * attached. The spaces used here are made by the tests themselves; the fixture's own set stays
 * unattached.
 */
#include "tests/display/instances/InstanceFixture.h"

#include "display/KvViewArx.h"
#include "display/select/CKvLogicTree.h"
#include "display/select/CKvSSGet.h"
#include "display/view/KvRegen.h"
#include "display/view/KvZoom.h"
#include "foundation/KvKernel.h"

#include <gtest/gtest.h>

namespace {

class ViewInstanceHooksTest : public InstanceFixture {
protected:
    KvViewArx* view() const { return document->ViewArx(); }
    // Runs fn with the root reference open for read.
    template <class Fn> void withReference(TbDbObjectId id, Fn fn)
    {
        TbDbObjectPointer<TbDbBlockReference> open(id, TbDb::kForRead);
        fn(open.object());
    }
};

TEST_F(ViewInstanceHooksTest, HooksReachAttachedSpacesOnlyAndInstanceModeFollowsThem)
{
    const TbDbObjectId block = instanced("B");
    const TbDbObjectId reference = insert(block, TbDbObjectId::kNull);
    int found = 0;
    const auto snap = [&] {
        // The point (5, 5) lies on the block's line from (0, 0) to (10, 10), so one call adds one
        // hit once the spaces are filled.
        view()->HitTestForOsnap_InstanceDraw(
            reference, TbGeMatrix3d::kIdentity, TbGePoint3d(5, 5, 0), [] { return false; },
            [&](const TbGeMatrix3d&, TbDbObjectId&) { ++found; }, 1.0);
    };

    // Without spaces the hooks do nothing.
    ASSERT_EQ(view()->BlockRecordSpaces(), nullptr);
    // The fixture already owns a set of spaces at this point, so merely making one does not switch
    // the mode on.
    EXPECT_FALSE(KvViewArx::HasBlockRecordDisplaySpaces());
    view()->regenOpenGLInstance(TbDbObjectId::kNull);
    snap();
    EXPECT_EQ(found, 0);

    auto* attached = new KvDisplayBlockReocrdSpaces(document.get());
    // The test hands the object over without deleting it, and no longer uses the pointer once the
    // view is given null below.
    view()->SetBlockRecordSpaces(attached);
    EXPECT_TRUE(KvViewArx::HasBlockRecordDisplaySpaces());
    view()->regenOpenGLInstance(TbDbObjectId::kNull); // the current space
    ASSERT_TRUE(attached->isRegenSuccess());
    KvDisplayBlockReocrdSpace* space = attached->GetBlockRecordSpace(block);
    ASSERT_NE(space, nullptr);
    ASSERT_EQ(space->m_instances.size(), 1u);

    snap();
    EXPECT_EQ(found, 1);
    withReference(reference, [&](TbDbBlockReference* r) { view()->highlightDisplayForOpenGLInstance(r, true); });
    EXPECT_TRUE(space->m_instances.begin()->second->m_highlighted);
    withReference(reference, [&](TbDbBlockReference* r) { view()->upBlockRefForOpenGLInstance(r); });
    // The instance is looked up again after the update instead of being kept from before, because
    // the update may replace it. There must still be one, not two, and it must have a search unit.
    ASSERT_EQ(space->m_instances.size(), 1u);
    EXPECT_NE(space->m_instances.begin()->second->m_pSearchUnit, nullptr);
    withReference(reference, [&](TbDbBlockReference* r) { view()->deleteBlockRefForOpenGLInstance(r); });
    // Deleting the reference removes its instance but leaves the block's space in place.
    EXPECT_EQ(space->m_instances.size(), 0u);
    // Clearing empties the attached spaces without detaching them. The space pointer must not be
    // used from here on.
    view()->clearOpenGL();
    EXPECT_EQ(attached->SpaceCount(), 0u);
    EXPECT_FALSE(attached->isRegenSuccess());

    view()->SetBlockRecordSpaces(nullptr);
    EXPECT_FALSE(KvViewArx::HasBlockRecordDisplaySpaces());
    // After detaching, a regeneration is again without effect and does not create new spaces.
    view()->regenOpenGLInstance(TbDbObjectId::kNull);
    EXPECT_EQ(view()->BlockRecordSpaces(), nullptr);
}

TEST_F(ViewInstanceHooksTest, WindowSelectionTestsReferencesDrawnAsInstancesThroughTheirBlock)
{
    const TbDbObjectId block = instanced("B"); // a line from (0, 0) to (10, 10)
    const TbDbObjectId left = insert(block, TbDbObjectId::kNull);
    const TbDbObjectId right = insert(block, TbDbObjectId::kNull, TbGePoint3d(50, 0, 0));
    Kv::SetActiveDoc(document.get());
    view()->SetBlockRecordSpaces(new KvDisplayBlockReocrdSpaces(document.get()));
    // The window from (-10, -10) to (70, 30) takes in both references, the right one ending at x =
    // 60. The spaces are attached before the regenerations, since regenOpenGLInstance fills only
    // attached ones.
    ASSERT_TRUE(Kv::ZoomW(-10, -10, 0, 70, 30, 0, doc(), nullptr, false));
    ASSERT_TRUE(Kv::Regen(doc(), -1, TbDbObjectId::kNull, true));
    view()->regenOpenGLInstance(TbDbObjectId::kNull);
    ASSERT_TRUE(view()->BlockRecordSpaces()->isRegenSuccess());

    // A tree that was never given a filter lets both references through.
    CKvLogicTree all;
    const auto select = [&](double x1, double y1, double x2, double y2, SpaceData::GetFlag kind) {
        std::set<TbDbObjectId> result;
        bool any = false;
        CKvSSGet::WindowsSelEntity(x1, y1, x2, y2, result, kind, handle, all, any, false, false);
        return result;
    };
    // The left line lies wholly inside this window, and the right one starts at x = 50.
    EXPECT_EQ(select(-1, -1, 11, 11, SpaceData::kGetWindow), std::set<TbDbObjectId> { left });
    // The band from y = 4 to 6 meets the left line between x = 4 and 6 and the right one between
    // 54 and 56.
    EXPECT_EQ(select(4, 4, 56, 6, SpaceData::kGetCross), (std::set<TbDbObjectId> { left, right }));
    // Inside both references' boxes but off their lines.
    EXPECT_TRUE(select(8, 1, 9, 2, SpaceData::kGetCross).empty());
    // At x = 58 the right line is at y = 8, well above this window, so a hit could only come from
    // the box.
    EXPECT_TRUE(select(58, 1, 59, 2, SpaceData::kGetCross).empty());

    // Both are undone before TearDown, while the document still exists.
    view()->SetBlockRecordSpaces(nullptr);
    Kv::SetActiveDoc(nullptr);
}

} // namespace
