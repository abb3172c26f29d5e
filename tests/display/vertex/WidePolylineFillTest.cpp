/*
 * Checks how wide polyline pieces become vertex objects. Init calls turn records for straight, arc
 * and dashed pieces into a linked list, whose object types and order are compared, and the
 * triangulators are also called directly. The tests on the fixture use its builder, while the
 * triangulator and graphics tests stand alone. Records hold bare pointers into vectors of the
 * test, so those vectors must stay alive and unchanged until Init returns. The graphics test pins
 * down calls that report success without drawing, and the fixed mesh used for line weights.
 */
#include "display/store/SpaceData.h"
#include "display/vertex/KvGL.h"
#include "display/vertex/KvGLTmpSetCurrentContext.h"
#include "display/vertex/KvGLTool.h"
#include "display/vertex/KvOpenGLLineWeightRendering.h"
#include "display/vertex/KvPlArcFill.h"
#include "display/vertex/KvPlDashedLineFill.h"
#include "display/vertex/KvPlLineFill.h"
#include "display/vertex/KvVBOV3F_TRIANGLE.h"

#include <gtest/gtest.h>

#include "VertexBuilderFixture.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Follows m_pNext from the head, so the result has the order of the list; a null head gives an
// empty vector.
std::vector<int> types(KvVBOObject* head)
{
    std::vector<int> out;
    for (KvVBOObject* o = head; o != nullptr; o = o->m_pNext)
        out.push_back(o->GetType());
    return out;
}

// A wide straight segment from (0, 0) to (10, 0), 2 wide, with its outline in xs, ys.
struct Segment {
    // Use a Segment in place: record points into xs and ys, and the record of a copy would still
    // point at the original's arrays.
    std::vector<double> xs { 0, 10, 10, 0 };
    std::vector<double> ys { -1, -1, 1, 1 };
    SpaceData::stuPlLineFillPropery record {};
    Segment()
    {
        record.uiNum = 4;
        record.pX = xs.data();
        record.pY = ys.data();
        record.dRef1X = 0;
        record.dRef1Y = 0;
        record.dRef2X = 10;
        record.dRef2Y = 0;
    }
};

// Refuses every pool buffer after the first `s_buffersLeft` ones.
int s_buffersLeft = 0;
// The count is tested before it drops: starting from 2, two calls allocate and the third gets
// null; starting from 0, the first is refused.
void* limitedBuffers(size_t bytes)
{
    return s_buffersLeft-- > 0 ? std::malloc(bytes) : nullptr;
}

// DoTriangulation takes the polygon and nulls the caller's pointer, so the points are copied into
// a heap block that can be given away, not left in a vector.
template <class P> P* heapPoints(std::initializer_list<P> points)
{
    auto* out = static_cast<P*>(std::malloc(points.size() * sizeof(P)));
    std::copy(points.begin(), points.end(), out);
    return out;
}

} // namespace

TEST_F(VertexBuilder, WideSegmentsAreTheirCentreLineAndTriangles)
{
    Segment segment;
    KvVBOObject* both = KvPlLineFill::Init(&segment.record, 0.0, builder.get(), true);
    // The centre line comes first with its two reference points, then the four outline corners as
    // triangles.
    EXPECT_EQ(types(both), (std::vector<int> { 6, 5 }));
    EXPECT_EQ(both->blockVertexCount(), 2u);
    EXPECT_EQ(both->m_pNext->blockVertexCount(), 4u);
    delete both;

    // One invalid reference coordinate is enough to drop the centre line, though the other three
    // still hold good values; the triangles are built regardless.
    segment.record.dRef2X = SpaceData::c_uiInvalidCoordinateValue;
    KvVBOObject* fillOnly = KvPlLineFill::Init(&segment.record, 0.0, builder.get(), true);
    EXPECT_EQ(types(fillOnly), (std::vector<int> { 5 }));
    delete fillOnly;

    // An outline that cannot be triangulated takes the centre line with it.
    segment.record.dRef2X = 10;
    // Assigning to a vector invalidates pointers into it, so pX and pY are taken again below, and
    // uiNum must fall to 3 with the points. All three lie on y = 0 and enclose no area.
    segment.xs = { 0, 10, 20 };
    segment.ys = { 0, 0, 0 };
    segment.record.uiNum = 3;
    segment.record.pX = segment.xs.data();
    segment.record.pY = segment.ys.data();
    EXPECT_EQ(KvPlLineFill::Init(&segment.record, 0.0, builder.get(), true), nullptr);
}

TEST_F(VertexBuilder, WideArcsAreTheirCentreArcStripsAndTriangles)
{
    Segment segment;
    SpaceData::stuPlArcFillPropery record {};
    record.uiNum = segment.record.uiNum;
    record.pX = segment.xs.data();
    record.pY = segment.ys.data();
    // pArcData is still null here, so there is no centre arc and only the triangles come out.
    KvVBOObject* fillOnly = KvPlArcFill::Init(&record, 0.0, builder.get(), true);
    EXPECT_EQ(types(fillOnly), (std::vector<int> { 5 }));
    delete fillOnly;

    std::vector<uint32_t> ax { 0, 5, 10 };
    std::vector<uint32_t> ay { 0, 1, 0 };
    // The arc points at run and run points at ax and ay, so this whole chain has to outlive the
    // Init call below. Its three points reappear as the strip's three vertices.
    SpaceData::stuDashedLineProperyUnit run { 3, ax.data(), ay.data(), nullptr };
    SpaceData::stuDisperseArcPropery arc { nullptr, &run };
    record.pArcData = &arc;
    KvVBOObject* both = KvPlArcFill::Init(&record, 0.0, builder.get(), true);
    EXPECT_EQ(types(both), (std::vector<int> { 4, 5 })); // an indexed fill-line strip, then the triangles
    EXPECT_EQ(both->blockVertexCount(), 3u);
    delete both;

    // A refused strip leaves nothing.
    KvVBO::KvGLVBOMemPoolBase::s_pfnAllocBuffer = limitedBuffers;
    s_buffersLeft = 0;
    // Pool sets already in use may have room left, and then the allocator would not be asked and
    // the refusal would not be reached.
    m_param.lineProperty.dwColor = 0xFF445566u; // fresh pool sets
    EXPECT_EQ(KvPlArcFill::Init(&record, 0.0, builder.get(), true), nullptr);
}

TEST_F(VertexBuilder, DashedWideSegmentsGiveALineObjectAndTrianglesPerPiece)
{
    std::vector<double> px { 0, 2, 2, 0 };
    std::vector<double> py { -1, -1, 1, 1 };
    std::vector<double> qx { 4, 6 };
    std::vector<double> qy { -1, -1 };
    std::vector<double> rx { 8, 10, 9 }; // collinear: no triangles
    std::vector<double> ry { 0, 0, 0 };
    // The units are declared from last to first because each one holds a pointer to the next.
    // Unlike a plain wide segment, a dashed piece with a collinear outline loses only its
    // triangles and keeps its line.
    SpaceData::stuPlDashedLineFillProperyUnit last { 0, 0, 0, 0, 3, rx.data(), ry.data(), 8, 0, 10, 0, nullptr };
    // Two outline points enclose nothing, and this piece adds no object at all: the three expected
    // below come from the first and last pieces.
    SpaceData::stuPlDashedLineFillProperyUnit two { 0, 0, 0, 0, 2, qx.data(), qy.data(), 4, 0, 6, 0, &last };
    SpaceData::stuPlDashedLineFillProperyUnit first { 0, 0, 0, 0, 4, px.data(), py.data(), 0, 0, 2, 0, &two };
    SpaceData::stuPlDashedLineFillPropery record { nullptr, 2.0, &first, nullptr };
    view->m_matLogicToDoc = TbGeMatrix3d();
    KvVBOObject* head = KvPlDashedLineFill::Init(&record, 0.0, builder.get());
    // Build order: first's line, its triangles, then last's line (behind the head each time).
    EXPECT_EQ(types(head), (std::vector<int> { 6, 6, 5 }));
    ASSERT_NE(head, nullptr);
    const float* line = head->blockFloats();
    // Floats go in threes, so indices 0, 3, 6 and 9 are the x of four vertices: one run from 0 to
    // 2, then the same run again. Index 7 is the y of the third vertex, -1, on the outline's lower
    // edge.
    EXPECT_EQ(std::vector<float>({ line[0], line[3], line[6], line[9] }), (std::vector<float> { 0, 2, 0, 2 }));
    EXPECT_EQ(line[7], -1.0f);
    delete head;
}

// The square with its first point repeated at the end, in either precision: four vertices, two
// triangles, the input taken.
template <class P> void expectSquareTriangulated()
{
    P* square = heapPoints<P>({ { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 }, { 0, 0 } });
    P* vertices = nullptr;
    unsigned short* indices = nullptr;
    int vertexCount = 0;
    int indexCount = 0;
    // The polygon is passed by reference and is gone afterwards, so only the two outputs are freed
    // here.
    ASSERT_TRUE(KvGLTool::DoTriangulation(square, 5, vertices, indices, vertexCount, indexCount));
    EXPECT_EQ(square, nullptr);
    EXPECT_EQ(vertexCount, 4);
    EXPECT_EQ(indexCount, 6);
    std::free(vertices);
    std::free(indices);
}

TEST(KvGLTool, TriangulationTakesThePolygonAndDropsRepeats)
{
    expectSquareTriangulated<Kv2dPoint>();
    expectSquareTriangulated<Kv2dPointGL>();
    // Without the repeated (0, 0) only two different points remain, too few for a triangle.
    Kv2dPoint* two = heapPoints<Kv2dPoint>({ { 0, 0 }, { 10, 0 }, { 0, 0 } });
    // The address of this array and the two sevens are markers: a failed call must leave every
    // output as it was, yet it still takes the input.
    Kv2dPoint untouched[1] {};
    Kv2dPoint* vertices = untouched;
    unsigned short* indices = nullptr;
    int vertexCount = 7;
    int indexCount = 7;
    EXPECT_FALSE(KvGLTool::DoTriangulation(two, 3, vertices, indices, vertexCount, indexCount));
    EXPECT_EQ(two, nullptr);
    EXPECT_EQ(vertices, untouched);
    EXPECT_EQ(vertexCount, 7);
    EXPECT_EQ(indexCount, 7);
}

TEST(KvGLTool, HolesAreTriangulated)
{
    std::vector<Kv2dPoint> outline { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } };
    std::vector<Kv2dPoint> hole { { 3, 3 }, { 7, 3 }, { 7, 7 }, { 3, 7 } };
    Kv2dPointGL* vertices = nullptr;
    unsigned short* indices = nullptr;
    int vertexCount = 0;
    int indexCount = 0;
    // Here the inputs stay with the caller, so vector data can be passed. Eight points with one
    // hole give 8 + 2 - 2 = 8 triangles, hence 24 indices.
    ASSERT_TRUE(KvGLTool::DoTriangulation2(
        outline.data(), 4, { hole.data() }, { 4 }, vertices, vertexCount, indices, indexCount));
    EXPECT_EQ(vertexCount, 8);
    ASSERT_EQ(indexCount, 24);
    double area = 0;
    for (int k = 0; k < indexCount; k += 3) {
        const Kv2dPointGL& a = vertices[indices[k]];
        const Kv2dPointGL& b = vertices[indices[k + 1]];
        const Kv2dPointGL& c = vertices[indices[k + 2]];
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
    }
    // The outline's 100 less the hole's 4 x 4 = 16. Absolute areas are added, so winding does not
    // matter, but an overlap or a covered hole would raise the sum.
    EXPECT_DOUBLE_EQ(area, 84.0);
    std::free(vertices);
    std::free(indices);

    // A hole point on an outline point: false, outputs as they were.
    std::vector<Kv2dPoint> touching { { 0, 0 }, { 5, 3 }, { 3, 5 } };
    Kv2dPointGL untouched[1] {};
    vertices = untouched;
    indices = nullptr;
    vertexCount = 5;
    EXPECT_FALSE(KvGLTool::DoTriangulation2(
        outline.data(), 4, { touching.data() }, { 3 }, vertices, vertexCount, indices, indexCount));
    EXPECT_EQ(vertices, untouched);
    EXPECT_EQ(vertexCount, 5);
}

TEST(KvGL, GraphicsCallsDoNothingAndReportSuccess)
{
    unsigned int buffers[1] = { 77 };
    KvGL::glGenBuffers(1, buffers);
    KvGL::glGenVertexArrays(1, buffers);
    EXPECT_EQ(buffers[0], 77u);
    EXPECT_EQ(KvGL::glGetError(), 0u);
    EXPECT_EQ(KvGL::assertOpenGLError(), 0);
    bool ran = false;
    // The callback is not run, although the call reports success.
    EXPECT_TRUE(KvGL::drawClip(nullptr, nullptr, nullptr, [&]() { ran = true; }, 0));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(KvGL::drawInstanceClip(nullptr, nullptr, 0, 0, {}, nullptr, nullptr, false));
    EXPECT_TRUE(KvGL::drawInstanceClip_point(nullptr, nullptr, 0, 0, {}, nullptr, nullptr));
    KvGLTmpSetCurrentContext context(nullptr);

    KvVBO::KvOpenGLLineWeightRendering mesh;
    // Forty floats serve the eight vertices that indices 0 to 7 reach, so each vertex takes five;
    // eighteen indices make six triangles.
    EXPECT_EQ(mesh.m_vertices,
        (std::vector<float> { -1, 2, 0, -1, 2, 1, 2, 0, 1, 2, -1, 1, 0, -1, 1, 1, 1, 0, 1, 1, -1, 0, 0, -1, -1, 1, 0, 0,
            1, -1, -1, -1, 0, -1, -2, 1, -1, 0, 1, -2 }));
    EXPECT_EQ(mesh.m_indices, (std::vector<uint16_t> { 0, 2, 1, 2, 3, 1, 2, 4, 3, 4, 5, 3, 4, 6, 5, 6, 7, 5 }));
    EXPECT_EQ(mesh.m_uiIndexCount, 18u);
    // Construction fills the lists but leaves the flag set; init clears it even when given a null
    // first argument.
    EXPECT_TRUE(mesh.m_bNeedInit);
    mesh.init(nullptr, 0);
    EXPECT_FALSE(mesh.m_bNeedInit);
}
