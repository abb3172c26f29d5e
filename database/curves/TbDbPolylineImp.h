#pragma once

#include "database/core/KcadErrorStatus.h"
#include "database/core/TbDb.h"
#include "database/entities/TbDbEntityImp.h"
#include "database/entities/TbDbEntityImpExtentsCache.h"
#include "database/gi/TbGiGraphUnitBuilder.h"
#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeKnotVector.h"

#include <cstdint>
#include <memory>
#include <vector>

class TbDbDwgFiler;
class TbDbExtents;
class TbDbLine;
class TbGeCircArc2d;
class TbGeMatrix2d;
class TbGeMatrix3d;
class TbGePolyline2d;
class TbGiWorldDraw;
namespace Kv {
struct stuComplexLineTypeUnit;
}

// The vertices of a lightweight polyline, its geometry and its intersection routines. The curve
// queries go through a temporary 2D curve of the curve library that follows the arcs; the
// intersection routines take segments from vertex i to vertex i + 1 as straight, the first and the
// last segment being its end segments. Intersection points are appended as (x, y, 0); each routine answers 0 when it
// appended a point, else 3 (also with fewer than two vertices).
//
// Modes are TbDb::Intersect (this polyline is "this", the line, arc or other polyline the
// argument). Extension bits: 1 this polyline's start may be extended, 2 its end, 4 the argument's
// start, 8 its end; only end segments extend, and only beyond the polyline's own ends.
//
// The vertices are kept in order in one vector, so indexed access takes constant time. Each record
// has a kind that says which values it carries: 1 the point only, 2 the point and the two widths,
// 3 the point and the bulge, 4 all of them. Values a kind does not carry read as 0.
//
// A change (modified, or the vertices freed) drops the polyline's temporary 2D curve from the side
// tables and forgets the kept extents, so the next query recomputes both.
class TbDbPolylineImp : public TbDbEntityImp, public TbDbEntityImpExtentsCache {
public:
    struct stuPoint {
        int8_t kind = kPoint;
        TbGePoint3d point;
        double bulge = 0.0;
        double startWidth = 0.0;
        double endWidth = 0.0;

        bool hasBulge() const { return kind == kBulgePoint || kind == kBulgeWidthPoint; }
        bool hasWidths() const { return kind == kWidthPoint || kind == kBulgeWidthPoint; }
    };
    enum : int8_t { kPoint = 1, kWidthPoint = 2, kBulgePoint = 3, kBulgeWidthPoint = 4 };

    explicit TbDbPolylineImp(TbDbEntity* entity);
    // Frees the vertices (and with them the temporary curve).
    ~TbDbPolylineImp() override;

    // A record of the kind its values call for: a bulge within 1e-10 of 0 is none, widths are kept
    // only when one of them is above 1e-5, and negative widths become 0.
    static stuPoint CreateData(const TbGePoint3d& point, double bulge, double startWidth, double endWidth);
    // A new copy of the record, of the same kind; null for null. The caller frees it with FreeData.
    static stuPoint* CopyData(const stuPoint* record);
    // Frees a record made by CopyData and nulls the pointer.
    static void FreeData(stuPoint*& record);
    // Frees every vertex and invalidates the caches.
    void FreeAllData();
    // Record index, or null when there is none.
    stuPoint* GetData(unsigned index);
    const stuPoint* GetData(unsigned index) const;
    // The last record, or null for no vertices.
    stuPoint* GetEndData();
    // Record index and its predecessor (null for the first); null and null when there is no record index.
    stuPoint* GetDataEx(unsigned index, stuPoint*& previous);
    // The -1 rule of the vertex operations: widths of exactly -1 take the constant width above 0.
    void ResolveWidths(double& startWidth, double& endWidth) const;

    // The elevation, kept as a float.
    double elevation() const { return m_elevation; }
    void setElevation(double elevation) { m_elevation = static_cast<float>(elevation); }
    int8_t getType() const { return m_type; }
    void setType(int8_t type) { m_type = type; }

    // The polyline changed: its temporary curve is dropped and its kept extents forgotten.
    void modified();

    // ---- Geometry in the polyline's own plane (x and y of the vertices; results at z 0) ----

    // The point list of the curve: each vertex with the bulge of its segment (0 for a straight one,
    // one whose next vertex lies on it within 1e-10, and the last vertex of an open polyline), a closed
    // polyline's first vertex once more at the end. A point equal to the last one (within
    // pointTolerance above 1e-8, else 1e-7) is not repeated: the last bulge becomes its bulge. With
    // arcTolerance above 1e-7, an arc that turns by less than it becomes straight. False, nothing
    // added, with fewer than two vertices; else whether more than one point came out.
    bool GetData(TbArray<TbGePoint2d>& points, TbGeKnotVector& bulges, double arcTolerance = 0.0,
        double pointTolerance = 0.0) const;
    static void GetData_AddPoint(TbArray<TbGePoint2d>& points, TbGeKnotVector& bulges, const TbGePoint2d& point,
        double bulge, double pointTolerance);
    // The arc's start and end as absolute counter-clockwise angles, each brought into [0, 2pi].
    static void GetArcCcwAngles(const TbGeCircArc2d& arc, double& from, double& to);
    // The difference of those two angles: the sweep, or its complement for an arc passing angle 0.
    static double GetArcBlueAngle(const TbGeCircArc2d& arc);
    // The number of segments: one per vertex when closed (the last runs back to the first), else one
    // fewer; 0 with fewer than two vertices.
    size_t numSegments() const;
    // The arc of segment i (from vertex i to the next one) when it has a bulge and its ends differ in
    // x or y by more than 1e-10; false for a straight segment.
    bool GetSegmentArc(size_t i, TbGeCircArc2d& arc) const;

    // The box of the vertices and arcs; 3 with fewer than two vertices.
    Kcad::ErrorStatus getGeomExtents(TbDbExtents& box) const;
    // Points along the polyline within the chord deviation approx (arcs sampled, straight segments
    // by their vertices); 291 with fewer than two points. params is not filled.
    Kcad::ErrorStatus getSamplePoints(double approx, TbArray<TbGePoint3d>& points, TbArray<double>& params) const;
    // The enclosed area, an open polyline closed by the chord from its last point back to its first;
    // 291 (area 0) with fewer than two points.
    Kcad::ErrorStatus getArea(double& area) const;
    // One new line or arc per segment (a bulged segment whose ends coincide is a line), after the
    // array is emptied; 3 with none.
    Kcad::ErrorStatus explode(TbArray<void*>& entities) const;
    // The first vertex, then for each following vertex the middle of the arc that reaches it (when
    // there is one) and the vertex. Nothing with fewer than two vertices.
    Kcad::ErrorStatus getGripPoints(TbArray<TbGePoint3d>& points) const;
    // Moves the grip of the first index by the offset's x and y. An arc's middle grip reshapes that
    // arc through its moved middle; a vertex takes the arcs that meet it along through their middles.
    Kcad::ErrorStatus moveGripPointsAt(const TbArray<int>& indices, const TbGeVector3d& offset);
    // Reflects the vertices in the line through a and b (in x and y), turning every arc; 3 with
    // fewer than two vertices or equal points.
    Kcad::ErrorStatus Mirror(const TbGePoint3d& a, const TbGePoint3d& b);
    // Snap points: the vertices (end points), the middles of the segments (midpoints), the nearest
    // point to pick (nearest) and the foot of the perpendicular from last (perpendicular).
    Kcad::ErrorStatus getOsnapPoints(
        int mode, const TbGePoint3d& pick, const TbGePoint3d& last, TbArray<TbGePoint3d>& points) const;

    // ---- The polyline as a curve ----

    // The curve of the point list (GetData with the two tolerances), its points in reverse order with
    // reverse (each bulge negated and moved to the point before). With extend an open polyline's ends
    // run on: a straight end 1e10 along its line, an arc end round its whole circle. With every
    // argument at its default the curve is the cached one, built on first use and dropped by the
    // next change; otherwise it is built into own for this call only. Null with fewer than two points.
    const TbGePolyline2d* GetTempTbGeObject(std::unique_ptr<TbGePolyline2d>& own, bool extend = false,
        double arcTolerance = 0.0, double pointTolerance = 0.0, bool reverse = false) const;
    // The parameter of a point on the default curve; false when the curve cannot be built or the
    // point lies farther than the point tolerance from it.
    bool paramAtPoint(const TbGePoint3d& point, double& param) const;
    // The nearest of the curve's closest point (the curve extended with extend) and the vertices,
    // by distance to p; x and y written, the z of result kept. 3 without a candidate.
    Kcad::ErrorStatus getClosestPointTo(const TbGePoint3d& p, TbGePoint3d& result, bool extend) const;
    // One try at the offset: the curve for (arcTolerance, pointTolerance, reverse) offset by distance
    // toward side (the other side with otherSide); each piece appended to curves as a new polyline.
    // 0 when curves is not empty afterwards, else 3.
    virtual Kcad::ErrorStatus getOffsetCurvesExHelp(double distance, TbArray<void*>& curves, const TbGePoint3d& side,
        bool otherSide, double arcTolerance, double pointTolerance, bool reverse) const;
    // The offset: the exact curve first, then a curve with flat arcs straightened and near points
    // merged, then both reversed; 3 when all four fail. With keepZ the new vertices take this
    // polyline's z (the common z, or the z interpolated at their nearest point).
    Kcad::ErrorStatus getOffsetCurvesEx(
        double distance, TbArray<void*>& curves, const TbGePoint3d& side, bool otherSide, bool keepZ) const;
    // New polylines between the parameters (or at the points' parameters), without widths; with
    // keepZ every vertex takes calcZValue at it. 3 when the curve library fails or nothing came out.
    Kcad::ErrorStatus getSplitCurves(const TbArray<double>& params, TbArray<void*>& curves, bool keepZ) const;
    Kcad::ErrorStatus getSplitCurves(const TbArray<TbGePoint3d>& points, TbArray<void*>& curves, bool keepZ) const;
    // The z at the foot of p, interpolated by arc length between the vertices around it; the
    // elevation when the foot cannot be found.
    double calcZValue(const TbGePoint3d& p) const;

    // Intersections work segment by segment, the closing one last for a closed polyline, each taken
    // extended or not by the requested mode and the extension bits (1 this start, 2 this end, 4 and
    // 8 the argument's); points come after the caller's as (x, y, 0), a crossing at the vertex two
    // segments share once; 0 when any was found, else 3.
    //
    // With a line; self when the line is a segment of this polyline (then a straight segment sharing
    // an end with the line is skipped, and a point at an end of both dropped). The line's ends are
    // open (extendable) as the two flags say. An arc segment whose intersection with the line fails
    // is taken as its chord when it spans under a degree, or for a flat arc (|bulge| below 0.01)
    // through its circle, keeping the points within 1e-6 of the arc.
    Kcad::ErrorStatus intersectWith(const TbDbLine* line, TbDb::Intersect mode, TbArray<TbGePoint3d>& points, int, int,
        bool self, bool lineStartOpen, bool lineEndOpen, int extendBits) const;
    // With a 2D circular arc, which extended is its full circle when arcOpen; self when the arc is
    // part of this polyline (then points at an end of both are dropped).
    Kcad::ErrorStatus intersectWith(TbGeCircArc2d& arc, TbDb::Intersect mode, TbArray<TbGePoint3d>& points, int, int,
        bool self, bool arcOpen, int extendBits) const;
    // With another polyline (or this one): each segment of this one, as a line whose outer ends are
    // open or as its widened arc, against the other with mode and bits reversed; a crossing found
    // twice (a polyline crossing itself) is reported once.
    Kcad::ErrorStatus intersectWith(const TbDbPolylineImp* other, TbDb::Intersect mode, TbArray<TbGePoint3d>& points,
        int, int, int extendBits) const;

    // Whether a point found on the infinite line through start and end counts: on the segment (ties
    // within 1e-10), or beyond an end the extension bits open (bits 1 and 2 forThis, else 4 and 8):
    // either end when both bits are set and the segment is both first and last, the start when it is
    // first, the end when it is last.
    static bool IsAddIntersectPoint(bool isFirst, bool isLast, const TbGePoint2d& point, const TbGePoint2d& start,
        const TbGePoint2d& end, int extendBits, bool forThis);
    // The same with points in space, by their x and y.
    static bool IsAddIntersectPoint(bool isFirst, bool isLast, const TbGePoint3d& point, const TbGePoint3d& start,
        const TbGePoint3d& end, int extendBits, bool forThis);
    // The arc from start to end with the bulge, counter-clockwise from the x axis and widened at both
    // ends by the entity service's angle tolerance.
    static TbGeCircArc2d GetIntersetArc(const TbGePoint2d& start, const TbGePoint2d& end, double bulge);
    // Whether the point is a or b (within the geometry tolerance).
    static bool IsAtVertex(const TbGePoint2d& point, const TbGePoint2d& a, const TbGePoint2d& b);

    // ---- Drawing ----

    // Draws the polyline into the builder, through the matrix when given (the geometry of an entity
    // coordinate system passes its matrix, whether it scales uniformly, and its scale): runs of plain
    // segments as one line strip (3D points with each vertex's z in 3D mode), arcs through the arc
    // primitive, wide segments as filled outlines mitred against their wide neighbours, wide arcs as
    // filled strips, and wide segments of a dashed linetype as one filled piece per dash. While a
    // regeneration counts, wide segments beyond its budget draw as plain lines and arcs. Nothing with
    // fewer than two vertices. True.
    bool ImpWorldDraw(TbGiWorldDraw* draw, TbGiGraphUnitBuilder* builder, bool flag, const TbGeMatrix3d* matrix,
        bool uniformScale, double scale) const;
    // The same drawing in 3D mode whatever the engine's mode.
    bool ImpWorldDraw3D(TbGiWorldDraw* draw, TbGiGraphUnitBuilder* builder, bool flag, const TbGeMatrix3d* matrix,
        bool uniformScale, double scale) const;

    // The filled outline of the wide straight segment from record to next: its left edge then its
    // right edge backwards, each end square or mitred against the wide segment before (previous, the
    // vertex before record) or after (next to afterNext); a turn of less than 0.262 or a straight
    // run (within 0.052) ends square. Through the matrix's plane part when given; width is the larger
    // width (times scale with a matrix), min and max the outline's box, start and end the segment's
    // ends. False for a segment of no length or an outline of two points.
    static bool CreateWidthLineFillData(const stuPoint& record, const stuPoint& next, const stuPoint* previous,
        const stuPoint* afterNext, std::vector<TbGePoint2d>& outline, double& width, TbGePoint2d& min, TbGePoint2d& max,
        double scale, TbGePoint2d& start, TbGePoint2d& end, const TbGeMatrix3d* matrix);
    // The filled strip of a wide arc, its half-widths going from startWidth / 2 to endWidth / 2 along
    // the arc (the inner side held at the centre); a strip that reaches the centre at both ends starts
    // at the centre. False for a zero radius or fewer than three points.
    static bool CreateWidthArcFillData(const TbGeCircArc2d& arc, double startWidth, double endWidth, double approxEps,
        TbGePoint2d& min, TbGePoint2d& max, std::vector<TbGePoint2d>& outline, const TbGeMatrix2d* matrix);
    // One filled quadrilateral per dash of the wide segment from start to end, between its (tapered)
    // edges. False for a segment of no length or when no dash results.
    static bool CreateWidthDashedLineFillData(TbGePoint2d start, TbGePoint2d end, const std::vector<double>& dashes,
        const std::vector<Kv::stuComplexLineTypeUnit>& complexUnits, TbGiGraphUnitBuilder* builder,
        std::vector<TbGiGraphUnitBuilder::stuPlDashedFillUnit>& units, TbGePoint2d& min, double startWidth,
        double endWidth, TbGePoint2d& max, Kv::stuUnitDoubleArray*& dashArray, const TbGeMatrix2d* matrix);
    // The same along a wide arc, the pattern carried from chord to chord of its samples.
    static bool CreateWidthDashedArcFillData(const TbGeCircArc2d& arc, double startWidth, double endWidth,
        double approxEps, const std::vector<double>& dashes,
        const std::vector<Kv::stuComplexLineTypeUnit>& complexUnits, TbGiGraphUnitBuilder* builder, TbGePoint2d& min,
        TbGePoint2d& max, std::vector<TbGiGraphUnitBuilder::stuPlDashedFillUnit>& units,
        Kv::stuUnitDoubleArray*& dashArray, const TbGeMatrix2d* matrix);

    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const;
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer);

    std::vector<stuPoint> m_vertices;

private:
    // One segment as the intersections see it: its ends in XY, whether it is an arc (and its bulge),
    // and whether it is the first or the last segment of an open polyline.
    struct Segment {
        TbGePoint2d start;
        TbGePoint2d end;
        double bulge = 0.0;
        bool arc = false;
        bool first = false;
        bool last = false;
    };
    Segment GetIntersectSegment(size_t i, size_t segments) const;

public:
    float m_constantWidth = 0.0f;
    float m_elevation = 0.0f;
    int8_t m_type = 0;
};
