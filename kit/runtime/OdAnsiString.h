#pragma once

#include "kit/runtime/OdCodePageId.h"

#include <string>

class OdString;

// Narrow text together with the code page its bytes are in.
class OdAnsiString {
public:
    OdAnsiString() = default;
    OdAnsiString(const char* text, OdCodePageId codePage = CP_CNT);
    OdAnsiString(const char* text, int length, OdCodePageId codePage);
    // The wide text converted into the code page (CP_CNT: the system code page). Characters the code
    // page cannot hold become the converter's "\U+XXXX" escapes.
    OdAnsiString(const OdString& text, OdCodePageId codePage);

    int getLength() const { return static_cast<int>(m_text.size()); }
    bool isEmpty() const { return m_text.empty(); }
    const char* c_str() const { return m_text.c_str(); }
    operator const char*() const { return m_text.c_str(); }
    const std::string& str() const { return m_text; }
    OdCodePageId codepage() const { return m_codePage; }
    void setCodepage(OdCodePageId codePage) { m_codePage = codePage; }

    int compare(const char* text) const;
    bool operator==(const OdAnsiString& other) const { return m_text == other.m_text; }
    bool operator!=(const OdAnsiString& other) const { return m_text != other.m_text; }

private:
    std::string m_text;
    OdCodePageId m_codePage = CP_CNT;
};
