/*
 * Checks that dimension and leader entities give back what was set on them, and that the values
 * tied to a normal are converted rightly. The entities are made without a database, so each test
 * sees nothing but the object's own fields. Most checks are plain set and get; the ones on text,
 * block and arc points also go through object coordinates, where changing the normal must alter
 * the stored numbers and leave the world point in place.
 */
#include "EntityTestUtil.h"

#include "kit/db/OdDb2LineAngularDimension.h"
#include "kit/db/OdDb3PointAngularDimension.h"
#include "kit/db/OdDbAlignedDimension.h"
#include "kit/db/OdDbArcDimension.h"
#include "kit/db/OdDbDiametricDimension.h"
#include "kit/db/OdDbLeader.h"
#include "kit/db/OdDbOrdinateDimension.h"
#include "kit/db/OdDbRadialDimension.h"
#include "kit/db/OdDbRadialDimensionLarge.h"
#include "kit/db/OdDbRotatedDimension.h"

namespace {

// With this normal the object coordinates reverse x and z and keep y. World (4, 5, 3) becomes (-4,
// 5) at elevation -3, so a mix-up of the two systems shows at once, as it would not with the
// normal on the Z axis.
const OdGeVector3d kDown(0, 0, -1);

} // namespace

// The base fields: the text and block positions live in object coordinates at one elevation and
// answer world points; a new normal keeps their world position.
TEST(DimensionEntities, BaseFields)
{
    OdDbAlignedDimensionPtr dim = OdDbAlignedDimension::createObject();
    dim->setDimBlockId(OdDbObjectId(), true);
    // The normal is set first, so the positions below are converted with it as they come in.
    dim->setNormal(kDown);
    dim->setDimBlockPosition(OdGePoint3d(1, 2, 3));
    // The z of 3 is the same as the block position's, because both points share the one elevation
    // and a different z here would move the other point.
    dim->setTextPosition(OdGePoint3d(4, 5, 3));
    dim->useSetTextPosition();
    dim->setDimBlockRotation(0.5);
    dim->setDimBlockScale(OdGeScale3d(2, 2, 1));
    dim->setDimensionText(L"<> mm");
    dim->setTextRotation(0.25);
    dim->setHorizontalRotation(0.125);
    dim->setTextAttachment(OdDbMText::kTopLeft);
    dim->setTextLineSpacingStyle(OdDb::kExactly);
    dim->setTextLineSpacingFactor(1.25);
    dim->setMeasurement(42);
    dim->setFlipArrow1(true);
    EXPECT_TRUE(dim->isDimBlockSingleReferenced());
    EXPECT_EQ(dim->dimBlockPosition(), OdGePoint3d(1, 2, 3));
    EXPECT_EQ(dim->textPosition(), OdGePoint3d(4, 5, 3));
    // World x of 4 is stored as -4, while y stays 5.
    EXPECT_EQ(dim->ocsTextPosition(), OdGePoint2d(-4, 5));
    // The elevation is measured along the normal: world z of 3 lies at -3 when the normal points
    // down.
    EXPECT_EQ(dim->elevation(), -3);
    EXPECT_FALSE(dim->isUsingDefaultTextPosition());
    // The values compared exactly are stored and read back with no arithmetic between, so no
    // tolerance is needed.
    EXPECT_EQ(dim->dimBlockRotation(), 0.5);
    EXPECT_EQ(dim->dimBlockScale(), OdGeScale3d(2, 2, 1));
    EXPECT_EQ(dim->dimensionText(), OdString(L"<> mm"));
    EXPECT_EQ(dim->textRotation(), 0.25);
    EXPECT_EQ(dim->horizontalRotation(), 0.125);
    EXPECT_EQ(dim->textAttachment(), OdDbMText::kTopLeft);
    EXPECT_EQ(dim->textLineSpacingStyle(), OdDb::kExactly);
    EXPECT_EQ(dim->textLineSpacingFactor(), 1.25);
    EXPECT_EQ(dim->measurement(), 42);
    EXPECT_TRUE(dim->flipArrow1());
    EXPECT_FALSE(dim->flipArrow2());
    // Going back to the default changes the flag and keeps the stored point: the checks below
    // still find (4, 5, 3).
    dim->useDefaultTextPosition();
    EXPECT_TRUE(dim->isUsingDefaultTextPosition());

    // Turning the normal over recomputes the stored coordinates, with the elevation going from -3
    // to 3. These checks allow a tolerance because the points now went through a change of axes.
    dim->setNormal(OdGeVector3d::kZAxis);
    expectNear(dim->textPosition(), OdGePoint3d(4, 5, 3));
    expectNear(dim->dimBlockPosition(), OdGePoint3d(1, 2, 3));
    EXPECT_NEAR(dim->elevation(), 3, 1e-12);
    // With the normal on Z, the elevation is the world z, so the text moves from 3 to 7 and keeps
    // its x and y.
    dim->setElevation(7);
    EXPECT_EQ(dim->textPosition(), OdGePoint3d(4, 5, 7));
}

TEST(DimensionEntities, KindPoints)
{
    // Points with different x values make a setter that writes the wrong field show up in the
    // comparison.
    const OdGePoint3d a(1, 0, 0), b(2, 0, 0), c(3, 0, 0), d(4, 0, 0), e(5, 0, 0);

    OdDbAlignedDimensionPtr aligned = OdDbAlignedDimension::createObject();
    aligned->setXLine1Point(a);
    aligned->setXLine2Point(b);
    aligned->setDimLinePoint(c);
    aligned->setOblique(0.5);
    // The points are joined in a single check, so a failure tells which kind of dimension is wrong
    // but not which point.
    EXPECT_TRUE(aligned->xLine1Point() == a && aligned->xLine2Point() == b && aligned->dimLinePoint() == c);
    EXPECT_EQ(aligned->oblique(), 0.5);

    OdDbRotatedDimensionPtr rotated = OdDbRotatedDimension::createObject();
    rotated->setXLine1Point(a);
    rotated->setXLine2Point(b);
    rotated->setDimLinePoint(c);
    rotated->setRotation(1);
    rotated->setOblique(0.5);
    EXPECT_TRUE(rotated->xLine1Point() == a && rotated->xLine2Point() == b && rotated->dimLinePoint() == c);
    EXPECT_TRUE(rotated->rotation() == 1 && rotated->oblique() == 0.5);

    OdDb3PointAngularDimensionPtr angular3 = OdDb3PointAngularDimension::createObject();
    angular3->setArcPoint(a);
    angular3->setCenterPoint(b);
    angular3->setXLine1Point(c);
    angular3->setXLine2Point(d);
    EXPECT_TRUE(angular3->arcPoint() == a && angular3->centerPoint() == b && angular3->xLine1Point() == c
        && angular3->xLine2Point() == d);

    OdDb2LineAngularDimensionPtr angular2 = OdDb2LineAngularDimension::createObject();
    // The downward normal matters for the arc point alone: the line ends below come back as given,
    // while the arc point is also readable in object coordinates.
    angular2->setNormal(kDown);
    angular2->setXLine1Start(a);
    angular2->setXLine1End(b);
    angular2->setXLine2Start(c);
    angular2->setXLine2End(d);
    angular2->setArcPoint(OdGePoint3d(5, 1, 0));
    EXPECT_TRUE(angular2->xLine1Start() == a && angular2->xLine1End() == b && angular2->xLine2Start() == c
        && angular2->xLine2End() == d);
    EXPECT_EQ(angular2->arcPoint(), OdGePoint3d(5, 1, 0));
    // World x of 5 is stored as -5, y of 1 is unchanged.
    EXPECT_EQ(angular2->ocsArcPoint(), OdGePoint2d(-5, 1));
    angular2->setNormal(OdGeVector3d::kZAxis); // the arc point keeps its world position
    expectNear(angular2->arcPoint(), OdGePoint3d(5, 1, 0));

    OdDbDiametricDimensionPtr diametric = OdDbDiametricDimension::createObject();
    diametric->setChordPoint(a);
    diametric->setFarChordPoint(b);
    diametric->setLeaderLength(3);
    EXPECT_TRUE(diametric->chordPoint() == a && diametric->farChordPoint() == b && diametric->leaderLength() == 3);

    OdDbRadialDimensionPtr radial = OdDbRadialDimension::createObject();
    radial->setCenter(a);
    radial->setChordPoint(b);
    radial->setLeaderLength(2);
    EXPECT_TRUE(radial->center() == a && radial->chordPoint() == b && radial->leaderLength() == 2);

    OdDbRadialDimensionLargePtr large = OdDbRadialDimensionLarge::createObject();
    large->setCenter(a);
    large->setChordPoint(b);
    large->setOverrideCenter(c);
    large->setJogPoint(d);
    large->setJogAngle(0.8);
    EXPECT_TRUE(large->center() == a && large->chordPoint() == b && large->overrideCenter() == c
        && large->jogPoint() == d && large->jogAngle() == 0.8);

    // The arc dimension has six points to set and five are at hand, so a serves both as arc point
    // and as second leader point.
    OdDbArcDimensionPtr arc = OdDbArcDimension::createObject();
    arc->setArcPoint(a);
    arc->setXLine1Point(b);
    arc->setXLine2Point(c);
    arc->setCenterPoint(d);
    arc->setIsPartial(true);
    arc->setArcStartParam(0.1);
    arc->setArcEndParam(0.9);
    arc->setHasLeader(true);
    arc->setLeader1Point(e);
    arc->setLeader2Point(a);
    arc->setArcSymbolType(2);
    EXPECT_TRUE(arc->arcPoint() == a && arc->xLine1Point() == b && arc->xLine2Point() == c && arc->centerPoint() == d);
    EXPECT_TRUE(arc->isPartial() && arc->hasLeader());
    // Exact comparison holds even for 0.1 and 0.9, which have no exact binary form, since the same
    // double comes back.
    EXPECT_TRUE(arc->arcStartParam() == 0.1 && arc->arcEndParam() == 0.9);
    EXPECT_TRUE(arc->leader1Point() == e && arc->leader2Point() == a && arc->arcSymbolType() == 2);
}

TEST(DimensionEntities, OrdinateKeepsItsAxis)
{
    OdDbOrdinateDimensionPtr ordinate = OdDbOrdinateDimension::createObject();
    ordinate->setOrigin(OdGePoint3d(0, 0, 0));
    ordinate->setDefiningPoint(OdGePoint3d(3, 4, 0));
    ordinate->setLeaderEndPoint(OdGePoint3d(3, 8, 0));
    // The two axes exclude each other: choosing one must clear the other, so both questions are
    // asked after each switch.
    ordinate->useXAxis();
    EXPECT_TRUE(ordinate->isUsingXAxis());
    EXPECT_FALSE(ordinate->isUsingYAxis());
    EXPECT_EQ(ordinate->definingPoint(), OdGePoint3d(3, 4, 0));
    EXPECT_EQ(ordinate->leaderEndPoint(), OdGePoint3d(3, 8, 0));
    ordinate->useYAxis();
    EXPECT_TRUE(ordinate->isUsingYAxis());
    EXPECT_FALSE(ordinate->isUsingXAxis());
}

TEST(LeaderEntity, VerticesAndAnnotation)
{
    OdDbLeaderPtr leader = OdDbLeader::createObject();
    leader->appendVertex(OdGePoint3d(0, 0, 0));
    leader->appendVertex(OdGePoint3d(5, 5, 0));
    // Index 1 is the second vertex; it is replaced in place, from (5, 5, 0) to (6, 5, 0), and the
    // count stays at 2.
    leader->setVertexAt(1, OdGePoint3d(6, 5, 0));
    leader->setToSplineLeader();
    leader->disableArrowHead();
    leader->setHasHookLine(true);
    leader->setAnnoType(OdDbLeader::kMText);
    leader->setAnnoHeight(2);
    leader->setAnnoWidth(8);
    leader->setAnnotationOffset(OdGeVector3d(1, 0, 0));
    leader->setHorizontalDirection(OdGeVector3d(-1, 0, 0));
    EXPECT_EQ(leader->numVertices(), 2);
    EXPECT_EQ(leader->vertexAt(1), OdGePoint3d(6, 5, 0));
    EXPECT_TRUE(leader->isSplined());
    EXPECT_FALSE(leader->hasArrowHead());
    EXPECT_TRUE(leader->hasHookLine());
    EXPECT_EQ(leader->annoType(), OdDbLeader::kMText);
    EXPECT_EQ(leader->annoHeight(), 2);
    EXPECT_EQ(leader->annoWidth(), 8);
    EXPECT_EQ(leader->annotationOffset(), OdGeVector3d(1, 0, 0));
    EXPECT_EQ(leader->horizontalDirection(), OdGeVector3d(-1, 0, 0));
    // One vertex is left, so index 0 is the last valid one and reading index 1 must fail with the
    // index error.
    leader->removeLastVertex();
    EXPECT_EQ(leader->numVertices(), 1);
    EXPECT_EQ(odErrorOf([&] { leader->vertexAt(1); }), eInvalidIndex);
}
