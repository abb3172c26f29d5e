#pragma once

#include "database/entities/TbDbCurve.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"

#include <cstdint>
#include <vector>

class TbDbPolylineImp;

// The lightweight polyline ("LWPOLYLINE"): a chain of vertices, each with a bulge (the arc to the
// next vertex) and start and end widths, over its implementation TbDbPolylineImp.
//
// Entities also use it as a tool (a spline intersects, splits and measures itself through a
// polyline of its samples). Its elevation is only filed (each vertex keeps its z).
//
// It keeps a closed flag, a constant width and a type: type 0 is an ordinary lightweight polyline,
// type 2 one that stands for a 3D polyline (every vertex keeps its own z); other values are kept as
// they are.
//
// Vertex queries answer 24 (invalid index) for a vertex that does not exist, except getBulgeAt and
// getWidthsAt, which answer 3. Curve queries work in the XY plane, follow the arcs and answer 3 with
// fewer than two vertices or when the curve cannot answer; a straight segment spans 1 of the
// parameter, an arc its sweep in radians. Points and vectors they answer get x and y written (z 0
// for getPointAtParam and getPointAtDist).
class TbDbPolyline : public TbDbCurve {
    TB_DECLARE_MEMBERS(TbDbPolyline)

public:
    enum PolylineType : int8_t { kLightweightPoly = 0, k3dPoly = 2 };

    // No vertices, open, constant width 0, type 0; not in a database.
    TbDbPolyline();
    ~TbDbPolyline() override;

    unsigned numVerts() const;
    // Appends a vertex. A bulge within 1e-10 of 0 is stored as 0. Widths of exactly -1 stand for the
    // constant width when it is above 0 (a start width of -1 takes the end width of -1 along); a width
    // still negative becomes 0, and widths both within 1e-5 are dropped (0 and 0). Always 0.
    Kcad::ErrorStatus addVertexAt(
        const TbGePoint3d& point, double bulge = 0.0, double startWidth = -1.0, double endWidth = -1.0);
    // The same with z 0.
    Kcad::ErrorStatus addVertexAt(
        const TbGePoint2d& point, double bulge = 0.0, double startWidth = -1.0, double endWidth = -1.0);
    // Inserts the vertex so that it becomes vertex index (numVerts() appends); 24 beyond the end.
    Kcad::ErrorStatus addVertexAt(
        unsigned index, const TbGePoint3d& point, double bulge, double startWidth, double endWidth);
    Kcad::ErrorStatus addVertexAt(
        unsigned index, const TbGePoint2d& point, double bulge, double startWidth, double endWidth);
    Kcad::ErrorStatus getPointAt(unsigned index, TbGePoint3d& point) const;
    // x and y of the vertex; 24 and (0, 0) when it does not exist.
    Kcad::ErrorStatus getPointAt(unsigned index, TbGePoint2d& point) const;
    Kcad::ErrorStatus setPointAt(unsigned index, const TbGePoint3d& point);
    // x and y of the vertex, with z 0; 24 when it does not exist.
    Kcad::ErrorStatus setPointAt(unsigned index, const TbGePoint2d& point);
    // Removes the vertex; 24 when it does not exist.
    Kcad::ErrorStatus removeVertexAt(unsigned index);
    Kcad::ErrorStatus getBulgeAt(unsigned index, double& bulge) const;
    Kcad::ErrorStatus setBulgeAt(unsigned index, double bulge);
    Kcad::ErrorStatus getWidthsAt(unsigned index, double& startWidth, double& endWidth) const;
    // Rebuilds the vertex with its bulge and these widths as given (no -1 rule; negatives become 0);
    // 24 when it does not exist.
    Kcad::ErrorStatus setWidthsAt(unsigned index, double startWidth, double endWidth);
    // Multiplies every vertex width by factor and the constant width by it in float; 3 and no change
    // for a factor below 1e-7.
    Kcad::ErrorStatus sclaeWidth(double factor);

    void setClosed(bool closed);
    bool isClosed() const;
    // Stores the width (as a float) and rewrites every vertex: above 0 each vertex takes it as start
    // and end width, otherwise every vertex loses its widths. Always 0.
    Kcad::ErrorStatus setConstantWidth(double width);
    Kcad::ErrorStatus getConstantWidth(double& width) const;
    PolylineType getType() const;
    void setType(PolylineType type);
    // Appends every vertex's point, bulge, start and end width (0 when none) to the four vectors in
    // vertex order. Always true.
    bool getAllData(std::vector<TbGePoint3d>& points, std::vector<double>& bulges, std::vector<double>& startWidths,
        std::vector<double>& endWidths) const;

    Kcad::ErrorStatus getStartParam(double& param) const override;
    Kcad::ErrorStatus getEndParam(double& param) const override;
    Kcad::ErrorStatus getStartPoint(TbGePoint3d& point) const override;
    Kcad::ErrorStatus getEndPoint(TbGePoint3d& point) const override;
    Kcad::ErrorStatus getPointAtParam(double param, TbGePoint3d& point) const override;
    // 3 for a point farther than the point tolerance from the polyline.
    Kcad::ErrorStatus getParamAtPoint(const TbGePoint3d& point, double& param) const override;
    Kcad::ErrorStatus getDistAtParam(double param, double& dist) const override;
    Kcad::ErrorStatus getParamAtDist(double dist, double& param) const override;
    // The arc length from the start to the point's nearest point on the polyline.
    Kcad::ErrorStatus getDistAtPoint(const TbGePoint3d& point, double& dist) const override;
    Kcad::ErrorStatus getPointAtDist(double dist, TbGePoint3d& point) const override;
    Kcad::ErrorStatus getFirstDeriv(double param, TbGeVector3d& deriv) const override;
    Kcad::ErrorStatus getFirstDeriv(const TbGePoint3d& point, TbGeVector3d& deriv) const override;
    // x and y of the nearest point; with extend an open polyline runs on beyond its ends (straight
    // ends along their lines, arc ends round their circles). The z of closest stays.
    Kcad::ErrorStatus getClosestPointTo(
        const TbGePoint3d& given, TbGePoint3d& closest, bool extend = false) const override;
    using TbDbCurve::getClosestPointTo;
    // New polylines offset by dist toward side, without widths (a closed polyline gives closed
    // ones); the side is checked against the result and the other side taken when the offset went
    // the wrong way. 3 and nothing added when no offset can be made.
    Kcad::ErrorStatus getOffsetCurvesEx(double dist, TbArray<void*>& curves, TbGePoint3d side) const override;
    // New polylines between the parameters in ascending order, with their arcs and without widths;
    // 3 for a parameter off the polyline or with fewer than two vertices.
    Kcad::ErrorStatus getSplitCurves(const TbArray<double>& params, TbArray<void*>& curves) const override;
    // The split at the points' parameters; 3 for a point off the polyline.
    Kcad::ErrorStatus getSplitCurves(const TbArray<TbGePoint3d>& points, TbArray<void*>& curves) const override;

    // Every vertex point transformed; bulges and widths stay. 0.
    Kcad::ErrorStatus transformBy(const TbGeMatrix3d& transform) override;
    // The mirror image in the line through first and second (x and y): arcs keep their shape, z
    // values and widths stay. 3 with fewer than two vertices or equal points.
    Kcad::ErrorStatus Mirror(TbGePoint3d first, TbGePoint3d second) override;

    // The box of the vertices and arcs at z 0; with useCache a box kept from an earlier query (in
    // single precision) is answered. 3 with fewer than two vertices.
    Kcad::ErrorStatus getGeomExtents(TbDbExtents& box, bool useCache = false) const override;
    // The area enclosed; an open polyline is closed by the chord from its last point to its first.
    // 291 and 0 with fewer than two points.
    Kcad::ErrorStatus getArea(double& area) const override;
    // Points within the chord deviation approxEps: every vertex, arcs sampled between them; z 0.
    // 291 with fewer than two points; params is not filled.
    Kcad::ErrorStatus getSamplePoints(
        double approxEps, TbArray<TbGePoint3d>& points, TbArray<double>& params) const override;
    // New lines and arcs, one per segment, in the polyline's plane at z 0 without widths; the array
    // is emptied first. 3 when nothing was made.
    Kcad::ErrorStatus explode(TbArray<void*>& pieces) const override;
    // The vertices with the middle of each arc between them (none for the closing segment).
    Kcad::ErrorStatus getGripPoints(
        TbArray<TbGePoint3d>& points, TbArray<int>& osnapModes, TbArray<int>& geomIds) const override;
    // Moves the grip of the first index; nothing for an empty list or a zero offset. 0.
    Kcad::ErrorStatus moveGripPointsAt(const TbArray<int>& indices, const TbGeVector3d& offset) override;
    // End points: every vertex; midpoints: the middle of every segment; nearest: the point nearest
    // pickPoint; perpendicular: the foot of the perpendicular from lastPoint. Other modes add
    // nothing. 0.
    Kcad::ErrorStatus getOsnapPoints(TbDb::OsnapMode mode, int gsSelectionMark, const TbGePoint3d& pickPoint,
        const TbGePoint3d& lastPoint, const TbGeMatrix3d& viewTransform, TbArray<TbGePoint3d>& snapPoints,
        TbArray<int>& geomIds) const override;

    // The record: the curve's fields, then the closed flag, constant width, elevation, each vertex
    // as a kind byte (1 plain, 2 widths, 3 bulge, 4 both) with its values, a 0 byte, and the type
    // from entity file version 7 on.
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    // Draws through the draw's geometry (pline); a normal off the z axis draws through a geometry that
    // maps the polyline's plane into the world, which only the system's own drawing has (otherwise
    // nothing is drawn and false answered).
    bool worldDraw(TbGiWorldDraw* draw) override;
    // Every write drops the temporary curve and the kept extents.
    void modified(const TbDbObject* object) override;

    TbDbPolylineImp* polylineImp() const;

protected:
    // Over an implementation of a derived kind (which takes this polyline as its entity).
    explicit TbDbPolyline(TbDbPolylineImp* imp);
};

// The create function of the runtime class.
TbRxObject* makeTbDbPolyline();
