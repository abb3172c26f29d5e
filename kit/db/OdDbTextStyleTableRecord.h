#pragma once

#include "kit/db/OdDbSymbolTableRecord.h"

// A text style (or, with isShapeFile, a loaded shape file): the font files, the TrueType font
// description, the fixed height, the width factor, the obliquing angle and the generation flags.
class OdDbTextStyleTableRecord : public OdDbSymbolTableRecord {
    KV_RX_DECLARE_MEMBERS(OdDbTextStyleTableRecord)

public:
    bool isShapeFile() const { return (m_styleFlags & kShapeFile) != 0; }
    void setIsShapeFile(bool shapeFile) { setFlag(kShapeFile, shapeFile); }
    bool isVertical() const { return (m_styleFlags & kVertical) != 0; }
    void setIsVertical(bool vertical) { setFlag(kVertical, vertical); }
    bool isBackwards() const { return (m_styleFlags & kBackwards) != 0; }
    void setIsBackwards(bool backwards) { setFlag(kBackwards, backwards); }
    bool isUpsideDown() const { return (m_styleFlags & kUpsideDown) != 0; }
    void setIsUpsideDown(bool upsideDown) { setFlag(kUpsideDown, upsideDown); }

    // Fixed text height; 0 when texts give their own.
    double textSize() const { return m_textSize; }
    // A negative height throws OdError(eOutOfRange).
    void setTextSize(double size);
    double xScale() const { return m_xScale; }
    // A width factor that is not positive throws OdError(eOutOfRange).
    void setXScale(double scale);
    double obliquingAngle() const { return m_obliquingAngle; }
    void setObliquingAngle(double angle) { m_obliquingAngle = angle; }
    // The height last used with the style.
    double priorSize() const { return m_priorSize; }
    void setPriorSize(double size) { m_priorSize = size; }

    OdString fileName() const { return m_fileName; }
    void setFileName(const OdString& fileName) { m_fileName = fileName; }
    OdString bigFontFileName() const { return m_bigFontFileName; }
    void setBigFontFileName(const OdString& fileName) { m_bigFontFileName = fileName; }

    // TrueType font description: typeface (empty for SHX styles), bold, italic, character set and
    // pitch-and-family byte.
    void font(OdString& typeface, bool& bold, bool& italic, int& charset, int& pitchAndFamily) const;
    void setFont(const OdString& typeface, bool bold, bool italic, int charset, int pitchAndFamily);

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The groups of the AcDbTextStyleTableRecord subclass after its name and flags.
    static std::span<const OdDbDxfField<OdDbTextStyleTableRecord>> dxfFields();
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbTextStyleTableRecord() = default;

private:
    enum StyleFlags : OdUInt8 { kShapeFile = 1, kVertical = 2, kBackwards = 4, kUpsideDown = 8 };
    void setFlag(OdUInt8 flag, bool on) { m_styleFlags = on ? (m_styleFlags | flag) : (m_styleFlags & ~flag); }

    double m_textSize = 0.0;
    double m_xScale = 1.0;
    double m_obliquingAngle = 0.0;
    double m_priorSize = 0.2;
    OdString m_fileName;
    OdString m_bigFontFileName;
    OdString m_typeface;
    int m_charset = 0;
    int m_pitchAndFamily = 0;
    bool m_bold = false;
    bool m_italic = false;
    OdUInt8 m_styleFlags = 0;
};

typedef OdSmartPtr<OdDbTextStyleTableRecord> OdDbTextStyleTableRecordPtr;
