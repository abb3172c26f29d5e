#include "foundation/KvBase64.h"

#include "foundation/KvFile.h"

#include <climits>
#include <new>

namespace {

const char kDataUrlPrefix[] = "data:image/png;base64,";

const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of an alphabet character, or -1.
int alphabetValue(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

std::string KvBase64::base64_encode(const unsigned char* data, unsigned int length)
{
    std::string text;
    if (data == nullptr || length == 0)
        return text;
    text.reserve((static_cast<size_t>(length) + 2) / 3 * 4);
    unsigned int i = 0;
    for (; i + 3 <= length; i += 3) {
        const unsigned int group = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += kAlphabet[(group >> 6) & 63];
        text += kAlphabet[group & 63];
    }
    if (i < length) {
        const bool two = i + 1 < length;
        const unsigned int group = (data[i] << 16) | (two ? data[i + 1] << 8 : 0);
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += two ? kAlphabet[(group >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

std::vector<unsigned char> KvBase64::base64_decode(const std::string& text)
{
    std::vector<unsigned char> bytes;
    unsigned int group = 0;
    int filled = 0;
    for (const char c : text) {
        const int value = alphabetValue(c);
        if (value < 0)
            break; // '=', a line break, a blank or any other character ends the data
        group = (group << 6) | static_cast<unsigned int>(value);
        if (++filled == 4) {
            bytes.push_back(static_cast<unsigned char>(group >> 16));
            bytes.push_back(static_cast<unsigned char>(group >> 8));
            bytes.push_back(static_cast<unsigned char>(group));
            group = 0;
            filled = 0;
        }
    }
    // A last incomplete group: two characters carry one byte, three carry two.
    if (filled == 2) {
        bytes.push_back(static_cast<unsigned char>(group >> 4));
    } else if (filled == 3) {
        bytes.push_back(static_cast<unsigned char>(group >> 10));
        bytes.push_back(static_cast<unsigned char>(group >> 2));
    }
    return bytes;
}

std::string KvBase64::base64_encode_file(const char* path)
{
    KvFile file;
    if (!file.Open(path, 0x8040)) // binary read
        return std::string();
    const long length = file.GetLength();
    // The encoder takes a 32-bit length, and the text is a third longer than the content.
    if (length <= 0 || static_cast<unsigned long>(length) > UINT_MAX / 4 * 3)
        return std::string();
    std::vector<unsigned char> data;
    try {
        data.resize(static_cast<size_t>(length));
    } catch (const std::bad_alloc&) {
        return std::string();
    }
    size_t total = 0;
    while (total < data.size()) {
        const unsigned got = file.Read(data.data() + total, static_cast<unsigned>(data.size() - total));
        if (got == 0)
            break;
        total += got;
    }
    if (total == 0)
        return std::string();
    return kDataUrlPrefix + base64_encode(data.data(), static_cast<unsigned int>(total));
}
