/*
 * Checks the data handed to the graphics card for blocks drawn as instances: the layout of one
 * record, and how records are split between the unclipped buffer and the draws kept per clip
 * serial. The fixture inserts references and regenerates, which gives the block a space with one
 * instance per reference. The tests then change instances in place, through their layer pointers
 * and clips, and call CreateVboMatInstance to rebuild the records. Whatever an instance points to
 * has to stay alive until it is detached or the spaces are destroyed in TearDown.
 */
#include "tests/display/instances/InstanceFixture.h"

#include "display/instances/KvDisplayBlockReocrdInstanceSearchSpace.h"
#include "display/instances/KvDisplayBlockReocrdSpaceInstanceDraw.h"
#include "display/instances/sutGLInstance.h"
#include "display/store/KvClipPoints.h"
#include "display/vertex/stuDrawParam.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvViewData.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

TEST(KvInstanceRecord, HoldsColoursMatrixByColumnsAndDepthIn100Bytes)
{
    // Two colours of four floats take 32 bytes and the matrix of 16 floats takes 64, which puts
    // depth at offset 96 and the end at 100.
    EXPECT_EQ(sizeof(KvGL::sutGLInstance), 100u);
    TbGeMatrix3d m;
    m.entry[0][3] = 7; // translation x: the 13th float, column by column
    m.entry[1][0] = 2;
    KvGL::sutGLInstance record;
    // The first colour element comes from bits 16 to 23 of the word, the third from the low byte
    // and the fourth from the top byte, so 0x80FF3300 reads as 0xFF, 0x33, 0x00, 0x80.
    record.set(0x80FF3300u, 0x00000033u, m, -4.0f);
    const float colour[4] = { 1.0f, 0x33 / 255.0f, 0.0f, 0x80 / 255.0f };
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(record.colour[i], colour[i]) << i;
    EXPECT_FLOAT_EQ(record.layerColour[2], 0x33 / 255.0f);
    // An entry goes to index column * 4 + row: entry[1][0] to 1 and entry[0][3] to 12.
    EXPECT_FLOAT_EQ(record.matrix[1], 2.0f);
    EXPECT_FLOAT_EQ(record.matrix[12], 7.0f);
    EXPECT_FLOAT_EQ(record.matrix[15], 1.0f);
    EXPECT_FLOAT_EQ(record.depth, -4.0f);
    EXPECT_EQ(offsetof(KvGL::sutGLInstance, depth), 96u);
}

class InstanceDrawDataTest : public InstanceFixture {
protected:
    // A space of a block drawn as instances with n references at the root, regenerated.
    KvDisplayBlockReocrdSpace* regenerated(int n)
    {
        block = instanced("B");
        // A spacing of 20 keeps the references apart, since the block's line spans only 10.
        for (int i = 0; i < n; ++i)
            insert(block, TbDbObjectId::kNull, TbGePoint3d(20.0 * i, 0, 0));
        // EXPECT is used because ASSERT cannot return from a method with a result; callers check
        // the returned space for null instead.
        EXPECT_TRUE(regen());
        return space(block);
    }
    TbDbObjectId block;
};

TEST_F(InstanceDrawDataTest, RecordsPlaceTheBlocksStoreIntoTheViewAndKeepColoursVisible)
{
    KvDisplayBlockReocrdSpace* s = regenerated(1);
    ASSERT_NE(s, nullptr);
    KvDisplayBlockReocrdInstance* instance = s->m_instances.begin()->second;
    KvViewData* view = KvDisplay::GetViewData(handle);
    // The instance keeps the address of these words until TearDown, after the test body has
    // returned, so they must be static.
    static const Kv::stuPixel black = 0x00000000, white = 0x00FFFFFF;
    KvVBO::stuDrawParam param;
    // Mode 0 turns a black layer white and mode 1 turns a white layer black, while mode 2 leaves
    // both as they are.
    const struct {
        uint8_t mode;
        const Kv::stuPixel* layer;
        float red;
    } cases[] = { { 0, &black, 1.0f }, { 1, &white, 0.0f }, { 2, &black, 0.0f }, { 2, &white, 1.0f } };
    KvDisplayBlockReocrdSpaceInstanceDraw& draw = *s->m_pInstanceDraw;
    for (const auto& c : cases) {
        instance->m_pLayerColour = c.layer;
        param.ucColorMode = c.mode;
        draw.CreateVboMatInstance(view, false, &param);
        EXPECT_EQ(draw.m_buffer, 0u); // the graphics layer makes no buffers here
        EXPECT_EQ(draw.m_count, 1);
    }
    // The records stay inside the draw only as far as the graphics card keeps them; rebuild one
    // directly to read it.
    std::vector<KvDisplayBlockReocrdInstance*> one { instance };
    draw.m_visible = one;
    for (const auto& c : cases) {
        instance->m_pLayerColour = c.layer;
        param.ucColorMode = c.mode;
        KvClipPoints clip(7);
        // Having a clip sends the record to a clip draw, whose records can be read back
        // afterwards.
        instance->setClipPoint(&clip);
        draw.CreateVboMatInstance(view, true, &param);
        ASSERT_EQ(draw.m_clipDraws.size(), 1u);
        const KvGL::sutGLInstance& record = draw.m_clipDraws.begin()->second->records.at(0);
        EXPECT_FLOAT_EQ(record.layerColour[0], c.red) << int(c.mode);
        // Read from right to left: stored coordinates go to the document's, then through the
        // reference's placement, then to the view's small coordinates.
        const TbGeMatrix3d expected = view->m_matDocToSmall * instance->m_matrix * s->m_smallToDocument;
        EXPECT_FLOAT_EQ(record.matrix[12], static_cast<float>(expected.entry[0][3]));
        EXPECT_FLOAT_EQ(record.matrix[0], static_cast<float>(expected.entry[0][0]));
        // The clip is local to this pass, so the instance must let go of it first. Clearing the
        // clip draws makes the next pass start with none.
        instance->setClipPoint(nullptr);
        draw.ClearClipIdToClipDraw();
    }
}

// With 101 clip sets the clip draws are still made but stay at count 0, and their records go to
// the shared buffer. At exactly 100 sets, each clip draw keeps its own record.
TEST_F(InstanceDrawDataTest, MoreThanAHundredClipSetsAreDrawnUnclipped)
{
    KvDisplayBlockReocrdSpace* s = regenerated(101);
    ASSERT_NE(s, nullptr);
    KvViewData* view = KvDisplay::GetViewData(handle);
    std::vector<std::unique_ptr<KvClipPoints>> clips;
    for (auto& [key, instance] : s->m_instances) {
        // The size is read before the new clip is appended, so the serials run from 1 to 101
        // without a repeat, giving each instance a set of its own.
        clips.push_back(std::make_unique<KvClipPoints>(static_cast<unsigned>(clips.size() + 1)));
        instance->setClipPoint(clips.back().get());
    }
    KvDisplayBlockReocrdSpaceInstanceDraw& draw = *s->m_pInstanceDraw;
    draw.CreateVboMatInstance(view, false, nullptr);
    EXPECT_EQ(draw.m_clipDraws.size(), 101u);
    EXPECT_EQ(draw.m_count, 101); // every clipped record joined the unclipped buffer
    for (auto& [serial, clipDraw] : draw.m_clipDraws)
        EXPECT_EQ(clipDraw->count, 0);

    s->m_instances.begin()->second->setClipPoint(nullptr);
    draw.CreateVboMatInstance(view, false, nullptr);
    EXPECT_EQ(draw.m_clipDraws.size(), 100u);
    EXPECT_EQ(draw.m_count, 1);
    for (auto& [serial, clipDraw] : draw.m_clipDraws)
        EXPECT_EQ(clipDraw->count, 1);
    // The clips are destroyed when the test body ends but the instances live until TearDown, so
    // the draw is cleared and the pointers are taken back here.
    draw.Clear();
    for (auto& [key, instance] : s->m_instances)
        instance->setClipPoint(nullptr);
}

TEST_F(InstanceDrawDataTest, InstancesInViewFillTheDrawForTheirLayersVisibility)
{
    KvDisplayBlockReocrdSpace* s = regenerated(3);
    ASSERT_NE(s, nullptr);
    static const uint32_t off = 0;
    auto it = s->m_instances.begin();
    // Switches off one instance through its layer pointer without touching the layer in the
    // database; the word is static for the same reason as the colours above.
    it->second->m_pLayerShown = &off;
    KvViewData* view = KvDisplay::GetViewData(handle);
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    KvViewData* searchView = KvDisplay::GetViewData(spaces->SearchSpace()->GetDisplayHandle());
    ASSERT_NE(searchView, nullptr);
    // The search space has a view of its own. Passing its whole visible rectangle brings in the
    // three instances, one for the hidden-layer draw and two for the normal one.
    searchView->GetVisibleDocOrthRect(minX, minY, maxX, maxY, true);
    spaces->UpInstanceDrawDataForInstanceSearchSpace(view, TbGePoint3d(minX, minY, 0), TbGePoint3d(maxX, maxY, 0));
    EXPECT_EQ(s->m_pHiddenLayerDraw->m_visible.size(), 1u);
    EXPECT_EQ(s->m_pInstanceDraw->m_visible.size(), 2u);
    // Drawing runs every step without buffers.
    KvVBO::stuDrawParam param;
    spaces->Draw(nullptr, view, &param);
    EXPECT_FALSE(s->m_needsVertexUpdate);
}

} // namespace
