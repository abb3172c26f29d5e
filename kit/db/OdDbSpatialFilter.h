#pragma once

#include "kit/db/OdDbFilter.h"
#include "kit/gi/OdGiClipBoundary.h"

#include <vector>

// The clip of a block reference: a closed boundary in the plane of the clip (a normal and an origin),
// optional front and back clip planes, and the transforms between clip space and the block. A clip
// distance of 1e300 or more stands for no clip plane.
class OdDbSpatialFilter : public OdDbFilter {
    KV_RX_DECLARE_MEMBERS(OdDbSpatialFilter)

public:
    static constexpr double kNoClipPlane = 1e300;

    OdString filterKey() const override { return OdString(L"SPATIAL"); }

    void setDefinition(const OdGiClipBoundary& boundary, bool enabled = true);
    // The clip as a boundary record; the draw-boundary flag carries enabled.
    void getDefinition(OdGiClipBoundary& boundary, bool& enabled, bool ignoredFlag = false) const;
    // A boundary of points in the plane that xform maps from clip space into the block: the normal
    // is the mapped z axis, the origin the mapped origin; the distances are along the normal (1e300
    // or more: no plane). Fewer than two points throw OdError(eInvalidInput).
    void setDefinition(
        const OdGePoint2dArray& points, const OdGeMatrix3d& xform, double frontClip, double backClip, bool enabled);

    void boundary(OdGePoint2dArray& points) const;
    void setBoundary(const OdGePoint2dArray& points);
    OdGeVector3d normal() const { return m_normal; }
    void setNormal(const OdGeVector3d& normal) { m_normal = normal; }
    OdGePoint3d origin() const { return m_origin; }
    void setOrigin(const OdGePoint3d& origin) { m_origin = origin; }
    bool frontClipEnabled() const { return m_frontClipOn; }
    void setFrontClipEnabled(bool on) { m_frontClipOn = on; }
    double frontClipDist() const { return m_frontClip; }
    void setFrontClipDist(double distance) { m_frontClip = distance; }
    bool backClipDistEnabled() const { return m_backClipOn; }
    void setBackClipDistEnabled(bool on) { m_backClipOn = on; }
    double backClipDist() const { return m_backClip; }
    void setBackClipDist(double distance) { m_backClip = distance; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isFilterInverted() const { return m_inverted; }
    void setFilterInverted(bool inverted) { m_inverted = inverted; }
    // The inverse of the block reference's transform when the clip was made, and the transform from
    // the block into clip space.
    OdGeMatrix3d inverseBlockTransform() const { return m_inverseBlock; }
    void setInverseBlockTransform(const OdGeMatrix3d& transform) { m_inverseBlock = transform; }
    OdGeMatrix3d clipSpaceTransform() const { return m_toClipSpace; }
    void setClipSpaceTransform(const OdGeMatrix3d& transform) { m_toClipSpace = transform; }

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The groups of the AcDbSpatialFilter subclass between its boundary and its matrices.
    static std::span<const OdDbDxfField<OdDbSpatialFilter>> dxfFields();
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbSpatialFilter() = default;

private:
    std::vector<OdGePoint2d> m_points;
    OdGeVector3d m_normal { 0.0, 0.0, 1.0 };
    OdGePoint3d m_origin;
    OdGeMatrix3d m_inverseBlock;
    OdGeMatrix3d m_toClipSpace;
    double m_frontClip = 0.0;
    double m_backClip = 0.0;
    bool m_frontClipOn = false;
    bool m_backClipOn = false;
    bool m_enabled = true;
    bool m_inverted = false;
};

typedef OdSmartPtr<OdDbSpatialFilter> OdDbSpatialFilterPtr;
