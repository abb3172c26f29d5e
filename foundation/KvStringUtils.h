#pragma once

#include <string>

// printf-style formatting into a standard string, and the hexadecimal and percent encodings of byte
// strings (paths may be handed over as hexadecimal text). Bytes are taken as unsigned values.
class KvStringUtils {
public:
    // The formatted text, however long, up to its first zero character; empty for a null format.
    static std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // Decodes pairs of hexadecimal digits into bytes. Empty for an empty or odd-length input. A pair
    // is read as strtoul reads base 16 (blanks and a sign accepted, reading stops at a non-digit, no
    // digit gives 0); a pair whose value exceeds 255 ends the decoding.
    static std::string hexToString(const std::string& hex);

    // Percent-decoding of a zero-terminated text: "%" and two characters read as a hexadecimal pair
    // (low eight bits kept); a "%" with fewer than two characters after it ends the text.
    static std::string hexToStr(const std::string& text);

    // Two upper-case hexadecimal digits per byte; empty for a null or empty input.
    static std::string stringToHex(const char* text);

    // "%" and two upper-case hexadecimal digits per byte; empty for a null or empty input.
    static std::string strToHex(const char* text);
};
