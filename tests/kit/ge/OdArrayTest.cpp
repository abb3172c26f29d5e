#include "kit/ge/OdArray.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(OdArray, EditsKeepOrderAndRejectBadIndexes)
{
    OdArray<int> a(16);
    EXPECT_TRUE(a.isEmpty());
    EXPECT_GE(a.physicalLength(), 16u);
    EXPECT_EQ(a.append(1), 0u);
    EXPECT_EQ(a.append(3), 1u);
    a.insertAt(1, 2).insertAt(3, 4);
    EXPECT_EQ(a, (OdArray<int> { 1, 2, 3, 4 }));
    a.removeAt(0);
    EXPECT_EQ(a, (OdArray<int> { 2, 3, 4 }));
    EXPECT_TRUE(a.remove(3));
    EXPECT_FALSE(a.remove(3));
    unsigned at = 99;
    EXPECT_TRUE(a.find(4, at));
    EXPECT_EQ(at, 1u);
    EXPECT_FALSE(a.contains(4, 2));

    EXPECT_THROW(a.insertAt(3, 0), std::out_of_range);
    EXPECT_THROW(a.removeAt(2), std::out_of_range);
    EXPECT_THROW(a.getAt(2), std::out_of_range);
    EXPECT_THROW(a.removeSubArray(1, 2), std::out_of_range);
    OdArray<int> empty;
    EXPECT_THROW(empty.last(), std::out_of_range);
    EXPECT_THROW(empty.removeLast(), std::out_of_range);

    a.setLogicalLength(5);
    EXPECT_EQ(a, (OdArray<int> { 2, 4, 0, 0, 0 }));
    a.removeSubArray(1, 3);
    EXPECT_EQ(a, (OdArray<int> { 2, 0 }));
}
