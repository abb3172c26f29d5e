#pragma once

#include "database/entities/TbDbEntityImp.h"
#include "geometry/facade/TbGeEllipArc2d.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeVector3d.h"

// The geometry of an ellipse or elliptical arc. The angles are geometric: the polar angles of the end
// points seen from the center, counter-clockwise from the major axis. Nothing is validated: radii may
// be zero or negative and angles are kept as given.
class TbDbEllipseImp : public TbDbEntityImp {
public:
    explicit TbDbEllipseImp(TbDbEntity* entity);
    ~TbDbEllipseImp() override;

    // As the six-argument constructor of the ellipse: direction as given, major radius its length,
    // minor radius that times the ratio; the normal is not used.
    void set(const TbGePoint3d& center, const TbGeVector3d& normal, const TbGeVector3d& majorAxis, double radiusRatio,
        double startAngle, double endAngle);

    // The counter-clockwise angle of the major-axis direction from the X axis, in [0, 2pi).
    double rotation() const;
    // The 2D elliptical arc of the center's and direction's x and y, its geometric angles turned
    // into ellipse parameters. Mirrored (the ellipse seen from below), it runs from 2pi - end to
    // 2pi - start.
    TbGeEllipArc2d GetGeEllipArc2d(bool mirrored) const;
    // Whether the angles span a whole turn (within 1e-5) once brought into one turn.
    bool isEllipse() const;

    TbGePoint3d m_center;
    TbGeVector3d m_direction = TbGeVector3d(1, 0, 0);
    double m_minorRadius = 1.0;
    double m_majorRadius = 1.0;
    double m_startAngle = 0.0;
    double m_endAngle = 6.283185307179586;
};
