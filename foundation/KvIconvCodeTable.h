#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// The double-byte codes of one code page, in one direction: a value for each 16-bit key, looked up
// by index. A whole table of 65,536 values is taken on the first entry, and entering the 20,000 or so
// codes of a code page is a store each, where a hash table took as long as the rest of a small
// drawing's conversion.
class KvIconvCodeTable {
public:
    // Enters key with value; a key already present keeps its first value (false).
    bool emplace(uint16_t key, uint16_t value)
    {
        if (m_present == nullptr)
            allocate();
        uint64_t& word = m_present[key >> 6];
        const uint64_t bit = uint64_t(1) << (key & 63);
        if ((word & bit) != 0)
            return false;
        word |= bit;
        m_values[key] = value;
        ++m_count;
        return true;
    }
    // Enters the keys first .. first + count - 1 with the little-endian 16-bit values at bytes; none of
    // those keys may be present yet, and first + count may not pass 0x10000.
    void emplaceRun(uint16_t first, uint32_t count, const unsigned char* bytes);
    // Enters each value as a key with its key as value, in the order of the keys (the lowest key
    // of a value wins).
    void emplaceInverseOf(const KvIconvCodeTable& table);
    // The value of key, or null.
    const uint16_t* find(uint16_t key) const
    {
        return m_present != nullptr && (m_present[key >> 6] >> (key & 63) & 1) != 0 ? &m_values[key] : nullptr;
    }
    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    void clear();
    // The entries in the order of their keys.
    std::vector<std::pair<uint16_t, uint16_t>> sorted() const;

    bool operator==(const KvIconvCodeTable& other) const { return sorted() == other.sorted(); }

private:
    void allocate();

    std::unique_ptr<uint16_t[]> m_values;
    // One bit per key: whether it has a value.
    std::unique_ptr<uint64_t[]> m_present;
    size_t m_count = 0;
};
