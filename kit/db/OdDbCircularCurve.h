#pragma once

#include "kit/db/OdDbCurve.h"
#include "kit/ge/OdGePoint3d.h"
#include "kit/ge/OdGeVector3d.h"

// What circles and arcs share: a center and radius in the plane of the normal, with thickness along
// the normal. Not a runtime class of its own: the runtime parent of both is OdDbCurve.
//
// The drawing formats store the center in the object coordinates of the normal; the class keeps it
// that way (ocsCenter). center() and setCenter() work in world coordinates. setNormal keeps the
// world position of the curve, so a reader sets the normal before the object-coordinate center.
class OdDbCircularCurve : public OdDbCurve {
public:
    OdGePoint3d center() const;
    void setCenter(const OdGePoint3d& center);
    double radius() const { return m_radius; }
    void setRadius(double radius) { m_radius = radius; }

    double thickness() const { return m_thickness; }
    void setThickness(double thickness) { m_thickness = thickness; }
    OdGeVector3d normal() const { return m_normal; }
    // The unit normal; a zero vector throws OdError(eInvalidInput).
    void setNormal(const OdGeVector3d& normal);

    OdGePoint3d ocsCenter() const { return m_center; }
    void setOcsCenter(const OdGePoint3d& center) { m_center = center; }

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The groups of the AcDbCircle subclass.
    static std::span<const OdDbDxfField<OdDbCircularCurve>> dxfFields();

protected:
    OdDbCircularCurve() = default;

private:
    OdGePoint3d m_center;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    double m_radius = 0.0;
    double m_thickness = 0.0;
};
