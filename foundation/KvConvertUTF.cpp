#include "foundation/KvConvertUTF.h"

#include <cstring>

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kMaxBmp = 0xFFFF;
constexpr char32_t kMaxUnicode = 0x10FFFF;
constexpr char32_t kHighSurrogateFirst = 0xD800;
constexpr char32_t kHighSurrogateLast = 0xDBFF;
constexpr char32_t kLowSurrogateFirst = 0xDC00;
constexpr char32_t kLowSurrogateLast = 0xDFFF;

bool isHighSurrogate(char32_t c)
{
    return c >= kHighSurrogateFirst && c <= kHighSurrogateLast;
}
bool isLowSurrogate(char32_t c)
{
    return c >= kLowSurrogateFirst && c <= kLowSurrogateLast;
}
bool isSurrogate(char32_t c)
{
    return c >= kHighSurrogateFirst && c <= kLowSurrogateLast;
}
bool isContinuation(unsigned char b)
{
    return b >= 0x80 && b <= 0xBF;
}

// Well-formedness of one sequence of the given length (the length its first byte announces), by the
// table of well-formed UTF-8 byte sequences: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isLegalUTF8(const unsigned char* s, int length)
{
    const unsigned char lead = s[0];
    switch (length) {
    case 1:
        return lead < 0x80;
    case 2:
        return lead >= 0xC2 && isContinuation(s[1]);
    case 3: {
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return s[1] >= low && s[1] <= high && isContinuation(s[2]);
    }
    case 4: {
        if (lead > 0xF4)
            return false;
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return s[1] >= low && s[1] <= high && isContinuation(s[2]) && isContinuation(s[3]);
    }
    default:
        return false;
    }
}

// Decodes a sequence already known to be well-formed.
char32_t decodeUTF8(const unsigned char* s, int length)
{
    switch (length) {
    case 1:
        return s[0];
    case 2:
        return (char32_t(s[0] & 0x1F) << 6) | (s[1] & 0x3F);
    case 3:
        return (char32_t(s[0] & 0x0F) << 12) | (char32_t(s[1] & 0x3F) << 6) | (s[2] & 0x3F);
    default:
        return (char32_t(s[0] & 0x07) << 18) | (char32_t(s[1] & 0x3F) << 12) | (char32_t(s[2] & 0x3F) << 6)
            | (s[3] & 0x3F);
    }
}

// Shortest UTF-8 length of a code point; values above U+10FFFF are never passed.
int utf8Length(char32_t c)
{
    if (c < 0x80)
        return 1;
    if (c < 0x800)
        return 2;
    if (c < 0x10000)
        return 3;
    return 4;
}

void encodeUTF8(char32_t c, int length, unsigned char* out)
{
    static constexpr unsigned char leadMarks[5] = { 0x00, 0x00, 0xC0, 0xE0, 0xF0 };
    for (int i = length - 1; i > 0; --i) {
        out[i] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        c >>= 6;
    }
    out[0] = static_cast<unsigned char>(leadMarks[length] | c);
}

// Reads one character from UTF-16 input. Returns the result code that stops the conversion, or
// kvConversionOK with the character in c and source advanced behind it.
int readUTF16(const KvUTF16*& source, const KvUTF16* sourceEnd, int flags, char32_t& c)
{
    c = *source;
    if (isHighSurrogate(c)) {
        if (source + 1 >= sourceEnd)
            return kvSourceExhausted;
        const char32_t low = source[1];
        if (isLowSurrogate(low)) {
            c = 0x10000 + ((c - kHighSurrogateFirst) << 10) + (low - kLowSurrogateFirst);
            source += 2;
            return kvConversionOK;
        }
        if (flags == kvStrictConversion)
            return kvSourceIllegal;
    } else if (isLowSurrogate(c) && flags == kvStrictConversion) {
        return kvSourceIllegal;
    }
    ++source; // lenient: an unpaired surrogate passes as a code point of its own
    return kvConversionOK;
}

template <typename Unit>
int convertUTF8ToWide(
    const KvUTF8** sourceStart, const KvUTF8* sourceEnd, Unit** targetStart, Unit* targetEnd, int flags)
{
    const KvUTF8* source = *sourceStart;
    Unit* target = *targetStart;
    int result = kvConversionOK;
    while (source < sourceEnd) {
        const int length = getNumBytesForUTF8Kv(*source);
        if (length > sourceEnd - source) {
            result = kvSourceExhausted;
            break;
        }
        if (!isLegalUTF8(source, length)) {
            result = kvSourceIllegal;
            break;
        }
        char32_t c = decodeUTF8(source, length);
        // Surrogates and values above U+10FFFF are excluded by the legality test; the checks stay so
        // that the flags keep their meaning should that test ever change.
        if (isSurrogate(c) || c > kMaxUnicode) {
            if (flags == kvStrictConversion) {
                result = kvSourceIllegal;
                break;
            }
            c = kReplacement;
        }
        const int units = (sizeof(Unit) == 2 && c > kMaxBmp) ? 2 : 1;
        if (units > targetEnd - target) {
            result = kvTargetExhausted;
            break;
        }
        if (units == 2) {
            c -= 0x10000;
            *target++ = static_cast<Unit>(kHighSurrogateFirst + (c >> 10));
            *target++ = static_cast<Unit>(kLowSurrogateFirst + (c & 0x3FF));
        } else {
            *target++ = static_cast<Unit>(c);
        }
        source += length;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

} // namespace

int ConvertUTF32toUTF16(
    const KvUTF32** sourceStart, const KvUTF32* sourceEnd, KvUTF16** targetStart, KvUTF16* targetEnd, int flags)
{
    const KvUTF32* source = *sourceStart;
    KvUTF16* target = *targetStart;
    int result = kvConversionOK;
    while (source < sourceEnd) {
        if (target >= targetEnd) {
            result = kvTargetExhausted;
            break;
        }
        const char32_t c = *source;
        if (c <= kMaxBmp) {
            if (isSurrogate(c)) {
                if (flags == kvStrictConversion) {
                    result = kvSourceIllegal;
                    break;
                }
                *target++ = static_cast<KvUTF16>(kReplacement);
            } else {
                *target++ = static_cast<KvUTF16>(c);
            }
        } else if (c > kMaxUnicode) {
            // Strict mode skips the value and reports it at the end.
            if (flags == kvStrictConversion)
                result = kvSourceIllegal;
            else
                *target++ = static_cast<KvUTF16>(kReplacement);
        } else {
            if (targetEnd - target < 2) {
                result = kvTargetExhausted;
                break;
            }
            const char32_t v = c - 0x10000;
            *target++ = static_cast<KvUTF16>(kHighSurrogateFirst + (v >> 10));
            *target++ = static_cast<KvUTF16>(kLowSurrogateFirst + (v & 0x3FF));
        }
        ++source;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

int ConvertUTF16toUTF32(
    const KvUTF16** sourceStart, const KvUTF16* sourceEnd, KvUTF32** targetStart, KvUTF32* targetEnd, int flags)
{
    const KvUTF16* source = *sourceStart;
    KvUTF32* target = *targetStart;
    int result = kvConversionOK;
    while (source < sourceEnd) {
        const KvUTF16* next = source;
        char32_t c = 0;
        result = readUTF16(next, sourceEnd, flags, c);
        if (result != kvConversionOK)
            break;
        if (target >= targetEnd) {
            result = kvTargetExhausted;
            break;
        }
        *target++ = c;
        source = next;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

int ConvertUTF16toUTF8(
    const KvUTF16** sourceStart, const KvUTF16* sourceEnd, KvUTF8** targetStart, KvUTF8* targetEnd, int flags)
{
    const KvUTF16* source = *sourceStart;
    KvUTF8* target = *targetStart;
    int result = kvConversionOK;
    while (source < sourceEnd) {
        const KvUTF16* next = source;
        char32_t c = 0;
        result = readUTF16(next, sourceEnd, flags, c);
        if (result != kvConversionOK)
            break;
        const int length = utf8Length(c);
        if (length > targetEnd - target) {
            result = kvTargetExhausted;
            break;
        }
        encodeUTF8(c, length, target);
        target += length;
        source = next;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

int ConvertUTF32toUTF8(
    const KvUTF32** sourceStart, const KvUTF32* sourceEnd, KvUTF8** targetStart, KvUTF8* targetEnd, int flags)
{
    const KvUTF32* source = *sourceStart;
    KvUTF8* target = *targetStart;
    int result = kvConversionOK;
    while (source < sourceEnd) {
        char32_t c = *source;
        if (isSurrogate(c) && flags == kvStrictConversion) {
            result = kvSourceIllegal;
            break;
        }
        if (c > kMaxUnicode) {
            // Both modes write the replacement character and report the value at the end.
            c = kReplacement;
            result = kvSourceIllegal;
        }
        const int length = utf8Length(c);
        if (length > targetEnd - target) {
            result = kvTargetExhausted;
            break;
        }
        encodeUTF8(c, length, target);
        target += length;
        ++source;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

int ConvertUTF8toUTF16(
    const KvUTF8** sourceStart, const KvUTF8* sourceEnd, KvUTF16** targetStart, KvUTF16* targetEnd, int flags)
{
    return convertUTF8ToWide(sourceStart, sourceEnd, targetStart, targetEnd, flags);
}

int ConvertUTF8toUTF32(
    const KvUTF8** sourceStart, const KvUTF8* sourceEnd, KvUTF32** targetStart, KvUTF32* targetEnd, int flags)
{
    return convertUTF8ToWide(sourceStart, sourceEnd, targetStart, targetEnd, flags);
}

bool isLegalUTF8SequenceKv(const unsigned char* source, const unsigned char* end)
{
    if (source == nullptr || source >= end)
        return false;
    const int length = getNumBytesForUTF8Kv(*source);
    return length <= end - source && isLegalUTF8(source, length);
}

int getNumBytesForUTF8Kv(unsigned char first)
{
    if (first < 0xC0)
        return 1;
    if (first < 0xE0)
        return 2;
    if (first < 0xF0)
        return 3;
    if (first < 0xF8)
        return 4;
    if (first < 0xFC)
        return 5;
    return 6;
}

int getUTF8StringLengthKv(const char* text)
{
    if (text == nullptr)
        return 0;
    const auto* source = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = source + std::strlen(text);
    int count = 0;
    while (source < end) {
        const int length = getNumBytesForUTF8Kv(*source);
        if (length > end - source || !isLegalUTF8(source, length))
            return 0;
        source += length;
        ++count;
    }
    return count;
}

bool isLegalUTF8StringKv(const unsigned char** source, const unsigned char* end)
{
    while (*source < end) {
        const int length = getNumBytesForUTF8Kv(**source);
        if (length > end - *source || !isLegalUTF8(*source, length))
            return false;
        *source += length;
    }
    return true;
}
