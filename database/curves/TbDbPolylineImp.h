#pragma once

#include "database/core/KcadErrorStatus.h"
#include "database/core/TbDb.h"
#include "database/entities/TbDbEntityImp.h"
#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"

#include <vector>

class GraphUnitOpt;
class TbDbDwgFiler;
class TbDbLine;
class TbGeCircArc2d;
class TbGeMatrix3d;
class TbGiWorldDraw;

// The vertices of a lightweight polyline and its intersection routines. Segments run from vertex i
// to vertex i + 1 and are all taken as straight (see TbDbPolyline); the first and the last segment
// are its end segments. Intersection points are appended as (x, y, 0); each routine answers 0 when it
// appended a point, else 3 (also with fewer than two vertices).
//
// Modes are TbDb::Intersect (this polyline is "this", the line, arc or other polyline the
// argument). Extension bits: 1 this polyline's start may be extended, 2 its end, 4 the argument's
// start, 8 its end; only end segments extend, and only beyond the polyline's own ends.
class TbDbPolylineImp : public TbDbEntityImp {
public:
    struct stuVertex {
        TbGePoint3d point;
        double bulge = 0.0;
        double startWidth = 0.0;
        double endWidth = 0.0;
    };

    explicit TbDbPolylineImp(TbDbEntity* entity);
    ~TbDbPolylineImp() override;

    // With a line; self when the line is a segment of this polyline (then a segment sharing an end
    // with the line is skipped). The line's ends are open (extendable) as the two flags say.
    Kcad::ErrorStatus intersectWith(const TbDbLine* line, TbDb::Intersect mode, TbArray<TbGePoint3d>& points, int, int,
        bool self, bool lineStartOpen, bool lineEndOpen, int extendBits) const;
    // With a 2D circular arc, which extended is its full circle when arcOpen; self when the arc is
    // part of this polyline (then points at an end of both are dropped).
    Kcad::ErrorStatus intersectWith(TbGeCircArc2d& arc, TbDb::Intersect mode, TbArray<TbGePoint3d>& points, int, int,
        bool self, bool arcOpen, int extendBits) const;
    // With another polyline (or this one): each segment of this one, as a line whose outer ends are
    // open, against the other with mode and bits reversed.
    Kcad::ErrorStatus intersectWith(const TbDbPolylineImp* other, TbDb::Intersect mode, TbArray<TbGePoint3d>& points,
        int, int, int extendBits) const;

    // Whether a point found on the infinite line through start and end counts: on the segment (ties
    // within 1e-10), or beyond an end the extension bits open (bits 1 and 2 forThis, else 4 and 8):
    // either end when both bits are set and the segment is both first and last, the start when it is
    // first, the end when it is last.
    static bool IsAddIntersectPoint(bool isFirst, bool isLast, const TbGePoint2d& point, const TbGePoint2d& start,
        const TbGePoint2d& end, int extendBits, bool forThis);

    // A vertex record: a bulge within 1e-10 of 0 is 0, widths both within 1e-5 are none, negative
    // widths are 0.
    static stuVertex CreateData(const TbGePoint3d& point, double bulge, double startWidth, double endWidth);
    // The -1 rule of the vertex operations: widths of exactly -1 take the constant width above 0.
    void ResolveWidths(double& startWidth, double& endWidth) const;

    // Draws the polyline into the builder with the display parameters current there, through the
    // matrix when given: its vertices as one polyline (closed back to the first vertex when the
    // polyline is closed), every segment straight; widths are not drawn. flag, uniformScale and
    // scale are not used yet. True.
    bool ImpWorldDraw(TbGiWorldDraw* draw, GraphUnitOpt* builder, bool flag, const TbGeMatrix3d* matrix,
        bool uniformScale, double scale) const;

    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const;
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer);

    std::vector<stuVertex> m_vertices;
    float m_constantWidth = 0.0f;
    float m_elevation = 0.0f;
    int8_t m_type = 0;
};
