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
};
