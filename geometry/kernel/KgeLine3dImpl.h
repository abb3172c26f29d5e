#pragma once

#include "geometry/kernel/KgeLinear3dImpl.h"

// The infinite 3D line: unbounded at both ends.
class KgeLine3dImpl : public KgeLinear3dImpl {
public:
    static const KgeLine3dImpl kXAxis;
    static const KgeLine3dImpl kYAxis;
    static const KgeLine3dImpl kZAxis;

    KgeLine3dImpl() = default;
    KgeLine3dImpl(const KgePoint3d& point, const KgeVector3d& direction)
        : KgeLinear3dImpl(point, direction)
    {
    }

    bool isKindOf(Kge::EntityId id) const override;
    Kge::EntityId type() const override;
    KgeObject3dzx* copy() const override;
    // Unbounded, with both stored bounds 0.
    void getInterval(KgeInterval& interval) const override;

    virtual KgeLine3dImpl& set(const KgePoint3d& point, const KgeVector3d& direction);
    virtual KgeLine3dImpl& set(const KgePoint3d& p1, const KgePoint3d& p2);
};
