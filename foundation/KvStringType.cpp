/*
 * Turns a text into a set of bits and answers questions about it by masking them. GetStrType trims
 * the spaces, scans the characters once, then picks a branch by the number of minus signs and
 * points. The predicates and CheckStrType rescan the text on each call and keep no state.
 */
#include "foundation/KvStringType.h"

#include <cstdlib>
#include <cstring>

namespace {

bool hasMask(int type, int mask, int expected)
{
    // Bits in mask but not in expected must be clear. "-5" gives 0x07, so IsInt (mask 0x13,
    // expected 0x03) holds, while IsPlusNum fails because 0x08 is missing.
    return (type & mask) == expected;
}

} // namespace

int KvStringType::GetStrType(const KvStringA& text)
{
    int type = text.empty() ? 0 : kNotEmpty;

    // Blanks are space characters only.
    const size_t first = text.find_first_not_of(' ');
    const std::string trimmed
        = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);

    int minus = 0;
    int points = 0;
    size_t scanned = 0;
    for (; scanned < trimmed.size(); ++scanned) {
        const char c = trimmed[scanned];
        // strchr also finds the terminator, so without the separate test a zero byte inside the
        // text would pass as an allowed character.
        if (c == '\0' || std::strchr("0123456789.-", c) == nullptr)
            break;
        if (c == '-')
            ++minus;
        else if (c == '.')
            ++points;
    }
    // "12a" stops the scan at 2 of 3 characters and so never gets kNumber.
    const bool wholeText = scanned == trimmed.size();
    const size_t minusAt = trimmed.find('-');

    if (minus >= 2) {
        type |= kNonZero | kNonNegative | kHasPoint;
    } else if (minus == 1 && minusAt > 0) {
        // A minus after the first character, as in "1-2", leaves kNumber unset.
        type |= kNonZero | kHasPoint;
    } else if (minus == 1) {
        // A leading minus: a negative number always counts as non-zero.
        if (points <= 1 && wholeText)
            type |= kNumber;
        type |= kNonZero;
        if (points >= 1)
            type |= kHasPoint;
    } else if (points == 0) {
        if (wholeText)
            type |= kNumber;
        // The full long value: a digit string whose low 32 bits happen to be zero is still not zero.
        if (std::strtol(trimmed.c_str(), nullptr, 10) != 0)
            type |= kNonZero;
        type |= kNonNegative;
    } else if (points == 1) {
        if (wholeText)
            type |= kNumber;
        if (std::strtod(trimmed.c_str(), nullptr) != 0.0)
            type |= kNonZero;
        type |= kNonNegative | kHasPoint;
    } else {
        type |= kNonZero | kNonNegative | kHasPoint;
    }
    return type;
}

bool KvStringType::IsNum(const KvStringA& text)
{
    return hasMask(GetStrType(text), 0x03, 0x03);
}

bool KvStringType::IsZero(const KvStringA& text)
{
    return hasMask(GetStrType(text), 0x07, 0x03);
}

bool KvStringType::IsPlusNum(const KvStringA& text)
{
    return hasMask(GetStrType(text), 0x0F, 0x0F);
}

bool KvStringType::IsInt(const KvStringA& text)
{
    return hasMask(GetStrType(text), 0x13, 0x03);
}

bool KvStringType::IsPlusInt(const KvStringA& text)
{
    return hasMask(GetStrType(text), 0x1F, 0x0F);
}

bool KvStringType::CheckStrType(const KvStringA& text, int kind)
{
    const int type = GetStrType(text);
    switch (kind) {
    case 0:
        return hasMask(type, 0x01, 0x01);
    case 1:
        return hasMask(type, 0x03, 0x03);
    case 2:
        return hasMask(type, 0x07, 0x03);
    case 3:
        return hasMask(type, 0x0F, 0x0F);
    case 4:
        return hasMask(type, 0x13, 0x03);
    case 5:
        return hasMask(type, 0x1F, 0x0F);
    case 6:
        // Leaving 0x04 out of the mask lets zero through: "0" gives 0x0B, and so passes.
        return hasMask(type, 0x1B, 0x0B);
    default:
        return false;
    }
}
