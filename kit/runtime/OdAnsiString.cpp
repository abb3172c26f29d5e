#include "kit/runtime/OdAnsiString.h"

#include "kit/runtime/OdCharMapper.h"
#include "kit/runtime/OdString.h"

#include <cstring>

OdAnsiString::OdAnsiString(const char* text, OdCodePageId codePage)
    : m_codePage(codePage)
{
    if (text != nullptr)
        m_text = text;
}

OdAnsiString::OdAnsiString(const char* text, int length, OdCodePageId codePage)
    : m_codePage(codePage)
{
    if (text != nullptr && length > 0)
        m_text.assign(text, static_cast<size_t>(length));
}

OdAnsiString::OdAnsiString(const OdString& text, OdCodePageId codePage)
    : m_codePage(codePage)
{
    OdCharMapper::wideToMultiByte(codePage, text.c_str(), text.getLength(), m_text);
}

int OdAnsiString::compare(const char* text) const
{
    const int c = std::strcmp(m_text.c_str(), text == nullptr ? "" : text);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
