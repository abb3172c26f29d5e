#include "kit/dxf/OdDxfTextDecoder.h"

#include "kit/runtime/OdCharMapper.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

void OdDxfTextDecoder::decode(std::string_view raw, std::wstring& out) const
{
    out.clear();
    const std::size_t zero = raw.find('\0');
    if (zero != std::string_view::npos) {
        raw = raw.substr(0, zero);
    }
    // Plain ASCII text without escapes is the common case: widen it directly.
    bool plain = true;
    bool caret = false;
    std::size_t i = 0;
    {
        // Eight bytes at a time: a byte of 0x80 or more, a backslash, a caret anywhere in a word.
        constexpr std::uint64_t kOnes = 0x0101010101010101ull;
        constexpr std::uint64_t kHigh = 0x8080808080808080ull;
        const auto hasZeroByte = [](std::uint64_t v) { return ((v - kOnes) & ~v & kHigh) != 0; };
        std::uint64_t high = 0;
        bool backslash = false;
        for (; i + 8 <= raw.size(); i += 8) {
            std::uint64_t w;
            std::memcpy(&w, raw.data() + i, 8);
            high |= w;
            backslash = backslash || hasZeroByte(w ^ (kOnes * '\\'));
            caret = caret || hasZeroByte(w ^ (kOnes * '^'));
        }
        plain = (high & kHigh) == 0 && !backslash;
    }
    for (; i < raw.size(); ++i) {
        const char c = raw[i];
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\\') {
            plain = false;
        } else if (c == '^') {
            caret = true;
        }
    }
    if (plain) {
        out.resize(raw.size());
        wchar_t* to = out.data();
        for (std::size_t k = 0; k < raw.size(); ++k) {
            to[k] = static_cast<wchar_t>(raw[k]);
        }
    } else {
        const int length = static_cast<int>(std::min<std::size_t>(raw.size(), INT_MAX));
        OdCharMapper::multiByteToWide(m_utf8 ? CP_UTF_8 : m_codePage, raw.data(), length, out);
    }
    if (!caret || !m_caret) {
        return;
    }
    // Carets are undone on the wide text, so that a trail byte of a double-byte character that
    // equals '^' is never taken for one. A caret followed by 'A' .. '_' stands for the control
    // character 0x01 .. 0x1F, "^ " for the caret itself; any other caret stays (text holds no zero
    // character, so "^@" is left alone too).
    std::size_t w = 0;
    for (std::size_t r = 0; r < out.size(); ++r) {
        const wchar_t c = out[r];
        if (c == L'^' && r + 1 < out.size()) {
            const wchar_t n = out[r + 1];
            if (n == L' ') {
                out[w++] = L'^';
                ++r;
                continue;
            }
            if (n > L'@' && n <= L'_') {
                out[w++] = static_cast<wchar_t>(n - L'@');
                ++r;
                continue;
            }
        }
        out[w++] = c;
    }
    out.resize(w);
}
