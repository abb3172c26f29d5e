#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The LZ77-style compression of the sections of DWG files of 2004 and later (except 2007):
// literal runs and copies of earlier output, each copy given by its length and its distance back,
// the stream ended by the opcode 0x11 (written with the two zero bytes of the copies of its kind).

// The most a stream gives for each byte it holds: a copy's length grows by 255 for each length
// byte, and no opcode gives more for its bytes. Bounds what a page can decompress to.
constexpr std::uint64_t kOdDwgLz77MaxGain = 255;

// Decompresses [src, src + srcSize) into [dst, dst + dstSize) and answers the number of bytes
// written. Refuses (throws OdDwgDamage) a stream whose copy points before the start of the output,
// whose literal run or copy runs past the input or past dstSize, or that ends without its end
// marker. Never reads or writes outside the two buffers.
std::size_t odDwgLz77Decompress(const std::uint8_t* src, std::size_t srcSize, std::uint8_t* dst, std::size_t dstSize);

// Compresses [src, src + size) into a stream odDwgLz77Decompress turns back into it: repeated runs
// of three bytes or more within the last 0xBFFF bytes become copies, the rest literal runs; the
// stream ends with its end marker. A stream can start with no literal run shorter than four bytes,
// so an input of one to three bytes decompresses to itself followed by zero bytes up to four (the
// readers of sections take only the section's size from a page).
std::vector<std::uint8_t> odDwgLz77Compress(const std::uint8_t* src, std::size_t size);
