#pragma once

#include "kit/db/OdDbDimension.h"

// A linear dimension measured along a direction at the rotation angle (horizontal, vertical or any). All points are
// world points.
class OdDbRotatedDimension : public OdDbDimension {
    KV_RX_DECLARE_MEMBERS(OdDbRotatedDimension)

public:
    OdGePoint3d xLine1Point() const { return m_xLine1Point; }
    void setXLine1Point(const OdGePoint3d& point) { m_xLine1Point = point; }
    OdGePoint3d xLine2Point() const { return m_xLine2Point; }
    void setXLine2Point(const OdGePoint3d& point) { m_xLine2Point = point; }
    OdGePoint3d dimLinePoint() const { return m_dimLinePoint; }
    void setDimLinePoint(const OdGePoint3d& point) { m_dimLinePoint = point; }
    double rotation() const { return m_rotation; }
    void setRotation(double value) { m_rotation = value; }
    double oblique() const { return m_oblique; }
    void setOblique(double value) { m_oblique = value; }

protected:
    OdDbRotatedDimension() = default;

private:
    OdGePoint3d m_xLine1Point;
    OdGePoint3d m_xLine2Point;
    OdGePoint3d m_dimLinePoint;
    double m_rotation = 0.0;
    double m_oblique = 0.0;
};

typedef OdSmartPtr<OdDbRotatedDimension> OdDbRotatedDimensionPtr;
