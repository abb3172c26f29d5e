#pragma once

#include <string>
#include <vector>

// Base64 with the standard alphabet (A-Z, a-z, 0-9, '+', '/') and '=' padding, no line breaks.
class KvBase64 {
public:
    static std::string base64_encode(const unsigned char* data, unsigned int length);

    // Reads characters of the alphabet from the start and stops at the first other character (a
    // line break or blank included), at the first '=' or at the end; the rest is ignored. A last
    // group of two or three characters gives one or two bytes, a single left-over character none.
    static std::vector<unsigned char> base64_decode(const std::string& text);

    // "data:image/png;base64," and the Base64 text of the whole file, whatever kind of file it is.
    // Empty (without the prefix) when the file cannot be opened, is empty, or does not fit in memory.
    static std::string base64_encode_file(const char* path);
};
