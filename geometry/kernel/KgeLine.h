#pragma once

#include "geometry/kernel/KgeLinear.h"

// The infinite 2D line.
class KgeLine : public KgeLinear {
public:
    static const KgeLine kXAxis;
    static const KgeLine kYAxis;

    KgeLine();
    KgeLine(const KgeLine& other);
    KgeLine(const KgePoint2d& point, const KgeVector2d& direction);
    KgeLine(const KgePoint2d& p1, const KgePoint2d& p2);
    // Takes ownership of impl.
    explicit KgeLine(KgeObjectzx* impl);

    KgeLine& set(const KgePoint2d& point, const KgeVector2d& direction);
    KgeLine& set(const KgePoint2d& p1, const KgePoint2d& p2);

    KgeLine& operator=(const KgeLine& other);
};
