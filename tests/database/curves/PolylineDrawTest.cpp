// Drawing of lightweight polylines into graph units: plain runs, wide outlines with mitres, wide and
// dashed wide arcs and segments, the regeneration budgets and the plane of a tilted polyline.
#include "database/core/KvArx.h"
#include "database/curves/TbDbPolyline.h"
#include "database/curves/TbDbPolylineImp.h"
#include "database/gi/KvTDashedLine.h"
#include "display/gi/TbGiWorldDrawImp.h"
#include "display/gi/TbGiWorldGeometryImp.h"
#include "display/gi/stuDisplayParam.h"
#include "display/graphunit/GraphUnitOpt.h"
#include "display/vertex/KvVBOObject.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvViewData.h"
#include "foundation/Kv3dBase.h"
#include "foundation/KvTmpGraphUnitCount.h"
#include "geometry/facade/TbGeCircArc2d.h"
#include "geometry/facade/TbGeMatrix3d.h"
#include "tests/support/VertexDataTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A builder that keeps the units it is handed instead of adding them to a space.
class KeepingBuilder : public GraphUnitOpt {
public:
    explicit KeepingBuilder(void* handle)
        : GraphUnitOpt(handle, false, -1)
    {
    }
    // The builder owns the units it has kept, so they are freed with it, and pointers read from
    // units are valid only as long as the builder or until clear().
    ~KeepingBuilder() override { clear(); }
    void clear()
    {
        for (SpaceData::stuGraphUnit* unit : units)
            FreeGraphUnitStatic(unit);
        units.clear();
    }
    // Keeping the unit here makes this class responsible for freeing it; in exchange the tests can
    // count and inspect units in the order they were drawn.
    void OnAddGraphUnitData(SpaceData::stuGraphUnit* unit) override { units.push_back(unit); }

    std::vector<SpaceData::stuGraphUnit*> units;
};

class PolylineDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Kv::InitArx();
        m_handle = KvDisplay::InitDisplay(nullptr, KvDisplay::kModelSpace);
        // The view is shifted, so view coordinates differ from drawing coordinates by (1000,
        // 3000). A conversion missed on the way in or out would show up as that offset in the
        // vertex checks.
        KvDisplay::GetViewData(m_handle)->SetDToL(TbGeMatrix3d::translation(TbGeVector3d(1000, 3000, 0)));
        // The property pointer leads back into m_param itself, and the builder keeps a pointer to
        // m_param, so later changes to the dash pattern reach the builder without setting it
        // again.
        m_param.pLineProperty = &m_param.lineProperty;
        builder = std::make_unique<KeepingBuilder>(m_handle);
        builder->m_pDisplayParam = &m_param;
    }
    // A new builder: units already handed out stay linked to the builder that made them.
    void fresh()
    {
        // The new builder is made first; the assignment then destroys the old one and frees its
        // units. Copy what is needed from them before calling this.
        builder = std::make_unique<KeepingBuilder>(m_handle);
        builder->m_pDisplayParam = &m_param;
    }
    void TearDown() override
    {
        // The builder goes first, so its units are freed while the display still exists. The 3D
        // switch is global and is put back here, so a test that stops at a failed assertion does
        // not leave it on for the next.
        builder.reset();
        KvDisplay::Release(m_handle);
        Kv3d::set3D(false);
        Kv::UnInitArx();
    }

    // The vertex objects of unit i: their kinds and drawing-coordinate vertices.
    struct Object {
        int type;
        std::vector<TbGePoint3d> vertices;
    };
    std::vector<Object> objectsOf(size_t i) const
    {
        std::vector<Object> objects;
        const SpaceData::stuGraphUnit* unit = builder->units.at(i);
        // A unit kept in simplified form is read through its points instead of vertex objects. It
        // is reported as one object of type 4, which filled() does not count as a filled piece.
        if (simplifiedLineOf(unit) != nullptr)
            return { Object { 4, unitDocPoints(unit, KvDisplay::GetViewData(m_handle)) } };
        for (KvVBOObject* o : vertexObjectsOf(unit))
            objects.push_back(Object { o->GetType(), o->DocVertices() });
        return objects;
    }
    // Whether unit i is a filled piece (it holds triangles).
    bool filled(size_t i) const
    {
        for (const Object& object : objectsOf(i)) {
            if (object.type == 5)
                return true;
        }
        return false;
    }
    void draw(const TbDbPolyline& polyline, const TbGeMatrix3d* matrix = nullptr)
    {
        // Goes straight to the implementation without a world draw object. The last test uses
        // worldDraw instead, to cover the public way in.
        polyline.polylineImp()->ImpWorldDraw(nullptr, builder.get(), false, matrix, true, 1.0);
    }

    void* m_handle = nullptr;
    Kv::stuDisplayParam m_param;
    std::unique_ptr<KeepingBuilder> builder;
};

// Bulge and widths describe the segment that starts at this vertex, so on an open polyline those
// of the last vertex shape nothing.
struct V {
    double x;
    double y;
    double bulge = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
};

std::unique_ptr<TbDbPolyline> make(const std::vector<V>& vertices, bool closed)
{
    auto polyline = std::make_unique<TbDbPolyline>();
    for (const V& v : vertices)
        polyline->addVertexAt(TbGePoint2d(v.x, v.y), v.bulge, v.startWidth, v.endWidth);
    polyline->setClosed(closed);
    return polyline;
}

// Sums the cross products of neighbouring corners, wrapping from the last to the first.
// Counterclockwise outlines come out positive, clockwise ones negative and an empty one 0.
double signedArea(const std::vector<TbGePoint2d>& outline)
{
    double sum = 0.0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const TbGePoint2d& a = outline[i];
        const TbGePoint2d& b = outline[(i + 1) % outline.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum / 2;
}

void expectNear(const TbGePoint2d& p, double x, double y)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

// The outline of segment i of the polyline as the walk builds it.
std::vector<TbGePoint2d> outlineOf(const TbDbPolyline& polyline, size_t i, bool& made)
{
    const auto& v = polyline.polylineImp()->m_vertices;
    const size_t n = v.size();
    const bool closed = polyline.isClosed();
    // Neighbours decide the mitres. An open polyline has none before its first segment or after
    // its last, hence the null pointers. A closed one wraps: segment 3 of a square runs from v[3]
    // to v[0], with v[2] before it and v[1] after.
    const TbDbPolylineImp::stuPoint* previous = i > 0 ? &v[i - 1] : (closed ? &v[n - 1] : nullptr);
    const TbDbPolylineImp::stuPoint* afterNext = i + 2 < n ? &v[i + 2] : (closed ? &v[(i + 2) % n] : nullptr);
    std::vector<TbGePoint2d> outline;
    double width = 0.0;
    TbGePoint2d min;
    TbGePoint2d max;
    TbGePoint2d start;
    TbGePoint2d end;
    made = TbDbPolylineImp::CreateWidthLineFillData(
        v[i], v[(i + 1) % n], previous, afterNext, outline, width, min, max, 1.0, start, end, nullptr);
    return outline;
}

} // namespace

TEST_F(PolylineDrawTest, PlainRunsDrawAsOneStripOrOneLine)
{
    draw(*make({ { 0, 0 }, { 10, 0 }, { 10, 10 } }, false));
    ASSERT_EQ(builder->units.size(), 1u);
    // Two segments must share one object of three vertices, with the joint stored once.
    std::vector<Object> objects = objectsOf(0);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].vertices,
        (std::vector<TbGePoint3d> { TbGePoint3d(0, 0, 0), TbGePoint3d(10, 0, 0), TbGePoint3d(10, 10, 0) }));

    fresh();
    draw(*make({ { 1, 2 }, { 3, 4 } }, false));
    ASSERT_EQ(builder->units.size(), 1u);
    EXPECT_EQ(objectsOf(0)[0].vertices, (std::vector<TbGePoint3d> { TbGePoint3d(1, 2, 0), TbGePoint3d(3, 4, 0) }));
    fresh();

    // In 3D mode each vertex keeps its z.
    Kv3d::set3D(true);
    auto raised = make({ { 0, 0 }, { 10, 0 }, { 10, 10 } }, false);
    // make() takes plane points only, so the height is set afterwards.
    raised->setPointAt(1, TbGePoint3d(10, 0, 5));
    draw(*raised);
    ASSERT_EQ(builder->units.size(), 1u);
    EXPECT_EQ(objectsOf(0)[0].vertices.at(1), TbGePoint3d(10, 0, 5));
    fresh();
}

TEST_F(PolylineDrawTest, WideSegmentsMitreAgainstTheirNeighbours)
{
    auto square = make({ { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } }, true);
    square->setConstantWidth(1.0);
    bool made = false;
    const std::vector<TbGePoint2d> first = outlineOf(*square, 0, made);
    ASSERT_TRUE(made);
    ASSERT_EQ(first.size(), 4u);
    // With half a width of 0.5 the inner edge runs from 0.5 to 9.5 and the outer one from -0.5 to
    // 10.5. The outline goes along the left edge and comes back along the right one.
    expectNear(first[0], 0.5, 0.5);
    expectNear(first[1], 9.5, 0.5);
    expectNear(first[2], 10.5, -0.5);
    expectNear(first[3], -0.5, -0.5);
    for (size_t i = 0; i < 4; ++i) {
        const std::vector<TbGePoint2d> side = outlineOf(*square, i, made);
        ASSERT_TRUE(made);
        EXPECT_EQ(side.size(), 4u);
        // A mitred side is a trapezoid with edges of 9 and 11 and a width of 1, so its area is (9
        // + 11) / 2 = 10. The absolute value leaves the direction of the outline open.
        EXPECT_NEAR(std::fabs(signedArea(side)), 10.0, 1e-9) << i;
    }
    draw(*square);
    ASSERT_EQ(builder->units.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(filled(i)) << i;

    // Straight on, folding back by less than 0.262, or into a segment starting at width 0: square ends.
    for (const std::vector<V>& vertices : std::vector<std::vector<V>> {
             { { 0, 0, 0, 1, 1 }, { 10, 0, 0, 1, 1 }, { 20, 0, 0, 1, 1 } },
             { { 0, 0, 0, 1, 1 }, { 10, 0, 0, 1, 1 }, { 0, 1, 0, 1, 1 } },
             { { 0, 0, 0, 1, 1 }, { 10, 0, 0, 0, 1 }, { 10, 10, 0, 1, 1 } },
         }) {
        auto polyline = make(vertices, false);
        const std::vector<TbGePoint2d> outline = outlineOf(*polyline, 0, made);
        ASSERT_TRUE(made);
        ASSERT_EQ(outline.size(), 4u);
        // The end stays at x = 10 on both edges. In the folding case the two segments are only
        // about 0.1 radians apart, and a mitre there would stick out by about 10.
        expectNear(outline[1], 10, 0.5);
        expectNear(outline[2], 10, -0.5);
    }
}

TEST_F(PolylineDrawTest, WideArcsClampTaperAndKeepTheirCentreArc)
{
    // The half circle has its centre at (1,0) and runs counterclockwise from (0,0) through its
    // lowest point (1,-1) to (2,0).
    const TbGeCircArc2d half(TbGePoint2d(0, 0), TbGePoint2d(2, 0), 1.0, false);
    std::vector<TbGePoint2d> outline;
    TbGePoint2d min;
    TbGePoint2d max;
    // Widths of the whole diameter reach the centre: the strip starts there.
    ASSERT_TRUE(TbDbPolylineImp::CreateWidthArcFillData(half, 2, 2, 0.01, min, max, outline, nullptr));
    // Half of width 2 equals the radius, so the inner edge shrinks to the centre, stored once at
    // the front, and the outer edge lies at radius 2.
    expectNear(outline.front(), 1, 0);
    for (size_t i = 1; i < outline.size(); ++i)
        EXPECT_NEAR(outline[i].distanceTo(TbGePoint2d(1, 0)), 2.0, 1e-9);
    // From width 0 the strip tapers out of the start point.
    ASSERT_TRUE(TbDbPolylineImp::CreateWidthArcFillData(half, 0, 1, 0.01, min, max, outline, nullptr));
    expectNear(outline.front(), 0, 0);
    expectNear(outline.back(), 0, 0);
    // Halfway along the arc the width has grown to 0.5, so the outer edge lies 0.25 below the
    // arc's lowest point at y = -1.
    EXPECT_NEAR(min.y, -1.25, 1e-9);

    // Drawn: widths of 5 are held to the diameter, and the centre arc is drawn too.
    draw(*make({ { 0, 0, 1, 5, 5 }, { 2, 0 } }, false));
    // The fill comes first and the centre arc second. The arc's points are checked to lie at
    // radius 1 from (1,0), the radius of the arc itself and not of an edge.
    ASSERT_EQ(builder->units.size(), 2u);
    EXPECT_TRUE(filled(0));
    EXPECT_FALSE(filled(1));
    const std::vector<TbGePoint3d> arc = objectsOf(1)[0].vertices;
    ASSERT_GT(arc.size(), 2u);
    for (const TbGePoint3d& p : arc)
        EXPECT_NEAR(std::hypot(p.x - 1, p.y), 1.0, 1e-6);
    fresh();

    // A bulged segment whose ends coincide is a line of no length at its start.
    draw(*make({ { 3, 4, 1, 1, 1 }, { 3, 4 } }, false));
    // Coinciding ends leave the bulge no chord to build an arc on, yet the segment must still give
    // one unit.
    ASSERT_EQ(builder->units.size(), 1u);
    EXPECT_EQ(objectsOf(0)[0].vertices.front(), TbGePoint3d(3, 4, 0));
}

TEST_F(PolylineDrawTest, DashedWideSegmentsFillOnePiecePerDash)
{
    const std::vector<double> dashes { 5, -5 };
    const std::vector<Kv::stuComplexLineTypeUnit> none;
    std::vector<Kv::stuLineSeg> pieces;
    // The dash calculation supplies the expected spans, so the fill units are compared with it one
    // by one. For 5 on and 5 off over a length of 20 the first two dashes are 0 to 5 and 10 to 15.
    KvT::CalcDashedLine(0, 0, 20, 0, dashes, pieces, true, 1.0);
    std::vector<GraphUnitOpt::stuPlDashedFillUnit> units;
    TbGePoint2d min;
    TbGePoint2d max;
    SpaceData::stuUnitDoubleArray* chain = nullptr;
    ASSERT_TRUE(TbDbPolylineImp::CreateWidthDashedLineFillData(TbGePoint2d(0, 0), TbGePoint2d(20, 0), dashes, none,
        builder.get(), units, min, 1, 1, max, chain, nullptr));
    ASSERT_EQ(units.size(), pieces.size());
    ASSERT_GE(units.size(), 2u);
    for (size_t i = 0; i < units.size(); ++i) {
        const auto& u = units[i];
        // Corners start at the upper end of the dash and go round by the lower end and lower start
        // to the upper start. A change in this order breaks the comparison even if the shape is
        // the same.
        expectNear(u.ptCorner[0], pieces[i].dEndX, 0.5);
        expectNear(u.ptCorner[1], pieces[i].dEndX, -0.5);
        expectNear(u.ptCorner[2], pieces[i].dStartX, -0.5);
        expectNear(u.ptCorner[3], pieces[i].dStartX, 0.5);
    }
    expectNear(units[0].ptStart, 0, 0);
    expectNear(units[0].ptEnd, 5, 0);
    expectNear(units[1].ptStart, 10, 0);
    expectNear(units[1].ptEnd, 15, 0);
    expectNear(min, 0, -0.5);
    expectNear(max, 20, 0.5);

    // Widths 1 to 3: the corners lie on the tapered edges.
    units.clear();
    ASSERT_TRUE(TbDbPolylineImp::CreateWidthDashedLineFillData(TbGePoint2d(0, 0), TbGePoint2d(20, 0), dashes, none,
        builder.get(), units, min, 1, 3, max, chain, nullptr));
    for (const auto& u : units) {
        // The width grows from 1 to 3 over 20, so at x it is 1 + x / 10 and the edge lies at half
        // of that: 0.75 at x = 5 and 1.25 at x = 15.
        for (const TbGePoint2d& corner : u.ptCorner)
            EXPECT_NEAR(std::fabs(corner.y), (1 + corner.x / 10) / 2, 1e-9);
    }
    // No complex linetype units were passed in, so neither call has anything to put on the chain.
    EXPECT_EQ(chain, nullptr);

    // Drawn with a dashed linetype: one dashed fill unit for the segment.
    m_param.vecDashPattern = dashes;
    m_param.dMaxGap = 5;
    // Checked first because a solid wide segment also draws as one filled unit; without this the
    // checks below could pass with no dashes involved.
    ASSERT_TRUE(builder->TestCurrentIsDrawDashedLine(1.0));
    draw(*make({ { 0, 0, 0, 1, 1 }, { 20, 0 } }, false));
    ASSERT_EQ(builder->units.size(), 1u);
    EXPECT_TRUE(filled(0));
}

TEST_F(PolylineDrawTest, BudgetsDegradeWideSegmentsAndTiltedPolylinesDrawInTheirPlane)
{
    {
        // The count applies while this object lives. The block ends it, so the same wide segment
        // drawn after the block is filled again.
        KvTmpGraphUnitCount scope;
        KvTmpGraphUnitCount::AddPolylineWidthLineNum(100000);
        draw(*make({ { 0, 0, 0, 1, 1 }, { 10, 0 } }, false));
        ASSERT_EQ(builder->units.size(), 1u);
        EXPECT_FALSE(filled(0)) << "beyond the budget a wide segment is a plain line";
        fresh();
        draw(*make({ { 0, 0, 1, 1, 1 }, { 10, 0 } }, false));
        ASSERT_EQ(builder->units.size(), 1u);
        EXPECT_FALSE(filled(0)) << "and a wide arc a plain arc";
        // More than two vertices shows that only the width was given up and the arc did not turn
        // into its chord.
        EXPECT_GT(objectsOf(0)[0].vertices.size(), 2u);
        fresh();
    }
    draw(*make({ { 0, 0, 0, 1, 1 }, { 10, 0 } }, false));
    ASSERT_EQ(builder->units.size(), 1u);
    EXPECT_TRUE(filled(0)) << "outside a scope nothing is counted";
    fresh();

    auto tilted = make({ { 1, 1 }, { 4, 1 } }, false);
    // With the normal (0,0,-1) the plane's x axis points along world -x and its y axis stays, so
    // (1,1) is drawn at (-1,1) and (4,1) at (-4,1).
    tilted->setNormal(TbGeVector3d(0, 0, -1));
    TbGiWorldGeometryImp geometry(builder.get());
    TbGiWorldDrawImp world(&geometry, nullptr, nullptr, static_cast<TbGiRegenType>(4), 0);
    EXPECT_TRUE(tilted->worldDraw(&world));
    EXPECT_EQ(world.geometryImp(), &geometry);
    ASSERT_EQ(builder->units.size(), 1u);
    EXPECT_EQ(objectsOf(0)[0].vertices, (std::vector<TbGePoint3d> { TbGePoint3d(-1, 1, 0), TbGePoint3d(-4, 1, 0) }));
}
