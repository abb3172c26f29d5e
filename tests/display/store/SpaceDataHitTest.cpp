#include "GraphUnitKinds.h"
#include "HitTestSupport.h"

#include "display/store/SpaceData.h"
#include "display/store/SpaceDataGetHideObject.h"
#include "geometry/facade/TbGeMatrix2d.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGeVector2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using S = SpaceData;
using Unit = S::stuGraphUnit;
using HitTestSupport::HitObject;
using HitTestSupport::segmentUnit;

// Results of a list, linked through pNextResult.
std::vector<Unit*> listOf(Unit* head)
{
    std::vector<Unit*> units;
    for (; head != nullptr; head = head->pNextResult)
        units.push_back(head);
    return units;
}

struct Rect {
    double x1, y1, x2, y2;
};

// Kinds whose geometry the segment helper shapes, and the segment they get.
const uint32_t kSegmentKinds[] = { S::kLine, S::kShxText, S::kDisperseCircle, S::kQuarteredDisperseCircle,
    S::kDisperseArc, S::kDisperseEllipse, S::kLines, S::kSolidFill, S::kDashedLine, S::kPatternFill, S::kPlLineFill,
    S::kPlDashedLineFill, S::kPlArcFill, S::kTrueTypeFill, S::kImage, S::kViewPort, S::kOle, S::kSelectLine };
constexpr double kAx = 1000, kAy = 1000, kBx = 1100, kBy = 1100;

class HitTest : public ::testing::Test {
protected:
    bool window(Rect r, Unit* unit) { return store.isNeedGetForWindow(r.x1, r.y1, r.x2, r.y2, unit); }
    bool cross(Rect r, Unit* unit) { return store.isNeedGetForCross(r.x1, r.y1, r.x2, r.y2, unit); }

    S store { nullptr };
    Kv::stuLineGraphProperty line;
};

} // namespace

// Every kind with geometry: the window needs every test point inside, the crossing test needs one
// segment touching the rectangle, and a rectangle inside the box but off the geometry is not
// crossed.
TEST_F(HitTest, KindGeometryDecidesWindowAndCrossing)
{
    const Rect both { 990, 990, 1110, 1110 };
    const Rect onlyA { 990, 990, 1050, 1050 };
    const Rect aroundB { 1095, 1095, 1105, 1105 };
    const Rect offGeometry { 1001, 1089, 1009, 1099 };
    for (uint32_t kind : kSegmentKinds) {
        SCOPED_TRACE(kind);
        Unit* unit = segmentUnit(store, kind, kAx, kAy, kBx, kBy, &line);
        ASSERT_NE(unit, nullptr);
        EXPECT_TRUE(window(both, unit));
        EXPECT_FALSE(window(onlyA, unit));
        EXPECT_TRUE(cross(aroundB, unit));
        EXPECT_FALSE(cross(offGeometry, unit));
    }
}

TEST_F(HitTest, KindsWithoutGeometryNeverCrossAndNeverBlockAWindow)
{
    const Rect inside { 1001, 1001, 1009, 1009 };
    for (uint32_t kind : { S::kThickLine, S::kThickLines, S::kThicksLine, S::kTempDrawLines, S::kCircle, S::kArc }) {
        SCOPED_TRACE(kind);
        Unit* unit = GraphUnitKinds::add(store, kind, 1000, 1000, &line);
        EXPECT_TRUE(window(inside, unit));
        EXPECT_FALSE(cross(inside, unit));
    }
    // Untyped units fail both.
    Unit* untyped = nullptr;
    store.BulidGraphUnitNew(nullptr, 0, untyped, 1000, 1000, 1010, 1010, 1, true, nullptr, false, false, 1);
    EXPECT_FALSE(window(inside, untyped));
    EXPECT_FALSE(cross(inside, untyped));
}

TEST_F(HitTest, OutlineAroundTheRectangleDoesNotCross)
{
    Unit* unit = segmentUnit(store, S::kPlLineFill, 1000, 1000, 1100, 1100, &line);
    auto* r = static_cast<S::stuPlLineFillPropery*>(unit->pProperty);
    const double xs[4] = { 1000, 1100, 1100, 1000 }, ys[4] = { 1000, 1000, 1100, 1100 };
    r->uiNum = 4;
    for (int i = 0; i < 4; ++i)
        r->pX[i] = xs[i], r->pY[i] = ys[i];
    EXPECT_FALSE(cross({ 1040, 1040, 1060, 1060 }, unit));
    EXPECT_TRUE(cross({ 1040, 1040, 1100, 1060 }, unit)); // touching the right edge counts
}

// Rotated tests use the linear part of the matrix only: a translation changes nothing.
TEST_F(HitTest, RotatedTestsIgnoreTheTranslation)
{
    const TbGeMatrix2d rotation = TbGeMatrix2d::rotation(0.3);
    TbGeMatrix2d moved = rotation;
    moved.entry[0][2] = 5e5, moved.entry[1][2] = -7e5;
    TbGePoint2d a(kAx, kAy), b(kBx, kBy);
    a.rotateBy(0.3), b.rotateBy(0.3);
    for (uint32_t kind : kSegmentKinds) {
        SCOPED_TRACE(kind);
        Unit* unit = segmentUnit(store, kind, kAx, kAy, kBx, kBy, &line);
        for (const TbGeMatrix2d* m : std::initializer_list<const TbGeMatrix2d*> { &rotation, &moved }) {
            // The bounds of the whole box turned into the rotated frame.
            double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
            for (TbGePoint2d c : { TbGePoint2d(kAx, kAy), TbGePoint2d(kBx, kAy), TbGePoint2d(kBx, kBy),
                     TbGePoint2d(kAx, kBy) }) {
                c.rotateBy(0.3);
                x1 = std::min(x1, c.x - 1), y1 = std::min(y1, c.y - 1);
                x2 = std::max(x2, c.x + 1), y2 = std::max(y2, c.y + 1);
            }
            EXPECT_TRUE(store.isNeedGetForWindowForRotation(x1, y1, x2, y2, *m, unit));
            double bx1 = b.x - 2, by1 = b.y - 2, bx2 = b.x + 2, by2 = b.y + 2;
            EXPECT_TRUE(store.isNeedGetForCrossForRotation(bx1, by1, bx2, by2, *m, unit));
            double ax1 = a.x - 2, ay1 = a.y - 2, ax2 = a.x + 2, ay2 = a.y + 2;
            if (kind != S::kQuarteredDisperseCircle) { // its rotated window test reads two corners only
                EXPECT_FALSE(store.isNeedGetForWindowForRotation(ax1, ay1, ax2, ay2, *m, unit));
            }
        }
    }
}

TEST_F(HitTest, PolygonTests)
{
    // A closed triangle around A but not B; a second one across the middle of the segment.
    const std::vector<TbGePoint2d> aroundA { { 990, 990 }, { 1020, 990 }, { 990, 1020 } };
    const std::vector<TbGePoint2d> around { { 900, 900 }, { 1200, 900 }, { 1200, 1200 }, { 900, 1200 } };
    const std::vector<TbGePoint2d> across { { 1040, 1060 }, { 1060, 1040 }, { 1070, 1070 } };
    const std::vector<TbGePoint2d> apart { { 1001, 1089 }, { 1009, 1089 }, { 1001, 1099 } };
    for (uint32_t kind : kSegmentKinds) {
        SCOPED_TRACE(kind);
        Unit* unit = segmentUnit(store, kind, kAx, kAy, kBx, kBy, &line);
        EXPECT_TRUE(store.isNeedGetForWindowPolyline(around, unit));
        EXPECT_FALSE(store.isNeedGetForWindowPolyline(aroundA, unit));
        EXPECT_TRUE(store.isNeedGetForCrossPolyline(aroundA, unit));
        EXPECT_FALSE(store.isNeedGetForCrossPolyline(apart, unit));
        if (kind != S::kQuarteredDisperseCircle && kind != S::kViewPort) { // no segment through the middle
            EXPECT_TRUE(store.isNeedGetForCrossPolyline(across, unit));
        }
    }
    // Vertex-object units never lie inside a polygon.
    HitObject* object = new HitObject();
    Unit* gl = GraphUnitKinds::add(store, S::kOpenGLObject, 1000, 1000, &line, object);
    EXPECT_FALSE(store.isNeedGetForWindowPolyline(around, gl));
    Unit* result = nullptr;
    store.Get(around, result, S::kGetWindowPolyline);
    const std::vector<Unit*> found = listOf(result);
    EXPECT_EQ(found.size(), std::size(kSegmentKinds));
    EXPECT_EQ(std::count(found.begin(), found.end(), gl), 0);
}

// A box that only touches the rectangle along an edge fails every form; a grid point is found only
// strictly inside.
TEST_F(HitTest, BoxPreTestIsStrict)
{
    Unit* unit = segmentUnit(store, S::kSelectLine, 1000, 1000, 1100, 1100, &line);
    for (S::GetFlag flag : { S::kGetCross, S::kGetWindow, S::kGetBox }) {
        Unit* result = nullptr;
        EXPECT_FALSE(store.Get(1100, 1000, 1200, 1100, result, flag, 0)) << flag;
        EXPECT_FALSE(store.Get(900, 1100, 1000, 1200, result, flag, 0)) << flag;
        EXPECT_TRUE(store.Get(999, 999, 1200, 1101, result, flag, 0)) << flag;
    }
    (void)unit;

    S grid(nullptr);
    Unit* point = nullptr;
    grid.BulidGraphUnitNew(nullptr, 0, point, 500.5, 500.5, 500.5, 500.5, 2, true, nullptr, false, false, 1);
    GraphUnitKinds::type(point, S::kPermanentGrid, &line);
    grid.AddGraphUnit(point);
    for (S::GetFlag flag : { S::kGetCross, S::kGetWindow, S::kGetBox }) {
        Unit* result = nullptr;
        EXPECT_FALSE(grid.Get(500.5, 400, 600, 600, result, flag, 0)) << flag;
        EXPECT_TRUE(grid.Get(400, 400, 600, 600, result, flag, 0)) << flag;
    }
}

TEST_F(HitTest, VisibilityGate)
{
    uint32_t hiddenLayer = 0;
    Kv::stuLineGraphProperty hidden;
    hidden.pdwLayerIsShow = &hiddenLayer;

    // A vertex-object unit on a hidden layer: never, not even while hidden objects are asked for.
    HitObject* object = new HitObject();
    Unit* gl = GraphUnitKinds::add(store, S::kOpenGLObject, 1000, 1000, &line, object);
    static_cast<S::stuOpenGLObjectPropery*>(gl->pProperty)->pdwLayerIsShow = &hiddenLayer;
    // A viewport on a hidden layer follows its own shown word; a Lines unit follows the layer.
    Unit* viewport = segmentUnit(store, S::kViewPort, 2000, 2000, 2100, 2100, &hidden);
    Unit* lines = segmentUnit(store, S::kLines, 3000, 3000, 3100, 3100, &hidden);
    auto found = [&](Unit* unit, double x, double y) {
        Unit* result = nullptr;
        store.Get(x - 5, y - 5, x + 105, y + 105, result, S::kGetCross, 0);
        return listOf(result) == std::vector<Unit*> { unit };
    };
    EXPECT_FALSE(found(gl, 1000, 1000));
    EXPECT_TRUE(found(viewport, 2000, 2000));
    EXPECT_FALSE(found(lines, 3000, 3000));
    {
        SpaceDataGetHideObject scope;
        EXPECT_FALSE(found(gl, 1000, 1000));
        EXPECT_TRUE(found(lines, 3000, 3000));
    }
    EXPECT_FALSE(SpaceDataGetHideObject::IsGetHideObject());
    EXPECT_FALSE(found(lines, 3000, 3000));
    hiddenLayer = 1;
    EXPECT_TRUE(found(gl, 1000, 1000));
    // The draw call's own shown word hides a viewport.
    hidden.dwVisible = 0;
    EXPECT_FALSE(found(viewport, 2000, 2000));
}

// The chain answers of vertex objects: a window needs every object, the others one.
TEST(KvVBOObjectChain, WindowNeedsAllOthersOne)
{
    auto* head = new HitObject();
    auto* second = new HitObject();
    KvVBOObject::AddToChain(reinterpret_cast<KvVBOObject*&>(head), second);
    head->window = head->cross = head->point = false;
    EXPECT_FALSE(head->doIsNeedGetForWindow(0, 0, 1, 1, nullptr));
    EXPECT_TRUE(head->doIsNeedGetForCross(0, 0, 1, 1, nullptr));
    EXPECT_TRUE(head->doIsNeeGetForPoint(0, 0, 1, nullptr));
    second->cross = second->point = false;
    head->window = true;
    EXPECT_TRUE(head->doIsNeedGetForWindow(0, 0, 1, 1, nullptr));
    EXPECT_FALSE(head->doIsNeedGetForCross(0, 0, 1, 1, nullptr));
    EXPECT_FALSE(head->doIsNeeGetForPoint(0, 0, 1, nullptr));
    EXPECT_FALSE(head->doIsNeedGetForCrossPolyline({})); // the base test answers false
    head->doSetDirtyMemPoolData();
    EXPECT_EQ(head->dirty + second->dirty, 2);
    delete head;
}
