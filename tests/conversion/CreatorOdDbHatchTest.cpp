#include "ConversionTestSupport.h"

#include "conversion/CreatorOdDbHatch.h"
#include "conversion/KvFileTool.h"
#include "conversion/KvOdString.h"
#include "conversion/KvOptBlockTableRecordEntity.h"
#include "conversion/KvOptDatabase.h"
#include "database/curves/TbDbHatch.h"
#include "geometry/facade/TbGeCircArc2d.h"
#include "geometry/facade/TbGeEllipArc2d.h"
#include "geometry/facade/TbGeLineSeg2d.h"
#include "geometry/facade/TbGeNurbCurve2d.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbHatch.h"
#include "kit/db/OdDbPatReader.h"
#include "kit/dwg/OdDwgReader.h"
#include "kit/db/OdHatchPatternManager.h"
#include "kit/db/OdDbObjectIterator.h"
#include "kit/ge/OdGeCircArc2d.h"
#include "kit/ge/OdGeEllipArc2d.h"
#include "kit/ge/OdGeLineSeg2d.h"
#include "kit/ge/OdGeNurbCurve2d.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>

namespace {

constexpr double kPi = std::numbers::pi;

template <class T> TbArray<T> tbArray(std::initializer_list<T> items)
{
    TbArray<T> out;
    for (const T& item : items)
        out.append(item);
    return out;
}

// The hatch converter over the fixture's databases, in either direction.
class HatchConverterTest : public ConverterTest<CreatorOdDbHatch> {
protected:
    OdDbHatchPtr newKitHatch()
    {
        OdDbHatchPtr hatch = OdDbHatch::createObject();
        hatch->setDatabaseDefaults(odDatabase, false);
        return hatch;
    }

    // The engine hatch read from a kit hatch (owned by the caller, in no record).
    std::unique_ptr<TbDbHatch> read(OdDbHatch* hatch)
    {
        return std::unique_ptr<TbDbHatch>(static_cast<TbDbHatch*>(creator.GetKvEntity(hatch, nullptr)));
    }

    OdDbHatchPtr write(TbDbHatch& hatch, bool sampled = false)
    {
        context->SetReading(false);
        OdDbBlockTableRecordPtr modelSpace = odDatabase->getModelSpaceId().safeOpenObject();
        OdDbEntityPtr out = sampled ? creator.GetOdEntityHelp(&hatch, modelSpace.get(), true)
                                    : creator.GetOdEntity(&hatch, modelSpace.get());
        return OdDbHatchPtr(out);
    }

    static void addSquareLoop(TbDbHatch& hatch)
    {
        hatch.appendLoop(1, tbArray<TbGePoint2d>({ { 0, 0 }, { 4, 0 }, { 4, 4 }, { 0, 4 } }),
            tbArray<double>({ 0, 0.5, 0, 0 }));
    }
};

} // namespace

// ---- Curve and handle conversions ---------------------------------------------------------------

TEST(ToolCurves, SegmentsArcsAndEllipsesKeepTheirValuesBothWays)
{
    OdGeLineSeg2d odSegment(OdGePoint2d(0, 0), OdGePoint2d(3, 4));
    std::unique_ptr<TbGeLineSeg2d> segment(Tool::OdGeLineSeg2d2TbGe(&odSegment));
    EXPECT_EQ(segment->endPoint().x, 3.0);
    EXPECT_EQ(segment->endPoint().y, 4.0);
    std::unique_ptr<OdGeLineSeg2d> backSegment(Tool::TbGeLineSeg2d2OdGe(segment.get()));
    EXPECT_EQ(backSegment->startPoint(), OdGePoint2d(0, 0));
    EXPECT_EQ(backSegment->endPoint(), OdGePoint2d(3, 4));

    OdGeCircArc2d odArc(OdGePoint2d(1, 1), 2, 0, kPi / 2, OdGeVector2d::kXAxis, false);
    std::unique_ptr<TbGeCircArc2d> arc(Tool::OdGeCircArc2d2TbGe(&odArc));
    EXPECT_EQ(arc->center().x, 1.0);
    EXPECT_EQ(arc->radius(), 2.0);
    EXPECT_EQ(arc->startAng(), 0.0);
    EXPECT_EQ(arc->endAng(), kPi / 2);
    EXPECT_FALSE(arc->isClockWise());
    EXPECT_NEAR(arc->refVec().angle(), 0.0, 1e-12);
    std::unique_ptr<OdGeCircArc2d> backArc(Tool::TbGeCircArc2d2OdGe(arc.get()));
    EXPECT_EQ(backArc->center(), OdGePoint2d(1, 1));
    EXPECT_EQ(backArc->radius(), 2.0);
    EXPECT_EQ(backArc->startAng(), 0.0);
    EXPECT_EQ(backArc->endAng(), kPi / 2);
    EXPECT_FALSE(backArc->isClockWise());

    TbGeCircArc2d clockwise(TbGePoint2d(0, 0), 1, 0.25, 1.5, TbGeVector2d::kXAxis, true);
    std::unique_ptr<OdGeCircArc2d> odClockwise(Tool::TbGeCircArc2d2OdGe(&clockwise));
    EXPECT_TRUE(odClockwise->isClockWise());
    EXPECT_EQ(odClockwise->startAng(), 0.25);
    EXPECT_EQ(odClockwise->endAng(), 1.5);

    // A kit arc measured from +Y keeps its end points: the reference is folded into the angles.
    OdGeCircArc2d turned(OdGePoint2d(0, 0), 1, 0, kPi / 2, OdGeVector2d::kYAxis, false);
    std::unique_ptr<TbGeCircArc2d> folded(Tool::OdGeCircArc2d2TbGe(&turned));
    EXPECT_NEAR(folded->startAng(), kPi / 2, 1e-12);
    EXPECT_NEAR(folded->endAng(), kPi, 1e-12);
    EXPECT_NEAR(folded->startPoint().x, turned.evalPoint(0).x, 1e-12);
    EXPECT_NEAR(folded->startPoint().y, turned.evalPoint(0).y, 1e-12);
    EXPECT_NEAR(folded->endPoint().x, turned.evalPoint(kPi / 2).x, 1e-12);
    EXPECT_NEAR(folded->endPoint().y, turned.evalPoint(kPi / 2).y, 1e-12);

    OdGeEllipArc2d odEllipse(OdGePoint2d(5, 6), OdGeVector2d(1, 0), OdGeVector2d(0, 1), 4, 2, 0, 2 * kPi);
    std::unique_ptr<TbGeEllipArc2d> ellipse(Tool::OdGeEllipArc2d2TbGe(&odEllipse));
    EXPECT_EQ(ellipse->center().x, 5.0);
    EXPECT_EQ(ellipse->majorAxis().x, 1.0);
    EXPECT_EQ(ellipse->minorAxis().y, 1.0);
    EXPECT_EQ(ellipse->majorRadius(), 4.0);
    EXPECT_EQ(ellipse->minorRadius(), 2.0);
    EXPECT_EQ(ellipse->startAng(), 0.0);
    EXPECT_EQ(ellipse->endAng(), 2 * kPi);
    std::unique_ptr<OdGeEllipArc2d> backEllipse(Tool::TbGeEllipArc2d2OdGe(ellipse.get()));
    EXPECT_EQ(backEllipse->center(), OdGePoint2d(5, 6));
    EXPECT_EQ(backEllipse->majorRadius(), 4.0);
    EXPECT_EQ(backEllipse->minorRadius(), 2.0);
    EXPECT_EQ(backEllipse->endAng(), 2 * kPi);
}

TEST(ToolCurves, NurbsCurvesKeepTheirDefinitionBothWays)
{
    const double knots[] = { 0, 0, 0, 0, 1, 1, 1, 1 };
    const OdGePoint2d points[] = { { 0, 0 }, { 1, 2 }, { 3, 2 }, { 4, 0 } };
    for (bool rational : { false, true }) {
        for (bool periodic : { false, true }) {
            OdGePoint2dArray controlPoints;
            for (const OdGePoint2d& point : points)
                controlPoints.append(point);
            OdGeDoubleArray weights;
            if (rational)
                weights = { 1.0, 0.5, 2.0, 1.0 };
            OdGeNurbCurve2d odCurve(3, OdGeKnotVector(8, knots), controlPoints, weights, periodic);
            std::unique_ptr<TbGeNurbCurve2d> curve(Tool::OdGeNurbCurve2d2TbGe(&odCurve));
            int degree = 0;
            bool isRational = false;
            bool isPeriodic = false;
            TbArray<double> ownKnots;
            TbArray<TbGePoint2d> ownPoints;
            TbArray<double> ownWeights;
            double tolerance = 0.0;
            curve->getDefinitionData(degree, isRational, isPeriodic, ownKnots, ownPoints, ownWeights, tolerance);
            EXPECT_EQ(degree, 3);
            EXPECT_EQ(isPeriodic, periodic);
            ASSERT_EQ(ownKnots.length(), 8);
            ASSERT_EQ(ownPoints.length(), 4);
            ASSERT_EQ(ownWeights.length(), rational ? 4 : 0);
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ(ownKnots[i], knots[i]);
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(ownPoints[i].x, points[i].x);
                EXPECT_EQ(ownPoints[i].y, points[i].y);
                if (rational) {
                    EXPECT_EQ(ownWeights[i], weights[static_cast<unsigned>(i)]);
                }
            }

            std::unique_ptr<OdGeNurbCurve2d> back(Tool::TbGeNurbCurve2d2OdGe(curve.get()));
            EXPECT_EQ(back->degree(), 3);
            EXPECT_EQ(back->isPeriodic(), periodic);
            EXPECT_EQ(back->isRational(), rational);
            EXPECT_EQ(back->knots(), OdGeKnotVector(8, knots));
            EXPECT_EQ(back->knots().tolerance(), 1e-9);
            OdGeKnotVector backKnots;
            OdGePoint2dArray backPoints;
            OdGeDoubleArray backWeights;
            back->getDefinitionData(degree, isRational, isPeriodic, backKnots, backPoints, backWeights);
            ASSERT_EQ(backPoints.length(), 4u);
            EXPECT_EQ(backPoints[1], points[1]);
            EXPECT_EQ(backWeights.length(), rational ? 4u : 0u);
        }
    }
}

TEST(ToolHandles, CrossAsTheirHexadecimalText)
{
    const OdDbHandle odHandle = Tool::TbDbHandle2OdDbHandle(TbDbHandle(673));
    EXPECT_EQ(OdUInt64(odHandle), 0x2A1u);
    EXPECT_EQ(uint64_t(Tool::OdDbHandle2TbDbHandle(odHandle)), 673u);
    EXPECT_TRUE(Tool::TbDbHandle2OdDbHandle(TbDbHandle()).isNull());
    EXPECT_TRUE(Tool::OdDbHandle2TbDbHandle(OdDbHandle()).isNull());
}

// ---- Reading -------------------------------------------------------------------------------------

TEST_F(HatchConverterTest, PolylineLoopsKeepVerticesBulgesAndTheSeedRule)
{
    const OdGePoint2d square[] = { { 0, 0 }, { 4, 0 }, { 4, 4 }, { 0, 4 } };
    struct Case {
        const char* name;
        int bulges;
        bool seed;
        OdGePoint2d seedPoint;
        int expectedVertices;
    };
    const Case cases[] = {
        { "four zero bulges, no seed", 4, false, {}, 4 },
        { "shorter bulge list", 2, false, {}, 4 },
        { "seed on the last vertex", 4, true, { 0, 4 }, 3 },
        { "seed on another vertex", 4, true, { 4, 0 }, 4 },
    };
    for (const Case& c : cases) {
        OdDbHatchPtr hatch = newKitHatch();
        OdGePoint2dArray vertices;
        for (const OdGePoint2d& point : square)
            vertices.append(point);
        OdGeDoubleArray bulges;
        for (int i = 0; i < c.bulges; ++i)
            bulges.append(0.0);
        hatch->appendLoop(OdDbHatch::kExternal | OdDbHatch::kPolyline | OdDbHatch::kOutermost, vertices, bulges);
        if (c.seed)
            hatch->setSeedPoints(OdGePoint2dArray({ c.seedPoint }));
        std::unique_ptr<TbDbHatch> own = read(hatch.get());
        ASSERT_EQ(own->numLoops(), 1) << c.name;
        int type = 0;
        TbArray<TbGePoint2d> points;
        TbArray<double> ownBulges;
        ASSERT_EQ(own->getLoopAt(0, type, points, ownBulges), Kcad::eOk) << c.name;
        EXPECT_EQ(type, OdDbHatch::kExternal | OdDbHatch::kPolyline | OdDbHatch::kOutermost) << c.name;
        ASSERT_EQ(points.length(), c.expectedVertices) << c.name;
        EXPECT_EQ(ownBulges.length(), c.expectedVertices) << c.name << ": one bulge per vertex";
        for (int i = 0; i < points.length(); ++i)
            EXPECT_EQ(points[i].x, square[i].x) << c.name;
    }

    OdDbHatchPtr empty = newKitHatch();
    EXPECT_EQ(read(empty.get())->numLoops(), 0);
}

TEST_F(HatchConverterTest, EdgeLoopsKeepTheirEdgesInOrder)
{
    OdDbHatchPtr hatch = newKitHatch();
    OdDbHatch::EdgeArray edges;
    edges.append(new OdGeLineSeg2d(OdGePoint2d(0, 0), OdGePoint2d(2, 0)));
    edges.append(new OdGeCircArc2d(OdGePoint2d(2, 1), 1, -kPi / 2, kPi / 2));
    edges.append(new OdGeEllipArc2d(OdGePoint2d(1, 2), OdGeVector2d(-1, 0), OdGeVector2d(0, -1), 1, 0.5, 0, kPi));
    hatch->appendLoop(OdDbHatch::kExternal, edges);
    std::unique_ptr<TbDbHatch> own = read(hatch.get());
    ASSERT_EQ(own->numLoops(), 1);
    int type = -1;
    TbArray<TbGeCurve2d*> curves;
    TbArray<int> edgeTypes;
    ASSERT_EQ(own->getLoopAt(0, type, curves, edgeTypes), Kcad::eOk);
    EXPECT_EQ(type, OdDbHatch::kExternal);
    ASSERT_EQ(edgeTypes.length(), 3);
    EXPECT_EQ(edgeTypes[0], 1);
    EXPECT_EQ(edgeTypes[1], 2);
    EXPECT_EQ(edgeTypes[2], 3);
    EXPECT_EQ(static_cast<TbGeCircArc2d*>(curves[1])->radius(), 1.0);
    EXPECT_EQ(static_cast<TbGeEllipArc2d*>(curves[2])->minorRadius(), 0.5);
}

TEST_F(HatchConverterTest, GradientsAndDefinitionLinesArriveAsStored)
{
    OdDbHatchPtr hatch = newKitHatch();
    hatch->setHatchObjectType(OdDbHatch::kGradientObject);
    hatch->setGradient(OdDbHatch::kPreDefinedGradient, OdString(L"CYLINDER"));
    hatch->setGradientAngle(0.5);
    hatch->setGradientShift(0.1);
    hatch->setGradientOneColorMode(true);
    hatch->setShadeTintValue(0.3);
    OdCmColor colours[2];
    colours[0].setColorMethod(OdCmEntityColor::kByLayer);
    colours[1].setColorIndex(1);
    const double values[2] = { 0.0, 1.0 };
    hatch->setGradientColors(2, colours, values);
    OdHatchPattern lines;
    OdHatchPatternLine line;
    line.m_dLineAngle = 0.25;
    line.m_basePoint = OdGePoint2d(0.1, 0.2);
    line.m_patternOffset = OdGeVector2d(0.3, 0.4);
    line.m_dashes = { 0.5, -0.25 };
    lines.append(line);
    line.m_dLineAngle = 1.75;
    line.m_dashes.clear();
    lines.append(line);
    hatch->setPatternDefinitions(lines);

    std::unique_ptr<TbDbHatch> own = read(hatch.get());
    EXPECT_EQ(own->hatchObjectType(), 1);
    EXPECT_EQ(own->gradientName(), "CYLINDER");
    EXPECT_EQ(own->gradientAngle(), 0.5);
    EXPECT_EQ(own->gradientShift(), double(0.1f));
    EXPECT_NE(own->gradientShift(), 0.1);
    EXPECT_TRUE(own->getGradientOneColorMode());
    EXPECT_EQ(own->getShadeTintValue(), double(0.3f));
    TbArray<TbCmColor> ownColours;
    TbArray<double> ownValues;
    own->getGradientColors(ownColours, ownValues);
    ASSERT_EQ(ownColours.length(), 2);
    EXPECT_EQ(ownColours[0].value >> 24, 1u);
    EXPECT_EQ(ownColours[1].value, 0x03FF0000u) << "method 3 with the RGB of index 1";
    ASSERT_EQ(ownValues.length(), 2);
    EXPECT_EQ(ownValues[1], 1.0);

    ASSERT_EQ(own->numPatternDefinitions(), 2);
    for (int k = 0; k < 2; ++k) {
        double angle = 0, baseX = 0, baseY = 0, offsetX = 0, offsetY = 0;
        TbArray<double> dashes;
        own->getPatternDefinitionAt(k, angle, baseX, baseY, offsetX, offsetY, dashes);
        const OdHatchPatternLine& stored = hatch->patternDefinitions()[static_cast<unsigned>(k)];
        EXPECT_EQ(angle, double(float(stored.m_dLineAngle)));
        EXPECT_EQ(baseY, double(float(stored.m_basePoint.y)));
        EXPECT_EQ(offsetX, double(float(stored.m_patternOffset.x)));
        ASSERT_EQ(dashes.length(), int(stored.m_dashes.length()));
        for (int i = 0; i < dashes.length(); ++i)
            EXPECT_EQ(dashes[i], stored.m_dashes[static_cast<unsigned>(i)]);
    }
}

// ---- Writing -------------------------------------------------------------------------------------

TEST_F(HatchConverterTest, SolidHatchesWriteTheirPolylineLoops)
{
    TbDbHatch own;
    addSquareLoop(own);
    OdDbHatchPtr hatch = write(own);
    ASSERT_FALSE(hatch.isNull());
    EXPECT_EQ(hatch->patternType(), OdDbHatch::kPreDefined);
    EXPECT_EQ(hatch->patternName(), OdString(L"SOLID"));
    EXPECT_FALSE(hatch->associative());
    ASSERT_EQ(hatch->numLoops(), 1);
    EXPECT_EQ(hatch->loopTypeAt(0), 1 | OdDbHatch::kPolyline);
    OdGePoint2dArray vertices;
    OdGeDoubleArray bulges;
    hatch->getLoopAt(0, vertices, bulges);
    ASSERT_EQ(vertices.length(), 4u);
    EXPECT_EQ(vertices[2], OdGePoint2d(4, 4));
    ASSERT_EQ(bulges.length(), 4u);
    EXPECT_EQ(bulges[1], 0.5);
}

TEST_F(HatchConverterTest, CustomPatternsGetANameOfTheirOwnPerConversion)
{
    const char* names[] = { "Brick", "Brick", "BRICK" };
    const wchar_t* expected[] = { L"Brick", L"Brick1", L"BRICK2" };
    for (int i = 0; i < 3; ++i) {
        TbDbHatch own;
        addSquareLoop(own);
        own.setPattern(2, names[i]);
        own.addPatternDefinition(0, 0, 0, 0, 1, tbArray<double>({ 1, -0.5 }));
        OdDbHatchPtr hatch = write(own);
        ASSERT_FALSE(hatch.isNull());
        EXPECT_EQ(hatch->patternType(), OdDbHatch::kCustomDefined);
        EXPECT_EQ(hatch->patternName(), OdString(expected[i]));
        EXPECT_EQ(hatch->numPatternDefinitions(), 1) << "the lines were registered under the name";
    }
    EXPECT_EQ(context->m_customPatternNames.size(), 1u);
}

TEST_F(HatchConverterTest, RemoveScaleAndRotationGivesLinesAtScaleOneAndAngleZero)
{
    OdHatchPattern lines;
    OdHatchPatternLine line;
    line.m_dLineAngle = kPi / 4;
    line.m_basePoint = OdGePoint2d(2, 0);
    line.m_patternOffset = OdGeVector2d(0, 2);
    line.m_dashes = { 1.0, -1.0 };
    lines.append(line);
    creator.RemoveScaleAndRotation(lines, 2, kPi / 4);
    const OdHatchPatternLine& out = lines[0];
    EXPECT_NEAR(out.m_dLineAngle, 0.0, 1e-12);
    EXPECT_NEAR(out.m_basePoint.x, std::cos(-kPi / 4), 1e-12);
    EXPECT_NEAR(out.m_basePoint.y, std::sin(-kPi / 4), 1e-12);
    EXPECT_NEAR(out.m_patternOffset.x, std::sqrt(2.0) / 2, 1e-12);
    EXPECT_NEAR(out.m_patternOffset.y, std::sqrt(2.0) / 2, 1e-12);
    ASSERT_EQ(out.m_dashes.length(), 2u);
    EXPECT_EQ(out.m_dashes[0], 0.5);
    EXPECT_EQ(out.m_dashes[1], -0.5);

    // A scale of 0 is taken as 1: the lines stay finite.
    OdHatchPattern zero = lines;
    creator.RemoveScaleAndRotation(zero, 0.0, 0.0);
    EXPECT_EQ(zero[0].m_dashes[0], 0.5);
    EXPECT_TRUE(std::isfinite(zero[0].m_patternOffset.y));
}

TEST_F(HatchConverterTest, EdgeLoopsAreWrittenConvertedOrSampled)
{
    TbDbHatch own;
    addSquareLoop(own);
    // A loop with an unknown edge type is refused and its curve stays the caller's.
    auto unknown = std::make_unique<TbGeLineSeg2d>(TbGePoint2d(0, 0), TbGePoint2d(1, 0));
    EXPECT_EQ(own.appendLoop(0, tbArray<TbGeCurve2d*>({ unknown.get() }), tbArray<int>({ 5 })), Kcad::eInvalidInput);
    // A loop of a segment and a half circle.
    own.appendLoop(1,
        tbArray<TbGeCurve2d*>({ new TbGeLineSeg2d(TbGePoint2d(10, 0), TbGePoint2d(12, 0)),
            new TbGeCircArc2d(TbGePoint2d(11, 0), 1, 0, kPi, TbGeVector2d::kXAxis, false) }),
        tbArray<int>({ 1, 2 }));
    // A loop of one segment: two samples.
    own.appendLoop(0, tbArray<TbGeCurve2d*>({ new TbGeLineSeg2d(TbGePoint2d(20, 0), TbGePoint2d(21, 0)) }),
        tbArray<int>({ 1 }));

    OdDbHatchPtr converted = write(own);
    ASSERT_EQ(converted->numLoops(), 3);
    EXPECT_EQ(converted->loopTypeAt(0) & OdDbHatch::kPolyline, OdDbHatch::kPolyline);
    OdDbHatch::EdgeArray edges;
    converted->getLoopAt(1, edges);
    ASSERT_EQ(edges.length(), 2u);
    EXPECT_EQ(edges[1]->type(), OdGe::kCircArc2d);

    OdDbHatchPtr sampled = write(own, true);
    ASSERT_EQ(sampled->numLoops(), 2) << "the square and the sampled half circle; two samples are too few";
    EXPECT_EQ(sampled->loopTypeAt(1), 1 | OdDbHatch::kPolyline);
    OdGePoint2dArray vertices;
    OdGeDoubleArray bulges;
    sampled->getLoopAt(1, vertices, bulges);
    EXPECT_GT(vertices.length(), 4u);
    ASSERT_EQ(bulges.length(), vertices.length());
    for (double bulge : bulges)
        EXPECT_EQ(bulge, 0.0);
    for (const OdGePoint2d& vertex : vertices) {
        // On the segment, or on the half circle within the chord tolerance.
        const bool onSegment = vertex.y == 0.0 && vertex.x >= 10.0 && vertex.x <= 12.0;
        const double radius = vertex.distanceTo(OdGePoint2d(11, 0));
        EXPECT_TRUE(onSegment || (radius <= 1.0 + 1e-9 && radius >= 0.97)) << vertex.x << ", " << vertex.y;
    }
}

TEST_F(HatchConverterTest, UserDefinedPatternsWithoutLinesFollowAngleSpacingAndDouble)
{
    TbDbHatch own;
    addSquareLoop(own);
    own.setPattern(0, "_USER");
    own.setPatternAngle(0.3);
    own.setPatternSpace(5);
    own.setPatternDouble(true);
    OdDbHatchPtr hatch = write(own);
    ASSERT_FALSE(hatch.isNull());

    OdDbHatchPtr expected = newKitHatch();
    expected->setPatternAngle(double(0.3f)); // the hatch keeps its angle in single precision
    expected->setPatternDouble(true);
    expected->setPattern(OdDbHatch::kUserDefined, OdString(L"_USER"));
    expected->setPatternSpace(5);
    EXPECT_EQ(hatch->patternType(), OdDbHatch::kUserDefined);
    EXPECT_EQ(hatch->patternSpace(), 5.0);
    EXPECT_TRUE(hatch->patternDouble());
    ASSERT_EQ(hatch->numPatternDefinitions(), 2);
    ASSERT_EQ(hatch->numPatternDefinitions(), expected->numPatternDefinitions());
    for (unsigned k = 0; k < 2; ++k) {
        const OdHatchPatternLine& a = hatch->patternDefinitions()[k];
        const OdHatchPatternLine& b = expected->patternDefinitions()[k];
        EXPECT_EQ(a.m_dLineAngle, b.m_dLineAngle);
        EXPECT_EQ(a.m_patternOffset, b.m_patternOffset);
    }
}

TEST_F(HatchConverterTest, GradientColoursNeedOneValueEachAndStayExplicit)
{
    TbDbHatch own;
    addSquareLoop(own);
    own.setHatchObjectType(1);
    own.setGradient(0, "LINEAR");
    TbCmColor first;
    first.value = 0x030A141E; // RGB (10, 20, 30)
    TbCmColor second;
    second.value = 0x03FF0000; // RGB (255, 0, 0), palette index 1
    own.setGradientColors(tbArray<TbCmColor>({ first, second }), tbArray<double>({ 0, 1 }));
    OdDbHatchPtr hatch = write(own);
    ASSERT_TRUE(hatch->isGradient());
    EXPECT_EQ(hatch->gradientName(), OdString(L"LINEAR"));
    OdCmColorArray colours;
    OdGeDoubleArray values;
    hatch->getGradientColors(colours, values);
    ASSERT_EQ(colours.length(), 2u);
    EXPECT_EQ(colours[0].colorMethod(), OdCmEntityColor::kByColor);
    EXPECT_EQ(colours[0].red(), 10);
    EXPECT_EQ(colours[0].blue(), 30);
    EXPECT_EQ(colours[1].colorMethod(), OdCmEntityColor::kByColor) << "an explicit colour stays explicit";

    own.setGradientColors(tbArray<TbCmColor>({ first, second, first }), tbArray<double>({ 0, 1 }));
    OdDbHatchPtr unmatched = write(own);
    OdDbHatchPtr fresh = newKitHatch();
    fresh->setHatchObjectType(OdDbHatch::kGradientObject);
    OdCmColorArray defaults;
    fresh->getGradientColors(defaults, values);
    unmatched->getGradientColors(colours, values);
    ASSERT_EQ(colours.length(), defaults.length());
    for (unsigned i = 0; i < colours.length(); ++i)
        EXPECT_EQ(colours[i], defaults[i]) << "no colours set";
}

TEST_F(HatchConverterTest, APatternScaleOfZeroStillWritesTheHatch)
{
    TbDbHatch own;
    addSquareLoop(own);
    own.setPattern(1, "ANSI31");
    own.setPatternScale(0.0);
    own.addPatternDefinition(kPi / 4, 0, 0, -2.245, 2.245, TbArray<double>());
    OdDbHatchPtr hatch = write(own);
    ASSERT_FALSE(hatch.isNull());
    ASSERT_EQ(hatch->numPatternDefinitions(), 1);
    const OdHatchPatternLine& line = hatch->patternDefinitions()[0];
    EXPECT_TRUE(std::isfinite(line.m_patternOffset.x) && std::isfinite(line.m_patternOffset.y));
    EXPECT_NEAR(line.m_patternOffset.y, 2.245, 1e-6);
}

// ---- Round trips ---------------------------------------------------------------------------------

TEST_F(HatchConverterTest, CustomPatternsRoundTripThroughThePatternManager)
{
    const std::filesystem::path file = std::filesystem::path(KV_CORPUS_DIR) / "acadsharp" / "ALL.pat";
    if (std::string(KV_CORPUS_DIR).empty() || !std::filesystem::is_regular_file(file))
        GTEST_SKIP() << "no shared drawings";
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<OdDbPatReader::Pattern> patterns = OdDbPatReader::read(text);
    ASSERT_EQ(patterns.size(), 4u);
    for (const OdDbPatReader::Pattern& pattern : patterns) {
        // Stored the way a drawing stores a custom pattern at scale 2 and angle pi/6.
        OdDbHatchPtr stored = newKitHatch();
        stored->appendLoop(OdDbHatch::kExternal | OdDbHatch::kPolyline,
            OdGePoint2dArray({ { 0, 0 }, { 100, 0 }, { 100, 100 } }), OdGeDoubleArray());
        stored->setPattern(OdDbHatch::kCustomDefined, pattern.name, kPi / 6, 2.0, pattern.lines);
        std::unique_ptr<TbDbHatch> own = read(stored.get());
        ASSERT_EQ(own->numPatternDefinitions(), int(pattern.lines.length()));

        OdDbHatchPtr written = write(*own);
        ASSERT_FALSE(written.isNull());
        EXPECT_EQ(written->patternName(), pattern.name);
        ASSERT_EQ(written->numPatternDefinitions(), own->numPatternDefinitions());
        for (int k = 0; k < own->numPatternDefinitions(); ++k) {
            double angle = 0, baseX = 0, baseY = 0, offsetX = 0, offsetY = 0;
            TbArray<double> dashes;
            own->getPatternDefinitionAt(k, angle, baseX, baseY, offsetX, offsetY, dashes);
            const OdHatchPatternLine& line = written->patternDefinitions()[static_cast<unsigned>(k)];
            EXPECT_NEAR(std::remainder(line.m_dLineAngle - angle, 2 * kPi), 0.0, 1e-9) << k;
            EXPECT_NEAR(line.m_basePoint.x, baseX, 1e-9) << k;
            EXPECT_NEAR(line.m_basePoint.y, baseY, 1e-9) << k;
            EXPECT_NEAR(line.m_patternOffset.x, offsetX, 1e-9) << k;
            EXPECT_NEAR(line.m_patternOffset.y, offsetY, 1e-9) << k;
            ASSERT_EQ(int(line.m_dashes.length()), dashes.length()) << k;
            for (int i = 0; i < dashes.length(); ++i)
                EXPECT_NEAR(line.m_dashes[static_cast<unsigned>(i)], dashes[i], 1e-9) << k;
        }
    }
}

TEST_F(HatchConverterTest, TheGradientHatchOfARealDrawingRoundTrips)
{
    const std::filesystem::path file = std::filesystem::path(KV_CORPUS_DIR) / "libredwg" / "2004" / "HatchG.dwg";
    if (std::string(KV_CORPUS_DIR).empty() || !std::filesystem::is_regular_file(file))
        GTEST_SKIP() << "no shared drawings";
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    OdDbDatabasePtr drawing = services().createDatabase(false, OdDb::kEnglish);
    drawing->setDatabaseLoading(true);
    OdDwgReader::read(*drawing, bytes.data(), bytes.size());
    drawing->setDatabaseLoading(false);
    ASSERT_FALSE(drawing.isNull());
    OdDbHatchPtr source;
    OdDbBlockTableRecordPtr modelSpace = drawing->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = modelSpace->newIterator(); !it->done() && source.isNull(); it->step())
        source = OdDbHatch::cast(it->entity().get());
    ASSERT_FALSE(source.isNull());
    ASSERT_TRUE(source->isGradient());

    std::unique_ptr<TbDbHatch> own = read(source.get());
    EXPECT_EQ(own->numLoops(), source->numLoops());
    EXPECT_EQ(own->gradientName(), std::string(KvOdString(source->gradientName())));
    EXPECT_EQ(own->gradientAngle(), source->gradientAngle());

    OdDbHatchPtr written = write(*own);
    ASSERT_FALSE(written.isNull());
    ASSERT_EQ(written->numLoops(), source->numLoops());
    for (int i = 0; i < source->numLoops(); ++i)
        EXPECT_EQ(written->loopTypeAt(i), source->loopTypeAt(i)) << i;
    EXPECT_TRUE(written->isGradient());
    EXPECT_EQ(written->gradientName(), source->gradientName());
    EXPECT_EQ(written->gradientAngle(), source->gradientAngle());
    OdCmColorArray sourceColours;
    OdCmColorArray writtenColours;
    OdGeDoubleArray sourceValues;
    OdGeDoubleArray writtenValues;
    source->getGradientColors(sourceColours, sourceValues);
    written->getGradientColors(writtenColours, writtenValues);
    ASSERT_EQ(writtenColours.length(), sourceColours.length());
    for (unsigned i = 0; i < sourceColours.length(); ++i) {
        EXPECT_EQ(writtenColours[i].red(), sourceColours[i].red()) << i;
        EXPECT_EQ(writtenColours[i].green(), sourceColours[i].green()) << i;
        EXPECT_EQ(writtenColours[i].blue(), sourceColours[i].blue()) << i;
        EXPECT_EQ(writtenValues[i], sourceValues[i]) << i;
    }
}

TEST_F(HatchConverterTest, PredefinedPatternsKeepTheirLines)
{
    for (const wchar_t* name : { L"ANSI31", L"ANSI37", L"AR-B816C" }) {
        OdDbHatchPtr stored = newKitHatch();
        stored->appendLoop(OdDbHatch::kExternal | OdDbHatch::kPolyline,
            OdGePoint2dArray({ { 0, 0 }, { 10, 0 }, { 10, 10 } }), OdGeDoubleArray());
        stored->setPatternScale(2.0);
        stored->setPatternAngle(kPi / 6);
        stored->setPattern(OdDbHatch::kPreDefined, OdString(name));
        ASSERT_GT(stored->numPatternDefinitions(), 0);
        std::unique_ptr<TbDbHatch> own = read(stored.get());
        OdDbHatchPtr written = write(*own);
        ASSERT_FALSE(written.isNull());
        EXPECT_EQ(written->patternType(), OdDbHatch::kPreDefined);
        EXPECT_EQ(written->patternName(), OdString(name));
        ASSERT_EQ(written->numPatternDefinitions(), stored->numPatternDefinitions());
        for (unsigned k = 0; k < unsigned(stored->numPatternDefinitions()); ++k) {
            // The engine keeps the lines in single precision.
            const OdHatchPatternLine& a = stored->patternDefinitions()[k];
            const OdHatchPatternLine& b = written->patternDefinitions()[k];
            EXPECT_NEAR(std::remainder(a.m_dLineAngle - b.m_dLineAngle, 2 * kPi), 0.0, 1e-6);
            EXPECT_NEAR(a.m_basePoint.x, b.m_basePoint.x, 1e-6);
            EXPECT_NEAR(a.m_basePoint.y, b.m_basePoint.y, 1e-6);
            EXPECT_NEAR(a.m_patternOffset.x, b.m_patternOffset.x, 1e-6);
            EXPECT_NEAR(a.m_patternOffset.y, b.m_patternOffset.y, 1e-6);
            ASSERT_EQ(a.m_dashes.length(), b.m_dashes.length());
            for (unsigned i = 0; i < a.m_dashes.length(); ++i)
                EXPECT_NEAR(a.m_dashes[i], b.m_dashes[i], 1e-6);
        }
    }
}
