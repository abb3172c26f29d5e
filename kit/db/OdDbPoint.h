#pragma once

#include "kit/db/OdDbEntity.h"
#include "kit/ge/OdGePoint3d.h"
#include "kit/ge/OdGeVector3d.h"

// A point in world coordinates with thickness along its normal. The ECS rotation is the angle of the
// x axis of the coordinate system the point was drawn in; point display styles turn by it.
class OdDbPoint : public OdDbEntity {
    KV_RX_DECLARE_MEMBERS(OdDbPoint)

public:
    OdGePoint3d position() const { return m_position; }
    void setPosition(const OdGePoint3d& position) { m_position = position; }
    double ecsRotation() const { return m_ecsRotation; }
    void setEcsRotation(double rotation) { m_ecsRotation = rotation; }

    double thickness() const { return m_thickness; }
    void setThickness(double thickness) { m_thickness = thickness; }
    OdGeVector3d normal() const { return m_normal; }
    // The unit normal; a zero vector throws OdError(eInvalidInput).
    void setNormal(const OdGeVector3d& normal);

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The groups of the AcDbPoint subclass.
    static std::span<const OdDbDxfField<OdDbPoint>> dxfFields();

protected:
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
    OdDbPoint() = default;

private:
    OdGePoint3d m_position;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    double m_thickness = 0.0;
    double m_ecsRotation = 0.0;
};

typedef OdSmartPtr<OdDbPoint> OdDbPointPtr;
