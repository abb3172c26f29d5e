#pragma once

#include "kit/runtime/OdString.h"

// The look of a text as the text primitive draws it: the font (an SHX font file with its big font,
// or a TrueType typeface with its file), the text size (cap height), the width factor, the obliquing
// angle, the tracking and the flags vertical, backwards, upside down, underlined, overlined and
// struck through. A style whose font is a shape file draws characters as shapes by number.
class OdGiTextStyle {
public:
    OdGiTextStyle() = default;

    // TrueType description: typeface (empty for SHX fonts), bold, italic, character set and the
    // pitch-and-family byte.
    void setFont(const OdString& typeface, bool bold, bool italic, int charset, int pitchAndFamily);
    void font(OdString& typeface, bool& bold, bool& italic, int& charset, int& pitchAndFamily) const;
    const OdString& typeface() const { return m_typeface; }

    // The font file (an SHX or a TrueType file name) and the SHX big font file.
    const OdString& fileName() const { return m_fileName; }
    void setFileName(const OdString& fileName) { m_fileName = fileName; }
    const OdString& bigFontFileName() const { return m_bigFontFileName; }
    void setBigFontFileName(const OdString& fileName) { m_bigFontFileName = fileName; }
    // An SHX font: no typeface and a font file that is no TrueType or OpenType file.
    bool isShxFont() const;
    bool isTtfFont() const { return !isShxFont(); }
    // The font file is a shape file (characters are shape numbers).
    bool isShape() const { return m_shape; }
    void setShape(bool shape) { m_shape = shape; }

    // The name of the text style record the style was made from ("" when none).
    const OdString& styleName() const { return m_styleName; }
    void setStyleName(const OdString& name) { m_styleName = name; }

    double textSize() const { return m_textSize; }
    void setTextSize(double size) { m_textSize = size; }
    double xScale() const { return m_xScale; }
    void setXScale(double xScale) { m_xScale = xScale; }
    double obliquingAngle() const { return m_obliquingAngle; }
    void setObliquingAngle(double angle) { m_obliquingAngle = angle; }
    // Character spacing as a factor (1 is the font's own spacing).
    double trackingPercent() const { return m_trackingPercent; }
    void setTrackingPercent(double percent) { m_trackingPercent = percent; }

    bool isVertical() const { return m_vertical; }
    void setVertical(bool value) { m_vertical = value; }
    bool isBackward() const { return m_backward; }
    void setBackward(bool value) { m_backward = value; }
    bool isUpsideDown() const { return m_upsideDown; }
    void setUpsideDown(bool value) { m_upsideDown = value; }
    bool isUnderlined() const { return m_underlined; }
    void setUnderlined(bool value) { m_underlined = value; }
    bool isOverlined() const { return m_overlined; }
    void setOverlined(bool value) { m_overlined = value; }
    bool isStriked() const { return m_striked; }
    void setStriked(bool value) { m_striked = value; }

private:
    OdString m_fileName;
    OdString m_bigFontFileName;
    OdString m_typeface;
    OdString m_styleName;
    double m_textSize = 1.0;
    double m_xScale = 1.0;
    double m_obliquingAngle = 0.0;
    double m_trackingPercent = 1.0;
    int m_charset = 0;
    int m_pitchAndFamily = 0;
    bool m_bold = false;
    bool m_italic = false;
    bool m_shape = false;
    bool m_vertical = false;
    bool m_backward = false;
    bool m_upsideDown = false;
    bool m_underlined = false;
    bool m_overlined = false;
    bool m_striked = false;
};
