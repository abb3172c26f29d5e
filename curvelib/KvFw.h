#pragma once

#include "curvelib/Kv3D.h"

class KvBianH;

// Axis-aligned extents box. The empty box has every minimum at the largest finite double and every
// maximum at its negative, so the first Update sets both bounds.
class KvFw {
public:
    KvFw() = default;
    KvFw(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax);
    virtual ~KvFw() = default;

    // The empty box.
    void Reset();
    void Update(const Kv3D& p);
    // Extends the box to t's image of p (p itself when t is null).
    void Update(const Kv3D& p, KvBianH* t);
    void UpdateX(const Kv3D& p);
    void UpdateY(const Kv3D& p);
    void UpdateZ(const Kv3D& p);
    // The union with other.
    void Update(KvFw& other);
    // Strictly inside (z ignored when in2D).
    bool Contain(const Kv3D& p, bool in2D) const;
    // other lies within this box, bounds included (z ignored when in2D).
    bool Contain(const KvFw& other, bool in2D) const;
    // The ranges overlap on every axis with a slack of 1e-6 (z ignored when in2D).
    bool Overlap(const KvFw& other, bool in2D) const;
    // The least and greatest dot product of the four XY corners with (d.x, d.y).
    void GetMinMax(const Kv3D& d, double& min, double& max) const;

    static constexpr double kHuge = 1.7976931348623157e308;
    double xmin = kHuge;
    double xmax = -kHuge;
    double ymin = kHuge;
    double ymax = -kHuge;
    double zmin = kHuge;
    double zmax = -kHuge;
};
