#include "curvelib/TbGePolyline2d.h"

#include "curvelib/MyGePolyline2d.h"
#include "geometry/facade/TbGeKnotVector.h"

namespace {

// The flag handed to the library: the caller's, or a local one; false before the call.
class Flag {
public:
    explicit Flag(bool* ok)
        : m_flag(ok ? ok : &m_local)
    {
        *m_flag = false;
    }
    operator bool&() { return *m_flag; }

private:
    bool m_local = false;
    bool* m_flag;
};

} // namespace

TbGePolyline2d::TbGePolyline2d()
    : m_polyline(std::make_unique<MyGePolyline2d>())
{
}

TbGePolyline2d::TbGePolyline2d(const TbArray<TbGePoint2d>& points)
    : m_polyline(std::make_unique<MyGePolyline2d>(points, TbArray<double>()))
{
}

TbGePolyline2d::TbGePolyline2d(const TbGeKnotVector& bulges, const TbArray<TbGePoint2d>& points)
    : m_polyline(std::make_unique<MyGePolyline2d>(points, bulges.knots()))
{
}

TbGePolyline2d::TbGePolyline2d(const TbGePolyline2d& other)
    : m_polyline(std::make_unique<MyGePolyline2d>(*other.m_polyline))
{
}

TbGePolyline2d& TbGePolyline2d::operator=(const TbGePolyline2d& other)
{
    if (this != &other)
        *m_polyline = *other.m_polyline;
    return *this;
}

TbGePolyline2d::~TbGePolyline2d() = default;

bool TbGePolyline2d::GetOffsetCurves(
    double distance, TbGePoint3d sidePoint, std::vector<TbGePolyline2d*>& result, bool flag)
{
    return m_polyline->GetOffsetCurves(distance, sidePoint, result, flag);
}

bool TbGePolyline2d::GetSplitCurves(const TbArray<double>& params, std::vector<TbGePolyline2d*>& result) const
{
    return m_polyline->getSplitCurves(params, result);
}

void TbGePolyline2d::GetData(TbArray<TbGePoint2d>& points, TbArray<double>& bulges) const
{
    m_polyline->GetData(points, bulges);
}

TbGePoint2d TbGePolyline2d::closestPointTo(const TbGePoint2d& point, const TbGeTol& tol, bool* ok) const
{
    Flag flag(ok);
    return m_polyline->closestPointTo(point, flag, tol);
}

TbGePoint2d TbGePolyline2d::closestPointToImp(const TbGePoint2d& point, bool& ok, const TbGeTol& tol) const
{
    return closestPointTo(point, tol, &ok);
}

bool TbGePolyline2d::hasStartPoint(TbGePoint2d& point) const
{
    Kv3D end;
    if (m_polyline->GetStartPoint(end) != 0)
        return false;
    point.set(end.x, end.y);
    return true;
}

bool TbGePolyline2d::hasEndPoint(TbGePoint2d& point) const
{
    Kv3D end;
    if (m_polyline->GetEndPoint(end) != 0)
        return false;
    point.set(end.x, end.y);
    return true;
}

void TbGePolyline2d::getInterval(TbGeInterval& interval) const
{
    m_polyline->getInterval(interval);
}

TbGePoint2d TbGePolyline2d::evalPoint(double param, bool* ok) const
{
    Flag flag(ok);
    return m_polyline->evalPoint(param, flag);
}

double TbGePolyline2d::distanceTo(const TbGePoint2d& point, const TbGeTol& tol, bool* ok) const
{
    Flag flag(ok);
    return m_polyline->distanceTo(point, flag, tol);
}

double TbGePolyline2d::paramOf(const TbGePoint2d& point, const TbGeTol& tol, bool* ok) const
{
    Flag flag(ok);
    return m_polyline->paramOf(point, flag, tol);
}

TbGeVector2d TbGePolyline2d::getFirstDeriv(double param, bool* ok) const
{
    Flag flag(ok);
    return m_polyline->getFirstDeriv(param, flag);
}

double TbGePolyline2d::distanceOfParam(double param, bool* ok) const
{
    Flag flag(ok);
    return m_polyline->distanceOfParam(param, flag);
}

double TbGePolyline2d::paramOfDis(double length, bool* ok) const
{
    Flag flag(ok);
    return m_polyline->paramOfDis(length, flag);
}
