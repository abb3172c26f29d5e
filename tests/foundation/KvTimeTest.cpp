#include "foundation/KvTime.h"
#include "foundation/KvTimeObject.h"

#include <gtest/gtest.h>

TEST(KvTime, ElapsedMilliseconds)
{
    kv_timeval start { 1, 500000 };
    kv_timeval end { 2, 250000 };
    EXPECT_DOUBLE_EQ(KvTime::timersubCocos2d(&start, &end), 750.0);
    kv_timeval fine { 2, 250001 };
    EXPECT_NEAR(KvTime::timersubCocos2d(&end, &fine), 0.001, 1e-9); // not rounded to whole milliseconds
    EXPECT_EQ(KvTime::timersubCocos2d(nullptr, &end), 0.0);
    EXPECT_EQ(KvTime::timersubCocos2d(&start, nullptr), 0.0);

    kv_timeval now { 0, 0 };
    EXPECT_EQ(KvTime::gettimeofdayCocos2d(&now, nullptr), 0);
    EXPECT_GT(now.tv_sec, 1500000000); // after 2017
    EXPECT_GE(now.tv_usec, 0);
    EXPECT_LT(now.tv_usec, 1000000);
    EXPECT_EQ(KvTime::gettimeofdayCocos2d(nullptr, nullptr), 0);
}

TEST(KvTimeObject, PlaceholderTimer)
{
    KvTimeObject* timer = KvTimeObject::getInstance();
    ASSERT_EQ(timer, &KvTimeObject::s_instance);
    timer->ReSetTimer();
    timer->OutLasetTimer("label");
    EXPECT_EQ(timer->GetLastTimer(), 0.0);
    timer->SetOut(true);
    EXPECT_TRUE(KvTimeObject::m_isOutTimer);
    timer->SetOut(false);
    EXPECT_FALSE(KvTimeObject::m_isOutTimer);
}
