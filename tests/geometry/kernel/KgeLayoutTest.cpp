// The value types are handed between layers by reinterpreting them in place, and every handle is
// usable through its root: their layouts are fixed.
#include "geometry/kernel/KgeInterval.h"
#include "geometry/kernel/KgeLine.h"
#include "geometry/kernel/KgeLine3d.h"
#include "geometry/kernel/KgeLineSeg3d.h"
#include "geometry/kernel/KgeMatrix2d.h"
#include "geometry/kernel/KgeMatrix3d.h"
#include "geometry/kernel/KgePlane.h"
#include "geometry/kernel/KgePosition.h"
#include "geometry/kernel/KgePosition3d.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <type_traits>

static_assert(sizeof(KgePoint2d) == 16 && sizeof(KgeVector2d) == 16);
static_assert(sizeof(KgePoint3d) == 24 && sizeof(KgeVector3d) == 24);
static_assert(sizeof(KgeTol) == 16 && offsetof(KgeTol, equalVector) == 0 && offsetof(KgeTol, equalPoint) == 8);
static_assert(sizeof(KgeMatrix2d) == 9 * sizeof(double) && sizeof(KgeMatrix3d) == 16 * sizeof(double));
static_assert(std::is_standard_layout_v<KgePoint3d> && std::is_standard_layout_v<KgeMatrix3d>);
static_assert(std::is_standard_layout_v<KgeInterval> && sizeof(KgeInterval) == 32);
static_assert(sizeof(KgeLine) == sizeof(void*) && sizeof(KgeLine3d) == sizeof(void*));
static_assert(sizeof(KgeLineSeg3d) == sizeof(void*) && sizeof(KgePlane) == sizeof(void*));
static_assert(sizeof(KgePosition) == sizeof(void*) && sizeof(KgePosition3d) == sizeof(void*));

TEST(KgeLayout, IntervalFieldsInOrder)
{
    // tolerance, upper bound, lower bound, bounded above, bounded below
    const KgeInterval i(2.0, 3.0, 0.25);
    const auto* d = reinterpret_cast<const double*>(&i);
    EXPECT_EQ(d[0], 0.25);
    EXPECT_EQ(d[1], 3.0);
    EXPECT_EQ(d[2], 2.0);
    const KgeInterval above(false, 1.0, 0.0);
    const auto* flags = reinterpret_cast<const unsigned char*>(&above) + 3 * sizeof(double);
    EXPECT_EQ(flags[0], 1);
    EXPECT_EQ(flags[1], 0);
}
