#pragma once

#include "kit/db/OdDbEntity.h"
#include "kit/ge/OdGePoint3d.h"
#include "kit/ge/OdGeVector3d.h"

// The four corners, normal and thickness that solids and traces share. The corners are numbered 0 to 3
// as the drawing formats store them and kept in the object coordinates of the normal (ocsPointAt);
// getPointAt and setPointAt work in world coordinates, and setNormal keeps the world position of the
// corners. An index outside 0..3 throws OdError(eInvalidIndex). Not a runtime class of its own: the
// runtime parent of both is OdDbEntity.
class OdDbQuadEntity : public OdDbEntity {
public:
    void getPointAt(int index, OdGePoint3d& point) const;
    void setPointAt(int index, const OdGePoint3d& point);
    OdGePoint3d ocsPointAt(int index) const;
    void setOcsPointAt(int index, const OdGePoint3d& point);

    double thickness() const { return m_thickness; }
    void setThickness(double thickness) { m_thickness = thickness; }
    OdGeVector3d normal() const { return m_normal; }
    // Keeps the world position of the corners; a zero vector throws OdError(eInvalidInput).
    void setNormal(const OdGeVector3d& normal);

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The groups of the AcDbTrace subclass.
    static std::span<const OdDbDxfField<OdDbQuadEntity>> dxfFields();

protected:
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
    OdDbQuadEntity() = default;

private:
    static void checkIndex(int index);

    OdGePoint3d m_points[4];
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    double m_thickness = 0.0;
};
