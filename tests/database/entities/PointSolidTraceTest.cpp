/*
 * Checks points, solids and traces through their properties, filing, edits and drawing. Drawing is
 * tested by handing the entity a recorder and comparing the list of text calls it collects, so the
 * order of the calls matters as well as their coordinates. The point symbols go through real
 * sub-entity traits, because their size and shape depend on the view and the layer. Filing goes
 * out to a copy filer, back to its start and into a fresh entity, whose values are then compared
 * with the source.
 */
#include "EntityTestSupport.h"
#include "GiImpRecorder.h"
#include "tests/display/gi/TraitsTestSupport.h"

#include "database/core/TbDbDwgCopyFiler.h"
#include "database/entities/TbDbExtents.h"
#include "database/entities/TbDbPoint.h"
#include "database/entities/TbDbSolid.h"
#include "database/entities/TbDbTrace.h"
#include "display/graphunit/GraphUnitOpt.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <cmath>
#include <numbers>

namespace {

using PointTest = EntityTest;
using SolidTest = EntityTest;

std::string line(const TbGePoint3d& a, const TbGePoint3d& b)
{
    // Formats both ends with the recorder's own text function, so expected and recorded numbers
    // are rounded alike.
    return "line " + gi_recorder::text(a) + " " + gi_recorder::text(b);
}

// Files the entity out and into a fresh one of the same kind.
template <class T> void roundTrip(const T& from, T& to)
{
    TbDbDwgCopyFiler filer;
    ASSERT_EQ(from.dwgOut(&filer), Kcad::eOk);
    // The filer stands at the end after writing and must go back to the start before reading. A
    // failed ASSERT here leaves only this helper; the calling test goes on.
    filer.seek(0, 0);
    ASSERT_EQ(to.dwgIn(&filer), Kcad::eOk);
}

} // namespace

TEST_F(PointTest, PropertiesRecordSnapsAndEdits)
{
    TbDbPoint point;
    EXPECT_EQ(point.position(), TbGePoint3d(0, 0, 0));
    EXPECT_EQ(point.ecsRotation(), 0.0);

    point.setPosition(TbGePoint3d(1, 2, 3));
    point.setEcsRotation(0.1);
    TbDbPoint copy;
    roundTrip(point, copy);
    EXPECT_EQ(copy.position(), TbGePoint3d(1, 2, 3));
    // 0.1 has no exact binary form, so the float widened to double differs from the double 0.1;
    // the expected value must take the same way through float.
    EXPECT_EQ(copy.ecsRotation(), static_cast<double>(0.1f)) << "the rotation is kept as a float";

    TbArray<TbGePoint3d> snaps;
    TbArray<int> ids;
    // The four modes append to the same array, so a length of 1 after the loop means that three of
    // them added nothing.
    for (TbDb::OsnapMode mode : { TbDb::kOsModeEnd, TbDb::kOsModeIns, TbDb::kOsModeNear, TbDb::kOsModeNode })
        EXPECT_EQ(point.getOsnapPoints(mode, 0, TbGePoint3d(), TbGePoint3d(), TbGeMatrix3d(), snaps, ids), Kcad::eOk);
    ASSERT_EQ(snaps.length(), 1) << "only the node mode snaps";
    EXPECT_EQ(snaps[0], TbGePoint3d(1, 2, 3));

    // Grips: one; an empty index list or another index moves nothing.
    TbArray<TbGePoint3d> grips;
    TbArray<int> modes;
    point.getGripPoints(grips, modes, ids);
    ASSERT_EQ(grips.length(), 1);
    EXPECT_EQ(point.moveGripPointsAt(TbArray<int>(), TbGeVector3d(5, 5, 5)), Kcad::eOk);
    TbArray<int> other;
    other.append(1);
    point.moveGripPointsAt(other, TbGeVector3d(5, 5, 5));
    EXPECT_EQ(point.position(), TbGePoint3d(1, 2, 3));
    TbArray<int> first;
    first.append(0);
    point.moveGripPointsAt(first, TbGeVector3d(1, 1, 1));
    EXPECT_EQ(point.position(), TbGePoint3d(2, 3, 4));

    // Transform and mirror move the position and keep the rotation.
    point.transformBy(TbGeMatrix3d::rotation(std::numbers::pi / 2, TbGeVector3d::kZAxis));
    // A quarter turn about z takes (x, y) to (-y, x): (2, 3, 4) becomes (-3, 2, 4).
    EXPECT_EQ(point.position(), TbGePoint3d(-3, 2, 4));
    EXPECT_EQ(point.ecsRotation(), static_cast<double>(0.1f));
    // Two equal points define no mirror line, so the call is refused and the position must stay as
    // it was.
    EXPECT_EQ(point.Mirror(TbGePoint3d(0, 0, 0), TbGePoint3d(0, 0, 0)), Kcad::eInvalidInput);
    EXPECT_EQ(point.position(), TbGePoint3d(-3, 2, 4));
    // The mirror line runs along x = 0 at the point's own height z = 4, so x changes from -3 to 3
    // while y and z stay.
    EXPECT_EQ(point.Mirror(TbGePoint3d(0, 0, 4), TbGePoint3d(0, 1, 4)), Kcad::eOk);
    EXPECT_EQ(point.position(), TbGePoint3d(3, 2, 4));
    EXPECT_EQ(point.ecsRotation(), static_cast<double>(0.1f));

    TbDbExtents box;
    EXPECT_EQ(point.getGeomExtents(box), Kcad::eOk);
    EXPECT_EQ(box.minPoint(), TbGePoint3d(3, 2, 4));
    EXPECT_EQ(box.maxPoint(), TbGePoint3d(3, 2, 4));

    RecordingWorldDraw draw;
    EXPECT_TRUE(draw.draw(point));
    EXPECT_EQ(draw.recordedGeometry().calls, (std::vector<std::string> { "point (3,2,4)" }));

    std::unique_ptr<TbRxObject> made(TbDbPoint::desc()->create());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->isA(), TbDbPoint::desc());
    EXPECT_EQ(TbDbPoint::desc()->GetFileId(), 61);
}

namespace {

// The point symbol drawn through sub-entity traits of a database and a display handle.
class PointSymbolTest : public TraitsTest {
protected:
    // Sets the mode on the fixture's traits, then calls the implementation's draw directly with a
    // fresh recorder, so each call returns the symbol of one point alone. View size and layer are
    // taken as the test left them.
    std::vector<std::string> symbol(int mode, const TbGePoint3d& at = TbGePoint3d(0, 0, 0))
    {
        TbDbPoint point;
        point.setPosition(at);
        traits->SetPointMode(mode);
        RecordingGeometry geometry;
        WorldDrawOver draw(&geometry, traits.get());
        GraphUnitOpt builder(handle, false, -1);
        EXPECT_TRUE(point.pointImp()->ImpWorldDraw(&draw, &builder, nullptr));
        return geometry.calls;
    }
};

} // namespace

TEST_F(PointSymbolTest, ModesDrawTheirSymbols)
{
    view()->m_dPointSize = 2.0;
    // With size 2 the plus reaches 2 from the centre each way. The square and the circle use
    // half-side and radius sqrt(2), so the square's corners lie at distance 2.
    const double h = std::numbers::sqrt2;
    const std::vector<std::string> plus
        = { line(TbGePoint3d(-2, 0, 0), TbGePoint3d(2, 0, 0)), line(TbGePoint3d(0, -2, 0), TbGePoint3d(0, 2, 0)) };
    const std::vector<std::string> square
        = { line(TbGePoint3d(-h, -h, 0), TbGePoint3d(h, -h, 0)), line(TbGePoint3d(h, -h, 0), TbGePoint3d(h, h, 0)),
              line(TbGePoint3d(h, h, 0), TbGePoint3d(-h, h, 0)), line(TbGePoint3d(-h, h, 0), TbGePoint3d(-h, -h, 0)) };
    const std::string circle = "circle (0,0,0) " + gi_recorder::text(h) + " (0,0,1)";
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The modes add up: 32 adds the circle and 64 the square to the base figure, so 34 is 32 + 2
    // and 98 is 64 + 32 + 2. When both are present the square is drawn before the circle. Mode 1
    // draws nothing, while 7 and 200 fall back to the dot.
    const struct {
        int mode;
        std::vector<std::string> calls;
    } cases[] = {
        { 0, { "point (0,0,0)" } },
        { 1, {} },
        { 2, plus },
        { 3,
            { line(TbGePoint3d(-h, -h, 0), TbGePoint3d(h, h, 0)),
                line(TbGePoint3d(h, -h, 0), TbGePoint3d(-h, h, 0)) } },
        { 4, { line(TbGePoint3d(0, h, 0), TbGePoint3d(0, 0, 0)) } },
        { 33, { circle } },
        { 34, join(plus, { circle }) },
        { 64, join({ "point (0,0,0)" }, square) },
        { 98, join(join(plus, square), { circle }) },
        { 7, { "point (0,0,0)" } },
        { 200, { "point (0,0,0)" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(symbol(c.mode), c.calls) << "mode " << c.mode;
}

TEST_F(PointSymbolTest, SizeFollowsViewAndDefpoints)
{
    // Point size 0: 27 pixels of the view.
    view()->m_dPointSize = 0.0;
    view()->m_dPixelSize = 0.5;
    // 27 pixels of 0.5 make 13.5 each way, so around x = 1 the first line of the plus runs from
    // -12.5 to 14.5.
    EXPECT_EQ(symbol(2, TbGePoint3d(1, 2, 0)).front(), line(TbGePoint3d(-12.5, 2, 0), TbGePoint3d(14.5, 2, 0)));

    // On the layer "Defpoints": size 1 and a plain dot whatever the mode.
    view()->m_dPointSize = 5.0;
    traits->setLayer(addLayer("Defpoints", 7));
    // Mode 98 would otherwise give a plus, a square and a circle, so the single dot shows that the
    // layer overrides the mode.
    EXPECT_EQ(symbol(98), (std::vector<std::string> { "point (0,0,0)" }));
}

TEST_F(SolidTest, CornersIndexExtentsAndRecord)
{
    const TbDbSolid triangle(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0), TbGePoint3d(0, 1, 0));
    TbGePoint3d corner(7, 7, 7);
    EXPECT_EQ(triangle.getPointAt(3, corner), Kcad::eOk);
    EXPECT_EQ(corner, TbGePoint3d(0, 1, 0)) << "the third point repeats as corner 3";
    // The corner is reset to a marker value so that the next check can tell an untouched output
    // from a leftover one.
    corner.set(7, 7, 7);
    EXPECT_EQ(triangle.getPointAt(4, corner), Kcad::eInvalidInput);
    EXPECT_EQ(corner, TbGePoint3d(7, 7, 7));

    TbDbTrace trace(TbGePoint3d(0, 0, -2), TbGePoint3d(10, 0, 0), TbGePoint3d(0, 10, 5), TbGePoint3d(10, 10, 1));
    // Corners are numbered 0 to 3, so 4 is the first index refused. The extents below still come
    // from the four constructed corners.
    EXPECT_EQ(trace.setPointAt(4, TbGePoint3d(9, 9, 9)), Kcad::eInvalidInput);
    TbDbExtents box;
    EXPECT_EQ(trace.getGeomExtents(box), Kcad::eOk);
    // The lowest z, -2, and the highest, 5, come from different corners, so the box has to look at
    // z in each of them.
    EXPECT_EQ(box.minPoint(), TbGePoint3d(0, 0, -2));
    EXPECT_EQ(box.maxPoint(), TbGePoint3d(10, 10, 5));

    trace.transformBy(TbGeMatrix3d::translation(TbGeVector3d(1, 1, 1)));
    TbDbTrace traceCopy;
    roundTrip(trace, traceCopy);
    for (unsigned short i = 0; i < 4; ++i) {
        TbGePoint3d a;
        TbGePoint3d b;
        trace.getPointAt(i, a);
        traceCopy.getPointAt(i, b);
        EXPECT_EQ(a, b) << i;
    }
    traceCopy.getPointAt(0, corner);
    // The first corner was (0, 0, -2) and the shift (1, 1, 1), which makes (1, 1, -1): the record
    // holds the moved corners.
    EXPECT_EQ(corner, TbGePoint3d(1, 1, -1));

    TbDbSolid solidCopy;
    roundTrip(triangle, solidCopy);
    solidCopy.getPointAt(2, corner);
    EXPECT_EQ(corner, TbGePoint3d(0, 1, 0));

    for (TbRxClass* cls : { TbDbSolid::desc(), TbDbTrace::desc() }) {
        std::unique_ptr<TbRxObject> made(cls->create());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->isA(), cls);
    }
    EXPECT_EQ(TbDbSolid::desc()->GetFileId(), 48);
    EXPECT_EQ(TbDbTrace::desc()->GetFileId(), 49);
}

TEST_F(SolidTest, DrawingOrderOfTheCorners)
{
    // The corners are stored in zigzag order, c lying above a and d above b. Going round the
    // square therefore means drawing a, b, d, c, with the last two swapped.
    const TbGePoint3d a(0, 0, 0), b(10, 0, 0), c(0, 10, 0), d(10, 10, 0);
    const std::string square = "Solid (0,0) (10,0) (10,10) (0,10)";
    TbDbSolid solid(a, b, c, d);
    TbDbTrace trace(a, b, c, d);
    for (TbDbEntity* entity : { static_cast<TbDbEntity*>(&solid), static_cast<TbDbEntity*>(&trace) }) {
        // New recorders on each pass keep the solid's calls apart from the trace's.
        RecordingGeometryImp geometry;
        RecordingTraits traits;
        WorldDrawOver draw(&geometry, &traits);
        EXPECT_TRUE(entity->worldDraw(&draw));
        EXPECT_EQ(geometry.calls, (std::vector<std::string> { square }));
    }

    // A solid closing on corner 0 is drawn in stored order; a trace keeps its order.
    solid.setPointAt(3, a);
    trace.setPointAt(3, a);
    RecordingGeometryImp geometry;
    RecordingTraits traits;
    WorldDrawOver draw(&geometry, &traits);
    solid.worldDraw(&draw);
    trace.worldDraw(&draw);
    // Corner 3 now equals corner 0. The solid gives 0, 1, 2, 3, ending on the repeated point,
    // while the trace still swaps the last two and gives 0, 1, 3, 2.
    EXPECT_EQ(geometry.calls,
        (std::vector<std::string> { "Solid (0,0) (10,0) (0,10) (0,0)", "Solid (0,0) (10,0) (0,0) (0,10)" }));

    // Another geometry draws nothing.
    RecordingWorldDraw plain;
    EXPECT_FALSE(plain.draw(solid));
    EXPECT_FALSE(plain.draw(trace));
    EXPECT_TRUE(plain.recordedGeometry().calls.empty());
}
