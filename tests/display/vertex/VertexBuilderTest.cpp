/*
 * Checks how the builders turn segments, strips, curves, dashes and single points into vertex
 * objects, and how a graph unit that refers to the result is drawn, hit-tested and cleared.
 * Display parameters come from the fixture's m_param, and long input is split into several objects
 * linked through m_pNext. A unit's record holds either such a chain or a slot for one simplified
 * line, and bits in its flag tell the helper which of the two to expect.
 */
#include "display/gi/stuDisplayParam.h"
#include "display/graphunit/GraphUnitOpt.h"
#include "display/vertex/KvGLVBOMemPoolBase.h"
#include "display/vertex/KvGraphUnitBaseHelp.h"
#include "display/vertex/KvGraphUnitBaseSimplify.h"
#include "display/vertex/KvGraphUnitLine.h"
#include "display/vertex/KvGraphUnitLines.h"
#include "display/vertex/KvGraphUnitPoint.h"
#include "display/vertex/KvVBOV3F_LINES_INDICES.h"
#include "display/vertex/KvVBOV3F_POINT.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvViewData.h"
#include "foundation/Kv3dBase.h"
#include "geometry/facade/TbGeMatrix2d.h"
#include "geometry/facade/TbGePoint2d.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "VertexBuilderFixture.h"

namespace {

// Refuses every pool buffer after the first `s_left` ones.
int s_left = 0;
void* limitedBuffers(size_t bytes)
{
    // The count goes on falling below zero once it is used up, so a test sets s_left before
    // relying on it.
    return s_left-- > 0 ? std::malloc(bytes) : nullptr;
}

} // namespace

TEST_F(VertexBuilder, SegmentListsAreChunkedAndAllOrNothing)
{
    struct ChunkCase {
        size_t points;
        std::vector<unsigned> vertices; // in chain order
    };
    // A segment chunk takes up to 4000 points. With 8001 the third chunk, a single point, is
    // linked behind the head ahead of the second, which gives 4000, 1, 4000.
    for (const ChunkCase& c : { ChunkCase { 4000, { 4000 } }, ChunkCase { 4001, { 4000, 1 } },
             ChunkCase { 8000, { 4000, 4000 } }, ChunkCase { 8001, { 4000, 1, 4000 } } }) {
        SCOPED_TRACE(c.points);
        Pairs points = line(c.points);
        KvVBOObject* head = KvGraphUnitLine::Init(points, 0.0, builder.get());
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(counts(head), c.vertices);
        // Chain rule: first, then the newest behind the head.
        if (c.points == 8001) {
            EXPECT_EQ(vertex(chain(head)[1], 0).x, 0.0); // point 8000
        }
        EXPECT_EQ(head->GetType(), 4);
        delete head;
    }

    // A refused second chunk takes the first with it.
    KvVBO::KvGLVBOMemPoolBase::s_pfnAllocBuffer = limitedBuffers;
    // The first chunk gets its buffer and the second is refused. The result is null, not a chain
    // with half of the points.
    s_left = 1;
    Pairs points = line(8000);
    // A new colour means a new pool key, so the build has to ask for a buffer and cannot use one
    // left from the cases above.
    m_param.lineProperty.dwColor = 0xFF123456u; // a fresh pool set
    EXPECT_EQ(KvGraphUnitLine::Init(points, 0.0, builder.get()), nullptr);
    EXPECT_EQ(KvGraphUnitLine::Init(Pairs { { 0, 0 } }, 0.0, builder.get()), nullptr);
}

TEST_F(VertexBuilder, DotFlagSplitsZeroLengthSegmentsIntoPointsAfterTheLines)
{
    m_param.ucTinyDash = 1;
    // Segment ends that differ by this much in x and y still count as one point, while a
    // difference of 2 * tol in y makes a line.
    const double tol = view->m_dPixelSize * 1e-5;
    Pairs points { { 0, 0 }, { tol, tol }, { 0, 0 }, { 10, 0 }, { 5, 5 }, { 5, 5 + 2 * tol } };
    KvVBOObject* head = KvGraphUnitLine::Init(points, 0.0, builder.get());
    const std::vector<KvVBOObject*> objects = chain(head);
    // Two of the three segments are lines, 4 vertices in the first object; the remaining one
    // becomes a single vertex in a point object behind it.
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->GetType(), 4);
    EXPECT_EQ(objects[0]->blockVertexCount(), 4u);
    EXPECT_EQ(objects[1]->GetType(), 7);
    EXPECT_EQ(objects[1]->blockVertexCount(), 1u);
    delete head;
}

TEST_F(VertexBuilder, BuildParametersGiveKeyDepthAndWeight)
{
    m_param.lineProperty.dwColor = 0x80FF0000u;
    m_param.ucLineWeightClass = 7;
    // The depth is held within 10240 either way, and it replaces the z of 0 passed to InitDoc. A
    // point's draw order is this stored z.
    for (const auto& [depth, stored] : { std::pair { 20000.0, 10240.0f }, std::pair { -10240.5, -10240.0f } }) {
        m_param.dDrawDepth = depth;
        KvVBOV3F_POINT* point = KvGraphUnitPoint::InitDoc(1, 2, 0, builder.get());
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(point->memPool()->m_uiColorKey, 0x7FFF0000u);
        EXPECT_EQ(vertex(point, 0).z, stored);
        EXPECT_EQ(point->GetDrawOrder(), stored);
        delete point;
    }
    // In these modes the key has just the mode in its top byte and nothing of the colour. The
    // parameters are read from the builder on construction, so a new object is made after each
    // change.
    for (const auto& [mode, key] : { std::pair { 0, 0u }, std::pair { 1, 0x01000000u }, std::pair { 2, 0x02000000u } }) {
        m_param.ucColorMode = uint8_t(mode);
        const KvVBOBuildParam param(builder.get());
        EXPECT_EQ(param.uiColorKey, key);
        EXPECT_EQ(param.ucLineWeight, 7);
    }
    // A logic-frame point goes through the logic-to-document matrix first.
    view->m_matLogicToDoc = TbGeMatrix3d::translation(TbGeVector3d(-1, -2, 0));
    KvVBOV3F_POINT* point = KvGraphUnitPoint::Init(5, 5, 0, builder.get());
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(vertex(point, 0).x, 4.0f);
    EXPECT_EQ(vertex(point, 0).y, 3.0f);
    delete point;
}

TEST_F(VertexBuilder, StripsJoinConsecutivePointsAndLongListsShareEnds)
{
    std::vector<TbGePoint3d> five;
    for (int i = 0; i < 5; ++i)
        five.emplace_back(i, i * i, i);
    // The flag keeps the z of the points, so the last vertex has z 4. It is lowered again before
    // the builds that follow.
    Kv3d::_kv_is3D = true;
    KvVBOObject* strip = KvGraphUnitLines::InitForDocPoints(five, builder.get());
    ASSERT_NE(strip, nullptr);
    // Inner points appear twice, as the end of one segment and the start of the next: 5 points
    // give 4 segments and 8 indices.
    EXPECT_EQ(indices(strip), (std::vector<unsigned short> { 0, 1, 1, 2, 2, 3, 3, 4 }));
    EXPECT_EQ(vertex(strip, 4).z, 4.0f);
    delete strip;
    Kv3d::_kv_is3D = false;

    KvVBOObject* two = KvGraphUnitLines::Init({ TbGePoint2d(0, 0), TbGePoint2d(1, 1) }, 0.0, builder.get());
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->m_pNext, nullptr);
    EXPECT_EQ(indices(two), (std::vector<unsigned short> { 0, 1 }));
    delete two;

    std::vector<double> x1 { 0 }, y1 { 0 };
    std::vector<double> x3 { 0, 1, 2 }, y3 { 5, 6, 7 };
    std::vector<double> x2 { 8, 9 }, y2 { 1, 1 };
    KvGraphUnitLines::PointLists xs { { x1.data(), 1 }, { x3.data(), 3 }, { x2.data(), 2 } };
    // The counts are 0 here and the lists are still built, so the length is taken from the xs
    // entry. The list of one point makes no segment and is skipped.
    KvGraphUnitLines::PointLists ys { { y1.data(), 0 }, { y3.data(), 0 }, { y2.data(), 0 } };
    KvVBOObject* lists = KvGraphUnitLines::Init_DocCoords(&xs, &ys, 0.0, builder.get());
    EXPECT_EQ(counts(lists), (std::vector<unsigned> { 3, 2 }));
    delete lists;
    KvGraphUnitLines::PointLists none;
    EXPECT_EQ(KvGraphUnitLines::Init_DocCoords(&none, &none, 0.0, builder.get()), nullptr);

    // Lists longer than an object holds become strips sharing their end points.
    for (const auto& [points, expected] : { std::pair { 20481u, std::vector<unsigned> { 20480, 2 } },
             std::pair { 50000u, std::vector<unsigned> { 20480, 9042, 20480 } } }) {
        std::vector<TbGePoint3d> many;
        for (unsigned i = 0; i < points; ++i)
            many.emplace_back(i % 1000, i / 1000, 0);
        KvVBOObject* head = KvGraphUnitLines::InitForDocPoints(many, builder.get());
        EXPECT_EQ(counts(head), expected);
        if (points == 20481) {
            // Point 20479 ends the head and starts the second strip, so the line has no gap
            // between the two.
            EXPECT_EQ(vertex(head->m_pNext, 0).x, float(20479 % 1000));
            EXPECT_EQ(vertex(head, 20479).x, float(20479 % 1000));
        }
        delete head;
    }
}

TEST_F(VertexBuilder, CurveAndDashNodesSkipEmptyOnesAndSplitLongOnes)
{
    std::vector<uint32_t> xs { 10, 20, 30 }, ys { 5, 5, 5 };
    // The nodes are declared from last to first because each points to the one after it. The empty
    // node in the middle must not end the walk.
    SpaceData::stuDashedLineProperyUnit third { 3, xs.data(), ys.data(), nullptr };
    SpaceData::stuDashedLineProperyUnit empty { 0, nullptr, nullptr, &third };
    SpaceData::stuDashedLineProperyUnit first { 2, xs.data(), ys.data(), &empty };
    SpaceData::stuDisperseCirclePropery circle { nullptr, &first };
    KvVBOObject* curve = KvGraphUnitLines::Init(&circle, 0.0, builder.get());
    EXPECT_EQ(counts(curve), (std::vector<unsigned> { 2, 3 }));
    delete curve;

    // Dashes: an empty run is skipped, a run of 30000 points becomes two objects.
    std::vector<uint32_t> many(30000);
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = uint32_t(i);
    SpaceData::stuDashedLineProperyUnit big { 30000, many.data(), many.data(), nullptr };
    SpaceData::stuDashedLineProperyUnit none { 0, nullptr, nullptr, &big };
    SpaceData::stuDashedLineProperyUnit dash { 2, xs.data(), ys.data(), &none };
    SpaceData::stuDashedLinePropery dashed { nullptr, &dash, nullptr };
    KvVBOObject* head = KvGraphUnitLine::Init(&dashed, 0.0, builder.get());
    // 30000 - 20480 = 9520: dashes are separate segments, so unlike strips the two objects share
    // no point. The later 9520 is linked in front of the 20480.
    EXPECT_EQ(counts(head), (std::vector<unsigned> { 2, 9520, 20480 }));
    delete head;
}

TEST_F(VertexBuilder, SimplifiedLineSlotAndUnitOperations)
{
    // Moves the line from (0, 0)-(10, 0) to (-5, -5)-(5, -5), the coordinates the stored floats
    // are checked against. Their z is the draw depth 3, not the 7 passed in.
    view->m_matDocToSmall = TbGeMatrix3d::translation(TbGeVector3d(-5, -5, 0));
    m_param.dDrawDepth = 3.0;
    int kind = 0;
    KvGraphUnitBaseSimplify::stuMemPos* slot
        = KvGraphUnitBaseSimplify::createSimplifyLine(0, 0, 7, 10, 0, 7, builder.get(), kind);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(kind, 0x10000);
    KvVBO::KvGLVBOMemPoolBase* pool = slot->pMemPool;
    // The slot's offset counts bytes from the start of the pool's data, so it is added before the
    // cast to float.
    const float* f = reinterpret_cast<const float*>(pool->data() + slot->uiOffset);
    EXPECT_EQ(std::vector<float>(f, f + 6), (std::vector<float> { -5, -5, 3, 5, -5, 3 }));
    // This local hides the fixture's view, which is why the later window test has to write
    // this->view.
    KvGraphUnitBaseSimplify_Line view(slot);
    EXPECT_TRUE(view.isNeeGetForPoint(5, -5, 0.01, nullptr));
    EXPECT_FALSE(view.isNeeGetForPoint(5 + 0.02, -5, 0.01, nullptr));

    // A unit over the slot.
    SpaceData::stuOpenGLObjectPropery record { nullptr, reinterpret_cast<KvVBOObject*>(slot) };
    SpaceData::stuGraphUnit unit {};
    unit.pProperty = &record;
    unit.uiFlag = (SpaceData::kOpenGLObject << 8) | 0x10000u;
    EXPECT_EQ(KvGraphUnitBaseHelp::getDrawOrder(&unit), 3.0);
    // On a clean pool the call with true adds nothing. The stroke-line kind adds nothing for a
    // line either, and the plain call adds its 2 vertices.
    pool->m_bDirty = false;
    KvGraphUnitBaseHelp::drawEBOIndex(&unit, true, KvVBO::KVGLVAOD_LINE, 0);
    EXPECT_EQ(pool->m_pVao[KvVBO::KVGLVAOD_LINE]->m_usCount, 0);
    KvGraphUnitBaseHelp::drawEBOIndex(&unit, false, KvVBO::KVGLVAOD_STOKELINE, 0);
    EXPECT_EQ(pool->m_pVao[KvVBO::KVGLVAOD_STOKELINE]->m_usCount, 0);
    KvGraphUnitBaseHelp::drawEBOIndex(&unit, false, KvVBO::KVGLVAOD_LINE, 0);
    EXPECT_EQ(pool->m_pVao[KvVBO::KVGLVAOD_LINE]->m_usCount, 2);

    KvGraphUnitBaseHelp::PoolSet draw, small, stroke;
    // At 30000 the small set takes no more and the count stays put. Starting from 0 the pool is
    // added to it, and with 9.0 in place of 1.0 the pool is found in the draw set.
    unsigned smallCount = 30000;
    KvGraphUnitBaseHelp::getVBOMemPoolData(&unit, draw, small, stroke, 1.0, 5, 0, smallCount, false, 0, 0);
    EXPECT_TRUE(small.empty());
    EXPECT_EQ(smallCount, 30000u);
    smallCount = 0;
    KvGraphUnitBaseHelp::getVBOMemPoolData(&unit, draw, small, stroke, 1.0, 5, 0, smallCount, false, 0, 0);
    EXPECT_EQ(small.size(), 1u);
    KvGraphUnitBaseHelp::getVBOMemPoolData(&unit, draw, small, stroke, 9.0, 5, 0, smallCount, false, 0, 0);
    EXPECT_EQ(draw.size(), 1u);

    // Another storage kind holds nothing reachable.
    unit.uiFlag = (SpaceData::kOpenGLObject << 8) | 0x20000u;
    EXPECT_FALSE(KvGraphUnitBaseHelp::isNeedGetForWindow(this->view, &unit, -1e9, -1e9, 1e9, 1e9, nullptr));
    EXPECT_EQ(KvGraphUnitBaseHelp::getDrawOrder(&unit), 0.0);
    // With a kind it does not handle, Clear leaves the record's pointer as it was, so the slot can
    // still be cleared below.
    KvGraphUnitBaseHelp::Clear(&unit);
    EXPECT_EQ(record.pVBOObject, reinterpret_cast<KvVBOObject*>(slot));

    // Clearing the slot makes it a free hole that stays in the pool's list.
    unit.uiFlag = (SpaceData::kOpenGLObject << 8) | 0x10000u;
    const uint32_t holes = pool->m_uiFreeHoleSize;
    pool->m_bDirty = false;
    KvGraphUnitBaseHelp::Clear(&unit);
    EXPECT_EQ(slot->pMemPool, nullptr);
    // The hole grows by the line's two vertices, 2 * 12 = 24 bytes.
    EXPECT_EQ(pool->m_uiFreeHoleSize, holes + 24);
    EXPECT_TRUE(pool->m_bDirty);
    bool listed = false;
    // The slot can still be read after Clear because the pool keeps it in its list; just its pool
    // pointer is null.
    for (auto* pos = pool->m_pMemPosHead; pos != nullptr; pos = pos->pNext)
        listed |= pos == slot;
    EXPECT_TRUE(listed);
}

TEST_F(VertexBuilder, UnitTestsMapQueriesIntoTheSmallFrame)
{
    // Logic = 2 x small - 2000: the view-to-small matrix scales by 0.5 and moves by 1000.
    view->m_matLogicToSmall2d = TbGeMatrix2d::translation(TbGeVector2d(1000, 1000)) * TbGeMatrix2d::scaling(0.5);
    view->m_matSmallToLogic2d = view->m_matLogicToSmall2d.inverse();
    // A chain unit: the segment (0, 0)-(10, 0) in the small frame, logic (-2000, -2000)-(-1980, -2000).
    Pairs points { { 0, 0 }, { 10, 0 } };
    KvVBOObject* head = KvGraphUnitLine::Init(points, 0.0, builder.get());
    ASSERT_NE(head, nullptr);
    SpaceData::stuOpenGLObjectPropery record { nullptr, head };
    SpaceData::stuGraphUnit unit {};
    unit.pProperty = &record;
    // Without the 0x10000 bit the record's pointer is taken as a chain of objects.
    unit.uiFlag = SpaceData::kOpenGLObject << 8;
    // A pick size of 2 logic units is 1 small unit.
    EXPECT_TRUE(KvGraphUnitBaseHelp::isNeeGetForPoint(view, &unit, -1990, -1998.5, 2, nullptr));
    EXPECT_FALSE(KvGraphUnitBaseHelp::isNeeGetForPoint(view, &unit, -1990, -1997, 2, nullptr));
    EXPECT_TRUE(KvGraphUnitBaseHelp::isNeedGetForWindow(view, &unit, -2001, -2001, -1979, -1999, nullptr));
    // Becomes x from 4.5 to 5.5 in the small frame, a window that holds neither end but is crossed
    // by the line.
    EXPECT_TRUE(KvGraphUnitBaseHelp::isNeedGetForCross(view, &unit, -1991, -2001, -1989, -1999, nullptr));
    // In the small frame these corners are (5, -5), (7.5, 5) and (2.5, 5), so two sides cross the
    // line at y = 0.
    const std::vector<TbGePoint2d> crossing { { -1990, -2010 }, { -1985, -1990 }, { -1995, -1990 } };
    EXPECT_TRUE(KvGraphUnitBaseHelp::isNeedGetForCrossPolyline(view, &unit, crossing));
    // A rotation given: the vertices are mapped to the logic frame and rotated by a quarter turn.
    const TbGeMatrix2d quarter = TbGeMatrix2d::rotation(1.5707963267948966, TbGePoint2d(0, 0));
    // The turn takes (x, y) to (-y, x), so the segment runs from (2000, -2000) to (2000, -1980).
    // The window that held it before now misses.
    EXPECT_TRUE(KvGraphUnitBaseHelp::isNeedGetForWindow(view, &unit, 1999, -2001, 2001, -1979, &quarter));
    EXPECT_FALSE(KvGraphUnitBaseHelp::isNeedGetForWindow(view, &unit, -2001, -2001, -1979, -1999, &quarter));

    // The same line as a slot answers the polygon test too.
    int kind = 0;
    auto* slot = KvGraphUnitBaseSimplify::createSimplifyLine(0, 0, 0, 10, 0, 0, builder.get(), kind);
    ASSERT_NE(slot, nullptr);
    SpaceData::stuOpenGLObjectPropery slotRecord { nullptr, reinterpret_cast<KvVBOObject*>(slot) };
    SpaceData::stuGraphUnit slotUnit {};
    slotUnit.pProperty = &slotRecord;
    slotUnit.uiFlag = (SpaceData::kOpenGLObject << 8) | 0x10000u;
    EXPECT_TRUE(KvGraphUnitBaseHelp::isNeedGetForCrossPolyline(view, &slotUnit, crossing));
    EXPECT_TRUE(KvGraphUnitBaseHelp::isNeeGetForPoint(view, &slotUnit, -1990, -1998.5, 2, nullptr));
    // Clear gives back what each record holds. For the chain it also sets the record's pointer to
    // null, so head is not deleted here.
    KvGraphUnitBaseHelp::Clear(&slotUnit);
    KvGraphUnitBaseHelp::Clear(&unit);
    EXPECT_EQ(record.pVBOObject, nullptr);
}
