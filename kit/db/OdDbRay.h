#pragma once

#include "kit/db/OdDbCurve.h"
#include "kit/ge/OdGePoint3d.h"
#include "kit/ge/OdGeVector3d.h"

// A half-infinite line from a base point along a unit direction (world coordinates).
class OdDbRay : public OdDbCurve {
    KV_RX_DECLARE_MEMBERS(OdDbRay)

public:
    OdGePoint3d basePoint() const { return m_basePoint; }
    void setBasePoint(const OdGePoint3d& point) { m_basePoint = point; }
    OdGeVector3d unitDir() const { return m_direction; }
    void setUnitDir(const OdGeVector3d& direction) { m_direction = direction; }

protected:
    OdDbRay() = default;

private:
    OdGePoint3d m_basePoint;
    OdGeVector3d m_direction = OdGeVector3d::kXAxis;
};

typedef OdSmartPtr<OdDbRay> OdDbRayPtr;
