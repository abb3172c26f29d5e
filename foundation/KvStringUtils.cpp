/*
 * Formats text and converts bytes to and from hexadecimal or percent notation. Both encoders share
 * encodeHex and both decoders share readHexPair, but the decoders treat out-of-range pairs
 * differently. Results are new strings, and no state is kept between calls.
 */
#include "foundation/KvStringUtils.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Reads two characters as a base-16 number the way strtoul does.
unsigned long readHexPair(char first, char second)
{
    const char pair[3] = { first, second, '\0' };
    return std::strtoul(pair, nullptr, 16);
}

std::string encodeHex(const char* text, bool percent)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string result;
    if (text == nullptr)
        return result;
    const size_t length = std::strlen(text);
    result.reserve(length * (percent ? 3 : 2));
    for (size_t i = 0; i < length; ++i) {
        // Without the unsigned cast a byte above 0x7F could become a negative index. 0xE4 gives
        // digits 14 and 4, so "E4" or "%E4".
        const auto byte = static_cast<unsigned char>(text[i]);
        if (percent)
            result += '%';
        result += digits[byte >> 4];
        result += digits[byte & 0x0F];
    }
    return result;
}

} // namespace

std::string KvStringUtils::Format(const char* format, ...)
{
    if (format == nullptr)
        return std::string();
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string text;
    // A formatting error (negative length) and an empty result both leave text empty, and still
    // reach va_end below.
    if (length > 0) {
        text.assign(static_cast<size_t>(length) + 1, '\0');
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(std::strlen(text.c_str())); // a "%c" of 0 ends the text
    }
    va_end(args);
    return text;
}

std::string KvStringUtils::hexToString(const std::string& hex)
{
    std::string result;
    if (hex.empty() || hex.size() % 2 != 0)
        return result;
    result.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const unsigned long value = readHexPair(hex[i], hex[i + 1]);
        // The bytes decoded before such a pair are kept and returned.
        if (value > 255) // only a minus sign yields such a value
            break;
        result += static_cast<char>(value);
    }
    return result;
}

std::string KvStringUtils::hexToStr(const std::string& text)
{
    std::string result;
    const size_t length = std::strlen(text.c_str());
    for (size_t i = 0; i < length; ++i) {
        if (text[i] != '%') {
            result += text[i];
            continue;
        }
        // The "%" and its two characters need three places: "ab%4" ends as "ab".
        if (length - i < 3)
            break;
        // A pair such as "-1" wraps to the largest unsigned long; the mask keeps 0xFF of it, where
        // hexToString would stop.
        result += static_cast<char>(readHexPair(text[i + 1], text[i + 2]) & 0xFF);
        // Steps over the two digits, and the loop's own increment passes the "%": "a%42c" gives
        // "aBc".
        i += 2;
    }
    return result;
}

std::string KvStringUtils::stringToHex(const char* text)
{
    return encodeHex(text, false);
}

std::string KvStringUtils::strToHex(const char* text)
{
    return encodeHex(text, true);
}
