// Rotated and aligned dimensions laid out and drawn into their blocks, with the text extents fixed
// at 0.6 by 0.18 (a box of 0.78 by 0.36 with the gap of 0.09).
#include "tests/database/dimensions/GeneratorTestSupport.h"

#include "database/core/ArxScopeGuards.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/dimensions/TbDbRotatedDimension.h"
#include "database/dimensions/generator/MakeDimensions.h"
#include "database/dimensions/generator/VuvAzaCode.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbLine.h"
#include "database/entities/TbDbPoint.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "database/text/TbDbMText.h"
#include "foundation/KvLossKind.h"
#include "foundation/KvLossTally.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using dimtest::kPi;
using dimtest::only;
using dimtest::point;

class LinearDimensionTest : public dimtest::GeneratorTest {
protected:
    void SetUp() override
    {
        GeneratorTest::SetUp();
        records[DimVar::DIMBLK].stringValue = "_CLOSED";
        generator.fixedTextExtents[0] = 0.6;
        generator.fixedTextExtents[1] = 0.18;
        link.extLine1Point = TbGePoint3d(0, 0, 0);
        link.extLine2Point = TbGePoint3d(10, 0, 0);
        link.defPoint = TbGePoint3d(5, 2, 0);
        link.dimTypeFlags = 32;
        link.textHeight = 0.18;
    }

    // Lays the dimension out in mode 0 into a new block; its entities described, oldest first.
    std::vector<std::string> run(short mode = 0, bool* result = nullptr)
    {
        newBlock();
        const bool drawn = generator.cmd_defaultdim(&link, mode, records.data(), db.get());
        if (result != nullptr)
            *result = drawn;
        return finish();
    }
    // The dimension-line pieces: lines at the height of the dimension line.
    static std::vector<std::string> pieces(const std::vector<std::string>& entities, const char* y)
    {
        std::vector<std::string> out;
        const std::string at = "," + std::string(y) + ")-";
        for (const std::string& entity : only(entities, "line "))
            if (entity.find(at) != std::string::npos && entity.find("(0.0000,0.0625)") == std::string::npos)
                out.push_back(entity);
        return out;
    }

    cmd_dimeparlink link;
};

TEST_F(LinearDimensionTest, TheTextBreaksTheLineBetweenArrowsInside)
{
    const std::vector<std::string> expected = { "point (0.0000,0.0000)", "point (10.0000,0.0000)",
        "line (0.0000,0.0625)-(0.0000,2.1800)", "line (10.0000,0.0625)-(10.0000,2.1800)",
        "line (0.1800,2.0000)-(4.6100,2.0000)", "line (9.8200,2.0000)-(5.3900,2.0000)",
        "line (0.1800,2.0000)-(4.6100,2.0000)", "arrow (0.0000,2.0000) 3.1416", "line (9.8200,2.0000)-(5.3900,2.0000)",
        "arrow (10.0000,2.0000) 0.0000", "text (5.0000,2.0000) 0.0000" };
    EXPECT_EQ(run(), expected);
    EXPECT_DOUBLE_EQ(link.textAngle, 10.0);
    EXPECT_EQ(link.textCase, 1);
    EXPECT_EQ(point(link.defPoint), "(10.0000,2.0000)");
    EXPECT_EQ(point(link.textPosition), "(5.0000,2.0000)");

    // Below the measured line everything mirrors.
    link = cmd_dimeparlink();
    link.extLine2Point = TbGePoint3d(10, 0, 0);
    link.defPoint = TbGePoint3d(5, -2, 0);
    link.dimTypeFlags = 32;
    const std::vector<std::string> mirrored = { "point (0.0000,0.0000)", "point (10.0000,0.0000)",
        "line (0.0000,-0.0625)-(0.0000,-2.1800)", "line (10.0000,-0.0625)-(10.0000,-2.1800)",
        "line (0.1800,-2.0000)-(4.6100,-2.0000)", "line (9.8200,-2.0000)-(5.3900,-2.0000)",
        "line (0.1800,-2.0000)-(4.6100,-2.0000)", "arrow (0.0000,-2.0000) 3.1416",
        "line (9.8200,-2.0000)-(5.3900,-2.0000)", "arrow (10.0000,-2.0000) 0.0000", "text (5.0000,-2.0000) 0.0000" };
    EXPECT_EQ(run(), mirrored);
}

TEST_F(LinearDimensionTest, ATextThatCannotBeMeasuredIsCountedAndLaidOutWithoutExtents)
{
    // DIMTXSTY names an object that is no text style: the text measures nothing.
    generator.hasFixedTextExtents = false;
    records[DimVar::DIMTXSTY].objectId = db->modelSpace();
    KvLossTally tally;
    const std::vector<std::string> entities = run();
    EXPECT_EQ(KvLossTally::Count(KvLoss::kTextsNotMeasured), 1u);
    // The line breaks round the gap alone (0.18 wide), the text still drawn in the middle.
    const std::vector<std::string> expected
        = { "line (0.1800,2.0000)-(4.9100,2.0000)", "line (9.8200,2.0000)-(5.0900,2.0000)" };
    const std::vector<std::string> line = pieces(entities, "2.0000");
    ASSERT_GE(line.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(line.begin(), line.begin() + 2), expected);
    EXPECT_EQ(only(entities, "text ").size(), 1u);
}

TEST_F(LinearDimensionTest, TextAboveTheLineAndTicks)
{
    const struct {
        const char* name;
        std::function<void()> prepare;
        const char* text;
        std::vector<std::string> pieces;
    } cases[] = {
        { "above", [&] { set(DimVar::DIMTAD, 1); }, "text (5.0000,2.1800) 0.0000",
            { "line (0.1800,2.0000)-(9.8200,2.0000)", "line (0.1800,2.0000)-(9.8200,2.0000)" } },
        { "lifted", [&] { set(DimVar::DIMTVP, 0.5); }, "text (5.0000,2.6800) 0.0000",
            { "line (0.1800,2.0000)-(9.8200,2.0000)", "line (0.1800,2.0000)-(9.8200,2.0000)" } },
        { "ticks",
            [&] {
                set(DimVar::DIMTSZ, 0.1);
                set(DimVar::DIMDLE, 0.2);
                records[DimVar::DIMBLK].stringValue.clear();
            },
            "text (5.0000,2.0000) 0.0000",
            { "line (-0.2000,2.0000)-(4.6100,2.0000)", "line (10.2000,2.0000)-(5.3900,2.0000)",
                "line (-0.2000,2.0000)-(4.6100,2.0000)", "line (10.2000,2.0000)-(5.3900,2.0000)" } },
        { "over extension line 1", [&] { set(DimVar::DIMJUST, 3); }, "text (0.0000,2.5700) 1.5708",
            { "line (0.1800,2.0000)-(9.8200,2.0000)", "line (0.1800,2.0000)-(9.8200,2.0000)" } },
        { "over extension line 2", [&] { set(DimVar::DIMJUST, 4); }, "text (10.0000,2.5700) 1.5708",
            { "line (0.1800,2.0000)-(9.8200,2.0000)", "line (0.1800,2.0000)-(9.8200,2.0000)" } },
        { "beside extension line 1", [&] { set(DimVar::DIMJUST, 1); }, "text (0.6150,2.0000) 0.0000",
            { "line (0.1800,2.0000)-(0.2250,2.0000)", "line (9.8200,2.0000)-(1.0050,2.0000)",
                "line (0.1800,2.0000)-(0.2250,2.0000)", "line (9.8200,2.0000)-(1.0050,2.0000)" } },
        { "beside extension line 2", [&] { set(DimVar::DIMJUST, 2); }, "text (9.3850,2.0000) 0.0000",
            { "line (0.1800,2.0000)-(8.9950,2.0000)", "line (9.8200,2.0000)-(9.7750,2.0000)",
                "line (0.1800,2.0000)-(8.9950,2.0000)", "line (9.8200,2.0000)-(9.7750,2.0000)" } },
    };
    const std::vector<cmd_dimvars> defaults = records;
    const cmd_dimeparlink start = link;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        records = defaults;
        generator.dimvars = records.data();
        link = start;
        c.prepare();
        const auto entities = run();
        EXPECT_EQ(only(entities, "text"), std::vector<std::string> { c.text });
        EXPECT_EQ(pieces(entities, "2.0000"), c.pieces);
    }
}

TEST_F(LinearDimensionTest, ADraggedTextIsMovedClearOfTheArrows)
{
    CSetDimDragStatus dragging(1, 1);
    const struct {
        double stored, placed;
    } cases[] = { { 0.2, 0.615 }, { 9.9, 9.385 }, { 10, 10.57 }, { 10.1, 10.57 }, { 10.2, 10.57 }, { -0.1, -0.57 },
        { -0.3, -0.57 }, { 0, -10.57 }, { 11, 11 }, { -1, -1 }, { 5, 5 } };
    const cmd_dimeparlink start = link;
    for (const auto& c : cases) {
        link = start;
        link.dimTypeFlags = 32 | 0x80;
        link.textPosition = TbGePoint3d(c.stored, 2, 0);
        run();
        EXPECT_NEAR(link.textPosition.x, c.placed, 1e-9) << c.stored;
    }
}

TEST_F(LinearDimensionTest, TheDimensionLinePointPlacesTheTextOnlyDuringADrag)
{
    // A user-placed text under DIMUPT with its dimension-line point at extension line 1.
    set(DimVar::DIMUPT, 1);
    set(DimVar::DIMTMOVE, 2);
    set(DimVar::DIMTAD, 1);
    link.defPoint = TbGePoint3d(0, 2, 0);
    link.textPosition = TbGePoint3d(5, 2.18, 0);
    link.dimTypeFlags = 32 | 0x80;
    const cmd_dimeparlink placed = link;
    run();
    EXPECT_EQ(point(link.textPosition), "(5.0000,2.1800)");
    // While dragged, the point takes the text with it, clear of the arrows.
    CSetDimDragStatus dragging(1, 1);
    link = placed;
    run();
    EXPECT_LT(link.textPosition.x, 0.0);
}

TEST_F(LinearDimensionTest, NarrowDimensionsPutArrowsAndTextOutside)
{
    link.extLine2Point = TbGePoint3d(1, 0, 0);
    link.defPoint = TbGePoint3d(0.5, 2, 0);
    const cmd_dimeparlink narrow = link;
    for (int fit : { 0, 1, 2, 3, 4, 5 }) {
        link = narrow;
        set(DimVar::DIMFIT, fit);
        const auto entities = run();
        EXPECT_EQ(only(entities, "text"), std::vector<std::string> { "text (0.5000,2.0000) 0.0000" }) << fit;
        std::vector<std::string> expected
            = { "line (-0.1800,2.0000)-(-0.3600,2.0000)", "line (1.1800,2.0000)-(1.3600,2.0000)",
                  "line (-0.1800,2.0000)-(-0.3600,2.0000)", "line (1.1800,2.0000)-(1.3600,2.0000)" };
        if (fit != 1 && fit != 3) {
            expected.push_back("line (0.0000,2.0000)-(0.1100,2.0000)");
            expected.push_back("line (1.0000,2.0000)-(0.8900,2.0000)");
        }
        EXPECT_EQ(pieces(entities, "2.0000"), expected) << fit;
        EXPECT_EQ(only(entities, "arrow"),
            (std::vector<std::string> { "arrow (0.0000,2.0000) 0.0000", "arrow (1.0000,2.0000) 3.1416" }))
            << fit;
    }

    link = narrow;
    link.extLine2Point = TbGePoint3d(0.4, 0, 0);
    link.defPoint = TbGePoint3d(0.2, 2, 0);
    const cmd_dimeparlink tight = link;
    set(DimVar::DIMFIT, 3);
    for (int tofl : { 0, 1 }) {
        link = tight;
        set(DimVar::DIMTOFL, tofl);
        const auto entities = run();
        EXPECT_EQ(only(entities, "text"), std::vector<std::string> { "text (1.1500,2.0000) 0.0000" });
        std::vector<std::string> expected
            = { "line (-0.1800,2.0000)-(-0.3600,2.0000)", "line (0.5800,2.0000)-(0.7600,2.0000)",
                  "line (-0.1800,2.0000)-(-0.3600,2.0000)", "line (0.5800,2.0000)-(0.7600,2.0000)" };
        if (tofl != 0)
            expected.push_back("line (0.0000,2.0000)-(0.4000,2.0000)");
        EXPECT_EQ(pieces(entities, "2.0000"), expected) << tofl;
    }
    // A text over an extension line leaves the arrows no more room.
    for (int just : { 3, 4 }) {
        link = tight;
        set(DimVar::DIMJUST, just);
        EXPECT_EQ(pieces(run(), "2.0000").front(), "line (-0.1800,2.0000)-(-0.3600,2.0000)") << just;
    }
    set(DimVar::DIMJUST, 0);
    link = tight;
    set(DimVar::DIMTOFL, 0);
    set(DimVar::DIMFIT, 4);
    const auto entities = run();
    EXPECT_EQ(only(entities, "text"), std::vector<std::string> { "text (0.8411,2.6013) 0.0000" });
    const auto lines = only(entities, "line");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "line (0.2000,2.0000)-(0.3611,2.6013)"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "line (0.3611,2.6013)-(0.4511,2.6013)"), lines.end());
}

TEST_F(LinearDimensionTest, AHorizontalTextOnASlopingLineFitsByItsReachAlongTheLine)
{
    // A 1.4142 long aligned dimension at -45 degrees whose box (1.0543 by 0.36) with two arrows is
    // just longer than the line, but reaches only 1.0 along it when it stays horizontal.
    generator.fixedTextExtents[0] = 0.874286;
    link.extLine2Point = TbGePoint3d(1, -1, 0);
    link.defPoint = TbGePoint3d(2, 0, 0);
    link.dimTypeFlags = 33;
    const cmd_dimeparlink sloping = link;
    const auto startsAt = [](const std::vector<std::string>& entities, const char* start) {
        return std::any_of(entities.begin(), entities.end(),
            [&](const std::string& entity) { return entity.rfind(std::string("line ") + start + "-", 0) == 0; });
    };
    set(DimVar::DIMTIH, 1);
    auto entities = run();
    EXPECT_TRUE(startsAt(entities, "(1.1273,0.8727)"));
    EXPECT_TRUE(startsAt(entities, "(1.8727,0.1273)"));
    EXPECT_FALSE(startsAt(entities, "(0.8727,1.1273)"));
    // Along the line the same box does not fit: the arrows go outside.
    set(DimVar::DIMTIH, 0);
    link = sloping;
    entities = run();
    EXPECT_TRUE(startsAt(entities, "(0.8727,1.1273)"));
    EXPECT_FALSE(startsAt(entities, "(1.1273,0.8727)"));
}

TEST_F(LinearDimensionTest, ATextMovedAwayKeepsItsPlaceAndGetsALeader)
{
    set(DimVar::DIMTMOVE, 1);
    set(DimVar::DIMFIT, 4);
    link.dimTypeFlags = 32 | 0x80;
    const cmd_dimeparlink moved = link;
    const struct {
        const char* name;
        int tad;
        TbGePoint3d text;
        std::vector<std::string> leader;
    } cases[] = {
        // Up from the middle to the bend, then a landing of the gap to the text's left edge.
        { "beside", 0, TbGePoint3d(3, 4, 0),
            { "line (5.0000,2.0000)-(2.6100,4.0000)", "line (2.6100,4.0000)-(2.7000,4.0000)" } },
        // With DIMTAD the landing runs under the whole box, the text a half box above it.
        { "over its landing", 1, TbGePoint3d(8, 5, 0),
            { "line (5.0000,2.0000)-(7.6100,4.8200)", "line (7.6100,4.8200)-(8.3900,4.8200)" } },
        // Below the line the leader goes down.
        { "below", 0, TbGePoint3d(6, -1, 0),
            { "line (5.0000,2.0000)-(5.6100,-1.0000)", "line (5.6100,-1.0000)-(5.7000,-1.0000)" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        link = moved;
        set(DimVar::DIMTAD, c.tad);
        link.textPosition = c.text;
        const auto entities = run();
        EXPECT_EQ(only(entities, "text"), std::vector<std::string> { "text " + point(c.text) + " 0.0000" });
        EXPECT_EQ(pieces(entities, "2.0000").front(), "line (0.1800,2.0000)-(9.8200,2.0000)");
        auto lines = only(entities, "line");
        lines.erase(lines.begin(), lines.end() - 2);
        EXPECT_EQ(lines, c.leader);
    }
    // A text moved onto the line breaks it and needs no leader.
    link = moved;
    set(DimVar::DIMTAD, 0);
    link.textPosition = TbGePoint3d(4, 2, 0);
    EXPECT_EQ(pieces(run(), "2.0000").size(), 4u);
}

TEST_F(LinearDimensionTest, SuppressedLinesAndArrows)
{
    set(DimVar::DIMSD1, 1);
    auto entities = run();
    EXPECT_EQ(pieces(entities, "2.0000"), std::vector<std::string>(2, "line (9.8200,2.0000)-(5.3900,2.0000)"));
    EXPECT_EQ(only(entities, "arrow"), std::vector<std::string> { "arrow (10.0000,2.0000) 0.0000" });
    set(DimVar::DIMSD1, 0);
    set(DimVar::DIMSE1, 1);
    link.defPoint = TbGePoint3d(5, 2, 0);
    entities = run();
    EXPECT_EQ(only(entities, "line (0.0000,0.0625)"), std::vector<std::string> {});
    EXPECT_EQ(only(entities, "line (10.0000,0.0625)").size(), 1u);
}

TEST_F(LinearDimensionTest, TheMeasuringFrame)
{
    // Aligned: measured along the two extension points.
    link.extLine2Point = TbGePoint3d(6, 8, 0);
    link.defPoint = TbGePoint3d(-4, 3, 0);
    link.dimTypeFlags = 33;
    run();
    EXPECT_NEAR(link.rotation, std::atan2(8.0, 6.0), 1e-12);
    EXPECT_NEAR(link.textAngle, 10.0, 1e-12);
    EXPECT_EQ(point(link.defPoint), point(TbGePoint3d(6, 8, 0) + TbGeVector3d(-0.8, 0.6, 0) * 5.0));

    // A rotated dimension whose line point lies before its first extension line turns a quarter.
    for (short mode : { 0, 1 }) {
        link = cmd_dimeparlink();
        link.extLine2Point = TbGePoint3d(0, 10, 0);
        link.defPoint = TbGePoint3d(-3, 5, 0);
        link.dimTypeFlags = 32;
        run(mode);
        EXPECT_NEAR(link.rotation, kPi / 2, 1e-12) << mode;
        EXPECT_EQ(link.textCase, mode == 0 ? 2 : 0);
        EXPECT_NEAR(link.textAngle, mode == 0 ? 0.0 : 10.0, 1e-12) << mode;
    }

    const double p1[3] = { 0, 0, 0 }, p2[3] = { 10, 0, 0 }, p3[3] = { 0, 1, 0 }, p4[3] = { 10, 1, 0 };
    double out[3];
    EXPECT_EQ(MakeDimensions::xxx_linexline(p1, p2, p3, p4, out), -1);
    const double q1[3] = { 5, -1, 0 }, q2[3] = { 5, 0.5, 0 }, shortStart[3] = { 0, 1, 0 }, shortEnd[3] = { 1, 1, 0 },
                 q3[3] = { 5, 2, 0 };
    EXPECT_EQ(MakeDimensions::xxx_linexline(p1, p2, q1, q2, out), 3);
    EXPECT_EQ(MakeDimensions::xxx_linexline(p3, p4, q1, q2, out), 1);
    EXPECT_EQ(MakeDimensions::xxx_linexline(shortStart, shortEnd, q1, q2, out), 0);
    EXPECT_EQ(MakeDimensions::xxx_linexline(shortStart, shortEnd, q1, q3, out), 2);
    EXPECT_NEAR(out[0], 5.0, 1e-12);
    EXPECT_NEAR(out[1], 1.0, 1e-12);
    EXPECT_EQ(MakeDimensions::VUVazaIntersect(p1, p2, q1, q2, 1, out), MakeDimensions::kSuccess);
    EXPECT_EQ(MakeDimensions::VUVazaIntersect(p1, p2, p3, p4, 1, out), 0);
}

TEST_F(LinearDimensionTest, AnObliqueAngleWithoutASineDrawsPlainExtensionLines)
{
    link.oblique = kPi;
    const auto entities = run();
    EXPECT_EQ(
        only(entities, "line (0.0000,0.0625)"), std::vector<std::string> { "line (0.0000,0.0625)-(0.0000,2.1800)" });
    link = cmd_dimeparlink();
    link.extLine2Point = TbGePoint3d(10, 0, 0);
    link.defPoint = TbGePoint3d(5, 2, 0);
    link.dimTypeFlags = 32;
    link.oblique = kPi / 4;
    EXPECT_EQ(only(run(), "line (0.0625,0.0625)"), std::vector<std::string> { "line (0.0625,0.0625)-(2.1800,2.1800)" });
}

TEST_F(LinearDimensionTest, ADimensionOutsideADrawingGetsItsResultsBack)
{
    auto* dimension = new TbDbRotatedDimension(
        0.2, TbGePoint3d(0, 0, 0), TbGePoint3d(10, 0, 0), TbGePoint3d(5, 2, 0), nullptr, TbDbObjectId());
    dimension->setHorizontalRotation(0.5);
    std::unique_ptr<TbDbRotatedDimension> loose(dimension);
    ASSERT_EQ(loose->recomputeDimBlock(true), Kcad::eOk);
    EXPECT_NEAR(loose->rotation(), 0.2, 1e-12);
    EXPECT_GT(loose->textPosition().distanceTo(TbGePoint3d(0, 0, 0)), 1.0);

    auto* resident = new TbDbRotatedDimension(
        0.2, TbGePoint3d(0, 0, 0), TbGePoint3d(10, 0, 0), TbGePoint3d(5, 2, 0), nullptr, TbDbObjectId());
    const TbDbObjectId id = append(resident);
    TbDbObjectPointer<TbDbRotatedDimension> placed(id, TbDb::kForWrite);
    EXPECT_EQ(placed->recomputeDimBlock(true), Kcad::eOk);
    EXPECT_EQ(placed->textPosition(), TbGePoint3d(0, 0, 0));
}

TEST(GeneratorToolkit, PolarPointsAndDirections)
{
    const double from[3] = { 1, 1, 3 };
    double out[3];
    VuvAzaCode::xxx_polar(from, kPi / 2, 2.0, out);
    EXPECT_NEAR(out[0], 1.0, 1e-12);
    EXPECT_NEAR(out[1], 3.0, 1e-12);
    EXPECT_EQ(out[2], 3.0);
    const double left[3] = { 0, 1, 0 };
    EXPECT_NEAR(VuvAzaCode::VUVazaAngle(from, left), kPi, 1e-12);
    EXPECT_EQ(VuvAzaCode::VUVazaAngle(from, from), 0.0);
    double angle = 0.5;
    MakeDimensions::cmd_DimCalcAngle(0, 0, angle);
    EXPECT_NEAR(angle, 2 * kPi - 0.5, 1e-12);
    angle = 0.5;
    MakeDimensions::cmd_DimCalcAngle(1, 1, angle);
    EXPECT_NEAR(angle, kPi + 0.5, 1e-12);
}

} // namespace
