#pragma once

#include "foundation/KvStringA.h"

// Classifies a text as a plain decimal number (optional leading minus, digits, at most one decimal
// point; no plus sign, no exponent; surrounding blanks ignored) and tells zero, sign and integrality.
// GetStrType answers a bit set; every predicate is a mask test on it:
//   0x01 the text is not empty   0x02 it is a number   0x04 its value is not zero
//   0x08 it has no minus sign    0x10 it has a decimal point
class KvStringType {
public:
    enum : int {
        kNotEmpty = 0x01,
        kNumber = 0x02,
        kNonZero = 0x04,
        kNonNegative = 0x08,
        kHasPoint = 0x10,
    };

    static int GetStrType(const KvStringA& text);

    static bool IsNum(const KvStringA& text); // a number
    static bool IsZero(const KvStringA& text); // a number whose value is zero
    static bool IsPlusNum(const KvStringA& text); // a number above zero
    static bool IsInt(const KvStringA& text); // a number without a decimal point
    static bool IsPlusInt(const KvStringA& text); // an integer above zero

    // kind 0 not empty, 1 IsNum, 2 IsZero, 3 IsPlusNum, 4 IsInt, 5 IsPlusInt, 6 an integer that is
    // not negative (zero included); any other kind is false.
    static bool CheckStrType(const KvStringA& text, int kind);
};
