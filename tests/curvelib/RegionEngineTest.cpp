// The region engine's input and the splitting of paths at their crossings.
#include "RegionSink.h"

#include "curvelib/KvPd.h"
#include "curvelib/KvTyQx.h"
#include "curvelib/KvZx.h"
#include "curvelib/KvZzJjCurve.h"
#include "curvelib/KvZzJjPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using regiontest::endOf;
using regiontest::P;
using regiontest::RecordingSink;
using regiontest::segment;
using regiontest::square;
using regiontest::startOf;

namespace {

constexpr double kTol = 1e-6;

// A segment whose cut fails: it cannot be shortened.
class UncuttableSegment : public KvZx {
public:
    using KvZx::KvZx;
    KvQx* Clone() const override { return new UncuttableSegment(*this); }
    long NextSlice(int& index, KvQx*& slice) override { return KvQx::NextSlice(index, slice); }
    long ResetEnd(double) override { return 77; }
};

void feed(KvZzJj& engine, const std::vector<KvQx*>& curves, long long id, unsigned char closed = 0)
{
    ASSERT_EQ(engine.AddNewPath(closed, 1, id), 0);
    for (KvQx* curve : curves)
        ASSERT_EQ(engine.AcceptCurve(curve, id), 0);
    ASSERT_EQ(engine.EndPathIn(), 0);
}

// How many pieces of the first list start or end at p.
int piecesAt(const KvZzJj& engine, const Kv3D& p)
{
    int n = 0;
    for (int i = 0; i < engine.firstList.count; ++i) {
        Kv3D start;
        Kv3D end;
        EXPECT_EQ(engine.firstList.Path(i)->GetEndPoints(start, end), 0);
        n += Pointdist(start, p) < 1e-9 || Pointdist(end, p) < 1e-9;
    }
    return n;
}

} // namespace

TEST(RegionEngine, PathsAreCutWhereTheyCross)
{
    // An X of two paths: four pieces meeting at the crossing.
    {
        KvPd engine(kTol, nullptr);
        feed(engine, { segment(0, 0, 10, 10) }, 1);
        feed(engine, { segment(0, 10, 10, 0) }, 2);
        ASSERT_EQ(engine.Operate(0), 0);
        EXPECT_EQ(engine.firstList.count, 4);
        EXPECT_EQ(piecesAt(engine, P(5, 5)), 4);
    }
    // A T: only the segment touched is cut.
    {
        KvPd engine(kTol, nullptr);
        feed(engine, { segment(0, 0, 10, 0) }, 1);
        feed(engine, { segment(5, 0, 5, 5) }, 2);
        ASSERT_EQ(engine.Operate(0), 0);
        EXPECT_EQ(engine.firstList.count, 3);
        EXPECT_EQ(piecesAt(engine, P(5, 0)), 3);
    }
    // A closed path crossed once is only rotated to start at the crossing; crossed twice it is cut
    // in two.
    for (const auto& [crossing, squarePieces] : { std::pair { segment(5, 5, 5, -5), 1 }, std::pair { segment(5, -5, 5, 15), 2 } }) {
        KvPd engine(kTol, nullptr);
        feed(engine, square(0, 0, 10), 1, 1);
        feed(engine, { crossing }, 2);
        ASSERT_EQ(engine.Operate(0), 0);
        int pieces = 0;
        for (int i = 0; i < engine.firstList.count; ++i) {
            const KvZzJjPath* path = engine.firstList.Path(i);
            if (path->id != 1)
                continue;
            ++pieces;
            EXPECT_EQ(path->closed, 0);
            if (squarePieces == 1) {
                EXPECT_LT(Pointdist(startOf(*path->Curve(0)->curve), P(5, 0)), 1e-9);
                EXPECT_LT(Pointdist(endOf(*path->Curve(path->Count() - 1)->curve), P(5, 0)), 1e-9);
            }
        }
        EXPECT_EQ(pieces, squarePieces);
    }
    // A full circle alone in a closed path, crossed twice: re-based at one crossing, cut at the other.
    {
        KvPd engine(kTol, nullptr);
        long status = 0;
        feed(engine, { new KvTyQx(P(0, 0), 1.0, status) }, 1, 1);
        feed(engine, { segment(-2, 0.5, 2, 0.5) }, 2);
        ASSERT_EQ(engine.Operate(0), 0);
        int arcs = 0;
        const double x = std::sqrt(0.75);
        for (int i = 0; i < engine.firstList.count; ++i) {
            const KvZzJjPath* path = engine.firstList.Path(i);
            if (path->id != 1)
                continue;
            ++arcs;
            ASSERT_EQ(path->Count(), 1);
            const Kv3D a = startOf(*path->Curve(0)->curve);
            const Kv3D b = endOf(*path->Curve(0)->curve);
            EXPECT_NEAR(std::fabs(a.x), x, 1e-9);
            EXPECT_NEAR(a.y, 0.5, 1e-9);
            EXPECT_NEAR(b.x, -a.x, 1e-9);
            EXPECT_NEAR(b.y, 0.5, 1e-9);
        }
        EXPECT_EQ(arcs, 2);
    }
}

TEST(RegionEngine, SplitParametersAndTolerances)
{
    // Crossings closer than the tolerance in arc length are one cut.
    KvZzJjPath path(0, 0, 1);
    ASSERT_EQ(path.AcceptCurve(segment(0, 0, 10, 0), kTol, 1), 0);
    KvZzJjCurve* curve = path.Curve(0);
    for (const double s : { 0.5, 0.5 + 5e-8, 0.5 - 5e-8, 0.2, 0.5 + 2e-7 })
        ASSERT_EQ(curve->AddSplit(s, kTol), 0);
    ASSERT_EQ(curve->split.count, 3);
    EXPECT_EQ(curve->split[0], 0.2);
    EXPECT_EQ(curve->split[1], 0.5);
    EXPECT_EQ(curve->split[2], 0.5 + 2e-7);
    int position = 0;
    int found = 0;
    SearchInList(curve->curve, curve->split, 0.1, kTol, position, found);
    EXPECT_EQ(found, -1);
    EXPECT_EQ(position, 0);
    SearchInList(curve->curve, curve->split, 0.2 + 1e-8, kTol, position, found);
    EXPECT_EQ(found, 0);

    // A degenerate curve is left out and a path without curves dropped.
    KvPd engine(0.0, nullptr);
    ASSERT_EQ(engine.AcceptCurve(segment(0, 0, 1, 1), 1), 2100) << "no current path";
    feed(engine, { segment(3, 3, 3, 3) }, 1);
    EXPECT_EQ(engine.firstList.count, 0);
    // The realistic tolerance grows with the extents.
    EXPECT_EQ(engine.RealisticTolerance(), 1e-9);
    feed(engine, { segment(-1000, 0, 1000, 500) }, 2);
    EXPECT_DOUBLE_EQ(engine.RealisticTolerance(), 1e-6);

    // The engine itself takes only closed fillable paths.
    KvZzJj boolean(2, kTol, nullptr);
    EXPECT_EQ(boolean.AddNewPath(0, 1, 1), 14);
    EXPECT_EQ(boolean.AddNewPath(1, 0, 1), 14);
    EXPECT_EQ(boolean.AddNewPath(1, 1, 1), 0);
}

TEST(RegionEngine, FailuresAndUnsoundInputAreNotPassedOver)
{
    // A cut that fails is answered, not taken for "nothing left to cut".
    {
        KvPd engine(kTol, nullptr);
        feed(engine, { new UncuttableSegment(P(0, 0), P(10, 0)) }, 1);
        feed(engine, { segment(5, -5, 5, 5) }, 2);
        EXPECT_EQ(engine.Operate(0), 77);
    }
    // A curve that is not finite is refused; the rest of its path is partitioned without it.
    {
        RecordingSink sink;
        KvPd engine(kTol, &sink);
        ASSERT_EQ(engine.AddNewPath(0, 0, 1), 0);
        std::vector<KvQx*> sides = square(0, 0, 10);
        sides.insert(sides.begin() + 2, segment(10, 10, std::numeric_limits<double>::quiet_NaN(), 3));
        std::vector<long> answers;
        for (KvQx* side : sides)
            answers.push_back(engine.AcceptCurve(side, 1));
        EXPECT_EQ(answers, (std::vector<long> { 0, 0, -1, 0, 0 }));
        ASSERT_EQ(engine.EndPathIn(), 0);
        ASSERT_EQ(engine.Operate(0), 0);
        ASSERT_EQ(engine.WrapUp(), 0);
        ASSERT_EQ(sink.shapes.size(), 1u);
        EXPECT_NEAR(sink.shapes[0].paths[0].Area(), 100, 1e-9);
    }
    // A feed stopped after a refused curve, and the next path started: nothing leaks.
    for (int kind = 0; kind < 2; ++kind) {
        std::unique_ptr<KvZzJj> engine = kind == 0 ? std::make_unique<KvZzJj>(2, kTol, nullptr)
                                                   : std::unique_ptr<KvZzJj>(new KvPd(kTol, nullptr));
        ASSERT_EQ(engine->AddNewPath(1, 1, 1), 0);
        ASSERT_EQ(engine->AcceptCurve(segment(0, 0, 1, 0), 1), 0);
        ASSERT_EQ(engine->AcceptCurve(segment(1, 0, std::numeric_limits<double>::infinity(), 0), 1), -1);
        ASSERT_EQ(engine->AddNewPath(1, 1, 2), 0);
        ASSERT_EQ(engine->AcceptCurve(segment(0, 0, 1, 0), 2), 0);
    }
}
