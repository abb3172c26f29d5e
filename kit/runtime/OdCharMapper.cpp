#include "kit/runtime/OdCharMapper.h"

#include "foundation/KvIconv.h"
#include "kit/runtime/OdCodePageNames.h"
#include "kit/runtime/OdRxSystemServices.h"
#include "kit/runtime/OdString.h"

#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <vector>

namespace {

constexpr int kCodePageCount = CP_CNT; // numbers 0..45

std::array<std::string, kCodePageCount>& codePageNames()
{
    static std::array<std::string, kCodePageCount> names = [] {
        std::array<std::string, kCodePageCount> table;
        for (const auto& entry : kOdCodePageNames)
            table[static_cast<size_t>(entry.id)] = entry.name;
        return table;
    }();
    return names;
}

bool isContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

void appendUtf8(unsigned long cp, std::string& out)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void encodeUtf8(const OdChar* src, size_t n, std::string& out)
{
    for (size_t i = 0; i < n; ++i) {
        unsigned long u = static_cast<unsigned long>(src[i]);
        if (u > 0x10FFFF)
            u = 0xFFFD;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n) {
            const unsigned long low = static_cast<unsigned long>(src[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendUtf8(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00), out);
                ++i;
                continue;
            }
        }
        appendUtf8(u, out);
    }
}

// Decodes well-formed UTF-8 (surrogate code points are accepted so that lone surrogates survive a
// round trip); characters above U+FFFF become surrogate pairs. Other bytes pass as their own values.
bool decodeUtf8(const unsigned char* s, size_t n, std::wstring& out)
{
    bool valid = true;
    size_t i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        unsigned long cp = b;
        size_t len = 1;
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            cp = b & 0x07;
        } else if (b >= 0x80) {
            len = 0; // a stray continuation byte, an overlong lead or a lead beyond U+10FFFF
        }
        bool ok = len != 0 && i + len <= n;
        for (size_t k = 1; ok && k < len; ++k) {
            if (!isContinuation(s[i + k]))
                ok = false;
            else
                cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if (ok && ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))))
            ok = false;
        if (!ok) {
            valid = valid && b < 0x80;
            out += static_cast<OdChar>(b);
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            out += static_cast<OdChar>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<OdChar>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<OdChar>(cp);
        }
        i += len;
    }
    return valid;
}

size_t measure(const OdChar* text, int length)
{
    if (text == nullptr)
        return 0;
    if (length >= 0)
        return static_cast<size_t>(length);
    return std::wcslen(text);
}

size_t measure(const char* text, int length)
{
    if (text == nullptr)
        return 0;
    if (length >= 0)
        return static_cast<size_t>(length);
    return std::strlen(text);
}

// The code-page converter sizes its output for eight units per input unit; longer texts are cut.
int clampLength(size_t n)
{
    constexpr size_t kMax = (INT_MAX - 1) / 8;
    return static_cast<int>(n > kMax ? kMax : n);
}

// The code-page converter lists the tables of its data file once per converter object (the engine may
// destroy and recreate the converter when it stops and starts).
KvIconv* codePageConverter()
{
    static KvIconv* prepared = nullptr;
    KvIconv* converter = KvIconv::Instance();
    if (converter != prepared) {
        converter->init(KvIconv::dataFilePath());
        prepared = converter;
    }
    return converter;
}

std::string narrowPath(const OdString& path)
{
    std::string out;
    OdCharMapper::wideToMultiByte(CP_CNT, path.c_str(), path.getLength(), out);
    return out;
}

// eFileNotFound when the file cannot be opened, eInvalidInput when it holds more than limit bytes.
OdResult readSmallFile(const std::string& path, std::vector<unsigned char>& data, size_t limit)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return eFileNotFound;
    data.resize(limit + 1);
    const size_t got = std::fread(data.data(), 1, data.size(), f);
    std::fclose(f);
    if (got > limit)
        return eInvalidInput;
    data.resize(got);
    return eOk;
}

} // namespace

OdResult OdCharMapper::initialize(const OdString& mapperPath)
{
    const std::string path = narrowPath(mapperPath);
    if (path.empty())
        return eInvalidInput;
    constexpr size_t kHeader = sizeof(kOdCodePageFileMagic) + 4;
    constexpr size_t kLimit = kHeader + kOdCodePageFileMaxRecords * (2 + kOdCodePageFileMaxName);
    std::vector<unsigned char> data;
    if (const OdResult read = readSmallFile(path, data, kLimit); read != eOk)
        return read;
    if (data.size() < kHeader || std::memcmp(data.data(), kOdCodePageFileMagic, sizeof(kOdCodePageFileMagic)) != 0)
        return eInvalidInput;
    const unsigned version = data[8] | (data[9] << 8);
    const unsigned count = data[10] | (data[11] << 8);
    if (version != kOdCodePageFileVersion || count == 0 || count > kOdCodePageFileMaxRecords)
        return eInvalidInput;

    std::array<std::string, kCodePageCount> names;
    size_t at = kHeader;
    for (unsigned r = 0; r < count; ++r) {
        if (data.size() - at < 2)
            return eInvalidInput;
        const unsigned id = data[at];
        const unsigned len = data[at + 1];
        at += 2;
        if (id >= static_cast<unsigned>(kCodePageCount) || len == 0 || len > kOdCodePageFileMaxName
            || data.size() - at < len || !names[id].empty())
            return eInvalidInput;
        for (unsigned k = 0; k < len; ++k) {
            if (data[at + k] <= 0x20 || data[at + k] >= 0x7F)
                return eInvalidInput;
        }
        names[id].assign(reinterpret_cast<const char*>(data.data() + at), len);
        at += len;
    }
    if (at != data.size())
        return eInvalidInput;
    codePageNames() = names;
    return eOk;
}

void OdCharMapper::unicodeToUtf8(const OdChar* src, int srcSize, OdAnsiCharArray& dst)
{
    std::string out;
    encodeUtf8(src, measure(src, srcSize), out);
    for (char c : out)
        dst.append(c);
}

bool OdCharMapper::utf8ToUnicode(const char* src, int srcSize, OdCharArray& dst)
{
    std::wstring out;
    const bool valid = decodeUtf8(reinterpret_cast<const unsigned char*>(src), measure(src, srcSize), out);
    for (OdChar c : out)
        dst.append(c);
    return valid;
}

OdResult OdCharMapper::codepageIdToDesc(OdCodePageId id, OdString& desc)
{
    if (id < 0 || id >= kCodePageCount || codePageNames()[static_cast<size_t>(id)].empty())
        return eInvalidInput;
    desc = OdString(codePageNames()[static_cast<size_t>(id)].c_str(), CP_ASCII);
    return eOk;
}

OdResult OdCharMapper::codepageDescToId(const OdString& desc, OdCodePageId& id)
{
    for (int i = 0; i < kCodePageCount; ++i) {
        const std::string& name = codePageNames()[static_cast<size_t>(i)];
        if (!name.empty() && desc.iCompare(OdString(name.c_str(), CP_ASCII)) == 0) {
            id = static_cast<OdCodePageId>(i);
            return eOk;
        }
    }
    return eKeyNotFound;
}

OdCodePageId OdCharMapper::resolveCodePage(OdCodePageId codePage)
{
    if (codePage != CP_CNT)
        return codePage;
    const OdRxSystemServices* services = odSystemServices();
    const OdCodePageId system = services != nullptr ? services->systemCodePage() : CP_UTF_8;
    return system == CP_CNT ? CP_UTF_8 : system;
}

void OdCharMapper::multiByteToWide(OdCodePageId codePage, const char* text, int length, std::wstring& out)
{
    out.clear();
    const size_t n = measure(text, length);
    if (n == 0)
        return;
    const OdCodePageId cp = resolveCodePage(codePage);
    if (cp == CP_UTF_8) {
        decodeUtf8(reinterpret_cast<const unsigned char*>(text), n, out);
        return;
    }
    std::vector<wchar_t> units;
    codePageConverter()->multiByteToWideChar(static_cast<int>(cp), text, clampLength(n), units, true);
    out.assign(units.begin(), units.end());
}

void OdCharMapper::wideToMultiByte(OdCodePageId codePage, const OdChar* text, int length, std::string& out)
{
    out.clear();
    const size_t n = measure(text, length);
    if (n == 0)
        return;
    const OdCodePageId cp = resolveCodePage(codePage);
    if (cp == CP_UTF_8) {
        encodeUtf8(text, n, out);
        return;
    }
    // ASCII is its own bytes in every code page; the converter ends the text at its first nul.
    size_t ascii = 0;
    while (ascii < n && text[ascii] != 0 && static_cast<unsigned long>(text[ascii]) < 0x80)
        ++ascii;
    if (ascii == n || text[ascii] == 0) {
        out.assign(text, text + ascii);
        return;
    }
    // The converter works on UTF-16 units: a character above U+FFFF goes as its surrogate pair.
    std::vector<wchar_t> units;
    units.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const unsigned long u = static_cast<unsigned long>(text[i]);
        if (u > 0xFFFF && u <= 0x10FFFF) {
            units.push_back(static_cast<wchar_t>(0xD800 + ((u - 0x10000) >> 10)));
            units.push_back(static_cast<wchar_t>(0xDC00 + (u & 0x3FF)));
        } else {
            units.push_back(static_cast<wchar_t>(u > 0xFFFF ? 0xFFFD : u));
        }
    }
    std::vector<char> bytes;
    codePageConverter()->wideCharToMultiByte(static_cast<int>(cp), units.data(), clampLength(units.size()), bytes);
    out.assign(bytes.begin(), bytes.end());
}
