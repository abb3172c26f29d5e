/*
 * Folds names to the keys they are compared by, and checks or repairs symbol names. upperKey and
 * namesEqual share one character fold, so they agree on whether two names match. The check and the
 * repair share one refusal test, which depends on a character's position and the name's length.
 */
#include "kit/db/OdDbSymUtil.h"

#include <algorithm>

namespace OdDbSymUtil {

namespace {

wchar_t upper(wchar_t c)
{
    if (c < 0x80)
        return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - 0x20) : c;
    // 0xF7 is the division sign, not a letter: subtracting 0x20 would make it the multiplication
    // sign 0xD7.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<wchar_t>(c - 0x20); // Latin-1
    // Final sigma 0x3C2 has no capital 0x20 below it, so it stays distinct from 0x3A3.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2)
        return static_cast<wchar_t>(c - 0x20); // Greek
    if (c >= 0x430 && c <= 0x44F)
        return static_cast<wchar_t>(c - 0x20); // Cyrillic
    if (c >= 0x450 && c <= 0x45F)
        return static_cast<wchar_t>(c - 0x50);
    return c;
}

} // namespace

std::wstring upperKey(const OdString& name)
{
    std::wstring key(name.str());
    for (wchar_t& c : key)
        c = upper(c);
    return key;
}

bool namesEqual(const OdString& a, const OdString& b)
{
    // The fold maps one character to one, so names of different length cannot match.
    if (a.getLength() != b.getLength())
        return false;
    const OdChar* pa = a.c_str();
    const OdChar* pb = b.c_str();
    for (int i = 0; i < a.getLength(); ++i)
        if (upper(pa[i]) != upper(pb[i]))
            return false;
    return true;
}

namespace {

// Whether the rules of symbol names refuse the character at i of a name of n characters.
bool refusedAt(const OdChar* p, int i, int n)
{
    const OdChar c = p[i];
    if (c < 0x20 || c == 0x7F)
        return true;
    switch (c) {
    case L'<':
    case L'>':
    case L'/':
    case L'\\':
    case L'"':
    case L':':
    case L';':
    case L'?':
    case L',':
    case L'=':
    case L'`':
        return true;
    case L'*':
        return i != 0;
    case L'|':
        return i == 0 || i == n - 1;
    default:
        return false;
    }
}

constexpr int kLongestName = 255;

} // namespace

bool isValidSymbolName(const OdString& name)
{
    const int n = name.getLength();
    if (n == 0 || n > kLongestName)
        return false;
    const OdChar* p = name.c_str();
    for (int i = 0; i < n; ++i)
        if (refusedAt(p, i, n))
            return false;
    return true;
}

OdString validSymbolName(const OdString& name)
{
    // Refusal is judged against the cut length: in a 300-character name a bar at index 254 becomes
    // last and turns into an underscore.
    const int n = std::min(name.getLength(), kLongestName);
    if (n == 0)
        return OdString(L"_");
    std::wstring out(name.c_str(), static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        if (refusedAt(name.c_str(), i, n))
            out[static_cast<std::size_t>(i)] = L'_';
    return OdString(out.c_str());
}

} // namespace OdDbSymUtil
