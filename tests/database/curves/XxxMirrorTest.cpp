// Multiline texts mirrored so that they stay readable, and the segment-circle intersection.
#include "database/curves/VUVAZAHelp.h"
#include "database/curves/XXXCDWGToGeo.h"
#include "database/curves/XxxMirror.h"
#include "database/text/TbDbMText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

TEST(XxxMirror, MultilineTextSwapsColumnsOrRowsAndKeepsReading)
{
    constexpr double pi = std::numbers::pi;
    struct Case {
        const char* name;
        int attachment;
        double direction;
        TbGePoint3d p2; // the mirror line runs from the origin to p2
        int expectedAttachment;
        double expectedRotation;
    };
    const Case cases[] = {
        { "top-left about Y", 1, 0, { 0, 1, 0 }, 3, 0 },
        { "top-left about X", 1, 0, { 1, 0, 0 }, 7, 0 },
        { "30 degrees about X", 1, pi / 6, { 1, 0, 0 }, 7, 11 * pi / 6 },
        { "middle-centre about Y", 5, 0, { 0, 1, 0 }, 5, 0 },
        { "middle-centre about X", 5, 0, { 1, 0, 0 }, 5, 0 },
        // At 45 degrees the line is as near to horizontal as to vertical: top and bottom swap.
        { "bottom-right about the diagonal", 9, 0, { 1, 1, 0 }, 3, pi / 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TbDbMText text;
        text.setLocation(TbGePoint3d(2, 1, 0));
        text.setRotation(c.direction);
        text.setAttachment(static_cast<TbDbMText::AttachmentPoint>(c.attachment));
        XxxMirror::DoMText(TbGePoint3d(0, 0, 0), c.p2, &text);
        EXPECT_EQ(text.attachment(), c.expectedAttachment);
        EXPECT_NEAR(text.rotation(), c.expectedRotation, 1e-6); // kept in single precision
    }
    // The location is mirrored; a degenerate line changes nothing.
    TbDbMText text;
    text.setLocation(TbGePoint3d(2, 1, 0));
    XxxMirror::DoMText(TbGePoint3d(0, 0, 0), TbGePoint3d(0, 1, 0), &text);
    EXPECT_TRUE(text.location().isEqualTo(TbGePoint3d(-2, 1, 0)));
    XxxMirror::DoMText(TbGePoint3d(3, 3, 0), TbGePoint3d(3, 3, 0), &text);
    EXPECT_TRUE(text.location().isEqualTo(TbGePoint3d(-2, 1, 0)));
    EXPECT_EQ(text.attachment(), TbDbMText::kTopRight);
}

TEST(XxxMirror, SegmentMeetsCircle)
{
    TbArray<TbGePoint3d> points;
    points.append(TbGePoint3d(9, 9, 9));
    EXPECT_TRUE(VUVAZAHelp::IntersectWith(TbGePoint2d(-2, 0), TbGePoint2d(2, 0), TbGePoint2d(0, 0), 1, points));
    ASSERT_EQ(points.length(), 3);
    // In the order the curve library finds them.
    const bool leftFirst = points[1].x < points[2].x;
    EXPECT_TRUE(points[leftFirst ? 1 : 2].isEqualTo(TbGePoint3d(-1, 0, 0)));
    EXPECT_TRUE(points[leftFirst ? 2 : 1].isEqualTo(TbGePoint3d(1, 0, 0)));
    // A segment that misses the circle, or ends before it, appends nothing.
    EXPECT_FALSE(XXXCDWGToGeo::IntersectWith(TbGePoint2d(-2, 3), TbGePoint2d(2, 3), TbGePoint2d(0, 0), 1, points));
    EXPECT_FALSE(XXXCDWGToGeo::IntersectWith(TbGePoint2d(-0.5, 0), TbGePoint2d(0.5, 0), TbGePoint2d(0, 0), 1, points));
    EXPECT_EQ(points.length(), 3);
}
