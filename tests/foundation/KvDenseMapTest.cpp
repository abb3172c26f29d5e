// The dense map against an ordered map over keys close together, far apart, at both ends of the
// 64-bit range and around a large base (the id numbers of a database made late in a process), with
// erasures: every answer the same.
#include "foundation/KvDenseMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>
#include <string>

TEST(KvDenseMap, AnswersAsAnOrderedMap)
{
    constexpr uint64_t kLast = ~uint64_t(0);
    uint64_t state = 99;
    auto next = [&state]() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state >> 20;
    };
    for (const uint64_t base : { uint64_t(1), uint64_t(5000000000ULL), kLast - 300000 }) {
        SCOPED_TRACE("base " + std::to_string(base));
        KvDenseMap<uint32_t> map;
        std::map<uint64_t, uint32_t> model;
        for (int step = 0; step < 120000; ++step) {
            uint64_t key = 0;
            switch (next() % 5) {
            case 0:
            case 1:
                key = base + next() % 200000; // the dense run
                break;
            case 2:
                key = base - next() % 70000; // below it (wrapping at the top of the range)
                break;
            case 3:
                key = kLast - next() % 4; // the last keys
                break;
            default:
                key = next() * 1000003; // anywhere
                break;
            }
            const uint64_t kind = next() % 10;
            if (kind < 6) {
                const uint32_t value = static_cast<uint32_t>(next() % 3); // 0 is the value for none
                const bool added = model.emplace(key, value).second;
                ASSERT_EQ(map.Insert(key, value), added) << key;
            } else if (kind < 8) {
                ASSERT_EQ(map.Erase(key), model.erase(key) != 0) << key;
            } else {
                const auto found = model.find(key);
                const uint32_t* value = map.Find(key);
                ASSERT_EQ(value != nullptr, found != model.end()) << key;
                if (value != nullptr)
                    ASSERT_EQ(*value, found->second) << key;
            }
            ASSERT_EQ(map.Size(), model.size());
        }
        for (const auto& [key, value] : model) {
            const uint32_t* found = map.Find(key);
            ASSERT_NE(found, nullptr) << key;
            ASSERT_EQ(*found, value) << key;
        }
        ASSERT_EQ(map.Largest(), model.empty() ? 0 : model.rbegin()->first);
        std::vector<uint64_t> keys;
        for (const auto& [key, value] : model)
            keys.push_back(key);
        ASSERT_EQ(map.Keys(), keys);
        map.Clear();
        EXPECT_TRUE(map.Empty());
        EXPECT_EQ(map.Find(base), nullptr);
    }
}

// A window that ends at the last 64-bit key widens downwards within its array (a handle read from
// a file may be that large).
TEST(KvDenseMap, AWindowAtTheTopOfTheRangeWidensDownwards)
{
    constexpr uint64_t kLast = ~uint64_t(0);
    KvDenseMap<uint32_t> map;
    ASSERT_TRUE(map.Insert(kLast, 1));
    for (uint64_t i = 1; i <= 3000; ++i)
        ASSERT_TRUE(map.Insert(kLast - i * 7, static_cast<uint32_t>(i % 5 + 1)));
    ASSERT_EQ(map.Size(), 3001u);
    EXPECT_EQ(*map.Find(kLast), 1u);
    for (uint64_t i = 1; i <= 3000; ++i)
        ASSERT_EQ(*map.Find(kLast - i * 7), static_cast<uint32_t>(i % 5 + 1)) << i;
    EXPECT_EQ(map.Find(kLast - 1), nullptr);
    EXPECT_EQ(map.Largest(), kLast);
}
