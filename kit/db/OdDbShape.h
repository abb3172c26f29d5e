#pragma once

#include "kit/db/OdDbEntity.h"
#include "kit/ge/OdGePoint3d.h"
#include "kit/ge/OdGeVector3d.h"

// A shape of a shape file placed like a character: insertion point, size, rotation, width factor and
// oblique angle in the plane of the normal, with thickness. Text files name the shape; the binary
// format gives its number in the shape file of a text style record. The insertion point is kept in
// the object coordinates of the normal (ocsPosition); position() and setPosition() work in world
// coordinates, and setNormal keeps the world position.
class OdDbShape : public OdDbEntity {
    KV_RX_DECLARE_MEMBERS(OdDbShape)

public:
    OdGePoint3d position() const;
    void setPosition(const OdGePoint3d& position);
    OdGePoint3d ocsPosition() const { return m_position; }
    void setOcsPosition(const OdGePoint3d& position) { m_position = position; }
    double size() const { return m_size; }
    void setSize(double size) { m_size = size; }
    double rotation() const { return m_rotation; }
    void setRotation(double rotation) { m_rotation = rotation; }
    double widthFactor() const { return m_widthFactor; }
    void setWidthFactor(double factor) { m_widthFactor = factor; }
    double oblique() const { return m_oblique; }
    void setOblique(double oblique) { m_oblique = oblique; }

    OdString name() const { return m_name; }
    void setName(const OdString& name) { m_name = name; }
    OdInt16 shapeNumber() const { return m_number; }
    void setShapeNumber(OdInt16 number) { m_number = number; }
    // The text style record of the shape file.
    OdDbObjectId styleId() const { return OdDbObjectId(m_style); }
    void setStyleId(OdDbObjectId styleId) { m_style = styleId; }

    double thickness() const { return m_thickness; }
    void setThickness(double thickness) { m_thickness = thickness; }
    OdGeVector3d normal() const { return m_normal; }
    // A zero vector throws OdError(eInvalidInput).
    void setNormal(const OdGeVector3d& normal);

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The groups of the AcDbShape subclass.
    static std::span<const OdDbDxfField<OdDbShape>> dxfFields();

protected:
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
    OdDbShape() = default;

private:
    OdString m_name;
    OdGePoint3d m_position;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    double m_size = 1.0;
    double m_rotation = 0.0;
    double m_widthFactor = 1.0;
    double m_oblique = 0.0;
    double m_thickness = 0.0;
    OdDbStub* m_style = nullptr;
    OdInt16 m_number = 0;
};

typedef OdSmartPtr<OdDbShape> OdDbShapePtr;
