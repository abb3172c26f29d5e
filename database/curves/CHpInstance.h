#pragma once

#include "curvelib/KvSxXz.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGeVector2d.h"

class CHpFillLineVector;

// One line of a family of hatch pattern lines. Its values are the parameters, along the direction
// from its reference point, where the boundary crosses it; once sorted, the stretch between
// parameters 2k and 2k + 1 lies inside the boundary (drawn), the one between 2k + 1 and 2k + 2
// outside or in an island.
class CHpInstance : public KvSxXz {
public:
    CHpInstance() = default;

    // The reference point with its projections on the normal and on the direction.
    void Set(const TbGePoint2d& point, const TbGeVector2d& direction, const TbGeVector2d& normal);
    // Adds a parameter in sorted order; false when the list cannot take it.
    bool Insert(double t);
    // Adds the crossing of the boundary segment p0-p1 (with projections h0, h1 on the normal) with
    // this line to the parameters, unsorted. An end exactly on the line counts as lying below it
    // (-tolerance). True also when the segment does not cross; false when the list cannot grow.
    bool Intersect(const TbGeVector2d& direction, const TbGePoint2d& p0, double h0, const TbGePoint2d& p1, double h1,
        double tolerance);
    // Appends the piece of the line between the two parameters to the sink; false when it is full.
    bool AddSegment(const TbGeVector2d& direction, double from, double to);
    // Subtracts the stretch that the rectangle corners[0..4] (projections on the normal given)
    // covers on this line from its drawn stretches. 0, or the failing list operation's status.
    long ClipAwayBlock(const TbGeVector2d& direction, const TbGePoint2d* corners, const double* projections,
        double tolerance);

    // The parameter of the point on this line where it meets p0-p1 (the ends' offsets from the line
    // being d0 and d1 of opposite sides).
    double CrossingParameter(
        const TbGeVector2d& direction, const TbGePoint2d& p0, double d0, const TbGePoint2d& p1, double d1) const;

    TbGePoint2d m_point;
    double m_normalProjection = 0.0;
    double m_directionProjection = 0.0;
    int m_cursor = 0;
    CHpFillLineVector* m_sink = nullptr;
};
