#pragma once

#include "kit/ge/OdGePoint3d.h"
#include "kit/ge/OdGeVector3d.h"

// The four corners, normal and thickness that solids and traces share. The corners are kept in the
// object coordinates of the normal, as the drawing formats store them; point() and setPoint() work
// in world coordinates. Index errors throw OdError(eInvalidIndex).
class OdDbQuadPoints {
public:
    OdGePoint3d point(int index) const;
    void setPoint(int index, const OdGePoint3d& point);
    OdGePoint3d ocsPoint(int index) const;
    void setOcsPoint(int index, const OdGePoint3d& point);

    OdGeVector3d normal() const { return m_normal; }
    // Keeps the world position of the corners; a zero vector throws OdError(eInvalidInput).
    void setNormal(const OdGeVector3d& normal);
    double thickness() const { return m_thickness; }
    void setThickness(double thickness) { m_thickness = thickness; }

private:
    static void checkIndex(int index);

    OdGePoint3d m_points[4];
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    double m_thickness = 0.0;
};
