#pragma once

// 2D point of the geometry facade: two doubles, the same layout as the kernel's KgePoint2d.
class TbGePoint2d {
public:
    TbGePoint2d()
        : x(0.0)
        , y(0.0)
    {
    }
    TbGePoint2d(double xx, double yy)
        : x(xx)
        , y(yy)
    {
    }

    double x;
    double y;
};

static_assert(sizeof(TbGePoint2d) == 16, "TbGePoint2d is two doubles");
