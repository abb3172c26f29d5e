#include "foundation/KvT.h"

#include "foundation/KvIconv.h"

#include <cstring>

namespace {

// Code page number that stands for the process default (local) code page.
constexpr int kDefaultCodePage = 46;

bool hasHighByte(const std::string& text)
{
    for (unsigned char c : text) {
        if (c >= 0x80)
            return true;
    }
    return false;
}

} // namespace

std::string KvT::Gb2312ToUtf8(const std::string& text, const char*)
{
    if (!hasHighByte(text))
        return text;
    std::string result;
    if (!KvIconv::asciiToUtf8(text, result, kDefaultCodePage, true))
        result.clear();
    return result;
}

std::string KvT::Utf8ToGb2312(const std::string& text, const char*)
{
    std::string result;
    if (!KvIconv::utf8ToAscii(text, result, kDefaultCodePage))
        result.clear();
    return result;
}

int KvT::gb23122utf8(char* out, int outSize, const char* text)
{
    if (out == nullptr || text == nullptr || outSize <= 0)
        return -1;
    const std::string result = Gb2312ToUtf8(text, nullptr);
    // One byte more is needed for the terminating zero.
    if (result.size() >= static_cast<size_t>(outSize))
        return -1;
    std::memcpy(out, result.c_str(), result.size() + 1);
    return 0;
}
