#pragma once

#include "database/gi/KvTDashedLine.h"
#include "database/gi/stuComplexLineTypeUnit.h"
#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"

#include <cstdint>
#include <functional>
#include <vector>

class TbGeCircArc2d;
class TbGeEllipArc2d;
class TbGeMatrix2d;
class TbGeMatrix3d;
class TbGeNurbCurve2d;
class TbGiSubEntityTraits;

namespace Kv {
struct stuUnitDoubleArray;
}

// The graph-unit builder as the entities see it when the display's geometry hands it to them to
// draw themselves into (the polyline, the hatch, the spline, the point and SHX text): the primitives
// and the curve discretisation they use, with the display's rules. The display's builder,
// GraphUnitOpt, is the one implementation; its operations of these names are specified there.
class TbGiGraphUnitBuilder {
public:
    // One flattened loop of a fill in drawing coordinates with its box; inner is 1 for a hole (a loop
    // inside an earlier one) and 0 for an outer loop.
    struct stuLoop {
        TbArray<TbGePoint2d> points;
        double dMinX = 0.0;
        double dMinY = 0.0;
        double dMaxX = 0.0;
        double dMaxY = 0.0;
        uint8_t ucFlag = 0;
        uint32_t uiInner = 0;
    };
    // One dash of a wide polyline in drawing coordinates: the corners of its quadrilateral (at the
    // dash end on the left and right side, at the dash start on the right and left side), its box and
    // the dash's start and end on the centre line.
    struct stuPlDashedFillUnit {
        TbGePoint2d ptCorner[4];
        TbGePoint2d ptMin;
        TbGePoint2d ptMax;
        TbGePoint2d ptStart;
        TbGePoint2d ptEnd;
    };
    // Strokes in drawing coordinates: each entry of xs with the entry of ys at its index is one
    // polyline.
    using StrokeLists = std::vector<std::vector<double>>;

    TbGiGraphUnitBuilder() = default;
    virtual ~TbGiGraphUnitBuilder();
    TbGiGraphUnitBuilder(const TbGiGraphUnitBuilder&) = delete;
    TbGiGraphUnitBuilder& operator=(const TbGiGraphUnitBuilder&) = delete;

    // The size of one screen pixel of the builder's view in drawing units; false without a view.
    virtual bool GetViewPixelSize(double& size) const = 0;
    // The simple dash pattern and the complex units of the current display parameters (empty
    // without display parameters).
    virtual const std::vector<double>& DashPattern() const = 0;
    virtual const std::vector<Kv::stuComplexLineTypeUnit>& ComplexUnits() const = 0;
    // Resolves the properties of the display's traits and makes their display parameters the
    // builder's; false, with nothing changed, for other traits.
    virtual bool TakeDisplayParam(TbGiSubEntityTraits* traits) = 0;
    // Whether the current display parameters draw at all.
    virtual bool CanDraw() const = 0;
    virtual bool TestCurrentIsDrawDashedLine(double factor) const = 0;

    virtual double ToolCalcDisperseApproxEps(double r) const = 0;
    virtual bool ToolDisperseArc(const TbGeCircArc2d& arc, TbArray<TbGePoint2d>& out, TbGePoint2d& min,
        TbGePoint2d& max, double factor, double stepDegrees) const = 0;
    virtual bool ToolDisperseArc(const TbGePoint2d& p1, const TbGePoint2d& p2, double value, TbArray<TbGePoint2d>& out,
        TbGePoint2d& min, TbGePoint2d& max, double stepDegrees) const = 0;
    virtual bool ToolDisperseEllipArc(
        const TbGeEllipArc2d& arc, TbArray<TbGePoint2d>& out, TbGePoint2d& min, TbGePoint2d& max, double r) const = 0;
    virtual bool ToolDisperseNurbCurve(
        const TbGeNurbCurve2d& curve, TbArray<TbGePoint2d>& out, TbGePoint2d& min, TbGePoint2d& max) const = 0;

    virtual void Line(const TbGePoint3d& start, const TbGePoint3d& end) = 0;
    virtual void Lines(const std::vector<TbGePoint2d>& points, bool restartAtVertex, bool continuous) = 0;
    virtual void Lines3d_VBO(const std::vector<TbGePoint3d>& points, bool restartAtVertex, bool continuous) = 0;
    // A circular arc from start to end (radians, counter-clockwise), through the matrix when given,
    // as the display's world geometry draws arcs (TbGiWorldGeometryImp::ImpArc).
    virtual bool ImpArc(const TbGePoint2d& centre, double radius, double startAngle, double endAngle,
        const TbGeMatrix3d* matrix, bool uniformScale, double scale)
        = 0;
    virtual void PatternFill(
        double minX, double minY, double maxX, double maxY, const std::vector<Kv::stuLineSeg>& lines)
        = 0;
    virtual void SolidFill(const std::vector<stuLoop>& loops, double minX, double minY, double maxX, double maxY,
        bool flag1, uint8_t flag2, bool flag3, bool flag4)
        = 0;
    virtual void PlLineFill(const std::vector<TbGePoint2d>& outline, double width, const TbGePoint2d& start,
        const TbGePoint2d& end, const TbGePoint2d& boxMin, const TbGePoint2d& boxMax, bool withCentreLine)
        = 0;
    virtual void PlArcFill(const TbGePoint2d& centre, double r, double start, double end,
        const std::vector<TbGePoint2d>& outline, double width, const TbGePoint2d& boxMin, const TbGePoint2d& boxMax,
        bool withCentreArc)
        = 0;
    // The chain of text strokes is taken over.
    virtual void PlDashedLineFill(const std::vector<stuPlDashedFillUnit>& pieces, const TbGePoint2d& boxMin,
        const TbGePoint2d& boxMax, Kv::stuUnitDoubleArray* chain, double width)
        = 0;

    // The complex dash calculators with this builder (KvT::CalcComplexDashedLine_WebNew and
    // KvT::CalcComplexDashedLine2_WebNew): the text strokes of the units are chained behind the
    // chain's last node (head is set when still null), which the caller owns. The first form finds
    // the last node itself; the second carries it in tail across the segments of a run.
    virtual bool CalcComplexDashedLine(double x1, double y1, double x2, double y2,
        const std::vector<Kv::stuComplexLineTypeUnit>& units, std::vector<Kv::stuLineSeg>& out,
        Kv::stuUnitDoubleArray*& head, bool keepEnds, const TbGeMatrix2d* matrix, double scale)
        = 0;
    virtual bool CalcComplexDashedLine2(double x1, double y1, double x2, double y2,
        const std::vector<Kv::stuComplexLineTypeUnit>& units, std::vector<Kv::stuLineSeg>& out,
        Kv::stuUnitDoubleArray*& tail, Kv::stuUnitDoubleArray*& head, int& index, double& consumed, bool lastSegment,
        const TbGeMatrix2d* matrix, bool mapTextToLogic, bool requireNextFits, double scale)
        = 0;
    // Releases such a chain (null is ignored).
    virtual void FreeUnitDoubleArray(Kv::stuUnitDoubleArray* chain) = 0;

    // One graph unit of line strips over the box (drawing coordinates): strokes fills the lists only
    // when the store takes a unit of that box and the current display parameters draw.
    virtual void LineStripsUnit(const TbGePoint2d& min, const TbGePoint2d& max,
        const std::function<void(StrokeLists& xs, StrokeLists& ys)>& strokes)
        = 0;
};
