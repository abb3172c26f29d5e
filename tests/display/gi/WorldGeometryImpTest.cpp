#include "tests/display/gi/WorldGeometryTestSupport.h"

#include "database/gi/TbGiTextData.h"
#include "database/gi/TbGiTextStyle.h"
#include "display/gi/TbGiWorldDrawImp.h"
#include "display/gi/TbGiWorldGeometryImp.h"
#include "display/vertex/KvVBOObject.h"
#include "foundation/KernelData.h"
#include "foundation/KvTmpGraphUnitCount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

} // namespace

TEST_F(WorldGeometryTest, TheWorldDrawHandsTheGeometryItselfAndItsTraits)
{
    EXPECT_EQ(geometry->GetWorldDraw(), worldDraw.get());
    EXPECT_EQ(geometry->GetTraits(), traits.get());
    TbGiWorldGeometryImp other(builder.get());
    other.SetWordDraw(worldDraw.get());
    EXPECT_EQ(other.GetTraits(), traits.get());
    EXPECT_EQ(geometry->getScaleValue(), 1.0);
    EXPECT_TRUE(geometry->isKindOf(TbGiWorldGeometry::desc()));

    // Without a builder nothing is drawn, and that is no success.
    TbGiWorldGeometryImp empty;
    EXPECT_FALSE(empty.line(TbGePoint3d(), TbGePoint3d(1, 0, 0)));
}

TEST_F(WorldGeometryTest, EllipseAnglesAndTheFullEllipseRule)
{
    const TbGePoint3d centre(5, 5, 0);
    // 6.28318 is within 1e-4 of a turn: the closed ellipse, from 0 to exactly 2 pi.
    ASSERT_TRUE(geometry->Ellipse(centre, 2, 1, 0, 0, 6.28318));
    ASSERT_EQ(units(), 1u);
    std::vector<TbGePoint3d> closed = pointsOf(0);
    ASSERT_GT(closed.size(), 8u);
    EXPECT_NEAR(closed.front().distanceTo(closed.back()), 0.0, 1e-9);
    EXPECT_NEAR(closed.front().x, 7.0, 1e-9);

    // 6.28 is not: the open arc stops short of its start.
    ASSERT_TRUE(geometry->Ellipse(centre, 2, 1, 0, 0, 6.28));
    std::vector<TbGePoint3d> open = pointsOf(1);
    EXPECT_GT(open.front().distanceTo(open.back()), 1e-4);

    // A start above a turn is taken modulo a turn: 7.0 starts where 7.0 - 2 pi does.
    ASSERT_TRUE(geometry->Ellipse(centre, 2, 2, 0, 7.0, kTwoPi - 0.5));
    ASSERT_TRUE(geometry->Ellipse(centre, 2, 2, 0, 7.0 - kTwoPi, kTwoPi - 0.5));
    std::vector<TbGePoint3d> wrapped = pointsOf(2);
    std::vector<TbGePoint3d> direct = pointsOf(3);
    EXPECT_NEAR(wrapped.front().distanceTo(direct.front()), 0.0, 1e-9);
    EXPECT_NEAR(wrapped.front().x, 5 + 2 * std::cos(7.0), 1e-9);
    EXPECT_EQ(wrapped.size(), direct.size());
}

TEST_F(WorldGeometryTest, DegenerateCurvesBecomeOnePointLines)
{
    const TbGePoint3d centre(3, 4, 0);
    ASSERT_TRUE(geometry->Ellipse(centre, 0, 0, 0, 0, 1));
    ASSERT_TRUE(geometry->Arc(centre, 1e-11, 0, 1));
    ASSERT_TRUE(geometry->circle(centre, 1e-11, TbGeVector3d::kZAxis));
    ASSERT_EQ(units(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const std::vector<TbGePoint3d> points = pointsOf(i);
        ASSERT_FALSE(points.empty());
        for (const TbGePoint3d& p : points)
            EXPECT_EQ(p, centre) << "unit " << i;
    }
    // A real circle goes round its centre at its radius.
    ASSERT_TRUE(geometry->circle(centre, 2, TbGeVector3d(1, 0, 0)));
    for (const TbGePoint3d& p : pointsOf(3))
        EXPECT_NEAR(p.distanceTo(centre), 2.0, 1e-5);
}

TEST_F(WorldGeometryTest, PolylinesDropTheirHeightAndTextDataDrawsNothing)
{
    const TbGePoint3d points[] = { TbGePoint3d(0, 0, 1), TbGePoint3d(1, 0, 5), TbGePoint3d(1, 1, -2) };
    ASSERT_TRUE(geometry->polyline(3, points, nullptr, 0));
    ASSERT_EQ(units(), 1u);
    const std::vector<TbGePoint3d> drawn = pointsOf(0);
    ASSERT_EQ(drawn.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(drawn[i], TbGePoint3d(points[i].x, points[i].y, 0));

    TbGiTextData data;
    TbGiTextStyle style;
    EXPECT_FALSE(geometry->text(data, style));
    EXPECT_EQ(units(), 1u);
}

TEST_F(WorldGeometryTest, LinesWithTheirOwnPatternLeaveTheTraitsAlone)
{
    // One point draws nothing.
    EXPECT_TRUE(geometry->lines({ TbGePoint2d(0, 0) }, nullptr));
    EXPECT_EQ(units(), 0u);

    // The entity's linetype: long dashes of 10000 drawing units (gap 5000).
    param().vecDashPattern = { 10000.0, -5000.0 };
    param().dMaxGap = 5000.0;
    const std::vector<TbGePoint2d> points = { TbGePoint2d(0, 0), TbGePoint2d(30000, 0) };
    const Kv::stuDisplayParam* own = &param();

    // A one-entry pattern keeps the entity's linetype; a longer one dashes with its own, for that
    // call only.
    const std::vector<double> single = { 1.0 };
    ASSERT_TRUE(geometry->lines(points, &single));
    const std::vector<double> pattern = { 1000.0, -2500.0 };
    ASSERT_TRUE(geometry->lines(points, &pattern));
    EXPECT_EQ(builder->m_pDisplayParam, own);
    EXPECT_EQ(param().vecDashPattern, (std::vector<double> { 10000.0, -5000.0 }));
    EXPECT_EQ(param().dMaxGap, 5000.0);
    ASSERT_TRUE(geometry->lines(points, nullptr));
    ASSERT_EQ(units(), 3u);
    // Dashes of 10000 under the entity's linetype, of 1000 under the own pattern.
    EXPECT_EQ(pointsOf(0), pointsOf(2));
    EXPECT_EQ(pointsOf(0)[1].x - pointsOf(0)[0].x, 10000.0);
    EXPECT_EQ(pointsOf(1)[1].x - pointsOf(1)[0].x, 1000.0);
    EXPECT_EQ(pointsOf(1)[2].x - pointsOf(1)[0].x, 3500.0);

    // The own pattern's longest gap is the magnitude of its most negative entry, even when it is
    // too short to show: then the line is drawn solid.
    const std::vector<double> tiny = { 1.0, -0.5 };
    ASSERT_TRUE(geometry->lines(points, &tiny));
    EXPECT_EQ(pointsOf(3).size(), 2u);
}

TEST_F(WorldGeometryTest, TextIsTrueTypeWhileTheBudgetAndTheSwitchAllowIt)
{
    KvTmpGraphUnitCount counting;
    KernelData* kernel = KernelData::Instance();
    const int64_t savedLimit = kernel->m_trueTypeTextLimit;
    kernel->m_trueTypeTextLimit = 2;

    TbGiTextStyle style;
    style.setTextSize(2.0);
    style.setFont("Arial", false, true, 0, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(geometry->text(TbGePoint3d(), TbGeVector3d::kZAxis, 0.0, "A", -1, false, style, TbDb::kTextLeft,
            TbDb::kTextBase, 0.0));
    EXPECT_EQ(kernel->m_trueTypeTextCount, 2) << "the third text falls back to SHX";

    // Without a typeface, or with the runtime's switch off, text is SHX.
    kernel->m_trueTypeTextCount = 0;
    EXPECT_TRUE(geometry->text(TbGePoint3d(), TbGeVector3d::kZAxis, 0.0, 1.0, 1.0, 0.0, "A", TbDb::kTextLeft,
        TbDb::kTextBase, 0.0));
    Kv::SetSupportTrueTypeFont(false);
    EXPECT_TRUE(geometry->MText(TbGePoint3d(), TbGeVector3d::kZAxis, 0.0, "A", -1, false, style, TbDb::kTextLeft,
        TbDb::kTextBase, nullptr, 0.0));
    Kv::SetSupportTrueTypeFont(true);
    EXPECT_EQ(kernel->m_trueTypeTextCount, 0);
    kernel->m_trueTypeTextLimit = savedLimit;
}

TEST_F(WorldGeometryTest, PrimitivesThatDrawNothingLeaveTheTraitsUnresolved)
{
    // A colour change is published only when a primitive resolves the traits.
    traits->UpdateDisplayProperty();
    const uint32_t before = published().dwColor;
    traits->setColor(5);
    const TbArray<TbGePoint3d> none;
    EXPECT_TRUE(geometry->xline(TbGePoint3d(), TbGePoint3d(1, 0, 0)));
    EXPECT_TRUE(geometry->ViewProt(TbGePoint3d(), TbGePoint3d(1, 1, 0), none, nullptr, 0.0));
    EXPECT_TRUE(geometry->PermanentGrid(TbGePoint3d(), 1, 0));
    EXPECT_TRUE(geometry->Owner3D(nullptr));
    EXPECT_TRUE(geometry->BlockReference(TbGeMatrix3d(), 0, 0, false, 0, 0, 0, 0, 0, 0, nullptr, false));
    EXPECT_TRUE(geometry->IsNewBrownerMode());
    EXPECT_TRUE(geometry->lines({}, nullptr));
    EXPECT_EQ(units(), 0u);
    EXPECT_EQ(published().dwColor, before) << "resolved by a primitive that draws nothing";
    EXPECT_TRUE(geometry->point(TbGePoint3d()));
    EXPECT_EQ(units(), 1u);
    EXPECT_NE(published().dwColor, before);
    EXPECT_EQ(builder->m_pDisplayParam, &param());
}

TEST_F(WorldGeometryTest, WipeoutsNeedThreePointsAndImagesTheirRectangle)
{
    TbArray<TbGePoint3d> boundary;
    boundary.append(TbGePoint3d(0, 0, 4));
    boundary.append(TbGePoint3d(10, 0, 4));
    EXPECT_TRUE(geometry->Wiepout(boundary, true));
    EXPECT_EQ(units(), 0u);
    boundary.append(TbGePoint3d(10, 5, 4));
    EXPECT_TRUE(geometry->Wiepout(boundary, true));
    ASSERT_EQ(units(), 1u);
    // Its fill, then its frame, flat.
    const std::vector<TbGePoint3d> triangle { TbGePoint3d(0, 0, 0), TbGePoint3d(10, 0, 0), TbGePoint3d(10, 5, 0) };
    std::vector<TbGePoint3d> fillAndFrame = triangle;
    fillAndFrame.insert(fillAndFrame.end(), triangle.begin(), triangle.end());
    EXPECT_EQ(pointsOf(0), fillAndFrame);

    ASSERT_TRUE(geometry->DrawImage(TbGePoint2d(1, 1), 2, 1, std::numbers::pi / 2, "picture"));
    ASSERT_EQ(units(), 2u);
    const std::vector<TbGePoint3d> corners = pointsOf(1);
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_NEAR(corners[1].distanceTo(TbGePoint3d(1, 3, 0)), 0.0, 1e-12);
    EXPECT_NEAR(corners[2].distanceTo(TbGePoint3d(0, 3, 0)), 0.0, 1e-12);
}
