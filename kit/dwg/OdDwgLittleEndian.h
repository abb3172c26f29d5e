#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Little-endian words of the fixed parts of DWG files (file headers, locators, maps).
inline std::uint32_t odDwgLe32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
        | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline std::uint64_t odDwgLe64(const std::uint8_t* p)
{
    return static_cast<std::uint64_t>(odDwgLe32(p)) | (static_cast<std::uint64_t>(odDwgLe32(p + 4)) << 32);
}

// The same words written: appended to a byte vector, or set in place.
inline void odDwgSetLe32(std::uint8_t* p, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

inline void odDwgAppendLe(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}
