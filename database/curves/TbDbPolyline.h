#pragma once

#include "database/entities/TbDbCurve.h"
#include "geometry/facade/TbGePoint3d.h"

class TbDbPolylineImp;

// The lightweight polyline ("LWPOLYLINE"): a chain of vertices, each with a bulge (the arc to the
// next vertex) and start and end widths, over its implementation TbDbPolylineImp.
//
// This is the least form the entities use as a tool (a spline intersects, splits and measures
// itself through a polyline of its samples). What it does not do yet:
// - every segment is treated as straight: bulges are stored and read back but no query follows
//   the arcs;
// - it is always open, has no constant width, elevation or type;
// - it neither draws, files nor transforms itself, has no extents, grips or snaps, and its create
//   function is not registered, so a stored polyline record is not read into this form.
//
// Vertex queries answer 24 (invalid index) for a vertex that does not exist, except getBulgeAt and
// getWidthsAt, which answer 3. Curve queries work in the XY plane and answer 3 with fewer than two
// vertices; the parameter of vertex i is i.
class TbDbPolyline : public TbDbCurve {
    TB_DECLARE_MEMBERS(TbDbPolyline)

public:
    // No vertices; not in a database.
    TbDbPolyline();
    ~TbDbPolyline() override;

    unsigned numVerts() const;
    // Appends a vertex. A bulge within 1e-10 of 0 is stored as 0. A width of -1 stands for the
    // constant width (0 here); a width still negative becomes 0, and widths both within 1e-5 are
    // dropped (0 and 0). Always 0.
    Kcad::ErrorStatus addVertexAt(
        const TbGePoint3d& point, double bulge = 0.0, double startWidth = -1.0, double endWidth = -1.0);
    Kcad::ErrorStatus getPointAt(unsigned index, TbGePoint3d& point) const;
    Kcad::ErrorStatus setPointAt(unsigned index, const TbGePoint3d& point);
    Kcad::ErrorStatus getBulgeAt(unsigned index, double& bulge) const;
    Kcad::ErrorStatus setBulgeAt(unsigned index, double bulge);
    Kcad::ErrorStatus getWidthsAt(unsigned index, double& startWidth, double& endWidth) const;
    // Multiplies every width by factor; 3 and no change for a factor below 1e-7.
    Kcad::ErrorStatus sclaeWidth(double factor);

    // The point at the arc length dist from the first vertex, z 0; 3 and nothing written for a
    // distance outside the polyline's length.
    Kcad::ErrorStatus getPointAtDist(double dist, TbGePoint3d& point) const override;
    // x and y of the nearest point; with extend the first and last segments run on beyond the ends
    // of the polyline. The z of closest stays.
    Kcad::ErrorStatus getClosestPointTo(
        const TbGePoint3d& given, TbGePoint3d& closest, bool extend = false) const override;
    using TbDbCurve::getClosestPointTo;
    // New polylines between the parameters in ascending order; parameters at or beyond the ends and
    // repeats (within 1e-10) do not cut, so no parameter gives one copy. Pieces have z 0, no bulges
    // and no widths. 3 with fewer than two vertices.
    Kcad::ErrorStatus getSplitCurves(const TbArray<double>& params, TbArray<void*>& curves) const override;
    // The split at the parameters of the points' nearest points on the polyline.
    Kcad::ErrorStatus getSplitCurves(const TbArray<TbGePoint3d>& points, TbArray<void*>& curves) const override;

    TbDbPolylineImp* polylineImp() const;
};

// The create function of the runtime class.
TbRxObject* makeTbDbPolyline();
