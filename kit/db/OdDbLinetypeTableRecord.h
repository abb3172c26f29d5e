#pragma once

#include "kit/db/OdDbSymbolTableRecord.h"
#include "kit/ge/OdGeVector2d.h"

#include <vector>

// A linetype: a description and a pattern of dashes (positive lengths are dashes, negative gaps,
// zero dots), each of which may carry a shape of a shape file or a text in a text style.
class OdDbLinetypeTableRecord : public OdDbSymbolTableRecord {
    KV_RX_DECLARE_MEMBERS(OdDbLinetypeTableRecord)

public:
    OdString comments() const { return m_comments; }
    void setComments(const OdString& comments) { m_comments = comments; }
    // The pattern alignment letter ('A').
    OdChar alignment() const { return m_alignment; }
    void setAlignment(OdChar alignment) { m_alignment = alignment; }
    double patternLength() const { return m_patternLength; }
    void setPatternLength(double length) { m_patternLength = length; }
    bool isScaledToFit() const { return m_scaledToFit; }
    void setIsScaledToFit(bool scaledToFit) { m_scaledToFit = scaledToFit; }

    int numDashes() const { return static_cast<int>(m_dashes.size()); }
    // The most dashes a pattern holds: a DWG file counts them in one byte.
    static constexpr int kMaxDashes = 255;
    // Resizes the pattern (new dashes are plain dashes of length 0); a negative count or one above
    // kMaxDashes throws OdError(eOutOfRange).
    void setNumDashes(int count);
    // Dash attributes by index; an index outside the pattern throws OdError(eInvalidIndex).
    double dashLengthAt(int index) const;
    void setDashLengthAt(int index, double length);
    OdDbObjectId shapeStyleAt(int index) const;
    void setShapeStyleAt(int index, OdDbObjectId styleId);
    OdUInt16 shapeNumberAt(int index) const;
    void setShapeNumberAt(int index, OdUInt16 shapeNumber);
    OdGeVector2d shapeOffsetAt(int index) const;
    void setShapeOffsetAt(int index, const OdGeVector2d& offset);
    double shapeScaleAt(int index) const;
    void setShapeScaleAt(int index, double scale);
    bool shapeIsUcsOrientedAt(int index) const;
    void setShapeIsUcsOrientedAt(int index, bool ucsOriented);
    double shapeRotationAt(int index) const;
    void setShapeRotationAt(int index, double rotation);
    OdString textAt(int index) const;
    void setTextAt(int index, const OdString& text);

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The groups of the AcDbLinetypeTableRecord subclass between its name and flags and its dashes.
    static std::span<const OdDbDxfField<OdDbLinetypeTableRecord>> dxfFields();
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbLinetypeTableRecord() = default;

private:
    struct Dash {
        double length = 0.0;
        OdDbStub* shapeStyle = nullptr;
        OdUInt16 shapeNumber = 0;
        OdGeVector2d offset;
        double scale = 1.0;
        double rotation = 0.0;
        bool ucsOriented = false;
        OdString text;
    };
    const Dash& dashAt(int index) const;
    Dash& dashAt(int index);

    OdString m_comments;
    double m_patternLength = 0.0;
    std::vector<Dash> m_dashes;
    OdChar m_alignment = L'A';
    bool m_scaledToFit = false;
};

typedef OdSmartPtr<OdDbLinetypeTableRecord> OdDbLinetypeTableRecordPtr;
