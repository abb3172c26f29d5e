#include "EntityTestUtil.h"

#include "kit/db/OdDbHelix.h"
#include "kit/db/OdDbSpline.h"

// NURBS data and fit data each come back exactly as set, and setting one leaves the other alone.
TEST(SplineEntity, NurbsAndFitDataRoundTrip)
{
    OdDbSplinePtr spline = OdDbSpline::createObject();
    EXPECT_FALSE(spline->hasFitData());
    OdGePoint3dArray fit;
    int degree = 0;
    double fitTol = -1;
    bool tangents = true;
    OdGeVector3d startTan, endTan;
    EXPECT_EQ(spline->getFitData(fit, degree, fitTol, tangents, startTan, endTan), eNotApplicable);

    const OdGePoint3dArray controlPoints = { { 0, 0, 0 }, { 1, 2, 0 }, { 3, 2, 1 }, { 4, 0, 0 } };
    const OdGeDoubleArray knots = { 0, 0, 0, 0, 1, 1, 1, 1 };
    const OdGeDoubleArray weights = { 1, 0.5, 0.5, 1 };
    spline->setNurbsData(3, true, false, true, controlPoints, knots, weights, 1e-9, 1e-8);
    const OdGePoint3dArray fitPoints = { { 0, 0, 0 }, { 2, 1, 0 }, { 4, 0, 0 } };
    spline->setFitData(fitPoints, 3, 1e-6, OdGeVector3d(1, 0, 0), OdGeVector3d());

    bool rational = false, closed = true, periodic = false;
    OdGePoint3dArray points;
    OdGeDoubleArray gotKnots, gotWeights;
    double ctrlTol = 0, knotTol = 0;
    spline->getNurbsData(degree, rational, closed, periodic, points, gotKnots, gotWeights, ctrlTol, knotTol);
    EXPECT_EQ(degree, 3);
    EXPECT_TRUE(rational);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(periodic);
    ASSERT_EQ(points.size(), 4u);
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(points[i], controlPoints[i]);
    ASSERT_EQ(gotKnots.size(), 8u);
    for (unsigned i = 0; i < 8; ++i)
        EXPECT_EQ(gotKnots[i], knots[i]);
    ASSERT_EQ(gotWeights.size(), 4u);
    EXPECT_EQ(gotWeights[1], 0.5);
    EXPECT_EQ(ctrlTol, 1e-9);
    EXPECT_EQ(knotTol, 1e-8);

    ASSERT_TRUE(spline->hasFitData());
    EXPECT_EQ(spline->getFitData(fit, degree, fitTol, tangents, startTan, endTan), eOk);
    ASSERT_EQ(fit.size(), 3u);
    EXPECT_EQ(fit[1], OdGePoint3d(2, 1, 0));
    EXPECT_EQ(fitTol, 1e-6);
    EXPECT_TRUE(tangents);
    EXPECT_EQ(startTan, OdGeVector3d(1, 0, 0));
    EXPECT_TRUE(endTan.isZeroLength());
    EXPECT_EQ(spline->numControlPoints(), 4); // the fit data left the NURBS data as it was

    spline->purgeFitData();
    EXPECT_FALSE(spline->hasFitData());
    EXPECT_EQ(spline->numKnots(), 8);
}

TEST(SplineEntity, HelixIsASplineWithHelixData)
{
    OdDbHelixPtr helix = OdDbHelix::createObject();
    helix->setAxisPoint(OdGePoint3d(1, 1, 0));
    helix->setAxisVector(OdGeVector3d(0, 0, 2));
    helix->setStartPoint(OdGePoint3d(2, 1, 0));
    helix->setBaseRadius(1);
    helix->setTurns(3);
    helix->setTurnHeight(0.5);
    helix->setTwist(OdDbHelix::kCW);
    helix->setConstrain(OdDbHelix::kTurns);
    EXPECT_EQ(helix->axisPoint(), OdGePoint3d(1, 1, 0));
    EXPECT_EQ(helix->axisVector(), OdGeVector3d(0, 0, 2));
    EXPECT_EQ(helix->startPoint(), OdGePoint3d(2, 1, 0));
    EXPECT_EQ(helix->baseRadius(), 1);
    EXPECT_EQ(helix->turns(), 3);
    EXPECT_EQ(helix->turnHeight(), 0.5);
    EXPECT_EQ(helix->twist(), OdDbHelix::kCW);
    EXPECT_EQ(helix->constrain(), OdDbHelix::kTurns);
    // The curve itself is spline data.
    helix->setNurbsData(1, false, false, false, { { 0, 0, 0 }, { 1, 0, 0 } }, { 0, 0, 1, 1 }, {});
    EXPECT_EQ(OdDbSpline::cast(helix.get())->numControlPoints(), 2);
}
