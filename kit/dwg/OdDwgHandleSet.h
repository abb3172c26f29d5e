#pragma once

#include "kit/runtime/OdTypes.h"

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

// A set of handles of one DWG file. Files number their objects nearly densely: handles below a
// bound are bits of an array indexed by handle, the bound no more than 64 bits per object of the
// file; handles beyond it go to a hash set. The bound is chosen once, before the first handle is
// added (reserve), or taken from another set of the same file (reserveLike).
class OdDwgHandleSet {
public:
    // Room for the handles of that many objects, the largest of them given. A set that holds
    // handles already, or has its bound, only makes room in its hash set.
    void reserve(std::size_t count, OdUInt64 largestHandle)
    {
        if (m_bound != 0 || !m_beyond.empty()) {
            m_beyond.reserve(m_beyond.size() + count);
            return;
        }
        const OdUInt64 most = OdUInt64(count) * 64 + 65536;
        m_bound = largestHandle < most ? largestHandle + 1 : most;
        m_bits.assign(static_cast<std::size_t>((m_bound + 63) / 64), 0);
        if (largestHandle >= m_bound) {
            m_beyond.reserve(count);
        }
    }
    // An empty set with the bound of another (set before anything is added).
    void reserveLike(const OdDwgHandleSet& other)
    {
        m_bound = other.m_bound;
        m_bits.assign(other.m_bits.size(), 0);
    }

    // Adds the handle; false when it was in the set already.
    bool insert(OdUInt64 handle)
    {
        if (handle < m_bound) {
            std::uint64_t& word = m_bits[static_cast<std::size_t>(handle >> 6)];
            const std::uint64_t bit = std::uint64_t(1) << (handle & 63);
            const bool added = (word & bit) == 0;
            word |= bit;
            return added;
        }
        return m_beyond.insert(handle).second;
    }
    void erase(OdUInt64 handle)
    {
        if (handle < m_bound) {
            m_bits[static_cast<std::size_t>(handle >> 6)] &= ~(std::uint64_t(1) << (handle & 63));
        } else {
            m_beyond.erase(handle);
        }
    }
    bool contains(OdUInt64 handle) const
    {
        if (handle < m_bound) {
            return ((m_bits[static_cast<std::size_t>(handle >> 6)] >> (handle & 63)) & 1) != 0;
        }
        return m_beyond.count(handle) != 0;
    }

private:
    std::vector<std::uint64_t> m_bits;
    OdUInt64 m_bound = 0;
    std::unordered_set<OdUInt64> m_beyond;
};
