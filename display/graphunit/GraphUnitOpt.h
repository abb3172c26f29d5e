#pragma once

#include "database/gi/TbGiGraphUnitBuilder.h"
#include "display/store/SpaceData.h"
#include "geometry/facade/KvTextPlacement.h"
#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeVector2d.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

class KvClipPoints;
class KvDashPieceRuns;
class KvVBOObject;
class KvStringA;
class KvViewData;
class TbGeCircArc2d;
class TbGeEllipArc2d;
class TbGeMatrix2d;
class TbGeMatrix3d;
class TbGeNurbCurve2d;

namespace ODDRAWING {
struct stuODDrawingEntityGLExchangeData;
struct stuODDrawingEntityGLExchangeSimplifyData2d;
} // namespace ODDRAWING

namespace Kv {
struct KvSubEntityIdArray;
struct stuComplexLineTypeUnit;
struct stuLineSeg;
struct stuDisplayParam;
struct stuTrueTypeOutline;
} // namespace Kv

// The graph-unit builder: bound to one display handle, it turns every primitive into a typed graph
// unit with a box in the logic frame and a property record, stamped with the current display
// parameters, and hands it either to the handle's display store (add to space) or to the hook
// OnAddGraphUnitData, after which the caller takes it as the last unit. The builder owns nothing.
//
// Every emitting operation follows one protocol: the store allocates the unit for the box (and may
// refuse it), the property record is built and attached, and the unit is handed over. A refused
// unit or a failed allocation frees whatever was built and emits nothing.
class GraphUnitOpt : public TbGiGraphUnitBuilder {
public:
    // Points per integer point run, and the largest viewport boundary kept.
    static constexpr unsigned c_uiMaxCoordArraySize = 5120;
    // On-screen length in logic units from which linetypes draw their dashes.
    static constexpr double c_dMinLineTypeSpace = 4096.0;
    static constexpr unsigned c_uiDoubleSize = 8;
    static constexpr unsigned c_uiUintSize = 4;
    // Bound of the circle discretisation; changeable for a scope.
    static int kCurrentDisperseCircleMaxRadius;

    // Angular steps in whole degrees by on-screen radius index 0..1000; each divides 90 and 360.
    static const std::array<int16_t, 1001> c_aryDisperseCircleAngle;
    // Cosine and sine of the whole degrees 0..360, rounded to six decimals.
    static const std::array<double, 361> c_aryCosValue;
    static const std::array<double, 361> c_arySinValue;

    using TextHorzMode = KvTextPlacement::TextHorzMode;
    using TextVertMode = KvTextPlacement::TextVertMode;

    // Reads the handle's display store, view data and pixel size. Dashes per unit are capped at 300
    // while block instances are regenerated, else at 3000. The vertex-object flag is set for modes
    // 1, 2 and -1 when the builder adds to the space.
    GraphUnitOpt(void* displayHandle, bool addToSpace, int mode);
    ~GraphUnitOpt() override;
    GraphUnitOpt(const GraphUnitOpt&) = delete;
    GraphUnitOpt& operator=(const GraphUnitOpt&) = delete;

    // Receives every unit of a builder that does not add to a space; does nothing here.
    virtual void OnAddGraphUnitData(SpaceData::stuGraphUnit* unit);

    // Hands over a unit made outside the builder, as the emitting operations do. Null is ignored.
    void AddGraphUnitData(SpaceData::stuGraphUnit* unit);
    SpaceData::stuGraphUnit* GetLastGraphUnitData() const { return m_pLastUnit; }
    void* DisplayHandle() const { return m_pDisplayHandle; }
    bool isUseSearchSpaceMemPool() const { return m_bAddToSpace; }
    void SetMaxDashedLineNum(int count);

    // Releases a unit through the store; the unit is cut out of its entity chain. Null is ignored.
    void FreeGraphUnit(SpaceData::stuGraphUnit* unit);
    void FreeGraphUnitNoPrvGraph(SpaceData::stuGraphUnit* unit);
    // Frees the property record and the unit of a unit never added to a store. Null is ignored.
    static void FreeGraphUnitStatic(SpaceData::stuGraphUnit* unit);

    // A clip-point set or a sub-entity id array of the store; null when the builder does not add to
    // a space.
    KvClipPoints* AllocClipPoints();
    Kv::KvSubEntityIdArray* AllocSubEntityId(std::deque<long long>* ids);

    // Wraps a vertex object into the unit the caller allocated for it (kind OpenGLObject, option bit
    // when flag is set, extraFlags OR-ed into the flag word) and hands it over; the caller's pointer
    // is then null. Without a vertex object, or when the property record cannot be made, the unit
    // stays with the caller and the answer is false.
    bool AddOpenGLObject(void* vertexObject, SpaceData::stuGraphUnit*& unit, bool flag, int extraFlags);
    // An invisible line that hit tests find, from p1 to p2 (drawing coordinates); nothing when the
    // current line property is not visible.
    void SelectLine(const TbGePoint3d& p1, const TbGePoint3d& p2);
    // A viewport of the rectangle between the corners with its boundary (kept when it has 1 to
    // 5120 points) and the nested display handle of its view, which the unit takes over; the handle
    // is released when no unit is made.
    void ViewPort(const TbGePoint3d& corner1, const TbGePoint3d& corner2, const TbArray<TbGePoint3d>& boundary,
        void* nestedHandle, double value);
    // A grid point carrying the two values.
    void PermanentGrid(const TbGePoint3d& point, unsigned value, int flags);

    // Curve discretisation. A curve becomes a polyline whose angular step follows its radius on
    // screen: the step index of radius r is (r / pixel size) x 1.2 x block-instance view scale + arc
    // display density, truncated into [0, bound - 1], and the step is the table entry at the index.

    int CalcDisperseViewRadius(double r) const;
    // Chord deviation of the step for r: (1 - cos(step / 2)) x max(r, the builder's pixel size); the
    // second form without the lower bound.
    double ToolCalcDisperseApproxEps(double r) const final;
    double CalceSamplePointsApproxPrecision(double r) const;
    // Counter-clockwise arc length from start to end (radians).
    static double CalcArcLen(double r, double start, double end);

    // Document-coordinate point runs (one node, owned by the caller; null when nothing is made). The
    // circle closes on its first point; the arc runs counter-clockwise from start to end (radians); the
    // ellipse has the radii along its rotated axes and takes finer steps where it is farther from its
    // centre.
    SpaceData::stuUnitDoubleArray* CreateDisperseCircle_WebNew(const TbGePoint3d& centre, double r) const;
    SpaceData::stuUnitDoubleArray* CreateDisperseArc_WebNew(
        const TbGePoint2d& centre, double r, double start, double end) const;
    SpaceData::stuUnitDoubleArray* CreateDisperseEllipse_WebNew(
        const TbGePoint2d& centre, double majorRadius, double minorRadius, double rotation) const;
    // Integer runs in the logic frame, each chord clipped to the store's index square; a run ends where
    // a chord leaves the square. The arc takes document values, the ellipse logic-frame values. The
    // record (line property unset) and its runs belong to the caller; its chain is empty when the
    // curve lies outside the square.
    SpaceData::stuDisperseArcPropery* CreateDisperseArc(
        const TbGePoint2d& centre, double r, double start, double end) const;
    SpaceData::stuDisperseEllipsePropery* CreateDisperseEllipse(
        const TbGePoint2d& centre, double majorRadius, double minorRadius, double rotation) const;
    // The first quadrant of a circle or ellipse in the logic frame as integer offsets from the centre.
    // Offsets below 0 (of a turned ellipse) are kept modulo 2^32, to be read back as signed values.
    SpaceData::stuQuarteredDisperseCirclePropery* CreateQuarteredDisperseCircle(
        const TbGePoint3d& centre, double r) const;
    SpaceData::stuQuarteredDisperseCirclePropery* CreateQuarteredDisperseEllipse(
        const TbGePoint2d& centre, double majorRadius, double minorRadius, double rotation) const;

    // Points appended to out with the curve's box; each answers true. index -1: the step index of r.
    bool ToolDisperseCircle(TbGePoint2d centre, double r, TbArray<TbGePoint2d>& out, TbGePoint2d& min, TbGePoint2d& max,
        int index = -1) const;
    // From the arc's start point to its end point, with a step of stepDegrees when positive, else the
    // table step for factor x radius. A zero radius gives the centre alone.
    bool ToolDisperseArc(const TbGeCircArc2d& arc, TbArray<TbGePoint2d>& out, TbGePoint2d& min, TbGePoint2d& max,
        double factor, double stepDegrees) const final;
    // The arc from p1 to p2 with the bulge value.
    bool ToolDisperseArc(const TbGePoint2d& p1, const TbGePoint2d& p2, double value, TbArray<TbGePoint2d>& out,
        TbGePoint2d& min, TbGePoint2d& max, double stepDegrees) const final;
    // Sampled within the chord deviation of the step for r (r <= 0: the larger radius); a zero radius
    // gives the centre alone.
    bool ToolDisperseEllipArc(
        const TbGeEllipArc2d& arc, TbArray<TbGePoint2d>& out, TbGePoint2d& min, TbGePoint2d& max, double r) const final;
    bool ToolDisperseEllipArc2(const TbGeEllipArc2d& arc, std::vector<TbGePoint2d>& out, double r) const;
    // Sampled within the chord deviation of the step for the larger side of its box, with spikes at
    // either end dropped. The static form takes a fixed 5-degree step and reports whether a spike
    // was dropped.
    bool ToolDisperseNurbCurve(
        const TbGeNurbCurve2d& curve, TbArray<TbGePoint2d>& out, TbGePoint2d& min, TbGePoint2d& max) const final;
    static bool ToolDisperseNurbCurveStatic(
        const TbGeNurbCurve2d& curve, TbArray<TbGePoint2d>& out, TbGePoint2d& min, TbGePoint2d& max, bool& changed);
    // 361 points at the whole degrees 0..360, z 0, whatever the view.
    void CreateDisperseCircleToPointArray(const TbGePoint3d& centre, double r, std::vector<TbGePoint3d>& out) const;
    // Clips the document segment to the part that falls in the store's index square, in place; false
    // when nothing remains.
    bool ToolLineClip(double& x1, double& y1, double& x2, double& y2) const;

    // Primitives in drawing coordinates, each made one graph unit carrying one vertex object by the
    // emitters below.
    void Point(const TbGePoint3d& point);
    void Line(const TbGePoint3d& start, const TbGePoint3d& end) final;
    void Lines(const std::vector<TbGePoint2d>& points, bool restartAtVertex, bool continuous) final;
    // The polyline flat (z dropped).
    void Lines3d(const TbArray<TbGePoint3d>& points, bool restartAtVertex, bool continuous);
    void circle(const TbGePoint3d& centre, double r);
    void Arc(const TbGePoint3d& centre, double r, double start, double end);
    void Ellipse(const TbGePoint2d& centre, double majorRadius, double minorRadius, double rotation);

    // Vertex-object emitters. Nothing is made while the current line property is not shown or when
    // the store refuses the unit (its box lies outside the store's range). A linetype draws its dashes
    // when its longest gap covers c_dMinLineTypeSpace logic units; complex units draw circles and arcs
    // solid when their longest text gap exceeds 0.3 of the arc length. A dash builder that fails gives
    // the solid form. Lines are counted: while counting is on, lines beyond 3,500,000 are dropped.
    void Point_VBO(const TbGePoint3d& point);
    void Line_VBO(const TbGePoint3d& start, const TbGePoint3d& end);
    // restartAtVertex restarts complex units at every vertex; continuous runs a simple pattern on
    // across the vertices.
    void Lines_VBO(const std::vector<TbGePoint2d>& points, bool restartAtVertex, bool continuous);
    // Never dashed.
    void Lines3d_VBO(const std::vector<TbGePoint3d>& points, bool restartAtVertex, bool continuous) final;
    void circle_VBO(const TbGePoint3d& centre, double r);
    void Arc_VBO(const TbGePoint3d& centre, double r, double start, double end);
    void Ellipse_VBO(const TbGePoint2d& centre, double majorRadius, double minorRadius, double rotation);
    // Hatch pattern lines in drawing coordinates within the box, each line from its end with the
    // smaller x, packed in chunks of c_uiMaxCoordArraySize points. Nothing without lines.
    void PatternFill(double minX, double minY, double maxX, double maxY, const std::vector<Kv::stuLineSeg>& lines) final;
    void PatternFill_VBO(double minX, double minY, double maxX, double maxY, const std::vector<Kv::stuLineSeg>& lines);
    // Wide polylines, in drawing coordinates, each piece one unit over the box between boxMin and
    // boxMax. A straight segment: its closed outline, filled, with the centre line from start to end
    // when withCentreLine is set. An arc segment: its outline, with the discretised centre arc when
    // withCentreArc is set. Dashes: one filled quadrilateral per piece, with the plain strips of chain,
    // which the call takes over (freed when nothing is drawn).
    void PlLineFill(const std::vector<TbGePoint2d>& outline, double width, const TbGePoint2d& start,
        const TbGePoint2d& end, const TbGePoint2d& boxMin, const TbGePoint2d& boxMax, bool withCentreLine) final;
    void PlLineFill_VBO_WebNew(const std::vector<TbGePoint2d>& outline, double width, const TbGePoint2d& start,
        const TbGePoint2d& end, const TbGePoint2d& boxMin, const TbGePoint2d& boxMax, bool withCentreLine);
    void PlArcFill(const TbGePoint2d& centre, double r, double start, double end,
        const std::vector<TbGePoint2d>& outline, double width, const TbGePoint2d& boxMin, const TbGePoint2d& boxMax,
        bool withCentreArc) final;
    void PlArcFill_VBO(const TbGePoint2d& centre, double r, double start, double end,
        const std::vector<TbGePoint2d>& outline, double width, const TbGePoint2d& boxMin, const TbGePoint2d& boxMax,
        bool withCentreArc);
    void PlDashedLineFill(const std::vector<stuPlDashedFillUnit>& pieces, const TbGePoint2d& boxMin,
        const TbGePoint2d& boxMax, Kv::stuUnitDoubleArray* chain, double width) final;
    void PlDashedLineFill_VBO_WebNew(const std::vector<stuPlDashedFillUnit>& pieces, const TbGePoint2d& boxMin,
        const TbGePoint2d& boxMax, SpaceData::stuUnitDoubleArray* chain, double width);
    // A wipeout of the loop within the box, filled in colour, with its frame when frame is set.
    void WiepoutFill(
        const stuLoop& loop, double minX, double minY, double maxX, double maxY, uint32_t colour, bool frame);
    void WiepoutFill_VBO(
        const stuLoop& loop, double minX, double minY, double maxX, double maxY, uint32_t colour, bool frame);
    // A solid fill of the loops (kind from their inner flag) within the box; the four values are kept
    // for the vertex builder. A loop whose points cannot be copied is left out.
    void SolidFill(const std::vector<stuLoop>& loops, double minX, double minY, double maxX, double maxY, bool flag1,
        uint8_t flag2, bool flag3, bool flag4) final;
    void SolidFill_VBO(const std::vector<stuLoop>& loops, double minX, double minY, double maxX, double maxY,
        bool flag1, uint8_t flag2, bool flag3, bool flag4);
    // A raster image: width along the x axis turned by rotation, height along the turned y axis, from
    // the origin; texture is the handle of the view's texture registry.
    void Image(const TbGePoint2d& origin, double width, double height, double rotation, unsigned int texture);
    // The exchange records of an exported entity, through matrix when given; nothing when no record
    // holds data. recordColour draws each record in its own colour; strokeWidth is the width of the
    // triangles' outlines.
    void drawExDrawingEntity(const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeData*>& records,
        const TbGeMatrix3d* matrix, bool recordColour, double strokeWidth);
    void drawExDrawingEntity_SimplifyData2d(
        const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d*>& records, const TbGeMatrix3d* matrix,
        bool recordColour, double strokeWidth);
    void drawODDrawingEntity_VBO(const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeData*>& records,
        const TbGeMatrix3d* matrix, bool recordColour, double strokeWidth);
    void drawODDrawingEntity_VBO_SimplifyData2d(
        const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d*>& records, const TbGeMatrix3d* matrix,
        bool recordColour, double strokeWidth);
    // The box of the points, which must not be empty.
    static void GetLinesExtents(
        const std::vector<TbGePoint2d>& points, double& minX, double& minY, double& maxX, double& maxY);
    static void GetLinesExtents(const std::vector<TbGePoint3d>& points, double& minX, double& minY, double& minZ,
        double& maxX, double& maxY, double& maxZ);

    // Polylines. Integer runs of the polyline's chords clipped to the store's index square (a run
    // ends where a chord leaves it), with the box of all its points in the logic frame; null when no
    // chord lies inside or there are fewer than two points. The record and its runs are the caller's.
    SpaceData::stuLinesPropery* CreateLines(
        const std::vector<TbGePoint2d>& points, double& minX, double& minY, double& maxX, double& maxY);
    SpaceData::stuTempDrawLinesPropery* CreateTempDrawLines(
        const std::vector<TbGePoint2d>& points, double& minX, double& minY, double& maxX, double& maxY);
    // Units of temporary-draw lines (runs), a thick line, thick polylines (runs) and a stroked
    // quadrilateral; widths are drawing lengths and are kept in logic units.
    void TempDrawLines(const std::vector<TbGePoint2d>& points);
    void ThickLine(const TbGePoint2d& p1, const TbGePoint2d& p2, double width);
    void ThickLines(const std::vector<TbGePoint2d>& points, double width);
    void ThicksLine(TbGePoint2d p1, TbGePoint2d p2, TbGePoint2d p3, TbGePoint2d p4);
    // Whether the current display parameters carry a linetype whose longest gap, times factor, is at
    // least c_dMinLineTypeSpace long on screen.
    bool TestCurrentIsDrawDashedLine(double factor) const final;
    // Whether the current display parameters draw at all: they exist with a visible line property and
    // the builder has a display store.
    bool CanDraw() const final;

    // The rest of the builder's face to the entities (TbGiGraphUnitBuilder): the view's pixel size,
    // the dash data of the display parameters, the traits' display parameters, the world geometry's
    // arc, the complex dash calculators over this builder and a unit of SHX strokes.
    bool GetViewPixelSize(double& size) const final;
    const std::vector<double>& DashPattern() const final;
    const std::vector<Kv::stuComplexLineTypeUnit>& ComplexUnits() const final;
    bool TakeDisplayParam(TbGiSubEntityTraits* traits) final;
    bool ImpArc(const TbGePoint2d& centre, double radius, double startAngle, double endAngle,
        const TbGeMatrix3d* matrix, bool uniformScale, double scale) final;
    bool CalcComplexDashedLine(double x1, double y1, double x2, double y2,
        const std::vector<Kv::stuComplexLineTypeUnit>& units, std::vector<Kv::stuLineSeg>& out,
        Kv::stuUnitDoubleArray*& head, bool keepEnds, const TbGeMatrix2d* matrix, double scale) final;
    bool CalcComplexDashedLine2(double x1, double y1, double x2, double y2,
        const std::vector<Kv::stuComplexLineTypeUnit>& units, std::vector<Kv::stuLineSeg>& out,
        Kv::stuUnitDoubleArray*& tail, Kv::stuUnitDoubleArray*& head, int& index, double& consumed, bool lastSegment,
        const TbGeMatrix2d* matrix, bool mapTextToLogic, bool requireNextFits, double scale) final;
    void FreeUnitDoubleArray(Kv::stuUnitDoubleArray* chain) final;
    void LineStripsUnit(const TbGePoint2d& min, const TbGePoint2d& max,
        const std::function<void(StrokeLists& xs, StrokeLists& ys)>& strokes) final;

    // Simple dashes. The web forms append pieces in drawing coordinates to pairs (two points a piece)
    // and answer whether they appended any; a curve form answering false asks its caller to draw the
    // curve solid. A line too short on screen to be dashed is appended whole with solidWhenShort, else
    // left out. The integer forms answer a dashed-line record (pieces in integer runs of the logic
    // frame, owned by the caller), or null when no piece results.
    bool CreateDashedLine_WebNew(double x1, double y1, double x2, double y2, const std::vector<double>* pattern,
        std::vector<std::pair<double, double>>& pairs, bool solidWhenShort) const;
    // Restarts the pattern at every vertex; the box is that of the points in drawing coordinates.
    bool CreateDashedLines_WebNew(const std::vector<TbGePoint2d>& points, double& minX, double& minY, double& maxX,
        double& maxY, const std::vector<double>* pattern, std::vector<std::pair<double, double>>& pairs);
    bool CreateDashedCircle_WebNew(const TbGePoint3d& centre, double r, const std::vector<double>* pattern,
        std::vector<std::pair<double, double>>& pairs) const;
    bool CreateDashedArc_WebNew(const TbGePoint2d& centre, double r, double start, double end,
        const std::vector<double>* pattern, std::vector<std::pair<double, double>>& pairs) const;
    // Centre and radii in the logic frame.
    SpaceData::stuDashedLinePropery* CreateDashedEllipse(const TbGePoint2d& centre, double majorRadius,
        double minorRadius, double rotation, const std::vector<double>* pattern) const;
    // The pattern runs on across the vertices; the box is in the logic frame.
    SpaceData::stuDashedLinePropery* CreateContinueDashedLines(const std::vector<TbGePoint2d>& points, double& minX,
        double& minY, double& maxX, double& maxY, const std::vector<double>* pattern);
    // lastRun (when given) receives the last run made.
    SpaceData::stuDashedLinePropery* CreateDashedLine(double x1, double y1, double x2, double y2,
        const std::vector<double>* pattern, bool solidWhenShort, SpaceData::stuDashedLineProperyUnit** lastRun) const;
    SpaceData::stuDashedLinePropery* CreateDashedLines(const std::vector<TbGePoint2d>& points, double& minX,
        double& minY, double& maxX, double& maxY, const std::vector<double>* pattern);
    // The circle in the logic frame, the arc in drawing values.
    SpaceData::stuDashedLinePropery* CreateDashedCircle(
        const TbGePoint3d& centre, double r, const std::vector<double>* pattern) const;
    SpaceData::stuDashedLinePropery* CreateDashedArc(
        const TbGePoint2d& centre, double r, double start, double end, const std::vector<double>* pattern) const;
    // Complex dashes: the units' dashes and gaps as pieces, their texts and shapes as text strokes
    // (web chains in drawing coordinates, which the caller owns; integer text units in the record's
    // second chain) placed within the linetype-text budget. The line draws its final piece unless it
    // ends inside a text or shape, or inside a genuine gap (not a spacing unit) while remainderInGap is
    // false. A polyline restarts the units at every vertex, or carries them on across the vertices
    // and marks its vertices with zero-length pieces. The curve forms answer false (nothing made) for
    // units of zero length or too many repetitions: the caller draws the curve solid.
    bool CreateComplexDashedLine_WebNew(double x1, double y1, double x2, double y2,
        const std::vector<Kv::stuComplexLineTypeUnit>* units, SpaceData::stuUnitDoubleArray*& text,
        std::vector<std::pair<double, double>>& pairs, bool solidWhenShort, bool remainderInGap) const;
    bool CreateComplexDashedLines_WebNew(const std::vector<TbGePoint2d>& points, double& minX, double& minY,
        double& maxX, double& maxY, const std::vector<Kv::stuComplexLineTypeUnit>* units, bool restartAtVertex,
        SpaceData::stuUnitDoubleArray*& text, std::vector<std::pair<double, double>>& pairs);
    bool CreateComplexDashedCircle_WebNew(const TbGePoint3d& centre, double r,
        const std::vector<Kv::stuComplexLineTypeUnit>* units, SpaceData::stuUnitDoubleArray*& text,
        std::vector<std::pair<double, double>>& pairs) const;
    bool CreateComplexDashedArc_WebNew(const TbGePoint2d& centre, double r, double start, double end,
        const std::vector<Kv::stuComplexLineTypeUnit>* units, SpaceData::stuUnitDoubleArray*& text,
        std::vector<std::pair<double, double>>& pairs) const;
    // Centre and radii in the logic frame.
    SpaceData::stuDashedLinePropery* CreateComplexDashedEllipse(const TbGePoint2d& centre, double majorRadius,
        double minorRadius, double rotation, const std::vector<Kv::stuComplexLineTypeUnit>* units) const;
    SpaceData::stuDashedLinePropery* CreateComplexDashedLine(double x1, double y1, double x2, double y2,
        const std::vector<Kv::stuComplexLineTypeUnit>* units, bool solidWhenShort,
        SpaceData::stuDashedLineProperyUnit** lastRun, bool remainderInGap) const;
    SpaceData::stuDashedLinePropery* CreateComplexDashedLines(const std::vector<TbGePoint2d>& points, double& minX,
        double& minY, double& maxX, double& maxY, const std::vector<Kv::stuComplexLineTypeUnit>* units,
        bool restartAtVertex);
    // The circle in the logic frame, the arc in drawing values.
    SpaceData::stuDashedLinePropery* CreateComplexDashedCircle(
        const TbGePoint3d& centre, double r, const std::vector<Kv::stuComplexLineTypeUnit>* units) const;
    SpaceData::stuDashedLinePropery* CreateComplexDashedArc(const TbGePoint2d& centre, double r, double start,
        double end, const std::vector<Kv::stuComplexLineTypeUnit>* units) const;
    // Kept for their callers; they draw nothing.
    template <class... Args> void PlDashedArcFill(const Args&...) { }
    template <class... Args> SpaceData::stuShxTextProperyUnit* CreateComplexDashedLineText_Old(const Args&...)
    {
        return nullptr;
    }

    // The chords between consecutive logic-frame points clipped to the store's index square, as
    // integer runs: a run starts with both ends of an inside chord, takes the end of every following
    // inside chord and ends after a chord whose end had to be clipped. Null when no chord lies inside.
    static SpaceData::stuDashedLineProperyUnit* ClippedRuns(
        const SpaceData& store, const std::vector<TbGePoint2d>& points);
    // Text. ComputeText places a run of the width and height at the position: it gives the aligned
    // origin and the matrix (rotation about the position, the mirrors, the shear of the oblique angle,
    // then the outer matrix). It is the placement of the text tools from the engine's start on.
    static bool ComputeText(const TbGePoint2d& position, double width, TextHorzMode horzMode, TextVertMode vertMode,
        double height, double rotation, double oblique, bool upsideDown, bool backward, bool third,
        const TbGeMatrix2d* matrix, TbGePoint2d& point, TbGeMatrix2d& placement);
    // SHX text through the SHX text drawer (font ids of the SHX registry; 0 the default font).
    void ShxText(const TbGePoint2d& position, const KvStringA& text, TextHorzMode horzMode, TextVertMode vertMode,
        long long font, long long bigFont, double height, double rotation, double widthFactor, double oblique,
        bool upsideDown, bool backward, bool third, const TbGeMatrix2d* matrix, double size, int codePage);
    void ShxText_VBO_New(const TbGePoint2d& position, const KvStringA& text, TextHorzMode horzMode,
        TextVertMode vertMode, long long font, long long bigFont, double height, double rotation, double widthFactor,
        double oblique, bool upsideDown, bool backward, bool third, const TbGeMatrix2d* matrix, double size,
        int codePage);
    // SHX text measured, placed and stroked with the registry's glyphs into one unit of line strips.
    void ShxText_VBO(const TbGePoint2d& position, const KvStringA& text, TextHorzMode horzMode, TextVertMode vertMode,
        long long font, long long bigFont, double height, double rotation, double widthFactor, double oblique,
        bool upsideDown, bool backward, bool third, const TbGeMatrix2d* matrix, double size);
    // TrueType text, one filled unit per character. flag and the two integers are not read.
    void TrueTypeText(const TbGePoint2d& position, const KvStringA& text, TextHorzMode horzMode, TextVertMode vertMode,
        const KvStringA& fontName, bool flag, int, int, double oblique, double height, double rotation,
        double widthFactor, bool upsideDown, bool backward, bool third, const TbGeMatrix2d* matrix, bool noOblique,
        double fill);
    // One TrueType glyph through the character matrix as a filled unit.
    void AddTrueTypeChar(const Kv::stuTrueTypeOutline& glyph, TbGeMatrix2d matrix, double fill);
    // The text (or, with a shape number, the shape) of a complex linetype at the position along the
    // direction: integer strokes in the logic frame clipped to the store's square (null when both font
    // ids are 0), or document-coordinate strokes. The chain belongs to the caller; null when nothing is
    // drawn.
    SpaceData::stuShxTextProperyUnit* CreateComplexDashedLineText(const TbGePoint2d& position, const KvStringA& text,
        long long font, long long bigFont, double scale, double rotation, double widthFactor, double xOffset,
        double yOffset, int shapeNumber, TbGeVector2d direction);
    SpaceData::stuShxTextProperyUnit* CreateComplexDashedLineText_New(const TbGePoint2d& position,
        const KvStringA& text, long long font, long long bigFont, double scale, double rotation, double widthFactor,
        double xOffset, double yOffset, int shapeNumber, TbGeVector2d direction);
    SpaceData::stuUnitDoubleArray* CreateComplexDashedLineText_WebNew(const TbGePoint2d& position,
        const KvStringA& text, long long font, long long bigFont, double scale, double rotation, double widthFactor,
        double xOffset, double yOffset, int shapeNumber, TbGeVector2d direction);
    // Answers false for every text.
    bool IsHz(const KvStringA& text) const;
    // Empty operations kept for their callers: they take any arguments and draw nothing.
    template <class... Args> void ShxTextEx(const Args&...) { }
    template <class... Args> void ShxTextEx_VBO(const Args&...) { }
    template <class... Args> void ShapText(const Args&...) { }
    template <class... Args> void ShapText_VBO(const Args&...) { }

    // Per entity: the id written into every unit, the last unit of the entity chain, the entity's
    // own id and the current display parameters (owned by the sub-entity traits).
    long long m_llUnitId = 0;
    SpaceData::stuGraphUnit* m_pLastUnit = nullptr;
    void* m_pDisplayHandle;
    KvViewData* m_pViewData;
    SpaceData* m_pSpaceData;
    double m_dPixelSize;
    long long m_llEntityId = 0;
    bool m_bAddToSpace;
    Kv::stuDisplayParam* m_pDisplayParam = nullptr;
    unsigned m_uiMaxDashedLineNum;
    bool m_bUseVBO;

protected:
    // A drawing point in the logic frame.
    TbGePoint3d DocToLogic(const TbGePoint3d& point) const;
    // The logic length of one drawing unit (1 without a view).
    double DocToLogicScale() const;
    // Makes the unit the last unit and gives it to the store (static objects to the static list)
    // or to the hook.
    void HandOver(SpaceData::stuGraphUnit* unit);
    // The display parameters' draw depth as a 64-bit integer.
    long long DrawDepth() const;
    // Allocates a unit for the logic-frame box with the newer store entry (no line clip), as every
    // vertex-object unit is; false (unit null) when the store refuses it.
    bool BuildUnit(double x1, double y1, double x2, double y2, SpaceData::stuGraphUnit*& unit);
    // The points of the integer-run arc (drawing values) and ellipse (logic values) walks in the logic
    // frame; tenSteps keeps a short arc at ten steps at least. False when nothing is walked.
    bool DisperseArcLogicPoints(const TbGePoint2d& centre, double r, double start, double end, bool tenSteps,
        std::vector<TbGePoint2d>& points) const;
    bool DisperseEllipseLogicPoints(const TbGePoint2d& centre, double majorRadius, double minorRadius, double rotation,
        std::vector<TbGePoint2d>& points) const;
    // Whether the current linetype's longest gap covers the on-screen threshold.
    bool DashesShow() const;
    // A unit for the drawing-coordinate box, mapped to the logic frame.
    bool BuildUnitForDocBox(double minX, double minY, double maxX, double maxY, SpaceData::stuGraphUnit*& unit);
    // The dash builders of one curve, simple and complex.
    struct CurveDashers {
        std::function<bool(const std::vector<double>&, std::vector<std::pair<double, double>>&)> simple;
        std::function<bool(const std::vector<Kv::stuComplexLineTypeUnit>&, SpaceData::stuUnitDoubleArray*&,
            std::vector<std::pair<double, double>>&)>
            complex;
    };
    // The dashed object of a circle or arc of the arc length; dashed tells whether a dash builder
    // took the curve (the object may then be null: nothing to draw).
    KvVBOObject* DashedCurveObject(double arcLength, const CurveDashers& dashers, bool& dashed);
    // The builder through which const members make linetype texts.
    GraphUnitOpt& TextMaker() const;
    // Dashes a logic-frame line (units in logic units) clipped to the index square into runs, its
    // texts appended to the chain of head and tail.
    void DashLogicComplexLine(double x1, double y1, double x2, double y2,
        const std::vector<Kv::stuComplexLineTypeUnit>& units, bool solidWhenShort, bool remainderInGap,
        KvDashPieceRuns& runs, SpaceData::stuShxTextProperyUnit** head, SpaceData::stuShxTextProperyUnit** tail) const;
    // Allocates a unit with the older store entry: with clip the two corners are clipped to the index
    // square as a segment, else the box must overlap it. False (unit null) when the store refuses it.
    bool BuildUnitClipped(double x1, double y1, double x2, double y2, bool clip, SpaceData::stuGraphUnit*& unit);
    // The drawing points in the logic frame, with their box (left as it was without points).
    std::vector<TbGePoint2d> ToLogicWithBox(
        const std::vector<TbGePoint2d>& points, double& minX, double& minY, double& maxX, double& maxY) const;
    // A record of the polyline's clipped runs (its pPoints); null without a chord inside.
    template <class Record>
    Record* LinesRecord(const std::vector<TbGePoint2d>& points, double& minX, double& minY, double& maxX, double& maxY);
    // Wraps the vertex object into the unit and hands it over; a unit left over (no object) is released.
    void EmitVertexObject(void* vertexObject, SpaceData::stuGraphUnit*& unit, bool flag);
    // A drawing point in the logic frame, as a 2D point.
    TbGePoint2d DocToLogic2d(const TbGePoint2d& point) const;
    // Property records of the fill emitters, in the logic frame; null when an allocation fails
    // (nothing is left then).
    SpaceData::stuPlLineFillPropery* MakePlLineFillPropery(
        const std::vector<TbGePoint2d>& outline, double width, const TbGePoint2d& start, const TbGePoint2d& end) const;
    SpaceData::stuPlArcFillPropery* MakePlArcFillPropery(const TbGePoint2d& centre, double r, double start, double end,
        const std::vector<TbGePoint2d>& outline, double width, const TbGePoint2d& boxMin, const TbGePoint2d& boxMax,
        bool withCentreArc) const;
    // Takes over chain in every case (freed with the record, or at once when the record fails).
    SpaceData::stuPlDashedLineFillPropery* MakePlDashedLineFillPropery(
        const std::vector<stuPlDashedFillUnit>& pieces, SpaceData::stuUnitDoubleArray* chain, double width) const;
    // In drawing coordinates.
    static SpaceData::stuSolidFillPropery* MakeSolidFillPropery(
        const std::vector<stuLoop>& loops, bool flag1, uint8_t flag2, bool flag3, bool flag4);
    // The logic-frame box of the exchange records through matrix; false when no record holds data.
    template <class Record>
    bool ExchangeRecordsBox(const std::vector<Record*>& records, const TbGeMatrix3d* matrix, double& minX, double& minY,
        double& maxX, double& maxY) const;
};
