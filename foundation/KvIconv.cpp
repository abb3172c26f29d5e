#include "foundation/KvIconv.h"

#include "foundation/CCharCodePage.h"
#include "foundation/KvFile.h"
#include "foundation/KvIconvCharMap.h"
#include "foundation/KvKernel.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <cwchar>

KvIconv* KvIconv::m_pInstance = nullptr;

namespace {

constexpr unsigned kReadFlags = 0x8040; // binary reading
constexpr int kUtf8 = 45;
constexpr int kDefault = 46;

std::string& DataFilePathSetting()
{
    static std::string path;
    return path;
}

// Table sharing between DWG numbers, applied before every lookup.
int AliasCodePage(int codePage)
{
    switch (codePage) {
    case 22:
        return 38;
    case 24:
        return 41;
    case 25:
        return 40;
    case 26:
        return 42;
    case 31:
        return 39;
    default:
        return codePage;
    }
}

// Digit of the "\M+n" escape for a double-byte code page, 0 for any other.
int EscapeDigit(int codePage)
{
    switch (codePage) {
    case 22:
    case 38:
        return 1;
    case 24:
    case 41:
        return 2;
    case 25:
    case 40:
        return 3;
    case 26:
    case 42:
        return 4;
    case 31:
    case 39:
        return 5;
    default:
        return 0;
    }
}

int EscapeCodePage(int digit)
{
    static const int codePages[] = { 0, 38, 41, 40, 42, 39 };
    return digit >= 1 && digit <= 5 ? codePages[digit] : 0;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Value of four hexadecimal digits, or -1.
int Hex4(const char* p)
{
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = HexValue(p[i]);
        if (digit < 0) {
            return -1;
        }
        value = value * 16 + digit;
    }
    return value;
}

const char kUpperHex[] = "0123456789ABCDEF";

bool IsContinuation(const unsigned char* p, const unsigned char* end)
{
    return p < end && *p >= 0x80 && *p <= 0xBF;
}

// Number of bytes of a range: up to length bytes, ending early at a zero byte; a length of 0 or
// below means up to the zero byte when zeroMeansTerminated, nothing otherwise.
size_t ByteRange(const char* text, int length, bool zeroMeansTerminated)
{
    if (text == nullptr) {
        return 0;
    }
    if (length <= 0) {
        return zeroMeansTerminated ? std::strlen(text) : 0;
    }
    const void* zero = std::memchr(text, 0, static_cast<size_t>(length));
    return zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - text) : static_cast<size_t>(length);
}

size_t UnitRange(const wchar_t* text, int length, bool zeroMeansTerminated)
{
    if (text == nullptr) {
        return 0;
    }
    if (length <= 0) {
        return zeroMeansTerminated ? std::wcslen(text) : 0;
    }
    const wchar_t* zero = std::wmemchr(text, 0, static_cast<size_t>(length));
    return zero != nullptr ? static_cast<size_t>(zero - text) : static_cast<size_t>(length);
}

} // namespace

KvIconv::KvIconv() = default;
KvIconv::~KvIconv() = default;

KvIconv* KvIconv::Instance()
{
    if (m_pInstance == nullptr) {
        m_pInstance = new KvIconv;
    }
    return m_pInstance;
}

void KvIconv::destroyInstance()
{
    delete m_pInstance;
    m_pInstance = nullptr;
}

std::string KvIconv::dataFilePath()
{
    const std::string& set = DataFilePathSetting();
    return set.empty() ? std::string(Kv::GetDllPath()) + "kviconv.data" : set;
}

void KvIconv::setDataFilePath(const std::string& path)
{
    DataFilePathSetting() = path;
}

KvIconvCharMap* KvIconv::getCharMap(int codePage, bool load)
{
    const unsigned short key = static_cast<unsigned short>(AliasCodePage(codePage));
    const auto found = m_charMaps.find(key);
    if (found == m_charMaps.end()) {
        return nullptr;
    }
    KvIconvCharMap* map = found->second.get();
    if (load && !map->m_loaded) {
        KvFile file;
        if (file.Open(m_path.c_str(), kReadFlags)) {
            map->load(file);
        } else {
            map->m_loaded = true; // not tried again
        }
    }
    return map;
}

bool KvIconv::loadCharMap(KvIconvCharMap* map)
{
    if (map == nullptr) {
        return false;
    }
    if (map->m_loaded) {
        return true;
    }
    KvFile file;
    if (!file.Open(m_path.c_str(), kReadFlags)) {
        map->m_loaded = true;
        return false;
    }
    map->load(file);
    return map->m_pSingleByteTable != nullptr;
}

bool KvIconv::addCharMap(std::unique_ptr<KvIconvCharMap> map)
{
    if (map == nullptr) {
        return false;
    }
    const unsigned short key = static_cast<unsigned short>(map->m_codePage);
    return m_charMaps.emplace(key, std::move(map)).second;
}

int KvIconv::codepageToUnicode(wchar_t code, int codePage, wchar_t& out, KvIconvCharMap* map)
{
    const uint32_t c = static_cast<uint32_t>(code);
    if (c < 0x80) {
        out = code;
        return 0;
    }
    if (map == nullptr) {
        map = getCharMap(codePage, true);
        if (map == nullptr) {
            out = 0;
            return -1;
        }
    }
    if (c <= 0xFF) {
        const unsigned short* table = map->m_pSingleByteTable;
        if (table == nullptr || (!map->m_loaded && table == KvIconvCharMap::empty_table)) {
            return -1;
        }
        out = static_cast<wchar_t>(table[c - 0x80]);
        return 0;
    }
    if (!map->m_loaded) {
        return -1;
    }
    const uint16_t* found = map->m_codeToUnicode.find(static_cast<unsigned short>(c));
    if (found == nullptr) {
        return -1;
    }
    out = static_cast<wchar_t>(*found);
    return 0;
}

int KvIconv::unicodeToCodepage(wchar_t unit, int codePage, wchar_t& out, bool, KvIconvCharMap* map)
{
    const uint32_t u = static_cast<uint32_t>(unit);
    if (u < 0x80) {
        out = unit;
        return 0;
    }
    if (map == nullptr) {
        map = getCharMap(codePage, true);
        if (map == nullptr) {
            out = 0;
            return -1;
        }
    }
    if (!map->m_loaded && map->m_pSingleByteTable == KvIconvCharMap::empty_table) {
        return -1;
    }
    const unsigned short key = static_cast<unsigned short>(u);
    const auto single = map->m_singleByteInverse.find(key);
    if (single != map->m_singleByteInverse.end()) {
        out = static_cast<wchar_t>(0x80 + single->second);
        return 0;
    }
    if (map->m_loaded) {
        const uint16_t* found = map->unicodeToCode().find(key);
        if (found != nullptr) {
            out = static_cast<wchar_t>(*found);
            return 0;
        }
    }
    return -1;
}

bool KvIconv::isLeadByte(unsigned char byte, int codePage, KvIconvCharMap* map)
{
    if (map == nullptr) {
        map = getCharMap(codePage, true);
        if (map == nullptr) {
            return false;
        }
    }
    for (const auto& [first, last] : map->m_leadRanges) {
        if (byte >= first && byte <= last) {
            return true;
        }
    }
    return false;
}

bool KvIconv::utf8ToUnicode(const char* text, int length, std::vector<wchar_t>& out)
{
    const size_t n = ByteRange(text, length, true);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = p + n;
    bool valid = true;
    out.reserve(out.size() + n + 1);
    while (p < end) {
        const unsigned b = *p;
        // A sequence is taken only when the lead byte has all the continuation bytes it
        // announces; otherwise the lead byte is taken raw and the text is not valid UTF-8.
        if (b >= 0xF0) {
            if (IsContinuation(p + 1, end) && IsContinuation(p + 2, end) && IsContinuation(p + 3, end)) {
                const uint32_t v
                    = ((b & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
                if (v >= 0x10000 && v <= 0x10FFFF) {
                    out.push_back(static_cast<wchar_t>(0xD800 + ((v - 0x10000) >> 10)));
                    out.push_back(static_cast<wchar_t>(0xDC00 + (v & 0x3FF)));
                    p += 4;
                    continue;
                }
            }
        } else if (b >= 0xE0) {
            if (IsContinuation(p + 1, end) && IsContinuation(p + 2, end)) {
                out.push_back(static_cast<wchar_t>(((b & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu)));
                p += 3;
                continue;
            }
        } else if (b >= 0xC0) {
            if (IsContinuation(p + 1, end)) {
                out.push_back(static_cast<wchar_t>(((b & 0x1Fu) << 6) | (p[1] & 0x3Fu)));
                p += 2;
                continue;
            }
        }
        if (b >= 0x80) {
            valid = false;
        }
        out.push_back(static_cast<wchar_t>(b));
        ++p;
    }
    out.push_back(0);
    return valid;
}

void KvIconv::unicodeToUtf8(const wchar_t* text, int length, std::vector<char>& out)
{
    const size_t n = UnitRange(text, length, true);
    out.reserve(out.size() + 3 * n + 1);
    for (size_t i = 0; i < n; ++i) {
        uint32_t u = static_cast<uint32_t>(text[i]);
        if (u > 0x10FFFF) {
            u &= 0xFFFF; // not a code point: only its UTF-16 unit counts
        }
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
            continue;
        }
        if (u < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (u >> 6)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
            continue;
        }
        uint32_t v = 0;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n) {
            const uint32_t next = static_cast<uint32_t>(text[i + 1]);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                v = 0x10000 + ((u - 0xD800) << 10) + (next - 0xDC00);
                ++i;
            }
        } else if (u > 0xFFFF) {
            v = u; // a whole code point in one wide character
        }
        if (v != 0) {
            out.push_back(static_cast<char>(0xF0 | (v >> 18)));
            out.push_back(static_cast<char>(0x80 | ((v >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((v >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (v & 0x3F)));
            continue;
        }
        out.push_back(static_cast<char>(0xE0 | (u >> 12)));
        out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
    out.push_back(0);
}

void KvIconv::multiByteToWideChar(int codePage, const char* text, int length, std::vector<wchar_t>& out, bool escapes)
{
    bool terminated = false;
    out.clear();
    toWide(codePage, text, length, out, escapes, terminated);
}

void KvIconv::toWide(
    int codePage, const char* text, int length, std::vector<wchar_t>& out, bool escapes, bool& terminated)
{
    terminated = false;
    if (codePage == kUtf8) {
        const size_t n = ByteRange(text, length, true);
        if (utf8ToUnicode(text, static_cast<int>(n), out)) {
            terminated = true;
            return;
        }
        // Not UTF-8 after all: byte by byte, over the same range.
        out.clear();
        fromCodePage(codePage, text, static_cast<int>(n), out, escapes);
        return;
    }
    fromCodePage(codePage, text, length, out, escapes);
}

void KvIconv::fromCodePage(int codePage, const char* text, int length, std::vector<wchar_t>& out, bool escapes)
{
    const size_t n = ByteRange(text, length, false);
    if (n == 0) {
        return;
    }
    const size_t base = out.size();
    out.resize(base + 8 * n + 1);
    wchar_t* w = out.data() + base;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = p + n;
    KvIconvCharMap* map = nullptr;
    bool fetched = false;
    const int digit = EscapeDigit(codePage);

    while (p < end) {
        const unsigned b = *p;
        if (b == '\\' && escapes) {
            const size_t left = static_cast<size_t>(end - p);
            if (left >= 7 && (p[1] == 'U' || p[1] == 'u') && p[2] == '+') {
                const int value = Hex4(reinterpret_cast<const char*>(p + 3));
                if (value >= 0) {
                    *w++ = static_cast<wchar_t>(value);
                    p += 7;
                    continue;
                }
            }
            if (left >= 8 && (p[1] == 'M' || p[1] == 'm') && p[2] == '+') {
                const int escapeCodePage = EscapeCodePage(p[3] - '0');
                const int code = Hex4(reinterpret_cast<const char*>(p + 4));
                if (escapeCodePage != 0 && code >= 0) {
                    wchar_t unit = 0;
                    if (code < 0x80) {
                        *w++ = static_cast<wchar_t>(code);
                    } else if (codepageToUnicode(static_cast<wchar_t>(code), escapeCodePage, unit, nullptr) == 0) {
                        *w++ = unit;
                    } else {
                        for (int i = 0; i < 8; ++i) {
                            *w++ = static_cast<wchar_t>(p[i]);
                        }
                    }
                    p += 8;
                    continue;
                }
            }
            *w++ = L'\\';
            ++p;
            continue;
        }
        if (b < 0x80) {
            *w++ = static_cast<wchar_t>(b);
            ++p;
            continue;
        }
        if (!fetched) {
            map = getCharMap(codePage, true);
            fetched = true;
        }
        unsigned code = b;
        if (map != nullptr && p + 1 < end && isLeadByte(static_cast<unsigned char>(b), codePage, map)) {
            code = (b << 8) | p[1];
            p += 2;
        } else {
            ++p;
        }
        wchar_t unit = 0;
        if (map != nullptr && codepageToUnicode(static_cast<wchar_t>(code), codePage, unit, map) == 0 && unit != 0
            && unit != 0x3F) {
            *w++ = unit;
            continue;
        }
        if (code > 0xFF && digit != 0) {
            *w++ = L'\\';
            *w++ = L'M';
            *w++ = L'+';
            *w++ = static_cast<wchar_t>('0' + digit);
            for (int shift = 12; shift >= 0; shift -= 4) {
                *w++ = static_cast<wchar_t>(kUpperHex[(code >> shift) & 0xF]);
            }
            continue;
        }
        *w++ = static_cast<wchar_t>(code);
    }
    out.resize(static_cast<size_t>(w - out.data()));
}

void KvIconv::wideCharToMultiByte(int codePage, const wchar_t* text, int length, std::vector<char>& out)
{
    out.clear();
    if (codePage == kUtf8) {
        unicodeToUtf8(text, length, out);
        return;
    }
    const size_t n = UnitRange(text, length, false);
    if (n == 0) {
        return;
    }
    out.resize(8 * n + 1);
    char* c = out.data();
    KvIconvCharMap* map = nullptr;
    bool fetched = false;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t u = static_cast<uint32_t>(text[i]);
        if (u < 0x80) {
            *c++ = static_cast<char>(u);
            continue;
        }
        if (!fetched) {
            map = getCharMap(codePage, true);
            fetched = true;
        }
        wchar_t code = 0;
        if (map != nullptr && unicodeToCodepage(text[i], codePage, code, false, map) == 0) {
            const uint32_t value = static_cast<uint32_t>(code);
            if (value > 0xFF) {
                *c++ = static_cast<char>((value >> 8) & 0xFF);
            }
            *c++ = static_cast<char>(value & 0xFF);
            continue;
        }
        const unsigned low = u & 0xFFFF;
        *c++ = '\\';
        *c++ = 'U';
        *c++ = '+';
        for (int shift = 12; shift >= 0; shift -= 4) {
            *c++ = kUpperHex[(low >> shift) & 0xF];
        }
    }
    out.resize(static_cast<size_t>(c - out.data()));
}

bool KvIconv::multiByteToWideChar(const std::string& text, std::wstring& out, int codePage, bool escapes)
{
    if (codePage == kDefault) {
        codePage = CCharCodePage::s_instance.m_defaultCodePage;
    }
    // ASCII (without a backslash when escapes are read) widens to the same characters in every code
    // page, UTF-8 included; every code page ends the text at its first nul.
    const size_t range = std::min<size_t>(text.size(), INT_MAX);
    size_t ascii = 0;
    while (ascii < range && text[ascii] != '\0' && static_cast<unsigned char>(text[ascii]) < 0x80
        && (!escapes || text[ascii] != '\\')) {
        ++ascii;
    }
    if (ascii == range || text[ascii] == '\0') {
        if (ascii == 0) {
            return false;
        }
        out.assign(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(ascii));
        return true;
    }
    std::vector<wchar_t> units;
    bool terminated = false;
    Instance()->toWide(
        codePage, text.data(), static_cast<int>(std::min<size_t>(text.size(), INT_MAX)), units, escapes, terminated);
    if (units.empty()) {
        return false;
    }
    out.assign(units.begin(), terminated ? units.end() - 1 : units.end());
    return true;
}

bool KvIconv::wideCharToMultiByte(const std::wstring& text, std::string& out, int codePage)
{
    if (codePage == kDefault) {
        codePage = CCharCodePage::s_instance.m_defaultCodePage;
    }
    // ASCII narrows to the same bytes in every code page, UTF-8 included; every code page ends the
    // text at its first nul.
    const size_t range = std::min<size_t>(text.size(), INT_MAX);
    size_t ascii = 0;
    while (ascii < range && text[ascii] != L'\0' && static_cast<uint32_t>(text[ascii]) < 0x80) {
        ++ascii;
    }
    if (ascii > 0 && (ascii == range || text[ascii] == L'\0')) {
        out.assign(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(ascii));
        return true;
    }
    std::vector<char> bytes;
    Instance()->wideCharToMultiByte(
        codePage, text.c_str(), static_cast<int>(std::min<size_t>(text.size(), INT_MAX)), bytes);
    if (bytes.empty()) {
        return false;
    }
    // Code page 45 ends its bytes with a zero.
    out.assign(bytes.begin(), codePage == kUtf8 ? bytes.end() - 1 : bytes.end());
    return true;
}

bool KvIconv::utf8ToUnicode(const std::string& text, std::wstring& out)
{
    return multiByteToWideChar(text, out, kUtf8, true);
}

bool KvIconv::unicodeToUtf8(const std::wstring& text, std::string& out)
{
    return wideCharToMultiByte(text, out, kUtf8);
}

bool KvIconv::asciiToUtf8(const std::string& text, std::string& out, int codePage, bool escapes)
{
    if (codePage == kDefault) {
        codePage = CCharCodePage::s_instance.m_defaultCodePage;
    }
    if (codePage == kUtf8) {
        out = text;
        return true;
    }
    std::vector<wchar_t> units;
    Instance()->multiByteToWideChar(
        codePage, text.data(), static_cast<int>(std::min<size_t>(text.size(), INT_MAX)), units, escapes);
    if (units.empty()) {
        out.clear();
        return false;
    }
    std::vector<char> bytes;
    unicodeToUtf8(units.data(), static_cast<int>(units.size()), bytes);
    out.assign(bytes.begin(), bytes.end() - 1);
    return true;
}

bool KvIconv::utf8ToAscii(const std::string& text, std::string& out, int codePage)
{
    if (codePage == kDefault) {
        codePage = CCharCodePage::s_instance.m_defaultCodePage;
    }
    if (codePage == kUtf8) {
        out = text;
        return true;
    }
    std::vector<wchar_t> units;
    utf8ToUnicode(text.data(), static_cast<int>(std::min<size_t>(text.size(), INT_MAX)), units);
    std::vector<char> bytes;
    Instance()->wideCharToMultiByte(codePage, units.data(), static_cast<int>(units.size()), bytes);
    if (bytes.empty()) {
        out.clear();
        return false;
    }
    out.assign(bytes.begin(), bytes.end());
    return true;
}
