#include "tests/display/gi/WorldGeometryTestSupport.h"

#include "database/gi/TbGiTextStyle.h"
#include "display/gi/TbGiWorldGeometryImpTextToCurve.h"
#include "display/gi/TbGiWorldGeometryImpWithEcs.h"
#include "foundation/KernelData.h"
#include "foundation/KvTmpGraphUnitCount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

// A world geometry over the fixture's builder that lists the texts its TextImp receives, with the
// x translation of their matrix.
class TextListingGeometry : public TbGiWorldGeometryImp {
public:
    using TbGiWorldGeometryImp::TbGiWorldGeometryImp;
    bool TextImp(const TbGePoint3d&, const TbGeVector3d&, double, double, double, double, const char* text, bool,
        bool, bool, TbDb::TextHorzMode, TbDb::TextVertMode, long long, long long, const TbGeMatrix2d* matrix,
        const char*, bool, bool, int, int, double) override
    {
        texts.push_back(std::string(text) + " " + (matrix != nullptr ? std::to_string(int(matrix->entry[0][2])) : "-"));
        return true;
    }
    std::vector<std::string> texts;
};

using WorldGeometryImpWithEcsTest = WorldGeometryTest;

} // namespace

TEST_F(WorldGeometryImpWithEcsTest, NestingComposesMatricesScalesAndTheUniformFlag)
{
    const TbGeMatrix3d move = TbGeMatrix3d::translation(TbGeVector3d(10, 0, 0));
    TbGiWorldGeometryImpWithEcs outer(*geometry, move * TbGeMatrix3d::scaling(2.0), true, -2.0);
    EXPECT_EQ(outer.GetWorldDraw(), worldDraw.get());
    EXPECT_EQ(outer.GetTraits(), traits.get());
    EXPECT_EQ(outer.GetGraphUnitOpt(), builder.get());
    for (bool uniform : { true, false }) {
        TbGiWorldGeometryImpWithEcs inner(outer, TbGeMatrix3d::scaling(3.0), uniform, 3.0);
        EXPECT_EQ(inner.getScaleValue(), 6.0);
        EXPECT_EQ(inner.IsUniformScale(), uniform);
        EXPECT_EQ(inner.GetParent(), &outer);
        EXPECT_EQ(inner.GetRoot(), geometry.get());
        // The inner matrix applies first.
        EXPECT_EQ(inner.GetEcsMatrix(), move * TbGeMatrix3d::scaling(6.0));
    }

    TbGiWorldGeometryImpWithEcs inner(outer, TbGeMatrix3d::scaling(3.0), true, 3.0);
    ASSERT_TRUE(inner.line(TbGePoint3d(1, 0, 0), TbGePoint3d(0, 1, 0)));
    ASSERT_TRUE(inner.line(TbGePoint2d(1, 1), TbGePoint2d(2, 2)));
    ASSERT_TRUE(inner.point(TbGePoint3d(0, 0, 1)));
    ASSERT_TRUE(inner.lines({ TbGePoint2d(0, 0), TbGePoint2d(1, 0) }, nullptr));
    EXPECT_TRUE(inner.xline(TbGePoint3d(), TbGePoint3d(1, 0, 0)));
    ASSERT_EQ(units(), 4u);
    EXPECT_EQ(pointsOf(0), (std::vector<TbGePoint3d> { TbGePoint3d(16, 0, 0), TbGePoint3d(10, 6, 0) }));
    EXPECT_EQ(pointsOf(1), (std::vector<TbGePoint3d> { TbGePoint3d(16, 6, 0), TbGePoint3d(22, 12, 0) }));
    EXPECT_EQ(pointsOf(2), (std::vector<TbGePoint3d> { TbGePoint3d(10, 0, 0) }));
    EXPECT_EQ(pointsOf(3), (std::vector<TbGePoint3d> { TbGePoint3d(10, 0, 0), TbGePoint3d(16, 0, 0) }));
}

TEST_F(WorldGeometryImpWithEcsTest, CirclesStayCirclesOnlyUnderAUniformScale)
{
    // Scaled (2, 2): the circle of radius 1 about (1, 1) becomes one of radius 2 about (2, 2).
    TbGiWorldGeometryImpWithEcs uniform(*geometry, TbGeMatrix3d::scaling(2.0, 2.0, 1.0), true, 2.0);
    ASSERT_TRUE(uniform.circle(TbGePoint3d(1, 1, 0), 1.0, TbGeVector3d::kZAxis));
    // Scaled (2, 1): the discretised circle mapped point by point, an ellipse about (2, 1).
    TbGiWorldGeometryImpWithEcs stretched(*geometry, TbGeMatrix3d::scaling(2.0, 1.0, 1.0), false, 2.0);
    ASSERT_TRUE(stretched.circle(TbGePoint3d(1, 1, 0), 1.0, TbGeVector3d::kZAxis));
    ASSERT_EQ(units(), 2u);
    for (const TbGePoint3d& p : pointsOf(0))
        EXPECT_NEAR(p.distanceTo(TbGePoint3d(2, 2, 0)), 2.0, 1e-5);
    const std::vector<TbGePoint3d> ellipse = pointsOf(1);
    ASSERT_GT(ellipse.size(), 8u);
    double widest = 0.0;
    for (const TbGePoint3d& p : ellipse) {
        const double dx = (p.x - 2.0) / 2.0;
        const double dy = p.y - 1.0;
        EXPECT_NEAR(dx * dx + dy * dy, 1.0, 1e-5);
        widest = std::max(widest, std::fabs(p.x - 2.0));
    }
    EXPECT_NEAR(widest, 2.0, 1e-5);

    // A radius that the scale keeps zero is a one-point line at the mapped centre.
    ASSERT_TRUE(uniform.circle(TbGePoint3d(1, 1, 0), 1e-11, TbGeVector3d::kZAxis));
    EXPECT_EQ(pointsOf(2).front(), TbGePoint3d(2, 2, 0));
}

TEST_F(WorldGeometryImpWithEcsTest, ArcsFollowTheMatrixAndEllipsesKeepTheirAngles)
{
    // A mirror x -> -x: the quarter arc from 0 to pi/2 runs from pi/2 to pi.
    TbGiWorldGeometryImpWithEcs mirror(*geometry, TbGeMatrix3d::scaling(-1.0, 1.0, 1.0), true, 1.0);
    ASSERT_TRUE(mirror.Arc(TbGePoint3d(0, 0, 0), 2.0, 0.0, std::numbers::pi / 2));
    const std::vector<TbGePoint3d> arc = pointsOf(0);
    for (const TbGePoint3d& p : arc) {
        EXPECT_NEAR(p.distanceTo(TbGePoint3d()), 2.0, 1e-5);
        EXPECT_LE(p.x, 1e-9);
        EXPECT_GE(p.y, -1e-9);
    }

    // Stretched (2, 1): the discretised arc mapped point by point.
    TbGiWorldGeometryImpWithEcs stretched(*geometry, TbGeMatrix3d::scaling(2.0, 1.0, 1.0), false, 2.0);
    ASSERT_TRUE(stretched.Arc(TbGePoint3d(0, 0, 0), 1.0, 0.0, std::numbers::pi / 2));
    const std::vector<TbGePoint3d> quarter = pointsOf(1);
    EXPECT_NEAR(quarter.front().distanceTo(TbGePoint3d(2, 0, 0)), 0.0, 1e-9);
    EXPECT_NEAR(quarter.back().distanceTo(TbGePoint3d(0, 1, 0)), 0.0, 1e-9);
    for (const TbGePoint3d& p : quarter)
        EXPECT_NEAR(p.x * p.x / 4 + p.y * p.y, 1.0, 1e-5);

    // The base geometry closes an ellipse from 0 to within 1e-4 of a turn; through a matrix the
    // angles reach the elliptical arc as they are, and it stays open.
    TbGiWorldGeometryImpWithEcs identity(*geometry, TbGeMatrix3d(), true, 1.0);
    ASSERT_TRUE(identity.Ellipse(TbGePoint3d(5, 5, 0), 2, 1, 0, 0, 6.2831));
    ASSERT_TRUE(geometry->Ellipse(TbGePoint3d(5, 5, 0), 2, 1, 0, 0, 6.2831));
    const std::vector<TbGePoint3d> open = pointsOf(2);
    const std::vector<TbGePoint3d> closed = pointsOf(3);
    EXPECT_GT(open.front().distanceTo(open.back()), 1e-5);
    EXPECT_NEAR(closed.front().distanceTo(closed.back()), 0.0, 1e-9);
    // A start of 7.0 is taken by the elliptical arc as it is.
    ASSERT_TRUE(identity.Ellipse(TbGePoint3d(5, 5, 0), 2, 2, 0, 7.0, 8.0));
    ASSERT_TRUE(TbGiWorldGeometryImp::ImpEllipseArc(
        TbGePoint3d(5, 5, 0), 2, 2, 0, 7.0, 8.0, builder.get(), &identity.GetEcsMatrix2d(), 1.0));
    EXPECT_EQ(pointsOf(4), pointsOf(5));
}

TEST_F(WorldGeometryImpWithEcsTest, TextGoesThroughTheParentsTextImpWithTheMatrix)
{
    TextListingGeometry lister(builder.get());
    lister.SetWordDraw(worldDraw.get());
    TbGiWorldGeometryImpWithEcs ecs(lister, TbGeMatrix3d::translation(TbGeVector3d(7, 0, 0)), true, 1.0);
    TbGiTextStyle style;
    EXPECT_TRUE(ecs.text(TbGePoint3d(), TbGeVector3d::kZAxis, 0, 1, 1, 0, "first", TbDb::kTextLeft, TbDb::kTextBase, 0));
    EXPECT_TRUE(ecs.text(
        TbGePoint3d(), TbGeVector3d::kZAxis, 0, "styled", -1, false, style, TbDb::kTextLeft, TbDb::kTextBase, 0));
    EXPECT_TRUE(ecs.MText(
        TbGePoint3d(), TbGeVector3d::kZAxis, 0, "mtext", -1, false, style, TbDb::kTextLeft, TbDb::kTextBase, nullptr, 0));
    EXPECT_EQ(lister.texts, (std::vector<std::string> { "first 7", "styled 7" })) << "MText draws with its own TextImp";

    // Over a geometry that draws no text, the two text forms are suppressed and MText still draws
    // (TrueType texts are counted).
    TbGiWorldGeometryImpTextToCurve curves(builder.get());
    EXPECT_EQ(curves.isA(), TbGiWorldGeometryImp::desc());
    curves.SetWordDraw(worldDraw.get());
    TbGiWorldGeometryImpWithEcs overCurves(curves, TbGeMatrix3d(), true, 1.0);
    KvTmpGraphUnitCount counting;
    style.setFont("Arial", false, false, 0, 0);
    EXPECT_TRUE(overCurves.text(
        TbGePoint3d(), TbGeVector3d::kZAxis, 0, "styled", -1, false, style, TbDb::kTextLeft, TbDb::kTextBase, 0));
    EXPECT_TRUE(curves.text(
        TbGePoint3d(), TbGeVector3d::kZAxis, 0, "styled", -1, false, style, TbDb::kTextLeft, TbDb::kTextBase, 0));
    EXPECT_EQ(KernelData::Instance()->m_trueTypeTextCount, 0);
    EXPECT_TRUE(overCurves.MText(
        TbGePoint3d(), TbGeVector3d::kZAxis, 0, "mtext", -1, false, style, TbDb::kTextLeft, TbDb::kTextBase, nullptr, 0));
    EXPECT_EQ(KernelData::Instance()->m_trueTypeTextCount, 1);
}

TEST_F(WorldGeometryImpWithEcsTest, ImagesKeepTheirRotationAndTurnRoundUnderAMirror)
{
    // The image corner, the corner along its width and the angle of that side.
    struct Case {
        TbGeMatrix3d matrix;
        double rotation;
        TbGePoint3d origin;
        TbGePoint3d along;
    };
    const Case cases[] = {
        { TbGeMatrix3d(), 3 * std::numbers::pi / 2, TbGePoint3d(1, 1, 0), TbGePoint3d(1, -1, 0) },
        { TbGeMatrix3d::scaling(-1.0, 1.0, 1.0), 0.0, TbGePoint3d(-1, 1, 0), TbGePoint3d(-3, 1, 0) },
        { TbGeMatrix3d::scaling(3.0), 0.0, TbGePoint3d(3, 3, 0), TbGePoint3d(9, 3, 0) },
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        TbGiWorldGeometryImpWithEcs ecs(*geometry, cases[i].matrix, true, 1.0);
        ASSERT_TRUE(ecs.DrawImage(TbGePoint2d(1, 1), 2, 1, cases[i].rotation, "picture"));
        ASSERT_EQ(units(), i + 1);
        const std::vector<TbGePoint3d> corners = pointsOf(i);
        ASSERT_EQ(corners.size(), 4u);
        EXPECT_NEAR(corners[0].distanceTo(cases[i].origin), 0.0, 1e-9) << i;
        EXPECT_NEAR(corners[1].distanceTo(cases[i].along), 0.0, 1e-9) << i;
    }
    // The mirrored image is the original turned by half a turn: its height runs downwards.
    EXPECT_NEAR(pointsOf(1)[3].distanceTo(TbGePoint3d(-1, 0, 0)), 0.0, 1e-9);

    // Wipeouts are mapped through the matrix too.
    TbGiWorldGeometryImpWithEcs move(*geometry, TbGeMatrix3d::translation(TbGeVector3d(5, 0, 0)), true, 1.0);
    TbArray<TbGePoint3d> boundary;
    for (const TbGePoint3d& p : { TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0), TbGePoint3d(1, 1, 0) })
        boundary.append(p);
    ASSERT_TRUE(move.Wiepout(boundary, true));
    EXPECT_EQ(pointsOf(3).front(), TbGePoint3d(5, 0, 0));
}
