#pragma once

#include "kit/db/OdDbEntity.h"
#include "kit/ge/OdCmColor.h"
#include "kit/ge/OdGePoint3d.h"
#include "kit/ge/OdGeVector3d.h"

// A feature control frame (geometric tolerance): formatted text drawn in frames at a location along
// a direction in the plane of the normal (world coordinates), with a dimension style.
class OdDbFcf : public OdDbEntity {
    KV_RX_DECLARE_MEMBERS(OdDbFcf)

public:
    OdString text() const { return m_text; }
    void setText(const OdString& text) { m_text = text; }
    OdGePoint3d location() const { return m_location; }
    void setLocation(const OdGePoint3d& location) { m_location = location; }
    OdGeVector3d direction() const { return m_direction; }
    void setDirection(const OdGeVector3d& direction) { m_direction = direction; }
    OdGeVector3d normal() const { return m_normal; }
    // A zero vector throws OdError(eInvalidInput).
    void setNormal(const OdGeVector3d& normal);
    OdDbObjectId dimensionStyle() const { return OdDbObjectId(m_style); }
    void setDimensionStyle(OdDbObjectId styleId) { m_style = styleId; }
    // Text height and gap of the oldest drawing formats (kept as read).
    double textHeight() const { return m_textHeight; }
    void setTextHeight(double height) { m_textHeight = height; }
    double dimgap() const { return m_dimgap; }
    void setDimgap(double gap) { m_dimgap = gap; }

    // The text colour: the DIMCLRT override in the entity's "ACAD" extended data, else that of its
    // dimension style, else by block.
    OdCmColor dimclrt() const;

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The groups of the AcDbFcf subclass.
    static std::span<const OdDbDxfField<OdDbFcf>> dxfFields();

protected:
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
    OdDbFcf() = default;

private:
    OdString m_text;
    OdGePoint3d m_location;
    OdGeVector3d m_direction = OdGeVector3d::kXAxis;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    double m_textHeight = 0.0;
    double m_dimgap = 0.0;
    OdDbStub* m_style = nullptr;
};

typedef OdSmartPtr<OdDbFcf> OdDbFcfPtr;
