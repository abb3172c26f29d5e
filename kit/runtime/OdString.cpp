/*
 * Builds, edits, searches and compares wide text held in one std::wstring, with narrow text
 * passing through the character mapper on its way in and out. The editing methods change the wide
 * text first and then clear the cached narrow form, so stale narrow text is not kept. Substring
 * methods clamp their arguments and return new strings, while the trimming and case methods work
 * in place and return the string itself for chaining. Null text counts as empty in the
 * constructors, assignments and comparisons.
 */
#include "kit/runtime/OdString.h"

#include <utility>

#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdCharMapper.h"

#include <cstring>
#include <cwchar>
#include <cwctype>
#include <stdexcept>

const OdString OdString::kEmpty;

OdString::OdString(const OdChar* text)
{
    if (text != nullptr)
        m_text = text;
}

OdString::OdString(const OdChar* text, int length)
{
    // The length counts units and is not checked against a terminator, so the caller must supply
    // that many; zero units inside are kept.
    if (text != nullptr && length > 0)
        m_text.assign(text, static_cast<size_t>(length));
}

OdString::OdString(OdChar ch, int repeat)
{
    if (repeat > 0)
        m_text.assign(static_cast<size_t>(repeat), ch);
}

OdString::OdString(const char* text, OdCodePageId codePage)
{
    if (text != nullptr)
        OdCharMapper::multiByteToWide(codePage, text, static_cast<int>(std::strlen(text)), m_text);
}

OdString::OdString(const char* text, int length, OdCodePageId codePage)
{
    if (text != nullptr && length > 0)
        OdCharMapper::multiByteToWide(codePage, text, length, m_text);
}

OdString::OdString(const OdAnsiString& text)
{
    OdCharMapper::multiByteToWide(text.codepage(), text.c_str(), text.getLength(), m_text);
}

OdString::OdString(const std::wstring& text)
    : m_text(text)
{
}

OdString::OdString(std::wstring&& text) noexcept
    : m_text(std::move(text))
{
}

OdString& OdString::operator=(const OdChar* text)
{
    if (text == nullptr)
        m_text.clear();
    else
        m_text = text;
    dropNarrow();
    return *this;
}

OdString& OdString::operator=(const char* text)
{
    *this = OdString(text);
    return *this;
}

OdString& OdString::operator=(OdChar ch)
{
    m_text.assign(1, ch);
    dropNarrow();
    return *this;
}

void OdString::empty()
{
    m_text.clear();
    dropNarrow();
}

OdString::operator const char*() const
{
    // The narrow form is built anew on each call, so a pointer from an earlier call must not be
    // used after this one.
    m_narrow.clear();
    OdCharMapper::wideToMultiByte(CP_CNT, m_text.c_str(), getLength(), m_narrow);
    return m_narrow.c_str();
}

OdChar OdString::getAt(int index) const
{
    if (index < 0 || index >= getLength())
        return 0;
    return m_text[static_cast<size_t>(index)];
}

void OdString::setAt(int index, OdChar ch)
{
    // An index equal to the length is refused as well, so this can replace a unit but not lengthen
    // the text.
    if (index < 0 || index >= getLength())
        throw std::out_of_range("OdString::setAt");
    m_text[static_cast<size_t>(index)] = ch;
    dropNarrow();
}

OdString& OdString::operator+=(const OdString& other)
{
    m_text += other.m_text;
    dropNarrow();
    return *this;
}

OdString& OdString::operator+=(const OdChar* text)
{
    if (text != nullptr)
        m_text += text;
    dropNarrow();
    return *this;
}

OdString& OdString::operator+=(OdChar ch)
{
    m_text += ch;
    dropNarrow();
    return *this;
}

OdString& OdString::operator+=(const char* text)
{
    return *this += OdString(text);
}

int OdString::compare(const OdChar* text) const
{
    // Null compares as empty text, and the library's result is reduced to exactly -1, 0 or 1.
    const int c = m_text.compare(text == nullptr ? L"" : text);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int OdString::iCompare(const OdChar* text) const
{
    const OdChar* a = m_text.c_str();
    const OdChar* b = text == nullptr ? L"" : text;
    for (;; ++a, ++b) {
        const wint_t ca = std::towlower(static_cast<wint_t>(*a));
        const wint_t cb = std::towlower(static_cast<wint_t>(*b));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        // Both texts ended together, so they are equal. When only one has ended, its zero is the
        // smaller unit and the test above has already answered: "ab" sorts before "ABC".
        if (ca == 0)
            return 0;
    }
}

OdString& OdString::makeUpper()
{
    for (auto& ch : m_text)
        ch = static_cast<OdChar>(std::towupper(static_cast<wint_t>(ch)));
    dropNarrow();
    return *this;
}

OdString& OdString::makeLower()
{
    for (auto& ch : m_text)
        ch = static_cast<OdChar>(std::towlower(static_cast<wint_t>(ch)));
    dropNarrow();
    return *this;
}

OdString OdString::left(int count) const
{
    if (count <= 0)
        return OdString();
    // substr cuts a count beyond the end down to what is there, so left(10) of "abc" is "abc".
    return OdString(m_text.substr(0, static_cast<size_t>(count)));
}

OdString OdString::right(int count) const
{
    if (count <= 0)
        return OdString();
    // Needed before the subtraction below, which would wrap around for a count above the length.
    if (count >= getLength())
        return *this;
    return OdString(m_text.substr(m_text.size() - static_cast<size_t>(count)));
}

OdString OdString::mid(int start) const
{
    return mid(start, getLength());
}

OdString OdString::mid(int start, int count) const
{
    // A negative start moves to 0 without shortening the count: mid(-2, 3) of "abcdef" gives
    // "abc".
    if (start < 0)
        start = 0;
    if (start >= getLength() || count <= 0)
        return OdString();
    return OdString(m_text.substr(static_cast<size_t>(start), static_cast<size_t>(count)));
}

int OdString::find(OdChar ch, int start) const
{
    if (start < 0)
        start = 0;
    // A start beyond the end needs no check of its own, because the library then reports no match
    // and the answer is -1.
    const size_t at = m_text.find(ch, static_cast<size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int OdString::find(const OdChar* text, int start) const
{
    if (text == nullptr)
        return -1;
    if (start < 0)
        start = 0;
    const size_t at = m_text.find(text, static_cast<size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int OdString::reverseFind(OdChar ch) const
{
    const size_t at = m_text.rfind(ch);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int OdString::replace(OdChar oldCh, OdChar newCh)
{
    int count = 0;
    for (auto& ch : m_text) {
        if (ch == oldCh) {
            ch = newCh;
            ++count;
        }
    }
    dropNarrow();
    return count;
}

int OdString::replace(const OdChar* oldText, const OdChar* newText)
{
    // Empty search text would match at every position, and with an empty replacement the loop
    // below would not end.
    if (oldText == nullptr || *oldText == 0)
        return 0;
    // Both texts are copied before the loop, since either pointer may lead into this string's own
    // buffer, which the replacements change.
    const std::wstring from(oldText);
    const std::wstring to(newText == nullptr ? L"" : newText);
    int count = 0;
    // The search goes on behind the inserted text, so a replacement that contains the search text
    // is not replaced again: "a" by "aa" in "aba" gives "aabaa" and a count of 2.
    for (size_t at = m_text.find(from); at != std::wstring::npos; at = m_text.find(from, at + to.size())) {
        m_text.replace(at, from.size(), to);
        ++count;
    }
    dropNarrow();
    return count;
}

OdString& OdString::trimLeft()
{
    size_t i = 0;
    while (i < m_text.size() && std::iswspace(static_cast<wint_t>(m_text[i])))
        ++i;
    // The blanks are counted first and erased in one step, so the rest of the text is moved once.
    m_text.erase(0, i);
    dropNarrow();
    return *this;
}

OdString& OdString::trimRight()
{
    size_t n = m_text.size();
    while (n > 0 && std::iswspace(static_cast<wint_t>(m_text[n - 1])))
        --n;
    m_text.resize(n);
    dropNarrow();
    return *this;
}

OdString operator+(const OdString& a, const OdString& b)
{
    OdString r(a);
    r += b;
    return r;
}

OdString operator+(const OdString& a, const OdChar* b)
{
    OdString r(a);
    r += b;
    return r;
}

OdString operator+(const OdChar* a, const OdString& b)
{
    OdString r(a);
    r += b;
    return r;
}

OdString operator+(const OdString& a, OdChar b)
{
    OdString r(a);
    r += b;
    return r;
}

bool operator==(const OdString& a, const char* b)
{
    // The narrow side is converted from the system code page first, so a null pointer equals an
    // empty string.
    return a == OdString(b);
}
