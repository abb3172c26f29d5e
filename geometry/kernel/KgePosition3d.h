#pragma once

#include "geometry/kernel/KgePointObject3d.h"

// A 3D entity that is one point.
class KgePosition3d : public KgePointObject3d {
public:
    KgePosition3d();
    explicit KgePosition3d(const KgePoint3d& point);
    KgePosition3d(double x, double y, double z);
    KgePosition3d(const KgePosition3d& other);

    KgePosition3d& set(const KgePoint3d& point);
    KgePosition3d& set(double x, double y, double z);

    KgePosition3d& operator=(const KgePosition3d& other);
};
