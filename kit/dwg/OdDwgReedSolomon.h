#pragma once

#include <cstddef>
#include <cstdint>

// The Reed-Solomon codes of DWG files of 2007: code words of 255 bytes over GF(256), the first
// byte the coefficient of x^0, the generator's roots a^1 to a^checkBytes. The file header and the
// system pages use 16 check bytes (239 data bytes a word) over the field of x^8 + x^6 + x^5 + x^3
// + 1; data pages 4 check bytes (251 data bytes) over the field of x^8 + x^4 + x^3 + x^2 + 1.
struct OdDwgReedSolomonCode {
    unsigned fieldPolynomial;
    unsigned checkBytes;
    std::size_t dataBytes() const { return 255 - checkBytes; }
};
constexpr OdDwgReedSolomonCode kOdDwgSystemCode = { 0x169, 16 };
constexpr OdDwgReedSolomonCode kOdDwgDataCode = { 0x11D, 4 };

// Corrects a code word in place and answers the number of bytes it changed, or -1 when the word
// has more damaged bytes than the code can correct (checkBytes / 2); the word is then left as it
// was. Reads and writes the 255 bytes of `word` only.
int odDwgReedSolomonCorrect(std::uint8_t* word, const OdDwgReedSolomonCode& code);

// The bytes of `blocks` interleaved code words starting at `data` (the word of block j holds the
// bytes j, j + blocks, j + 2 * blocks, ...), each corrected, and their data bytes written one word
// after the other to `out` (blocks * dataBytes bytes). Answers the number of bytes corrected, or
// -1 when a word is beyond correction (its data bytes are written as stored).
int odDwgReedSolomonDecode(
    const std::uint8_t* data, std::size_t blocks, const OdDwgReedSolomonCode& code, std::uint8_t* out);

// The inverse: `blocks` words of dataBytes bytes each from `data`, each given its check bytes, and
// written interleaved as odDwgReedSolomonDecode reads them (blocks * 255 bytes to `out`).
void odDwgReedSolomonEncode(
    const std::uint8_t* data, std::size_t blocks, const OdDwgReedSolomonCode& code, std::uint8_t* out);
