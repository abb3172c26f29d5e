#include "GraphUnitFixture.h"
#include "display/graphunit/GraphUnitOpt.h"
#include "display/graphunit/KvEmitterAllocator.h"
#include "display/vertex/KvPlLineFill.h"
#include "display/vertex/KvVBOObject.h"
#include "display/vertex/KvVBOV3F_LINES_INDICES.h"
#include "display/vertex/KvVBOV3F_T2F_IMAGE.h"
#include "display/vertex/KvVBOV3F_TRIANGLE.h"
#include "foundation/Kv3dBase.h"
#include "geometry/facade/ODDrawingRecords.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <numbers>
#include <vector>

namespace {

// A collecting builder whose record makers can be called directly.
class RecordBuilder : public CollectingBuilder {
public:
    using CollectingBuilder::CollectingBuilder;
    using GraphUnitOpt::MakePlArcFillPropery;
    using GraphUnitOpt::MakePlDashedLineFillPropery;
    using GraphUnitOpt::MakePlLineFillPropery;
    using GraphUnitOpt::MakeSolidFillPropery;
};

// The fixture's handle (drawing (x, y) is (2x + 1000, 2y + 3000) in the logic frame) with a record
// builder.
class FillTest : public GraphUnitFixture {
protected:
    void SetUp() override
    {
        GraphUnitFixture::SetUp();
        builder = std::make_unique<RecordBuilder>(m_handle);
        bind(*builder);
    }
    void TearDown() override
    {
        KvEmitterAllocator::FailNext(-1);
        builder.reset();
        GraphUnitFixture::TearDown();
    }
    // The vertex objects of unit i, head first.
    std::vector<KvVBOObject*> objectsOf(size_t i) const
    {
        std::vector<KvVBOObject*> objects;
        const auto* record = static_cast<SpaceData::stuOpenGLObjectPropery*>(builder->units.at(i)->pProperty);
        for (KvVBOObject* o = record->pVBOObject; o != nullptr; o = o->m_pNext)
            objects.push_back(o);
        return objects;
    }
    // Layout number -> objects of that layout in unit i.
    std::map<int, int> layoutsOf(size_t i) const
    {
        std::map<int, int> layouts;
        for (KvVBOObject* o : objectsOf(i))
            ++layouts[o->GetType()];
        return layouts;
    }
    bool optionBit(size_t i) const { return (builder->units.at(i)->uiFlag & SpaceData::kFlagOpenGLOption) != 0; }

    // A chain of one run of drawing points.
    static SpaceData::stuUnitDoubleArray* chainOf(const std::vector<TbGePoint2d>& points)
    {
        auto* node = static_cast<SpaceData::stuUnitDoubleArray*>(std::calloc(1, sizeof(SpaceData::stuUnitDoubleArray)));
        node->uiNum = uint32_t(points.size());
        node->pX = static_cast<double*>(std::calloc(points.size(), sizeof(double)));
        node->pY = static_cast<double*>(std::calloc(points.size(), sizeof(double)));
        for (size_t i = 0; i < points.size(); ++i) {
            node->pX[i] = points[i].x;
            node->pY[i] = points[i].y;
        }
        return node;
    }
    static GraphUnitOpt::stuLoop loopOf(const std::vector<TbGePoint2d>& points, uint32_t inner = 0)
    {
        GraphUnitOpt::stuLoop loop;
        for (const TbGePoint2d& p : points)
            loop.points.append(p);
        loop.uiInner = inner;
        return loop;
    }
    static GraphUnitOpt::stuPlDashedFillUnit dash(double x1, double x2)
    {
        GraphUnitOpt::stuPlDashedFillUnit piece;
        piece.ptCorner[0].set(x2, 1);
        piece.ptCorner[1].set(x2, -1);
        piece.ptCorner[2].set(x1, -1);
        piece.ptCorner[3].set(x1, 1);
        piece.ptMin.set(x1, -1);
        piece.ptMax.set(x2, 1);
        piece.ptStart.set(x1, 0);
        piece.ptEnd.set(x2, 0);
        return piece;
    }

    const std::vector<TbGePoint2d> square { { 0, -1 }, { 10, -1 }, { 10, 1 }, { 0, 1 } };
    std::unique_ptr<RecordBuilder> builder;
};

} // namespace

TEST_F(FillTest, WideSegmentRecordsAreMappedIntoTheLogicFrame)
{
    SpaceData::stuPlLineFillPropery* line
        = builder->MakePlLineFillPropery(square, 2.6, TbGePoint2d(0, 0), TbGePoint2d(10, 0));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->uiNum, 4u);
    EXPECT_EQ(line->pX[1], 1020.0);
    EXPECT_EQ(line->pY[1], 2998.0);
    EXPECT_EQ(line->uiWidth, 5u); // 2.6 x 2 truncated
    EXPECT_EQ(line->dRef2X, 1020.0);
    EXPECT_EQ(line->dRef2Y, 3000.0);
    SpaceData::FreePropPlLineFill(line);

    // Widths outside the 32-bit range are held within it.
    for (const auto& [width, expected] :
        std::vector<std::pair<double, uint32_t>> { { -1.0, 0u }, { 1e12, 0xFFFFFFFFu }, { std::nan(""), 0u } }) {
        line = builder->MakePlLineFillPropery(square, width, TbGePoint2d(0, 0), TbGePoint2d(10, 0));
        EXPECT_EQ(line->uiWidth, expected) << width;
        SpaceData::FreePropPlLineFill(line);
    }

    SpaceData::stuPlArcFillPropery* arc = builder->MakePlArcFillPropery(
        TbGePoint2d(0, 0), 5, 0, std::numbers::pi / 2, square, 1.0, TbGePoint2d(0, 0), TbGePoint2d(5, 5), true);
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->dMaxX, 1010.0);
    EXPECT_EQ(arc->uiWidth, 2u);
    EXPECT_TRUE(arc->bInRange);
    ASSERT_NE(arc->pArcData, nullptr);
    EXPECT_EQ(arc->pArcData->pGraphProperty, m_param.pLineProperty);
    EXPECT_NE(arc->pArcData->pPoints, nullptr);
    SpaceData::FreePropPlArcFill(arc);
    arc = builder->MakePlArcFillPropery(
        TbGePoint2d(0, 0), 5, 0, 1, square, 1.0, TbGePoint2d(-600, 0), TbGePoint2d(5, 5), false);
    EXPECT_FALSE(arc->bInRange); // its minimum x lies left of the index square
    EXPECT_EQ(arc->pArcData, nullptr);
    SpaceData::FreePropPlArcFill(arc);

    SpaceData::stuPlDashedLineFillPropery* dashed
        = builder->MakePlDashedLineFillPropery({ dash(0, 1), dash(2, 3) }, chainOf(square), 1.5);
    ASSERT_NE(dashed, nullptr);
    EXPECT_EQ(dashed->dWidth, 3.0);
    ASSERT_NE(dashed->pDashedOutlines, nullptr);
    const SpaceData::stuPlDashedLineFillProperyUnit* second = dashed->pDashedOutlines->pNext;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->pNext, nullptr);
    EXPECT_EQ(second->uiNum, 4u);
    EXPECT_EQ(second->pX[0], 1006.0);
    EXPECT_EQ(second->dMinX, 1004.0);
    EXPECT_EQ(second->dPt2X, 1006.0);
    EXPECT_EQ(second->dPt2Y, 3000.0);
    EXPECT_NE(dashed->pLines, nullptr);
    SpaceData::FreePlDashedLineFill(dashed);
}

TEST_F(FillTest, WideSegmentsAreFilledWithTheirCentreLines)
{
    builder->PlLineFill(
        square, 2.0, TbGePoint2d(0, 0), TbGePoint2d(10, 0), TbGePoint2d(0, -1), TbGePoint2d(10, 1), true);
    builder->PlLineFill(
        square, 2.0, TbGePoint2d(0, 0), TbGePoint2d(10, 0), TbGePoint2d(0, -1), TbGePoint2d(10, 1), false);
    // An L-shaped outline, as an arc's outline is not convex either.
    const std::vector<TbGePoint2d> ell { { 0, 0 }, { 4, 0 }, { 4, 1 }, { 1, 1 }, { 1, 4 }, { 0, 4 } };
    builder->PlArcFill(
        TbGePoint2d(0, 0), 2, 0, std::numbers::pi / 2, ell, 1.0, TbGePoint2d(0, 0), TbGePoint2d(4, 4), true);
    // Points on a line cannot be filled: nothing is left.
    builder->PlLineFill({ { 0, 0 }, { 1, 0 }, { 2, 0 } }, 1.0, TbGePoint2d(0, 0), TbGePoint2d(2, 0), TbGePoint2d(0, 0),
        TbGePoint2d(2, 1), true);
    ASSERT_EQ(builder->units.size(), 3u);
    EXPECT_FALSE(optionBit(0));

    auto objects = objectsOf(0);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->GetType(), 6); // the centre line, in drawing coordinates again
    EXPECT_DOUBLE_EQ(objects[0]->DocVertices()[1].x, 10.0);
    EXPECT_EQ(objects[1]->GetType(), 5);
    EXPECT_EQ(static_cast<KvVBOV3F_TRIANGLE*>(objects[1])->m_uiIndexCount, 6u);
    EXPECT_DOUBLE_EQ(objects[1]->DocVertices()[2].y, 1.0);
    EXPECT_EQ(layoutsOf(1), (std::map<int, int> { { 5, 1 } }));

    objects = objectsOf(2);
    ASSERT_GE(objects.size(), 2u);
    EXPECT_EQ(objects.back()->GetType(), 5);
    EXPECT_EQ(static_cast<KvVBOV3F_TRIANGLE*>(objects.back())->m_uiIndexCount, 12u); // four triangles
    EXPECT_EQ(objects.front()->GetType(), 4); // the centre arc's strip

    // A centre line marked invalid is left out.
    SpaceData::stuPlLineFillPropery* record
        = builder->MakePlLineFillPropery(square, 1.0, TbGePoint2d(0, 0), TbGePoint2d(10, 0));
    record->dRef1X = SpaceData::c_uiInvalidCoordinateValue;
    KvVBOObject* head = KvPlLineFill::Init(record, 0.0, builder.get(), true);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->GetType(), 5);
    EXPECT_EQ(head->m_pNext, nullptr);
    delete head;
    SpaceData::FreePropPlLineFill(record);
}

TEST_F(FillTest, DashedWideSegmentsTakeOverTheirChain)
{
    builder->PlDashedLineFill(
        { dash(0, 1), dash(2, 3) }, TbGePoint2d(0, -1), TbGePoint2d(3, 1), chainOf({ { 0, 0 }, { 3, 0 } }), 1.0);
    ASSERT_EQ(builder->units.size(), 1u);
    // Per piece its centre line with its first edge and its triangles; one strip of the chain.
    EXPECT_EQ(layoutsOf(0), (std::map<int, int> { { 4, 1 }, { 5, 2 }, { 6, 2 } }));
    EXPECT_EQ(objectsOf(0).front()->DocVertices().size(), 4u);

    // The chain is freed when nothing is drawn (the leak checker watches): a box outside the index
    // square that the store refuses, or a line property that is not shown.
    const int staticOption = Kv3d::_kv_iStaticAddOpt;
    Kv3d::_kv_iStaticAddOpt = 0;
    builder->PlDashedLineFill({ dash(0, 1) }, TbGePoint2d(-600, -1), TbGePoint2d(-550, 1), chainOf(square), 1.0);
    Kv3d::_kv_iStaticAddOpt = staticOption;
    m_param.lineProperty.dwVisible = 0;
    builder->PlDashedLineFill({ dash(0, 1) }, TbGePoint2d(0, -1), TbGePoint2d(1, 1), chainOf(square), 1.0);
    EXPECT_EQ(builder->units.size(), 1u);
}

TEST_F(FillTest, SolidFillsKeepTheirLoopsAndOutlineTheirHoles)
{
    const std::vector<TbGePoint2d> hole1 { { 1, 1 }, { 2, 1 }, { 2, 2 } };
    const std::vector<TbGePoint2d> hole2 { { 3, 1 }, { 4, 1 }, { 4, 2 }, { 3, 2 } };
    const std::vector<GraphUnitOpt::stuLoop> loops { loopOf(square), loopOf(hole1, 1), loopOf(hole2, 1) };
    SpaceData::stuSolidFillPropery* record = builder->MakeSolidFillPropery(loops, false, 255, false, true);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->ucFlag2, 255);
    EXPECT_TRUE(record->bFlag4);
    ASSERT_NE(record->pOutlines, nullptr);
    EXPECT_EQ(record->pOutlines->pNext->iTag, 1);
    EXPECT_EQ(record->pOutlines->pNext->pNext->uiNum, 4u);
    EXPECT_EQ(record->pOutlines->pNext->pNext->pX[1], 4.0); // drawing coordinates
    SpaceData::FreePropDataEx(record, 5120);

    // The first hole crosses the square's top side, so that group cannot be triangulated: its holes and
    // its outer loop give their closed outlines. The square alone, and a lone hole (a group of its
    // own), become their triangles and their closed outline.
    builder->SolidFill(loops, 0, -1, 10, 2, false, 255, false, false);
    builder->SolidFill({ loopOf(square) }, 0, -1, 10, 1, false, 255, false, false);
    builder->SolidFill({ loopOf(hole1, 1) }, 1, 1, 2, 2, false, 255, false, false);
    ASSERT_EQ(builder->units.size(), 3u);
    EXPECT_TRUE(optionBit(0));
    const auto objects = objectsOf(0);
    ASSERT_EQ(objects.size(), 3u); // the first hole, then the newest behind it: outer loop, second hole
    EXPECT_EQ(objects[0]->DocVertices().size(), 6u);
    EXPECT_EQ(objects[1]->DocVertices().size(), square.size());
    EXPECT_EQ(objects[2]->DocVertices().size(), 8u);
    EXPECT_EQ(objects[0]->DocVertices()[5].x, 1.0); // the closing segment ends at the first point
    for (size_t unit : { 1, 2 }) {
        const auto filled = objectsOf(unit);
        ASSERT_EQ(filled.size(), 2u);
        EXPECT_EQ(filled[0]->GetType(), 5);
        EXPECT_EQ(filled[1]->DocVertices().size(), unit == 1 ? 4u : 3u);
    }
}

TEST_F(FillTest, WipeoutsDrawTheirFrameInTheDisplayColour)
{
    const uint32_t colour = 0xFF0000FF;
    m_param.lineProperty.pdwColor = &colour;
    m_param.ucColorMode = 1;
    builder->WiepoutFill(loopOf(square), 0, -1, 10, 1, 0x00FFFFFF, true);
    builder->WiepoutFill(loopOf(square), 0, -1, 10, 1, 0x00FFFFFF, false);
    builder->WiepoutFill(loopOf({ { 0, 0 }, { 1, 1 } }), 0, 0, 1, 1, 0x00FFFFFF, true);
    EXPECT_EQ(m_param.lineProperty.pdwColor, &colour);
    EXPECT_EQ(m_param.ucColorMode, 1);
    // The fill with its frame behind it, the fill alone, and nothing for a loop of two points.
    ASSERT_EQ(builder->units.size(), 2u);
    EXPECT_TRUE(optionBit(0));
    const auto objects = objectsOf(0);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->GetType(), 5);
    EXPECT_EQ(objectsOf(1).size(), 1u);
    const auto* frame = static_cast<KvVBOV3F_LINES_INDICES*>(objects[1]);
    EXPECT_EQ(frame->DocVertices().size(), 4u);
    ASSERT_EQ(frame->m_iIndexCount, 8);
    EXPECT_EQ(frame->m_pIndex[6], 3);
    EXPECT_EQ(frame->m_pIndex[7], 0);
}

TEST_F(FillTest, ImagesAreTexturedQuadsOverTheirTurnedRectangle)
{
    builder->Image(TbGePoint2d(1, 1), 2, 1, std::numbers::pi / 2, 7);
    ASSERT_EQ(builder->units.size(), 1u);
    EXPECT_TRUE(optionBit(0));
    // Corners (1, 1), (1, 3), (0, 3), (0, 1): logic box (1000, 3002) to (1002, 3006).
    EXPECT_EQ(builder->units[0]->dX, 1000.0);
    EXPECT_NEAR(builder->units[0]->dY, 3002.0, 1e-9);
    EXPECT_NEAR(builder->units[0]->fWidth, 2.0f, 1e-5);
    EXPECT_NEAR(builder->units[0]->fHeight, 4.0f, 1e-5);
    auto* image = static_cast<KvVBOV3F_T2F_IMAGE*>(objectsOf(0).front());
    EXPECT_EQ(image->GetType(), 8);
    EXPECT_EQ(image->m_uiColorKey, 0x3000007u);
    EXPECT_NEAR(image->DocVertices()[2].x, 0.0, 1e-12);
    EXPECT_NEAR(image->DocVertices()[2].y, 3.0, 1e-12);
    EXPECT_EQ(image->TexCoords()[2], std::make_pair(1.0, 1.0));
    ASSERT_EQ(image->m_uiIndexCount, 6u);
    EXPECT_EQ(std::vector<unsigned short>(image->m_pIndex, image->m_pIndex + 6),
        (std::vector<unsigned short> { 0, 1, 2, 0, 2, 3 }));
}

TEST_F(FillTest, ExchangeRecordsAreDrawnInBatches)
{
    // Line vertex counts 1500, 600 and 100: one object of the first two records, one of the last.
    std::vector<std::vector<double>> lines { std::vector<double>(3 * 1500, 1.0), std::vector<double>(3 * 600, 2.0),
        std::vector<double>(3 * 100, 3.0) };
    std::vector<ODDRAWING::stuODDrawingEntityGLExchangeData> records(4);
    for (size_t i = 0; i < 3; ++i) {
        records[i].vertices2 = reinterpret_cast<const double(*)[3]>(lines[i].data());
        records[i].vertexCount2 = uint16_t(lines[i].size() / 3);
        records[i].color = 0x00FF00;
    }
    const double fill[4][3] = { { 0, 0, 0 }, { 4, 0, 0 }, { 4, 4, 0 }, { 0, 4, 0 } };
    const uint16_t indices[6] = { 0, 1, 2, 0, 2, 3 };
    records[3].vertices = fill;
    records[3].vertexCount = 4;
    records[3].indices = indices;
    records[3].indexCount = 6;
    std::vector<ODDRAWING::stuODDrawingEntityGLExchangeData*> all { &records[0], &records[1], &records[2],
        &records[3] };

    builder->drawExDrawingEntity(all, nullptr, false, 0.0);
    ASSERT_EQ(builder->units.size(), 1u);
    EXPECT_TRUE(optionBit(0));
    EXPECT_EQ(builder->units[0]->dX, 1000.0);
    EXPECT_EQ(builder->units[0]->fWidth, 8.0f);
    auto objects = objectsOf(0);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0]->GetType(), 5);
    EXPECT_EQ(objects[1]->DocVertices().size(), 100u); // the newest behind the head
    EXPECT_EQ(objects[2]->DocVertices().size(), 2100u);
    EXPECT_EQ(objects[2]->m_uiColorKey, 0u);

    // In the records' own colour, one line object per record; through a matrix.
    const TbGeMatrix3d shift = TbGeMatrix3d::translation(TbGeVector3d(10, 0, 0));
    builder->drawExDrawingEntity(all, &shift, true, 0.0);
    ASSERT_EQ(builder->units.size(), 2u);
    EXPECT_EQ(builder->units[1]->dX, 1020.0);
    objects = objectsOf(1);
    ASSERT_EQ(objects.size(), 4u);
    for (KvVBOObject* object : objects)
        EXPECT_EQ(object->m_uiColorKey, object->GetType() == 5 ? 0x3000000u : 0x300FF00u);
    EXPECT_EQ(objects[0]->DocVertices()[1].x, 14.0);

    // Records without data, or none at all, draw nothing.
    ODDRAWING::stuODDrawingEntityGLExchangeData empty;
    builder->drawExDrawingEntity({ &empty }, nullptr, false, 0.0);
    builder->drawExDrawingEntity({}, nullptr, false, 0.0);
    EXPECT_EQ(builder->units.size(), 2u);
}

TEST_F(FillTest, CompactRecordsTurnEqualEndsIntoPoints)
{
    const float line[6][2] = { { 0, 0 }, { 1, 0 }, { 2, 2 }, { 2, 2 }, { 3, 0 }, { 4, 0 } };
    ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d record;
    record.basePoint[0] = 100.0;
    record.basePoint[1] = 50.0;
    record.vertices2 = line;
    record.vertexCount2 = 6;
    builder->drawExDrawingEntity_SimplifyData2d({ &record }, nullptr, false, 0.0);
    ASSERT_EQ(builder->units.size(), 1u);
    const auto objects = objectsOf(0);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->GetType(), 4);
    EXPECT_EQ(objects[0]->DocVertices().size(), 4u);
    EXPECT_EQ(objects[0]->DocVertices()[3].x, 104.0);
    EXPECT_EQ(objects[1]->GetType(), 7);
    EXPECT_EQ(objects[1]->DocVertices()[0].y, 52.0);
}

// Any allocation of a fill emitter may fail: the emitter then leaves nothing behind (the leak checker
// watches) and makes at most its one unit.
TEST_F(FillTest, FailedAllocationsLeaveNothingBehind)
{
    const std::vector<std::pair<const char*, std::function<void()>>> emitters {
        { "line",
            [&] {
                builder->PlLineFill(square, 1, {}, TbGePoint2d(10, 0), TbGePoint2d(0, -1), TbGePoint2d(10, 1), true);
            } },
        { "arc", [&] { builder->PlArcFill({}, 5, 0, 1, square, 1, TbGePoint2d(0, -1), TbGePoint2d(10, 1), true); } },
        { "dashed",
            [&] {
                builder->PlDashedLineFill(
                    { dash(0, 1), dash(2, 3) }, TbGePoint2d(0, -1), TbGePoint2d(3, 1), chainOf(square), 1);
            } },
        { "solid",
            [&] {
                builder->SolidFill(
                    { loopOf(square), loopOf(square, 1), loopOf(square, 1) }, 0, -1, 10, 1, false, 255, false, false);
            } },
    };
    for (const auto& [name, emit] : emitters) {
        for (long failing = 0; failing < 12; ++failing) {
            const size_t before = builder->units.size();
            KvEmitterAllocator::FailNext(failing);
            emit();
            KvEmitterAllocator::FailNext(-1);
            EXPECT_LE(builder->units.size(), before + 1) << name << " " << failing;
            if (failing == 0) { // the record itself
                EXPECT_EQ(builder->units.size(), before) << name;
            }
        }
    }
    // A solid fill whose hole cannot be copied leaves that hole out (allocations: the record, then
    // per loop its node and two arrays).
    KvEmitterAllocator::FailNext(5);
    SpaceData::stuSolidFillPropery* record = builder->MakeSolidFillPropery(
        { loopOf(square), loopOf(square, 1), loopOf(square, 1) }, false, 0, false, false);
    KvEmitterAllocator::FailNext(-1);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->pOutlines->pNext, nullptr);
    EXPECT_EQ(record->pOutlines->pNext->pNext, nullptr);
    SpaceData::FreePropSolidFill(record);
}
