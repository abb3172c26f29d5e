#include "foundation/KernelData.h"
#include "foundation/KvTmpGraphUnitCount.h"

#include <gtest/gtest.h>

TEST(GraphUnitCount, BudgetsCountOnlyInsideAScope)
{
    KernelData& data = *KernelData::Instance();
    KvTmpGraphUnitCount::AddLineShxNum();
    KvTmpGraphUnitCount::AddTrueTypeTextNum();
    KvTmpGraphUnitCount::AddPolylineWidthLineNum(5);
    EXPECT_EQ(data.m_shxTextLineCount, 0);
    EXPECT_EQ(data.m_trueTypeTextCount, 0);
    EXPECT_EQ(data.m_widePolylineLineCount, 0);
    {
        KvTmpGraphUnitCount scope;
        data.m_shxTextLineLimit = 2;
        EXPECT_TRUE(KvTmpGraphUnitCount::IsInShxNum());
        KvTmpGraphUnitCount::AddLineShxNum();
        EXPECT_TRUE(KvTmpGraphUnitCount::IsInShxNum());
        KvTmpGraphUnitCount::AddLineShxNum();
        EXPECT_FALSE(KvTmpGraphUnitCount::IsInShxNum());
        KvTmpGraphUnitCount::AddPolylineWidthDashedLineNum(100000);
        EXPECT_FALSE(KvTmpGraphUnitCount::IsInPolylineWidthDashedLineNum());
        EXPECT_TRUE(KvTmpGraphUnitCount::IsInTrueTypeTextNum());
        data.m_lineVboCount = 7;
        KvTmpGraphUnitCount::AddTestNum();
        {
            // Scopes do not nest: the inner one starts the counts again and ends counting.
            KvTmpGraphUnitCount inner;
            EXPECT_TRUE(KvTmpGraphUnitCount::IsInShxNum());
            EXPECT_EQ(data.m_lineVboCount, 0);
            EXPECT_EQ(data.m_testCount, 0);
        }
        KvTmpGraphUnitCount::AddLineShxNum();
        EXPECT_EQ(data.m_shxTextLineCount, 0);
        data.m_shxTextLineLimit = 60000;
    }
    EXPECT_FALSE(data.m_isCounting);
    EXPECT_TRUE(KvTmpGraphUnitCount::IsInPolylineWidthDashedLineNum());
    EXPECT_EQ(data.m_dashWidePolylineCount, 0);
}
