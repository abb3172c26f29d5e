#include "kit/dwg/OdDwgCrc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The check value one bit at a time, as the polynomial defines it.
std::uint16_t BitwiseCrc16(const std::uint8_t* data, std::size_t size, std::uint16_t seed)
{
    unsigned crc = seed;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) {
            crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xA001 : crc >> 1;
        }
    }
    return static_cast<std::uint16_t>(crc);
}

} // namespace

TEST(OdDwgCrc, SixteenBitValueOfTheCheckString)
{
    const std::uint8_t text[] = { '1', '2', '3', '4', '5', '6', '7', '8', '9' };
    EXPECT_EQ(odDwgCrc16(text, sizeof text, 0), 0xBB3D);
}

// Long runs take another path than short ones: every length around the steps of that path, at
// every alignment, from every kind of seed, gives the value of the plain definition.
TEST(OdDwgCrc, SixteenBitValueAgreesWithTheDefinitionAtEveryLengthAndAlignment)
{
    std::vector<std::uint8_t> data((1u << 20) + 64);
    std::uint32_t state = 12345;
    for (std::uint8_t& b : data) {
        state = state * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(state >> 23);
    }
    std::vector<std::size_t> sizes;
    for (std::size_t n = 0; n <= 300; ++n) {
        sizes.push_back(n);
    }
    for (std::size_t n : { 1023, 1024, 4096 + 13, 65536 + 48, 1 << 20 }) {
        sizes.push_back(n);
    }
    for (std::uint16_t seed : { 0x0000, 0xC0C1, 0xFFFF, 0x1234 }) {
        for (std::size_t offset = 0; offset < 4; ++offset) {
            for (std::size_t n : sizes) {
                ASSERT_EQ(odDwgCrc16(data.data() + offset, n, seed), BitwiseCrc16(data.data() + offset, n, seed))
                    << "length " << n << ", offset " << offset << ", seed " << seed;
            }
        }
    }
    // Runs of zeros and of ones (the folded registers cancel or saturate).
    for (std::uint8_t fill : { 0x00, 0xFF }) {
        const std::vector<std::uint8_t> same(777, fill);
        EXPECT_EQ(odDwgCrc16(same.data(), same.size(), 0xC0C1), BitwiseCrc16(same.data(), same.size(), 0xC0C1));
    }
}
