#include "kit/dxf/OdDxfTextDecoder.h"

#include "foundation/KvIconv.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// A caret followed by '@' .. '_' stands for the control character 0x00 .. 0x1F; "^ " for '^'.
bool IsCaretCode(char c) { return c == ' ' || (c >= '@' && c <= '_'); }

} // namespace

void OdDxfTextDecoder::decode(std::string_view raw, std::wstring& out) const
{
    out.clear();
    // Text ends at a zero byte, as it does in binary files.
    const std::size_t zero = raw.find('\0');
    if (zero != std::string_view::npos) {
        raw = raw.substr(0, zero);
    }
    // Plain ASCII text without escapes is the common case: widen it directly.
    bool plain = true;
    for (char c : raw) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b >= 0x80 || c == '\\' || (c == '^' && m_caret)) {
            plain = false;
            break;
        }
    }
    if (plain) {
        out.assign(raw.begin(), raw.end());
        return;
    }

    std::string unescaped;
    if (m_caret && raw.find('^') != std::string_view::npos) {
        // In double-byte code pages a trail byte may equal '^'; step over whole characters.
        KvIconv* conv = (m_utf8 || m_codePage == 45) ? nullptr : KvIconv::Instance();
        KvIconvCharMap* map = conv != nullptr ? conv->getCharMap(m_codePage, true) : nullptr;
        unescaped.reserve(raw.size());
        for (std::size_t i = 0; i < raw.size(); ++i) {
            const char c = raw[i];
            const unsigned char b = static_cast<unsigned char>(c);
            if (b >= 0x80 && map != nullptr && i + 1 < raw.size() && conv->isLeadByte(b, m_codePage, map)) {
                unescaped += c;
                unescaped += raw[++i];
                continue;
            }
            if (c == '^' && i + 1 < raw.size() && IsCaretCode(raw[i + 1])) {
                const char n = raw[++i];
                unescaped += n == ' ' ? '^' : static_cast<char>(n - '@');
                continue;
            }
            unescaped += c;
        }
        raw = unescaped;
    }

    // A drawing may declare UTF-8 (code page 45) as its code page.
    const bool utf8 = m_utf8 || m_codePage == 45;
    std::vector<wchar_t> units;
    const int length = static_cast<int>(std::min<std::size_t>(raw.size(), INT_MAX));
    if (length == 0) {
        return;
    }
    if (utf8) {
        KvIconv::utf8ToUnicode(raw.data(), length, units);
        // utf8ToUnicode appends a terminating zero.
        if (!units.empty()) {
            units.pop_back();
        }
    } else {
        KvIconv::Instance()->multiByteToWideChar(m_codePage, raw.data(), length, units, true);
    }
    out.assign(units.begin(), units.end());
}
