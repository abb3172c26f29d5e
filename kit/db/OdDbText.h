#pragma once

#include "kit/db/OdDbEntity.h"
#include "kit/ge/OdGePoint3d.h"
#include "kit/ge/OdGeVector3d.h"

class OdGeMatrix3d;

// A line of text. The position is the insertion point (left end of the baseline); the alignment
// point is the point the horizontal and vertical modes align to (for left-aligned baseline text it
// is not used). Both points are kept in the object coordinates of the normal, as the drawing formats
// store them (ocsPosition, ocsAlignmentPoint); position() and alignmentPoint() and their setters work
// in world coordinates, and setNormal keeps the world position of the points. The rotation is
// measured in the object coordinate system; the oblique angle slants the characters.
//
// Modes (the drawing formats' values): horizontal 0 left, 1 center, 2 right, 3 aligned, 4 middle,
// 5 fit; vertical 0 baseline, 1 bottom, 2 middle, 3 top. Mirroring in X writes the text backwards,
// mirroring in Y upside down.
class OdDbText : public OdDbEntity {
    KV_RX_DECLARE_MEMBERS(OdDbText)

public:
    OdString textString() const { return m_text; }
    void setTextString(const OdString& text) { m_text = text; }

    OdGePoint3d position() const;
    void setPosition(const OdGePoint3d& position);
    OdGePoint3d alignmentPoint() const;
    void setAlignmentPoint(const OdGePoint3d& point);
    OdGePoint3d ocsPosition() const { return m_position; }
    void setOcsPosition(const OdGePoint3d& position) { m_position = position; }
    OdGePoint3d ocsAlignmentPoint() const { return m_alignment; }
    void setOcsAlignmentPoint(const OdGePoint3d& point) { m_alignment = point; }
    bool isDefaultAlignment() const { return m_horzMode == OdDb::kTextLeft && m_vertMode == OdDb::kTextBase; }

    double height() const { return m_height; }
    void setHeight(double height) { m_height = height; }
    double widthFactor() const { return m_widthFactor; }
    void setWidthFactor(double factor) { m_widthFactor = factor; }
    double rotation() const { return m_rotation; }
    void setRotation(double rotation) { m_rotation = rotation; }
    double oblique() const { return m_oblique; }
    void setOblique(double oblique) { m_oblique = oblique; }

    OdDb::TextHorzMode horizontalMode() const { return static_cast<OdDb::TextHorzMode>(m_horzMode); }
    void setHorizontalMode(OdDb::TextHorzMode mode) { m_horzMode = static_cast<OdUInt8>(mode); }
    OdDb::TextVertMode verticalMode() const { return static_cast<OdDb::TextVertMode>(m_vertMode); }
    void setVerticalMode(OdDb::TextVertMode mode) { m_vertMode = static_cast<OdUInt8>(mode); }

    bool isMirroredInX() const { return (m_generation & kMirrorX) != 0; }
    void mirrorInX(bool mirror);
    bool isMirroredInY() const { return (m_generation & kMirrorY) != 0; }
    void mirrorInY(bool mirror);
    // The text generation flags of the drawing formats (2 mirrored in X, 4 mirrored in Y).
    OdInt16 generationFlags() const { return m_generation; }
    void setGenerationFlags(OdInt16 flags) { m_generation = flags; }

    OdDbObjectId textStyle() const { return OdDbObjectId(m_style); }
    void setTextStyle(OdDbObjectId styleId) { m_style = styleId; }

    double thickness() const { return m_thickness; }
    void setThickness(double thickness) { m_thickness = thickness; }
    OdGeVector3d normal() const { return m_normal; }
    // The unit normal; a zero vector throws OdError(eInvalidInput).
    void setNormal(const OdGeVector3d& normal);

    // Gives the text the current text style of the database (TEXTSTYLE).
    void subSetDatabaseDefaults(OdDbDatabase* database, bool doSubents) override;

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The groups of the AcDbText subclass that texts and attributes share, and the vertical
    // alignment that a text gives in a second AcDbText subclass.
    static std::span<const OdDbDxfField<OdDbText>> dxfFields();
    static std::span<const OdDbDxfField<OdDbText>> dxfVerticalFields();

protected:
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
    OdDbText() = default;

    // Carries the text through a transformation: points, normal, height, width factor and rotation
    // follow the image of the text's own frame, so the result is the exact image of the text
    // (a mirroring transformation turns the normal over). A transformation that flattens the text
    // leaves it unchanged.
    void transformTextBy(const OdGeMatrix3d& transform);
    // The groups of the AcDbText subclass that texts and attributes share (up to the extrusion
    // direction).
    void dxfOutTextFields(OdDbDxfFiler* filer) const;

private:
    // Attributes give the vertical alignment in a group of their own subclass.
    friend class OdDbAttributeText;

    enum GenerationFlags : OdInt16 { kMirrorX = 2, kMirrorY = 4 };

    OdString m_text;
    OdGePoint3d m_position;
    OdGePoint3d m_alignment;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    double m_height = 0.2;
    double m_widthFactor = 1.0;
    double m_rotation = 0.0;
    double m_oblique = 0.0;
    double m_thickness = 0.0;
    OdDbStub* m_style = nullptr;
    OdInt16 m_generation = 0;
    OdUInt8 m_horzMode = OdDb::kTextLeft;
    OdUInt8 m_vertMode = OdDb::kTextBase;
};

typedef OdSmartPtr<OdDbText> OdDbTextPtr;
