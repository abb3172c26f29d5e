/*
 * Checks a table from 16-bit keys to 16-bit values: entering a run in one call must equal entering
 * its keys one at a time, and an inverse must settle values shared by several keys. Whole tables
 * are compared through sorted(), which lists the pairs by ascending key.
 */
#include "foundation/KvIconvCodeTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// A run entered at once holds what entering its keys one by one holds, also across and at the
// ends of the 64-key words of the presence bits.
TEST(KvIconvCodeTable, RunsEqualSingleEntries)
{
    const struct {
        uint16_t first;
        uint32_t count;
    } runs[] = { { 0, 1 }, { 0, 64 }, { 63, 2 }, { 64, 64 }, { 100, 300 }, { 0x8140, 191 }, { 0xFFC0, 64 },
        { 0xFFFF, 1 }, { 0, 0x10000 }, { 5, 0 } };
    for (const auto& run : runs) {
        std::vector<unsigned char> bytes;
        for (uint32_t i = 0; i < run.count; ++i) {
            // The run's values are stored low byte first: i = 1 gives 7932 = 0x1EFC, stored as FC
            // 1E.
            const unsigned value = (i * 7919u + 13u) & 0xFFFF;
            bytes.push_back(static_cast<unsigned char>(value & 0xFF));
            bytes.push_back(static_cast<unsigned char>(value >> 8));
        }
        KvIconvCodeTable single;
        KvIconvCodeTable bulk;
        single.emplace(run.first == 0 ? 0xFFFF : 0, 1); // a key outside the run, entered first
        bulk.emplace(run.first == 0 ? 0xFFFF : 0, 1);
        // This run covers every key, so the extra key entered above lies inside it and has to go
        // first.
        if (run.first == 0 && run.count == 0x10000) {
            single.clear();
            bulk.clear();
        }
        for (uint32_t i = 0; i < run.count; ++i) {
            single.emplace(static_cast<uint16_t>(run.first + i), static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
        }
        bulk.emplaceRun(run.first, run.count, bytes.data());
        EXPECT_EQ(bulk.size(), single.size()) << run.first << "+" << run.count;
        EXPECT_EQ(bulk.sorted(), single.sorted()) << run.first << "+" << run.count;
        const uint16_t before = static_cast<uint16_t>(run.first - 1);
        // Key 0 was entered above, so finding it would not show a run spilling below its start.
        if (run.first != 0 && before != 0)
            EXPECT_EQ(bulk.find(before), nullptr) << run.first;
    }
}

TEST(KvIconvCodeTable, InverseKeepsTheLowestKeyOfAValue)
{
    KvIconvCodeTable table;
    table.emplace(0x9000, 0x4E00);
    table.emplace(0x8141, 0x4E01);
    // Entered last, yet it wins 0x4E00 over 0x9000 because it is the lower key.
    table.emplace(0x8140, 0x4E00);
    KvIconvCodeTable inverse;
    inverse.emplaceInverseOf(table);
    EXPECT_EQ(inverse.sorted(), (std::vector<std::pair<uint16_t, uint16_t>> { { 0x4E00, 0x8140 }, { 0x4E01, 0x8141 } }));
    KvIconvCodeTable none;
    // An empty source adds nothing and removes nothing.
    inverse.emplaceInverseOf(none);
    EXPECT_EQ(inverse.size(), 2u);
}
