#include "geometry/kernel/KgePlanarImpl.h"

#include <cmath>

namespace {

// The unit normal of two axes, from their unit vectors (a zero normal for parallel axes).
KgeVector3d normalOf(const KgeVector3d& u, const KgeVector3d& v)
{
    const KgeTol& tol = KgeContext::gTol;
    return u.normal(tol).crossProduct(v.normal(tol)).normal(tol);
}

} // namespace

bool KgePlanarImpl::isKindOf(Kge::EntityId id) const
{
    return id == Kge::kPlanar || KgeObject3dzx::isKindOf(id);
}

Kge::EntityId KgePlanarImpl::type() const
{
    return Kge::kPlanar;
}

bool KgePlanarImpl::isOn(const KgeObject3d&, const KgePoint3d& point, const KgeTol& tol) const
{
    return isOnPlane(point, tol);
}

void KgePlanarImpl::get(KgePoint3d& origin, KgeVector3d& uAxis, KgeVector3d& vAxis) const
{
    origin = m_origin;
    uAxis = m_uAxis;
    vAxis = m_vAxis;
}

void KgePlanarImpl::get(KgePoint3d& p1, KgePoint3d& p2, KgePoint3d& p3) const
{
    p1 = m_origin + m_uAxis;
    p2 = m_origin;
    p3 = m_origin + m_vAxis;
}

KgePoint3d KgePlanarImpl::pointOnPlane() const
{
    return m_origin;
}

KgeVector3d KgePlanarImpl::normal() const
{
    return m_normal;
}

void KgePlanarImpl::getCoefficients(double& a, double& b, double& c, double& d) const
{
    a = m_normal.x;
    b = m_normal.y;
    c = m_normal.z;
    d = -m_normal.dotProduct(m_origin.asVector());
}

void KgePlanarImpl::getCoordSystem(KgePoint3d& origin, KgeVector3d& xAxis, KgeVector3d& yAxis) const
{
    origin = m_origin;
    xAxis = m_uAxis.normal(KgeContext::gTol);
    yAxis = m_vAxis.normal(KgeContext::gTol);
}

double KgePlanarImpl::signedDistanceTo(const KgePoint3d& point) const
{
    return m_normal.dotProduct(point - m_origin);
}

bool KgePlanarImpl::isOnPlane(const KgePoint3d& point, const KgeTol& tol) const
{
    return std::fabs(signedDistanceTo(point)) <= tol.equalPoint;
}

KgePlanarImpl& KgePlanarImpl::set(const KgePoint3d& point, const KgeVector3d& normal)
{
    m_flag = false;
    m_origin = point;
    m_normal = normal;
    const double len = normal.length();
    if (len <= KgeContext::gTol.equalPoint) {
        m_uAxis = KgeVector3d::kIdentity;
        m_vAxis = KgeVector3d::kIdentity;
        return *this;
    }
    m_normal /= len;
    KgeContext::gOrthoVector(m_normal, m_uAxis);
    m_uAxis.normalize(KgeContext::gTol);
    m_vAxis = m_normal.crossProduct(m_uAxis).normal(KgeContext::gTol);
    return *this;
}

KgePlanarImpl& KgePlanarImpl::set(const KgePoint3d& p1, const KgePoint3d& p2, const KgePoint3d& p3)
{
    return set(p2, p1 - p2, p3 - p2);
}

KgePlanarImpl& KgePlanarImpl::set(const KgePoint3d& origin, const KgeVector3d& uAxis, const KgeVector3d& vAxis)
{
    m_flag = false;
    m_origin = origin;
    m_uAxis = uAxis;
    m_vAxis = vAxis;
    m_normal = normalOf(uAxis, vAxis);
    return *this;
}

KgePlanarImpl& KgePlanarImpl::set(double a, double b, double c, double d)
{
    return set(KgePoint3d(d * a, d * b, d * c), KgeVector3d(a, b, c));
}
