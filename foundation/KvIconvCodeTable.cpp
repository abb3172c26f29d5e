/*
 * Keeps a map from 16-bit keys to 16-bit values as a flat value array beside a bitmap of the keys
 * in use. Both arrays are created together on the first entry, so a null bitmap means an empty
 * table. The walks take the bitmap a word at a time, which yields keys in ascending order without
 * sorting.
 */
#include "foundation/KvIconvCodeTable.h"

#include <algorithm>

namespace {

constexpr size_t kKeys = 65536;
constexpr size_t kWords = kKeys / 64;

} // namespace

void KvIconvCodeTable::allocate()
{
    // The values are read only where a bit says they were stored.
    m_values.reset(new uint16_t[kKeys]);
    // Zeroed, unlike the values, so that each key starts out absent.
    m_present = std::make_unique<uint64_t[]>(kWords);
}

void KvIconvCodeTable::emplaceRun(uint16_t first, uint32_t count, const unsigned char* bytes)
{
    if (count == 0)
        return;
    if (m_present == nullptr)
        allocate();
    uint16_t* values = m_values.get() + first;
    for (uint32_t i = 0; i < count; ++i)
        values[i] = static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    const size_t end = size_t(first) + count;
    for (size_t key = first; key < end;) {
        const size_t bit = key & 63;
        const size_t take = std::min<size_t>(64 - bit, end - key);
        // Shifting by 64 is undefined, hence the full-word case. Keys 60 to 69 set bits 60-63 of
        // word 0, then bits 0-5 of word 1.
        const uint64_t mask = take == 64 ? ~uint64_t(0) : ((uint64_t(1) << take) - 1) << bit;
        m_present[key >> 6] |= mask;
        key += take;
    }
    // Counts without testing bits, so a repeated key would inflate the size.
    m_count += count;
}

void KvIconvCodeTable::emplaceInverseOf(const KvIconvCodeTable& table)
{
    if (table.m_present == nullptr)
        return;
    for (size_t w = 0; w < kWords; ++w) {
        for (uint64_t bits = table.m_present[w]; bits != 0; bits &= bits - 1) {
            const auto key = static_cast<uint16_t>(w * 64 + static_cast<size_t>(__builtin_ctzll(bits)));
            emplace(table.m_values[key], key);
        }
    }
}

void KvIconvCodeTable::clear()
{
    m_values.reset();
    m_present.reset();
    m_count = 0;
}

std::vector<std::pair<uint16_t, uint16_t>> KvIconvCodeTable::sorted() const
{
    std::vector<std::pair<uint16_t, uint16_t>> entries;
    entries.reserve(m_count);
    if (m_present == nullptr)
        return entries;
    for (size_t w = 0; w < kWords; ++w) {
        // Each pass clears the lowest set bit.
        for (uint64_t bits = m_present[w]; bits != 0; bits &= bits - 1) {
            const auto key = static_cast<uint16_t>(w * 64 + static_cast<size_t>(__builtin_ctzll(bits)));
            entries.emplace_back(key, m_values[key]);
        }
    }
    return entries;
}
