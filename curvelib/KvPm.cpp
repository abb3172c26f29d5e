#include "curvelib/KvPm.h"
#include "curvelib/KvUndX.h"

#include <cmath>

namespace {

// v projected into the plane of the unit normal n, as a unit vector; false when nothing is left.
bool projectInto(const Kv3D& n, const Kv3D& v, Kv3D& out)
{
    const Kv3D projected = (n ^ v) ^ n;
    const double length = std::sqrt(projected * projected);
    if (length <= 1e-6)
        return false;
    out = projected / length;
    return true;
}

Kv3X unit(const Kv3X& v)
{
    Kv3X copy(v);
    copy.Normalized();
    return copy;
}

} // namespace

KvPm::KvPm() = default;

KvPm::KvPm(PLANETYPE type)
{
    if (type == XY_PLANE)
        return;
    if (type == YZ_PLANE) {
        normal = Kv3X(1, 0, 0);
        uAxis = Kv3X(0, 1, 0);
    } else {
        normal = Kv3X(0, 1, 0);
        uAxis = Kv3X(0, 0, 1);
    }
}

KvPm::KvPm(const Kv3X& n)
{
    ChooseAxes(n, nullptr);
}

KvPm::KvPm(const Kv3D& o, const Kv3X& n, const Kv3D& uDirection)
    : origin(o)
{
    const Kv3X candidate(uDirection);
    ChooseAxes(n, &candidate);
}

KvPm::KvPm(const Kv3D& o, const Kv3X& n, const Kv3X* u)
    : origin(o)
{
    ChooseAxes(n, u);
}

KvPm::KvPm(const KvPm& other)
    : KvSufe()
{
    *this = other;
}

KvPm& KvPm::operator=(const KvPm& other)
{
    if (this == &other)
        return *this;
    origin = other.origin;
    normal = other.normal;
    uAxis = other.uAxis;
    m_frameCache.reset(other.m_frameCache ? new KvFS(*other.m_frameCache) : nullptr);
    return *this;
}

KvPm::~KvPm() = default;

void KvPm::ChooseAxes(const Kv3X& givenNormal, const Kv3X* candidate)
{
    normal = unit(givenNormal);
    Kv3X u = candidate ? unit(*candidate) : Kv3X(1, 0, 0);
    if (u == normal)
        u = Kv3X(0, 1, 0);
    const Kv3D n = normal.Point();
    if (std::fabs(u * normal) > 5e-6) {
        // The projection of the candidate, or where it vanishes (a normal along the candidate) that of
        // +Y, then of +Z: the first that is not zero.
        Kv3D projected;
        if (projectInto(n, u.Point(), projected) || projectInto(n, Kv3D(0, 1, 0), projected)
            || projectInto(n, Kv3D(0, 0, 1), projected))
            u = Kv3X(projected);
    }
    uAxis = u;
    Cache();
}

KvFS KvPm::Frame() const
{
    const Kv3D n = normal.Point();
    const Kv3D u = uAxis.Point();
    Kv3D v = n ^ u;
    Kv3D z = n;
    KvFS frame;
    frame.Set(origin, u, v, &z, true);
    return frame;
}

const KvFS& KvPm::Cache() const
{
    if (!m_frameCache) {
        auto cache = std::make_unique<KvFS>();
        cache->SetInverse(Frame());
        m_frameCache = std::move(cache);
    }
    return *m_frameCache;
}

KvFS KvPm::WcsToEcsTransform() const
{
    return Cache();
}

long KvPm::transform(KvBianH& t)
{
    m_frameCache.reset();
    Kv3D image;
    long status = t.DoPoint(origin, image);
    if (status != 0)
        return status;
    origin = image;
    status = t.DoToVector(normal.Point(), image);
    if (status != 0)
        return status;
    normal = Kv3X(image);
    status = t.DoToVector(uAxis.Point(), image);
    if (status != 0)
        return status;
    uAxis = Kv3X(image);
    return 0;
}

long KvPm::TransformCopy(KvBianH& t, KvSufe*& out) const
{
    out = nullptr;
    auto copy = std::make_unique<KvPm>(*this);
    const long status = copy->transform(t);
    if (status == 0)
        out = copy.release();
    return status;
}

long KvPm::CalcParam(double u, double v, Kv3D& p) const
{
    Frame().DoPoint(Kv3D(u, v, 0), p);
    return 0;
}

long KvPm::closedPoint(Kv3D p, Kv3D& foot, double& u, double& v, double& w) const
{
    Kv3D local;
    Cache().DoPoint(p, local);
    u = local.x;
    v = local.y;
    w = local.z;
    Frame().DoPoint(Kv3D(u, v, 0), foot);
    return 0;
}

long KvPm::ProjectPoint(const Kv3D& p, const Kv3X& direction, Kv3D& out, bool inPlane) const
{
    if (std::fabs(normal * direction) <= 1e-9)
        return -1;
    const KvFS& toPlane = Cache();
    Kv3D local;
    toPlane.DoPoint(p, local);
    Kv3X down(normal);
    -down;
    const double theta = direction.GetAngleTo(down);
    Kv3D result(local.x, local.y, 0);
    if (std::fabs(theta) > 5e-6) {
        Kv3D along;
        toPlane.DoToVector(direction.Point(), along);
        along.z = 0;
        // A direction along the normal itself (theta a half turn) has no part in the plane and moves
        // nothing.
        const double inPlaneLength = std::sqrt(along * along);
        if (inPlaneLength > 0)
            result += along * (std::tan(theta) * local.z / inPlaneLength);
    }
    if (inPlane)
        out = result;
    else
        Frame().DoPoint(result, out);
    return 0;
}

long KvPm::ProjectVector(const Kv3X& v, const Kv3X& direction, Kv3X& out, bool inPlane) const
{
    Kv3D tip;
    Kv3D base;
    if (ProjectPoint(v.Point(), direction, tip, inPlane) != 0 || ProjectPoint(Kv3D(), direction, base, inPlane) != 0)
        return -1;
    out = Kv3X(tip - base);
    return 0;
}

bool KvPm::equal(const KvSufe& other) const
{
    if (other.Type() != 0)
        return false;
    const auto& plane = static_cast<const KvPm&>(other);
    return origin == plane.origin && normal == plane.normal && uAxis == plane.uAxis;
}

double KvPm::distTo(const Kv3D& p) const
{
    return normal.Point() * (origin - p);
}

bool KvPm::IsOnPlane(const Kv3D& p) const
{
    KvFS toPlane;
    toPlane.SetInverse(Frame());
    Kv3D local;
    toPlane.DoPoint(p, local);
    return std::fabs(local.z) <= 1e-6;
}

Kv3D KvPm::Mirror(const Kv3D& p) const
{
    return p + normal.Point() * (2 * distTo(p));
}

bool KvPm::IsParallelTo(const KvPm& other) const
{
    return std::fabs(normal * other.normal - 1) <= 1e-6;
}

bool KvPm::IsPerpendicularTo(const KvPm& other) const
{
    return std::fabs(normal * other.normal) <= 5e-6;
}

bool KvPm::IntersectWith(const KvPm& b, const KvPm& c, Kv3D& point) const
{
    const Kv3D na = normal.Point();
    const Kv3D nb = b.normal.Point();
    const Kv3D nc = c.normal.Point();
    const double det = Determinant(na, nb, nc);
    if (std::fabs(det) <= 1e-6)
        return false;
    const double da = na * origin;
    const double db = nb * b.origin;
    const double dc = nc * c.origin;
    point = ((nb ^ nc) * da + (nc ^ na) * db + (na ^ nb) * dc) / det;
    return true;
}

KvUndX* KvPm::IntersectWith(const KvPm& other) const
{
    const Kv3D n = normal.Point();
    const Kv3D m = other.normal.Point();
    if (std::fabs(std::fabs(n * m) - 1) <= 1e-9)
        return nullptr;
    Kv3D D = n ^ m;
    D.Unitize();
    const KvPm third { Kv3X(D) };
    Kv3D point;
    if (!IntersectWith(other, third, point))
        return nullptr;
    return new KvUndX(point, D);
}

bool KvPm::pointTest(const KvSx& ray, double& distance) const
{
    const Kv3D d = ray.Direction();
    if (std::fabs(normal.Point() * d) <= 1e-9)
        return false;
    Kv3D start;
    ray.GetStartPoint(start);
    Kv3D hit;
    if (ProjectPoint(start, Kv3X(d), hit, false) != 0)
        return false;
    distance = (hit - start).Norm();
    return true;
}

KvPm::PLANETYPE KvPm::PlaneType() const
{
    if (!(origin == Kv3D()))
        return OTHER_PLANE;
    const auto along = [](const Kv3X& v, double x, double y, double z) {
        return std::fabs(v.X() * x + v.Y() * y + v.Z() * z - 1) <= 1e-6;
    };
    if (along(normal, 0, 0, 1) && along(uAxis, 1, 0, 0))
        return XY_PLANE;
    if (along(normal, 1, 0, 0) && along(uAxis, 0, 1, 0))
        return YZ_PLANE;
    if (along(normal, 0, 1, 0) && along(uAxis, 0, 0, 1))
        return XZ_PLANE;
    return OTHER_PLANE;
}

void KvPm::SetOrigin(const Kv3D& o)
{
    m_frameCache.reset();
    origin = o;
}

void KvPm::SetNormal(const Kv3X& n)
{
    m_frameCache.reset();
    normal = unit(n);
}

void KvPm::SetUAxis(const Kv3X& u)
{
    m_frameCache.reset();
    uAxis = unit(u);
}
