#pragma once

#include "geometry/kernel/KgePlanar.h"

// The infinite plane. See KgePlanarImpl for the coefficient convention of set(a, b, c, d).
class KgePlane : public KgePlanar {
public:
    static const KgePlane kXYPlane;
    static const KgePlane kYZPlane;
    static const KgePlane kZXPlane;

    // The XY plane.
    KgePlane();
    KgePlane(const KgePlane& other);
    // Takes ownership of impl.
    explicit KgePlane(KgeObject3dzx* impl);
    KgePlane(const KgePoint3d& point, const KgeVector3d& normal);
    KgePlane(const KgePoint3d& p1, const KgePoint3d& p2, const KgePoint3d& p3);
    KgePlane(const KgePoint3d& origin, const KgeVector3d& uAxis, const KgeVector3d& vAxis);
    KgePlane(double a, double b, double c, double d);

    KgePlane& set(const KgePoint3d& point, const KgeVector3d& normal);
    KgePlane& set(const KgePoint3d& p1, const KgePoint3d& p2, const KgePoint3d& p3);
    KgePlane& set(const KgePoint3d& origin, const KgeVector3d& uAxis, const KgeVector3d& vAxis);
    KgePlane& set(double a, double b, double c, double d);

    // Copies the fields in place.
    KgePlane& operator=(const KgePlane& other);
};
