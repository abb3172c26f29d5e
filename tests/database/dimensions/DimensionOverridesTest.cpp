// The dimension-variable overrides of a dimension: the "DSTYLE" group they live in, the order of
// its pairs, the value kinds, the arrow blocks given by name and malformed groups.
#include "tests/database/entities/EntityTestSupport.h"

#include "database/core/KrxDbgUtils.h"
#include "database/core/KvTbut.h"
#include "database/dimensions/TbDbDimStyleTable.h"
#include "database/dimensions/TbDbRotatedDimension.h"
#include "database/tables/TbDbSymbolTablePointer.h"

#include <string>
#include <vector>

namespace {

class DimensionOverridesTest : public EntityTest {
protected:
    // A rotated dimension of the model space under the drawing's standard style, open for write
    // while the test holds it.
    TbDbRotatedDimension* residentDimension()
    {
        auto* dimension = new TbDbRotatedDimension();
        dimension->setDimensionStyle(db->dimstyle());
        m_id = append(dimension);
        m_open = open<TbDbRotatedDimension>(m_id, TbDb::kForWrite);
        return m_open;
    }
    void TearDown() override
    {
        if (m_open != nullptr)
            m_open->close();
        EntityTest::TearDown();
    }

    TbDbObjectId m_id;
    TbDbRotatedDimension* m_open = nullptr;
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

void setChain(TbDbDimension& dimension, resbuf* chain)
{
    ASSERT_EQ(dimension.setXData(chain), Kcad::eOk);
    Kv::tbutRelRb(chain);
}

TEST_F(DimensionOverridesTest, PairsOfEveryKindInTheirOrder)
{
    TbDbRotatedDimension dimension;
    EXPECT_EQ(dimension.dimscale(), 0.0) << "no override";
    EXPECT_EQ(dimension.setDimscale(2.0), Kcad::eOk);
    EXPECT_EQ(overridesOf(dimension),
        (std::vector<std::string> { "1001:ACAD", "1000:DSTYLE", "1002:{", "1070:40", "1040:2.000000", "1002:}" }));
    EXPECT_EQ(dimension.dimscale(), 2.0);
    dimension.setDimscale(3.0);
    dimension.setDimasz(0.5);
    dimension.setDimtxt(0.25);
    EXPECT_EQ(overridesOf(dimension),
        (std::vector<std::string> { "1001:ACAD", "1000:DSTYLE", "1002:{", "1070:40", "1040:3.000000", "1070:140",
            "1040:0.250000", "1070:41", "1040:0.500000", "1002:}" }));

    // One kind after another through the named accessors.
    dimension.setDimalt(true);
    EXPECT_EQ(dimension.GetDimVarInt(170), 1);
    TbCmColor byLayer;
    byLayer.setColorIndex(256);
    dimension.setDimclrd(byLayer);
    EXPECT_EQ(dimension.GetDimVarInt(176), 256);
    EXPECT_EQ(dimension.dimclrd().colorIndex(), 256);
    EXPECT_EQ(dimension.dimclre().colorIndex(), 0) << "by block without an override";
    dimension.setDimaltu(3);
    dimension.setDimalttz(1);
    EXPECT_EQ(dimension.dimaltu(), 3);
    EXPECT_EQ(dimension.dimalttz(), 1);
    EXPECT_EQ(dimension.GetDimVarInt(273), 3);
    dimension.setDimlwd(TbDb::kLnWt035);
    EXPECT_EQ(dimension.dimlwd(), TbDb::kLnWt035);
    dimension.setDimdsep('.');
    EXPECT_EQ(dimension.dimdsep(), '.');
    dimension.setDimpost("<> mm");
    EXPECT_EQ(dimension.dimpost(), "<> mm");
    EXPECT_EQ(dimension.dimapost(), "");
    EXPECT_EQ(dimension.dimtad(), 0) << "an absent override reads 0, not the style's value";
}

TEST_F(DimensionOverridesTest, StoredGroupsAreReadUnderTheKindRule)
{
    TbDbRotatedDimension dimension;
    setChain(dimension,
        Kv::tbutBuildList(1001, "ACAD", 1000, "dstyle", 1002, "{", 1070, 170, 1070, 2, 1070, 71, 1070, 1, 1070, 40,
            1070, 7, 1002, "}", 0));
    EXPECT_FALSE(dimension.dimalt()) << "a flag is true only for 1";
    EXPECT_TRUE(dimension.dimtol());
    EXPECT_EQ(dimension.dimscale(), 0.0) << "an integer is no real";
    // The pair of the code gets a value of the right kind.
    dimension.setDimscale(2.0);
    EXPECT_EQ(dimension.dimscale(), 2.0);
    const std::vector<std::string> items = overridesOf(dimension);
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items[7], "1070:40");
    EXPECT_EQ(items[8], "1040:2.000000");
}

TEST_F(DimensionOverridesTest, MalformedGroupsAreReadAndWrittenSafely)
{
    // A code node that is a text, and a group ending on a code node without its value: the walk
    // stops there, the pairs before it count.
    const struct {
        const char* name;
        resbuf* chain;
    } cases[] = {
        { "text code", Kv::tbutBuildList(1001, "ACAD", 1000, "DSTYLE", 1002, "{", 1070, 41, 1040, 0.5, 1000, "x",
                           1040, 1.0, 1070, 140, 1040, 0.25, 1002, "}", 0) },
        { "odd nodes", Kv::tbutBuildList(1001, "ACAD", 1000, "DSTYLE", 1002, "{", 1070, 41, 1040, 0.5, 1070, 140, 0) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TbDbRotatedDimension dimension;
        setChain(dimension, c.chain);
        EXPECT_EQ(dimension.dimasz(), 0.5);
        EXPECT_EQ(dimension.dimtxt(), 0.0);
        dimension.setDimexo(0.125);
        EXPECT_EQ(dimension.dimexo(), 0.125);
        EXPECT_EQ(dimension.dimasz(), 0.5);
    }

    // Other "ACAD" data and a group name without a brace stay; a new group is appended.
    TbDbRotatedDimension kept;
    setChain(kept, Kv::tbutBuildList(1001, "ACAD", 1000, "OTHER", 1070, 5, 1000, "DSTYLE", 0));
    kept.setDimasz(0.25);
    EXPECT_EQ(kept.dimasz(), 0.25);
    const std::vector<std::string> items = overridesOf(kept);
    ASSERT_GE(items.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(items.begin(), items.begin() + 4),
        (std::vector<std::string> { "1001:ACAD", "1000:OTHER", "1070:5", "1000:DSTYLE" }));
}

TEST_F(DimensionOverridesTest, IdsAndArrowBlocksByName)
{
    TbDbRotatedDimension* dimension = residentDimension();
    {
        TbDbObjectPointer<TbDbDimStyleTableRecord> style(db->dimstyle(), TbDb::kForWrite);
        style->setDimblk(addBlock("_CLOSED"));
    }
    TbDbObjectId styleArrow;
    {
        TbDbObjectPointer<TbDbDimStyleTableRecord> style(db->dimstyle(), TbDb::kForRead);
        styleArrow = style->dimblk();
    }
    ASSERT_FALSE(styleArrow.isNull());
    EXPECT_EQ(dimension->dimblk(), styleArrow) << "the style's arrow without an override";

    EXPECT_EQ(dimension->setDimblk("_ARCHTICK"), Kcad::eOk);
    EXPECT_STREQ(dimension->getDimblk(), "_ARCHTICK") << "no such block: the name waits";
    EXPECT_TRUE(overridesOf(*dimension).empty()) << "and the override stays as it was";
    EXPECT_EQ(dimension->dimblk(), styleArrow);
    const TbDbObjectId archTick = addBlock("_ARCHTICK");
    dimension->setDimblk("_archtick");
    EXPECT_STREQ(dimension->getDimblk(), "");
    EXPECT_EQ(dimension->dimblk(), archTick);
    KvStringA handle;
    ASSERT_TRUE(KrxDbgUtils::objIdToHandleStr(archTick, handle));
    const std::vector<std::string> items = overridesOf(*dimension);
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[3], "1070:342");
    EXPECT_EQ(items[4], "1005:" + handle);
    dimension->setDimblk1(nullptr);
    EXPECT_STREQ(dimension->getDimblk1(), "");

    dimension->setDimtxsty(db->textstyle());
    EXPECT_EQ(dimension->dimtxsty(), db->textstyle());
    // A handle that names nothing reads the null id, not the style's value.
    setChain(*dimension, Kv::tbutBuildList(1001, "ACAD", 1000, "DSTYLE", 1002, "{", 1070, 342, 1005, "FFFFF", 1002, "}", 0));
    EXPECT_TRUE(dimension->dimblk().isNull());
}

} // namespace
