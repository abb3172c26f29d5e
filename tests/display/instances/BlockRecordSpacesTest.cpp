/*
 * Checks the display side of block references at the level of single records: colour words, the
 * draw depth of an instance, the reference records a space keeps, clip serial numbers and the
 * overlap test between a reference's box and a clip's box. The tests make spaces and references
 * directly on a small database document and read their fields, without running a regeneration. The
 * document from the base fixture supplies the blocks, layers and references that the display
 * objects are made from.
 */
#include "tests/display/DisplayDocumentTest.h"

#include "database/entities/TbDbBlockReference.h"
#include "display/instances/KvDisplayBlockReference.h"
#include "display/instances/KvDisplayBlockReocrdInstance.h"
#include "display/instances/KvDisplayBlockReocrdSpace.h"
#include "display/instances/KvDisplayBlockReocrdSpaces.h"
#include "display/instances/TbCmColorToKvColor.h"
#include "display/store/KvClipPoints.h"

#include <gtest/gtest.h>

namespace {

TbCmColor Colour(uint32_t word)
{
    TbCmColor c;
    c.value = word;
    return c;
}

// The flag matters for pure black and pure white here: black becomes white when it is false, and
// white becomes near black, 0xFF010101, when it is true. For 0x03102030 the outer colour bytes
// swap, giving 0xFF302010. The by-layer case drops its lower bytes, so 0x01FF0000 gives just
// 0x02000000.
TEST(KvInstanceColour, ConvertsEntityColoursToDisplayWords)
{
    struct Case {
        uint32_t entity;
        bool flag;
        uint32_t word;
    } cases[] = {
        { 0x03000000, false, 0xFFFFFFFF }, // black stays visible on a dark background
        { 0x03000000, true, 0xFF000000 },
        { 0x03FFFFFF, true, 0xFF010101 }, // white stays visible on a light background
        { 0x03FFFFFF, false, 0xFFFFFFFF },
        { 0x03102030, false, 0xFF302010 }, // red moves to the low byte
        { 0x02000000, false, 0x01000000 }, // by block
        { 0x01FF0000, true, 0x02000000 }, // by layer
    };
    for (const Case& c : cases)
        EXPECT_EQ(Kv::TbCmColorToKvColor(Colour(c.entity), c.flag), c.word) << std::hex << c.entity << " " << c.flag;
}

class BlockRecordSpacesTest : public DisplayDocumentTest {
protected:
    // A reference to the block appended to the owner (model space by default), left open for read.
    TbDbObjectId reference(TbDbObjectId block, TbDbObjectId owner = TbDbObjectId::kNull)
    {
        return add(new TbDbBlockReference(TbGePoint3d(5, 5, 0), block), owner);
    }
};

// Depth is the draw order limited to the range -10240 to 10240: 20000 becomes 10240, while 7
// passes through unchanged.
TEST_F(BlockRecordSpacesTest, InstanceDepthIsClampedDrawOrderAndMissingLayerReadsStaticWords)
{
    // Declared before the instances because they hold its address and must be gone before it is.
    KvDisplayBlockReocrdSpace space(addBlock("B"));
    const struct {
        long order;
        float depth;
    } cases[] = { { 20000, 10240.0f }, { -20000, -10240.0f }, { 10240, 10240.0f }, { 7, 7.0f } };
    for (const auto& c : cases) {
        KvDisplayBlockReocrdInstance instance(
            TbGeMatrix3d::kIdentity, 0xFF0000FF, TbDbObjectId::kNull, &space, nullptr, c.order);
        EXPECT_EQ(instance.m_depth, c.depth) << c.order;
        // With a null layer id the three pointers still lead to readable words, shown 1 and the
        // others 0, so a reader can follow them without a null check.
        EXPECT_EQ(*instance.m_pLayerShown, 1u);
        EXPECT_EQ(*instance.m_pLayerColour, 0u);
        EXPECT_EQ(*instance.m_pColourSource, 0u);
    }
    // A real layer is read by address, so a later change of the layer shows.
    const TbDbObjectId layer = addLayer("L", false);
    KvDisplayBlockReocrdInstance onLayer(TbGeMatrix3d::kIdentity, 0, layer, &space, nullptr, 0);
    TbDbObjectPointer<TbDbLayerTableRecord> record(layer, TbDb::kForRead);
    // This compares addresses, not colour values: the instance must point at the word inside the
    // layer itself.
    EXPECT_EQ(onLayer.m_pLayerColour, record->layerImp()->GetColor());
    EXPECT_NE(*onLayer.m_pLayerShown, 0u);
}

// AddBlockReference looks the reference up and returns the record it already has, while
// AddBlockReferenceEx makes a new record on each of these two calls, even with equal arguments.
TEST_F(BlockRecordSpacesTest, ReferenceRecordsAreKeptOncePerReferenceButOncePerViewportWhenSeenThroughOne)
{
    const TbDbObjectId block = addBlock("B");
    const TbDbObjectId id = reference(block);
    KvDisplayBlockReocrdSpace space(db->modelSpace());
    TbDbObjectPointer<TbDbBlockReference> ref(id, TbDb::kForRead);
    const Kv::stuPixel layerWord = 0x00FF0000;
    KvDisplayBlockReference* first = space.AddBlockReference(ref.object(), &layerWord);
    EXPECT_EQ(space.AddBlockReference(ref.object(), &layerWord), first);
    EXPECT_EQ(space.m_references.size(), 1u);
    EXPECT_EQ(first->m_blockRecordId, block);
    EXPECT_TRUE(first->m_matrix.isEqualTo(ref->blockTransform(true)));

    KvDisplayBlockReocrdSpace paper(db->modelSpace());
    TbGeMatrix3d viewport;
    viewport.setToTranslation(TbGeVector3d(100, 0, 0));
    std::vector<TbGePoint2d> corners { TbGePoint2d(0, 0), TbGePoint2d(10, 0), TbGePoint2d(10, 10) };
    KvDisplayBlockReference* a = paper.AddBlockReferenceEx(ref.object(), Colour(0x03FF0000), false, viewport, corners);
    KvDisplayBlockReference* b = paper.AddBlockReferenceEx(ref.object(), Colour(0x03FF0000), false, viewport, corners);
    EXPECT_NE(a, b);
    EXPECT_EQ(paper.m_references.size(), 2u);
    EXPECT_EQ(a->m_viewportClipPoints.size(), 3u);
    // The viewport matrix stands on the left and so acts last: a point that the reference places
    // at (5, 5) ends up at (105, 5).
    EXPECT_TRUE(a->m_matrix.isEqualTo(viewport * ref->blockTransform(true)));
}

// A space for model space alone still reads as empty, and it takes the space of a second block to
// change that. Asking twice for the same block gives back the same space.
TEST_F(BlockRecordSpacesTest, OnlyTheRootSpaceCountsAsEmptyAndClipSerialsWrapAndRestart)
{
    KvDisplayBlockReocrdSpaces spaces(document.get());
    EXPECT_TRUE(spaces.isEmpty());
    KvDisplayBlockReocrdSpace* root = spaces.CreateBlockRecordSpace(db->modelSpace());
    EXPECT_EQ(spaces.CreateBlockRecordSpace(db->modelSpace()), root);
    EXPECT_TRUE(spaces.isEmpty());
    spaces.CreateBlockRecordSpace(addBlock("B"));
    EXPECT_FALSE(spaces.isEmpty());

    // Serials start at 1 and run up to kMaxClipSerial, after which the next is 1 again and not 0.
    // ASSERT stops at the first mismatch rather than repeating it for the rest of the range.
    for (unsigned i = 1; i <= KvDisplayBlockReocrdSpaces::kMaxClipSerial; ++i)
        ASSERT_EQ(spaces.AllocClipPoints()->m_serialNumber, i);
    EXPECT_EQ(spaces.AllocClipPoints()->m_serialNumber, 1u);
    // Set by hand so that Clear has a true flag to reset.
    spaces.setRegenSuccess(true);
    spaces.Clear();
    EXPECT_FALSE(spaces.isRegenSuccess());
    EXPECT_EQ(spaces.SpaceCount(), 0u);
    EXPECT_EQ(spaces.GetBlockRecordSpace(db->modelSpace()), nullptr);
    // The last serial before Clear was 1, so a counter that merely carried on would give 2 here.
    EXPECT_EQ(spaces.AllocClipPoints()->m_serialNumber, 1u);
}

TEST_F(BlockRecordSpacesTest, ClipBoundaryAndBoxTests)
{
    KvDisplayBlockReference ref(TbDbObjectId::kNull, TbDbObjectId::kNull, TbGeMatrix3d::kIdentity, 0,
        TbDbObjectId::kNull, 0, nullptr);
    TbArray<TbGePoint2d> none;
    // An empty boundary leaves the reference unclipped, so the inverted flag passed with it is not
    // kept either.
    ref.setClipPoints(none, true);
    EXPECT_TRUE(ref.m_clipPoints.empty());
    EXPECT_FALSE(ref.m_clipInverted);

    bool needClip = false;
    // Without a box nothing is culled and the clip still applies.
    KvClipPoints clip(1);
    clip.m_boxValid = true;
    clip.m_boxMin = TbGePoint2d(0, 0);
    clip.m_boxMax = TbGePoint2d(10, 10);
    // The reference has no box yet, so there is nothing to compare with the clip's box. needClip
    // started as false, which shows that the call sets it.
    EXPECT_TRUE(ref.IsOverlap_FromClipPoint(&clip, needClip));
    EXPECT_TRUE(needClip);
    EXPECT_TRUE(ref.IsOverlap_FromClipPoint(nullptr, needClip));

    ref.m_hasBox = true;
    // The first four numbers are the reference's box, tested against a clip box from (0, 0) to
    // (10, 10). Sharing only the edge x = 10 does not count as overlap. needClip is false just in
    // the two rows where the reference can be drawn whole; the hidden rows report true, so it says
    // nothing about visibility by itself.
    const struct {
        double minX, minY, maxX, maxY;
        bool inverted, overlap, needClip;
    } cases[] = {
        { 10, 2, 15, 8, false, false, true }, // touches the clip's right edge from outside
        { 12, 2, 15, 8, false, false, true }, // wholly outside
        { 8, 2, 15, 8, false, true, true }, // straddles the edge
        { 2, 2, 8, 8, false, true, false }, // strictly inside: no clipping needed
        { 2, 2, 8, 8, true, false, true }, // inside an inverted clip: hidden
        { 12, 2, 15, 8, true, true, false }, // wholly outside an inverted clip: shown unclipped
        { 8, 2, 15, 8, true, true, true },
    };
    for (const auto& c : cases) {
        ref.m_boxMin = TbGePoint3d(c.minX, c.minY, 0);
        ref.m_boxMax = TbGePoint3d(c.maxX, c.maxY, 0);
        clip.m_boxInverted = c.inverted;
        EXPECT_EQ(ref.IsOverlap_FromClipPoint(&clip, needClip), c.overlap) << c.minX << " " << c.inverted;
        EXPECT_EQ(needClip, c.needClip) << c.minX << " " << c.inverted;
    }
    // The box still has the values of the last row, which overlapped, so the false result comes
    // from the empty clip alone.
    clip.m_empty = true;
    EXPECT_FALSE(ref.IsOverlap_FromClipPoint(&clip, needClip));

    TbArray<TbGePoint2d> boundary;
    boundary.append(TbGePoint2d(1, 2));
    boundary.append(TbGePoint2d(3, 4));
    ref.setClipPoints(boundary, true);
    // The two points stay as given, lifted to z = 0, and are not widened to four corners.
    ASSERT_EQ(ref.m_clipPoints.size(), 2u);
    EXPECT_EQ(ref.m_clipPoints[1], TbGePoint3d(3, 4, 0));
    EXPECT_TRUE(ref.m_clipInverted);
}

} // namespace
