#include "database/gi/TbGiGeometry.h"
#include "foundation/KvBase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A geometry that records the first text form and handles nothing else.
class RecordingGeometry : public TbGiGeometry {
public:
    using TbGiGeometry::text;

    bool line(const TbGePoint3d&, const TbGePoint3d&) override { return false; }
    bool line(const TbGePoint2d&, const TbGePoint2d&) override { return false; }
    bool circle(const TbGePoint3d&, double, const TbGeVector3d&) override { return false; }
    bool Arc(const TbGePoint3d&, double, double, double) override { return false; }
    bool circularArc(const TbGePoint3d&, double, const TbGeVector3d&, const TbGeVector3d&, double) override
    {
        return false;
    }
    bool lines3d(const TbArray<TbGePoint3d>&) override { return false; }
    bool point(const TbGePoint3d&) override { return false; }
    double getSamplePointsApproxPrecision(double) override { return 0.0; }
    bool text(const TbGePoint3d& position, const TbGeVector3d& normal, double rotation, double height,
        double widthFactor, double obliqueAngle, const char* text, TbDb::TextHorzMode horzMode,
        TbDb::TextVertMode vertMode, double fillValue) override
    {
        ++calls;
        lastPosition = position;
        lastNormal = normal;
        lastRotation = rotation;
        lastHeight = height;
        lastWidthFactor = widthFactor;
        lastOblique = obliqueAngle;
        lastText = text;
        lastHorz = horzMode;
        lastVert = vertMode;
        lastFill = fillValue;
        return true;
    }
    bool text(const TbGePoint3d&, const TbGeVector3d&, double, const char*, long, bool, const TbGiTextStyle&,
        TbDb::TextHorzMode, TbDb::TextVertMode, double) override
    {
        return false;
    }
    bool text(const TbGiTextData&, const TbGiTextStyle&) override { return false; }
    bool Ellipse(const TbGePoint3d&, double, double, double, double, double) override { return false; }
    bool pline(const TbDbPolyline&, unsigned, unsigned, bool) override { return false; }
    bool xline(const TbGePoint3d&, const TbGePoint3d&) override { return false; }
    bool polyline(unsigned, const TbGePoint3d*, const TbGeVector3d*, long long) override { return false; }
    bool Owner3D(TbDbEntity*) override { return false; }
    bool BlockReference(const TbGeMatrix3d&, long long, long long, bool, double, double, double, double, double, double,
        const TbArray<TbGePoint3d>*, bool) override
    {
        return false;
    }
    bool IsNewBrownerMode() override { return false; }
    double getCalcDisperseApproxEps(double) override { return 0.0; }
    bool lineXCLIPFRAME(const TbGePoint2d&, const TbGePoint2d&) override { return false; }
    double getScaleValue() override { return 1.0; }

    int calls = 0;
    TbGePoint3d lastPosition;
    TbGeVector3d lastNormal;
    double lastRotation = -1.0;
    double lastHeight = 0.0;
    double lastWidthFactor = 0.0;
    double lastOblique = 0.0;
    std::string lastText;
    int lastHorz = -1;
    int lastVert = -1;
    double lastFill = 0.0;
};

} // namespace

TEST(GeometryTextTest, DirectionBecomesTheCounterClockwiseRotation)
{
    struct Case {
        TbGeVector3d direction;
        double rotation;
    };
    const Case cases[] = {
        { { 1, 0, 0 }, 0.0 },
        { { 0, 1, 0 }, KvBase::kPIDiv2 },
        { { -1, 0, 0 }, KvBase::kPI },
        { { 0, -1, 0 }, KvBase::k270PI },
        { { 0, -2, 0 }, KvBase::k270PI },
    };
    for (const Case& c : cases) {
        RecordingGeometry geometry;
        EXPECT_TRUE(
            geometry.text(TbGePoint3d(1, 2, 3), TbGeVector3d::kZAxis, c.direction, 2.5, 99.0, 0.25, "abc", 7.5));
        ASSERT_EQ(geometry.calls, 1);
        EXPECT_NEAR(geometry.lastRotation, c.rotation, 1e-12) << c.direction.x << "," << c.direction.y;
        EXPECT_EQ(geometry.lastPosition, TbGePoint3d(1, 2, 3));
        EXPECT_EQ(geometry.lastNormal, TbGeVector3d::kZAxis);
        EXPECT_EQ(geometry.lastHeight, 2.5);
        EXPECT_EQ(geometry.lastWidthFactor, 1.0);
        EXPECT_EQ(geometry.lastOblique, 0.25);
        EXPECT_EQ(geometry.lastText, "abc");
        EXPECT_EQ(geometry.lastHorz, 0);
        EXPECT_EQ(geometry.lastVert, 1);
        EXPECT_EQ(geometry.lastFill, 7.5);
    }
}
