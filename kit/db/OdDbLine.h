#pragma once

#include "kit/db/OdDbCurve.h"
#include "kit/ge/OdGePoint3d.h"
#include "kit/ge/OdGeVector3d.h"

// A straight line between two points in world coordinates, with thickness along its normal.
class OdDbLine : public OdDbCurve {
    KV_RX_DECLARE_MEMBERS(OdDbLine)

public:
    OdGePoint3d startPoint() const { return m_start; }
    void setStartPoint(const OdGePoint3d& point) { m_start = point; }
    OdGePoint3d endPoint() const { return m_end; }
    void setEndPoint(const OdGePoint3d& point) { m_end = point; }

    double thickness() const { return m_thickness; }
    void setThickness(double thickness) { m_thickness = thickness; }
    OdGeVector3d normal() const { return m_normal; }
    // The unit normal; a zero vector throws OdError(eInvalidInput).
    void setNormal(const OdGeVector3d& normal);

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The groups of the AcDbLine subclass.
    static std::span<const OdDbDxfField<OdDbLine>> dxfFields();

protected:
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
    OdDbLine() = default;

private:
    OdGePoint3d m_start;
    OdGePoint3d m_end;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    double m_thickness = 0.0;
};

typedef OdSmartPtr<OdDbLine> OdDbLinePtr;
