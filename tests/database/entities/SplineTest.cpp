/*
 * Exercises the spline entity through its public calls and its drawing implementation: data in and
 * out, grips, snaps, transforms, drawing, intersections and splits. The fixture installs a simple
 * counting fitter in the global curve library before a test body runs and takes it out afterwards,
 * so a spline built from fit points has predictable control points and a refit shows up in the
 * counter. Splines built from control points do not need the fitter. Most expected values are
 * worked out by hand from one symmetric Bezier arch, and z values are passed in on purpose to show
 * that the spline stays planar.
 */
#include "CurveTestSupport.h"
#include "GiImpRecorder.h"
#include "GiRecorder.h"
#include "tests/display/graphunit/GraphUnitFixture.h"

#include "database/entities/TbDbExtents.h"
#include "database/entities/TbDbLine.h"
#include "database/entities/TbDbSpline.h"
#include "database/entities/TbDbSplineImp.h"
#include "display/graphunit/GraphUnitOpt.h"
#include "display/vertex/KvVBOObject.h"
#include "geometry/facade/TbGeCurveLibrary.h"

#include <initializer_list>

namespace {

template <class T> TbArray<T> arrayOf(std::initializer_list<T> values)
{
    TbArray<T> result;
    for (const T& v : values)
        result.append(v);
    return result;
}

// A stand-in for the curve library's fitter: the fit points become the control points of a clamped
// uniform cubic, which starts and ends on the first and the last of them.
struct Fitter {
    // Static because the library takes a plain function with no object behind it. The count
    // therefore outlives a test and SetUp has to reset it.
    static inline int calls = 0;

    // The tolerance, the tangents and the flag are ignored. Results are appended without clearing,
    // so the output arrays must arrive empty for n points to give n control points and n + 4
    // knots.
    static bool fit(int degree, const TbArray<TbGePoint3d>& fitPoints, double, TbGeVector3d, TbGeVector3d, bool,
        TbArray<TbGePoint3d>& controlPoints, TbArray<double>& knots)
    {
        // Counted before the checks, so a refused fit counts as a call too.
        ++calls;
        const int n = fitPoints.length();
        if (degree != 3 || n < 4)
            return false;
        for (int i = 0; i < n; ++i)
            controlPoints.append(fitPoints[i]);
        for (int i = 0; i < 4; ++i)
            knots.append(0);
        // Interior knots, evenly spaced: n = 4 adds none and gives 0,0,0,0,1,1,1,1, while n = 6
        // adds 1/3 and 2/3 for 10 knots in all.
        for (int i = 1; i < n - 3; ++i)
            knots.append(static_cast<double>(i) / (n - 3));
        for (int i = 0; i < 4; ++i)
            knots.append(1);
        return true;
    }
};

class SplineTest : public CurveTest {
protected:
    void SetUp() override
    {
        CurveTest::SetUp();
        Fitter::calls = 0;
        // Only the fitting entry is filled in here; the other entries keep the defaults of a fresh
        // library.
        TbGeCurveLibrary library;
        library.getFittingSpline = &Fitter::fit;
        TbGe::SetCurveLibrary(library);
    }
    void TearDown() override
    {
        // The library is global, so a default one is put back to keep the fitter from reaching
        // tests outside this fixture.
        TbGe::SetCurveLibrary({});
        CurveTest::TearDown();
    }
};

// The cubic Bezier curve of four control points.
void setBezier(TbDbSpline& spline, std::initializer_list<TbGePoint3d> points)
{
    // Four control points of degree 3 need 4 + 3 + 1 = 8 knots. With no interior knot the spline
    // is a single Bezier segment with parameters 0 to 1.
    EXPECT_EQ(spline.setNurbsData(3, false, false, false, arrayOf<TbGePoint3d>(points),
                  arrayOf<double>({ 0, 0, 0, 0, 1, 1, 1, 1 }), TbArray<double>(), 0, 0),
        Kcad::eOk);
}

// Drops the status and all outputs but the points, so use it only on a spline known to hold curve
// data: callers index the result directly.
TbArray<TbGePoint3d> controlPointsOf(const TbDbSpline& spline)
{
    int degree = 0;
    bool rational = false;
    bool closed = false;
    bool periodic = false;
    TbArray<TbGePoint3d> points;
    TbArray<double> knots;
    TbArray<double> weights;
    double controlTol = 0;
    double knotTol = 0;
    spline.getNurbsData(degree, rational, closed, periodic, points, knots, weights, controlTol, knotTol);
    return points;
}

} // namespace

TEST_F(SplineTest, NurbsAndFitData)
{
    TbDbSpline spline;
    setBezier(spline, { { 0, 0, 5 }, { 1, 2, 5 }, { 3, 2, 5 }, { 4, 0, 5 } });
    // The outputs start with values that the checks below reject, so a getter that leaves one of
    // the checked ones unwritten fails. The two tolerances start unequal for the same reason.
    int degree = 0;
    bool rational = true;
    bool closed = true;
    bool periodic = true;
    TbArray<TbGePoint3d> points;
    TbArray<double> knots;
    TbArray<double> weights;
    double controlTol = -1;
    double knotTol = -2;
    EXPECT_EQ(spline.getNurbsData(degree, rational, closed, periodic, points, knots, weights, controlTol, knotTol),
        Kcad::eOk);
    EXPECT_EQ(degree, 3);
    EXPECT_FALSE(closed);
    EXPECT_FALSE(periodic);
    EXPECT_EQ(controlTol, knotTol);
    ASSERT_EQ(points.length(), 4);
    EXPECT_EQ(points[1], TbGePoint3d(1, 2, 0)) << "control points lie in the XY plane";
    EXPECT_EQ(knots.length(), 8);

    TbArray<TbGePoint3d> fit;
    double tol = 0;
    TbGeVector3d start;
    TbGeVector3d end;
    bool tangents = false;
    // This spline was set from control points, so it has no fit data to return.
    EXPECT_EQ(spline.getFitData(fit, degree, tol, tangents, start, end), Kcad::eKeyNotFound);

    TbGePoint3d point(9, 9, 7);
    EXPECT_EQ(spline.getStartPoint(point), Kcad::eOk);
    EXPECT_EQ(point, TbGePoint3d(0, 0, 7)) << "only x and y written";
    EXPECT_EQ(spline.getEndPoint(point), Kcad::eOk);
    EXPECT_EQ(point, TbGePoint3d(4, 0, 7));
    double param = -1;
    EXPECT_EQ(spline.getStartParam(param), Kcad::eOk);
    EXPECT_EQ(param, 0.0);

    TbArray<void*> pieces;
    EXPECT_EQ(spline.getOffsetCurvesEx(1, pieces, TbGePoint3d()), Kcad::eDegenerateGeometry);
    double area = 0;
    EXPECT_EQ(spline.getArea(area), Kcad::eNotApplicable);

    TbDbSpline fitted;
    EXPECT_EQ(fitted.setFitData(arrayOf<TbGePoint3d>({ { 0, 0, 1 }, { 1, 1, 1 }, { 2, 0, 1 }, { 3, 1, 1 } }), 3, 1e-4,
                  TbGeVector3d(1, 0, 0), TbGeVector3d(0, 1, 0), true),
        Kcad::eOk);
    // Setting the fit data runs the fitter at once, and only once.
    EXPECT_EQ(Fitter::calls, 1);
    EXPECT_EQ(fitted.getFitData(fit, degree, tol, tangents, start, end), Kcad::eOk);
    EXPECT_EQ(fit.length(), 4);
    EXPECT_EQ(fit[3], TbGePoint3d(3, 1, 0));
    EXPECT_EQ(degree, 3);
    EXPECT_EQ(tol, 1e-4);
    EXPECT_EQ(start, TbGeVector3d(1, 0, 0));
}

TEST_F(SplineTest, GripsAndGripMoves)
{
    // Closed and not periodic: the last control point is the first again and offers no grip.
    TbDbSpline closed;
    // Six control points of degree 3 take 6 + 3 + 1 = 10 knots, hence the two interior ones at 1/3
    // and 2/3.
    EXPECT_EQ(
        closed.setNurbsData(3, false, true, false,
            arrayOf<TbGePoint3d>({ { 0, 0, 0 }, { 2, 0, 0 }, { 3, 2, 0 }, { 1, 3, 0 }, { -1, 2, 0 }, { 0, 0, 0 } }),
            arrayOf<double>({ 0, 0, 0, 0, 1.0 / 3, 2.0 / 3, 1, 1, 1, 1 }), TbArray<double>(), 0, 0),
        Kcad::eOk);
    EXPECT_EQ(gripsOf(closed).size(), 5u);
    // The z part of the offset, 9, must not reach the control points.
    EXPECT_EQ(closed.moveGripPointsAt(indexList({ 0 }), TbGeVector3d(1, 1, 9)), Kcad::eOk);
    TbArray<TbGePoint3d> moved = controlPointsOf(closed);
    EXPECT_EQ(moved[0], TbGePoint3d(1, 1, 0));
    EXPECT_EQ(moved[5], TbGePoint3d(1, 1, 0)) << "the last control point moves with the first";
    EXPECT_EQ(moved[1], TbGePoint3d(2, 0, 0));

    // Valid grips are 0 to 4. Refused are an index far past the end, the repeated closing point, a
    // negative index and an empty list, and none of them may move anything.
    for (const auto& indices : { indexList({ 9 }), indexList({ 5 }), indexList({ -1 }), TbArray<int>() }) {
        EXPECT_EQ(closed.moveGripPointsAt(indices, TbGeVector3d(1, 0, 0)), Kcad::eNotApplicable);
        EXPECT_EQ(controlPointsOf(closed)[0], TbGePoint3d(1, 1, 0)) << "unchanged";
    }

    TbDbSpline fitted;
    fitted.setFitData(arrayOf<TbGePoint3d>({ { 0, 0, 0 }, { 1, 1, 0 }, { 2, 0, 0 }, { 3, 1, 0 } }), 3, 1e-6,
        TbGeVector3d::kIdentity, TbGeVector3d::kIdentity, false);
    EXPECT_EQ(gripsOf(fitted).size(), 4u) << "the fit points";
    // Index 4 is one past the last of four fit points. The refusal must come without a refit, so
    // the counter still stands at 1.
    EXPECT_EQ(fitted.moveGripPointsAt(indexList({ 4 }), TbGeVector3d(1, 0, 0)), Kcad::eNotApplicable);
    EXPECT_EQ(Fitter::calls, 1);
    EXPECT_EQ(fitted.moveGripPointsAt(indexList({ 2 }), TbGeVector3d(0, 3, 0)), Kcad::eOk);
    EXPECT_EQ(Fitter::calls, 2) << "refitted";
    EXPECT_EQ(gripsOf(fitted)[2], TbGePoint3d(2, 3, 0));
    // Holds because the test fitter copies fit points to control points; a fitter that
    // interpolates would give other values here.
    EXPECT_EQ(controlPointsOf(fitted)[2], TbGePoint3d(2, 3, 0));
}

TEST_F(SplineTest, SnapsTransformMirrorAndDrawing)
{
    TbDbSpline spline;
    setBezier(spline, { { 0, 0, 0 }, { 1, 2, 0 }, { 3, 2, 0 }, { 4, 0, 0 } });
    EXPECT_EQ(snapOf(spline, TbDb::kOsModeEnd, TbGePoint3d(), TbGePoint3d()),
        (std::vector<TbGePoint3d> { { 0, 0, 0 }, { 4, 0, 0 } }));
    EXPECT_TRUE(snapOf(spline, TbDb::kOsModeMid, TbGePoint3d(), TbGePoint3d()).empty());
    // At t = 0.5 the curve is at x = (0 + 3 + 9 + 4) / 8 = 2 and y = (0 + 6 + 6 + 0) / 8 = 1.5,
    // the top of the arch and straight below the picked point.
    const auto nearest = snapOf(spline, TbDb::kOsModeNear, TbGePoint3d(2, 5, 0), TbGePoint3d());
    ASSERT_EQ(nearest.size(), 1u);
    EXPECT_NEAR(nearest[0].x, 2.0, 1e-6);
    EXPECT_NEAR(nearest[0].y, 1.5, 1e-6);

    TbDbExtents box;
    EXPECT_EQ(spline.getGeomExtents(box), Kcad::eOk);
    // The box reaches y = 2, the height of the control points, although the curve itself rises
    // only to 1.5.
    EXPECT_EQ(box.maxPoint(), TbGePoint3d(4, 2, 0));

    EXPECT_EQ(spline.transformBy(TbGeMatrix3d::translation(TbGeVector3d(1, 1, 5))), Kcad::eOk);
    EXPECT_EQ(controlPointsOf(spline)[3], TbGePoint3d(5, 1, 0));
    // The mirror line is the y axis, so the moved end (5, 1) goes to (-5, 1).
    EXPECT_EQ(spline.Mirror(TbGePoint3d(0, 0, 0), TbGePoint3d(0, 1, 0)), Kcad::eOk);
    EXPECT_EQ(controlPointsOf(spline)[3], TbGePoint3d(-5, 1, 0));
    // Two equal points define no mirror line.
    EXPECT_EQ(spline.Mirror(TbGePoint3d(1, 1, 0), TbGePoint3d(1, 1, 0)), Kcad::eInvalidInput);

    RecordingWorldDraw other;
    EXPECT_FALSE(other.draw(spline)) << "only the graph-unit geometry draws splines";
    EXPECT_TRUE(other.recordedGeometry().calls.empty());
    RecordingGeometryImp own;
    RecordingTraits traits;
    WorldDrawOver draw(&own, &traits);
    EXPECT_TRUE(spline.worldDraw(&draw));
    EXPECT_EQ(own.calls, (std::vector<std::string> { "Spline" }));

    // The geometry calls back: the curve goes into the builder as one polyline, through the matrix
    // when given.
    own.calls.clear();
    void* handle = KvDisplay::InitDisplay(nullptr, KvDisplay::kModelSpace);
    // A large document offset is set so that a vertex read back without undoing it would miss the
    // expected points by thousands.
    KvDisplay::GetViewData(handle)->SetDToL(TbGeMatrix3d::translation(TbGeVector3d(1000, 3000, 0)));
    {
        // The builder lives in its own block so that it is gone before the display handle it was
        // made with is released.
        CollectingBuilder builder(handle);
        Kv::stuDisplayParam param;
        param.pLineProperty = &param.lineProperty;
        builder.m_pDisplayParam = &param;
        const TbGeMatrix3d shift = TbGeMatrix3d::translation(TbGeVector3d(10, 0, 0));
        EXPECT_TRUE(spline.splineImp()->ImpWorldDraw(&draw, &builder, &shift));
        EXPECT_TRUE(own.calls.empty());
        ASSERT_EQ(builder.units.size(), 1u);
        const auto* record = static_cast<SpaceData::stuOpenGLObjectPropery*>(builder.units[0]->pProperty);
        const std::vector<TbGePoint3d>& points = record->pVBOObject->DocVertices();
        // More than two vertices shows that the curve was sampled and not reduced to a chord.
        ASSERT_GT(points.size(), 2u);
        // The mirrored curve from (-1, 1) to (-5, 1), moved.
        EXPECT_EQ(points.front(), TbGePoint3d(9, 1, 0));
        // The shift applies to the drawn vertices: x = -5 + 10 = 5, and the start likewise -1 + 10
        // = 9.
        EXPECT_EQ(points.back(), TbGePoint3d(5, 1, 0));
        EXPECT_FALSE(spline.splineImp()->ImpWorldDraw(&other, &builder, nullptr));
    }
    KvDisplay::Release(handle);

    std::unique_ptr<TbRxObject> made(TbDbSpline::desc()->create());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->isA(), TbDbSpline::desc());
    EXPECT_EQ(TbDbSpline::desc()->GetFileId(), 38);
    EXPECT_EQ(TbDbSpline::desc()->DXF0(), "SPLINE");
}

TEST_F(SplineTest, SamplesIntersectionsDistancesAndSplits)
{
    TbDbSpline spline;
    setBezier(spline, { { 0, 0, 0 }, { 1, 2, 0 }, { 3, 2, 0 }, { 4, 0, 0 } });

    const TbDbLine across(TbGePoint3d(2, -1, 0), TbGePoint3d(2, 3, 0));
    TbArray<TbGePoint3d> crossings;
    // A point already in the array shows that crossings are appended: the length of 2 below is
    // this one plus a single hit, found at index 1.
    crossings.append(TbGePoint3d(7, 7, 7));
    EXPECT_EQ(spline.intersectWith(&across, TbDb::kOnBothOperands, crossings), Kcad::eOk);
    ASSERT_EQ(crossings.length(), 2);
    EXPECT_NEAR(crossings[1].x, 2.0, 1e-9);
    // The hit lies on a chord between samples, so y may differ slightly from the true 1.5, while x
    // is fixed by the vertical line.
    EXPECT_NEAR(crossings[1].y, 1.5, 0.05) << "on the sampled polyline";

    TbGePoint3d point(0, 0, 3);
    EXPECT_EQ(spline.getPointAtDist(0.0, point), Kcad::eOk);
    EXPECT_NEAR(point.x, 0.0, 1e-6);
    EXPECT_EQ(point.z, 3.0);
    double length = 0;
    // The parameter range ends at 1, so this distance is the full length of the curve.
    spline.getDistAtParam(1.0, length);
    EXPECT_EQ(spline.getPointAtDist(length / 2, point), Kcad::eOk);
    EXPECT_NEAR(point.x, 2.0, 0.05) << "halfway along the symmetric curve";
    EXPECT_EQ(spline.getPointAtDist(length + 1, point), Kcad::eInvalidInput);

    // Two cuts given out of order: three splines whose touching ends are the cut points on the
    // sampled polyline.
    TbArray<TbGePoint3d> at = arrayOf<TbGePoint3d>({ { 3, 1.5, 0 }, { 1, 1.5, 0 } });
    TbArray<void*> pieces;
    // Hands the split an empty array that has already held an element, not a freshly made one.
    pieces.append(nullptr);
    pieces.setLogicalLength(0);
    EXPECT_EQ(spline.getSplitCurves(at, pieces), Kcad::eOk);
    auto splines = takeAs<TbDbSpline>(pieces);
    ASSERT_EQ(splines.size(), 3u);
    TbGePoint3d end0;
    TbGePoint3d start1;
    TbGePoint3d end1;
    TbGePoint3d start2;
    splines[0]->getEndPoint(end0);
    splines[1]->getStartPoint(start1);
    splines[1]->getEndPoint(end1);
    splines[2]->getStartPoint(start2);
    EXPECT_EQ(end0, start1);
    EXPECT_EQ(end1, start2);
    // The pieces follow the direction of the curve, not the order of the cuts, which were given
    // with x = 3 first.
    EXPECT_LT(end0.x, end1.x);
    // The requested cuts are off the curve: y = 6t(1 - t) reaches 1.5 only at x = 2, so at x = 1
    // and x = 3 the points lie above it. The split has to bring them onto the curve, which is what
    // the distance checks.
    for (const TbGePoint3d& cut : { end0, end1 }) {
        TbGePoint3d onCurve;
        spline.getClosestPointTo(cut, onCurve);
        EXPECT_LT(onCurve.distanceTo(cut), 0.01) << "on the polyline of the curve's samples";
    }
    TbGePoint3d first;
    splines[0]->getStartPoint(first);
    EXPECT_EQ(first, TbGePoint3d(0, 0, 0));

    // A spline that was never given any data must refuse each of these operations, and the split
    // must leave its output empty.
    TbDbSpline empty;
    TbArray<void*> none;
    EXPECT_EQ(empty.getSplitCurves(at, none), Kcad::eNotApplicable);
    EXPECT_TRUE(none.isEmpty());
    TbArray<TbGePoint3d> samples;
    TbArray<double> params;
    EXPECT_EQ(empty.InnerGetSamplePoints(0.05, samples, params), Kcad::eNotApplicable);
    EXPECT_EQ(empty.intersectWith(&across, TbDb::kOnBothOperands, crossings), Kcad::eNotApplicable);
}
