/*
 * Holds an ellipse's defining values and turns them into the 2D arc used for geometry.
 * GetGeEllipArc2d takes the axes from rotation() and converts the stored polar angles into
 * parameters on each call.
 */
#include "database/entities/TbDbEllipseImp.h"

#include "foundation/KvBase.h"
#include "foundation/KvT.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGeVector2d.h"

#include <cmath>

TbDbEllipseImp::TbDbEllipseImp(TbDbEntity* entity)
    : TbDbEntityImp(entity)
{
}

TbDbEllipseImp::~TbDbEllipseImp() = default;

// An axis (4, 0, 0) with ratio 0.5 gives radii 4 and 2; the direction keeps length 4.
void TbDbEllipseImp::set(const TbGePoint3d& center, const TbGeVector3d&, const TbGeVector3d& majorAxis,
    double radiusRatio, double startAngle, double endAngle)
{
    m_center = center;
    m_direction = majorAxis;
    m_majorRadius = majorAxis.length();
    m_minorRadius = m_majorRadius * radiusRatio;
    m_startAngle = startAngle;
    m_endAngle = endAngle;
}

double TbDbEllipseImp::rotation() const
{
    return m_direction.angleTo(TbGeVector3d::kXAxis, -TbGeVector3d::kZAxis);
}

TbGeEllipArc2d TbDbEllipseImp::GetGeEllipArc2d(bool mirrored) const
{
    double start = mirrored ? KvBase::k2PI - m_endAngle : m_startAngle;
    double end = mirrored ? KvBase::k2PI - m_startAngle : m_endAngle;
    const double r = rotation();
    // Rebuilding the axes from the angle gives unit vectors whatever the stored direction's
    // length.
    const TbGeVector2d major(std::cos(r), std::sin(r));
    const TbGeVector2d minor(std::cos(r + KvBase::kPI / 2), std::sin(r + KvBase::kPI / 2));
    // Conversion precedes normalising, so the range is settled on parameters.
    KvT::ComputerEllipseArcAng(start, &start, m_majorRadius, m_minorRadius, 0);
    KvT::ComputerEllipseArcAng(end, &end, m_majorRadius, m_minorRadius, 0);
    KvT::NormalizerAng(&start, &end);
    return TbGeEllipArc2d(m_center.convertXYPlanar2d(), major, minor, m_majorRadius, m_minorRadius, start, end);
}

bool TbDbEllipseImp::isEllipse() const
{
    double start = m_startAngle;
    double end = m_endAngle;
    // Works on copies, as the call adjusts both angles through pointers.
    KvT::NormalizerAng(&start, &end);
    return KvT::IsEqual(end - start, KvBase::k2PI, 1e-5);
}
