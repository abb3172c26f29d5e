#include "database/core/KvArx.h"
#include "database/core/KvToolFunctions.h"
#include "database/curves/VuvAzaLoadLinetype.h"
#include "database/tables/TbDbLinetypeTableRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class LoadLinetypeTest : public ::testing::Test {
protected:
    void SetUp() override { Kv::InitArx(); }
    void TearDown() override { Kv::UnInitArx(); }
};

std::vector<double> dashesOf(const TbDbLinetypeTableRecord& record)
{
    std::vector<double> dashes;
    for (int i = 0; i < record.numDashes(); ++i)
        dashes.push_back(record.dashLengthAt(i));
    return dashes;
}

TEST_F(LoadLinetypeTest, PlainDefinitionsGiveTheirDashes)
{
    struct Case {
        const char* definition;
        std::vector<double> dashes; // empty: no record
    };
    const Case cases[] = {
        { "12,-3", { 12, -3 } },
        { " 12 , -3 ", { 12, -3 } },
        { ",,12,,,-3,", { 12, -3 } },
        { "A,.5,-.25,0", { 1e-10, 0.5, -0.25, 1e-10 } },
        { "1.5e1x,-2E-1", { 15, -0.2 } },
        { "0x10,inf,nan", { 1e-10, 1e-10, 1e-10 } },
        { "", {} },
        { ",, ,", {} },
        // Text and shape elements are not read by this form.
        { ".5,-.2,[\"GAS\",STANDARD,S=.1],-.25", {} },
    };
    for (const Case& c : cases) {
        std::unique_ptr<TbDbLinetypeTableRecord> record(Kv::CreateLinetypeRecord(c.definition, nullptr));
        if (c.dashes.empty()) {
            EXPECT_EQ(record, nullptr) << c.definition;
            continue;
        }
        ASSERT_NE(record, nullptr) << c.definition;
        EXPECT_EQ(dashesOf(*record), c.dashes) << c.definition;
        EXPECT_FALSE(record->isScaledToFit());
    }
    EXPECT_EQ(Kv::CreateLinetypeRecord(nullptr, nullptr), nullptr);
}

TEST_F(LoadLinetypeTest, OnlyTheFirstPartOfALongDefinitionIsRead)
{
    std::string definition;
    while (definition.size() < VuvAzaLoadLinetype::kMaxDefinitionLength)
        definition += "1,";
    definition += "-7";
    std::unique_ptr<TbDbLinetypeTableRecord> record(Kv::CreateLinetypeRecord(definition.c_str(), nullptr));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->numDashes(), static_cast<int>(VuvAzaLoadLinetype::kMaxDefinitionLength / 2));
    EXPECT_EQ(record->dashLengthAt(record->numDashes() - 1), 1.0);
}

} // namespace
