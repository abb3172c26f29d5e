#include "database/core/KvArx.h"
#include "database/core/TbDbObject.h"
#include "database/dimensions/TbDbArcDimension.h"
#include "database/dimensions/TbDbOrdinateDimension.h"
#include "database/dimensions/TbDbRadialDimension.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class DimensionKindsTest : public ::testing::Test {
protected:
    void SetUp() override { Kv::InitArx(); }
    void TearDown() override { Kv::UnInitArx(); }
};

} // namespace

TEST_F(DimensionKindsTest, ACopyKeepsEveryFieldButTheBlock)
{
    TbDbObjectId block;
    block.setFromOldId(0x10);
    TbDbObjectId style;
    style.setFromOldId(0x20);
    TbDbArcDimension arc;
    arc.setDimBlockId(block);
    arc.setDimensionStyle(style);
    arc.setTextPosition(TbGePoint3d(1, 2, 3));
    arc.useSetTextPosition();
    arc.setDimensionText("<> long");
    arc.setTextRotation(0.1);
    arc.setTextAttachment(3);
    arc.setDimBlockScale(TbGeScale3d(2, 3, 4));
    arc.setCenterPoint(TbGePoint3d(5, 5, 0));
    arc.setIsPartial(true);
    arc.setArcStartParam(0.25);
    arc.setArcEndParam(2.5);
    arc.setHasLeader(true);
    arc.setLeader2Point(TbGePoint3d(9, 9, 0));
    arc.setArcSymbolType(200);

    std::unique_ptr<TbDbArcDimension> copy(static_cast<TbDbArcDimension*>(arc.clone()));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->dimBlockId().isNull()) << "a copy does not share the block through the filer";
    EXPECT_EQ(copy->dimensionStyle(), arc.dimensionStyle());
    EXPECT_EQ(copy->textPosition(), TbGePoint3d(1, 2, 3));
    EXPECT_FALSE(copy->isUsingDefaultTextPosition());
    EXPECT_STREQ(copy->dimensionText(), "<> long");
    EXPECT_EQ(copy->textRotation(), double(0.1f));
    EXPECT_EQ(copy->textAttachment(), 3);
    EXPECT_EQ(copy->dimBlockScale().sz, 4.0);
    EXPECT_EQ(copy->centerPoint(), TbGePoint3d(5, 5, 0));
    EXPECT_TRUE(copy->isPartial());
    EXPECT_EQ(copy->arcStartParam(), 0.25);
    EXPECT_EQ(copy->arcEndParam(), 2.5);
    EXPECT_TRUE(copy->hasLeader());
    EXPECT_EQ(copy->leader2Point(), TbGePoint3d(9, 9, 0));
    EXPECT_EQ(copy->arcSymbolType(), -56) << "the symbol type keeps 8 bits";
}

TEST_F(DimensionKindsTest, DefaultsAndTheSeparateOrdinateAxes)
{
    TbDbRadialDimension radial;
    EXPECT_TRUE(radial.isUsingDefaultTextPosition());
    EXPECT_EQ(radial.leaderLength(), 1.0);
    EXPECT_EQ(radial.textAttachment(), 8);
    EXPECT_EQ(radial.textLineSpacingStyle(), 1);
    EXPECT_STREQ(radial.dimensionText(), "");
    radial.setDimensionText("x");
    radial.setDimensionText(nullptr);
    EXPECT_STREQ(radial.dimensionText(), "") << "a null text clears the override";

    TbDbOrdinateDimension ordinate;
    EXPECT_FALSE(ordinate.isUsingXAxis());
    EXPECT_FALSE(ordinate.isUsingYAxis());
    ordinate.useYAxis();
    EXPECT_FALSE(ordinate.isUsingXAxis());
    EXPECT_TRUE(ordinate.isUsingYAxis());
}

TEST_F(DimensionKindsTest, ATransformMovesTheDefinitionPointsOnly)
{
    TbDbRadialDimension radial;
    radial.setCenter(TbGePoint3d(1, 0, 0));
    radial.setChordPoint(TbGePoint3d(2, 0, 0));
    radial.setLeaderLength(3.0);
    radial.setDimBlockPosition(TbGePoint3d(1, 0, 0));
    const TbGeMatrix3d shift = TbGeMatrix3d::translation(TbGeVector3d(0, 5, 0));
    EXPECT_EQ(radial.transformBy(shift), Kcad::eOk);
    EXPECT_EQ(radial.center(), TbGePoint3d(1, 5, 0));
    EXPECT_EQ(radial.chordPoint(), TbGePoint3d(2, 5, 0));
    EXPECT_EQ(radial.dimBlockPosition(), TbGePoint3d(1, 5, 0));
    EXPECT_EQ(radial.leaderLength(), 3.0);

    // An explode moves the block once and the points through the kind's own part.
    EXPECT_EQ(radial.transformByExplode(shift), Kcad::eOk);
    EXPECT_EQ(radial.center(), TbGePoint3d(1, 10, 0));
    EXPECT_EQ(radial.dimBlockPosition(), TbGePoint3d(1, 10, 0));
}
