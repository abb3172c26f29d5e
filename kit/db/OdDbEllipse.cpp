/*
 * Holds an ellipse as centre, normal, major axis, radius ratio and two end parameters, and derives
 * the minor axis and closedness from them. One field list describes its DXF groups.
 */
#include "kit/db/OdDbEllipse.h"

#include "kit/db/OdDbDxfField.h"
#include "kit/db/OdDbOcs.h"
#include "kit/runtime/OdRxClass.h"

#include <cmath>

KV_DB_DEFINE_MEMBERS(OdDbEllipse, OdDbCurve, L"AcDbEllipse", L"ELLIPSE", 0, 0, 0)

OdGeVector3d OdDbEllipse::minorAxis() const
{
    // With normal (0,0,1), major axis (4,0,0) and ratio 0.5 this gives (0,2,0).
    return m_normal.crossProduct(m_majorAxis) * m_radiusRatio;
}

bool OdDbEllipse::isClosed() const
{
    constexpr double kTurn = 2.0 * std::numbers::pi;
    constexpr double kTol = 1e-10;
    const double sweep = std::fabs(m_endAngle - m_startAngle);
    const double rest = std::fmod(sweep, kTurn);
    // Rounding can leave a full turn just above zero or just below 2 pi, so both ends are tested.
    // Equal angles count as closed too.
    return rest <= kTol || kTurn - rest <= kTol;
}

void OdDbEllipse::set(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGeVector3d& majorAxis,
    double radiusRatio, double startAngle, double endAngle)
{
    m_normal = odDbCheckNormal(normal);
    m_center = center;
    m_majorAxis = majorAxis;
    m_radiusRatio = radiusRatio;
    m_startAngle = startAngle;
    m_endAngle = endAngle;
}

void OdDbEllipse::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbCurve::dxfOutFields(filer);
    // The marker must follow the base class's groups, as readers end a subclass at the next 100
    // item.
    filer->wrSubclassMarker(L"AcDbEllipse");
    OdDbDxf::outFields(filer, *this, dxfFields());
}

std::span<const OdDbDxfField<OdDbEllipse>> OdDbEllipse::dxfFields()
{
    using Field = OdDbDxfField<OdDbEllipse>;
    // Static because the returned span only points at the array.
    static const Field fields[] = {
        KV_DXF_FIELD(10, kPoint3d, o.m_center),
        KV_DXF_FIELD(11, kVector3d, o.m_majorAxis),
        KV_DXF_FIELD(210, kNormal, o.m_normal),
        KV_DXF_FIELD(40, kReal, o.m_radiusRatio),
        // The parameters of the ends, in radians.
        KV_DXF_FIELD(41, kReal, o.m_startAngle),
        KV_DXF_FIELD(42, kReal, o.m_endAngle),
    };
    return fields;
}
