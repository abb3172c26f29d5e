#pragma once

#include "kit/runtime/OdString.h"
#include "kit/runtime/OdTypes.h"

// The handle of a database object: a 64-bit number, unique in its database, written as upper-case
// hexadecimal text without leading zeros ("1F"). Zero is the null handle.
class OdDbHandle {
public:
    OdDbHandle() = default;
    OdDbHandle(OdUInt64 value)
        : m_value(value)
    {
    }
    // From hexadecimal text; text that is not a hexadecimal number of at most 16 digits gives the
    // null handle.
    explicit OdDbHandle(const OdString& text) { *this = text; }
    explicit OdDbHandle(const OdChar* text) { *this = OdString(text); }
    explicit OdDbHandle(const char* text);

    OdDbHandle& operator=(OdUInt64 value)
    {
        m_value = value;
        return *this;
    }
    OdDbHandle& operator=(const OdString& text);

    bool isNull() const { return m_value == 0; }
    operator OdUInt64() const { return m_value; }
    OdUInt64 value() const { return m_value; }
    // Upper-case hexadecimal text, "0" for the null handle.
    OdString ascii() const;

    OdDbHandle& operator++()
    {
        ++m_value;
        return *this;
    }
    OdDbHandle operator++(int)
    {
        OdDbHandle old = *this;
        ++m_value;
        return old;
    }

    friend bool operator==(const OdDbHandle& a, const OdDbHandle& b) { return a.m_value == b.m_value; }
    friend bool operator!=(const OdDbHandle& a, const OdDbHandle& b) { return a.m_value != b.m_value; }
    friend bool operator<(const OdDbHandle& a, const OdDbHandle& b) { return a.m_value < b.m_value; }
    friend bool operator>(const OdDbHandle& a, const OdDbHandle& b) { return a.m_value > b.m_value; }
    friend bool operator<=(const OdDbHandle& a, const OdDbHandle& b) { return a.m_value <= b.m_value; }
    friend bool operator>=(const OdDbHandle& a, const OdDbHandle& b) { return a.m_value >= b.m_value; }

private:
    OdUInt64 m_value = 0;
};
