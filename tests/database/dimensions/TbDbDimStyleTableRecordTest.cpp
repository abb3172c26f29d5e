/*
 * Checks the starting values of a dimension style record, then changes flags, strings and numbers
 * and compares them in a clone. The record belongs to no drawing and lives in an inner scope, so
 * it is gone before the library is shut down.
 */
#include "database/dimensions/TbDbDimStyleTableRecord.h"
#include "database/core/KvArx.h"
#include "database/core/TbDbObject.h"

#include <gtest/gtest.h>

TEST(DimStyleTableRecordTest, FilingKeepsEveryItemAndTheFlagRules)
{
    Kv::InitArx();
    {
        TbDbDimStyleTableRecord record;
        // The default is a float widened to double, which does not equal the double 0.18.
        EXPECT_EQ(record.dimasz(), double(0.18f));
        EXPECT_EQ(record.dimexo(), 0.0625);
        EXPECT_TRUE(record.dimtofl());
        EXPECT_TRUE(record.dimtoh());
        EXPECT_FALSE(record.dimtih());
        EXPECT_EQ(record.dimdsep(), ',');

        record.setDimsah(true);
        record.setDimalt(true);
        record.setDimfxlon(true);
        record.setDimpost("<>mm");
        // A null string reads back as an empty one.
        record.setDimapost(nullptr);
        record.setDimblk("_Dot");
        record.setDimldrblk("_Open");
        // Above 127, so it may be negative as a char; the check below casts alike.
        record.setDimdsep(char(0xB7));
        record.setDimarcsym(2);
        record.setDimfit(1);
        record.setDimlwd(TbDb::kLnWt035);
        auto* copy = static_cast<TbDbObject*>(record.clone());
        ASSERT_NE(copy, nullptr);
        auto* again = static_cast<TbDbDimStyleTableRecord*>(copy);
        EXPECT_TRUE(again->dimsah());
        EXPECT_TRUE(again->dimalt());
        EXPECT_TRUE(again->dimfxlon());
        EXPECT_STREQ(again->dimpost(), "<>mm");
        EXPECT_STREQ(again->dimapost(), "");
        EXPECT_STREQ(again->getDimblk(), "_Dot");
        EXPECT_STREQ(again->getDimldrblk(), "_Open");
        EXPECT_TRUE(again->dimblk().isNull()) << "the name does not set the id";
        EXPECT_EQ(again->dimdsep(), char(0xB7));
        EXPECT_EQ(again->dimarcsym(), 2);
        EXPECT_EQ(again->dimfit(), 1);
        EXPECT_EQ(again->dimlwd(), TbDb::kLnWt035);
        // The clone belongs to the caller.
        delete copy;
    }
    Kv::UnInitArx();
}
