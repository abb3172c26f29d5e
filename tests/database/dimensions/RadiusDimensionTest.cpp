// Radius and diameter dimensions laid out and drawn into their blocks. The text box is the square
// of side 2 x DIMTXT grown by the gap (0.54), as the text measurement gives it.
#include "tests/database/dimensions/GeneratorTestSupport.h"

#include "database/dimensions/TbDbDimStyleTable.h"
#include "database/dimensions/TbDbDimStyleTableRecord.h"
#include "database/dimensions/TbDbRadialDimension.h"
#include "database/dimensions/generator/MakeDimensions.h"
#include "database/dimensions/generator/VuvAzaDbColorInf.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbSymbolTablePointer.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using dimtest::only;
using dimtest::point;

// Holds one dimension description, link, and lays it out through the generator. A test sets
// dimension variables, fills link with radial() or diametric(), then calls run() and compares the
// returned descriptions. Variables stay set from one run to the next within a test, while
// GoogleTest builds a new fixture for each test. SetUp() leaves a radius of 10 with its text
// inside, so a test may call run() straight away.
class RadiusDimensionTest : public dimtest::GeneratorTest {
protected:
    void SetUp() override
    {
        // Goes first so that the values below are the last ones written.
        GeneratorTest::SetUp();
        set(DimVar::DIMCEN, 0.09);
        set(DimVar::DIMTAD, 1);
        set(DimVar::DIMFIT, 0);
        // Strings and object ids are written straight into the variable's record, while set() is
        // given the numbers.
        records[DimVar::DIMBLK].stringValue = "_CLOSED";
        records[DimVar::DIMTXSTY].objectId = db->textstyle();
        // With fixed extents the expected coordinates do not depend on a font. Half of the 0.54
        // box, 0.27, is what separates a line end from the text position in the tests below.
        generator.hasFixedTextExtents = true;
        generator.fixedTextExtents[0] = generator.fixedTextExtents[1] = 0.36;
        radial(TbGePoint3d(10, 0, 0), TbGePoint3d(5, 0, 0));
    }

    // A radial dimension about the origin as the generator reads it.
    void radial(const TbGePoint3d& chord, const TbGePoint3d& text)
    {
        // A fresh object drops what an earlier layout wrote into link, so tests call this again
        // before they lay out another case.
        link = cmd_dimeparlink();
        // 36 makes the description a radius; diametric() replaces it with 35.
        link.dimTypeFlags = 36;
        link.extLine1Point = link.defPoint = TbGePoint3d(0, 0, 0);
        link.chordPoint = chord;
        link.extLine2Point = link.textPosition = text;
        link.radius = chord.distanceTo(TbGePoint3d(0, 0, 0));
    }
    // A diametric dimension about the origin from the chord point to the point opposite.
    void diametric(const TbGePoint3d& chord, const TbGePoint3d& text)
    {
        // Must come first: radial() resets the whole of link and puts defPoint at the centre. Its
        // radius stays right for a diameter too, being the distance from the centre to the chord
        // point.
        radial(chord, text);
        link.dimTypeFlags = 35;
        link.defPoint = TbGePoint3d(-chord.x, -chord.y, 0);
    }

    // Lays the dimension out into a new block; its entities described, oldest first, and the
    // contents of its texts.
    std::vector<std::string> run(bool* result = nullptr)
    {
        // A new block for each run keeps the entities of an earlier layout out of the comparison.
        newBlock();
        // link goes in by address and carries results back, so tests can read its radius,
        // textAngle and midPoint afterwards.
        const bool drawn = generator.cmd_Diam_Radius(&link, db.get(), 1);
        if (result != nullptr)
            *result = drawn;
        const std::vector<std::string> entities = finish();
        contents.clear();
        // The contents are taken as whatever follows the last space of the description, so
        // contents that hold a space themselves would be cut short.
        for (const std::string& text : only(dimtest::describe(generator.blockId, true), "text "))
            contents.push_back(text.substr(text.rfind(' ') + 1));
        return entities;
    }

    // Input and output of the layout: filled by radial() or diametric(), then updated by run().
    cmd_dimeparlink link;
    // Texts of the latest run only, since run() clears it before filling it.
    std::vector<std::string> contents;
};

TEST_F(RadiusDimensionTest, ARadiusWithItsTextInsideAboveTheLine)
{
    bool drawn = false;
    // The arrow is 0.18 long with its tip on the chord point, so the line starts at 10 - 0.18 =
    // 9.82 and runs to the centre. The text is raised by 0.18 and leaves the line whole.
    const std::vector<std::string> expected = { "line (9.8200,0.0000)-(0.0000,0.0000)", "arrow (10.0000,0.0000) 0.0000",
        "text (5.0000,0.1800) 0.0000", "point (0.0000,0.0000)", "point (10.0000,0.0000)" };
    EXPECT_EQ(run(&drawn), expected);
    EXPECT_TRUE(drawn);
    EXPECT_EQ(contents, std::vector<std::string> { "\\A1;R10.0000" });
    EXPECT_DOUBLE_EQ(link.radius, 10.0);
    // After the layout textAngle holds the measured value, here the radius, and not an angle.
    EXPECT_DOUBLE_EQ(link.textAngle, 10.0);

    set(DimVar::DIMDSEP, ',');
    radial(TbGePoint3d(10, 0, 0), TbGePoint3d(5, 0, 0));
    run();
    EXPECT_EQ(contents, std::vector<std::string> { "\\A1;R10,0000" });

    // On the line the text breaks it; the arrow keeps pointing out of the circle.
    set(DimVar::DIMTAD, 0);
    radial(TbGePoint3d(0, 10, 0), TbGePoint3d(0, 5, 0));
    // The box reaches 0.27 either side of the text at y = 5, so the pieces end at 4.73 and 5.27.
    // The outer piece starts at 9.82, behind the arrow, which is turned to pi/2.
    const std::vector<std::string> broken = { "line (0.0000,0.0000)-(0.0000,4.7300)",
        "line (0.0000,9.8200)-(0.0000,5.2700)", "arrow (0.0000,10.0000) 1.5708", "text (0.0000,5.0000) 1.5708",
        "point (0.0000,0.0000)", "point (0.0000,10.0000)" };
    EXPECT_EQ(run(), broken);
}

TEST_F(RadiusDimensionTest, TextOutsideGetsACentreMarkOrCentreLines)
{
    set(DimVar::DIMFIT, 3);
    set(DimVar::DIMCEN, -0.09);
    radial(TbGePoint3d(10, 0, 0), TbGePoint3d(15, 0, 0));
    auto entities = run();
    // A negative DIMCEN adds centre lines to the mark. The mark reaches 0.09 each way; a centre
    // line starts 0.09 beyond the circle, at 10.09, and stops at 2 x 0.09 = 0.18, which leaves a
    // gap of 0.09 around the mark.
    const std::vector<std::string> marks
        = { "line (-0.0900,0.0000)-(0.0900,0.0000)", "line (0.0000,-0.0900)-(0.0000,0.0900)",
              "line (-10.0900,0.0000)-(-0.1800,0.0000)", "line (10.0900,0.0000)-(0.1800,0.0000)",
              "line (0.0000,10.0900)-(0.0000,0.1800)", "line (0.0000,-10.0900)-(0.0000,-0.1800)" };
    // Stops the test here if there are too few entities, as the next line steps six places into
    // the vector.
    ASSERT_GE(entities.size(), marks.size());
    EXPECT_EQ(std::vector<std::string>(entities.begin(), entities.begin() + 6), marks);
    // A level leader from one arrow length beyond the chord point, under the text (DIMTAD).
    EXPECT_NE(std::find(entities.begin(), entities.end(), "line (10.1800,0.0000)-(15.2700,0.0000)"), entities.end());
    // With the text outside, the arrow is turned by pi and points from outside towards the centre.
    EXPECT_EQ(only(entities, "arrow"), std::vector<std::string> { "arrow (10.0000,0.0000) 3.1416" });
    EXPECT_EQ(only(entities, "text"), std::vector<std::string> { "text (15.0000,0.1800) 0.0000" });

    // A circle smaller than twice the mark keeps the mark alone.
    radial(TbGePoint3d(0.1, 0, 0), TbGePoint3d(15, 0, 0));
    entities = run();
    EXPECT_EQ(std::vector<std::string>(entities.begin(), entities.begin() + 2),
        std::vector<std::string>(marks.begin(), marks.begin() + 2));
    // A centre line would start at -(0.1 + 0.09) = -0.19. The upright stroke of the mark starts at
    // x = 0, so the second prefix finds just the level one.
    EXPECT_EQ(only(entities, "line (-0.1900").size(), 0u);
    EXPECT_EQ(only(entities, "line (-0.0900").size(), 1u);

    // Without a mark size there is no mark, not two lines of no length.
    set(DimVar::DIMCEN, 0.0);
    radial(TbGePoint3d(10, 0, 0), TbGePoint3d(15, 0, 0));
    // A mark of size zero would show up as a line with both ends at the origin.
    for (const std::string& line : only(run(), "line "))
        EXPECT_EQ(line.find("(0.0000,0.0000)"), std::string::npos) << line;
}

TEST_F(RadiusDimensionTest, ALineForcedInsideInsteadOfTheMark)
{
    set(DimVar::DIMFIT, 3);
    set(DimVar::DIMTOFL, 1);
    radial(TbGePoint3d(10, 0, 0), TbGePoint3d(15, 0, 0));
    auto entities = run();
    // The arrow lies outside the circle, so the inner line runs up to the chord point itself
    // instead of stopping at 9.82. It takes the place of the centre mark, although DIMCEN is still
    // 0.09.
    EXPECT_NE(std::find(entities.begin(), entities.end(), "line (10.0000,0.0000)-(0.0000,0.0000)"), entities.end());
    EXPECT_EQ(only(entities, "line (-0.0900").size(), 0u);

    diametric(TbGePoint3d(10, 0, 0), TbGePoint3d(15, 0, 0));
    entities = run();
    EXPECT_NE(std::find(entities.begin(), entities.end(), "line (10.0000,0.0000)-(-10.0000,0.0000)"), entities.end());
    // The far arrow also lies outside. Its tail starts one arrow length beyond the circle, at
    // -10.18, and is one more arrow length long, ending at -10.36.
    EXPECT_NE(std::find(entities.begin(), entities.end(), "line (-10.1800,0.0000)-(-10.3600,0.0000)"), entities.end());
    EXPECT_EQ(only(entities, "arrow"),
        (std::vector<std::string> { "arrow (-10.0000,0.0000) 0.0000", "arrow (10.0000,0.0000) 3.1416" }));
}

TEST_F(RadiusDimensionTest, BothLinesSuppressedLeaveTheTextAndPoints)
{
    set(DimVar::DIMSD1, 1);
    set(DimVar::DIMSD2, 1);
    // Suppressing both lines takes their arrows away as well.
    const std::vector<std::string> inside
        = { "text (5.0000,0.1800) 0.0000", "point (0.0000,0.0000)", "point (10.0000,0.0000)" };
    EXPECT_EQ(run(), inside);

    set(DimVar::DIMFIT, 3);
    radial(TbGePoint3d(10, 0, 0), TbGePoint3d(15, 0, 0));
    // The centre mark does not count as a dimension line and stays; the leader and the arrow go.
    const std::vector<std::string> outside
        = { "line (-0.0900,0.0000)-(0.0900,0.0000)", "line (0.0000,-0.0900)-(0.0000,0.0900)",
              "text (15.0000,0.1800) 0.0000", "point (0.0000,0.0000)", "point (10.0000,0.0000)" };
    EXPECT_EQ(run(), outside);
}

TEST_F(RadiusDimensionTest, ADiameterMeasuresAcrossTheCentre)
{
    diametric(TbGePoint3d(10, 0, 0), TbGePoint3d(0, 0, 0));
    const auto entities = run();
    // The radius stays 10 while the measured value in textAngle, and with it the text, is the full
    // 20.
    EXPECT_DOUBLE_EQ(link.radius, 10.0);
    EXPECT_DOUBLE_EQ(link.textAngle, 20.0);
    EXPECT_EQ(contents, std::vector<std::string> { "\\A1;%%c20.0000" });
    // Halfway between the chord point (10,0) and the opposite point (-10,0).
    EXPECT_EQ(point(link.midPoint), "(0.0000,0.0000)");
    EXPECT_EQ(only(entities, "arrow"),
        (std::vector<std::string> { "arrow (-10.0000,0.0000) 3.1416", "arrow (10.0000,0.0000) 0.0000" }));
    // Both ends are shortened by the arrow length, 0.18. The text stands above the line, so there
    // is no break at the centre.
    EXPECT_EQ(only(entities, "line"), std::vector<std::string> { "line (9.8200,0.0000)-(-9.8200,0.0000)" });
}

TEST_F(RadiusDimensionTest, ATextLeftWhereItIsCoversTheLineOrSendsItOutside)
{
    set(DimVar::DIMFIT, 5);
    set(DimVar::DIMTAD, 0);
    set(DimVar::DIMTIH, 1);
    radial(TbGePoint3d(10, 0, 0), TbGePoint3d(5, 0, 0));
    link.textPosition = TbGePoint3d(5, 0, 0);
    auto entities = run();
    // Text on the line, with DIMTAD 0, cuts it at 5 - 0.27 and 5 + 0.27.
    EXPECT_EQ(only(entities, "line"),
        (std::vector<std::string> { "line (0.0000,0.0000)-(4.7300,0.0000)", "line (9.8200,0.0000)-(5.2700,0.0000)" }));
    EXPECT_EQ(only(entities, "text"), std::vector<std::string> { "text (5.0000,0.0000) 0.0000" });

    // Over the arrow: the line goes beyond the chord point and the centre gets its mark.
    radial(TbGePoint3d(10, 0, 0), TbGePoint3d(9.9, 0, 0));
    entities = run();
    EXPECT_NE(std::find(entities.begin(), entities.end(), "line (10.1800,0.0000)-(10.3600,0.0000)"), entities.end());
    EXPECT_EQ(only(entities, "line (-0.0900").size(), 1u);
    EXPECT_EQ(only(entities, "arrow"), std::vector<std::string> { "arrow (10.0000,0.0000) 3.1416" });
}

TEST_F(RadiusDimensionTest, TextBoxTests)
{
    set(DimVar::DIMTIH, 1);
    // Opposite corners of the box. Only its size counts in these checks, because the box is taken
    // around textPosition.
    double box[2][3] = { { 0, 0, 0 }, { 0.54, 0.54, 0 } };
    // The generator owns this copy of link, and r refers into it, so the changes below reach the
    // box tests directly.
    generator.eparlink = std::make_unique<cmd_dimeparlink>(link);
    cmd_dimeparlink& r = *generator.eparlink;
    r.midPoint = TbGePoint3d(0, 0, 0);
    r.textPosition = TbGePoint3d(5, 0, 0);
    // Offsets from the text position (5,0) are compared with 0.27: 0.2 lies within it, 0.3 does
    // not. The segment from outside to across stays at x = 5.3 and so passes beside the box.
    double inside[3] = { 5.2, 0.2, 0 };
    double outside[3] = { 5.3, 0, 0 };
    double across[3] = { 5.3, 0.5, 0 };
    EXPECT_TRUE(generator.ExistInBox(box, inside));
    EXPECT_FALSE(generator.ExistInBox(box, outside));
    EXPECT_FALSE(generator.ExistInBox(box, outside, across));
    // Both ends lie outside, yet the segment at x = 5 crosses the box, so testing the end points
    // alone would not be enough.
    double below[3] = { 5, -1, 0 };
    double above[3] = { 5, 1, 0 };
    EXPECT_TRUE(generator.ExistInBox(box, below, above));
    // A long box turned with its text a quarter stands upright.
    double tall[2][3] = { { 0, 0, 0 }, { 0.8, 0.2, 0 } };
    // The half sizes are 0.4 and 0.1. A point 0.35 above the text is out of the level box but
    // within it once the long side stands upright.
    double high[3] = { 5.0, 0.35, 0 };
    EXPECT_FALSE(generator.ExistInBox(tall, high));
    r.textRotation = 1.5707963267948966;
    EXPECT_TRUE(generator.ExistInBox(tall, high));
    // Back to level, since the remaining checks reckon with an unturned box.
    r.textRotation = 0.0;

    // The segment one arrow length from the centre towards the chord point, and the far arrow's.
    r.chordPoint = TbGePoint3d(10, 0, 0);
    r.defPoint = r.midPoint;
    // The segment runs from (0,0) to (0.18,0). A box around y = 0.2 reaches down to -0.07 and
    // meets it; around y = 0.3 it stops at 0.03.
    r.textPosition = TbGePoint3d(0.1, 0.2, 0);
    EXPECT_TRUE(generator.ExistInBoxDefPt(box, 0));
    r.textPosition = TbGePoint3d(0.1, 0.3, 0);
    EXPECT_FALSE(generator.ExistInBoxDefPt(box, 0));
    r.defPoint = TbGePoint3d(-10, 0, 0);
    // The far arrow covers -10 to -9.82. A box around -9.7 reaches to -9.97 and overlaps it;
    // around -9.4 it reaches only to -9.67.
    r.textPosition = TbGePoint3d(-9.7, 0, 0);
    EXPECT_TRUE(generator.ExistInBoxDefPt(box, 1));
    r.textPosition = TbGePoint3d(-9.4, 0, 0);
    EXPECT_FALSE(generator.ExistInBoxDefPt(box, 1));
}

TEST_F(RadiusDimensionTest, AnEntityThatCannotBeAddedIsReported)
{
    // A block record outside any drawing takes lines but no text.
    TbDbBlockTableRecord loose;
    generator.blockRecord = &loose;
    EXPECT_FALSE(generator.cmd_Diam_Radius(&link, db.get(), 1));
    // The generator outlives loose, so the pointer is cleared before the record is destroyed.
    generator.blockRecord = nullptr;
}

TEST(VuvAzaDbColorInf, IndexAndColourWord)
{
    const VuvAzaDbColorInf byDefault;
    EXPECT_EQ(byDefault.colorIndex, 7);
    EXPECT_EQ(byDefault.colorWord, 0xC3000007u);
    // The top byte of the word depends on the index: C1 for 0, C0 for 256 and C3 for the others
    // here, which keep the magnitude in the low byte. So -5 gives 0xC3000005, while colorIndex
    // itself keeps the sign.
    const struct {
        int index;
        uint32_t word;
    } cases[] = { { 0, 0xC1000000u }, { 256, 0xC0000000u }, { -5, 0xC3000005u }, { 1, 0xC3000001u } };
    for (const auto& c : cases) {
        VuvAzaDbColorInf color;
        // Filled beforehand to show that set_62() discards a book name set earlier.
        color.bookName = "BOOK";
        color.set_62(c.index);
        EXPECT_EQ(color.colorIndex, c.index);
        EXPECT_EQ(color.colorWord, c.word) << c.index;
        EXPECT_TRUE(color.bookName.empty());
    }
    // A dimension description starts with 256, unlike a bare colour, which starts with 7.
    EXPECT_EQ(cmd_dimeparlink().color.colorIndex, 256);
}

TEST_F(RadiusDimensionTest, UnknownFitsAndConvertedDimensionsKeepTheirPlace)
{
    // Any DIMFIT outside 0 to 5 lays the dimension out as 3, with nothing drawn at the origin.
    set(DimVar::DIMFIT, 3);
    radial(TbGePoint3d(10, 0, 0), TbGePoint3d(15, 0, 0));
    const auto asThree = run();
    set(DimVar::DIMFIT, 9);
    // Filled anew so that both layouts start from the same input and differ in DIMFIT alone.
    radial(TbGePoint3d(10, 0, 0), TbGePoint3d(15, 0, 0));
    const auto asNine = run();
    EXPECT_EQ(asNine, asThree);
    for (const std::string& entity : asNine) {
        EXPECT_EQ(entity.find("arrow (0.0000,0.0000)"), std::string::npos) << entity;
        EXPECT_EQ(entity.find("-(0.0000,0.0000)"), std::string::npos) << entity;
    }

    // A radial dimension made as the converters make it has no extension arc: regenerating it in a
    // drawing keeps its chord point.
    TbDbObjectId styleId;
    {
        // The inner scope closes the table before the dimension is regenerated.
        TbDbSymbolTablePointer<TbDbDimStyleTable> table(db.get(), TbDb::kForWrite);
        auto* style = new TbDbDimStyleTableRecord();
        style->setName("RADIAL");
        style->setDimtxsty(db->textstyle());
        ASSERT_EQ(table->add(styleId, style), Kcad::eOk);
        style->close();
    }
    auto* dimension = new TbDbRadialDimension();
    dimension->setDimensionStyle(styleId);
    dimension->setCenter(TbGePoint3d(0, 0, 0));
    // On a circle of radius 10 at 45 degrees, as 10 / sqrt(2) = 7.0710678, with the text halfway
    // along the radius. With two nonzero coordinates, a lost or swapped point would be noticed
    // more easily than on an axis.
    dimension->setChordPoint(TbGePoint3d(7.0710678, 7.0710678, 0));
    dimension->setTextPosition(TbGePoint3d(3.5355339, 3.5355339, 0));
    const TbDbObjectId id = append(dimension);
    TbDbObjectPointer<TbDbRadialDimension> placed(id, TbDb::kForWrite);
    // Regenerating runs the layout on the stored dimension, and the chord point must come back
    // unchanged to within 1e-9.
    ASSERT_EQ(placed->recomputeDimBlock(true), Kcad::eOk);
    EXPECT_NEAR(placed->chordPoint().x, 7.0710678, 1e-9);
    EXPECT_NEAR(placed->chordPoint().y, 7.0710678, 1e-9);
}

} // namespace
