#pragma once

#include "kit/runtime/OdCodePageId.h"

#include <string>

class KvStringA;
class OdString;

// The code page in which the conversion and the bridge turn kit text into narrow text and back.
// GB2312 outside a conversion; each conversion sets the code page of the drawing it works on for
// its own duration (KvOdStringCodePageScope).
class KvOdStringCodePage {
public:
    static OdCodePageId s_cp;

    // The narrow code page of a drawing in this code page: a Western drawing is shown in the
    // Chinese code page unless web text is UTF-8; any other keeps its own.
    static OdCodePageId ForDrawing(OdCodePageId drawingCodePage);
};

// Sets KvOdStringCodePage::s_cp for one scope and puts the previous code page back when it ends,
// so that a conversion never leaves its code page to whatever runs after it.
class KvOdStringCodePageScope {
public:
    explicit KvOdStringCodePageScope(OdCodePageId codePage);
    ~KvOdStringCodePageScope();
    KvOdStringCodePageScope(const KvOdStringCodePageScope&) = delete;
    KvOdStringCodePageScope& operator=(const KvOdStringCodePageScope&) = delete;

private:
    OdCodePageId m_previous;
};

// Narrow text of a kit text, in the code page KvOdStringCodePage::s_cp; the bytes up to the first
// zero.
class KvOdString : public std::string {
public:
    explicit KvOdString(const OdString& text);
};

// Narrow text on its way to a kit text: the kit text is made of its bytes in
// KvOdStringCodePage::s_cp.
class KvGetString {
public:
    KvGetString() = default;
    KvGetString(const char* text);
    KvGetString(const KvStringA& text);
    virtual ~KvGetString();

    // Case-insensitive comparison, negative, zero or positive as strcasecmp.
    int CompareNoCase(const KvStringA& other) const;
    // The index of the first occurrence, -1 when absent.
    int Find(char ch) const;
    // The index of the first occurrence, -1 when absent; a null text counts as empty (0).
    int Find(const char* text) const;
    bool IsEmpty() const { return m_text.empty(); }
    const char* c_str() const { return m_text.c_str(); }
    const std::string& str() const { return m_text; }

private:
    std::string m_text;
};
