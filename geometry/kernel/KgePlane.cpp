#include "geometry/kernel/KgePlane.h"

#include "geometry/kernel/KgePlaneImpl.h"
#include "geometry/kernel/KgeStaticImpl.h"

// Built in this order and destroyed in reverse: the implementation constants, the static objects
// behind the constant handles (copies of them), the handles.
const KgePlaneImpl KgePlaneImpl::kXYPlane(KgePoint3d::kOrigin, KgeVector3d::kXAxis, KgeVector3d::kYAxis);
const KgePlaneImpl KgePlaneImpl::kYZPlane(KgePoint3d::kOrigin, KgeVector3d::kYAxis, KgeVector3d::kZAxis);
const KgePlaneImpl KgePlaneImpl::kZXPlane(KgePoint3d::kOrigin, KgeVector3d::kZAxis, KgeVector3d::kXAxis);

namespace {
KgeStaticImplStorage<KgePlaneImpl> kXYPlaneImpl;
KgeStaticImplStorage<KgePlaneImpl> kYZPlaneImpl;
KgeStaticImplStorage<KgePlaneImpl> kZXPlaneImpl;
} // namespace

const KgePlane KgePlane::kXYPlane(kXYPlaneImpl.create(KgePlaneImpl::kXYPlane));
const KgePlane KgePlane::kYZPlane(kYZPlaneImpl.create(KgePlaneImpl::kYZPlane));
const KgePlane KgePlane::kZXPlane(kZXPlaneImpl.create(KgePlaneImpl::kZXPlane));

namespace {

KgePlaneImpl* planeOf(KgeObject3dzx* impl)
{
    return static_cast<KgePlaneImpl*>(impl);
}

} // namespace

KgePlane::KgePlane()
{
    connectTo(new KgePlaneImpl());
}

KgePlane::KgePlane(const KgePlane& other)
    : KgePlanar()
{
    connectTo(new KgePlaneImpl(*planeOf(other.m_impl)));
}

KgePlane::KgePlane(KgeObject3dzx* impl)
{
    connectTo(impl);
}

KgePlane::KgePlane(const KgePoint3d& point, const KgeVector3d& normal)
{
    connectTo(new KgePlaneImpl(point, normal));
}

KgePlane::KgePlane(const KgePoint3d& p1, const KgePoint3d& p2, const KgePoint3d& p3)
{
    connectTo(new KgePlaneImpl());
    set(p1, p2, p3);
}

KgePlane::KgePlane(const KgePoint3d& origin, const KgeVector3d& uAxis, const KgeVector3d& vAxis)
{
    connectTo(new KgePlaneImpl(origin, uAxis, vAxis));
}

KgePlane::KgePlane(double a, double b, double c, double d)
{
    connectTo(new KgePlaneImpl());
    set(a, b, c, d);
}

KgePlane& KgePlane::set(const KgePoint3d& point, const KgeVector3d& normal)
{
    planeOf(m_impl)->set(point, normal);
    return *this;
}

KgePlane& KgePlane::set(const KgePoint3d& p1, const KgePoint3d& p2, const KgePoint3d& p3)
{
    planeOf(m_impl)->set(p1, p2, p3);
    return *this;
}

KgePlane& KgePlane::set(const KgePoint3d& origin, const KgeVector3d& uAxis, const KgeVector3d& vAxis)
{
    planeOf(m_impl)->set(origin, uAxis, vAxis);
    return *this;
}

KgePlane& KgePlane::set(double a, double b, double c, double d)
{
    planeOf(m_impl)->set(a, b, c, d);
    return *this;
}

KgePlane& KgePlane::operator=(const KgePlane& other)
{
    *planeOf(m_impl) = *planeOf(other.m_impl);
    return *this;
}
