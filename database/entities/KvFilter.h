#pragma once

#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGeMatrix3d.h"
#include "geometry/facade/TbGePoint2d.h"

#include <vector>

class TbDbEntity;
class TbDbSpatialFilterImp;

// The xclip boundary of a block reference while its block's entities are drawn: the clip box and the
// boundary (enlarged by a thousandth about its centre) in the clip frame, the block matrix that
// carries entity coordinates into that frame, the inverted flag, the spatial filter it was built from
// and the front and back clips. Entities are tested against the box only.
class KvFilter {
public:
    // Takes the box corners, the matrix, a copy of the boundary, the inverted flag and the spatial
    // filter that made it (borrowed). Front and back clips start off, at 0.001 and -0.001.
    KvFilter(TbGePoint2d boxMin, TbGePoint2d boxMax, const TbGeMatrix3d& blockMatrix,
        const TbArray<TbGePoint2d>& boundary, bool inverted, const TbDbSpatialFilterImp* source);
    virtual ~KvFilter();
    KvFilter(const KvFilter&) = delete;
    KvFilter& operator=(const KvFilter&) = delete;

    // Re-initialises the filter in place with the same arguments as the constructor; the previous
    // boundary is dropped, the front and back clips stay as they were.
    void Init(TbGePoint2d boxMin, TbGePoint2d boxMax, const TbGeMatrix3d& blockMatrix,
        const TbArray<TbGePoint2d>& boundary, bool inverted, const TbDbSpatialFilterImp* source);

    // A boundary of at least three points.
    bool isValid() const;
    // The front and back clips are only kept for the drawing of the reference; the filter's own
    // tests do not use them.
    void setFrontBackClip(bool frontOn, bool backOn, double frontDistance, double backDistance);
    void getFrontBackClip(bool& frontOn, bool& backOn, double& frontDistance, double& backDistance) const;
    const TbDbSpatialFilterImp* source() const { return m_pSource; }
    bool isInverted() const { return m_bInverted; }
    // Appends the boundary carried back out of the clip frame (by the inverse block matrix) to out,
    // closed by a copy of the array's first point unless its last point already equals it, then,
    // when box is set, the minimum and maximum corner of the mapped points' extents. False, with out
    // unchanged, for a filter that is not valid.
    bool initClipPoints(TbArray<TbGePoint2d>* out, bool box) const;
    // Whether the entity, carried by matrix into block coordinates and by the block matrix into the
    // clip frame, overlaps the clip box in x and y within 1e-6 (contained in it, without tolerance,
    // when contain is set). A line or a lightweight polyline is tested by the extents of its
    // transformed copy, any other entity by the box of its eight transformed extents corners.
    // Inverted filters keep every entity; an entity without extents is not kept.
    bool IsOverlap(TbDbEntity* entity, const TbGeMatrix3d& matrix, bool contain) const;

private:
    double m_dMinX;
    double m_dMinY;
    double m_dMaxX;
    double m_dMaxY;
    TbGeMatrix3d m_blockMatrix;
    std::vector<TbGePoint2d> m_boundary;
    bool m_bInverted;
    const TbDbSpatialFilterImp* m_pSource;
    bool m_frontClipOn = false;
    bool m_backClipOn = false;
    double m_frontClip = 0.001;
    double m_backClip = -0.001;
};
