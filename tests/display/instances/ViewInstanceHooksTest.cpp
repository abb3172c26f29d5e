#include "tests/display/instances/InstanceFixture.h"

#include "display/KvViewArx.h"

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
        view()->HitTestForOsnap_InstanceDraw(
            reference, TbGeMatrix3d::kIdentity, TbGePoint3d(5, 5, 0), [] { return false; },
            [&](const TbGeMatrix3d&, TbDbObjectId&) { ++found; }, 1.0);
    };

    // Without spaces the hooks do nothing.
    ASSERT_EQ(view()->BlockRecordSpaces(), nullptr);
    EXPECT_FALSE(KvViewArx::HasBlockRecordDisplaySpaces());
    view()->regenOpenGLInstance(TbDbObjectId::kNull);
    snap();
    EXPECT_EQ(found, 0);

    auto* attached = new KvDisplayBlockReocrdSpaces(document.get());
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
    ASSERT_EQ(space->m_instances.size(), 1u);
    EXPECT_NE(space->m_instances.begin()->second->m_pSearchUnit, nullptr);
    withReference(reference, [&](TbDbBlockReference* r) { view()->deleteBlockRefForOpenGLInstance(r); });
    EXPECT_EQ(space->m_instances.size(), 0u);
    view()->clearOpenGL();
    EXPECT_EQ(attached->SpaceCount(), 0u);
    EXPECT_FALSE(attached->isRegenSuccess());

    view()->SetBlockRecordSpaces(nullptr);
    EXPECT_FALSE(KvViewArx::HasBlockRecordDisplaySpaces());
    view()->regenOpenGLInstance(TbDbObjectId::kNull);
    EXPECT_EQ(view()->BlockRecordSpaces(), nullptr);
}

} // namespace
