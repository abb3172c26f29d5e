/*
 * Checks how glyphs, exchange records, wipeouts, solid fills, images, patterns and shells become
 * chains of vertex objects. Input arrays go with the fixture's builder to an Init function, whose
 * returned head is followed through m_pNext and compared by type number, vertex count, indices,
 * colour key or raw floats. Colours, depth and colour mode reach the builder through m_param, so
 * they must be set before the Init call that is to use them. The last test needs no builder,
 * because it covers only the helper that copies loop points.
 */
#include "display/vertex/KvGraphUnitImage.h"
#include "display/vertex/KvGraphUnitPattern.h"
#include "display/vertex/KvGraphUnitSolid.h"
#include "display/vertex/KvVBOV3F_T2F_IMAGE.h"
#include "display/vertex/KvVBOV3F_TRIANGLE.h"
#include "display/vertex/stuShell.h"
#include "foundation/IKvTrueTypeFont.h"
#include "geometry/facade/ODDrawingRecords.h"
#include "geometry/facade/TbGeMatrix2d.h"
#include "geometry/facade/TbGeMatrix3d.h"
#include "geometry/facade/TbGeVector3d.h"

#include <gtest/gtest.h>

#include "VertexBuilderFixture.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Lists type numbers in chain order, so a comparison checks both which objects were built and how
// they were linked. A null head gives an empty list, which makes the comparison fail instead of
// crashing.
std::vector<int> typesOf(KvVBOObject* head)
{
    std::vector<int> out;
    for (KvVBOObject* o = head; o != nullptr; o = o->m_pNext)
        out.push_back(o->GetType());
    return out;
}

std::vector<unsigned> sizesOf(KvVBOObject* head)
{
    std::vector<unsigned> out;
    for (KvVBOObject* o = head; o != nullptr; o = o->m_pNext)
        out.push_back(o->blockVertexCount());
    return out;
}

// Copies the indices out, so the result stays usable after the object is deleted. The triangle is
// read without a null check, so the caller has to know that it exists.
std::vector<unsigned short> indicesOf(const KvVBOV3F_TRIANGLE* t)
{
    return std::vector<unsigned short>(t->m_pIndex, t->m_pIndex + t->m_uiIndexCount);
}

GraphUnitOpt::stuLoop loopOf(std::initializer_list<TbGePoint2d> points)
{
    GraphUnitOpt::stuLoop loop;
    for (const TbGePoint2d& p : points)
        loop.points.append(p);
    return loop;
}

} // namespace

TEST_F(VertexBuilder, GlyphTrianglesTakeTheirIndicesAndStrokeSize)
{
    TbArray<TbGePoint3d, TbArrayMemCopyReallocator<TbGePoint3d>> vertices;
    for (int i = 0; i < 10; ++i)
        vertices.append(TbGePoint3d(i, i % 3, 0));
    // Each triangle takes four entries, a leading number and three vertex indices. Only the three
    // reach the index list, so 9, 0, 1, 2 gives 0, 1, 2.
    const std::vector<int> faces { 9, 0, 1, 2, 9, 0, 2, 3 };
    const std::vector<int> broken { 9, 0, 1, 40, 9, 4, 5, 6 }; // vertex 40 of a 10-vertex glyph
    Kv::stuTrueTypeOutline glyph;
    glyph.vertices = &vertices;
    glyph.faces = &faces;
    std::unique_ptr<KvVBOV3F_TRIANGLE> plain(KvGraphUnitSolid::InitForTrueTypeChar(builder.get(), glyph, {}, 0.4));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(dynamic_cast<KvVBOV3F_TRIANGLE_STOKELINE*>(plain.get()), nullptr); // 0.4 pixels truncate to 0
    EXPECT_EQ(indicesOf(plain.get()), (std::vector<unsigned short> { 0, 1, 2, 0, 2, 3 }));
    // The faces use only vertices 0 to 3, yet all ten are stored, so the glyph's indices stay
    // valid without renumbering.
    EXPECT_EQ(plain->blockVertexCount(), 10u);

    std::unique_ptr<KvVBOV3F_TRIANGLE> stroked(KvGraphUnitSolid::InitForTrueTypeChar(builder.get(), glyph, {}, 3.7));
    // A size of 3.7 truncates to 3, and a size that is not 0 selects the stroked type. The cast
    // result is asserted before stroked is used.
    ASSERT_NE(dynamic_cast<KvVBOV3F_TRIANGLE_STOKELINE*>(stroked.get()), nullptr);
    EXPECT_EQ(stroked->getStokeLineSize(), 3u);

    glyph.faces = &broken;
    std::unique_ptr<KvVBOV3F_TRIANGLE> valid(KvGraphUnitSolid::InitForTrueTypeChar(builder.get(), glyph, {}, 0.0));
    // One bad index drops its whole triangle and not the glyph: 0, 1, 40 goes, while 4, 5, 6 keeps
    // its numbers.
    EXPECT_EQ(indicesOf(valid.get()), (std::vector<unsigned short> { 4, 5, 6 }));
}

TEST_F(VertexBuilder, ExchangeRecordsBatchTheirLines)
{
    // Line vertex counts 1500, 600 and 100: one object of the first two records, one of the last.
    std::vector<std::vector<double[3]>> lines;
    std::vector<ODDRAWING::stuODDrawingEntityGLExchangeData> records(3);
    const uint16_t counts[3] = { 1500, 600, 100 };
    std::vector<std::unique_ptr<double[][3]>> store;
    for (int r = 0; r < 3; ++r) {
        // The trailing parentheses zero the coordinates; the test looks at counts and colours
        // only. The arrays live on the heap, so the addresses put into the records stay valid when
        // store grows.
        store.emplace_back(new double[counts[r]][3]());
        records[size_t(r)].vertices2 = store.back().get();
        records[size_t(r)].vertexCount2 = counts[r];
        records[size_t(r)].color = 0x00FF00;
    }
    // These point into the records vector, which must not grow or shrink from here on.
    std::vector<ODDRAWING::stuODDrawingEntityGLExchangeData*> pointers { &records[0], &records[1], &records[2] };
    KvVBOObject* head = KvGraphUnitSolid::InitForODDrawingOpenGLData(pointers, nullptr, builder.get(), false, 0.0);
    // The second record still joins the first, giving 1500 + 600 = 2100 vertices, and the third
    // starts a new object with its 100.
    EXPECT_EQ(sizesOf(head), (std::vector<unsigned> { 2100, 100 }));
    delete head;

    // In the records' own colour, whatever the display colour mode.
    m_param.ucColorMode = 1;
    head = KvGraphUnitSolid::InitForODDrawingOpenGLData(pointers, nullptr, builder.get(), true, 0.0);
    // With the flag set, the same three records give three objects instead of two. Each key is the
    // record's 0x00FF00 below a top byte of 0x03.
    ASSERT_EQ(sizesOf(head).size(), 3u);
    for (KvVBOObject* o = head; o != nullptr; o = o->m_pNext)
        EXPECT_EQ(o->memPool()->m_uiColorKey, 0x0300FF00u);
    delete head;

    EXPECT_EQ(KvGraphUnitSolid::InitForODDrawingOpenGLData({}, nullptr, builder.get(), false, 0.0), nullptr);

    // One record of 25,000 line vertices: pieces of at most a block, all vertices kept.
    std::unique_ptr<double[][3]> many(new double[25000][3]());
    ODDRAWING::stuODDrawingEntityGLExchangeData big;
    big.vertices2 = many.get();
    big.vertexCount2 = 25000;
    head = KvGraphUnitSolid::InitForODDrawingOpenGLData({ &big }, nullptr, builder.get(), false, 0.0);
    // The first piece is filled to 20480 vertices and the second takes the other 25000 - 20480 =
    // 4520.
    EXPECT_EQ(sizesOf(head), (std::vector<unsigned> { 20480, 4520 }));
    delete head;

    // Triangles naming a vertex beyond the record's are dropped.
    const double triangle[3][3] = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } };
    const uint16_t indices[6] = { 0, 1, 40, 0, 1, 2 };
    ODDRAWING::stuODDrawingEntityGLExchangeData filled;
    filled.vertices = triangle;
    filled.vertexCount = 3;
    filled.indices = indices;
    filled.indexCount = 6;
    head = KvGraphUnitSolid::InitForODDrawingOpenGLData({ &filled }, nullptr, builder.get(), false, 0.0);
    // The type is asserted first because the next line casts the head to a triangle object without
    // a check.
    ASSERT_EQ(typesOf(head), (std::vector<int> { 5 }));
    EXPECT_EQ(indicesOf(static_cast<KvVBOV3F_TRIANGLE*>(head)), (std::vector<unsigned short> { 0, 1, 2 }));
    delete head;
}

TEST_F(VertexBuilder, CompactSegmentsOfEqualEndsArePoints)
{
    // Two segments, taken pairwise: (0, 0) to (1, 0) has a length, while (2, 2) to (2, 2) has
    // none.
    const float offsets[4][2] = { { 0, 0 }, { 1, 0 }, { 2, 2 }, { 2, 2 } };
    ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d record;
    record.basePoint[0] = 100;
    record.vertices2 = offsets;
    record.vertexCount2 = 4;
    KvVBOObject* head
        = KvGraphUnitSolid::InitForODDrawingOpenGLData_SimplifyData2d({ &record }, nullptr, builder.get(), false, 0.0);
    EXPECT_EQ(typesOf(head), (std::vector<int> { 4, 7 }));
    // The real segment keeps its two vertices as type 4. The one without length shrinks to a
    // single vertex and moves to an object of its own, type 7.
    EXPECT_EQ(sizesOf(head), (std::vector<unsigned> { 2, 1 }));
    delete head;
}

TEST_F(VertexBuilder, WipeoutsAreTheirFillWithTheFrameBehind)
{
    view->m_matLogicToDoc = TbGeMatrix3d();
    const uint32_t colour = 0xFF0000FF;
    // m_param keeps the address of this local, so the pointer is good only until the test ends.
    m_param.lineProperty.pdwColor = &colour;
    m_param.dDrawDepth = 5;
    const GraphUnitOpt::stuLoop square = loopOf({ { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } });
    const TbGePoint2d lo(0, 0);
    const TbGePoint2d hi(10, 10);
    KvVBOObject* both = KvGraphUnitSolid::InitWiepout(square, builder.get(), 0x00FFFFFF, true, lo, hi);
    // The fill heads the chain and the frame follows it. The assertion has to stop the test on a
    // shorter chain, as the checks below read m_pNext.
    ASSERT_EQ(typesOf(both), (std::vector<int> { 5, 4 }));
    EXPECT_EQ(both->memPool()->m_uiColorKey, 0x03FFFFFFu); // the wipeout colour (its alpha byte is 0)
    EXPECT_EQ(both->m_pNext->memPool()->m_uiColorKey, 0xFF0000FFu); // the display colour
    // Float 2 is the z of the first vertex. The fill lies at the draw depth of 5 and the frame one
    // higher, at 5 + 1 = 6.
    EXPECT_EQ(both->blockFloats()[2], 5.0f);
    EXPECT_EQ(both->m_pNext->blockFloats()[2], 6.0f); // the frame in front
    delete both;
    KvVBOObject* fillOnly = KvGraphUnitSolid::InitWiepout(square, builder.get(), 0x00FFFFFF, false, lo, hi);
    EXPECT_EQ(typesOf(fillOnly), (std::vector<int> { 5 }));
    delete fillOnly;

    // A flat loop cannot be triangulated: the frame alone, or nothing.
    const GraphUnitOpt::stuLoop flat = loopOf({ { 0, 0 }, { 5, 0 }, { 10, 0 }, { 7, 0 } });
    // All four points have y = 0, so the loop encloses no area, but its sides can still be drawn
    // as a frame.
    KvVBOObject* frameOnly = KvGraphUnitSolid::InitWiepout(flat, builder.get(), 0x00FFFFFF, true, lo, hi);
    EXPECT_EQ(typesOf(frameOnly), (std::vector<int> { 4 }));
    delete frameOnly;
    EXPECT_EQ(KvGraphUnitSolid::InitWiepout(flat, builder.get(), 0x00FFFFFF, false, lo, hi), nullptr);
}

TEST_F(VertexBuilder, UnfilledSolidGroupsKeepTheirOuterOutline)
{
    // An outer loop of 2500 points is not triangulated: its hole and itself give outlines.
    std::vector<double> ox, oy;
    for (int i = 0; i < 2500; ++i) {
        const double a = 2 * M_PI * i / 2500;
        ox.push_back(100 * std::cos(a));
        oy.push_back(100 * std::sin(a));
    }
    std::vector<double> hx { -5, 5, 5, -5 };
    std::vector<double> hy { -5, -5, 5, 5 };
    // The hole is declared before the outer loop because the outer loop's last field stores its
    // address. Both loops point into the coordinate vectors, which must not change until Init has
    // run.
    SpaceData::stuLoopData hole { 4, hx.data(), hy.data(), 1, nullptr };
    SpaceData::stuLoopData outer { 2500, ox.data(), oy.data(), 0, &hole };
    SpaceData::stuSolidFillPropery record {};
    record.pOutlines = &outer;
    KvVBOObject* head = KvGraphUnitSolid::Init(&record, builder.get(), TbGePoint2d(-100, -100), TbGePoint2d(100, 100));
    EXPECT_EQ(typesOf(head), (std::vector<int> { 4, 4 }));
    // The hole comes first, its four sides written as pairs: 4 * 2 = 8 vertices. The outer loop
    // has 2500 vertices, not the 5000 that a pair for each side would take.
    EXPECT_EQ(sizesOf(head), (std::vector<unsigned> { 8, 2500 }));
    delete head;
}

TEST_F(VertexBuilder, ImageKeysCarryTheTextureHandle)
{
    // The handle 7 fills the low bits in both modes, and the mode changes only the top byte.
    // Nothing of the 123456 in the line colour may show up in the key.
    for (const auto& [mode, key] : { std::pair { 3, 0xFF000007u }, std::pair { 1, 0x03000007u } }) {
        m_param.ucColorMode = uint8_t(mode);
        m_param.lineProperty.dwColor = 0xFF123456u;
        std::unique_ptr<KvVBOV3F_T2F_IMAGE> image(KvGraphUnitImage::Init(TbGePoint2d(0, 0), 2, 1, 0, 7, builder.get()));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->memPool()->m_uiColorKey, key) << mode;
        // A vertex takes five floats, x, y, z and two texture coordinates, so corner 2 starts at
        // float 2 * 5 = 10. For a 2 by 1 image at the origin it is (2, 1, 0).
        const float* v = image->blockFloats();
        EXPECT_EQ(std::vector<float>(v + 10, v + 15), (std::vector<float> { 2, 1, 0, 1, 1 })); // corner 2, (1, 1)
    }
}

TEST_F(VertexBuilder, PatternsStopAtTheFirstRefusedObject)
{
    // Points are taken in pairs: (0, 0) to (1, 0) is a dash, and (3, 3) to (3, 3) has no length
    // and becomes a dot. The second batch adds one more dash.
    std::vector<double> ax { 0, 1, 3, 3 }, ay { 0, 0, 3, 3 };
    std::vector<double> bx { 5, 6 }, by { 0, 0 };
    SpaceData::stuUnitDoubleArray second { 2, bx.data(), by.data(), nullptr };
    SpaceData::stuUnitDoubleArray first { 4, ax.data(), ay.data(), &second };
    SpaceData::stuPatternFillPropery record { nullptr, &first };
    // Later objects go in directly behind the head. The dot, type 7, first follows the first dash;
    // the second dash then pushes in between, which gives 6, 6, 7.
    KvVBOObject* head = KvGraphUnitPattern::Init(&record, builder.get());
    // First batch: its dash, then its dot behind the head; then the second batch's dash.
    EXPECT_EQ(typesOf(head), (std::vector<int> { 6, 6, 7 }));
    delete head;

    // The hook is static, so every buffer asked for from here on is refused. The new colour below
    // matters too: pools filled earlier in the test still have buffers, and reusing one would let
    // the build succeed.
    KvVBO::KvGLVBOMemPoolBase::s_pfnAllocBuffer = [](size_t) -> void* { return nullptr; };
    m_param.lineProperty.dwColor = 0xFF010203u; // fresh pool sets
    EXPECT_EQ(KvGraphUnitPattern::Init(&record, builder.get()), nullptr);
}

TEST_F(VertexBuilder, ShellsAreTriangleObjectsOfTheirValidTriangles)
{
    view->m_matLogicToDoc = TbGeMatrix3d();
    const double points[4][3] = { { 0, 0, 9 }, { 4, 0, 9 }, { 4, 4, 9 }, { 0, 4, 9 } };
    const uint16_t indices[6] = { 0, 1, 2, 0, 2, 40 };
    Kv::stuShell shell { points, indices, 4, 6 };
    // With two points, even the triangle 0, 1, 2 names a vertex too many, so this shell adds no
    // object. The null entry after it is skipped as well.
    Kv::stuShell tooSmall { points, indices, 2, 6 };
    const std::vector<Kv::stuShell*> shells { &shell, &tooSmall, nullptr };
    const TbGeMatrix3d shift = TbGeMatrix3d::translation(TbGeVector3d(10, 0, 0));
    KvVBOObject* head = KvGraphUnitSolid::Init(&shells, &shift, builder.get());
    ASSERT_EQ(typesOf(head), (std::vector<int> { 5 }));
    EXPECT_EQ(dynamic_cast<KvVBOV3F_TRIANGLE_STOKELINE*>(head), nullptr);
    EXPECT_EQ(indicesOf(static_cast<KvVBOV3F_TRIANGLE*>(head)), (std::vector<unsigned short> { 0, 1, 2 }));
    // A vertex takes three floats here, so float 3 is the x of vertex 1: 4 + 10 = 14.
    EXPECT_EQ(head->blockFloats()[3], 14.0f); // vertex 1 moved by the matrix
    delete head;
    const std::vector<Kv::stuShell*> none;
    EXPECT_EQ(KvGraphUnitSolid::Init(&none, nullptr, builder.get()), nullptr);
}

TEST(KvGraphUnitSolid, FillPointsOfALoopAreMapped)
{
    std::vector<double> xs { 1, 2, 3 };
    std::vector<double> ys { 4, 5, 6 };
    const SpaceData::stuLoopData data { 3, xs.data(), ys.data(), 0, nullptr };
    const TbGeMatrix3d shift = TbGeMatrix3d::translation(TbGeVector3d(0, 10, 0));
    int count = 0;
    // The caller owns the returned array and must release it with delete[], which the array form
    // of unique_ptr does. The count comes back through the reference.
    std::unique_ptr<TbGePoint2d[]> points(KvGraphUnitSolid::CreateFillPointFromLoop(data, count, &shift));
    ASSERT_EQ(count, 3);
    EXPECT_EQ(points[2].y, 16.0);
    GraphUnitOpt::stuLoop loop = loopOf({ { 7, 8 } });
    std::unique_ptr<TbGePoint2d[]> one(KvGraphUnitSolid::CreateFillPointFromLoop(loop, count, nullptr));
    ASSERT_EQ(count, 1);
    EXPECT_EQ(one[0].x, 7.0);
    // A loop without points gives no array. Count still holds 1 from the call before, so the 0
    // checked next shows that it is written in this case too.
    EXPECT_EQ(KvGraphUnitSolid::CreateFillPointFromLoop(GraphUnitOpt::stuLoop(), count, nullptr), nullptr);
    EXPECT_EQ(count, 0);
}
