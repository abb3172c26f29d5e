#pragma once

#include "kit/db/OdDbEntity.h"
#include "kit/db/OdDbQuadPoints.h"
#include "kit/ge/OdGeVector3d.h"

// A filled quadrilateral of a wide line segment. The corners
// are numbered 0 to 3 as the drawing formats store them and kept in the object coordinates of the
// normal (ocsPointAt); getPointAt and setPointAt work in world coordinates, and setNormal keeps the
// world position of the corners. An index outside 0..3 throws OdError(eInvalidIndex).
class OdDbTrace : public OdDbEntity {
    KV_RX_DECLARE_MEMBERS(OdDbTrace)

public:
    void getPointAt(int index, OdGePoint3d& point) const { point = m_quad.point(index); }
    void setPointAt(int index, const OdGePoint3d& point) { m_quad.setPoint(index, point); }
    OdGePoint3d ocsPointAt(int index) const { return m_quad.ocsPoint(index); }
    void setOcsPointAt(int index, const OdGePoint3d& point) { m_quad.setOcsPoint(index, point); }

    double thickness() const { return m_quad.thickness(); }
    void setThickness(double thickness) { m_quad.setThickness(thickness); }
    OdGeVector3d normal() const { return m_quad.normal(); }
    void setNormal(const OdGeVector3d& normal) { m_quad.setNormal(normal); }

protected:
    OdDbTrace() = default;

private:
    OdDbQuadPoints m_quad;
};

typedef OdSmartPtr<OdDbTrace> OdDbTracePtr;
