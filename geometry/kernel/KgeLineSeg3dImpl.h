#pragma once

#include "geometry/kernel/KgeLinear3dImpl.h"

// The bounded 3D segment: the carrier between the lower and the upper parameter ([0, 1] unless set
// otherwise). It is a linear entity in every respect (isKindOf 23, 21, 15 and 1), so the operations
// that work on any two linear entities accept it.
class KgeLineSeg3dImpl : public KgeLinear3dImpl {
public:
    KgeLineSeg3dImpl() = default;
    KgeLineSeg3dImpl(const KgePoint3d& point, const KgeVector3d& direction)
        : KgeLinear3dImpl(point, direction)
    {
    }

    bool isKindOf(Kge::EntityId id) const override;
    Kge::EntityId type() const override;
    KgeObject3dzx* copy() const override;
    // The linear test, and both parameters exactly equal.
    bool isEqualTo(const KgeObject3dzx& other, const KgeTol& tol) const override;
    // A zero-length direction is left unchanged; the interval never changes.
    KgeLineSeg3dImpl& transformBy(const KgeMatrix3d& m) override;
    // [lower, upper], bounded on both sides; the interval's tolerance is not written.
    void getInterval(KgeInterval& interval) const override;
    // The stored direction normalised without tolerance.
    KgeVector3d direction() const override;

    // Base point, direction and the interval [0, 1].
    virtual KgeLineSeg3dImpl& set(const KgePoint3d& point, const KgeVector3d& direction);
    virtual KgeLineSeg3dImpl& set(const KgePoint3d& p1, const KgePoint3d& p2);

protected:
    double m_lower = 0.0;
    double m_upper = 1.0;
};
