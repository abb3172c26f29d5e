#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// The match finder of the section compressors: hash chains over the places of the input (by their
// first four bytes), searched newest first, a bounded number of places a search, within a window.
class OdDwgLzMatchFinder {
public:
    struct Match {
        std::size_t count = 0;
        std::size_t distance = 0;
    };

    OdDwgLzMatchFinder(const std::uint8_t* src, std::size_t size)
        : m_src(src)
        , m_size(size)
        , m_head(std::size_t(1) << kHashBits, -1)
        , m_previous(size, -1)
    {
    }

    // Makes the place findable by later searches (places closer than four bytes to the end are not).
    void insert(std::size_t at)
    {
        if (at + 4 <= m_size) {
            const std::uint32_t h = hash(at);
            m_previous[at] = m_head[h];
            m_head[h] = static_cast<std::int32_t>(at);
        }
    }

    // The longest earlier run, at most maxDistance back, equal to the bytes from `at` (at + 4 <= size).
    Match find(std::size_t at, std::size_t maxDistance) const
    {
        Match best;
        int tries = kTries;
        const std::size_t limit = m_size - at;
        const std::uint8_t* b = m_src + at;
        for (std::int32_t candidate = m_head[hash(at)]; candidate >= 0 && tries-- > 0;
             candidate = m_previous[static_cast<std::size_t>(candidate)]) {
            const std::size_t distance = at - static_cast<std::size_t>(candidate);
            if (distance > maxDistance) {
                break;
            }
            const std::uint8_t* a = m_src + candidate;
            if (a[best.count] != b[best.count]) {
                continue; // cannot be longer than the best
            }
            std::size_t n = 0;
            while (n < limit && a[n] == b[n]) {
                ++n;
            }
            if (n > best.count) {
                best = { n, distance };
                if (n == limit) {
                    break;
                }
            }
        }
        return best;
    }

private:
    static constexpr unsigned kHashBits = 16;
    static constexpr int kTries = 24;

    std::uint32_t hash(std::size_t at) const
    {
        std::uint32_t v = 0;
        std::memcpy(&v, m_src + at, 4);
        return (v * 2654435761u) >> (32 - kHashBits);
    }

    const std::uint8_t* m_src;
    std::size_t m_size;
    std::vector<std::int32_t> m_head;
    std::vector<std::int32_t> m_previous;
};
