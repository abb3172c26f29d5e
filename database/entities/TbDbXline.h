#pragma once

#include "database/entities/TbDbCurve.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeVector3d.h"

class TbDbLine;

// A construction line ("XLINE"): a line without ends through a base point along a direction. The
// direction is kept exactly as given (never normalised), and every length below is in units of it.
//
// Curve queries are answered by a temporary line from base - 10^6 direction to base + 10^6
// direction that stands for the unbounded line; so parameters, distances and split pieces are
// those of that segment. The construction line has no extents, grips, snaps, mirror or explode of
// its own (the base answers), and draws only through the xline primitive, which shows nothing.
class TbDbXline : public TbDbCurve {
    TB_DECLARE_MEMBERS(TbDbXline)

public:
    TbDbXline();
    ~TbDbXline() override;

    TbGePoint3d basePoint() const;
    Kcad::ErrorStatus setBasePoint(const TbGePoint3d& point);
    TbGeVector3d unitDir() const;
    // Stored as given, not normalised.
    Kcad::ErrorStatus setUnitDir(const TbGeVector3d& direction);

    // The temporary line that stands for the construction line; the caller owns it.
    TbDbLine* getTmpLine() const;

    // The common entity fields, then the base point and the direction.
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;
    // The xline primitive through the base point and base + 100 direction; true.
    bool worldDraw(TbGiWorldDraw* draw) override;
    // The temporary line's intersections, always with both operands free to extend at both ends
    // (flags 15) whatever the caller passed.
    Kcad::ErrorStatus intersectWith(const TbDbEntity* other, TbDb::Intersect type, TbArray<TbGePoint3d>& points,
        int thisMarker = 0, int otherMarker = 0, int flags = 0) const override;
    using TbDbCurve::intersectWith;
    // Base point and base + 100 direction transformed; the direction is their difference / 100,
    // so a scale stays in its length. 0.
    Kcad::ErrorStatus transformBy(const TbGeMatrix3d& transform) override;

    Kcad::ErrorStatus getStartParam(double& param) const override;
    Kcad::ErrorStatus getEndParam(double& param) const override;
    Kcad::ErrorStatus getStartPoint(TbGePoint3d& point) const override;
    Kcad::ErrorStatus getEndPoint(TbGePoint3d& point) const override;
    Kcad::ErrorStatus getPointAtParam(double param, TbGePoint3d& point) const override;
    Kcad::ErrorStatus getParamAtPoint(const TbGePoint3d& point, double& param) const override;
    Kcad::ErrorStatus getDistAtParam(double param, double& dist) const override;
    Kcad::ErrorStatus getParamAtDist(double dist, double& param) const override;
    Kcad::ErrorStatus getDistAtPoint(const TbGePoint3d& point, double& dist) const override;
    Kcad::ErrorStatus getPointAtDist(double dist, TbGePoint3d& point) const override;
    Kcad::ErrorStatus getFirstDeriv(double param, TbGeVector3d& deriv) const override;
    Kcad::ErrorStatus getFirstDeriv(const TbGePoint3d& point, TbGeVector3d& deriv) const override;
    Kcad::ErrorStatus getClosestPointTo(
        const TbGePoint3d& given, TbGePoint3d& closest, bool extend = false) const override;
    using TbDbCurve::getClosestPointTo;
    // A new construction line through the start of the offset of the segment base to base + 100
    // direction, with that offset's unit direction; 3 and nothing when no offset comes out.
    Kcad::ErrorStatus getOffsetCurvesEx(double dist, TbArray<void*>& curves, TbGePoint3d side) const override;
    // Pieces of the temporary line (new lines).
    Kcad::ErrorStatus getSplitCurves(const TbArray<double>& params, TbArray<void*>& curves) const override;
    Kcad::ErrorStatus getSplitCurves(const TbArray<TbGePoint3d>& points, TbArray<void*>& curves) const override;

private:
    TbGePoint3d m_basePoint;
    TbGeVector3d m_unitDir { 1, 0, 0 };
};

// The create function of the runtime class.
TbRxObject* makeTbDbXline();
