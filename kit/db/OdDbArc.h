#pragma once

#include "kit/db/OdDbCurve.h"
#include "kit/ge/OdGePoint3d.h"
#include "kit/ge/OdGeVector3d.h"

// A circular arc in the plane of its normal. It runs counter-clockwise (seen against the normal)
// from the start angle to the end angle; the angles are measured from the x axis of the object
// coordinate system of the normal.
//
// The center is stored in object coordinates as the drawing formats store it (ocsCenter); center()
// and setCenter() work in world coordinates, and setNormal keeps the world position of the arc.
class OdDbArc : public OdDbCurve {
    KV_RX_DECLARE_MEMBERS(OdDbArc)

public:
    OdGePoint3d center() const;
    void setCenter(const OdGePoint3d& center);
    double radius() const { return m_radius; }
    void setRadius(double radius) { m_radius = radius; }
    double startAngle() const { return m_startAngle; }
    void setStartAngle(double angle) { m_startAngle = angle; }
    double endAngle() const { return m_endAngle; }
    void setEndAngle(double angle) { m_endAngle = angle; }

    double thickness() const { return m_thickness; }
    void setThickness(double thickness) { m_thickness = thickness; }
    OdGeVector3d normal() const { return m_normal; }
    // The unit normal; a zero vector throws OdError(eInvalidInput).
    void setNormal(const OdGeVector3d& normal);

    OdGePoint3d ocsCenter() const { return m_center; }
    void setOcsCenter(const OdGePoint3d& center) { m_center = center; }

protected:
    OdDbArc() = default;

private:
    OdGePoint3d m_center;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    double m_radius = 0.0;
    double m_startAngle = 0.0;
    double m_endAngle = 0.0;
    double m_thickness = 0.0;
};

typedef OdSmartPtr<OdDbArc> OdDbArcPtr;
