// Boolean and other region operations: intersection, union, difference, cutting, chaining and
// passing paths through.
#include "RegionSink.h"

#include "curvelib/KvJH.h"
#include "curvelib/KvJianF.h"
#include "curvelib/KvJianQ.h"
#include "curvelib/KvJr.h"
#include "curvelib/KvQy.h"
#include "curvelib/KvXlLj.h"
#include "curvelib/KvZx.h"
#include "curvelib/KvZzJj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using regiontest::ExpectClosedRegions;
using regiontest::P;
using regiontest::RecordingSink;
using regiontest::segment;
using regiontest::square;

namespace {

// The engines built with a tolerance get this one, while results are mostly compared at the
// tighter 1e-9: the corners and crossings used here are exact, so a result may not drift by as
// much as the engine's tolerance.
constexpr double kTol = 1e-6;

// A region of one closed path through the curves.
std::unique_ptr<KvQy> region(const std::vector<KvQx*>& curves)
{
    auto made = std::make_unique<KvQy>();
    auto* path = new KvXlLj;
    for (KvQx* curve : curves)
        path->Add(curve, 1);
    path->WrapUp();
    made->Add(path);
    return made;
}

// The operation (2 intersection, 3 union) of the regions, into the sink; the engine's status.
long combine(int operation, const std::vector<std::unique_ptr<KvQy>>& operands, RecordingSink& sink)
{
    // The engine keeps only the sink's address, so the sink must outlive it. The caller owns the
    // sink and reads the shapes after the engine has gone.
    KvZzJj engine(operation, kTol, &sink);
    for (const auto& operand : operands) {
        // The first non-zero status ends the feed and skips WrapUp, so the caller's single check
        // covers both submitting and finishing.
        const long status = SubmitRegion(operand.get(), engine);
        if (status != 0)
            return status;
    }
    return engine.WrapUp();
}

// The area of the result: every loop's signed area.
double areaOf(const RecordingSink& sink)
{
    // Loops running opposite ways count with opposite signs, so an outer loop of 100 around a
    // reversed hole of 25 would give 75.
    double area = 0;
    for (const auto& shape : sink.shapes)
        for (const auto& path : shape.paths)
            area += path.Area();
    return area;
}

// Each triple is a square's lower left corner and side length. The order is kept, so operands[1]
// is the second square.
std::vector<std::unique_ptr<KvQy>> squares(double x0, double y0, double s0, double x1, double y1, double s1)
{
    std::vector<std::unique_ptr<KvQy>> operands;
    operands.push_back(region(square(x0, y0, s0)));
    operands.push_back(region(square(x1, y1, s1)));
    return operands;
}

} // namespace

TEST(RegionBoolean, IntersectionAndUnionOfSquares)
{
    struct Case {
        const char* name;
        int operation;
        double x1;
        double y1;
        // Worked by hand: squares of side 10 shifted by (3, 4) overlap in 7 x 6 = 42, and their
        // union is 100 + 100 - 42 = 158.
        double area;
    } cases[] = {
        { "overlapping intersection", 2, 5, 5, 25 },
        { "edge-sharing union", 3, 10, 0, 200 },
        { "identical intersection", 2, 0, 0, 100 },
        { "shifted intersection", 2, 3, 4, 42 },
        { "shifted union", 3, 3, 4, 158 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSink sink;
        ASSERT_EQ(combine(c.operation, squares(0, 0, 10, c.x1, c.y1, 10), sink), 0);
        ASSERT_EQ(sink.shapes.size(), 1u) << "all loops form one shape";
        ASSERT_EQ(sink.shapes[0].paths.size(), 1u);
        EXPECT_EQ(sink.shapes[0].a + sink.shapes[0].b, 0);
        ExpectClosedRegions(sink, 1e-9, true);
        EXPECT_NEAR(areaOf(sink), c.area, 1e-9);
        for (const auto& curve : sink.shapes[0].paths[0].curves) {
            const Kv3D a = regiontest::startOf(*curve);
            const Kv3D b = regiontest::endOf(*curve);
            // Only the edge-sharing case has x1 == 10, and there a curve with both ends on x = 10
            // would be the common side left inside the union. Other cases may keep such a curve:
            // the (5, 5) overlap is bounded by x = 10 from y = 5 to 10.
            EXPECT_FALSE(std::fabs(a.x - 10) < 1e-9 && std::fabs(b.x - 10) < 1e-9 && c.x1 == 10)
                << "the shared edge is gone";
        }
        // Only the identical squares have x1 == 0. All their sides coincide in pairs, and four
        // curves show that one of each pair was kept and none left split.
        if (c.x1 == 0) {
            EXPECT_EQ(sink.shapes[0].paths[0].curves.size(), 4u) << "the square once";
        }
    }

    // An operand without a closed fillable path makes the intersection empty, without error.
    RecordingSink empty;
    std::vector<std::unique_ptr<KvQy>> operands = squares(0, 0, 10, 5, 5, 10);
    // These squares would otherwise overlap in 25, so the empty result comes from the cleared flag
    // alone.
    operands[1]->Path(0)->SetProperty(KvXlLj::kClosed, 0);
    // KvZzJj::AddNewPath answers 14 to an open path, so a status of 0 also shows that no such
    // refusal reaches the caller.
    EXPECT_EQ(combine(2, operands, empty), 0);
    EXPECT_TRUE(empty.shapes.empty());
}

TEST(RegionBoolean, DifferenceCutChainsAndPassThrough)
{
    // A square less its left half: the right half.
    {
        RecordingSink sink;
        KvJianF engine(kTol, &sink);
        // Order matters: the first operand is the one cut down, the second is taken away. The half
        // shares the whole left side and parts of the bottom and top, so overlapping collinear
        // edges are covered too.
        const std::vector<std::vector<KvQx*>> operands { square(0, 0, 10),
            { segment(0, 0, 5, 0), segment(5, 0, 5, 10), segment(5, 10, 0, 10), segment(0, 10, 0, 0) } };
        long long id = 0;
        for (const auto& curves : operands) {
            ASSERT_EQ(engine.AddNewPath(1, 1, ++id), 0);
            for (KvQx* curve : curves)
                ASSERT_EQ(engine.AcceptCurve(curve, id), 0);
            ASSERT_EQ(engine.EndPathIn(), 0);
            // Operate closes each operand under its own id before the next one is fed.
            ASSERT_EQ(engine.Operate(id), 0);
        }
        ASSERT_EQ(engine.WrapUp(), 0);
        ASSERT_EQ(sink.shapes.size(), 1u);
        ExpectClosedRegions(sink, 1e-9, true);
        EXPECT_NEAR(areaOf(sink), 50, 1e-9);
    }

    // The three sides of a triangle in any order: one closed chain.
    std::vector<int> order { 0, 1, 2 };
    // next_permutation stops after the last ordering, so starting from the sorted 0, 1, 2 is what
    // makes the loop visit all six.
    do {
        const Kv3D corners[] = { P(0, 0), P(10, 0), P(0, 10) };
        RecordingSink sink;
        KvJr engine(kTol, &sink);
        for (const int side : order) {
            ASSERT_EQ(engine.AddNewPath(0, 0, side), 0);
            // Side 2 wraps round to corner 0. In the order 0, 2, 1 the second segment ends where
            // the first begins, so a chain must also grow at its front.
            ASSERT_EQ(engine.AcceptCurve(new KvZx(corners[side], corners[(side + 1) % 3]), side), 0);
            ASSERT_EQ(engine.EndPathIn(), 0);
        }
        ASSERT_EQ(engine.WrapUp(), 0);
        ASSERT_EQ(sink.shapes.size(), 1u);
        ASSERT_EQ(sink.shapes[0].paths.size(), 1u);
        // Each side was fed as an open path, so the closed flag comes from the chaining itself.
        EXPECT_EQ(sink.shapes[0].paths[0].flag, 1) << "closed";
        EXPECT_EQ(sink.shapes[0].paths[0].curves.size(), 3u);
        EXPECT_EQ(sink.shapes[0].b, 1);
    } while (std::next_permutation(order.begin(), order.end()));

    // Three segments at a junction: the two most nearly straight form one chain.
    {
        RecordingSink sink;
        KvJr engine(kTol, &sink);
        long long id = 0;
        // At (10, 0) the first segment turns 90 degrees into the second but only about 5.7 into
        // the third, so ids 1 and 3 pair up and id 2 is left over.
        for (KvQx* curve : { segment(0, 0, 10, 0), segment(10, 0, 10, 10), segment(10, 0, 20, 1) }) {
            engine.AddNewPath(0, 0, ++id);
            engine.AcceptCurve(curve, id);
            engine.EndPathIn();
        }
        ASSERT_EQ(engine.WrapUp(), 0);
        ASSERT_EQ(sink.shapes.size(), 1u);
        std::vector<size_t> lengths;
        for (const auto& path : sink.shapes[0].paths) {
            lengths.push_back(path.curves.size());
            if (path.curves.size() == 1) {
                EXPECT_EQ(path.ids[0], 2) << "the side branch stays alone";
            }
        }
        // Sorting keeps the check independent of the order in which the chains arrive.
        std::sort(lengths.begin(), lengths.end());
        EXPECT_EQ(lengths, (std::vector<size_t> { 1, 2 }));
    }

    // Two crossing segments cut: four shapes of one piece each.
    {
        RecordingSink sink;
        KvJianQ engine(kTol, &sink);
        long long id = 0;
        for (KvQx* curve : { segment(0, 0, 10, 10), segment(0, 10, 10, 0) }) {
            ASSERT_EQ(engine.AddNewPath(0, 0, ++id), 0);
            ASSERT_EQ(engine.AcceptCurve(curve, id), 0);
            ASSERT_EQ(engine.EndPathIn(), 0);
            ASSERT_EQ(engine.Operate(id), 0);
        }
        ASSERT_EQ(engine.WrapUp(), 0);
        ASSERT_EQ(sink.shapes.size(), 4u);
        for (const auto& shape : sink.shapes) {
            ASSERT_EQ(shape.paths.size(), 1u);
            ASSERT_EQ(shape.paths[0].curves.size(), 1u);
            // The diagonals cross at (5, 5), so each half spans 5 by 5, a length of sqrt(50).
            EXPECT_NEAR(Pointdist(regiontest::startOf(*shape.paths[0].curves[0]),
                            regiontest::endOf(*shape.paths[0].curves[0])),
                std::sqrt(50.0), 1e-9);
        }
    }

    // Pass-through: every path as fed, without its degenerate curves, opened with its fill byte.
    {
        RecordingSink sink;
        KvJH engine(&sink);
        // The closed and fill bytes differ here and are swapped for the second path, so the flags
        // 1 and 0 expected below can only match the fill byte.
        ASSERT_EQ(engine.AddNewPath(0, 1, 1), 0);
        // The middle segment has no length. It is accepted with status 0 and then left out, which
        // is why three curves go in and two come out.
        for (KvQx* curve : { segment(0, 0, 1, 0), segment(1, 0, 1, 0), segment(1, 0, 1, 1) })
            ASSERT_EQ(engine.AcceptCurve(curve, 1), 0);
        ASSERT_EQ(engine.EndPathIn(), 0);
        ASSERT_EQ(engine.AddNewPath(1, 0, 2), 0);
        ASSERT_EQ(engine.AcceptCurve(segment(5, 5, 6, 6), 2), 0);
        ASSERT_EQ(engine.EndPathIn(), 0);
        ASSERT_EQ(engine.Operate(0), 0);
        ASSERT_EQ(engine.WrapUp(), 0);
        ASSERT_EQ(sink.shapes.size(), 1u);
        ASSERT_EQ(sink.shapes[0].paths.size(), 2u);
        EXPECT_EQ(sink.shapes[0].paths[0].flag, 1);
        EXPECT_EQ(sink.shapes[0].paths[0].curves.size(), 2u);
        EXPECT_EQ(sink.shapes[0].paths[1].flag, 0);
    }
}
