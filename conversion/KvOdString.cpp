/*
 * Narrows kit text into bytes of the current conversion's code page and holds narrow text for the
 * way back. The code page is one static value, which a scope object replaces when made and puts
 * back when destroyed, so scopes can nest. A KvOdString has to be made while the scope of its
 * drawing is alive.
 */
#include "conversion/KvOdString.h"

#include "database/core/KvTextCodePage.h"
#include "foundation/KvStringA.h"
#include "kit/runtime/OdCharMapper.h"
#include "kit/runtime/OdString.h"

#include <cstdint>
#include <cstring>
#include <strings.h>

OdCodePageId KvOdStringCodePage::s_cp = CP_GB2312;

// ForDrawing passes code pages across as plain numbers, so both sets of constants have to agree on
// these values.
static_assert(CP_ANSI_1252 == KvTextCodePage::kAnsi1252 && CP_ANSI_936 == KvTextCodePage::kAnsi936);

OdCodePageId KvOdStringCodePage::ForDrawing(OdCodePageId drawingCodePage)
{
    return static_cast<OdCodePageId>(KvTextCodePage::ForDrawing(static_cast<int>(drawingCodePage)));
}

KvOdStringCodePageScope::KvOdStringCodePageScope(OdCodePageId codePage)
    : m_previous(KvOdStringCodePage::s_cp)
{
    KvOdStringCodePage::s_cp = codePage;
}

KvOdStringCodePageScope::~KvOdStringCodePageScope()
{
    KvOdStringCodePage::s_cp = m_previous;
}

KvOdString::KvOdString(const OdString& text)
{
    if (text.isEmpty())
        return;
    // ASCII is the same byte in every code page: such text (up to its first nul, where the copy
    // below ends too) is narrowed in place without the code page converter.
    const OdChar* wide = text.c_str();
    const int length = text.getLength();
    resize(static_cast<size_t>(length));
    char* narrow = data();
    int ascii = 0;
    while (ascii < length && wide[ascii] != 0 && static_cast<uint32_t>(wide[ascii]) < 0x80) {
        narrow[ascii] = static_cast<char>(wide[ascii]);
        ++ascii;
    }
    if (ascii == length || wide[ascii] == 0) {
        // Cuts the buffer to what was copied: for a text of length 5 with a nul at index 2, two
        // bytes remain.
        resize(static_cast<size_t>(ascii));
        return;
    }
    std::string bytes;
    OdCharMapper::wideToMultiByte(KvOdStringCodePage::s_cp, text.c_str(), text.getLength(), bytes);
    // A single non-ASCII character sends the whole text through the converter, and its result
    // replaces the ASCII start already copied.
    assign(bytes.c_str(), std::strlen(bytes.c_str()));
}

KvGetString::KvGetString(const char* text)
    : m_text(text != nullptr ? text : "")
{
}

KvGetString::KvGetString(const KvStringA& text)
    : m_text(text.c_str())
{
}

KvGetString::~KvGetString() = default;

int KvGetString::CompareNoCase(const KvStringA& other) const
{
    return strcasecmp(m_text.c_str(), other.c_str());
}

int KvGetString::Find(char ch) const
{
    const size_t at = m_text.find(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int KvGetString::Find(const char* text) const
{
    const size_t at = m_text.find(text != nullptr ? text : "");
    return at == std::string::npos ? -1 : static_cast<int>(at);
}
