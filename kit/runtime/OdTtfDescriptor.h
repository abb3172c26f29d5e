/*
 * Carries the typeface, file name, style flags, character set and pitch of a TrueType font as
 * plain values, next to the enumeration of font types. The setters store what they are given
 * without checking it, and changing one value leaves the others as they were.
 */
#pragma once

#include "kit/runtime/OdString.h"

// Font types of a font lookup.
enum OdFontType {
    kFontTypeUnknown = 0,
    kFontTypeShx = 1,
    kFontTypeTrueType = 2,
    kFontTypeShape = 3,
    kFontTypeBig = 4,
};

// Description of a TrueType font as a text style carries it.
class OdTtfDescriptor {
public:
    OdTtfDescriptor() = default;
    // The file name is not among the arguments and stays empty until setFileName is called.
    OdTtfDescriptor(const OdString& typeface, bool bold, bool italic, int charset, int pitchAndFamily)
        : m_typeface(typeface)
        , m_bold(bold)
        , m_italic(italic)
        , m_charset(charset)
        , m_pitchAndFamily(pitchAndFamily)
    {
    }

    const OdString& typeface() const { return m_typeface; }
    const OdString& fileName() const { return m_fileName; }
    bool isBold() const { return m_bold; }
    bool isItalic() const { return m_italic; }
    int charSet() const { return m_charset; }
    int pitchAndFamily() const { return m_pitchAndFamily; }

    void setTypeFace(const OdString& typeface) { m_typeface = typeface; }
    void setFileName(const OdString& fileName) { m_fileName = fileName; }
    void setBold(bool bold) { m_bold = bold; }
    void setItalic(bool italic) { m_italic = italic; }
    void setCharSet(int charset) { m_charset = charset; }
    void setPitchAndFamily(int pitchAndFamily) { m_pitchAndFamily = pitchAndFamily; }

private:
    OdString m_typeface;
    OdString m_fileName;
    bool m_bold = false;
    bool m_italic = false;
    // Both numbers are kept as given, and 0 is what a default-made descriptor answers.
    int m_charset = 0;
    int m_pitchAndFamily = 0;
};
