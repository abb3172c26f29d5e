#pragma once

#include "curvelib/KvBianH.h"

class Kv3X;

// Affine transform: a 3 x 3 linear part m (row-major) and a translation t. Points are columns: the
// image of p is m p + t, of a vector v it is m v. The default is the identity.
class KvFS : public KvBianH {
public:
    KvFS() = default;

    // Replaces the linear part by the rotation by angle about the unit axis through the origin
    // (right-hand rule); t stays.
    void RotateAbout(double angle, const Kv3X& axis);

    bool NearGeo() const override { return true; }
    long DoPoint(Kv3D p, Kv3D& out) const override;
    long DoToVector(Kv3D v, Kv3D& out) const override;

    double m[3][3] = { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } };
    Kv3D t;
};
