#include "database/core/KvArx.h"
#include "database/curves/TbDbHatch.h"
#include "geometry/facade/TbGeLineSeg2d.h"

#include <gtest/gtest.h>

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

} // namespace

TEST_F(HatchTest, LoopsAreStoredByTheirKindAndRefusedWhenEmptyOrUneven)
{
    TbDbHatch hatch;
    EXPECT_TRUE(hatch.isSolid());
    EXPECT_EQ(hatch.numLoops(), 0);

    TbArray<double> bulges;
    bulges.append(0.5);
    EXPECT_EQ(hatch.appendLoop(1, TbArray<TbGePoint2d>(), bulges), Kcad::eInvalidInput);
    EXPECT_EQ(hatch.appendLoop(1, triangle(), bulges), Kcad::eOk);

    TbArray<TbGeCurve2d*> curves;
    TbArray<int> edgeTypes;
    EXPECT_EQ(hatch.appendLoop(2, curves, edgeTypes), Kcad::eInvalidInput);
    auto* segment = new TbGeLineSeg2d(TbGePoint2d(0, 0), TbGePoint2d(1, 1));
    curves.append(segment);
    EXPECT_EQ(hatch.appendLoop(2, curves, edgeTypes), Kcad::eInvalidInput) << "one edge type per curve";
    edgeTypes.append(1);
    EXPECT_EQ(hatch.appendLoop(2 | 16, curves, edgeTypes), Kcad::eOk);

    ASSERT_EQ(hatch.numLoops(), 2);
    EXPECT_EQ(hatch.loopTypeAt(0), 1 | 2);
    EXPECT_EQ(hatch.loopTypeAt(1), 16) << "an edge loop has no polyline bit";
    EXPECT_EQ(hatch.loopTypeAt(2), 0);

    int type = 0;
    TbArray<TbGePoint2d> points;
    TbArray<double> loopBulges;
    ASSERT_EQ(hatch.getLoopAt(0, type, points, loopBulges), Kcad::eOk);
    EXPECT_EQ(points.length(), 3);
    EXPECT_EQ(loopBulges.length(), 1) << "a shorter bulge list keeps its length";
    EXPECT_EQ(hatch.getLoopAt(1, type, points, loopBulges), Kcad::eInvalidInput);
    TbArray<TbGeCurve2d*> held;
    TbArray<int> heldTypes;
    ASSERT_EQ(hatch.getLoopAt(1, type, held, heldTypes), Kcad::eOk);
    EXPECT_EQ(held[0], segment) << "the hatch owns the curves it took over";
    EXPECT_EQ(hatch.getLoopAt(5, type, held, heldTypes), Kcad::eInvalidIndex);
}

TEST_F(HatchTest, DefinitionLinesAreSinglePrecisionAndSolidIsByName)
{
    TbDbHatch hatch;
    TbArray<double> dashes;
    dashes.append(0.1);
    hatch.addPatternDefinition(0.1, 0.2, 0.3, 0.4, 0.5, dashes);
    double angle = 0, baseX = 0, baseY = 0, offsetX = 0, offsetY = 0;
    TbArray<double> out;
    ASSERT_EQ(hatch.getPatternDefinitionAt(0, angle, baseX, baseY, offsetX, offsetY, out), Kcad::eOk);
    EXPECT_EQ(angle, double(0.1f));
    EXPECT_EQ(offsetY, double(0.5f));
    ASSERT_EQ(out.length(), 1);
    EXPECT_EQ(out[0], double(0.1f));
    EXPECT_EQ(hatch.getPatternDefinitionAt(1, angle, baseX, baseY, offsetX, offsetY, out), Kcad::eInvalidIndex);

    for (const char* name : { "SOLID", "solid", "Solid2" }) {
        hatch.setPattern(1, name);
        EXPECT_TRUE(hatch.isSolid()) << name;
    }
    for (const char* name : { "SOLI", "ANSI31", "" }) {
        hatch.setPattern(1, name);
        EXPECT_FALSE(hatch.isSolid()) << name;
    }
}
