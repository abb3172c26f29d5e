#pragma once

#include "kit/db/OdDbCurve.h"
#include "kit/ge/OdGePoint3d.h"
#include "kit/ge/OdGeVector3d.h"

// What rays and construction lines share: a base point and a unit direction (world coordinates).
// Not a runtime class of its own: the runtime parent of both is OdDbCurve.
class OdDbUnboundedLine : public OdDbCurve {
public:
    OdGePoint3d basePoint() const { return m_basePoint; }
    void setBasePoint(const OdGePoint3d& point) { m_basePoint = point; }
    OdGeVector3d unitDir() const { return m_direction; }
    void setUnitDir(const OdGeVector3d& direction) { m_direction = direction; }

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The groups of the AcDbRay or AcDbXline subclass.
    static std::span<const OdDbDxfField<OdDbUnboundedLine>> dxfFields();

protected:
    OdDbUnboundedLine() = default;

private:
    OdGePoint3d m_basePoint;
    OdGeVector3d m_direction = OdGeVector3d::kXAxis;
};
