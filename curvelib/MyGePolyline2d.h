#pragma once

#include "curvelib/KvQx.h"
#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGeContext.h"
#include "geometry/facade/TbGeInterval.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeVector2d.h"

#include <vector>

class KvXlLj;
class MyGePolyline2dCurveSeg;
class TbGePolyline2d;

// The bulge polyline as a curve of the planar curve library: the vertices and, per vertex, the bulge of
// the segment that starts there (an index beyond the bulge array counts as bulge 0; a bulge within 1e-10
// of 0 is straight). A straight segment spans 1 of the parameter, an arc its sweep in radians; the
// domain starts at 0. Every query builds the segment curves it walks; nothing is cached.
//
// Statuses: 1 for a parameter off the polyline or a nearest-point search that finds nothing, 14 for a
// length or parameter before its start or beyond its end, or fewer than two vertices, in the length
// operations.
class MyGePolyline2d : public KvQx {
public:
    // Both arrays empty.
    MyGePolyline2d() = default;
    // Copies of both arrays as they are (an empty bulge array included).
    MyGePolyline2d(const TbArray<TbGePoint2d>& points, const TbArray<double>& bulges);
    // Copy and assignment carry the curve base's data and both arrays.
    MyGePolyline2d(const MyGePolyline2d&) = default;
    MyGePolyline2d& operator=(const MyGePolyline2d&) = default;
    ~MyGePolyline2d() override = default;

    KvQx* Clone() const override { return new MyGePolyline2d(*this); }
    double startparam() const override { return 0.0; }
    // The sum of the spans (0 with fewer than two vertices).
    double endParam() const override;
    // Not periodic.
    double loop() const override { return 0.0; }
    // The segment whose running span sum first reaches t (within 1e-10) at its local parameter; 1
    // before the start, past the end or with fewer than two vertices.
    long CalcParam(double t, Kv3D& P) const override;
    long CalcParam(double t, Kv3D& P, Kv3D& D) const override;
    using KvQx::CalcParam;
    bool Degenerate() const override { return endParam() < startparam() + 1e-9; }
    long PerpendicularThru(const Kv3D&, const Kv3D&, Kv3D&, double&) const override { return 0; }
    // The nearest point over the segments (the first of equal distances, stopping at a distance of 0);
    // a segment whose own search finds no foot offers its end vertex. tol and excluded are not used. 1
    // with fewer than two vertices or when no segment answers.
    long clacBack(Kv3D P, Kv3D& nearest, double& t, double& dist, double tol, double excluded) const override;
    using KvQx::clacBack;
    // The arc length from the start to t; 14 before the start or beyond the end.
    long GetDist(double t, double& length) override;
    long GetParamAtDist(double length, double& t) override;
    // The nearest point of the segments, then of the vertices (vertex 0 only without skipStart).
    virtual long NearestPoint(Kv3D point, Kv3D& nearest, double& param, double& distance, unsigned char skipStart) const;

    int VertexCount() const { return m_points.logicalLength(); }
    double Bulge(int i) const { return i < m_bulges.logicalLength() ? m_bulges[i] : 0.0; }
    // The segment from vertex i to vertex i + 1 with its local parameter; null past the last one. The
    // caller owns it.
    MyGePolyline2dCurveSeg* CreatCurveAt(int i) const;
    // The position at t: point, bulge, segment index and object (the caller owns it), whether t is on a
    // vertex and the local parameter; at a vertex with takeNext the following segment is named. False
    // without a segment.
    bool getCurvePos(double t, double domainStart, double domainEnd, double& bulge, TbGePoint2d& point, int& index,
        MyGePolyline2dCurveSeg*& segment, bool takeNext, bool& atVertex, double& local) const;
    // The piece between t0 and t1 as a new polyline; false for t0 > t1 or a position that cannot be had.
    bool getCurve(double t0, double t1, TbGePolyline2d*& piece, double domainStart, double domainEnd) const;
    // The bulge of the arc from start through onArc to end; false and 0 when two points coincide.
    static bool GetArcBulge(TbGePoint2d start, TbGePoint2d onArc, TbGePoint2d end, double& bulge);

    // The segments as curves of a path (segments between coincident vertices left out), closed when the
    // ends meet; -1 with fewer than two vertices, or the failing arc's status.
    long ToPathList(KvXlLj* path) const;
    // One edge added to the path (nothing for points closer than 1e-6).
    static long ExtractPolyEdge(const Kv3D& start, double bulge, const Kv3D& end, Kv3D* normal, KvXlLj*& path);
    static bool IsCurvePolylineComponent(KvQx* curve);
    static bool IsPathPolyline(KvXlLj* path);
    // A new bulge polyline of a path of segments and circular arcs appended to curves; -1 for any other
    // path.
    static long LWPolylineFromPath(KvXlLj* path, std::vector<TbGePolyline2d*>& curves);

    void GetData(TbArray<TbGePoint2d>& points, TbArray<double>& bulges) const;

    void getInterval(TbGeInterval& interval) const;
    // Each clears ok and sets it on success.
    TbGePoint2d evalPoint(double param, bool& ok) const;
    // The arc length from the start to the nearest point.
    double distanceTo(const TbGePoint2d& point, bool& ok, const TbGeTol& tol) const;
    double paramOf(const TbGePoint2d& point, bool& ok, const TbGeTol& tol) const;
    TbGeVector2d getFirstDeriv(double param, bool& ok) const;
    double distanceOfParam(double param, bool& ok) const;
    double paramOfDis(double length, bool& ok) const;
    TbGePoint2d closestPointTo(const TbGePoint2d& point, bool& ok, const TbGeTol& tol) const;

    // New polylines between the sorted parameters appended to result, owned by the caller; false (the
    // vector emptied) when a parameter is off the polyline or a piece cannot be made.
    bool getSplitCurves(const TbArray<double>& params, std::vector<TbGePolyline2d*>& result) const;
    // The offset pieces as new polylines appended to result; false (the vector emptied) on failure.
    bool GetOffsetCurves(double distance, TbGePoint3d sidePoint, std::vector<TbGePolyline2d*>& result, bool flag) const;

private:
    // Walks the segments to the one holding t: its object, index and the span sum before it.
    MyGePolyline2dCurveSeg* Locate(double t, double& before) const;
    long DistAt(double t, double& length) const;
    long ParamAtDist(double length, double& t) const;

    TbArray<TbGePoint2d> m_points;
    TbArray<double> m_bulges;
};
