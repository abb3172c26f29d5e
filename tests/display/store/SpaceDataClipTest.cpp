#include "display/store/KvTClip.h"
#include "display/store/SpaceData.h"
#include "geometry/facade/TbGePoint2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr double kSide = double(SpaceData::c_uiX2);

} // namespace

// The square clip in its full form against [0, 100] x [0, 100], integer and double results alike.
TEST(SpaceDataClip, SquareClipFullForm)
{
    struct Case {
        double x1, y1, x2, y2;
        bool kept;
        double ox1, oy1, ox2, oy2;
        uint8_t code1, code2;
    };
    const double no = 4294967295.0;
    const Case cases[] = {
        { -10, 50, 10, 50, true, 0, 50, 10, 50, 1, 0 },
        { 20.7, 30.2, 40, 50, true, 20.7, 30.2, 40, 50, 0, 0 },
        { -10, 10, -5, 90, false, no, no, no, no, 1, 1 },
        { 50, -20, 50, 120, true, 50, 0, 50, 100, 4, 8 },
        { -10, 90, 10, 120, false, no, no, no, no, 1, 8 }, // passes the corner outside
    };
    SpaceData store(nullptr);
    for (const Case& c : cases) {
        uint32_t maxX = 100, maxY = 100;
        double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        double out[4] = {};
        uint8_t code1 = 0xFF, code2 = 0xFF;
        EXPECT_EQ(store.LineClipDouble(x1, y1, x2, y2, maxX, maxY, out[0], out[1], out[2], out[3], code1, code2), c.kept)
            << c.x1 << "," << c.y1;
        EXPECT_DOUBLE_EQ(out[0], c.ox1);
        EXPECT_DOUBLE_EQ(out[1], c.oy1);
        EXPECT_DOUBLE_EQ(out[2], c.ox2);
        EXPECT_DOUBLE_EQ(out[3], c.oy2);
        EXPECT_EQ(code1, c.code1);
        EXPECT_EQ(code2, c.code2);

        x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        uint32_t ints[4] = {};
        EXPECT_EQ(store.LineClip(x1, y1, x2, y2, maxX, maxY, ints[0], ints[1], ints[2], ints[3], code1, code2), c.kept);
        EXPECT_EQ(ints[0], c.kept ? uint32_t(c.ox1) : 0xFFFFFFFFu);
        EXPECT_EQ(ints[3], c.kept ? uint32_t(c.oy2) : 0xFFFFFFFFu);
    }
    // The forms that leave the caller's segment alone clip to the index square.
    double ox1 = 0, oy1 = 0, ox2 = 0, oy2 = 0;
    uint8_t code1 = 0, code2 = 0;
    EXPECT_TRUE(store.LineClipDoubleNoModifyParam(-10, 5, kSide + 10, 5, ox1, oy1, ox2, oy2, code1, code2));
    EXPECT_EQ(ox1, 0.0);
    EXPECT_EQ(ox2, kSide);
}

TEST(SpaceDataClip, RectangleClipAndPointOnSegment)
{
    double o[4] = { 7, 7, 7, 7 };
    // Along the border: kept whole.
    EXPECT_TRUE(KvT::Clip(0, 0, 10, 10, 0, 2, 0, 8, o[0], o[1], o[2], o[3]));
    EXPECT_EQ(o[0], 0.0);
    EXPECT_EQ(o[3], 8.0);
    // Through the rectangle: cut at both borders.
    EXPECT_TRUE(KvT::Clip(0, 0, 10, 10, -5, 5, 15, 5, o[0], o[1], o[2], o[3]));
    EXPECT_EQ(o[0], 0.0);
    EXPECT_EQ(o[2], 10.0);
    // Outside: false, outputs untouched; a point counts when it lies in the rectangle.
    o[0] = 42;
    EXPECT_FALSE(KvT::Clip(0, 0, 10, 10, -5, 11, 15, 11, o[0], o[1], o[2], o[3]));
    EXPECT_EQ(o[0], 42.0);
    EXPECT_TRUE(KvT::Clip(0, 0, 10, 10, 3, 3, 3, 3, o[0], o[1], o[2], o[3]));

    struct Case {
        double x1, y1, x2, y2, px, py, tolerance;
        bool on;
    };
    const Case cases[] = {
        { 5, 5, 5, 5, 5.5, 4.6, 1, true }, // both ends equal: the tolerance box around them
        { 5, 5, 5, 5, 6.5, 5, 1, false },
        { 0, 0, 10, 0, 5, 0.5, 1, true },
        { 0, 0, 10, 0, 5, 1.5, 1, false },
        { 0, 0, 10, 0, 10.5, 0.2, 1, true }, // just beyond an end, inside the widened box
        { 0, 0, 10, 10, 5, 5.1, 0.2, true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(KvT::PointOnLine(c.x1, c.y1, c.x2, c.y2, c.px, c.py, c.tolerance), c.on) << c.px << "," << c.py;
}

TEST(SpaceDataClip, PolygonClipToTheIndexSquare)
{
    SpaceData store(nullptr);
    std::vector<TbGePoint2d> square { { -1, -1 }, { kSide + 1, -1 }, { kSide + 1, kSide + 1 }, { -1, kSide + 1 } };
    ASSERT_TRUE(store.RegionClip(square));
    ASSERT_EQ(square.size(), 4u);
    for (const TbGePoint2d& corner : { TbGePoint2d(0, 0), TbGePoint2d(kSide, 0), TbGePoint2d(kSide, kSide),
             TbGePoint2d(0, kSide) })
        EXPECT_EQ(std::count_if(square.begin(), square.end(),
                      [&](const TbGePoint2d& p) { return p.x == corner.x && p.y == corner.y; }),
            1);

    const std::vector<TbGePoint2d> outside { { -30, -30 }, { -10, -30 }, { -20, -10 } };
    std::vector<TbGePoint2d> triangle = outside;
    EXPECT_FALSE(store.RegionClip(triangle));
    EXPECT_EQ(triangle.size(), 3u);
    EXPECT_EQ(triangle[2].y, -10.0);

    // A triangle over one corner keeps its part inside.
    std::vector<TbGePoint2d> corner { { -10, -10 }, { 30, -10 }, { -10, 30 } };
    ASSERT_TRUE(KvT::RegionClip(corner, 0, 0, 100, 100));
    EXPECT_EQ(corner.size(), 3u);
    for (const TbGePoint2d& p : corner)
        EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x + p.y <= 20 + 1e-9) << p.x << "," << p.y;
    std::vector<TbGePoint2d> two { { 0, 0 }, { 5, 5 } };
    EXPECT_FALSE(KvT::RegionClip(two, 0, 0, 10, 10));
}
