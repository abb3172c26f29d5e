/*
 * Checks what a spline keeps when it is converted: its control points, knots and weights, its fit
 * data, or its periodic flag. Fitting is done by a curve library set through TbGe, so the fixture
 * installs fitThroughPoints around each test. Control-point splines go through read() and
 * writeBack(), while fit data, an empty spline and a helix are checked after read(). The last two
 * also capture the log around read() and expect one line naming the entity and one summary with
 * the count.
 */
#include "ConversionRoadTestSupport.h"

#include "conversion/EntityCreator.h"
#include "conversion/KvConversionReport.h"
#include "database/entities/TbDbSpline.h"
#include "geometry/facade/TbGeCurveLibrary.h"
#include "kit/db/OdDbHelix.h"
#include "kit/db/OdDbSpline.h"

namespace {

// A stand-in for the curve library's fitting: the fit points become the control points of a clamped
// uniform cubic.
bool fitThroughPoints(int degree, const TbArray<TbGePoint3d>& fitPoints, double, TbGeVector3d, TbGeVector3d, bool,
    TbArray<TbGePoint3d>& controlPoints, TbArray<double>& knots)
{
    // Needs at least four points and leaves the outputs untouched when it refuses. Otherwise it
    // appends, so both arrays must arrive empty. The knots number n + 4, as a cubic with n control
    // points requires: four 0s, n - 4 interior values and four 1s. For n = 6 the interior ones are
    // 1/3 and 2/3; for n = 4 there are none.
    const int n = fitPoints.length();
    if (degree != 3 || n < 4)
        return false;
    for (int i = 0; i < n; ++i)
        controlPoints.append(fitPoints[i]);
    for (int i = 0; i < 4; ++i)
        knots.append(0);
    for (int i = 1; i < n - 3; ++i)
        knots.append(static_cast<double>(i) / (n - 3));
    for (int i = 0; i < 4; ++i)
        knots.append(1);
    return true;
}

class CreatorOdDbSplineTest : public ConversionRoadTest {
protected:
    void SetUp() override
    {
        ConversionRoadTest::SetUp();
        TbGeCurveLibrary library;
        library.getFittingSpline = &fitThroughPoints;
        TbGe::SetCurveLibrary(library);
    }
    // The library setting outlives the test object, so it is reset to an empty one here; otherwise
    // later tests would go on using fitThroughPoints. The base class is torn down last, the
    // reverse of SetUp().
    void TearDown() override
    {
        TbGe::SetCurveLibrary({});
        ConversionRoadTest::TearDown();
    }
};

// The class is a parameter so that a helix can be given the same curve. Four control points of
// degree 3 need the eight knots listed. The unequal inner weights, 0.5 and 2, make a lost or
// swapped weight visible.
template <class Spline = OdDbSpline> OdSmartPtr<Spline> rationalSpline(bool periodic)
{
    OdSmartPtr<Spline> spline = Spline::createObject();
    OdGePoint3dArray points;
    for (const OdGePoint3d& p :
        { OdGePoint3d(0, 0, 0), OdGePoint3d(1, 2, 0), OdGePoint3d(3, 2, 0), OdGePoint3d(4, 0, 0) })
        points.append(p);
    OdGeDoubleArray knots;
    for (double k : { 0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0 })
        knots.append(k);
    OdGeDoubleArray weights;
    for (double w : { 1.0, 0.5, 2.0, 1.0 })
        weights.append(w);
    spline->setNurbsData(3, true, false, periodic, points, knots, weights, 1e-7, 1e-6);
    return spline;
}

} // namespace

TEST_F(CreatorOdDbSplineTest, ControlPointSplinesKeepTheirDefinitionBothWays)
{
    addToKitModelSpace(rationalSpline(false));
    ASSERT_TRUE(read());
    const std::vector<TbDbObjectId> ids = engineModelSpace();
    ASSERT_EQ(ids.size(), 1u);
    {
        EngineObject<TbDbSpline> spline(ids[0]);
        ASSERT_TRUE(spline.isA());
        TbArray<TbGePoint3d> fitPoints;
        int fitDegree = 0;
        double fitTolerance = 0;
        bool tangents = false;
        TbGeVector3d start, end;
        // A spline defined by control points must not acquire fit data on the way.
        EXPECT_NE(spline->getFitData(fitPoints, fitDegree, fitTolerance, tangents, start, end), Kcad::eOk);
        int degree = 0;
        // rational and periodic start as the opposite of what is expected, so a call that left
        // them alone would fail the checks.
        bool rational = false, closed = false, periodic = true;
        TbArray<TbGePoint3d> points;
        TbArray<double> knots, weights;
        double pointTol = 0, knotTol = 0;
        ASSERT_EQ(spline->getNurbsData(degree, rational, closed, periodic, points, knots, weights, pointTol, knotTol),
            Kcad::eOk);
        EXPECT_EQ(degree, 3);
        EXPECT_TRUE(rational);
        EXPECT_FALSE(periodic);
        ASSERT_EQ(points.length(), 4);
        EXPECT_EQ(points[1].y, 2.0);
        ASSERT_EQ(knots.length(), 8);
        // The first of the four closing knots; a shift of the array by one place would put a 0
        // here.
        EXPECT_EQ(knots[4], 1.0);
        ASSERT_EQ(weights.length(), 4);
        EXPECT_EQ(weights[1], 0.5);
        EXPECT_EQ(weights[2], 2.0);
    }

    const std::vector<OdDbEntityPtr> written = writeBack();
    ASSERT_EQ(written.size(), 1u);
    OdDbSplinePtr spline = OdDbSpline::cast(written[0]);
    ASSERT_FALSE(spline.isNull());
    EXPECT_FALSE(spline->hasFitData());
    int degree = 0;
    bool rational = false, closed = true, periodic = true;
    OdGePoint3dArray points;
    OdGeDoubleArray knots, weights;
    double pointTol = 0, knotTol = 0;
    spline->getNurbsData(degree, rational, closed, periodic, points, knots, weights, pointTol, knotTol);
    EXPECT_EQ(degree, 3);
    EXPECT_TRUE(rational);
    EXPECT_FALSE(periodic);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[2], OdGePoint3d(3, 2, 0));
    ASSERT_EQ(weights.size(), 4u);
    const double expected[] = { 1.0, 0.5, 2.0, 1.0 };
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(weights[i], expected[i]) << i;
}

// A spline of fit points alone (no NURBS data in the kit) keeps the curve fitted through them.
TEST_F(CreatorOdDbSplineTest, FitDataReadsItsTangentsAsVectorsWithoutTheirFlags)
{
    // Four points of degree 3 are the smallest input fitThroughPoints accepts.
    OdDbSplinePtr fitted = OdDbSpline::createObject();
    OdGePoint3dArray fitPoints;
    for (const OdGePoint3d& p :
        { OdGePoint3d(0, 0, 0), OdGePoint3d(2, 1, 0), OdGePoint3d(4, 0, 0), OdGePoint3d(6, 2, 0) })
        fitPoints.append(p);
    fitted->setFitData(fitPoints, 3, 1e-9, OdGeVector3d(1, 1, 0), OdGeVector3d(1, -1, 0));
    addToKitModelSpace(fitted);
    ASSERT_TRUE(read());
    const std::vector<TbDbObjectId> ids = engineModelSpace();
    ASSERT_EQ(ids.size(), 1u);
    EngineObject<TbDbSpline> spline(ids[0]);
    ASSERT_TRUE(spline.isA());
    TbArray<TbGePoint3d> points;
    int degree = 0;
    double tolerance = 0;
    bool tangents = false;
    TbGeVector3d start, end;
    ASSERT_EQ(spline->getFitData(points, degree, tolerance, tangents, start, end), Kcad::eOk);
    ASSERT_EQ(points.length(), 4);
    EXPECT_EQ(points[1].x, 2.0);
    EXPECT_EQ(tolerance, 1e-9);
    // The tangent (1, 1, 0) is not of unit length, so this also shows that it was not normalised:
    // that would give about 0.707.
    EXPECT_EQ(start.x, 1.0);
    EXPECT_EQ(end.y, -1.0);
}

TEST_F(CreatorOdDbSplineTest, PeriodicSplinesStayPeriodic)
{
    // The knots stay clamped here; the periodic flag is what the test follows through both
    // conversions.
    addToKitModelSpace(rationalSpline(true));
    ASSERT_TRUE(read());
    const std::vector<OdDbEntityPtr> written = writeBack();
    ASSERT_EQ(written.size(), 1u);
    OdDbSplinePtr spline = OdDbSpline::cast(written[0]);
    ASSERT_FALSE(spline.isNull());
    EXPECT_TRUE(spline->isPeriodic());
}

// A spline with neither fit points nor control points arrives empty; the loss is told and counted.
TEST_F(CreatorOdDbSplineTest, AnEmptySplineIsTold)
{
    // The id is kept because the expected message starts with the name that KvConversionReport
    // gives this very object.
    const OdDbObjectId empty = addToKitModelSpace(OdDbSpline::createObject());
    kvtest::LogCapture capture;
    ASSERT_TRUE(read());
    const std::string log = capture.finish();
    // The empty spline is reported but not dropped: an engine entity still takes its place.
    ASSERT_EQ(engineModelSpace().size(), 1u);
    EXPECT_NE(kvtest::lineWith(log,
                  KvConversionReport::Name(empty.safeOpenObject().get())
                      + ": the spline is empty: it has no fit or control points"),
        "")
        << log;
    EXPECT_EQ(kvtest::lineWith(log, "conversion read"), "conversion read: 1 failure (spline data 1)") << log;
}

// The engine has no helix: a helix arrives as its spline curve, and the change is told and counted.
TEST_F(CreatorOdDbSplineTest, AHelixArrivesAsItsSplineAndIsTold)
{
    const OdDbObjectId id = addToKitModelSpace(rationalSpline<OdDbHelix>(false));
    kvtest::LogCapture capture;
    ASSERT_TRUE(read());
    const std::string log = capture.finish();
    const std::vector<TbDbObjectId> ids = engineModelSpace();
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_TRUE(EngineObject<TbDbSpline>(ids[0]).isA());
    EXPECT_NE(kvtest::lineWith(log, KvConversionReport::Name(id.safeOpenObject().get()) + " kept as its spline curve"), "")
        << log;
    // Counted as a change of kind and not as lost spline data, since the curve itself arrives.
    EXPECT_EQ(kvtest::lineWith(log, "conversion read"), "conversion read: 1 failure (kinds changed 1)") << log;
}
