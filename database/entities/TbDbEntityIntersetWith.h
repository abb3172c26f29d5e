#pragma once

#include "database/core/KcadErrorStatus.h"
#include "database/core/TbDb.h"
#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGePoint3d.h"

class TbDbArc;
class TbDbCircle;
class TbDbEntity;
class TbDbLine;

// Where two entities meet: the pairs of lines, arcs, circles and lightweight polylines (by exact
// class). A pair with a polyline goes to the polyline's own routines; a pair whose first entity is of
// one of these classes but that it does not handle is asked of the other entity with the roles
// swapped (through its intersectWith, so an override applies); any other first entity answers 3.
//
// Points are appended to the caller's array. Every pair but line-line works in the XY plane and
// gives points with z 0; the line-line crossing carries z as the line tool gives it.
//
// Types: 0 both bounded, 1 this extended, 2 the argument extended, 3 both. Extending a line makes it
// infinite (its extension bits say which ends may run on), an arc its full circle; circles and
// polylines extend as their own rules say. Extension bits: 1 and 2 the start and end of the first
// entity, 4 and 8 those of the second.
class TbDbEntityIntersetWith {
public:
    // The length by which a line segment is lengthened at each end before it meets a circle or an
    // arc (1e-7).
    static double s_dIntersectTol;
    // The angle by which an arc is widened at each end before it meets anything (1e-7).
    static double s_dAngIntersectTol;

    // 0 when the pair is handled and the geometry answered (a circle or arc pair that finds no point
    // answers 3, as does a line with a line), 3 otherwise.
    static Kcad::ErrorStatus intersectWith(const TbDbEntity* a, const TbDbEntity* b, TbDb::Intersect type,
        TbArray<TbGePoint3d>& points, int aMarker, int bMarker, int flags);
    // The line first: its type bit 2 is dropped (a circle does not extend). With type 0 the segment
    // lengthened by s_dIntersectTol; with 1 its infinite line, keeping the points its extension bits
    // allow (3 when none is kept).
    static Kcad::ErrorStatus intersectWith(
        const TbDbLine* line, const TbDbCircle* circle, TbDb::Intersect type, TbArray<TbGePoint3d>& points, int flags);
    // The line first: with type 0 and 1 as for a circle, with the arc widened by s_dAngIntersectTol;
    // with 2 and 3 the arc counts as its full circle.
    static Kcad::ErrorStatus intersectWith(
        const TbDbLine* line, const TbDbArc* arc, TbDb::Intersect type, TbArray<TbGePoint3d>& points, int flags);
};
