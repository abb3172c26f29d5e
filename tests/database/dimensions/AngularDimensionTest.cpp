// Angular dimensions laid out and drawn into their blocks, and the plane geometry they use. The
// text measures as the square of twice the text height (0.36), a box of 0.54 with the gap.
#include "tests/database/dimensions/GeneratorTestSupport.h"

#include "database/core/ArxScopeGuards.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/dimensions/TbDb3PointAngularDimension.h"
#include "database/dimensions/TbDbDimStyleTable.h"
#include "database/dimensions/TbDbDimStyleTableRecord.h"
#include "database/dimensions/generator/MakeDimensions.h"
#include "database/dimensions/generator/VuvAzaCode.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "foundation/KvLossKind.h"
#include "foundation/KvLossTally.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using dimtest::degrees;
using dimtest::describe;
using dimtest::kPi;
using dimtest::number;
using dimtest::only;
using dimtest::point;

constexpr double kRoot50 = 7.0710678118654755;

std::string point(const double* p)
{
    return dimtest::point(TbGePoint3d(p[0], p[1], p[2]));
}

class AngularDimensionTest : public dimtest::GeneratorTest {
protected:
    void SetUp() override
    {
        GeneratorTest::SetUp();
        set(DimVar::DIMTAD, 1);
        records[DimVar::DIMTXSTY].objectId = db->textstyle();
        generator.fixedTextExtents[0] = 0.36;
        generator.fixedTextExtents[1] = 0.36;
        threePoint(TbGePoint3d(5, 5, 0));
    }

    // Centre (0,0), legs to (10,0) and (0,10).
    void threePoint(const TbGePoint3d& arcPoint)
    {
        link = cmd_dimeparlink();
        link.chordPoint = TbGePoint3d(0, 0, 0);
        link.extLine1Point = TbGePoint3d(10, 0, 0);
        link.extLine2Point = TbGePoint3d(0, 10, 0);
        link.defPoint = arcPoint;
        link.dimTypeFlags = 37;
    }
    void twoLine(const TbGePoint3d& s1, const TbGePoint3d& e1, const TbGePoint3d& s2, const TbGePoint3d& e2,
        const TbGePoint3d& arcPoint)
    {
        link = cmd_dimeparlink();
        link.extLine1Point = s1;
        link.extLine2Point = e1;
        link.chordPoint = s2;
        link.defPoint = e2;
        link.arcPoint = arcPoint;
        link.dimTypeFlags = 34;
    }

    // Generates into a new block; its entities described, texts with their contents.
    std::vector<std::string> run(bool* result = nullptr)
    {
        newBlock();
        const bool drawn = generator.cmd_Angular_A3P(&link, db.get(), 0);
        if (result != nullptr)
            *result = drawn;
        return finish(true);
    }
    static bool has(const std::vector<std::string>& entities, const std::string& entity)
    {
        return std::find(entities.begin(), entities.end(), entity) != entities.end();
    }
    // The angle of one arrow length (or the chord given) on the arc of the radius, in degrees.
    static double arrowDegrees(double r, double chord = 0.18) { return 2.0 * std::asin(chord / 2 / r) * 180.0 / kPi; }

    cmd_dimeparlink link;
};

TEST_F(AngularDimensionTest, AThreePointDimensionMeasuresTheSideItsArcPointLiesOn)
{
    const auto entities = run();
    EXPECT_NEAR(link.textAngle, kPi / 2, 1e-12);
    EXPECT_EQ(only(entities, "point"),
        (std::vector<std::string> { "point (10.0000,0.0000)", "point (0.0000,10.0000)", "point (0.0000,0.0000)" }));
    EXPECT_EQ(only(entities, "solid"),
        (std::vector<std::string> { "solid (7.0711,0.0000) " + number(-90 + arrowDegrees(kRoot50, 0.36) / 2),
            "solid (0.0000,7.0711) " + number(180 - arrowDegrees(kRoot50, 0.36) / 2) }));
    // Each leg point lies beyond the arc: its extension line starts DIMEXO towards the arc and ends
    // DIMEXE inside it.
    EXPECT_EQ(only(entities, "line"),
        (std::vector<std::string> { "line (9.9375,0.0000)-(6.8911,0.0000)", "line (0.0000,9.9375)-(0.0000,6.8911)" }));
    // The text above the arc, on its bisector; the arc whole between the arrows.
    EXPECT_EQ(only(entities, "text"), std::vector<std::string> { "text (5.1273,5.1273) -0.7854 \\A1;90%%d" });
    const double tail = arrowDegrees(kRoot50);
    EXPECT_EQ(only(entities, "arc"),
        std::vector<std::string> { "arc (0.0000,0.0000) 7.0711 " + number(tail) + " " + number(90 - tail) });

    // In the reflex region: the long arc from the second leg round to the first.
    threePoint(TbGePoint3d(-5, -5, 0));
    const auto reflex = run();
    EXPECT_NEAR(link.textAngle, 3 * kPi / 2, 1e-12);
    EXPECT_EQ(only(reflex, "arc"),
        std::vector<std::string> { "arc (0.0000,0.0000) 7.0711 " + number(90 + tail) + " " + number(360 - tail) });
    EXPECT_EQ(only(reflex, "text"), std::vector<std::string> { "text (-4.8727,-4.8727) -0.7854 \\A1;270%%d" });
    EXPECT_EQ(only(reflex, "line").size(), 2u);
}

TEST_F(AngularDimensionTest, ATextThatCannotBeMeasuredIsCountedAndStillDrawn)
{
    // DIMTXSTY names no text style: the text measures nothing.
    generator.hasFixedTextExtents = false;
    records[DimVar::DIMTXSTY].objectId = TbDbObjectId();
    KvLossTally tally;
    bool drawn = false;
    const std::vector<std::string> entities = run(&drawn);
    EXPECT_TRUE(drawn);
    EXPECT_EQ(KvLossTally::Count(KvLoss::kTextsNotMeasured), 1u);
    EXPECT_EQ(only(entities, "text ").size(), 1u);
}

TEST_F(AngularDimensionTest, TwoLinesMeasureTheSectorOfTheArcPoint)
{
    const TbGePoint3d origin(0, 0, 0);
    const double tail = arrowDegrees(kRoot50);
    // Where no line runs along a side the extension line runs out from the centre.
    const struct {
        TbGePoint3d arcPoint;
        double from, to;
        std::vector<std::string> lines;
    } sectors[] = {
        { TbGePoint3d(5, 5, 0), 0, 90, {} },
        { TbGePoint3d(-5, 5, 0), 90, 180, { "line (-0.0625,0.0000)-(-7.1336,0.0000)" } },
        { TbGePoint3d(-5, -5, 0), 180, 270,
            { "line (-0.0625,0.0000)-(-7.1336,0.0000)", "line (0.0000,-0.0625)-(0.0000,-7.1336)" } },
        { TbGePoint3d(5, -5, 0), 270, 360, { "line (0.0000,-0.0625)-(0.0000,-7.1336)" } },
    };
    for (const auto& sector : sectors) {
        SCOPED_TRACE(point(sector.arcPoint));
        twoLine(origin, TbGePoint3d(10, 0, 0), origin, TbGePoint3d(0, 10, 0), sector.arcPoint);
        const auto entities = run();
        EXPECT_NEAR(link.textAngle, kPi / 2, 1e-12);
        EXPECT_EQ(only(entities, "arc"),
            std::vector<std::string> {
                "arc (0.0000,0.0000) 7.0711 " + number(sector.from + tail) + " " + number(sector.to - tail) });
        EXPECT_EQ(only(entities, "line"), sector.lines);
        EXPECT_EQ(only(entities, "point").size(), 4u);
    }

    // Lines that stop short of the arc get extension lines from their nearer ends outwards; lines
    // beyond it get them from their nearer ends inwards.
    twoLine(origin, TbGePoint3d(2, 0, 0), origin, TbGePoint3d(0, 2, 0), TbGePoint3d(5, 5, 0));
    EXPECT_EQ(only(run(), "line"),
        (std::vector<std::string> { "line (2.0625,0.0000)-(7.2511,0.0000)", "line (0.0000,2.0625)-(0.0000,7.2511)" }));
    twoLine(TbGePoint3d(10, 0, 0), TbGePoint3d(20, 0, 0), TbGePoint3d(0, 10, 0), TbGePoint3d(0, 20, 0),
        TbGePoint3d(5, 5, 0));
    EXPECT_EQ(only(run(), "line"),
        (std::vector<std::string> { "line (9.9375,0.0000)-(6.8911,0.0000)", "line (0.0000,9.9375)-(0.0000,6.8911)" }));
    // A second line pointing the other way still bounds the sector by its own direction.
    twoLine(TbGePoint3d(10, 0, 0), TbGePoint3d(20, 0, 0), TbGePoint3d(0, 20, 0), TbGePoint3d(0, 10, 0),
        TbGePoint3d(5, 5, 0));
    EXPECT_EQ(only(run(), "line"),
        (std::vector<std::string> { "line (9.9375,0.0000)-(6.8911,0.0000)", "line (0.0000,9.9375)-(0.0000,6.8911)" }));

    // Parallel lines have no angle; an arc point on the centre has no arc.
    bool drawn = true;
    twoLine(origin, TbGePoint3d(10, 0, 0), TbGePoint3d(0, 1, 0), TbGePoint3d(10, 1, 0), TbGePoint3d(5, 5, 0));
    EXPECT_EQ(run(&drawn), std::vector<std::string> {});
    EXPECT_FALSE(drawn);
    drawn = true;
    threePoint(origin);
    EXPECT_EQ(run(&drawn), std::vector<std::string> {});
    EXPECT_FALSE(drawn);
}

TEST_F(AngularDimensionTest, TextPlacementAndSuppression)
{
    // DIMTAD 0: the text stays on the arc and breaks it.
    set(DimVar::DIMTAD, 0);
    cmd_dimeparlink moved = link;
    moved.textPosition = TbGePoint3d(5, 5, 0);
    double box[2][3] = { { -0.27, -0.27, 0 }, { 0.27, 0.27, 0 } };
    double centre[3] = { 0, 0, 0 };
    EXPECT_FALSE(generator.MoveDimAngTextIn(&moved, box, centre));
    EXPECT_FALSE(generator.MoveDimAngTextOut(&moved, 1.0));
    EXPECT_EQ(point(moved.textPosition), "(5.0000,5.0000)");
    auto entities = run();
    EXPECT_EQ(only(entities, "text"), std::vector<std::string> { "text (5.0000,5.0000) -0.7854 \\A1;90%%d" });
    EXPECT_EQ(only(entities, "arc").size(), 2u);

    // A negative gap frames the text with four lines.
    set(DimVar::DIMTAD, 1);
    set(DimVar::DIMGAP, -0.09);
    threePoint(TbGePoint3d(5, 5, 0));
    EXPECT_EQ(only(run(), "line").size(), 6u);
    set(DimVar::DIMGAP, 0.09);

    // Arc running from the second leg: DIMSE1 leaves out the line at the second leg, DIMSD1 the
    // arrow at the arc's start (the second leg's tip).
    threePoint(TbGePoint3d(-5, -5, 0));
    set(DimVar::DIMSE1, 1);
    set(DimVar::DIMSD1, 1);
    entities = run();
    EXPECT_EQ(only(entities, "line"), std::vector<std::string> { "line (9.9375,0.0000)-(6.8911,0.0000)" });
    EXPECT_EQ(only(entities, "solid").size(), 1u);
    EXPECT_EQ(only(entities, "solid (7.0711,0.0000)").size(), 1u);
    set(DimVar::DIMSE1, 0);
    set(DimVar::DIMSD1, 0);

    // A small arc: the text goes beyond the arrow at the arc's start, turned along the arc, moved
    // off its leader; with DIMTOH it sits level at the end of a stub one arrow long.
    threePoint(TbGePoint3d(0.2, 0.2, 0));
    entities = run();
    ASSERT_EQ(only(entities, "text").size(), 1u);
    EXPECT_LT(link.textPosition.y, 0.0);
    EXPECT_EQ(only(entities, "arc").size(), 2u);
    set(DimVar::DIMTOH, 1);
    threePoint(TbGePoint3d(0.2, 0.2, 0));
    entities = run();
    const auto lines = only(entities, "line");
    const double r = std::hypot(0.2, 0.2);
    const double beyond = -2.0 * std::asin(0.18 / r);
    const TbGePoint3d L1(r * std::cos(beyond), r * std::sin(beyond), 0);
    EXPECT_TRUE(has(lines, "line " + point(L1) + "-" + point(L1 + TbGeVector3d(0.72, 0, 0))))
        << ::testing::PrintToString(lines);
    EXPECT_EQ(only(entities, "text"),
        std::vector<std::string> { "text " + point(L1 + TbGeVector3d(0.18 + 0.27, 0.18, 0)) + " 0.0000 \\A1;90%%d" });
}

TEST_F(AngularDimensionTest, ArcPrimitives)
{
    generator.blockId = addBlock("*U1");
    TbDbObjectPointer<TbDbBlockTableRecord> block(generator.blockId, TbDb::kForWrite);
    double centre[3] = { 1, 2, 0 };
    double normal[3] = { 0, 0, 1 };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(MakeDimensions::cmd_dimaddarc("0", 1, -2, centre, 3.0, 0.0, 1.0, normal, block.object(), -1), 5100);
    EXPECT_EQ(MakeDimensions::cmd_dimaddarc("0", 1, -2, centre, 0.0, 0.0, 1.0, normal, block.object(), 0), 5100);
    EXPECT_EQ(MakeDimensions::cmd_dimaddarc("0", 1, -2, centre, 3.0, nan, 1.0, normal, block.object(), 0), 5100);
    EXPECT_EQ(MakeDimensions::cmd_dimaddarc("0", 1, -2, centre, 3.0, 7.0, -1.0, normal, block.object(), 0), 5100);
    block->close();
    EXPECT_EQ(describe(generator.blockId, true),
        std::vector<std::string> {
            "arc (1.0000,2.0000) 3.0000 " + degrees(7.0 - 2 * kPi) + " " + degrees(2 * kPi - 1) });
}

TEST_F(AngularDimensionTest, InTheEngineTheTextFollowsTheArcUnlessTheUserPlacedIt)
{
    // A style with the values of a new style record (a new drawing's own style follows its
    // system variables).
    TbDbObjectId style;
    {
        TbDbSymbolTablePointer<TbDbDimStyleTable> table(db.get(), TbDb::kForWrite);
        auto* record = new TbDbDimStyleTableRecord();
        record->setName("Plain");
        ASSERT_EQ(table->add(style, record), Kcad::eOk);
        record->close();
    }
    for (int second : { 0, 1 }) {
        CSetDimDragStatus resting(0, second);
        for (bool placed : { false, true }) {
            SCOPED_TRACE(std::to_string(second) + (placed ? " placed" : " default"));
            auto* made = new TbDb3PointAngularDimension(TbGePoint3d(0, 0, 0), TbGePoint3d(10, 0, 0),
                TbGePoint3d(0, 10, 0), TbGePoint3d(5, 5, 0), nullptr, style);
            if (placed) {
                made->setTextPosition(TbGePoint3d(20, 20, 0));
                made->useSetTextPosition();
            }
            const TbDbObjectId id = append(made);
            TbDbObjectPointer<TbDbDimension> dimension(id, TbDb::kForWrite);
            ASSERT_EQ(dimension->recomputeDimBlock(true), Kcad::eOk);
            const auto texts = only(describe(dimension->dimBlockId(), true), "text");
            ASSERT_EQ(texts.size(), 1u);
            const std::string at = placed ? "text (20.0000,20.0000) " : "text (5.1273,5.1273) ";
            EXPECT_EQ(texts[0].substr(0, at.size()), at);
        }
    }
}

TEST(AngularToolkit, DistancesBoxesAndCrossings)
{
    const double o[3] = { 0, 0, 0 };
    double dist = 0.0;
    double foot[3];
    // A point and a segment.
    const double p[3] = { 3, 4, 0 };
    EXPECT_EQ(MakeDimensions::xxx_ptlndist(p, o, o, &dist, foot), -1);
    EXPECT_DOUBLE_EQ(dist, 5.0);
    const double a[3] = { -1, 0, 0 };
    const double b[3] = { 10, 0, 0 };
    const double c[3] = { 1, 0, 0 };
    EXPECT_EQ(MakeDimensions::xxx_ptlndist(p, a, b, &dist, foot), 1);
    EXPECT_EQ(point(foot), "(3.0000,0.0000)");
    EXPECT_DOUBLE_EQ(dist, 4.0);
    EXPECT_EQ(MakeDimensions::xxx_ptlndist(p, a, c, &dist, foot), 0);
    EXPECT_EQ(MakeDimensions::xxx_ptlndist(p, a, nullptr, &dist, foot), -2);
    MakeDimensions::xxx_segdist(p, a, c, 0, &dist, foot);
    EXPECT_EQ(point(foot), "(1.0000,0.0000)");

    // The box of an arc reaches the circle where the arc passes a quarter.
    double low[3], high[3];
    const double centre[3] = { 1, 1, 0 };
    MakeDimensions::xxx_arcextent(centre, 2.0, 80 * kPi / 180, 100 * kPi / 180, low, high);
    EXPECT_DOUBLE_EQ(high[1], 3.0);
    EXPECT_NEAR(low[1], 1 + 2 * std::sin(80 * kPi / 180), 1e-12);
    MakeDimensions::xxx_arcextent(centre, 2.0, 350 * kPi / 180, 10 * kPi / 180, low, high);
    EXPECT_DOUBLE_EQ(high[0], 3.0);
    EXPECT_NEAR(high[1], 1 + 2 * std::sin(10 * kPi / 180), 1e-12);
    MakeDimensions::xxx_arcextent(centre, 2.0, 100 * kPi / 180, 300 * kPi / 180, low, high);
    EXPECT_DOUBLE_EQ(low[0], -1.0);
    EXPECT_DOUBLE_EQ(low[1], -1.0);

    // Distances to an arc: inside its angles along the ray, else to the nearer end; from the centre
    // the radius to the start.
    const double arc[3] = { 2.0, 0.0, kPi / 2 };
    const double out[3] = { 3, 3, 0 };
    MakeDimensions::xxx_segdist(out, o, arc, 1, &dist, foot);
    EXPECT_NEAR(dist, std::hypot(3, 3) - 2, 1e-12);
    const double behind[3] = { -3, -1, 0 };
    MakeDimensions::xxx_segdist(behind, o, arc, 1, &dist, foot);
    EXPECT_EQ(point(foot), "(0.0000,2.0000)");
    MakeDimensions::xxx_segdist(o, o, arc, 1, &dist, foot);
    EXPECT_EQ(point(foot), "(2.0000,0.0000)");
    EXPECT_DOUBLE_EQ(dist, 2.0);

    // A line through the centre meets the circle at minus and plus the radius along it.
    double i1[3], i2[3];
    const double left[3] = { -5, 0, 0 };
    const double right[3] = { 1, 0, 0 };
    EXPECT_EQ(MakeDimensions::xxx_linexarc(left, right, o, 2.0, 0.0, kPi, i1, i2), 1 | 2 | 8);
    EXPECT_EQ(point(i1), "(-2.0000,0.0000)");
    EXPECT_EQ(point(i2), "(2.0000,0.0000)");
    const double up[3] = { 3, 5, 0 };
    const double down[3] = { 3, -5, 0 };
    EXPECT_EQ(MakeDimensions::xxx_linexarc(up, down, o, 2.0, 0.0, kPi, i1, i2), -1);
    const double tangentUp[3] = { 2, 5, 0 };
    const double tangentDown[3] = { 2, -5, 0 };
    EXPECT_EQ(MakeDimensions::xxx_linexarc(tangentUp, tangentDown, o, 2.0, 0.0, kPi, i1, i2), 1 | 2);
    EXPECT_EQ(point(i1), "(2.0000,0.0000)");
    const double slantFrom[3] = { 0, -2.5, 0 };
    const double slantTo[3] = { 2.5, 0, 0 };
    EXPECT_EQ(MakeDimensions::xxx_linexarc(slantFrom, slantTo, o, 2.0, 0.0, kPi / 2, i1, i2), 1 | 4);
    EXPECT_EQ(MakeDimensions::xxx_linexarc(slantFrom, slantTo, o, 2.0, -kPi / 2, kPi / 2, i1, i2), 15);
    EXPECT_EQ(point(i1), "(0.5886,-1.9114)");

    // Two circles.
    EXPECT_EQ(MakeDimensions::xxx_arcxarc(o, 2.0, 0.0, kPi, o, 3.0, 0.0, kPi, i1, i2), -1);
    const double other[3] = { 2, 0, 0 };
    EXPECT_EQ(MakeDimensions::xxx_arcxarc(o, 2.0, 0.0, kPi, other, 2.0, 0.0, 2 * kPi, i1, i2), 1 | 2 | 8);
    EXPECT_EQ(point(i1), "(1.0000,1.7321)");
    EXPECT_EQ(point(i2), "(1.0000,-1.7321)");
    const double far[3] = { 10, 0, 0 };
    EXPECT_EQ(MakeDimensions::xxx_arcxarc(o, 2.0, 0.0, kPi, far, 2.0, 0.0, kPi, i1, i2), -1);

    // Pieces: boxes further apart than the tolerance never meet; a segment ending on the arc meets
    // it within the tolerance; straight pieces, rays and lines.
    const double nearA[3] = { 2.5, 0.5, 0 };
    const double nearB[3] = { 4, 0.5, 0 };
    EXPECT_EQ(MakeDimensions::xxx_segxseg(nearA, nearB, 0, o, arc, 1, 0.1, i1, i2), 0);
    const double onArc[3] = { 2, 0, 0 };
    const double inward[3] = { 1, 0, 0 };
    EXPECT_EQ(MakeDimensions::xxx_segxseg(inward, onArc, 0, o, arc, 1, 1e-11, i1, i2), 1);
    EXPECT_EQ(point(i1), "(2.0000,0.0000)");
    const double acrossFrom[3] = { -3, 1, 0 };
    const double acrossTo[3] = { 3, 1, 0 };
    const double circle[1] = { 2.0 };
    EXPECT_EQ(MakeDimensions::xxx_segxseg(acrossFrom, acrossTo, 0, o, circle, 2, 0.0, i1, i2), 2);
    const double s1[3] = { 0, 0, 0 };
    const double s2[3] = { 1, 1, 0 };
    const double t1[3] = { 3, 0, 0 };
    const double t2[3] = { 2, 1, 0 };
    EXPECT_EQ(MakeDimensions::xxx_segxseg(s1, s2, 0, t1, t2, 0, 0.0, i1, i2), 0);
    EXPECT_EQ(MakeDimensions::xxx_segxseg(s1, s2, 3, t1, t2, 3, 0.0, i1, i2), 1);
    EXPECT_EQ(point(i1), "(1.5000,1.5000)");
    const double u1[3] = { 1, 0, 0 };
    const double u2[3] = { 2, 1, 0 };
    EXPECT_EQ(MakeDimensions::xxx_segxseg(s1, s2, 0, u1, u2, 4, 0.0, i1, i2), 0);
    EXPECT_EQ(MakeDimensions::xxx_segxseg(s1, s2, 0, s2, u2, 0, 1e-9, i1, i2), 1);
}

TEST(AngularToolkit, DirectionsAndTheirAxes)
{
    const struct {
        double dx, dy, angle;
    } cases[] = {
        { 0, 0, 0 },
        { 1e-301, 1e-301, 0 },
        { 0, 2, kPi / 2 },
        { 1e-301, -2, -kPi / 2 },
        { 1e-10, 1e300, kPi / 2 },
        { -1, 0, kPi },
        { -1, -1, -3 * kPi / 4 },
        { 1, -1, -kPi / 4 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR(VuvAzaCode::xxx_angle(c.dx, c.dy), c.angle, 1e-12) << c.dx << " " << c.dy;

    const double o[3] = { 0, 0, 0 };
    const double alongY[3] = { 1, 5, 0 };
    const double up[3] = { 9, 1, 0 };
    const double down[3] = { -9, -1, 0 };
    // The longest axis of (1, 5) is y: only y decides.
    EXPECT_TRUE(VuvAzaCode::icadDirectionEqual(o, alongY, down, up));
    EXPECT_FALSE(VuvAzaCode::icadDirectionEqual(o, alongY, up, down));
    const double alongZ[3] = { 1, 1, 5 };
    EXPECT_FALSE(VuvAzaCode::icadDirectionEqual(o, alongZ, down, up));
}

} // namespace
