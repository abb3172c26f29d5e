#include "display/view/KvViewData.h"

#include "display/store/SpaceData.h"
#include "foundation/Kv3dBase.h"
#include "geometry/facade/Mat4.h"
#include "geometry/facade/TbGeVector3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr double kSide = double(SpaceData::c_uiX2);

// The shown window's corners.
struct Bound {
    TbGePoint3d min;
    TbGePoint3d max;
};

Bound shown(const KvViewData& view)
{
    Bound bound;
    view.GetViewDocBound(bound.min, bound.max);
    return bound;
}

void expectNear(const TbGePoint3d& a, const TbGePoint3d& b, double tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

bool allFinite(const KvViewData& view)
{
    const TbGeMatrix3d* matrices[] = { &view.m_matDocToLogic, &view.m_matLogicToDoc, &view.m_matDocToSmall,
        &view.m_matSmallToDoc, &view.m_matModelView, &view.m_matModelViewInverse, &view.m_matProjection,
        &view.m_matProjectionInverse };
    for (const TbGeMatrix3d* m : matrices)
        for (const auto& row : m->entry)
            for (double value : row)
                if (!std::isfinite(value))
                    return false;
    const double values[] = { view.m_dPixelSize, view.m_dSmallUnitsPerPixel, view.m_dDocToLogicScale,
        view.m_dPointSize, view.m_dMinLinetypeLen, view.m_dLinePixelLen, view.m_dSmallFrameScale };
    for (double value : values)
        if (!std::isfinite(value))
            return false;
    return true;
}

} // namespace

TEST(KvViewDataTest, ConstructionShowsTwentyUnitsAPixelYetReportsOne)
{
    const KvViewData view(nullptr, 1000, 1000, 0xAB123456u);
    const Bound bound = shown(view);
    expectNear(bound.min, TbGePoint3d(-10000, -10000, 0), 1e-6);
    expectNear(bound.max, TbGePoint3d(10000, 10000, 0), 1e-6);
    EXPECT_EQ(view.m_dPixelSize, 1.0);
    EXPECT_EQ(view.m_dPointSize, 1.0);
    EXPECT_EQ(view.m_dwBackgroundColor, 0xFF123456u);
    EXPECT_TRUE(view.m_bOrthographic);
    EXPECT_EQ(KvViewData::c_uiLlong, SpaceData::c_uiX2);
    EXPECT_NEAR(TbGePoint3d(-125000, 0, 0).transformBy(view.m_matDocToLogic).x, 0.0, 1e-6);
    EXPECT_NEAR(TbGePoint3d(125000, 0, 0).transformBy(view.m_matDocToLogic).x, kSide, 1e-6);

    const float* p = view.m_matPixelProjection.m;
    for (int i = 0; i < 16; ++i) {
        if (i == 0 || i == 5)
            EXPECT_EQ(p[i], 2.0f / 1000.0f) << i;
        else if (i == 10)
            EXPECT_EQ(p[i], -9.765625e-5f);
        else if (i == 12 || i == 13)
            EXPECT_EQ(p[i], -1.0f);
        else if (i == 14)
            EXPECT_TRUE(p[i] == 0.0f && std::signbit(p[i]));
        else if (i == 15)
            EXPECT_EQ(p[i], 1.0f);
        else
            EXPECT_EQ(p[i], 0.0f) << i;
    }
    EXPECT_TRUE(view.IsCorrectDisplayOrder());
}

TEST(KvViewDataTest, SmallFrameScalesTinyAndHugeWindowsByPowersOfTen)
{
    KvViewData view(nullptr, 1000, 1000, 0);
    struct Case {
        double side;
        double scale;
        bool scaled;
    };
    const Case cases[] = {
        { 100, 1.0, false }, // ordinary: translation only
        { 0.05, 1e6, true },
        { 1e-20, 1e19, true }, // taken as 1e-14, which reaches 10^4 after nineteen steps
        { 1e17, 1e-13, true },
        { 100, 1.0, true }, // ordinary again: scale 1, the flag stays
    };
    for (const Case& c : cases) {
        view.ReCalcDocToSmallCoordinates(TbGePoint3d(-c.side, 8, 0), TbGePoint3d(0, 8 + c.side / 2, 0));
        EXPECT_DOUBLE_EQ(view.m_dSmallFrameScale, c.scale) << c.side;
        EXPECT_EQ(view.m_bSmallFrameScaled, c.scaled) << c.side;
        const TbGePoint3d small = view.docToSmallCoordinates(TbGePoint3d(0, 8, 5));
        EXPECT_DOUBLE_EQ(small.x, c.side * c.scale) << c.side;
        EXPECT_EQ(small.z, 5.0);
    }
    Kv3d::_kv_is3D = true;
    view.ReCalcDocToSmallCoordinates(TbGePoint3d(7, 8, 0), TbGePoint3d(7.05, 8, 0));
    Kv3d::_kv_is3D = false;
    EXPECT_TRUE(view.m_matDocToSmall.isEqualTo(TbGeMatrix3d()));
}

TEST(KvViewDataTest, ZoomFitsTheWindowAroundItsCentre)
{
    KvViewData view(nullptr, 1000, 500, 0);
    bool regen = true;
    ASSERT_TRUE(view.ZoomW(TbGePoint3d(400, 300, 9), TbGePoint3d(0, 100, 0), regen));
    EXPECT_FALSE(regen);
    const Bound first = shown(view);
    ASSERT_TRUE(view.ZoomW(TbGePoint3d(0, 100, 0), TbGePoint3d(400, 300, 0), regen));
    const Bound second = shown(view);
    expectNear(first.min, second.min, 1e-9);
    expectNear(first.max, second.max, 1e-9);
    // 400 x 200 in a 1000 x 500 view: both sides fit exactly, the centre is the view's.
    expectNear(second.min, TbGePoint3d(0, 100, 0), 1e-9);
    expectNear(second.max, TbGePoint3d(400, 300, 0), 1e-9);
    EXPECT_NEAR(view.m_dPixelSize, 0.4, 1e-12);
    // Twice as wide as the view allows: fitted by its width, the height grows.
    ASSERT_TRUE(view.ZoomW(TbGePoint3d(0, 0, 0), TbGePoint3d(800, 200, 0), regen));
    const Bound wide = shown(view);
    expectNear(wide.min, TbGePoint3d(0, -100, 0), 1e-9);
    expectNear(wide.max, TbGePoint3d(800, 300, 0), 1e-9);
    // The point and linetype lengths lag one zoom behind.
    EXPECT_NEAR(view.m_dLinePixelLen, 0.4, 1e-12);
    EXPECT_NEAR(view.m_dPointSize, 0.004, 1e-12);
    EXPECT_NEAR(view.m_dPixelSize, 0.8, 1e-12);

    // A window off the index square: rebuilt around it only when allowed.
    const TbGeMatrix3d before = view.m_matDocToLogic;
    bool rebuilt = true;
    ASSERT_TRUE(view.ZoomWHelp(TbGePoint3d(1e7, 1e7, 0), TbGePoint3d(1e7 + 50, 1e7 + 20, 0), rebuilt, false));
    EXPECT_FALSE(rebuilt);
    EXPECT_TRUE(view.m_matDocToLogic.isEqualTo(before));
    ASSERT_TRUE(view.ZoomW(TbGePoint3d(1e7, 1e7, 0), TbGePoint3d(1e7 + 50, 1e7 + 20, 0), regen));
    EXPECT_TRUE(regen);
    const TbGePoint3d low = TbGePoint3d(1e7, 1e7 + 10, 0).transformBy(view.m_matDocToLogic);
    const TbGePoint3d high = TbGePoint3d(1e7 + 50, 1e7 + 10, 0).transformBy(view.m_matDocToLogic);
    EXPECT_NEAR((low.x + high.x) / 2, kSide / 2, 1e-3);
    EXPECT_NEAR(low.y, kSide / 2, 1e-3);
    EXPECT_NEAR(high.x - low.x, kSide / 16, 1e-3);
}

// Windows without a finite scale leave the view as it was; one flat side still zooms.
TEST(KvViewDataTest, DegenerateWindowsChangeNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    KvViewData view(nullptr, 1000, 1000, 0);
    bool regen = false;
    ASSERT_TRUE(view.ZoomW(TbGePoint3d(0, 0, 0), TbGePoint3d(100, 100, 0), regen));
    const Bound before = shown(view);
    const double pixel = view.m_dPixelSize;
    const TbGePoint3d windows[][2] = {
        { TbGePoint3d(5, 5, 0), TbGePoint3d(5, 5, 0) },
        { TbGePoint3d(nan, 0, 0), TbGePoint3d(1, 1, 0) },
        { TbGePoint3d(0, 0, 0), TbGePoint3d(inf, 1, 0) },
        { TbGePoint3d(-1e308, 0, 0), TbGePoint3d(1e308, 1, 0) },
    };
    for (const auto& window : windows) {
        regen = true;
        EXPECT_FALSE(view.ZoomW(window[0], window[1], regen));
        EXPECT_FALSE(regen);
        const Bound after = shown(view);
        expectNear(after.min, before.min, 0);
        expectNear(after.max, before.max, 0);
        EXPECT_EQ(view.m_dPixelSize, pixel);
        EXPECT_TRUE(allFinite(view));
    }
    ASSERT_TRUE(view.ZoomW(TbGePoint3d(0, 3, 0), TbGePoint3d(10, 3, 0), regen));
    EXPECT_NEAR(view.m_dPixelSize, 0.01, 1e-12);
    EXPECT_TRUE(allFinite(view));
}

TEST(KvViewDataTest, ResizeAndRecentringKeepTheView)
{
    KvViewData view(nullptr, 1000, 800, 0);
    bool regen = false;
    ASSERT_TRUE(view.ZoomW(TbGePoint3d(100, 200, 0), TbGePoint3d(300, 300, 0), regen));
    const double pixel = view.m_dPixelSize;
    const TbGePoint3d centre = view.VToS(TbGePoint3d(500, 400, 0)).transformBy(view.m_matSmallToDoc);
    view.setViewSize(600, 300, regen);
    EXPECT_NEAR(view.m_dPixelSize, pixel, 1e-12);
    expectNear(view.VToS(TbGePoint3d(300, 150, 0)).transformBy(view.m_matSmallToDoc), centre, 1e-9);
    EXPECT_EQ(view.m_matPixelProjection.m[0], float(2.0 / 600));

    // The logic frame moves to the visible window, which then covers 1/32 of the square.
    KvViewData other(nullptr, 1000, 800, 0);
    ASSERT_TRUE(other.ZoomW(TbGePoint3d(100, 200, 0), TbGePoint3d(300, 300, 0), regen));
    other.setViewSize(600, 300, regen);
    const Bound before = shown(view);
    ASSERT_TRUE(view.ReCalcData(-1));
    ASSERT_TRUE(other.ReCalcData(32));
    EXPECT_TRUE(view.m_matDocToLogic.isEqualTo(other.m_matDocToLogic));
    const Bound after = shown(view);
    const double size = before.max.x - before.min.x;
    expectNear(after.min, before.min, 1e-9 * size);
    expectNear(after.max, before.max, 1e-9 * size);
    EXPECT_NEAR(view.m_dPixelSize, pixel, 1e-15);
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    view.GetVisibleDocOrthRect(minX, minY, maxX, maxY, true);
    EXPECT_NEAR(std::max(maxX - minX, maxY - minY), kSide / 32, 1e-3);
    EXPECT_NEAR((minX + maxX) / 2, kSide / 2, 1e-3);

    // Only the logic frame: the same matrix, the view stays.
    const TbGeMatrix3d modelView = view.m_matModelView;
    view.ReCalcData_SearchSpaceRebuild(16);
    view.GetVisibleDocOrthRect(minX, minY, maxX, maxY, true);
    EXPECT_NEAR(std::max(maxX - minX, maxY - minY), kSide / 16, 1e-3);
    EXPECT_TRUE(view.m_matModelView.isEqualTo(modelView));
}

TEST(KvViewDataTest, PanScaleAndScopeTests)
{
    KvViewData view(nullptr, 1000, 1000, 0);
    EXPECT_FALSE(view.TestOutOfTheScopeRange());
    EXPECT_FALSE(view.TestFloatPrecisionOfTheScopeRange());
    KvViewData panned(nullptr, 1000, 1000, 0);
    ASSERT_TRUE(panned.Pan(1e8, 0));
    EXPECT_TRUE(panned.TestOutOfTheScopeRange());
    EXPECT_TRUE(panned.TestFloatPrecisionOfTheScopeRange());

    // A zoom that would let a pixel cover less than one logic unit stops at one.
    bool regen = false;
    ASSERT_TRUE(view.ZoomW(TbGePoint3d(0, 0, 0), TbGePoint3d(100, 100, 0), regen));
    ASSERT_TRUE(view.Scale(500, 500, 1e9f));
    EXPECT_NEAR(view.m_dPixelSize * view.m_dDocToLogicScale, 1.0, 1e-6);
    ASSERT_TRUE(view.Scale(500, 500, 0.5f));
    EXPECT_NEAR(view.m_dPixelSize * view.m_dDocToLogicScale, 2.0, 1e-6);

    view.m_dDocToLogicScale = 1.0;
    view.m_dPixelSize = 4.0;
    EXPECT_FALSE(view.TestMaxScaleOfTheScopeRange());
    view.m_dPixelSize = std::nextafter(4.0, 0.0);
    EXPECT_TRUE(view.TestMaxScaleOfTheScopeRange());

    // Values that are not finite, or a factor not above 0, change nothing.
    const TbGeMatrix3d modelView = view.m_matModelView;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(view.Pan(std::nan(""), 0));
    for (float factor : { 0.0f, -2.0f, nan, std::numeric_limits<float>::infinity() })
        EXPECT_FALSE(view.Scale(10, 10, factor));
    EXPECT_FALSE(view.Scale(nan, 10, 2.0f));
    cocos2d::Mat4 bad;
    bad.m[5] = nan;
    EXPECT_FALSE(view.setCameraMat(&bad, nullptr));
    EXPECT_TRUE(view.m_bOrthographic);
    EXPECT_TRUE(view.m_matModelView.isEqualTo(modelView));

    // After a host camera, pan and scale refuse.
    const cocos2d::Mat4 identity;
    ASSERT_TRUE(view.setCameraMat(&identity, &identity));
    EXPECT_FALSE(view.m_bOrthographic);
    EXPECT_FALSE(view.Pan(1, 1));
    EXPECT_FALSE(view.Scale(1, 1, 2));
    // The device square through identity matrices is the small frame.
    const TbGePoint3d small = view.VToS(TbGePoint3d(1000, 500, 0));
    EXPECT_NEAR(small.x, 1.0, 1e-6);
    EXPECT_NEAR(small.y, 0.0, 1e-6);
}

TEST(KvViewDataTest, CopyGivesTheViewButNotTheTargetsOwnState)
{
    KvViewData source(nullptr, 800, 600, 0x112233);
    bool regen = false;
    ASSERT_TRUE(source.ZoomW(TbGePoint3d(0, 0, 0), TbGePoint3d(0.04, 0.03, 0), regen));
    source.ReCalcDocToSmallCoordinates(TbGePoint3d(0, 0, 0), TbGePoint3d(0.04, 0.03, 0));
    ASSERT_TRUE(source.ZoomW(TbGePoint3d(0, 0, 0), TbGePoint3d(0.04, 0.03, 0), regen));
    source.m_dViewTwist = 0.5;
    source.m_bPaperSpace = true;
    source.m_bShowLineWeight = true;
    source.BakViewDocBound();

    KvViewData target(nullptr, 100, 100, 0);
    source.copyTo(&target);
    EXPECT_TRUE(target.m_matDocToLogic.isEqualTo(source.m_matDocToLogic));
    EXPECT_TRUE(target.m_matModelView.isEqualTo(source.m_matModelView));
    EXPECT_TRUE(target.m_matDocToSmall.isEqualTo(source.m_matDocToSmall));
    EXPECT_EQ(target.m_dWidth, 800.0);
    EXPECT_EQ(target.m_dHeight, 600.0);
    EXPECT_EQ(target.m_dwBackgroundColor, source.m_dwBackgroundColor);
    EXPECT_NEAR(target.m_dPixelSize, source.m_dPixelSize, 1e-15);
    EXPECT_NEAR(target.m_dPointSize, source.m_dPixelSize * 0.01, 1e-18);
    EXPECT_EQ(target.m_matPixelProjection.m[0], float(2.0 / 800));
    const Bound a = shown(source);
    const Bound b = shown(target);
    expectNear(a.min, b.min, 1e-12);
    expectNear(a.max, b.max, 1e-12);
    // Left as the target had them.
    EXPECT_EQ(target.m_dViewTwist, 0.0);
    EXPECT_FALSE(target.m_bPaperSpace);
    EXPECT_FALSE(target.m_bShowLineWeight);
    EXPECT_FALSE(target.m_bSmallFrameScaled);
    EXPECT_EQ(target.m_dSmallFrameScale, 1.0);
    TbGePoint3d min(1, 1, 1);
    TbGePoint3d max(1, 1, 1);
    target.GetBakViewDocBound(min, max);
    EXPECT_EQ(min.x, 0.0);
    EXPECT_EQ(max.y, 0.0);
}

TEST(KvViewDataTest, DiagnosticsWriteToStandardErrorAlone)
{
    KvViewData view(nullptr, 400, 300, 0);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    view.printDebugData();
    view.printTestOpenGLPoint(TbGePoint3d(1, 2, 3));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(err.find("viewWidth:400"), std::string::npos);
    EXPECT_NE(err.find("ptTest,SamllDDoc:1.000000,2.000000,3.000000"), std::string::npos);
}
