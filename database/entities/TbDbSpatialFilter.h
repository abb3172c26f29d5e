#pragma once

#include "database/core/TbDbObjectImp.h"
#include "database/entities/TbDbFilter.h"
#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGeMatrix3d.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeVector3d.h"

class KvFilter;

// Implementation of TbDbSpatialFilter: the clip boundary of a block reference in boundary
// coordinates, the two matrices that relate it to the reference, the front and back clips and the
// inverted flag. The normal, the origin and the enabled flag are stored and filed only.
class TbDbSpatialFilterImp : public TbDbObjectImp {
public:
    explicit TbDbSpatialFilterImp(TbDbObject* filter);
    ~TbDbSpatialFilterImp() override;

    virtual void setNormal(const TbGeVector3d& normal) { m_normal = normal; }
    virtual void setFrontClipEnabled(bool on) { m_frontClipEnabled = on; }
    virtual void setBackClipDistEnabled(bool on) { m_backClipEnabled = on; }
    virtual void setFrontClipDist(double distance) { m_frontClip = distance; }
    virtual void setBackClipDist(double distance) { m_backClip = distance; }
    virtual void setOrigin(TbGePoint3d origin) { m_origin = origin; }
    virtual void setEnable(bool on) { m_enabled = on; }
    virtual void setBoundary(const TbArray<TbGePoint2d>& points);
    virtual void setInverseblockmat(const TbGeMatrix3d& matrix) { m_inverseBlock = matrix; }
    virtual void setClipboundmat(const TbGeMatrix3d& matrix) { m_clipBound = matrix; }

    // The clip polygon: for exactly two points the four corners of their box, (min x, min y),
    // (min x, max y), (max x, max y), (max x, min y); otherwise the points as stored.
    TbArray<TbGePoint2d> polygon() const;
    // The clip test for toBlock (drawing into block coordinates) with the front and back clips: an
    // existing one is re-initialised in place and returned, otherwise a new one the caller owns.
    // Null, leaving existing alone, for fewer than two boundary points.
    KvFilter* CreateKvFilter(const TbGeMatrix3d& toBlock, KvFilter* existing = nullptr) const;

    TbGeMatrix3d m_inverseBlock;
    TbGeMatrix3d m_clipBound;
    TbGeVector3d m_normal { 0.0, 0.0, 0.0 };
    TbGePoint3d m_origin;
    double m_frontClip = 1e300;
    double m_backClip = 1e300;
    TbArray<TbGePoint2d> m_boundary;
    bool m_frontClipEnabled = false;
    bool m_backClipEnabled = false;
    bool m_enabled = true;
    bool m_inverted = false;
};

// The clip filter of a block reference, kept in the reference's extension dictionary under
// "ACAD_FILTER" / "SPATIAL": a 2D boundary polygon (two points: the rectangle they span) with the
// matrices from the clip's coordinates into the block's and into the boundary's.
class TbDbSpatialFilter : public TbDbFilter {
    TB_DECLARE_MEMBERS(TbDbSpatialFilter)

public:
    TbDbSpatialFilter();
    ~TbDbSpatialFilter() override;

    // The object's fields, normal, both clip flags and distances, origin, enabled, the counted
    // boundary, both matrices row by row and, from entity file version 8 on, the inverted flag.
    // Reading fails with 360 on a negative count; the points are read one by one.
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;

    TbGeVector3d normal() const;
    virtual Kcad::ErrorStatus setNormal(const TbGeVector3d& normal);
    bool frontClipEnabled() const;
    virtual Kcad::ErrorStatus setFrontClipEnabled(bool on);
    bool backClipDistEnabled() const;
    virtual Kcad::ErrorStatus setBackClipDistEnabled(bool on);
    double frontClipDist() const;
    virtual Kcad::ErrorStatus setFrontClipDist(double distance);
    double backClipDist() const;
    virtual Kcad::ErrorStatus setBackClipDist(double distance);
    TbGePoint3d origin() const;
    virtual Kcad::ErrorStatus setOrigin(TbGePoint3d origin);
    bool isEnabled() const;
    virtual Kcad::ErrorStatus setEnable(bool on);
    void boundary(TbArray<TbGePoint2d>& points) const;
    virtual Kcad::ErrorStatus setBoundary(const TbArray<TbGePoint2d>& points);
    TbGeMatrix3d inverseblockmat() const;
    virtual Kcad::ErrorStatus setInverseblockmat(const TbGeMatrix3d& matrix);
    TbGeMatrix3d clipboundmat() const;
    virtual Kcad::ErrorStatus setClipboundmat(const TbGeMatrix3d& matrix);
    bool isFilterInverted() const;
    void setFilterInverted(bool on);
    // The origin and every boundary point (as x, y, 0) transformed; normal and matrices stay.
    Kcad::ErrorStatus transformBy(const TbGeMatrix3d& transform);

    TbDbSpatialFilterImp* spatialFilterImp() const;
};

TbRxObject* makeTbDbSpatialFilter();
