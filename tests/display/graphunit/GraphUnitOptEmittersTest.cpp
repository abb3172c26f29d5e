#include "GraphUnitFixture.h"
#include "database/gi/KvTDashedLine.h"
#include "display/graphunit/CTempSetDisplayParamColor.h"
#include "display/graphunit/GraphUnitOpt.h"
#include "display/vertex/KvVBOObject.h"
#include "foundation/KernelData.h"
#include "foundation/KvTmpGraphUnitCount.h"
#include "tests/support/VertexDataTestSupport.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

namespace {

// The fixture's handle (one drawing unit is two logic units) with a collecting builder.
class EmitterTest : public CollectingFixture {
protected:
    // The vertex objects of unit i, head first.
    std::vector<KvVBOObject*> objectsOf(size_t i) const
    {
        return vertexObjectsOf(builder->units.at(i));
    }
    // Layout of unit i's head object and its vertex count; a simplified line answers the line
    // layout and its slot's vertices.
    std::pair<int, size_t> headOf(size_t i) const
    {
        if (const auto* slot = simplifiedLineOf(builder->units.at(i)))
            return { 4, KvVBOObject::blockVertexCount(slot) };
        KvVBOObject* head = objectsOf(i).front();
        return { head->GetType(), head->DocVertices().size() };
    }
};

} // namespace

TEST_F(EmitterTest, PointsLinesAndPolylinesMakeOneUnitEach)
{
    builder->Point(TbGePoint3d(1, 2, 3));
    builder->Line(TbGePoint3d(0, 0, 0), TbGePoint3d(10, 5, 0));
    builder->Lines({ TbGePoint2d(0, 0) }, false, false);
    builder->Lines({ TbGePoint2d(0, 0), TbGePoint2d(1, 1) }, false, false);
    builder->Lines3d_VBO({ TbGePoint3d(0, 0, 1), TbGePoint3d(1, 0, 2), TbGePoint3d(1, 1, 3) }, false, false);
    ASSERT_EQ(builder->units.size(), 4u);
    EXPECT_EQ(headOf(0), std::make_pair(7, size_t(1)));
    EXPECT_EQ(objectsOf(0)[0]->DocVertices()[0].z, 0.0);
    EXPECT_EQ(headOf(1), std::make_pair(4, size_t(2)));
    EXPECT_NE(simplifiedLineOf(builder->units[1]), nullptr); // a solid line keeps a pool slot only
    EXPECT_EQ(headOf(2), std::make_pair(4, size_t(2)));
    EXPECT_EQ(headOf(3), std::make_pair(4, size_t(3)));
    EXPECT_EQ(objectsOf(3)[0]->DocVertices()[2].z, 3.0);
    // The unit box of the line in the logic frame: (1000, 3000) to (1020, 3010).
    EXPECT_EQ(builder->units[1]->dX, 1000.0);
    EXPECT_EQ(builder->units[1]->fWidth, 20.0f);

    // Nothing while the line property is not shown.
    m_param.lineProperty.dwVisible = 0;
    builder->Point(TbGePoint3d(1, 2, 3));
    builder->circle(TbGePoint3d(0, 0, 0), 1);
    EXPECT_EQ(builder->units.size(), 4u);
}

TEST_F(EmitterTest, LinesAreCountedAndDroppedBeyondTheBudget)
{
    KvTmpGraphUnitCount counting;
    KernelData::Instance()->m_lineVboCount = 3499999;
    builder->Line(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0)); // the 3,500,000th
    builder->Line(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0));
    EXPECT_EQ(builder->units.size(), 1u);
    EXPECT_EQ(KernelData::Instance()->m_lineVboCount, 3500000);

    KernelData::Instance()->m_lineVboCount = 0;
    m_param.lineProperty.dwVisible = 0;
    builder->Line(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0));
    EXPECT_EQ(builder->units.size(), 1u);
    EXPECT_EQ(KernelData::Instance()->m_lineVboCount, 1);
}

TEST_F(EmitterTest, LinetypesDashFromTheThresholdOn)
{
    m_param.vecDashPattern = { 100, -100 };
    m_param.dMaxGap = 2047.95; // 4095.9 logic units
    builder->Line(TbGePoint3d(0, 0, 0), TbGePoint3d(10000, 0, 0));
    m_param.dMaxGap = 2048.0; // 4096
    builder->Line(TbGePoint3d(0, 0, 0), TbGePoint3d(10000, 0, 0));
    ASSERT_EQ(builder->units.size(), 2u);
    EXPECT_EQ(headOf(0).second, 2u);
    EXPECT_EQ(headOf(1), std::make_pair(4, size_t(102))); // 50 dashes and the last piece

    // A circle: the simple pattern dashes it; complex units whose text gap is 0.31 of its
    // circumference draw it solid (a strip); a zero pattern whose dash builder fails draws it solid.
    const double r = 1000;
    const double circumference = 2 * std::numbers::pi * r;
    builder->circle(TbGePoint3d(0, 0, 0), r);
    m_param.vecDashPattern.clear();
    Kv::stuComplexLineTypeUnit dash;
    dash.dLength = 100;
    Kv::stuComplexLineTypeUnit gap;
    gap.dLength = -100;
    m_param.vecComplexUnits = { dash, gap };
    m_param.dMaxTextGap = 0.31 * circumference;
    builder->circle(TbGePoint3d(0, 0, 0), r);
    m_param.dMaxTextGap = 0.29 * circumference;
    builder->circle(TbGePoint3d(0, 0, 0), r);
    m_param.vecComplexUnits.clear();
    m_param.vecDashPattern = { 0, 0 };
    builder->circle(TbGePoint3d(0, 0, 0), r);
    ASSERT_EQ(builder->units.size(), 6u);
    EXPECT_EQ(objectsOf(2)[0]->GetType(), 4);
    EXPECT_GT(objectsOf(2)[0]->DocVertices().size(), 2u);
    EXPECT_EQ(objectsOf(2)[0]->DocVertices().size() % 2, 0u);
    const size_t solidCount = objectsOf(3)[0]->DocVertices().size(); // one strip through the walk
    EXPECT_EQ(objectsOf(5)[0]->DocVertices().size(), solidCount);
    EXPECT_NE(objectsOf(4)[0]->DocVertices().size(), solidCount);
}

TEST_F(EmitterTest, DegenerateCurvesMakeNothing)
{
    builder->Ellipse(TbGePoint2d(0, 0), 10, 1e-11, 0);
    builder->Arc(TbGePoint3d(0, 0, 0), -1, 0, 1);
    EXPECT_TRUE(builder->units.empty());
    builder->Ellipse(TbGePoint2d(0, 0), 10, 5, 0.5);
    builder->Arc(TbGePoint3d(0, 0, 0), 10, 0, std::numbers::pi / 2);
    ASSERT_EQ(builder->units.size(), 2u);
    // The quarter arc's box runs from the centre to the radius on both axes: 20 logic units.
    EXPECT_EQ(builder->units[1]->dX, 1000.0);
    EXPECT_NEAR(builder->units[1]->fWidth, 20.0f, 1e-4);
    EXPECT_NEAR(builder->units[1]->fHeight, 20.0f, 1e-4);
}

TEST_F(EmitterTest, ATemporaryColourIsFixedAndPutBack)
{
    const uint32_t layerColour = 0x00445566;
    m_param.ucColorMode = 1;
    m_param.lineProperty.pdwColor = &layerColour;
    {
        CTempSetDisplayParamColor fixed(&m_param, 0xFF112233);
        EXPECT_EQ(m_param.ucColorMode, 3);
        EXPECT_EQ(*m_param.lineProperty.pdwColor, 0x00112233u);
    }
    EXPECT_EQ(m_param.ucColorMode, 1);
    EXPECT_EQ(m_param.lineProperty.pdwColor, &layerColour);
}

TEST_F(EmitterTest, PatternLinesArePackedInChunksFromTheirLeftEnds)
{
    std::vector<Kv::stuLineSeg> lines;
    for (int i = 0; i < 2561; ++i)
        lines.push_back({ 10.0, double(i), 0.0, double(i) + 0.5 });
    builder->PatternFill(0, 0, 10, 2561, lines);
    builder->PatternFill(0, 0, 10, 10, {});
    ASSERT_EQ(builder->units.size(), 1u);
    EXPECT_NE(builder->units[0]->uiFlag & SpaceData::kFlagOpenGLOption, 0u);
    const auto objects = objectsOf(0);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->DocVertices().size(), 5120u);
    EXPECT_EQ(objects[1]->DocVertices().size(), 2u);
    EXPECT_EQ(objects[0]->DocVertices()[0].x, 0.0);
    EXPECT_EQ(objects[0]->DocVertices()[0].y, 0.5);
    EXPECT_EQ(objects[0]->DocVertices()[1].x, 10.0);
    EXPECT_EQ(objects[1]->DocVertices()[0].y, 2560.5);
}
