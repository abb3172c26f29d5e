#pragma once

// 3D point of the geometry facade: three doubles, the same layout as the kernel's KgePoint3d.
class TbGePoint3d {
public:
    TbGePoint3d()
        : x(0.0)
        , y(0.0)
        , z(0.0)
    {
    }
    TbGePoint3d(double xx, double yy, double zz)
        : x(xx)
        , y(yy)
        , z(zz)
    {
    }

    double x;
    double y;
    double z;
};

static_assert(sizeof(TbGePoint3d) == 24, "TbGePoint3d is three doubles");
