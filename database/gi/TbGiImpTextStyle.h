#pragma once

#include "foundation/KvStringA.h"
#include "geometry/facade/TbGePoint2d.h"

class TbGiWorldDraw;

// The values of a text style: SHX font files, size, x scale, obliquing angle, tracking, the five
// switches, and the TrueType face with its four font values.
class TbGiImpTextStyle {
public:
    // The default SHX text and big font, size 1, x scale 1, tracking 1, everything else 0 or off.
    TbGiImpTextStyle();
    // A null file name is the empty name. An x scale of 1e-8 or less is taken as 1. The typeface
    // is not taken: the face stays empty, bold, italic, character set and pitch stay 0 until
    // setFont.
    TbGiImpTextStyle(const char* fileName, const char* bigFontFileName, double textSize, double xScale,
        double obliquingAngle, double trackingPercent, bool backward, bool upsideDown, bool vertical, bool overlined,
        bool underlined, const char* typeface);
    virtual ~TbGiImpTextStyle();

    virtual void setTextSize(double size);
    // An x scale of 1e-8 or less is stored as 1.
    virtual void setXScale(double scale);
    virtual void setObliquingAngle(double angle);
    virtual void setTrackingPercent(double percent);
    virtual void setBackward(bool on);
    virtual void setUpsideDown(bool on);
    virtual void setVertical(bool on);
    virtual void setUnderlined(bool on);
    virtual void setOverlined(bool on);
    // Null stores the empty name.
    virtual void setFileName(const char* name);
    virtual void setBigFontFileName(const char* name);
    virtual double textSize() const;
    virtual double xScale() const;
    virtual double obliquingAngle() const;
    virtual double trackingPercent() const;
    virtual bool isBackward() const;
    virtual bool isUpsideDown() const;
    virtual bool isVertical() const;
    virtual bool isUnderlined() const;
    virtual bool isOverlined() const;
    // Never null.
    virtual const char* fileName() const;
    virtual const char* bigFontFileName() const;
    // (width of the text with the style's SHX fonts, text size); only the text is read, null is the
    // empty text.
    virtual TbGePoint2d extents(const char* text, bool raw, long length, bool flag, TbGiWorldDraw* worldDraw) const;
    // Stores the face (null: empty) and the four values; answers 0.
    virtual int setFont(const char* typeface, bool bold, bool italic, int charset, int pitchAndFamily);
    // Hands back the stored face (pointing at the stored text) and values; answers 0.
    virtual int font(const char*& typeface, bool& bold, bool& italic, int& charset, int& pitchAndFamily) const;

    const KvStringA& bigFontFileNameString() const { return m_bigFontFileName; }

private:
    KvStringA m_fileName;
    KvStringA m_bigFontFileName;
    double m_textSize = 1.0;
    double m_xScale = 1.0;
    double m_obliquingAngle = 0.0;
    double m_trackingPercent = 1.0;
    bool m_backward = false;
    bool m_upsideDown = false;
    bool m_vertical = false;
    bool m_overlined = false;
    bool m_underlined = false;
    KvStringA m_typeface;
    bool m_bold = false;
    bool m_italic = false;
    int m_charset = 0;
    int m_pitchAndFamily = 0;
};
