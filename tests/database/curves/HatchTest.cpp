#include "RecordingFiler.h"

#include "database/core/KvArx.h"
#include "database/curves/TbDbHatch.h"
#include "geometry/facade/TbGeCircArc2d.h"
#include "geometry/facade/TbGeLineSeg2d.h"
#include "geometry/facade/TbGeVector2d.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class HatchTest : public ::testing::Test {
protected:
    void SetUp() override { Kv::InitArx(); }
    void TearDown() override { Kv::UnInitArx(); }
};

TbArray<TbGePoint2d> triangle()
{
    TbArray<TbGePoint2d> points;
    points.append(TbGePoint2d(0, 0));
    points.append(TbGePoint2d(1, 0));
    points.append(TbGePoint2d(0, 1));
    return points;
}

template <class T> TbArray<T> arrayOf(std::initializer_list<T> values)
{
    TbArray<T> out;
    for (const T& value : values)
        out.append(value);
    return out;
}

std::vector<double> valuesOf(const TbArray<double>& values)
{
    std::vector<double> out;
    for (int i = 0; i < values.length(); ++i)
        out.push_back(values[i]);
    return out;
}

// A hatch with one pattern line of two dashes, a polyline loop of three vertices, an edge loop of a
// line and a clockwise arc, two gradient colours and two values.
void fillHatch(TbDbHatch& hatch)
{
    hatch.setPattern(2, "ANSI31");
    hatch.setHatchStyle(2);
    hatch.setHatchObjectType(1);
    hatch.setGradient(1, "LINEAR");
    hatch.setPatternAngle(0.5);
    hatch.setPatternScale(2);
    hatch.setPatternSpace(3);
    hatch.setPatternDouble(true);
    hatch.setGradientAngle(0.25);
    hatch.setShadeTintValue(0.75);
    hatch.setGradientShift(0.125);
    hatch.addPatternDefinition(0.5, 1, 2, 3, 4, arrayOf<double>({ 5, -6 }));
    hatch.appendLoop(1, triangle(), arrayOf<double>({ 0.5, 0, 0 }));
    TbArray<TbGeCurve2d*> curves;
    curves.append(new TbGeLineSeg2d(TbGePoint2d(0, 0), TbGePoint2d(4, 0)));
    curves.append(new TbGeCircArc2d(TbGePoint2d(2, 0), 2, 0, 3, TbGeVector2d::kXAxis, true));
    hatch.appendLoop(16, curves, arrayOf<int>({ 1, 2 }));
    TbCmColor red;
    red.value = 0x03FF0000;
    hatch.setGradientColors(arrayOf<TbCmColor>({ red, TbCmColor() }), arrayOf<double>({ 0, 1 }));
    hatch.setPixelSize(4);
    hatch.setMaterialFile("stone.mat");
    hatch.setElevation(1.5);
}

} // namespace

TEST_F(HatchTest, ANewHatchIsSolidWithItsDefaults)
{
    TbDbHatch hatch;
    EXPECT_EQ(hatch.patternName(), "SOLID");
    EXPECT_TRUE(hatch.isSolid());
    EXPECT_EQ(hatch.patternType(), TbDbHatch::kPreDefined);
    EXPECT_EQ(hatch.patternScale(), 1.0);
    EXPECT_EQ(hatch.patternSpace(), 1.0);
    EXPECT_EQ(hatch.patternAngle(), 0.0);
    EXPECT_EQ(hatch.pixelSize(), 2.0);
    EXPECT_EQ(hatch.hatchStyle(), TbDbHatch::kNormal);
    EXPECT_EQ(hatch.hatchObjectType(), TbDbHatch::kHatchObject);
    EXPECT_TRUE(hatch.isHatch());
    EXPECT_FALSE(hatch.isGradient());
    EXPECT_EQ(hatch.numLoops(), 0);
    EXPECT_EQ(hatch.numPatternDefinitions(), 0);
    EXPECT_FALSE(hatch.patternDouble());
    EXPECT_FALSE(hatch.getGradientOneColorMode());
    EXPECT_EQ(hatch.gradientName(), "");
    EXPECT_EQ(hatch.materialFile(), "");

    TbRxClass* cls = TbDbHatch::desc();
    EXPECT_EQ(cls->DXF0(), "HATCH");
    EXPECT_EQ(cls->GetFileId(), 47);
    std::unique_ptr<TbRxObject> made(cls->create());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->isA(), cls);
}

TEST_F(HatchTest, LoopsKeepOneBulgePerVertexAndTheirKind)
{
    TbDbHatch hatch;
    EXPECT_EQ(hatch.appendLoop(1, TbArray<TbGePoint2d>(), arrayOf<double>({ 0.5 })), Kcad::eInvalidInput);
    EXPECT_EQ(hatch.appendLoop(0, triangle(), arrayOf<double>({ 0.5 })), Kcad::eOk);
    EXPECT_EQ(hatch.appendLoop(1, triangle(), arrayOf<double>({ 1, 2, 3, 4, 5 })), Kcad::eOk);

    TbArray<TbGeCurve2d*> curves;
    TbArray<int> edgeTypes;
    EXPECT_EQ(hatch.appendLoop(2, curves, edgeTypes), Kcad::eInvalidInput);
    auto* segment = new TbGeLineSeg2d(TbGePoint2d(0, 0), TbGePoint2d(1, 1));
    curves.append(segment);
    EXPECT_EQ(hatch.appendLoop(2, curves, edgeTypes), Kcad::eInvalidInput) << "one edge type per curve";
    edgeTypes.append(5);
    EXPECT_EQ(hatch.appendLoop(2, curves, edgeTypes), Kcad::eInvalidInput) << "a type without curve data";
    edgeTypes[0] = 1;
    EXPECT_EQ(hatch.appendLoop(3, curves, edgeTypes), Kcad::eOk);

    ASSERT_EQ(hatch.numLoops(), 3);
    EXPECT_EQ(hatch.loopTypeAt(0), 2) << "a polyline loop gets the polyline bit";
    EXPECT_EQ(hatch.loopTypeAt(2), 1) << "an edge loop loses it";
    EXPECT_EQ(hatch.loopTypeAt(3), 0);

    int type = -1;
    TbArray<TbGePoint2d> points;
    TbArray<double> bulges;
    ASSERT_EQ(hatch.getLoopAt(0, type, points, bulges), Kcad::eOk);
    EXPECT_EQ(points.length(), 3);
    EXPECT_EQ(valuesOf(bulges), (std::vector<double> { 0.5, 0, 0 }));
    ASSERT_EQ(hatch.getLoopAt(1, type, points, bulges), Kcad::eOk);
    EXPECT_EQ(valuesOf(bulges), (std::vector<double> { 1, 2, 3 }));

    // Another kind or no loop at all: 2, arrays untouched.
    TbArray<TbGeCurve2d*> held;
    TbArray<int> heldTypes;
    for (const int index : { 2, -1, 3 }) {
        EXPECT_EQ(hatch.getLoopAt(index, type, points, bulges), 2) << index;
        EXPECT_EQ(points.length(), 3) << index;
    }
    for (const int index : { 0, -1, 3 })
        EXPECT_EQ(hatch.getLoopAt(index, type, held, heldTypes), 2) << index;
    EXPECT_EQ(held.length(), 0);
    ASSERT_EQ(hatch.getLoopAt(2, type, held, heldTypes), Kcad::eOk);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(held[0], segment) << "the hatch owns the curves it took over";

    // Replacing: checks first, then the index; a refused call leaves the curves to the caller.
    TbArray<TbGeCurve2d*> more;
    more.append(new TbGeLineSeg2d(TbGePoint2d(2, 2), TbGePoint2d(3, 3)));
    EXPECT_EQ(hatch.setLoopAt(7, 0, more, arrayOf<int>({ 1 })), 2);
    EXPECT_EQ(hatch.setLoopAt(-1, 0, triangle(), bulges), 2);
    EXPECT_EQ(hatch.setLoopAt(0, 0, TbArray<TbGePoint2d>(), bulges), Kcad::eInvalidInput);
    EXPECT_EQ(hatch.setLoopAt(0, 16, more, arrayOf<int>({ 1 })), Kcad::eOk);
    EXPECT_EQ(hatch.loopTypeAt(0), 16);
    EXPECT_EQ(hatch.setLoopAt(2, 0, triangle(), TbArray<double>()), Kcad::eOk) << "the segment is freed";
    EXPECT_EQ(hatch.loopTypeAt(2), 2);

    EXPECT_EQ(hatch.removeLoopAt(3), 2);
    EXPECT_EQ(hatch.removeLoopAt(0), Kcad::eOk);
    EXPECT_EQ(hatch.numLoops(), 2);
    EXPECT_EQ(hatch.removeAllLoop(), Kcad::eOk);
    EXPECT_EQ(hatch.numLoops(), 0);
}

TEST_F(HatchTest, PatternLinesGradientAndSolidNames)
{
    TbDbHatch hatch;
    hatch.addPatternDefinition(0.1, 0.2, 0.3, 0.4, 0.5, arrayOf<double>({ 0.1, -0.2 }));
    double angle = 0, baseX = 0, baseY = 0, offsetX = 0, offsetY = 0;
    TbArray<double> out = arrayOf<double>({ 7, 8 });
    ASSERT_EQ(hatch.getPatternDefinitionAt(0, angle, baseX, baseY, offsetX, offsetY, out), Kcad::eOk);
    EXPECT_EQ(angle, double(0.1f));
    EXPECT_EQ(offsetY, double(0.5f));
    EXPECT_EQ(valuesOf(out), (std::vector<double> { 7, 8, double(0.1f), double(-0.2f) })) << "appended";
    EXPECT_EQ(hatch.getPatternDefinitionAt(-1, angle, baseX, baseY, offsetX, offsetY, out), Kcad::eInvalidInput);
    EXPECT_EQ(hatch.getPatternDefinitionAt(1, angle, baseX, baseY, offsetX, offsetY, out), Kcad::eInvalidInput);

    hatch.setPatternAngle(0.7);
    hatch.ScalePattern(2);
    TbArray<double> scaled;
    hatch.getPatternDefinitionAt(0, angle, baseX, baseY, offsetX, offsetY, scaled);
    EXPECT_EQ(angle, double(0.1f));
    EXPECT_EQ(baseX, double(0.2f * 2));
    EXPECT_EQ(offsetY, double(0.5f * 2));
    EXPECT_EQ(valuesOf(scaled), (std::vector<double> { double(0.1f * 2), double(-0.2f * 2) }));
    EXPECT_EQ(hatch.patternAngle(), double(0.7f));
    EXPECT_EQ(hatch.patternScale(), 1.0);
    EXPECT_EQ(hatch.clearPatternDefinition(), Kcad::eOk);
    EXPECT_EQ(hatch.numPatternDefinitions(), 0);

    for (const char* name : { "SOLID", "solid", "SoLiDxyz" }) {
        hatch.setPattern(1, name);
        EXPECT_TRUE(hatch.isSolid()) << name;
    }
    for (const char* name : { "SOL", "ANSI31", "" }) {
        hatch.setPattern(1, name);
        EXPECT_FALSE(hatch.isSolid()) << name;
    }
    hatch.setPattern(1, nullptr);
    EXPECT_EQ(hatch.patternName(), "");

    hatch.setGradientColors(arrayOf<TbCmColor>({ TbCmColor(), TbCmColor() }), arrayOf<double>({ 0, 0.1, 1 }));
    TbArray<TbCmColor> colours;
    TbArray<double> values = arrayOf<double>({ 9 });
    hatch.getGradientColors(colours, values);
    EXPECT_EQ(colours.length(), 2);
    EXPECT_EQ(valuesOf(values), (std::vector<double> { 0, double(0.1f), 1 }));
    unsigned count = 0;
    TbCmColor* rawColours = nullptr;
    double* rawValues = nullptr;
    TbCmColor colour;
    EXPECT_EQ(hatch.getGradientColors(count, rawColours, rawValues), 20050);
    EXPECT_EQ(hatch.setGradientColors(count, rawColours, rawValues), 20050);
    EXPECT_EQ(hatch.evaluateGradientColorAt(0.5, colour), 20050);
}

// The record value by value: the packed types, pattern, gradient, definition lines, loops ended by
// 3, pixel size, colours, values, material file and, from entity file version 2 on, the elevation.
TEST_F(HatchTest, RecordFieldsInOrder)
{
    TbDbHatch hatch;
    fillHatch(hatch);
    const std::vector<std::string> fields = { "Int8 90", "StringVar ANSI31", "Real 0.5", "Real 2", "Real 3", "Int8 1",
        "StringVar LINEAR", "Real 0.25", "Real 0.75", "Real 0.125", "Int16 1", "Real 0.5", "Real 1", "Real 2",
        "Real 3", "Real 4", "Int16 2", "Real 5", "Real -6",
        // the polyline loop
        "Int8 1", "Int8 3", "Int32 3", "Point2d 0 0", "Real 0.5", "Point2d 1 0", "Real 0", "Point2d 0 1", "Real 0",
        // the edge loop: a line and a clockwise arc
        "Int8 2", "Int8 16", "Int32 2", "Int8 1", "Point2d 0 0", "Point2d 4 0", "Int8 2", "Point2d 2 0", "Real 2",
        "Real 0", "Real 3", "Int8 1",
        // the end of the loops, pixel size, colours, values, material file
        "Int8 3", "Real 4", "Int8 2", "Color", "Color", "Int8 2", "Real 0", "Real 1", "StringVar stone.mat" };
    for (const int version : { 1, 2 }) {
        SCOPED_TRACE(version);
        RecordingFiler filer(version);
        ASSERT_EQ(hatch.hatchImp()->dwgOutFields(&filer), Kcad::eOk);
        std::vector<std::string> expected = fields;
        if (version > 1)
            expected.push_back("Double 1.5");
        EXPECT_EQ(filer.calls, expected);

        filer.seek(0, 0);
        TbDbHatch read;
        ASSERT_EQ(read.hatchImp()->dwgInFields(&filer), Kcad::eOk);
        EXPECT_EQ(read.patternType(), 2);
        EXPECT_EQ(read.hatchStyle(), 2);
        EXPECT_EQ(read.hatchObjectType(), 1);
        EXPECT_EQ(read.gradientType(), 1);
        EXPECT_TRUE(read.patternDouble());
        EXPECT_EQ(read.numLoops(), 2);
        EXPECT_EQ(read.materialFile(), "stone.mat");
        EXPECT_EQ(read.elevation(), version > 1 ? 1.5 : 0.0);
    }

    // Without loops the end byte follows the definition lines.
    TbDbHatch empty;
    RecordingFiler filer;
    ASSERT_EQ(empty.hatchImp()->dwgOutFields(&filer), Kcad::eOk);
    ASSERT_GT(filer.calls.size(), 12u);
    EXPECT_EQ(filer.calls[10], "Int16 0");
    EXPECT_EQ(filer.calls[11], "Int8 3");
}
