/*
 * Checks how a dash pattern is walked along a segment: positive lengths draw, negative ones leave
 * gaps, and the pieces are compared by coordinates. The plain calculators start at the first
 * entry, while the phased ones take an entry index and a consumed length by reference and leave
 * them ready for the next segment. The complex forms also place shapes, which come back as linked
 * chains that the test has to free. Their fixture puts a registry with one known stroke into the
 * shared KernelData, so the position and angle of a placed shape can be read from its first two
 * points.
 */
#include "GraphUnitFixture.h"
#include "database/text/KvShxFilesManage.h"
#include "display/graphunit/KvPointRuns.h"
#include "display/graphunit/KvTComplexDashedLine.h"
#include "foundation/KernelData.h"
#include "foundation/KvTmpGraphUnitCount.h"
#include "geometry/facade/TbGeMatrix2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using Pieces = std::vector<Kv::stuLineSeg>;
using Units = std::vector<Kv::stuComplexLineTypeUnit>;
using Web = SpaceData::stuUnitDoubleArray;

// Pieces along the x axis as (start x, end x); every piece must lie on y = 0.
std::vector<std::pair<double, double>> alongX(const Pieces& pieces)
{
    std::vector<std::pair<double, double>> xs;
    for (const Kv::stuLineSeg& p : pieces) {
        // The result keeps only x, so y has to be checked here. The pairs keep the walking
        // direction: a segment walked from right to left gives a start greater than its end.
        EXPECT_EQ(p.dStartY, 0.0);
        EXPECT_EQ(p.dEndY, 0.0);
        xs.emplace_back(p.dStartX, p.dEndX);
    }
    return xs;
}

void expectAlongX(const Pieces& pieces, const std::vector<std::pair<double, double>>& expected)
{
    const auto xs = alongX(pieces);
    // A failed ASSERT leaves only this helper, before the index loop could run past the shorter
    // list; the calling test goes on.
    ASSERT_EQ(xs.size(), expected.size());
    for (size_t i = 0; i < xs.size(); ++i) {
        EXPECT_NEAR(xs[i].first, expected[i].first, 1e-9) << i;
        EXPECT_NEAR(xs[i].second, expected[i].second, 1e-9) << i;
    }
}

// Kind 1 takes a signed length, dash or gap, and kind 3 takes a shape number and is used with
// length 0. Font id 2 is the one that ShapeRegistry has a name for.
Kv::stuComplexLineTypeUnit unit(int kind, double length, int shape = 0)
{
    Kv::stuComplexLineTypeUnit u;
    u.iKind = kind;
    u.dLength = length;
    u.iShapeNumber = shape;
    u.llFontId = 2;
    u.iRelativeRotation = 0;
    return u;
}

} // namespace

TEST(DashCalculators, WalkWithoutPhaseDrawsDashesEndsAndKeptDots)
{
    Pieces out;
    EXPECT_TRUE(KvT::CalcDashedLine(0, 0, 10, 0, std::vector<double> { 1, -1 }, out, false, 1.0));
    // The pattern repeats every 2 units, so dashes start at 0, 2, 4, 6 and 8. The last gap, 9 to
    // 10, adds nothing because the ends are not kept.
    expectAlongX(out, { { 0, 1 }, { 2, 3 }, { 4, 5 }, { 6, 7 }, { 8, 9 } });

    // With kept ends the final gap gets a piece of the dot length min(10, 2) / 100 at the end.
    out.clear();
    KvT::CalcDashedLine(0, 0, 10, 0, std::vector<double> { 1, -1 }, out, true, 1.0);
    // Five dashes and the end piece. The smaller of 10 and 2 gives a dot length of 0.02, so the
    // piece starts at 10 - 0.02 = 9.98.
    ASSERT_EQ(out.size(), 6u);
    EXPECT_NEAR(out.back().dStartX, 9.98, 1e-12);
    EXPECT_EQ(out.back().dEndX, 10.0);

    // Landing exactly on the end reaches it: the last dash ends at the end.
    out.clear();
    KvT::CalcDashedLine(0, 0, 5, 0, std::vector<double> { 2, -1 }, out, false, 1.0);
    expectAlongX(out, { { 0, 2 }, { 3, 5 } });

    // The scale applies to the steps; a right-to-left segment is walked from its start.
    out.clear();
    KvT::CalcDashedLine(10, 0, 0, 0, std::vector<double> { 1, -1 }, out, false, 2.0);
    // Scaled by 2, the dash and the gap are both 2 long: 10 to 8 is drawn, 8 to 6 is left out, and
    // the last dash reaches 0 exactly.
    expectAlongX(out, { { 10, 8 }, { 6, 4 }, { 2, 0 } });

    // A dot draws only at the kept start (here every repetition's first entry), never inside.
    out.clear();
    TbArray<double> dots;
    dots.append(1).append(-1).append(0).append(-1);
    KvT::CalcDashedLine(0, 0, 10, 0, dots, out, false);
    // The period is 1 + 1 + 0 + 1 = 3, so dashes start at 0, 3, 6 and 9. The zero entry falls at
    // 2, 5 and 8 and leaves no piece there.
    expectAlongX(out, { { 0, 1 }, { 3, 4 }, { 6, 7 }, { 9, 10 } });
    out.clear();
    TbArray<double> leadingDot;
    leadingDot.append(0).append(-1).append(1).append(-1);
    KvT::CalcDashedLine(0, 0, 10, 0, leadingDot, out, true);
    int zeroLength = 0;
    // Only pieces whose two x values coincide are counted, so the dashes and an end piece with
    // some length do not disturb the count.
    for (const Kv::stuLineSeg& p : out)
        zeroLength += p.dStartX == p.dEndX ? 1 : 0;
    EXPECT_EQ(zeroLength, 4); // at 0, 3, 6 and 9
}

TEST(DashCalculators, DegenerateInputDrawsTheSegmentWhole)
{
    struct Case {
        const char* name;
        std::vector<double> pattern;
        double x2;
        double y2;
    };
    // Each case meets a different condition for giving up the walk. For the repetitions, 6002 / 2
    // = 3001, one more than the 3000 that the step limit test still walks.
    const Case cases[] = {
        { "one entry", { 1 }, 10, 0 },
        { "zero sum", { 0, 0 }, 10, 0 },
        { "tiny segment", { 0.00001, -0.00001 }, 0.00005, 0.00003 },
        { "3001 repetitions", { 1, -1 }, 6002, 0 },
        { "first entry as long as the segment", { 10, -1 }, 10, 0 },
    };
    for (const Case& c : cases) {
        Pieces out;
        KvT::CalcDashedLine(0, 0, c.x2, c.y2, c.pattern, out, false, 1.0);
        ASSERT_EQ(out.size(), 1u) << c.name;
        EXPECT_EQ(out[0].dEndX, c.x2) << c.name;
        EXPECT_EQ(out[0].dEndY, c.y2) << c.name;
        // The phased call starts at entry 1 with 0.5 consumed. A one-entry pattern has no such
        // entry, and in { 10, -1 } that phase lies inside the gap, so these two cases are left
        // out.
        if (c.pattern.size() > 1 && c.pattern[0] != 10) {
            Pieces phased;
            int index = 1;
            double consumed = 0.5;
            KvT::CalcDashedLine2(0, 0, c.x2, c.y2, c.pattern, phased, index, consumed, false, 1.0);
            ASSERT_EQ(phased.size(), 1u) << c.name;
            // The phase went in as 1 and 0.5, so zeros here show that it was reset: after a
            // segment drawn whole, the next one begins the pattern anew.
            EXPECT_EQ(index, 0) << c.name;
            EXPECT_EQ(consumed, 0.0) << c.name;
        }
    }
}

TEST(DashCalculators, AWalkAtItsStepLimitDrawsTheRestOfItsSegment)
{
    Pieces out;
    KvT::CalcDashedLine(0, 0, 6000, 0, std::vector<double> { 1, -1 }, out, false, 1.0);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back().dEndX, 6000.0);
    // 6000 / 2 gives 3000 repetitions, which are still walked. Entries of length 1 bring the walk
    // to 3000 after 3000 steps, and one piece then covers 3000 to 6000.
    EXPECT_EQ(out.back().dStartX, 3000.0);

    out.clear();
    int index = 0;
    double consumed = 0.0;
    KvT::CalcDashedLine2(0, 0, 6000, 0, std::vector<double> { 1, -1 }, out, index, consumed, false, 1.0);
    EXPECT_EQ(out.back().dEndX, 6000.0);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(consumed, 0.0);
}

TEST(DashCalculators, PhaseCarriesAcrossSegments)
{
    const std::vector<double> pattern { 3, -2 };
    Pieces out;
    int index = 0;
    double consumed = 0.0;
    EXPECT_TRUE(KvT::CalcDashedLine2(0, 0, 2, 0, pattern, out, index, consumed, false, 1.0));
    expectAlongX(out, { { 0, 2 } });
    EXPECT_EQ(index, 0);
    EXPECT_DOUBLE_EQ(consumed, 2.0);
    out.clear();
    KvT::CalcDashedLine2(2, 0, 6, 0, pattern, out, index, consumed, false, 1.0);
    // The first segment used 2 of the dash of 3. The second draws the remaining 1 (2 to 3), skips
    // the gap (3 to 5) and draws 5 to 6, which leaves 1 consumed in entry 0.
    expectAlongX(out, { { 2, 3 }, { 5, 6 } });
    EXPECT_EQ(index, 0);
    EXPECT_DOUBLE_EQ(consumed, 1.0);

    // A segment wholly inside a gap draws nothing unless it is the last one.
    for (bool last : { false, true }) {
        Pieces gap;
        int at = 1;
        double used = 0.0;
        // The gap of 2 swallows the segment of 1, so the result is false unless the segment is the
        // last. The phase moves on either way, to 1 consumed in entry 1.
        EXPECT_EQ(KvT::CalcDashedLine2(0, 0, 1, 0, pattern, gap, at, used, last, 1.0), last);
        EXPECT_EQ(gap.size(), last ? 1u : 0u);
        EXPECT_EQ(at, 1);
        EXPECT_DOUBLE_EQ(used, 1.0);
    }

    // A consumed length beyond its entry is taken as the whole entry; an index outside the pattern
    // as its first entry.
    Pieces odd;
    int at = 7;
    double used = 99.0;
    KvT::CalcDashedLine2(0, 0, 10, 0, pattern, odd, at, used, false, 1.0);
    // Index 7 becomes entry 0 and the 99 becomes its full length 3. What is left of that dash is
    // the zero-length piece at 0; then come the gap 0 to 2 and the dash 2 to 5.
    expectAlongX(odd, { { 0, 0 }, { 2, 5 }, { 7, 10 } });
}

TEST(DashCalculators, PendingGapsAreDrawnWhenTheRunEndsInAGap)
{
    TbArray<double> pattern;
    pattern.append(1).append(-3);
    Pieces out;
    Pieces pending;
    int index = 0;
    double consumed = 0.0;
    // The dash covers 0 to 1. The gap from 1 to 2 is not drawn but stored in pending, because a
    // later segment decides whether the run ends inside it.
    KvT::CalcDashedLine2(0, 0, 2, 0, pattern, out, index, consumed, false, &pending);
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].dStartX, 1.0);
    EXPECT_EQ(pending[0].dEndX, 2.0);

    // The last segment lies in the same gap: it is drawn, then the gap of the earlier segment.
    KvT::CalcDashedLine2(2, 0, 2, 1, pattern, out, index, consumed, true, &pending);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1].dStartY, 0.0);
    EXPECT_EQ(out[1].dEndY, 1.0);
    // The stored gap comes after the last segment's own piece, so out is not in walking order
    // here. Once drawn, it is removed from pending.
    EXPECT_EQ(out[2].dStartX, 1.0);
    EXPECT_TRUE(pending.empty());

    // A dash after the gap drops it.
    Pieces next;
    index = 0;
    consumed = 0.0;
    KvT::CalcDashedLine2(0, 0, 2, 0, pattern, next, index, consumed, false, &pending);
    KvT::CalcDashedLine2(2, 0, 10, 0, pattern, next, index, consumed, false, &pending);
    EXPECT_EQ(next.back().dEndX, 9.0);
    // The second call finishes the gap at 4, draws 4 to 5 and 8 to 9, and ends in the gap from 9
    // to 10. The dash at 4 dropped the stored 1 to 2, so only the new gap is pending.
    EXPECT_TRUE(pending.size() == 1 && pending[0].dStartX == 9.0);
}

namespace {

// An SHX registry whose every shape is the stroke (0, 0)-(10, 0); font 2 is "other.shx".
class ShapeRegistry : public KvShxFilesManage {
public:
    ShapeRegistry()
    {
        // The polyline points into this object's own arrays, and GetData hands out its address, so
        // strokes are valid only while the registry lives.
        m_pline.xs = m_x;
        m_pline.ys = m_y;
        m_pline.count = 2;
    }
    bool GetData(long long, long long, unsigned short, double& advance, double& height, CharType& type,
        const KvShxFile::stuShxPline*& strokes, double&, bool) override
    {
        advance = 10;
        height = 10;
        type = kCharSingle;
        strokes = &m_pline;
        return true;
    }
    KvStringA GetShxFileName(long long id) override { return id == 2 ? "other.shx" : ""; }

private:
    double m_x[2] = { 0, 10 };
    double m_y[2] = { 0, 0 };
    KvShxFile::stuShxPline m_pline {};
};

// The fixture's handle (x to 2x + 1000, y to 2y + 3000) with the shape registry in the kernel data.
class ComplexDashTest : public GraphUnitFixture {
protected:
    void SetUp() override
    {
        GraphUnitFixture::SetUp();
        // KernelData is shared beyond this test and holds a plain pointer to a member of the
        // fixture. TearDown has to clear it before the fixture is destroyed.
        KernelData::Instance()->m_pShxFilesManage = &shapes;
        builder = std::make_unique<CollectingBuilder>(m_handle);
        bind(*builder);
    }
    void TearDown() override
    {
        // The builder goes first, while the registry is still installed and the base fixture has
        // not yet torn down the handle it was made with.
        builder.reset();
        KernelData::Instance()->m_pShxFilesManage = nullptr;
        GraphUnitFixture::TearDown();
    }
    // The first two points of every placed shape, freeing the chain.
    static std::vector<std::pair<TbGePoint2d, TbGePoint2d>> placed(Web* head)
    {
        // The points are copied out before the chain is freed, so the caller must not use head
        // afterwards. A null head gives an empty list, and nodes with fewer than two points are
        // skipped.
        std::vector<std::pair<TbGePoint2d, TbGePoint2d>> shapes;
        for (const Web* node = head; node != nullptr; node = node->pNext) {
            if (node->uiNum >= 2)
                shapes.push_back({ { node->pX[0], node->pY[0] }, { node->pX[1], node->pY[1] } });
        }
        SpaceData::FreeUnitDoubleArray(head);
        return shapes;
    }

    ShapeRegistry shapes;
    std::unique_ptr<CollectingBuilder> builder;
};

} // namespace

TEST_F(ComplexDashTest, AShapeThatDoesNotFitIsLeftOutAndItsGapJoinsTheFinalPiece)
{
    const Units units { unit(1, 2), unit(1, -1), unit(3, 0, 5), unit(1, 1) };
    Pieces out;
    Web* tail = nullptr;
    Web* head = nullptr;
    KvT::CalcComplexDashedLine_WebNew(0, 0, 3.5, 0, units, *builder, out, tail, head, false, nullptr, 1.0);
    // The shape would stand at 3, but the dash after it needs 3 to 4 and the line ends at 3.5.
    // Both are dropped, and the final piece runs from 2, across the gap, to the end.
    expectAlongX(out, { { 0, 2 }, { 2, 3.5 } });
    EXPECT_TRUE(placed(head).empty());

    // Where the unit after it fits, the shape is placed at the start of its step.
    out.clear();
    // placed() has freed the previous chain, so both pointers are cleared before the next call.
    tail = head = nullptr;
    KvT::CalcComplexDashedLine_WebNew(0, 0, 4.5, 0, units, *builder, out, tail, head, false, nullptr, 1.0);
    expectAlongX(out, { { 0, 2 }, { 3, 4 }, { 4, 4.5 } });
    const auto shapesPlaced = placed(head);
    ASSERT_EQ(shapesPlaced.size(), 1u);
    EXPECT_NEAR(shapesPlaced[0].first.x, 3.0, 1e-9);
    EXPECT_NEAR(shapesPlaced[0].first.y, 0.0, 1e-9);
}

TEST_F(ComplexDashTest, RelativeRotationFollowsTheSegmentAndTextsMapToLogic)
{
    Units units { unit(1, 1), unit(3, 0, 5), unit(1, -1) };
    for (int relative : { 0, 1 }) {
        units[1].iRelativeRotation = relative;
        Pieces out;
        Web* tail = nullptr;
        Web* head = nullptr;
        int index = 0;
        double consumed = 0.0;
        KvT::CalcComplexDashedLine2_WebNew(
            0, 0, 0, 10, units, *builder, out, tail, head, index, consumed, false, nullptr, false, true, 1.0);
        const auto shapesPlaced = placed(head);
        ASSERT_FALSE(shapesPlaced.empty());
        const TbGeVector2d along = shapesPlaced[0].second - shapesPlaced[0].first;
        // The segment runs straight up while the registry's stroke lies along x. The stroke
        // therefore keeps angle 0 without relative rotation and turns to pi / 2 with it.
        EXPECT_NEAR(along.angle(), relative != 0 ? std::numbers::pi / 2 : 0.0, 1e-9) << relative;
        EXPECT_NEAR(shapesPlaced[0].first.y, 1.0, 1e-9);
    }

    // The integer form can map the insertion point to the logic frame axis by axis first; the
    // strokes it returns are integer logic points of the fixture's frame.
    units[1].iRelativeRotation = 0;
    Pieces out;
    SpaceData::stuShxTextProperyUnit* tail = nullptr;
    SpaceData::stuShxTextProperyUnit* head = nullptr;
    int index = 0;
    double consumed = 0.0;
    // This undoes the fixture's mapping, with the translation applied first: logic (1000, 3002)
    // becomes (0, 2) and then (0, 1).
    const TbGeMatrix2d toDoc = TbGeMatrix2d::scaling(0.5) * TbGeMatrix2d::translation(TbGeVector2d(-1000, -3000));
    KvT::CalcComplexDashedLine2(
        0, 0, 0, 10, units, *builder, out, tail, head, index, consumed, false, &toDoc, true, true, 1.0);
    ASSERT_NE(head, nullptr);
    // The shape follows the first dash, at (0, 1) in drawing units, which maps to 2 * 0 + 1000 and
    // 2 * 1 + 3000.
    EXPECT_EQ(head->pX[0], 1000u);
    EXPECT_EQ(head->pY[0], 3002u);
    EXPECT_EQ(tail->pNext, nullptr);
    KvPointRuns<SpaceData::stuShxTextProperyUnit>::FreeChain(head);
}

TEST_F(ComplexDashTest, WithTheTextBudgetSpentOnlyDashesAreDrawn)
{
    const Units units { unit(1, 1), unit(3, 0, 5), unit(1, -1) };
    KvTmpGraphUnitCount counting;
    const auto limit = KernelData::Instance()->m_shxTextLineLimit;
    KernelData::Instance()->m_shxTextLineLimit = 0;
    Pieces out;
    Web* tail = nullptr;
    Web* head = nullptr;
    KvT::CalcComplexDashedLine_WebNew(0, 0, 10, 0, units, *builder, out, tail, head, false, nullptr, 1.0);
    // The limit belongs to the shared kernel data, so it is restored at once for the tests that
    // follow.
    KernelData::Instance()->m_shxTextLineLimit = limit;
    EXPECT_EQ(head, nullptr);
    // The shape unit has no length, so leaving it out moves nothing: dashes still start at 0, 2,
    // 4, 6 and 8.
    EXPECT_EQ(out.size(), 5u);
}

namespace {

Kv::stuComplexLineTypeUnit spacing(double length)
{
    // Shape number -1 sets a spacing unit apart from a genuine gap, which unit() gives shape
    // number 0.
    Kv::stuComplexLineTypeUnit u = unit(1, length, -1);
    return u;
}

// Pairs of a web piece list as pieces along x: (start x, end x).
std::vector<std::pair<double, double>> piecesAlongX(const std::vector<std::pair<double, double>>& pairs)
{
    std::vector<std::pair<double, double>> xs;
    // Two entries make one piece. Testing i + 1 against the size handles an empty list and ignores
    // an unpaired last entry.
    for (size_t i = 0; i + 1 < pairs.size(); i += 2)
        xs.emplace_back(pairs[i].first, pairs[i + 1].first);
    return xs;
}

} // namespace

TEST_F(ComplexDashTest, ComplexLinesPlaceTextsThatFitAndEndByTheirLastUnit)
{
    KvDisplay::GetViewData(m_handle)->m_dDocToLogicScale = 10000.0;
    const Units units { unit(1, 2), unit(3, 0, 5), unit(1, -1) };
    struct Case {
        double end;
        bool remainderInGap;
        size_t shapes;
        std::vector<std::pair<double, double>> pieces;
    };
    // The gap after the shape ends 0.3 beyond 2.7 (placed) and 0.5 beyond 2.5 (not placed); the walk
    // ends inside that genuine gap.
    const Case cases[] = {
        { 2.7, false, 1, { { 0, 2 } } },
        { 2.7, true, 1, { { 0, 2 }, { 2, 2.7 } } },
        { 2.5, false, 0, { { 0, 2 } } },
    };
    // At 2.7 the remainder flag changes only the pieces: one shape is placed in both cases, and
    // the flag adds the piece from 2 to 2.7.
    for (const Case& c : cases) {
        std::vector<std::pair<double, double>> pairs;
        Web* text = nullptr;
        EXPECT_TRUE(
            builder->CreateComplexDashedLine_WebNew(0, 0, c.end, 0, &units, text, pairs, false, c.remainderInGap));
        EXPECT_EQ(placed(text).size(), c.shapes) << c.end;
        EXPECT_EQ(piecesAlongX(pairs), c.pieces) << c.end << " " << c.remainderInGap;
    }

    // Ending inside a text unit gives no final piece; inside a spacing unit it always gives one.
    const Units longText { unit(1, 1), unit(2, 2) };
    const Units spaced { unit(1, 1), spacing(-2), unit(3, 0, 5) };
    std::vector<std::pair<double, double>> pairs;
    Web* text = nullptr;
    builder->CreateComplexDashedLine_WebNew(0, 0, 2, 0, &longText, text, pairs, false, false);
    // Called only to free the chain; the shapes themselves are not checked here.
    placed(text);
    EXPECT_EQ(piecesAlongX(pairs), (std::vector<std::pair<double, double>> { { 0, 1 } }));
    pairs.clear();
    builder->CreateComplexDashedLine_WebNew(0, 0, 2, 0, &spaced, text, pairs, false, false);
    placed(text);
    // The spacing runs from 1 to 3 and the line ends at 2. The piece 1 to 2 appears although the
    // remainder flag is false, unlike in the genuine gap above.
    EXPECT_EQ(piecesAlongX(pairs), (std::vector<std::pair<double, double>> { { 0, 1 }, { 1, 2 } }));

    // A line given from right to left is walked from its left end, but its texts follow it as given.
    Units relative = units;
    relative[1].iRelativeRotation = 1;
    pairs.clear();
    builder->CreateComplexDashedLine_WebNew(10, 0, 0, 0, &relative, text, pairs, false, false);
    const auto shapesPlaced = placed(text);
    ASSERT_FALSE(shapesPlaced.empty());
    EXPECT_NEAR((shapesPlaced[0].second - shapesPlaced[0].first).angle(), std::numbers::pi, 1e-9);
    // The first dash is measured from the left end, which puts the shape at x = 2; walking from
    // the given start at 10 would have put it at 8.
    EXPECT_NEAR(shapesPlaced[0].first.x, 2.0, 1e-9);
}

TEST_F(ComplexDashTest, ComplexPolylinesAndCurves)
{
    const Units units { unit(1, 0.25), unit(1, -0.25) };
    std::vector<std::pair<double, double>> pairs;
    Web* text = nullptr;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    // Carried across the vertices, each segment's ends come first as zero-length pieces.
    EXPECT_TRUE(builder->CreateComplexDashedLines_WebNew({ TbGePoint2d(0, 0), TbGePoint2d(1, 0), TbGePoint2d(1, 1) },
        minX, minY, maxX, maxY, &units, false, text, pairs));
    EXPECT_EQ(text, nullptr);
    ASSERT_GE(pairs.size(), 12u);
    const std::vector<std::pair<double, double>> firstVertices { { 0, 0 }, { 0, 0 }, { 1, 0 }, { 1, 0 } };
    EXPECT_TRUE(std::equal(firstVertices.begin(), firstVertices.end(), pairs.begin()));
    EXPECT_EQ(pairs[4], std::make_pair(0.0, 0.0));
    EXPECT_EQ(pairs[5], std::make_pair(0.25, 0.0));
    size_t second = 0;
    // The search starts behind the first segment's two vertex pieces and steps by whole pieces. If
    // no match is found, second stays 0 and the check after the loop fails.
    for (size_t i = 4; i + 3 < pairs.size(); i += 2) {
        if (pairs[i] == std::make_pair(1.0, 0.0) && pairs[i + 1] == pairs[i] && pairs[i + 2] == std::make_pair(1.0, 1.0)
            && pairs[i + 3] == pairs[i + 2]) {
            second = i;
            break;
        }
    }
    EXPECT_GT(second, 4u);
    EXPECT_EQ(maxY, 1.0);
    EXPECT_FALSE(builder->CreateComplexDashedLines_WebNew(
        { TbGePoint2d(0, 0) }, minX, minY, maxX, maxY, &units, false, text, pairs));

    const Units zero { unit(1, 0), unit(1, 0) };
    pairs.clear();
    EXPECT_FALSE(builder->CreateComplexDashedCircle_WebNew(TbGePoint3d(0, 0, 0), 10, &zero, text, pairs));
    EXPECT_FALSE(builder->CreateComplexDashedArc_WebNew(TbGePoint2d(0, 0), 10, 0, 1, &zero, text, pairs));
    EXPECT_TRUE(pairs.empty());
    EXPECT_TRUE(builder->CreateComplexDashedCircle_WebNew(TbGePoint3d(0, 0, 0), 10, &units, text, pairs));
    // The circumference is about 62.8 and the pattern 0.5 long, so some 125 dashes with two
    // entries each are expected, well above the bound.
    EXPECT_GT(pairs.size(), 100u);
    pairs.clear();
    EXPECT_TRUE(builder->CreateComplexDashedArc_WebNew(TbGePoint2d(0, 0), 10, 0, 1, &units, text, pairs));
    EXPECT_NEAR(pairs.back().first, 10 * std::cos(1.0), 1e-9);

    // Integer forms: runs of pieces in the logic frame.
    for (SpaceData::stuDashedLinePropery* record :
        { builder->CreateComplexDashedEllipse(TbGePoint2d(5000, 5000), 100, 50, 0.3, &units),
            builder->CreateComplexDashedCircle(TbGePoint3d(5000, 5000, 0), 100, &units),
            builder->CreateComplexDashedArc(TbGePoint2d(0, 0), 50, 0, 2, &units),
            builder->CreateComplexDashedLines({ TbGePoint2d(0, 0), TbGePoint2d(100, 0), TbGePoint2d(100, 100) }, minX,
                minY, maxX, maxY, &units, false),
            builder->CreateComplexDashedLines(
                { TbGePoint2d(0, 0), TbGePoint2d(5000, 0) }, minX, minY, maxX, maxY, &units, true) }) {
        // The record and its dashes must exist before the next lines read them. Each piece takes
        // two points, hence the even count, and the caller frees the record.
        ASSERT_NE(record, nullptr);
        ASSERT_NE(record->pDashes, nullptr);
        EXPECT_EQ(record->pDashes->uiNum % 2, 0u);
        SpaceData::FreePropDataDashedLine(record);
    }
    // In the fixture's frame x = -1e6 maps to 2 * -1e6 + 1000 = -1999000, far to the left of the
    // logic origin, and such a line gives no record.
    EXPECT_EQ(builder->CreateComplexDashedLine(-1e6, 0, -1e6 + 1, 0, &units, true, nullptr, false), nullptr);
}
