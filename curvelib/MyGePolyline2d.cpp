#include "curvelib/MyGePolyline2d.h"

#include "curvelib/DorozGeo.h"
#include "curvelib/DorozOffset.h"
#include "curvelib/KvTyQx.h"
#include "curvelib/KvXlLj.h"
#include "curvelib/KvZx.h"
#include "curvelib/MyGePolyline2dCurveSeg.h"
#include "curvelib/TbGePolyline2d.h"
#include "geometry/facade/TbGeCircArc2d.h"
#include "geometry/facade/TbGeKnotVector.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr double kEpsilon = 1e-10;

Kv3D Point3(const TbGePoint2d& p)
{
    return Kv3D(p.x, p.y, 0);
}

TbGePoint2d Point2(const Kv3D& p)
{
    return TbGePoint2d(p.x, p.y);
}

using Segment = std::unique_ptr<MyGePolyline2dCurveSeg>;

} // namespace

MyGePolyline2d::MyGePolyline2d(const TbArray<TbGePoint2d>& points, const TbArray<double>& bulges)
    : m_points(points)
    , m_bulges(bulges)
{
}

MyGePolyline2dCurveSeg* MyGePolyline2d::CreatCurveAt(int i) const
{
    if (i < 0 || i + 1 >= VertexCount())
        return nullptr;
    const TbGePoint2d& a = m_points[i];
    const TbGePoint2d& b = m_points[i + 1];
    const double bulge = Bulge(i);
    const bool samePoint = std::fabs(a.x - b.x) <= kEpsilon && std::fabs(a.y - b.y) <= kEpsilon;
    if (std::fabs(bulge) <= kEpsilon || samePoint)
        return new MyGePolyline2dCurveSeg(new KvZx(Point3(a), Point3(b)), false);
    const TbGeCircArc2d arc(a, b, bulge, false);
    KvQx* curve = DorozGeo::TbGeCurve2dToDorozGeo(&arc);
    if (!curve)
        return new MyGePolyline2dCurveSeg(new KvZx(Point3(a), Point3(b)), false);
    Kv3D S;
    bool reversed = false;
    if (curve->GetStartPoint(S) == 0)
        reversed = Pointdist(S, Point3(a)) >= Pointdist(S, Point3(b));
    return new MyGePolyline2dCurveSeg(curve, reversed);
}

double MyGePolyline2d::endParam() const
{
    double sum = 0;
    for (int i = 0; i + 1 < VertexCount(); ++i) {
        const Segment segment(CreatCurveAt(i));
        sum += segment->endParam();
    }
    return sum;
}

MyGePolyline2dCurveSeg* MyGePolyline2d::Locate(double t, double& before) const
{
    // A parameter before the start is off the polyline as one beyond its end is.
    if (t < startparam() - kEpsilon)
        return nullptr;
    double sum = 0;
    for (int i = 0; i + 1 < VertexCount(); ++i) {
        Segment segment(CreatCurveAt(i));
        const double next = sum + segment->endParam();
        if (next > t || std::fabs(next - t) <= kEpsilon) {
            before = sum;
            return segment.release();
        }
        sum = next;
    }
    return nullptr;
}

long MyGePolyline2d::CalcParam(double t, Kv3D& P) const
{
    double before = 0;
    const Segment segment(Locate(t, before));
    return segment ? segment->CalcParam(t - before, P) : 1;
}

long MyGePolyline2d::CalcParam(double t, Kv3D& P, Kv3D& D) const
{
    double before = 0;
    const Segment segment(Locate(t, before));
    return segment ? segment->CalcParam(t - before, P, D) : 1;
}

long MyGePolyline2d::clacBack(Kv3D P, Kv3D& nearest, double& t, double& dist, double, double) const
{
    if (VertexCount() < 2)
        return 1;
    bool found = false;
    double bestDistance = 0;
    double spansBefore = 0;
    for (int i = 0; i + 1 < VertexCount(); ++i) {
        const Segment segment(CreatCurveAt(i));
        Kv3D point;
        double local = 0;
        double d = 0;
        bool answered = segment->clacBack(P, point, local, d, 1e-9, 1e30) == 0;
        if (!answered) {
            // The foot lies beyond the segment: its end vertex stands for it, so a point nearest a
            // vertex finds that vertex (the first vertex is the start point's business).
            local = segment->endParam();
            answered = segment->CalcParam(local, point) == 0;
            d = Pointdist(point, P);
        }
        if (answered && (!found || d < bestDistance)) {
            found = true;
            bestDistance = d;
            nearest = point;
            t = spansBefore + local;
            dist = d;
            if (std::fabs(d) <= kEpsilon)
                break;
        }
        spansBefore += segment->endParam();
    }
    return found ? 0 : 1;
}

long MyGePolyline2d::NearestPoint(Kv3D point, Kv3D& nearest, double& param, double& distance, unsigned char skipStart) const
{
    distance = 1e30;
    long status = clacBack(point, nearest, param, distance, 1e-9, 1e30);
    if (status != 0)
        distance = 1e30;
    double spans = 0;
    for (int k = 0; k < VertexCount(); ++k) {
        if (k > 0) {
            const Segment segment(CreatCurveAt(k - 1));
            spans += segment->endParam();
        }
        if (k == 0 && skipStart)
            continue;
        const Kv3D vertex = Point3(m_points[k]);
        const double d = Pointdist(vertex, point);
        if (d < distance) {
            distance = d;
            nearest = vertex;
            param = spans;
            status = 0;
        }
    }
    return status;
}

long MyGePolyline2d::GetDist(double t, double& length)
{
    return DistAt(t, length);
}

long MyGePolyline2d::GetParamAtDist(double length, double& t)
{
    return ParamAtDist(length, t);
}

long MyGePolyline2d::DistAt(double t, double& length) const
{
    length = 0;
    if (VertexCount() < 2 || t < startparam() - kEpsilon)
        return 14;
    double sum = 0;
    for (int i = 0; i + 1 < VertexCount(); ++i) {
        const Segment segment(CreatCurveAt(i));
        const double before = sum;
        sum += segment->endParam();
        double piece = 0;
        if (t < sum) {
            if (segment->GetDist(t - before, piece) == 0) {
                length += piece;
                return 0;
            }
            continue;
        }
        if (std::fabs(t - sum) <= kEpsilon) {
            if (segment->GetDist(segment->endParam(), piece) == 0) {
                length += piece;
                return 0;
            }
            continue;
        }
        if (segment->Length(piece) == 0)
            length += piece;
    }
    return 14;
}

long MyGePolyline2d::ParamAtDist(double length, double& t) const
{
    if (VertexCount() < 2 || length < -kEpsilon)
        return 14;
    double sum = 0;
    double spans = 0;
    for (int i = 0; i + 1 < VertexCount(); ++i) {
        const Segment segment(CreatCurveAt(i));
        double piece = 0;
        if (segment->Length(piece) != 0)
            continue;
        const double before = sum;
        sum += piece;
        if (length < sum || std::fabs(length - sum) <= kEpsilon) {
            double local = 0;
            if (segment->GetParamAtDist(length - before, local) == 0) {
                t = spans + local;
                return 0;
            }
        }
        spans += segment->endParam();
    }
    return 14;
}

bool MyGePolyline2d::GetArcBulge(TbGePoint2d start, TbGePoint2d onArc, TbGePoint2d end, double& bulge)
{
    bulge = 0;
    if (start.isEqualTo(onArc) || start.isEqualTo(end) || onArc.isEqualTo(end))
        return false;
    const TbGeCircArc2d arc(start, onArc, end);
    bulge = std::tan((arc.endAng() - arc.startAng()) / 4);
    if (arc.isClockWise())
        bulge = -bulge;
    return true;
}

bool MyGePolyline2d::getCurvePos(double t, double domainStart, double domainEnd, double& bulge, TbGePoint2d& point,
    int& index, MyGePolyline2dCurveSeg*& segment, bool takeNext, bool& atVertex, double& local) const
{
    bulge = 0;
    point = TbGePoint2d(0, 0);
    index = 0;
    segment = nullptr;
    atVertex = false;
    local = 0;
    const int n = VertexCount();
    if (n < 2)
        return false;
    if (std::fabs(t - domainStart) <= kEpsilon) {
        point = m_points[0];
        atVertex = true;
        segment = CreatCurveAt(0);
        return segment != nullptr;
    }
    if (std::fabs(t - domainEnd) <= kEpsilon) {
        point = m_points[n - 1];
        atVertex = true;
        index = std::max(n - 2, 0);
        segment = CreatCurveAt(index);
        local = segment ? segment->endParam() : 0;
        return segment != nullptr;
    }
    double sum = 0;
    for (int i = 0; i + 1 < n; ++i) {
        Segment current(CreatCurveAt(i));
        const double before = sum;
        sum += current->endParam();
        if (std::fabs(t - sum) <= kEpsilon) {
            point = m_points[i + 1];
            bulge = Bulge(i + 1);
            atVertex = true;
            if (takeNext && i + 1 < n - 1) {
                index = i + 1;
                segment = CreatCurveAt(i + 1);
                local = 0;
            } else {
                index = i;
                local = current->endParam();
                segment = current.release();
            }
            return segment != nullptr;
        }
        if (t < sum) {
            Kv3D P;
            if (current->CalcParam(t - before, P) != 0)
                return false;
            point = Point2(P);
            index = i;
            bulge = Bulge(i);
            local = t - before;
            segment = current.release();
            return true;
        }
    }
    return false;
}

bool MyGePolyline2d::getCurve(double t0, double t1, TbGePolyline2d*& piece, double domainStart, double domainEnd) const
{
    piece = nullptr;
    if (t0 > t1)
        return false;
    struct stuCreate {
        TbGePoint2d point;
        double bulge = 0;
        std::shared_ptr<MyGePolyline2dCurveSeg> segment;
        int index = 0;
        bool atVertex = false;
        double local = 0;
    };
    const auto position = [&](double t, bool takeNext, stuCreate& out) {
        MyGePolyline2dCurveSeg* segment = nullptr;
        const bool ok = getCurvePos(
            t, domainStart, domainEnd, out.bulge, out.point, out.index, segment, takeNext, out.atVertex, out.local);
        out.segment.reset(segment);
        return ok;
    };
    stuCreate first;
    stuCreate last;
    if (!position(t0, true, first) || !position(t1, false, last))
        return false;
    std::vector<stuCreate> records { first };
    for (int k = first.index + 1; k <= last.index; ++k) {
        stuCreate vertex;
        vertex.point = m_points[k];
        vertex.bulge = Bulge(k);
        vertex.index = k;
        vertex.atVertex = true;
        records.push_back(vertex);
    }
    records.push_back(last);

    TbArray<TbGePoint2d> points;
    TbArray<double> bulges;
    for (size_t k = 1; k < records.size(); ++k) {
        const stuCreate& previous = records[k - 1];
        const stuCreate& current = records[k];
        double bulge = 0;
        if (previous.atVertex && current.atVertex) {
            bulge = previous.bulge;
        } else if (previous.atVertex) {
            if (std::fabs(current.bulge) > kEpsilon && current.segment) {
                Kv3D middle;
                if (current.segment->CalcParam(current.local * 0.5, middle) == 0)
                    GetArcBulge(previous.point, Point2(middle), current.point, bulge);
            }
        } else if (std::fabs(previous.bulge) > kEpsilon && previous.segment) {
            const double e = current.atVertex ? previous.segment->endParam() : current.local;
            Kv3D middle;
            if (previous.segment->CalcParam(previous.local + (e - previous.local) * 0.5, middle) == 0)
                GetArcBulge(previous.point, Point2(middle), current.point, bulge);
        }
        points.append(previous.point);
        bulges.append(bulge);
    }
    points.append(records.back().point);
    bulges.append(0);
    piece = new TbGePolyline2d(TbGeKnotVector(bulges, 0), points);
    return true;
}

bool MyGePolyline2d::getSplitCurves(const TbArray<double>& params, std::vector<TbGePolyline2d*>& result) const
{
    std::vector<double> cuts;
    for (int i = 0; i < params.logicalLength(); ++i) {
        Kv3D P;
        if (CalcParam(params[i], P) != 0)
            return false;
        cuts.push_back(params[i]);
    }
    std::sort(cuts.begin(), cuts.end());
    if (cuts.empty()) {
        result.push_back(new TbGePolyline2d(TbGeKnotVector(m_bulges, 0), m_points));
        return true;
    }
    const double start = startparam();
    const double end = endParam();
    cuts.insert(cuts.begin(), start);
    cuts.push_back(end);
    for (size_t k = 1; k < cuts.size(); ++k) {
        TbGePolyline2d* piece = nullptr;
        if (!getCurve(cuts[k - 1], cuts[k], piece, start, end) || !piece) {
            for (TbGePolyline2d* made : result)
                delete made;
            result.clear();
            return false;
        }
        result.push_back(piece);
    }
    return true;
}

long MyGePolyline2d::ExtractPolyEdge(const Kv3D& start, double bulge, const Kv3D& end, Kv3D* normal, KvXlLj*& path)
{
    if (Pointdist(start, end) < 1e-6)
        return 0;
    if (std::fabs(bulge) <= kEpsilon) {
        path->Add(new KvZx(start, end), 1);
        return 0;
    }
    long status = 0;
    auto arc = std::make_unique<KvTyQx>(start, end, bulge, status, normal);
    if (status != 0) {
        path->Add(new KvZx(start, end), 1);
        return status;
    }
    path->Add(arc.release(), 1);
    return 0;
}

long MyGePolyline2d::ToPathList(KvXlLj* path) const
{
    if (VertexCount() < 2)
        return -1;
    long status = 0;
    for (int i = 0; i + 1 < VertexCount() && status == 0; ++i)
        status = ExtractPolyEdge(Point3(m_points[i]), Bulge(i), Point3(m_points[i + 1]), nullptr, path);
    path->WrapUp();
    return status;
}

bool MyGePolyline2d::IsCurvePolylineComponent(KvQx* curve)
{
    if (!curve)
        return false;
    const int type = curve->Type();
    if (type == 0)
        return true;
    if (type == 1 || type == 2)
        return curve->Bounded();
    double r = 0;
    return type == 4 && static_cast<KvTyQx*>(curve)->IsCircular(r);
}

bool MyGePolyline2d::IsPathPolyline(KvXlLj* path)
{
    for (int i = 0; i < path->count; ++i)
        if (!IsCurvePolylineComponent(path->Curve(i)))
            return false;
    return true;
}

long MyGePolyline2d::LWPolylineFromPath(KvXlLj* path, std::vector<TbGePolyline2d*>& curves)
{
    if (!path || path->count == 0 || !IsPathPolyline(path))
        return -1;
    TbArray<TbGePoint2d> points;
    TbArray<double> bulges;
    for (int i = 0; i < path->count; ++i) {
        Kv3D edgePoints[2];
        double edgeBulges[2] = { 0, 0 };
        int count = 0;
        if (path->Curve(i)->GetPolylineEdges(edgePoints, edgeBulges, count) != 0 || count < 1 || count > 2)
            continue;
        for (int k = 0; k < count; ++k) {
            points.append(Point2(edgePoints[k]));
            bulges.append(edgeBulges[k]);
        }
    }
    if (path->flags & KvXlLj::kClosed) {
        if (points.logicalLength() > 1) {
            points.append(points[0]);
            bulges.append(0);
        }
    } else {
        Kv3D end;
        if (path->Curve(path->count - 1)->GetEndPoint(end) == 0) {
            points.append(Point2(end));
            bulges.append(0);
        }
    }
    curves.push_back(new TbGePolyline2d(TbGeKnotVector(bulges, 0), points));
    return 0;
}

bool MyGePolyline2d::GetOffsetCurves(double distance, TbGePoint3d sidePoint, std::vector<TbGePolyline2d*>& result, bool flag) const
{
    const auto clear = [&result]() {
        for (TbGePolyline2d* made : result)
            delete made;
        result.clear();
    };
    auto* path = new KvXlLj;
    if (ToPathList(path) != 0) {
        delete path;
        return false;
    }
    std::vector<KvXlLj*> offsets;
    const long status = DorozOffset::offset_pline_ppath(
        path, distance, Kv3D(sidePoint.x, sidePoint.y, sidePoint.z), 0, offsets, flag);
    delete path;
    if (status != 0 || offsets.empty()) {
        for (KvXlLj* offset : offsets)
            delete offset;
        clear();
        return false;
    }
    bool ok = true;
    for (KvXlLj* offset : offsets) {
        if (ok && LWPolylineFromPath(offset, result) != 0)
            ok = false;
        delete offset;
    }
    if (!ok)
        clear();
    return ok;
}

void MyGePolyline2d::GetData(TbArray<TbGePoint2d>& points, TbArray<double>& bulges) const
{
    if (&points != &m_points)
        points = m_points;
    if (&bulges != &m_bulges)
        bulges = m_bulges;
}

void MyGePolyline2d::getInterval(TbGeInterval& interval) const
{
    interval.lowerBound = startparam();
    interval.upperBound = endParam();
    interval.boundedBelow = true;
    interval.boundedAbove = true;
}

TbGePoint2d MyGePolyline2d::evalPoint(double param, bool& ok) const
{
    Kv3D P;
    ok = CalcParam(param, P) == 0;
    return ok ? Point2(P) : TbGePoint2d(0, 0);
}

double MyGePolyline2d::distanceTo(const TbGePoint2d& point, bool& ok, const TbGeTol&) const
{
    ok = false;
    Kv3D nearest;
    double t = 0;
    double d = 0;
    if (clacBack(Point3(point), nearest, t, d, 1e-9, 1e30) != 0)
        return 0;
    double length = 0;
    ok = DistAt(t, length) == 0;
    return length;
}

double MyGePolyline2d::paramOf(const TbGePoint2d& point, bool& ok, const TbGeTol&) const
{
    Kv3D nearest;
    double t = 0;
    double d = 0;
    ok = clacBack(Point3(point), nearest, t, d, 1e-9, 1e30) == 0;
    return ok ? t : 0;
}

TbGeVector2d MyGePolyline2d::getFirstDeriv(double param, bool& ok) const
{
    Kv3D P;
    Kv3D D;
    ok = CalcParam(param, P, D) == 0;
    return ok ? TbGeVector2d(D.x, D.y) : TbGeVector2d(0, 0);
}

double MyGePolyline2d::distanceOfParam(double param, bool& ok) const
{
    double length = 0;
    ok = DistAt(param, length) == 0;
    return length;
}

double MyGePolyline2d::paramOfDis(double length, bool& ok) const
{
    double t = 0;
    ok = ParamAtDist(length, t) == 0;
    return t;
}

TbGePoint2d MyGePolyline2d::closestPointTo(const TbGePoint2d& point, bool& ok, const TbGeTol&) const
{
    Kv3D nearest;
    double t = 0;
    double d = 0;
    ok = closedPoint(Point3(point), nearest, t, d, 0) == 0;
    return ok ? Point2(nearest) : TbGePoint2d(0, 0);
}
