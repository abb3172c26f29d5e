#pragma once

#include "database/core/KcadErrorStatus.h"
#include "database/entities/TbDbEntityImp.h"
#include "geometry/facade/TbGeNurbCurve2d.h"

class TbGiGraphUnitBuilder;
class TbDbDwgFiler;
class TbGeMatrix3d;
class TbGiWorldDraw;

// The geometry of a spline: one planar NURBS curve with its optional fit data (fit points, fit
// tolerance, end tangents). A new spline has an empty curve.
class TbDbSplineImp : public TbDbEntityImp {
public:
    explicit TbDbSplineImp(TbDbEntity* entity);
    ~TbDbSplineImp() override;

    // The curve's record, shared with the spline edges of hatches: degree (Int8; 3 when unset),
    // rational and periodic flags, knot tolerance (1e-5 when unset), a real 0, then the counts
    // (Int16) and values of knots, control points (z 0) and weights, the fit points (none without fit
    // data), the fit tolerance (equalPoint, then equalVector), the tangents flag and the two tangents
    // (z 0).
    static Kcad::ErrorStatus StaticDwgOutFields(TbDbDwgFiler* filer, const TbGeNurbCurve2d* curve);
    // Reads that record into curve. Counts are read value by value (never sizing an allocation up
    // front): the first failed read ends it with its status, a negative count gives 360. With two or
    // more fit points the curve is refitted through them; otherwise it keeps the definition read.
    static Kcad::ErrorStatus StaticDwgInFields(TbDbDwgFiler* filer, TbGeNurbCurve2d* curve);

    // Draws the curve into the graph-unit builder with the display parameters current there:
    // discretised by the builder's step, mapped through the XY part of matrix when one is given, as
    // one polyline. False without a builder or when the draw's geometry is not the graph-unit
    // geometry.
    bool ImpWorldDraw(TbGiWorldDraw* draw, TbGiGraphUnitBuilder* builder, const TbGeMatrix3d* matrix) const;

    TbGeNurbCurve2d m_curve;
};
