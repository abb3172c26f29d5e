#include "geometry/kernel/KgeObjectzx.h"

#include "geometry/kernel/KgeContext.h"
#include "geometry/kernel/KgeMatrix2d.h"

KgeObjectzx::~KgeObjectzx() = default;

bool KgeObjectzx::isKindOf(Kge::EntityId id) const
{
    return id == Kge::kObject;
}

Kge::EntityId KgeObjectzx::type() const
{
    return Kge::kObject;
}

KgeObjectzx* KgeObjectzx::copy() const
{
    return nullptr;
}

bool KgeObjectzx::isEqualTo(const KgeObjectzx&, const KgeTol&) const
{
    return false;
}

KgeObjectzx& KgeObjectzx::transformBy(const KgeMatrix2d&)
{
    return *this;
}

KgeObjectzx& KgeObjectzx::translateBy(const KgeVector2d& v)
{
    return transformBy(KgeMatrix2d::translation(v));
}

KgeObjectzx& KgeObjectzx::rotateBy(double angle, const KgePoint2d& center)
{
    return transformBy(KgeMatrix2d::rotation(angle, center));
}

KgeObjectzx& KgeObjectzx::mirror(const KgeLine& line)
{
    return transformBy(KgeMatrix2d::mirroring(line));
}

KgeObjectzx& KgeObjectzx::scaleBy(double factor, const KgePoint2d& center)
{
    return transformBy(KgeMatrix2d::scaling(factor, center));
}

bool KgeObjectzx::isOn(const KgeObject&, const KgePoint2d&, const KgeTol&) const
{
    return false;
}

bool KgeObjectzx::operator==(const KgeObjectzx& other) const
{
    // isEqualTo of a derived class reads the other object as its own class, so the types are
    // compared first.
    return type() == other.type() && isEqualTo(other, KgeContext::gTol);
}
