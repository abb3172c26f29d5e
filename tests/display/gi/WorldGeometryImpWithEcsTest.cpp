#include "tests/database/entities/GiImpRecorder.h"

#include "display/gi/TbGiWorldGeometryImpWithEcs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Calls = std::vector<std::string>;

} // namespace

TEST(WorldGeometryImpWithEcs, MapsPrimitivesThroughTheComposedMatrix)
{
    RecordingGeometryImp target;
    const TbGeMatrix3d move = TbGeMatrix3d::translation(TbGeVector3d(10, 0, 0));
    TbGiWorldGeometryImpWithEcs outer(target, move, true, -2.0);
    TbGiWorldGeometryImpWithEcs inner(outer, TbGeMatrix3d::scaling(3.0), false, 3.0);
    EXPECT_EQ(inner.GetTarget(), &target);
    EXPECT_EQ(inner.getScaleValue(), 6.0);
    EXPECT_FALSE(inner.IsUniformScale());
    EXPECT_EQ(inner.GetEcsMatrix(), move * TbGeMatrix3d::scaling(3.0));

    // The inner matrix applies first.
    inner.line(TbGePoint3d(1, 0, 0), TbGePoint3d(0, 1, 0));
    inner.line(TbGePoint2d(1, 1), TbGePoint2d(2, 2));
    inner.Solid(TbGePoint2d(0, 0), TbGePoint2d(1, 0), TbGePoint2d(1, 1), TbGePoint2d(0, 1));
    inner.point(TbGePoint3d(0, 0, 1));
    EXPECT_TRUE(inner.xline(TbGePoint3d(), TbGePoint3d(1, 0, 0)));
    EXPECT_FALSE(inner.Hatch(nullptr));
    EXPECT_EQ(target.calls,
        (Calls { "line (13,0,0) (10,3,0)", "line (13,3,0) (16,6,0)", "Solid (10,0) (13,0) (13,3) (10,3)",
            "point (10,0,3)" }));

    // Under a uniform scale a circle stays a circle of the scaled radius.
    target.calls.clear();
    outer.circle(TbGePoint3d(1, 1, 0), 1.5, TbGeVector3d::kZAxis);
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(target.calls[0].rfind("circularArc (11,1,0) 3 (0,0,1) (1,0,0) 6.28", 0), 0u) << target.calls[0];
}

TEST(WorldGeometryImpWithEcs, CurvesUnderANonUniformScaleBecomePointLists)
{
    RecordingGeometryImp target;
    TbGiWorldGeometryImpWithEcs stretched(target, TbGeMatrix3d::scaling(2.0, 1.0, 1.0), false, 2.0);
    stretched.Arc(TbGePoint3d(0, 0, 0), 1.0, 0.0, M_PI / 2);
    ASSERT_EQ(target.calls.size(), 1u);
    const std::string& call = target.calls[0];
    EXPECT_EQ(call.rfind("lines3d (2,0,0) ", 0), 0u) << call;
    EXPECT_NE(call.find(" (1.22465e-16,1,0)"), std::string::npos) << call;

    // Text in the matrix forms keeps part coordinates and receives the 2D matrix.
    target.calls.clear();
    EXPECT_TRUE(stretched.TextImp(TbGePoint3d(1, 2, 0), TbGeVector3d::kZAxis, 0, 1, 1, 0, "A", false, false, false,
        TbDb::kTextLeft, TbDb::kTextBase, 0, 0, nullptr, nullptr, false, false, 0, 0, 0));
    EXPECT_EQ(target.calls, (Calls { "TextImp (1,2,0) A" }));
}
