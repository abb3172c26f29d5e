#pragma once

#include "geometry/kernel/KgeCurve3dImpl.h"
#include "geometry/kernel/KgeVector3d.h"

// Implementation base of the straight 3D curves: point(t) = base point + t direction, with the
// direction stored unnormalised so that its length is the parameter scale.
class KgeLinear3dImpl : public KgeCurve3dImpl {
public:
    KgeLinear3dImpl() = default;
    KgeLinear3dImpl(const KgePoint3d& point, const KgeVector3d& direction)
        : m_point(point)
        , m_direction(direction)
    {
    }

    bool isKindOf(Kge::EntityId id) const override;
    Kge::EntityId type() const override;
    // Same type, base points within equalPoint, directions componentwise within equalVector.
    bool isEqualTo(const KgeObject3dzx& other, const KgeTol& tol) const override;
    // The base point as a point, the direction as a vector.
    KgeLinear3dImpl& transformBy(const KgeMatrix3d& m) override;
    KgePoint3d evalPoint(double param) const override;

    virtual KgePoint3d pointOnLine() const;
    // The unit direction; a direction of length 1e-10 or less is returned unchanged.
    virtual KgeVector3d direction() const;
    // The base point and the stored (unnormalised) direction.
    virtual void get(KgePoint3d& point, KgeVector3d& direction) const;

protected:
    KgePoint3d m_point;
    KgeVector3d m_direction = KgeVector3d::kXAxis;
};
