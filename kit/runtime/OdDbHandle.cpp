#include "kit/runtime/OdDbHandle.h"

namespace {

// Parses up to 16 hexadecimal digits; anything else answers 0.
template <class Ch> OdUInt64 parseHex(const Ch* text)
{
    if (text == nullptr)
        return 0;
    OdUInt64 value = 0;
    int digits = 0;
    for (; *text != 0; ++text) {
        const Ch c = *text;
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return 0;
        if (value == 0 && d == 0)
            continue; // leading zeros do not count against the 16 digits
        if (++digits > 16)
            return 0;
        value = (value << 4) | static_cast<OdUInt64>(d);
    }
    return value;
}

} // namespace

OdDbHandle::OdDbHandle(const char* text)
    : m_value(parseHex(text))
{
}

OdDbHandle& OdDbHandle::operator=(const OdString& text)
{
    m_value = parseHex(text.c_str());
    return *this;
}

OdString OdDbHandle::ascii() const
{
    static const char digits[] = "0123456789ABCDEF";
    OdChar buffer[17];
    int pos = 16;
    buffer[pos] = 0;
    OdUInt64 v = m_value;
    do {
        buffer[--pos] = static_cast<OdChar>(digits[v & 0xF]);
        v >>= 4;
    } while (v != 0);
    return OdString(buffer + pos);
}
