#pragma once

#include "foundation/KvStringA.h"

#include <string>
#include <vector>

// Conversions of whole texts between the local code page and UTF-8.
class KvStringConvert {
public:
    // The text up to its first zero byte, unconverted.
    static std::string KvStringToUtf8(const KvStringA& text);
    static std::string LocalToUtf8(const KvStringA& text);
    static KvStringA Utf8ToLocal(const std::string& text);
    // Converts every element from the local code page to UTF-8 in place.
    static void AsciiToUtf8(std::vector<std::string>& texts);
};
