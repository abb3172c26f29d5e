#include "kit/dwg/OdDwgCrc.h"

#include <array>

namespace {

// Tables for eight bytes at a time: kTables[0] is the classic byte table, kTables[k] advances a
// value k further bytes of zeros.
constexpr std::array<std::array<std::uint16_t, 256>, 8> MakeTables()
{
    std::array<std::array<std::uint16_t, 256>, 8> t {};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned v = i;
        for (int k = 0; k < 8; ++k) {
            v = (v & 1) != 0 ? (v >> 1) ^ 0xA001 : v >> 1;
        }
        t[0][i] = static_cast<std::uint16_t>(v);
    }
    for (unsigned i = 0; i < 256; ++i) {
        for (int k = 1; k < 8; ++k) {
            const unsigned prev = t[k - 1][i];
            t[k][i] = static_cast<std::uint16_t>((prev >> 8) ^ t[0][prev & 0xFF]);
        }
    }
    return t;
}

constexpr std::array<std::array<std::uint16_t, 256>, 8> kTables = MakeTables();

} // namespace

std::uint16_t odDwgCrc16(const std::uint8_t* data, std::size_t size, std::uint16_t seed)
{
    unsigned crc = seed;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        const unsigned low = (crc ^ (data[i] | (data[i + 1] << 8))) & 0xFFFF;
        crc = kTables[7][low & 0xFF] ^ kTables[6][low >> 8] ^ kTables[5][data[i + 2]] ^ kTables[4][data[i + 3]]
            ^ kTables[3][data[i + 4]] ^ kTables[2][data[i + 5]] ^ kTables[1][data[i + 6]] ^ kTables[0][data[i + 7]];
    }
    for (; i < size; ++i) {
        crc = (crc >> 8) ^ kTables[0][(crc ^ data[i]) & 0xFF];
    }
    return static_cast<std::uint16_t>(crc);
}

std::uint32_t odDwgCrc32(const std::uint8_t* data, std::size_t size)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t {};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}
