#pragma once

#include <cstddef>
#include <cstdint>

// The 16-bit check value of DWG sections and objects (the reflected polynomial 0xA001, table
// driven), continued from a seed: 0xC0C1 for sections and objects, 0 for the file header.
std::uint16_t odDwgCrc16(const std::uint8_t* data, std::size_t size, std::uint16_t seed);

// The 32-bit check value of the encrypted file header of 2004 and later files (CRC-32, the
// reflected polynomial 0xEDB88320).
std::uint32_t odDwgCrc32(const std::uint8_t* data, std::size_t size);
