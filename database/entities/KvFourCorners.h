#pragma once

#include "database/core/KcadErrorStatus.h"
#include "geometry/facade/TbGePoint3d.h"

class TbDbDwgFiler;
class TbDbExtents;
class TbGeMatrix3d;
class TbGiWorldDraw;

// The four corners of a solid or a trace, with what both kinds do alike: indexed access, extents,
// transform, filing and drawing as one filled polygon in a given corner order.
class KvFourCorners {
public:
    KvFourCorners() = default;
    KvFourCorners(const TbGePoint3d& p0, const TbGePoint3d& p1, const TbGePoint3d& p2, const TbGePoint3d& p3);

    // Indices 0 to 3: 0; a larger index answers 3 and leaves the point (or the corners) alone.
    Kcad::ErrorStatus getPointAt(unsigned short index, TbGePoint3d& point) const;
    Kcad::ErrorStatus setPointAt(unsigned short index, const TbGePoint3d& point);
    // The box of the four corners, z included.
    void getExtents(TbDbExtents& box) const;
    void transformBy(const TbGeMatrix3d& transform);
    // The four corners in order, each a point of the filer; the first failure's status.
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const;
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer);
    // One filled polygon through the corners of the order (x and y only) on the system's own world
    // geometry; false, drawing nothing, on any other geometry.
    bool draw(TbGiWorldDraw* draw, const int (&order)[4]) const;

    TbGePoint3d m_corners[4];
};
