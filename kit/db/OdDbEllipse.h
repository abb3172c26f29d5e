#pragma once

#include "kit/db/OdDbCurve.h"
#include "kit/ge/OdGePoint3d.h"
#include "kit/ge/OdGeVector3d.h"

#include <numbers>

// An ellipse or elliptical arc in world coordinates: center, normal, major axis (a vector from the
// center to the end of the major axis, its length the major radius) and the ratio of minor to major
// radius. The minor axis is normal x majorAxis scaled by the ratio.
//
// The start and end angles are the curve parameters that the drawing formats store: the point at
// parameter t is center + cos(t) majorAxis + sin(t) minorAxis. A full ellipse runs from 0 to 2 pi.
class OdDbEllipse : public OdDbCurve {
    KV_RX_DECLARE_MEMBERS(OdDbEllipse)

public:
    OdGePoint3d center() const { return m_center; }
    void setCenter(const OdGePoint3d& center) { m_center = center; }
    OdGeVector3d normal() const { return m_normal; }
    OdGeVector3d majorAxis() const { return m_majorAxis; }
    OdGeVector3d minorAxis() const;
    double radiusRatio() const { return m_radiusRatio; }
    void setRadiusRatio(double ratio) { m_radiusRatio = ratio; }
    double startAngle() const { return m_startAngle; }
    void setStartAngle(double angle) { m_startAngle = angle; }
    double endAngle() const { return m_endAngle; }
    void setEndAngle(double angle) { m_endAngle = angle; }

    // True when the ellipse is full: the end angle lies a whole turn (or nothing) after the start.
    bool isClosed() const;

    // Sets the whole ellipse. The values are kept as given; a zero normal throws
    // OdError(eInvalidInput).
    void set(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGeVector3d& majorAxis, double radiusRatio,
        double startAngle = 0.0, double endAngle = 2.0 * std::numbers::pi);

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The groups of the AcDbEllipse subclass.
    static std::span<const OdDbDxfField<OdDbEllipse>> dxfFields();

protected:
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
    OdDbEllipse() = default;

private:
    OdGePoint3d m_center;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    OdGeVector3d m_majorAxis = OdGeVector3d::kXAxis;
    double m_radiusRatio = 1.0;
    double m_startAngle = 0.0;
    double m_endAngle = 2.0 * std::numbers::pi;
};

typedef OdSmartPtr<OdDbEllipse> OdDbEllipsePtr;
