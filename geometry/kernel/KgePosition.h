#pragma once

#include "geometry/kernel/KgePointObject.h"

// A 2D entity that is one point.
class KgePosition : public KgePointObject {
public:
    KgePosition();
    explicit KgePosition(const KgePoint2d& point);
    KgePosition(double x, double y);
    KgePosition(const KgePosition& other);

    KgePosition& set(const KgePoint2d& point);
    KgePosition& set(double x, double y);

    KgePosition& operator=(const KgePosition& other);
};
