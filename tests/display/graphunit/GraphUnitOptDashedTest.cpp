#include "GraphUnitFixture.h"
#include "display/graphunit/GraphUnitOpt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<double, double>>;
using IntRun = SpaceData::stuDashedLineProperyUnit;

// The fixture's handle and display parameters with a collecting builder (one drawing unit is two
// logic units; x maps to 2x + 1000, y to 2y + 3000).
class DashedTest : public CollectingFixture {
protected:
    // Lines on screen long enough to be dashed: 10000 logic units a drawing unit (the web forms'
    // pieces stay in drawing coordinates).
    void zoomIn() { KvDisplay::GetViewData(m_handle)->m_dDocToLogicScale = 10000.0; }
    static std::vector<std::vector<std::pair<uint32_t, uint32_t>>> runsOf(const IntRun* run)
    {
        std::vector<std::vector<std::pair<uint32_t, uint32_t>>> runs;
        for (; run != nullptr; run = run->pNext) {
            runs.emplace_back();
            for (uint32_t i = 0; i < run->uiNum; ++i)
                runs.back().emplace_back(run->pX[i], run->pY[i]);
        }
        return runs;
    }
    static unsigned kindOf(const SpaceData::stuGraphUnit* unit) { return (unit->uiFlag >> 8) & 0xFF; }
};

void expectPairs(const Pairs& pairs, const Pairs& expected)
{
    ASSERT_EQ(pairs.size(), expected.size());
    for (size_t i = 0; i < pairs.size(); ++i) {
        EXPECT_NEAR(pairs[i].first, expected[i].first, 1e-9) << i;
        EXPECT_NEAR(pairs[i].second, expected[i].second, 1e-9) << i;
    }
}

} // namespace

TEST_F(DashedTest, WebLinesWalkFromTheirLeftEndAndDrawTheirEnds)
{
    zoomIn();
    struct Case {
        const char* name;
        std::vector<double> pattern;
        double x1, y1, x2, y2;
        Pairs expected;
    };
    const Case cases[] = {
        { "dash first", { 0.5, -0.25 }, 0, 0, 1, 0, { { 0, 0 }, { 0.5, 0 }, { 0.75, 0 }, { 1, 0 } } },
        { "gap first", { -0.25, 0.5 }, 0, 0, 1, 0,
            { { 0, 0 }, { 0.25, 0 }, { 0.25, 0 }, { 0.75, 0 }, { 0.75, 0 }, { 1, 0 } } },
        { "right to left", { 0.5, -0.25 }, 1, 0, 0, 0, { { 0, 0 }, { 0.5, 0 }, { 0.75, 0 }, { 1, 0 } } },
        { "falling vertical", { 0.5, -0.25 }, 0, 1, 0, 0, { { 0, 1 }, { 0, 0.5 }, { 0, 0.25 }, { 0, 0 } } },
    };
    for (const Case& c : cases) {
        Pairs pairs;
        EXPECT_TRUE(builder->CreateDashedLine_WebNew(c.x1, c.y1, c.x2, c.y2, &c.pattern, pairs, false)) << c.name;
        SCOPED_TRACE(c.name);
        expectPairs(pairs, c.expected);
    }

    // No repetition allowed: nothing once the line is long enough on screen.
    builder->SetMaxDashedLineNum(0);
    Pairs none;
    const std::vector<double> pattern { 0.5, -0.25 };
    EXPECT_FALSE(builder->CreateDashedLine_WebNew(0, 0, 1, 0, &pattern, none, true));
    EXPECT_TRUE(none.empty());
}

TEST_F(DashedTest, ShortLinesAreWholeOrLeftOutAndPolylinesRestartAtVertices)
{
    // One drawing unit is two logic units here: far below the on-screen threshold.
    const std::vector<double> pattern { 0.5, -0.25 };
    Pairs pairs;
    EXPECT_FALSE(builder->CreateDashedLine_WebNew(0, 0, 1, 0, &pattern, pairs, false));
    EXPECT_TRUE(pairs.empty());
    EXPECT_TRUE(builder->CreateDashedLine_WebNew(0, 0, 1, 0, &pattern, pairs, true));
    expectPairs(pairs, { { 0, 0 }, { 1, 0 } });

    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    pairs.clear();
    EXPECT_FALSE(builder->CreateDashedLines_WebNew({ TbGePoint2d(3, 4) }, minX, minY, maxX, maxY, &pattern, pairs));
    EXPECT_TRUE(pairs.empty());
    EXPECT_EQ(minX, 3.0);
    EXPECT_EQ(maxY, 4.0);

    zoomIn();
    EXPECT_TRUE(builder->CreateDashedLines_WebNew(
        { TbGePoint2d(0, 0), TbGePoint2d(1, 0), TbGePoint2d(1, 1) }, minX, minY, maxX, maxY, &pattern, pairs));
    expectPairs(pairs, { { 0, 0 }, { 0.5, 0 }, { 0.75, 0 }, { 1, 0 }, { 1, 0 }, { 1, 0.5 }, { 1, 0.75 }, { 1, 1 } });
    EXPECT_EQ(minX, 0.0);
    EXPECT_EQ(maxX, 1.0);
    EXPECT_EQ(maxY, 1.0);
}

TEST_F(DashedTest, WebCirclesAndArcsDashOrAskForASolidCurve)
{
    const std::vector<double> zero { 0, 0 };
    const std::vector<double> pattern { 1, -1 };
    Pairs pairs;
    EXPECT_FALSE(builder->CreateDashedCircle_WebNew(TbGePoint3d(0, 0, 0), 10, &zero, pairs));
    builder->SetMaxDashedLineNum(10); // 2 pi 10 / 2 repetitions are more than 10
    EXPECT_FALSE(builder->CreateDashedCircle_WebNew(TbGePoint3d(0, 0, 0), 10, &pattern, pairs));
    EXPECT_FALSE(builder->CreateDashedArc_WebNew(TbGePoint2d(0, 0), 10, 0, 2 * std::numbers::pi, &pattern, pairs));
    EXPECT_TRUE(pairs.empty());
    builder->SetMaxDashedLineNum(3000);
    EXPECT_TRUE(builder->CreateDashedCircle_WebNew(TbGePoint3d(0, 0, 0), 10, &pattern, pairs));
    EXPECT_GT(pairs.size(), 20u);
    EXPECT_EQ(pairs.size() % 2, 0u);
    EXPECT_FALSE(builder->CreateDashedArc_WebNew(
        TbGePoint2d(0, 0), 10, std::numeric_limits<double>::quiet_NaN(), 1, &pattern, pairs));

    // The arc's last chord is its run's last segment: ending inside the long gap, it is drawn up to
    // the end angle, and so is the gap over the chords before it.
    const std::vector<double> longGap { 1, -100 };
    pairs.clear();
    EXPECT_TRUE(builder->CreateDashedArc_WebNew(TbGePoint2d(0, 0), 10, 0, std::numbers::pi / 2, &longGap, pairs));
    ASSERT_GE(pairs.size(), 4u);
    bool reachesEnd = false;
    for (const auto& p : pairs)
        reachesEnd |= std::fabs(p.first) < 1e-9 && std::fabs(p.second - 10) < 1e-9;
    EXPECT_TRUE(reachesEnd);
    EXPECT_NEAR(pairs[0].first, 10, 1e-9);
    EXPECT_NEAR(pairs[0].second, 0, 1e-9);
}

TEST_F(DashedTest, IntegerFormsCarryThePhaseAndCloseRunsAtTheRunSize)
{
    // (0,0)-(1,0)-(1,1) in logic units (1000,3000)-(1002,3000)-(1002,3002), pattern (3, -1) in logic
    // units: the first chord lies in the first dash, the second finishes it and ends in the gap.
    const std::vector<double> pattern { 1.5, -0.5 };
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    SpaceData::stuDashedLinePropery* record = builder->CreateContinueDashedLines(
        { TbGePoint2d(0, 0), TbGePoint2d(1, 0), TbGePoint2d(1, 1) }, minX, minY, maxX, maxY, &pattern);
    ASSERT_NE(record, nullptr);
    const auto runs = runsOf(record->pDashes);
    SpaceData::FreePropDataDashedLine(record);
    ASSERT_EQ(runs.size(), 1u);
    const std::vector<std::pair<uint32_t, uint32_t>> expected { { 1000, 3000 }, { 1002, 3000 }, { 1002, 3000 },
        { 1002, 3001 } };
    EXPECT_EQ(runs[0], expected);
    EXPECT_EQ(minX, 1000.0);
    EXPECT_EQ(maxY, 3002.0);

    // 3000 pieces of two points: one run of 5120 points, then the rest.
    const std::vector<double> fine { 0.5, -0.5 };
    record = builder->CreateContinueDashedLines(
        { TbGePoint2d(0, 0), TbGePoint2d(1000, 0), TbGePoint2d(2000, 0), TbGePoint2d(3000, 0) }, minX, minY, maxX, maxY,
        &fine);
    ASSERT_NE(record, nullptr);
    const auto long_runs = runsOf(record->pDashes);
    SpaceData::FreePropDataDashedLine(record);
    ASSERT_EQ(long_runs.size(), 2u);
    EXPECT_EQ(long_runs[0].size(), 5120u);
    EXPECT_EQ(long_runs[1].size(), 880u);

    EXPECT_EQ(builder->CreateContinueDashedLines({ TbGePoint2d(0, 0) }, minX, minY, maxX, maxY, &pattern), nullptr);
    // Wholly outside the index square.
    EXPECT_EQ(builder->CreateDashedLine(-1e6, 0, -1e6 + 10, 0, &pattern, true, nullptr), nullptr);
    EXPECT_EQ(
        builder->CreateDashedLines({ TbGePoint2d(-1e6, 0), TbGePoint2d(-1e6, 10) }, minX, minY, maxX, maxY, &pattern),
        nullptr);

    // The integer line compares its logic extent with the threshold directly: 2 logic units are short.
    IntRun* last = nullptr;
    record = builder->CreateDashedLine(0, 0, 1, 0, &pattern, true, &last);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(last, record->pDashes);
    EXPECT_EQ(runsOf(record->pDashes)[0].size(), 2u);
    SpaceData::FreePropDataDashedLine(record);
    EXPECT_EQ(builder->CreateDashedLine(0, 0, 1, 0, &pattern, false, &last), nullptr);
}

TEST_F(DashedTest, IntegerCurvesAreDashedChordByChord)
{
    const std::vector<double> pattern { 1, -1 };
    SpaceData::stuDashedLinePropery* circle = builder->CreateDashedCircle(TbGePoint3d(5000, 5000, 0), 100, &pattern);
    SpaceData::stuDashedLinePropery* arc
        = builder->CreateDashedArc(TbGePoint2d(0, 0), 50, 0, std::numbers::pi, &pattern);
    SpaceData::stuDashedLinePropery* ellipse
        = builder->CreateDashedEllipse(TbGePoint2d(5000, 5000), 100, 50, 0.3, &pattern);
    for (SpaceData::stuDashedLinePropery* record : { circle, arc, ellipse }) {
        ASSERT_NE(record, nullptr);
        const auto runs = runsOf(record->pDashes);
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs[0].size() % 2, 0u);
        EXPECT_GT(runs[0].size(), 20u);
        EXPECT_EQ(record->pLines, nullptr);
        SpaceData::FreePropDataDashedLine(record);
    }
    // The arc ends on its end angle (its last chord is the run's last segment): logic (900, 3000).
    arc = builder->CreateDashedArc(TbGePoint2d(0, 0), 50, 0, std::numbers::pi, &pattern);
    const auto runs = runsOf(arc->pDashes);
    SpaceData::FreePropDataDashedLine(arc);
    EXPECT_EQ(runs.back().back(), std::make_pair(900u, 3000u));
}

TEST_F(DashedTest, TemporaryAndThickLineUnits)
{
    builder->TempDrawLines({ TbGePoint2d(0, 0), TbGePoint2d(1, 0), TbGePoint2d(1, 1) });
    builder->ThickLine(TbGePoint2d(0, 0), TbGePoint2d(1, 1), 0.25);
    builder->ThickLines({ TbGePoint2d(0, 0), TbGePoint2d(1, 0) }, 0.5);
    builder->ThicksLine(TbGePoint2d(0, 0), TbGePoint2d(2, 0), TbGePoint2d(2, 1), TbGePoint2d(0, 1));
    ASSERT_EQ(builder->units.size(), 4u);
    EXPECT_EQ(kindOf(builder->units[0]), 0x30u);
    const auto* temp = static_cast<SpaceData::stuTempDrawLinesPropery*>(builder->units[0]->pProperty);
    EXPECT_EQ(temp->pGraphProperty, &m_param.lineProperty);
    const std::vector<std::pair<uint32_t, uint32_t>> polyline { { 1000, 3000 }, { 1002, 3000 }, { 1002, 3002 } };
    EXPECT_EQ(runsOf(temp->pPoints)[0], polyline);

    EXPECT_EQ(kindOf(builder->units[1]), 0x0Eu);
    EXPECT_EQ(static_cast<SpaceData::stuThickLinePropery*>(builder->units[1]->pProperty)->dWidth, 0.5);
    EXPECT_EQ(kindOf(builder->units[2]), 0x0Fu);
    const auto* thick = static_cast<SpaceData::stuThickLinesPropery*>(builder->units[2]->pProperty);
    EXPECT_EQ(thick->dWidth, 1.0);
    EXPECT_EQ(runsOf(thick->pPoints)[0].size(), 2u);
    EXPECT_EQ(kindOf(builder->units[3]), 0x11u);
    const auto* quad = static_cast<SpaceData::stuThicksLinePropery*>(builder->units[3]->pProperty);
    EXPECT_EQ(quad->ptC[0], 1004.0);
    EXPECT_EQ(quad->ptC[1], 3002.0);
    EXPECT_EQ(quad->ptD[0], 1000.0);
    EXPECT_EQ(builder->units[3]->fWidth, 4.0f);

    // Nothing for fewer than two points; a unit the store refuses (its box is not finite) takes its
    // runs with it.
    const double inf = std::numeric_limits<double>::infinity();
    builder->TempDrawLines({ TbGePoint2d(0, 0) });
    builder->TempDrawLines({ TbGePoint2d(0, 0), TbGePoint2d(1, 0), TbGePoint2d(inf, 0) });
    builder->ThickLines({ TbGePoint2d(0, 0), TbGePoint2d(1, 0), TbGePoint2d(inf, 0) }, 1.0);
    EXPECT_EQ(builder->units.size(), 4u);
}

TEST_F(DashedTest, DashesAreDrawnFromTheThresholdOn)
{
    EXPECT_FALSE(builder->TestCurrentIsDrawDashedLine(1.0));
    m_param.vecDashPattern = { 1, -1 };
    m_param.dMaxGap = 2048.0; // times 2 logic units: exactly the threshold
    EXPECT_TRUE(builder->TestCurrentIsDrawDashedLine(1.0));
    EXPECT_FALSE(builder->TestCurrentIsDrawDashedLine(0.999));
    m_param.vecDashPattern.clear();
    m_param.vecComplexUnits.resize(2);
    EXPECT_TRUE(builder->TestCurrentIsDrawDashedLine(1.0));
}
