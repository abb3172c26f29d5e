#pragma once

#include "kit/runtime/OdCodePageId.h"
#include "kit/runtime/OdString.h"

#include <string>
#include <string_view>

// Turns the raw bytes of a DXF string value into wide text (UTF-16 units).
//
// Files of release 2007 (AC1021) and later hold UTF-8. Older files hold the drawing's code page
// ($DWGCODEPAGE), with characters outside it written as "\U+XXXX" (a Unicode unit) or
// "\M+nXXXX" (a double-byte code of another code page); both escapes are decoded. ASCII files
// write control characters as a caret and a letter ("^J" for a line feed, "^ " for the caret
// itself); those are decoded as well. Text ends at a zero byte.
class OdDxfTextDecoder {
public:
    // True for files of AC1021 and later.
    void setUtf8(bool utf8) { m_utf8 = utf8; }
    bool isUtf8() const { return m_utf8; }
    // The drawing's code page.
    void setCodePage(OdCodePageId codePage) { m_codePage = codePage; }
    OdCodePageId codePage() const { return m_codePage; }
    // True for ASCII files, whose control characters travel as caret escapes.
    void setCaretEscapes(bool on) { m_caret = on; }

    void decode(std::string_view raw, std::wstring& out) const;
    std::wstring decode(std::string_view raw) const
    {
        std::wstring out;
        decode(raw, out);
        return out;
    }
    OdString toString(std::string_view raw) const { return OdString(decode(raw)); }

private:
    bool m_utf8 = false;
    OdCodePageId m_codePage = CP_ANSI_1252;
    bool m_caret = true;
};
