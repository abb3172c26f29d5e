#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The compression of DWG files of 2007 (AC1021): literal runs, whose bytes are stored in an order
// of their own (blocks of 32 bytes with their four 8-byte parts in reverse order, shorter runs in
// a fixed order per length), and copies of earlier output given by their distance and length in
// one of four opcode forms; the stream ends with its input.

// The most a stream gives for each byte it holds: the longest copy form, five bytes, copies up to
// 0x108FF bytes. Bounds what a page can decompress to.
constexpr std::uint64_t kOdDwgLz77R21MaxGain = 13568;

// Decompresses [src, src + srcSize) into [dst, dst + dstSize) and answers the number of bytes
// written. Refuses (throws OdDwgDamage) a copy from before the start of the output, a literal run
// or copy past the input or past dstSize, and an opcode whose operands are cut off by the end of
// the input. Never reads or writes outside the two buffers.
std::size_t odDwgLz77R21Decompress(
    const std::uint8_t* src, std::size_t srcSize, std::uint8_t* dst, std::size_t dstSize);

// Compresses [src, src + size) into a stream odDwgLz77R21Decompress turns back into it (empty for
// no bytes): repeated runs of five bytes or more within the last 0xFFFF bytes become copies, the
// rest literal runs.
std::vector<std::uint8_t> odDwgLz77R21Compress(const std::uint8_t* src, std::size_t size);
