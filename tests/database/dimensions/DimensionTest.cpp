#include "database/core/ArxScopeGuards.h"
#include "database/core/KvArx.h"
#include "database/core/KvTbut.h"
#include "database/dimensions/TbDbDimension.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class DimensionTest : public ::testing::Test {
protected:
    void SetUp() override { Kv::InitArx(); }
    void TearDown() override { Kv::UnInitArx(); }
};

// The "ACAD" extended data as "code:value" texts.
std::vector<std::string> overridesOf(const TbDbDimension& dimension)
{
    std::vector<std::string> items;
    resbuf* chain = dimension.xData("ACAD");
    for (const resbuf* node = chain; node != nullptr; node = node->next) {
        std::string value;
        if (node->restype == 1040)
            value = std::to_string(node->value.rreal);
        else if (node->restype == 1070)
            value = std::to_string(node->value.rint);
        else
            value = node->value.rstring != nullptr ? node->value.rstring : "";
        items.push_back(std::to_string(node->restype) + ":" + value);
    }
    Kv::tbutRelRb(chain);
    return items;
}

TEST_F(DimensionTest, RealOverridesLiveInTheDstyleGroup)
{
    TbDbDimension dimension;
    EXPECT_EQ(dimension.dimscale(), 0.0) << "no override";
    EXPECT_EQ(dimension.setDimscale(2.0), Kcad::eOk);
    EXPECT_EQ(overridesOf(dimension),
        (std::vector<std::string> { "1001:ACAD", "1000:DSTYLE", "1002:{", "1070:40", "1040:2.000000", "1002:}" }));
    EXPECT_EQ(dimension.dimscale(), 2.0);

    // A second write replaces the value; new codes go after the first pair.
    dimension.setDimscale(3.0);
    dimension.SetDimVarDouble(41, 0.5);
    dimension.SetDimVarDouble(140, 0.25);
    EXPECT_EQ(overridesOf(dimension),
        (std::vector<std::string> { "1001:ACAD", "1000:DSTYLE", "1002:{", "1070:40", "1040:3.000000", "1070:140",
            "1040:0.250000", "1070:41", "1040:0.500000", "1002:}" }));
    EXPECT_EQ(dimension.GetDimVarDouble(41), 0.5);

    // A pair of the code holding a value of another kind is passed over, and a write gives it a
    // value of the right kind.
    TbDbDimension other;
    resbuf* chain = Kv::tbutBuildList(1001, "ACAD", 1000, "dstyle", 1002, "{", 1070, 40, 1070, 7, 1002, "}", 0);
    ASSERT_EQ(other.setXData(chain), Kcad::eOk);
    Kv::tbutRelRb(chain);
    EXPECT_EQ(other.dimscale(), 0.0);
    other.setDimscale(2.0);
    EXPECT_EQ(other.dimscale(), 2.0);
}

TEST_F(DimensionTest, TransformForExplodeMovesTheBlockLikeAReference)
{
    TbDbDimension dimension;
    EXPECT_TRUE(dimension.needsRegeneration()) << "a new dimension builds its block";
    {
        KvSetCallReadOpt reading;
        TbDbDimension read;
        EXPECT_FALSE(read.needsRegeneration()) << "a dimension read from a file keeps its block";
    }
    dimension.setDimBlockPosition(TbGePoint3d(1, 0, 0));
    dimension.setTextPosition(TbGePoint3d(1, 1, 0));
    const TbGeMatrix3d transform = TbGeMatrix3d::translation(TbGeVector3d(5, 0, 0))
        * TbGeMatrix3d::rotation(M_PI / 2, TbGeVector3d::kZAxis) * TbGeMatrix3d::scaling(2.0);
    EXPECT_EQ(dimension.transformByExplode(transform), Kcad::eOk);
    EXPECT_TRUE(dimension.dimBlockPosition().isEqualTo(TbGePoint3d(5, 2, 0)));
    EXPECT_TRUE(dimension.textPosition().isEqualTo(TbGePoint3d(3, 2, 0)));
    EXPECT_NEAR(dimension.dimBlockRotation(), M_PI / 2, 1e-6);
    EXPECT_NEAR(dimension.dimBlockScale().sx, 2.0, 1e-6);
    EXPECT_NEAR(dimension.dimBlockScale().sz, 2.0, 1e-6);
    EXPECT_FALSE(dimension.needsRegeneration());
    dimension.SetUpDimBlock(true);
    EXPECT_TRUE(dimension.needsRegeneration());

    // The plain transform moves the block the same way.
    TbDbDimension moved;
    moved.setDimBlockPosition(TbGePoint3d(1, 0, 0));
    moved.transformBy(transform);
    EXPECT_TRUE(moved.dimBlockPosition().isEqualTo(TbGePoint3d(5, 2, 0)));
    EXPECT_NEAR(moved.dimBlockRotation(), M_PI / 2, 1e-6);
    EXPECT_NEAR(moved.dimBlockScale().sy, 2.0, 1e-6);
}

} // namespace
