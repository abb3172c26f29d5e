#pragma once

#include "curvelib/KvZx.h"

// A straight piece of a path that is not drawn: a segment whose tessellation moves the pen to its end
// without drawing, of length 0, with no nearest point, merging only with another gap.
class KvGAP : public KvZx {
public:
    KvGAP() = default;
    KvGAP(const Kv3D& start, const Kv3D& end);

    KvQx* Clone() const override;
    int Type() const override { return 7; }
    long Length(double& length) const override;
    using KvZx::clacBack;
    // Always 14.
    long clacBack(Kv3D P, Kv3D& nearest, double& t, double& dist, double tol, double excluded) const override;
    long linear(double tol, KvFS* transform, KvHC& sink) const override;
    long linearPart(double t0, double t1, double tol, KvFS* transform, KvHC& sink) const override;
    // -1 and nothing written: no record tells a gap from a drawn segment.
    long Pack(unsigned char*& cursor) const override;
    long Persist(KvCcq* sink) const override;
    bool CoalescedWith(KvQx* next) override;
};
