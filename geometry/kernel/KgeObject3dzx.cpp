#include "geometry/kernel/KgeObject3dzx.h"

#include "geometry/kernel/KgeContext.h"
#include "geometry/kernel/KgeMatrix3d.h"

KgeObject3dzx::~KgeObject3dzx() = default;

bool KgeObject3dzx::isKindOf(Kge::EntityId id) const
{
    return id == Kge::kObject3d;
}

Kge::EntityId KgeObject3dzx::type() const
{
    return Kge::kObject3d;
}

KgeObject3dzx* KgeObject3dzx::copy() const
{
    return nullptr;
}

bool KgeObject3dzx::isEqualTo(const KgeObject3dzx&, const KgeTol&) const
{
    return false;
}

KgeObject3dzx& KgeObject3dzx::transformBy(const KgeMatrix3d&)
{
    return *this;
}

KgeObject3dzx& KgeObject3dzx::translateBy(const KgeVector3d& v)
{
    KgeMatrix3d m;
    return transformBy(m.setToTranslation(v));
}

KgeObject3dzx& KgeObject3dzx::rotateBy(double angle, const KgeVector3d& axis, const KgePoint3d& center)
{
    KgeMatrix3d m;
    return transformBy(m.setToRotation(angle, axis, center));
}

KgeObject3dzx& KgeObject3dzx::mirror(const KgePlane& plane)
{
    KgeMatrix3d m;
    return transformBy(m.setToMirroring(plane));
}

KgeObject3dzx& KgeObject3dzx::scaleBy(double factor, const KgePoint3d& center)
{
    KgeMatrix3d m;
    return transformBy(m.setToScaling(factor, center));
}

bool KgeObject3dzx::isOn(const KgeObject3d&, const KgePoint3d&, const KgeTol&) const
{
    return false;
}

bool KgeObject3dzx::operator==(const KgeObject3dzx& other) const
{
    return type() == other.type() && isEqualTo(other, KgeContext::gTol);
}
