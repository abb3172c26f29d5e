#pragma once

#include "kit/runtime/OdCodePageId.h"
#include "kit/runtime/OdTypes.h"

#include <string>

class OdAnsiString;

// Wide text of the kit. The units are held in a std::wstring; narrow text is converted through the
// kit's character mapper in a code page (CP_CNT stands for the system code page of the system services).
class OdString {
public:
    static const OdString kEmpty;

    OdString() = default;
    OdString(const OdString&) = default;
    OdString(OdString&&) noexcept = default;
    OdString(const OdChar* text);
    OdString(const OdChar* text, int length);
    OdString(OdChar ch, int repeat);
    // Narrow text converted from the given code page; a null text gives the empty string.
    OdString(const char* text, OdCodePageId codePage = CP_CNT);
    OdString(const char* text, int length, OdCodePageId codePage);
    // Narrow text converted from the code page it carries.
    OdString(const OdAnsiString& text);
    explicit OdString(const std::wstring& text);
    explicit OdString(std::wstring&& text) noexcept;
    ~OdString() = default;

    OdString& operator=(const OdString&) = default;
    OdString& operator=(OdString&&) noexcept = default;
    OdString& operator=(const OdChar* text);
    // Narrow text in the system code page.
    OdString& operator=(const char* text);
    OdString& operator=(OdChar ch);

    int getLength() const { return static_cast<int>(m_text.size()); }
    bool isEmpty() const { return m_text.empty(); }
    void empty();
    const OdChar* c_str() const { return m_text.c_str(); }
    const std::wstring& str() const { return m_text; }
    operator const OdChar*() const { return m_text.c_str(); }
    // The text in the system code page. The pointer stays valid until the string changes or is
    // converted again.
    operator const char*() const;

    // Unit at an index; out of range gives 0 (getAt) or throws std::out_of_range (setAt).
    OdChar getAt(int index) const;
    void setAt(int index, OdChar ch);

    OdString& operator+=(const OdString& other);
    OdString& operator+=(const OdChar* text);
    OdString& operator+=(OdChar ch);
    OdString& operator+=(const char* text);

    // Ordinal comparison of the units: negative, zero or positive.
    int compare(const OdChar* text) const;
    int compare(const OdString& other) const { return compare(other.c_str()); }
    // Comparison ignoring the case of the units (towlower).
    int iCompare(const OdChar* text) const;
    int iCompare(const OdString& other) const { return iCompare(other.c_str()); }

    OdString& makeUpper();
    OdString& makeLower();
    OdString left(int count) const;
    OdString right(int count) const;
    OdString mid(int start) const;
    OdString mid(int start, int count) const;
    // Index of the first (find) or last (reverseFind) occurrence, -1 when absent.
    int find(OdChar ch, int start = 0) const;
    int find(const OdChar* text, int start = 0) const;
    int reverseFind(OdChar ch) const;
    // Replaces every occurrence and answers the number replaced.
    int replace(OdChar oldCh, OdChar newCh);
    int replace(const OdChar* oldText, const OdChar* newText);
    OdString& trimLeft();
    OdString& trimRight();

private:
    void dropNarrow() { m_narrow.clear(); }

    std::wstring m_text;
    mutable std::string m_narrow; // cache of the system code page form
};

OdString operator+(const OdString& a, const OdString& b);
OdString operator+(const OdString& a, const OdChar* b);
OdString operator+(const OdChar* a, const OdString& b);
OdString operator+(const OdString& a, OdChar b);

inline bool operator==(const OdString& a, const OdString& b)
{
    return a.compare(b) == 0;
}
inline bool operator==(const OdString& a, const OdChar* b)
{
    return a.compare(b) == 0;
}
inline bool operator==(const OdChar* a, const OdString& b)
{
    return b.compare(a) == 0;
}
bool operator==(const OdString& a, const char* b);
inline bool operator!=(const OdString& a, const OdString& b)
{
    return !(a == b);
}
inline bool operator!=(const OdString& a, const OdChar* b)
{
    return !(a == b);
}
inline bool operator!=(const OdString& a, const char* b)
{
    return !(a == b);
}
inline bool operator<(const OdString& a, const OdString& b)
{
    return a.compare(b) < 0;
}
inline bool operator>(const OdString& a, const OdString& b)
{
    return a.compare(b) > 0;
}
inline bool operator<=(const OdString& a, const OdString& b)
{
    return a.compare(b) <= 0;
}
inline bool operator>=(const OdString& a, const OdString& b)
{
    return a.compare(b) >= 0;
}
