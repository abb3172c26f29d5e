// The dense map against an ordered map over keys close together, far apart, at both ends of the
// 64-bit range and around a large base (the id numbers of a database made late in a process), with
// erasures, with and without room made at once for the run (entries of the ordered part the room
// covers move into the array): every answer the same.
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
    for (const uint64_t base : { uint64_t(1), uint64_t(5000000000ULL), kLast - 300000 })
    for (const uint64_t reserveAt : { uint64_t(0), uint64_t(3000) }) {
        SCOPED_TRACE("base " + std::to_string(base) + " room made at step " + std::to_string(reserveAt));
        KvDenseMap<uint32_t> map;
        std::map<uint64_t, uint32_t> model;
        for (uint64_t step = 0; step < 120000; ++step) {
            if (reserveAt != 0 && step == reserveAt) {
                map.ReserveUpTo(base + 200000, 100000);
                map.ReserveUpTo(kLast, 10); // too wide for the keys: refused
            }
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
// a file may be that large); then a reservation of room is refused when the keys would not fill it.
TEST(KvDenseMap, AWindowAtTheTopOfTheRangeWidensDownwards)
{
    constexpr uint64_t kLast = ~uint64_t(0);
    KvDenseMap<uint32_t> map;
    ASSERT_TRUE(map.Insert(kLast, 1));
    for (uint64_t i = 1; i <= 3000; ++i)
        ASSERT_TRUE(map.Insert(kLast - i * 7, static_cast<uint32_t>(i % 5 + 1)));
    map.ReserveUpTo(kLast, 1);
    ASSERT_EQ(map.Size(), 3001u);
    EXPECT_EQ(*map.Find(kLast), 1u);
    for (uint64_t i = 1; i <= 3000; ++i)
        ASSERT_EQ(*map.Find(kLast - i * 7), static_cast<uint32_t>(i % 5 + 1)) << i;
    EXPECT_EQ(map.Find(kLast - 1), nullptr);
    EXPECT_EQ(map.Largest(), kLast);
}

// Room made up to a key takes in the entries of the ordered part below it; they answer, erase and
// list as before, and keys beyond the room still enter. Room too wide for the expected keys is not
// made, and nothing changes.
TEST(KvDenseMap, RoomMadeAtOnceTakesInTheEntriesItCovers)
{
    for (const uint64_t expected : { uint64_t(100000), uint64_t(10) }) {
        SCOPED_TRACE("expected keys " + std::to_string(expected));
        KvDenseMap<uint32_t> map;
        for (uint64_t key = 1; key <= 1000; ++key)
            ASSERT_TRUE(map.Insert(key, 7));
        ASSERT_TRUE(map.Insert(200000, 8));
        ASSERT_TRUE(map.Insert(240000, 9));
        map.ReserveUpTo(250000, expected);
        EXPECT_EQ(map.Size(), 1002u);
        EXPECT_EQ(*map.Find(200000), 8u);
        EXPECT_EQ(*map.Find(240000), 9u);
        EXPECT_EQ(map.Find(199999), nullptr);
        EXPECT_FALSE(map.Insert(200000, 5)) << "entered already";
        EXPECT_TRUE(map.Erase(200000));
        EXPECT_FALSE(map.Erase(200000));
        EXPECT_TRUE(map.Insert(249999, 3));
        EXPECT_TRUE(map.Insert(250001, 4));
        EXPECT_EQ(map.Largest(), 250001u);
        std::vector<uint64_t> keys;
        for (uint64_t key = 1; key <= 1000; ++key)
            keys.push_back(key);
        keys.insert(keys.end(), { 240000, 249999, 250001 });
        EXPECT_EQ(map.Keys(), keys);
    }
}
