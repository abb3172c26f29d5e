#pragma once

// Buffer-to-buffer conversion between UTF-8, UTF-16 and UTF-32, and UTF-8 validity tests.
// The converters never allocate: they work on caller-supplied ranges of code units (machine byte
// order), advance the source and target start pointers, and report how far they got.
// On return the source start points behind the last character converted, or at the first unit of
// the character that stopped the conversion; the target start points behind the last unit written.

using KvUTF8 = unsigned char;
using KvUTF16 = char16_t;
using KvUTF32 = char32_t;

// Result codes of the converters.
enum : int {
    kvConversionOK = 0, // the whole source was converted
    kvSourceExhausted = 1, // the source ends inside a character
    kvTargetExhausted = 2, // the next character does not fit into the target
    kvSourceIllegal = 3, // the source holds an ill-formed sequence or an invalid code point
};

// Conversion flags. Lenient mode replaces or passes invalid code points instead of stopping; for
// UTF-8 input it makes no difference (every ill-formed sequence stops the conversion).
enum : int {
    kvStrictConversion = 0,
    kvLenientConversion = 1,
};

int ConvertUTF32toUTF16(
    const KvUTF32** sourceStart, const KvUTF32* sourceEnd, KvUTF16** targetStart, KvUTF16* targetEnd, int flags);
int ConvertUTF16toUTF32(
    const KvUTF16** sourceStart, const KvUTF16* sourceEnd, KvUTF32** targetStart, KvUTF32* targetEnd, int flags);
int ConvertUTF16toUTF8(
    const KvUTF16** sourceStart, const KvUTF16* sourceEnd, KvUTF8** targetStart, KvUTF8* targetEnd, int flags);
int ConvertUTF32toUTF8(
    const KvUTF32** sourceStart, const KvUTF32* sourceEnd, KvUTF8** targetStart, KvUTF8* targetEnd, int flags);
int ConvertUTF8toUTF16(
    const KvUTF8** sourceStart, const KvUTF8* sourceEnd, KvUTF16** targetStart, KvUTF16* targetEnd, int flags);
int ConvertUTF8toUTF32(
    const KvUTF8** sourceStart, const KvUTF8* sourceEnd, KvUTF32** targetStart, KvUTF32* targetEnd, int flags);

// True when the sequence beginning at source lies wholly before end and is well-formed UTF-8.
bool isLegalUTF8SequenceKv(const unsigned char* source, const unsigned char* end);

// Length of the sequence a first byte announces: 1 for 0x00-0xBF, 2 for 0xC0-0xDF, 3 for 0xE0-0xEF,
// 4 for 0xF0-0xF7, 5 for 0xF8-0xFB, 6 for 0xFC-0xFF (five and six are never well-formed).
int getNumBytesForUTF8Kv(unsigned char first);

// Number of characters of a zero-terminated UTF-8 text; 0 for an empty or null text and for any text
// holding an ill-formed or truncated sequence.
int getUTF8StringLengthKv(const char* text);

// True when [*source, end) is well-formed UTF-8. The source start is advanced sequence by sequence;
// on false it points at the first sequence that is ill-formed or runs past the end.
bool isLegalUTF8StringKv(const unsigned char** source, const unsigned char* end);
