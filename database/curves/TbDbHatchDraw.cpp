// Drawing of the hatch: which loops are drawn, their flattening into point chains and their order,
// the solid or pattern fill, the pattern's segments, exploding and the loops as polylines.
#include "database/curves/TbDbHatch.h"

#include "database/core/IKvDisplay.h"
#include "database/curves/CHpCreate.h"
#include "database/curves/TbDbPolyline.h"
#include "database/entities/TbDbLine.h"
#include "database/gi/TbGiSubEntityTraits.h"
#include "database/gi/TbGiWorldDraw.h"
#include "database/gi/TbGiWorldGeometry.h"
#include "foundation/KvBase.h"
#include "foundation/KvKernel.h"
#include "foundation/KvT.h"
#include "geometry/facade/TbGeBoundBlock2d.h"
#include "geometry/facade/TbGeCircArc2d.h"
#include "geometry/facade/TbGeContext.h"
#include "geometry/facade/TbGeEllipArc2d.h"
#include "geometry/facade/TbGeLineSeg2d.h"
#include "geometry/facade/TbGeMatrix2d.h"
#include "geometry/facade/TbGeMatrix3d.h"
#include "geometry/facade/TbGeNurbCurve2d.h"

#include <cmath>
#include <memory>
#include <strings.h>

namespace {

// Bits of a loop's type, summed into one value: 17 is external plus outermost. The code below
// tests them by mask, except kPolylineFlag, which FlattenLoops compares with the whole value so
// that a loop with any further flag does not match.
constexpr int kExternal = 1;
constexpr int kPolylineFlag = 2;
constexpr int kTextBox = 8;
constexpr int kOutermost = 16;
constexpr int kNeverDrawn = 128;

// The type is kept in a signed byte, so flag 128 is stored as -128. Going through uint8_t gives 0
// to 255 without sign extension: a stored -126 reads as 130, that is 128 + 2.
int flagsOf(const TbDbHatchImp::stuLoopData& loop)
{
    return static_cast<uint8_t>(loop.loopType);
}

// Grows the loop's box and the accumulated box by a point or a box; the first contribution of all
// sets the accumulated box, the first of the loop the loop's box.
struct BoxGrowth {
    // The bounds and boxEmpty refer to the caller's variables, so growth outlives this object and
    // carries on from loop to loop. loopEmpty is the object's own, which is why each loop needs a
    // new BoxGrowth.
    double& minX;
    double& minY;
    double& maxX;
    double& maxY;
    bool& boxEmpty;
    TbGiGraphUnitBuilder::stuLoop& loop;
    bool loopEmpty = true;

    // Both boxes grow on their own. With 0 to 10 accumulated in x and y, a loop's first box of
    // (2,3) to (4,5) leaves the accumulated one alone and sets the loop's box to exactly those
    // corners, overwriting whatever it held.
    void add(const TbGePoint2d& low, const TbGePoint2d& high)
    {
        if (boxEmpty) {
            minX = low.x;
            minY = low.y;
            maxX = high.x;
            maxY = high.y;
            boxEmpty = false;
        } else {
            minX = std::fmin(minX, low.x);
            minY = std::fmin(minY, low.y);
            maxX = std::fmax(maxX, high.x);
            maxY = std::fmax(maxY, high.y);
        }
        if (loopEmpty) {
            loop.dMinX = low.x;
            loop.dMinY = low.y;
            loop.dMaxX = high.x;
            loop.dMaxY = high.y;
            loopEmpty = false;
        } else {
            loop.dMinX = std::fmin(loop.dMinX, low.x);
            loop.dMinY = std::fmin(loop.dMinY, low.y);
            loop.dMaxX = std::fmax(loop.dMaxX, high.x);
            loop.dMaxY = std::fmax(loop.dMaxY, high.y);
        }
    }
    void add(const TbGePoint2d& point) { add(point, point); }
};

TbArray<TbGePoint2d> copyOf(const TbArray<TbGePoint2d>& points)
{
    TbArray<TbGePoint2d> copy;
    copy.append(points);
    return copy;
}

// A copy of an edge curve of type 1 to 4.
std::unique_ptr<TbGeCurve2d> cloneEdge(const TbGeCurve2d* curve, int type)
{
    // The casts trust the type to match the curve's real class, and every number other than 1 to 3
    // is taken as a NURBS. Callers must have checked IsEdgeType and null first, as
    // CreateLoopFromCurves does.
    switch (type) {
    case 1:
        return std::make_unique<TbGeLineSeg2d>(*static_cast<const TbGeLineSeg2d*>(curve));
    case 2:
        return std::make_unique<TbGeCircArc2d>(*static_cast<const TbGeCircArc2d*>(curve));
    case 3:
        return std::make_unique<TbGeEllipArc2d>(*static_cast<const TbGeEllipArc2d*>(curve));
    default:
        return std::make_unique<TbGeNurbCurve2d>(*static_cast<const TbGeNurbCurve2d*>(curve));
    }
}

// A graph-unit builder on the active document's display handle, used only to discretise curves.
std::unique_ptr<TbGiGraphUnitBuilder> curveBuilder()
{
    // Null means that the active document has no display handle. Callers must test for it, since
    // flattening cannot run without a builder.
    IKvDisplay& display = IKvDisplay::Instance();
    void* handle = display.DisplayHandle(Kv::ActiveDoc());
    if (handle == nullptr)
        return nullptr;
    return display.NewCurveBuilder(handle);
}

TbDbPolyline* closedPolyline(const TbArray<TbGePoint2d>& points, const TbArray<double>* bulges)
{
    auto* polyline = new TbDbPolyline();
    for (int i = 0; i < points.length(); ++i) {
        // With no bulge list, or past the end of a short one, the segment is straight. Flattened
        // loops pass null, because their arcs are already runs of points.
        const double bulge = bulges != nullptr && i < bulges->length() ? (*bulges)[i] : 0.0;
        polyline->addVertexAt(points[i], bulge, -1.0, -1.0);
    }
    // The polyline is handed out as a raw pointer that nothing here deletes; it belongs to whoever
    // takes the list it goes into.
    polyline->setClosed(true);
    return polyline;
}

} // namespace

// ---- Loops -----------------------------------------------------------------------------------------

bool TbDbHatchImp::IsFillModeForDrawing() const
{
    // Object type 2 counts as filled here but not in IsFillModeForGeometry. It thus follows the
    // fill's loop selection, and getFillLineDraw makes no segments for it.
    return m_objectType == 1 || m_objectType == 2 || isSolid();
}

bool TbDbHatchImp::SelectLoop(const stuLoopData& loop, bool fillMode, bool& inner) const
{
    if (!IsLoopSelected(loop, fillMode))
        return false;
    // Examples for a loop that passed IsLoopSelected: flags 129 (1 + 128) are refused here; 9 (1 +
    // 8) and 16 start as inner; 17 (1 + 16) starts as outer, because the external flag overrides
    // the outermost one.
    const int flags = flagsOf(loop);
    if ((flags & kExternal) != 0 && (flags & kNeverDrawn) != 0)
        return false;
    // inner is written only for a selected loop; after a false result it still has the caller's
    // value.
    inner = ((flags & kExternal) != 0 && (flags & kTextBox) != 0)
        || ((flags & kExternal) == 0 && (flags & kOutermost) != 0);
    return true;
}

void TbDbHatchImp::MakeLoopClosed(TbGiGraphUnitBuilder::stuLoop& loop) const
{
    // Four corners of a square become five points, while a loop already closed stays as it is. Two
    // points stay two: closing them would give three and let a mere line pass the callers' test
    // for more than two points.
    const int count = loop.points.length();
    if (count > 2 && loop.points[0].distanceTo(loop.points[count - 1]) > KvBase::kDblEpsilon)
        loop.points.append(loop.points[0]);
}

bool TbDbHatchImp::CreateLoopFromPoints(const stuLoopData* loop, const TbGeMatrix3d* matrix, TbGiGraphUnitBuilder* units,
    double& minX, double& minY, double& maxX, double& maxY, bool& boxEmpty, TbGiGraphUnitBuilder::stuLoop& result,
    std::vector<TbArray<TbGePoint2d>>& chains, std::vector<TbArray<TbGePoint2d>>& blocks) const
{
    // result may be reused, so its old points go first. The accumulated box is grown in place
    // while the vertices are walked, and a later false does not take that growth back.
    result.points.setLogicalLength(0);
    if (loop == nullptr || units == nullptr)
        return false;
    // A mirroring matrix turns every arc the other way.
    const bool mirrors = matrix != nullptr && matrix->entry[0][0] * matrix->entry[1][1] < 0.0;
    // Vertices enter the matrix at z 0 and the resulting z is dropped, so only the matrix's effect
    // on x and y reaches the outline.
    const auto placed = [matrix](const TbGePoint2d& p) {
        if (matrix == nullptr)
            return p;
        TbGePoint3d q(p.x, p.y, 0.0);
        q.transformBy(*matrix);
        return TbGePoint2d(q.x, q.y);
    };
    BoxGrowth box { minX, minY, maxX, maxY, boxEmpty, result };
    const int count = loop->vertices.length();
    bool havePrevious = false;
    TbGePoint2d previous;
    for (int i = 0; i < count; ++i) {
        const TbGePoint2d vertex = placed(loop->vertices[i]);
        // Vertices are compared after placement, with the last one kept. Of a run of equal
        // vertices the first stays with its bulge, and the others are skipped together with
        // theirs.
        if (havePrevious && vertex.isEqualTo(previous))
            continue;
        havePrevious = true;
        previous = vertex;
        // Bulge i shapes the segment from vertex i to the next one: 0 is straight and 1 a half
        // circle.
        double bulge = i < loop->bulges.length() ? loop->bulges[i] : 0.0;
        if (mirrors)
            bulge = -bulge;
        if (KvT::IsZero(bulge, KvBase::kDblEpsilon)) {
            // Only the segment's start is added. Its end arrives as the next vertex, or through
            // MakeLoopClosed after the last one.
            result.points.append(vertex);
            box.add(vertex);
            continue;
        }
        // The remainder wraps the last segment round to the start: with 4 vertices, i = 3 gives (3
        // + 1) % 4 = 0.
        const TbGePoint2d next = placed(loop->vertices[(i + 1) % count]);
        TbGePoint2d low;
        TbGePoint2d high;
        // The box grows by the bounds the call reports rather than by the two end points, since an
        // arc leaves its chord: bulge 1 over a chord of length 2 reaches 1 beyond it. One failing
        // arc gives up the whole loop.
        if (!units->ToolDisperseArc(vertex, next, bulge, result.points, low, high, -1))
            return false;
        box.add(low, high);
    }
    MakeLoopClosed(result);
    // This judges the box accumulated over all loops so far, so a flat loop fails when nothing
    // before it had an area but passes after one that did. Written as negated comparisons, the
    // test also fails for a NaN extent.
    if (boxEmpty || !(maxX - minX > 1e-6) || !(maxY - minY > 1e-6))
        return false;
    // Text boxes go to the rectangles cut out of the pattern, other loops to the chains that bound
    // it. This happens before the point count is judged, so the lists can gain an entry even when
    // the result is false.
    if ((flagsOf(*loop) & kTextBox) != 0)
        blocks.push_back(copyOf(result.points));
    else
        chains.push_back(copyOf(result.points));
    return result.points.length() > 2;
}

bool TbDbHatchImp::CreateLoopFromCurves(const stuLoopData* loop, const TbGeMatrix3d* matrix, TbGiGraphUnitBuilder* units,
    double& minX, double& minY, double& maxX, double& maxY, bool& boxEmpty, TbGiGraphUnitBuilder::stuLoop& result,
    std::vector<TbArray<TbGePoint2d>>& chains, std::vector<TbArray<TbGePoint2d>>& blocks) const
{
    result.points.setLogicalLength(0);
    if (loop == nullptr || units == nullptr)
        return false;
    // A loop holding an edge the drawing cannot flatten is dropped before it adds any chain.
    for (size_t i = 0; i < loop->curves.size(); ++i) {
        if (!IsEdgeType(loop->edgeTypes[static_cast<int>(i)]) || loop->curves[i] == nullptr)
            return false;
    }
    TbGeMatrix2d plane;
    // The edges are plane curves, so the 3D matrix is reduced to its action in the plane. The axis
    // and elevation that come back with it are not used.
    if (matrix != nullptr) {
        TbGeVector3d zAxis = TbGeVector3d::kZAxis;
        double elevation = 0.0;
        plane = matrix->convertToLocal(zAxis, elevation);
    }
    const bool textBox = (flagsOf(*loop) & kTextBox) != 0;
    BoxGrowth box { minX, minY, maxX, maxY, boxEmpty, result };
    const size_t count = loop->curves.size();
    for (size_t i = 0; i < count; ++i) {
        const int type = loop->edgeTypes[static_cast<int>(i)];
        // The edge is copied because transformBy changes a curve in place. The method being const
        // would not protect the hatch's own curve, as a unique_ptr in a const object still gives
        // write access to what it points to.
        const std::unique_ptr<TbGeCurve2d> edge = cloneEdge(loop->curves[i].get(), type);
        if (matrix != nullptr)
            edge->transformBy(plane);
        TbGePoint2d low;
        TbGePoint2d high;
        if (type == 1) {
            const auto* line = static_cast<const TbGeLineSeg2d*>(edge.get());
            // A segment adds just its start and relies on the next edge beginning at its end; the
            // last edge adds its end too. Four sides of a square give 4 + 1 = 5 points, already
            // closed.
            result.points.append(line->startPoint());
            if (i + 1 == count)
                result.points.append(line->endPoint());
            const TbGeBoundBlock2d block = line->orthoBoundBlock();
            box.add(TbGePoint2d(block.minX(), block.minY()), TbGePoint2d(block.maxX(), block.maxY()));
            // Unlike the outline, a chain stands alone and needs both ends of its segment. A text
            // box adds no chains per edge; its whole outline becomes one block after the loop.
            if (!textBox) {
                TbArray<TbGePoint2d> chain;
                chain.append(line->startPoint());
                chain.append(line->endPoint());
                chains.push_back(chain);
            }
            continue;
        }
        TbArray<TbGePoint2d> points;
        bool made = false;
        if (type == 2)
            made = units->ToolDisperseArc(*static_cast<const TbGeCircArc2d*>(edge.get()), points, low, high, 1, -1);
        else if (type == 3)
            made = units->ToolDisperseEllipArc(*static_cast<const TbGeEllipArc2d*>(edge.get()), points, low, high, -1);
        else
            made = units->ToolDisperseNurbCurve(*static_cast<const TbGeNurbCurve2d*>(edge.get()), points, low, high);
        // A curve that cannot be discretised is left out and the remaining edges go on, whereas a
        // failing arc in CreateLoopFromPoints drops the whole loop.
        if (!made || points.isEmpty())
            continue;
        result.points.append(points);
        box.add(low, high);
        if (!textBox)
            chains.push_back(points);
    }
    MakeLoopClosed(result);
    if (textBox)
        blocks.push_back(copyOf(result.points));
    return result.points.length() > 2;
}

bool TbDbHatchImp::GetStartAndEndPt(const TbGeCurve2d* curve, int edgeType, TbGePoint2d& start, TbGePoint2d& end)
{
    // The ends are to be used only after a true result: when the curve has a start but no end,
    // start may already have been written.
    if (curve == nullptr || !IsEdgeType(edgeType))
        return false;
    return curve->hasStartPoint(start) && curve->hasEndPoint(end);
}

int TbDbHatchImp::SortCurveLoop(const TbArray<TbGeCurve2d*>&, const TbArray<int>&, TbArray<TbGeCurve2d*>&, TbArray<int>&)
{
    return 0;
}

void TbDbHatchImp::FlattenLoops(TbGiGraphUnitBuilder* units, const TbGeMatrix3d* matrix, bool fillMode, bool plainInner,
    bool edgeLoopsOnly, stuFlattened& out) const
{
    for (const auto& loop : m_loops) {
        bool inner = false;
        if (!SelectLoop(*loop, fillMode, inner))
            continue;
        if (edgeLoopsOnly && loop->kind != kEdgeLoopKind)
            continue;
        // The Create methods grow the accumulated box in place, so its state must be saved before
        // the call for the island test below. The first loop to reach the box has nothing to lie
        // within and cannot be an island.
        const bool firstToBox = out.boxEmpty;
        const double before[4] { out.minX, out.minY, out.maxX, out.maxY };
        TbGiGraphUnitBuilder::stuLoop flat;
        const bool made = loop->kind == kPolylineLoopKind
            ? CreateLoopFromPoints(loop.get(), matrix, units, out.minX, out.minY, out.maxX, out.maxY, out.boxEmpty,
                  flat, out.chains, out.blocks)
            : CreateLoopFromCurves(loop.get(), matrix, units, out.minX, out.minY, out.maxX, out.maxY, out.boxEmpty,
                  flat, out.chains, out.blocks);
        if (!made)
            continue;
        // A plain polyline loop that lies within the box of the loops before it is an island.
        if (plainInner && flagsOf(*loop) == kPolylineFlag && !inner && !firstToBox) {
            // If the box spans 0 to 10 both ways, a loop from 2 to 4 leaves it unchanged and
            // becomes inner, while one reaching 12 grows it and stays outer. Only boxes are
            // compared, and only with earlier loops, so the stored order matters.
            const double after[4] { out.minX, out.minY, out.maxX, out.maxY };
            bool unchanged = true;
            for (int k = 0; k < 4; ++k)
                unchanged = unchanged && KvT::IsEqual(before[k], after[k], KvBase::kDblEpsilon);
            inner = unchanged;
        }
        flat.uiInner = inner ? 1 : 0;
        // Inner loops must follow an outer one. For inner A, outer B, inner C, outer D: A is held,
        // B is placed and A after it, C goes straight in, then D, giving B, A, C, D. Once an outer
        // loop is placed, nothing is held any more.
        if (!inner) {
            out.fill.push_back(flat);
            for (TbGiGraphUnitBuilder::stuLoop& held : out.held)
                out.fill.push_back(held);
            out.held.clear();
            out.outerPlaced = true;
        } else if (out.outerPlaced) {
            out.fill.push_back(flat);
        } else {
            out.held.push_back(flat);
        }
    }
    // Loops are still held here only if no outer loop was placed at all; they are passed on so
    // that a hatch of inner loops alone is not lost.
    for (TbGiGraphUnitBuilder::stuLoop& held : out.held)
        out.fill.push_back(held);
    out.held.clear();
}

// ---- Drawing ---------------------------------------------------------------------------------------

bool TbDbHatchImp::ImpWorldDraw(TbGiWorldDraw* draw, TbGiGraphUnitBuilder* builder, const TbGeMatrix3d* matrix) const
{
    if (builder == nullptr)
        return true;
    const bool fillMode = IsFillModeForDrawing();
    stuFlattened flat;
    // A fill is flattened straight into graph units. A pattern is flattened in the hatch's plane,
    // where its definition lines are given, and the matrix goes to the generator instead.
    FlattenLoops(builder, fillMode ? matrix : nullptr, fillMode, true, false, flat);
    if (flat.fill.empty())
        return true;
    if (fillMode) {
        if (m_objectType == 2)
            return true;
        TbGiSubEntityTraits* traits = draw != nullptr ? draw->subEntityTraits() : nullptr;
        // Without colours, or with traits that do not build graph units, a gradient falls through
        // to the plain fill below, in the colour already set.
        if (m_objectType == 1 && m_gradientColors.length() > 0 && traits != nullptr && traits->buildsGraphUnits()) {
            // A gradient is filled in its first colour.
            const TbCmColor saved = traits->trueColor();
            traits->setTrueColor(m_gradientColors[0]);
            // The builder has to take the traits again after each colour change: here so that the
            // fill gets the gradient's colour, and after the restore so that later output does not
            // keep it.
            builder->TakeDisplayParam(traits);
            builder->SolidFill(flat.fill, flat.minX, flat.minY, flat.maxX, flat.maxY, false, 255, false, false);
            traits->setTrueColor(saved);
            builder->TakeDisplayParam(traits);
            return true;
        }
        builder->SolidFill(flat.fill, flat.minX, flat.minY, flat.maxX, flat.maxY, false, 255, false, false);
        return true;
    }
    if (m_patternLines.empty())
        return true;
    std::vector<Kv::stuLineSeg> segments;
    const std::vector<TbGiGraphUnitBuilder::stuLoop> loops = flat.fill;
    if (!CHpCreate::Do(loops, flat.chains, flat.blocks, flat.minX, flat.minY, flat.maxX, flat.maxY, &m_patternLines,
            &segments, matrix, false, 0.0))
        return true;
    // The pattern's box is still in plane coordinates, while the segments were made with the
    // matrix. Its corners are mapped so that PatternFill gets both in the same units.
    TbGePoint3d low(flat.minX, flat.minY, 0.0);
    TbGePoint3d high(flat.maxX, flat.maxY, 0.0);
    if (matrix != nullptr) {
        low.transformBy(*matrix);
        high.transformBy(*matrix);
    }
    builder->PatternFill(low.x, low.y, high.x, high.y, segments);
    return true;
}

bool TbDbHatchImp::getFillLineDraw(std::vector<Kv::stuLineSeg>* out, const TbGeMatrix3d* matrix) const
{
    if (out == nullptr || m_patternLines.empty())
        return false;
    const std::unique_ptr<TbGiGraphUnitBuilder> builder = curveBuilder();
    if (builder == nullptr || IsFillModeForDrawing())
        return false;
    stuFlattened flat;
    // The same flattening as a pattern gets in ImpWorldDraw, islands included, so that exploded
    // segments match the drawn ones.
    FlattenLoops(builder.get(), nullptr, false, true, false, flat);
    return CHpCreate::Do(flat.fill, flat.chains, flat.blocks, flat.minX, flat.minY, flat.maxX, flat.maxY,
               &m_patternLines, out, matrix, false, 0.0)
        && !out->empty();
}

Kcad::ErrorStatus TbDbHatchImp::evaluateHatch(std::vector<TbGiGraphUnitBuilder::stuLoop> loops,
    std::vector<TbArray<TbGePoint2d>>& chains, std::vector<TbArray<TbGePoint2d>>& blocks, double minX, double minY,
    double maxX, double maxY, std::vector<Kv::stuLineSeg>* out, const TbGeMatrix3d* matrix, double z) const
{
    // The whole name is compared here, whereas isSolid looks only at its beginning: a name such as
    // "SOLID2" with definition lines goes on to the generator.
    if (strcasecmp(m_patternName.GetString(), kSolidFillPatternName) == 0 || m_patternLines.empty())
        return Kcad::eOk;
    return CHpCreate::Do(loops, chains, blocks, minX, minY, maxX, maxY, &m_patternLines, out, matrix, false, z)
        ? Kcad::eOk
        : Kcad::eNotApplicable;
}

bool TbDbHatch::worldDraw(TbGiWorldDraw* draw)
{
    assertReadEnabled();
    if (draw == nullptr)
        return false;
    // Missing traits count as fills being on. With fills off the answer is true, as there is
    // nothing left to draw.
    if (const TbGiSubEntityTraits* traits = draw->subEntityTraits(); traits != nullptr && traits->fillMode() == 0)
        return true;
    bool identity = true;
    const TbGeMatrix3d placed = getEcs2Wcs(identity);
    bool drewCaptured = false;
    {
        // The scope ends with these braces, before the second pushEcs below, so the plane's
        // placement is not applied twice to the loops.
        const std::unique_ptr<TbGiScope> scope = identity ? nullptr : draw->pushEcs(placed, true, 1.0);
        drewCaptured = worldDrawForODDrawingEntity(draw, false, -0.1);
    }
    if (drewCaptured)
        return true;
    if (!draw->buildsGraphUnits() || draw->geometry() == nullptr)
        return false;
    TbGeMatrix3d matrix;
    // The result is not a failure code: false just says that the normal is the z axis, and the
    // matrix still carries the elevation. It is therefore pushed in either case.
    hatchImp()->Ecs2Wcs(normal(), matrix);
    const std::unique_ptr<TbGiScope> scope = draw->pushEcs(matrix, true, 1.0);
    draw->geometry()->Hatch(hatchImp());
    return true;
}

// ---- Explode and polylines -------------------------------------------------------------------------

bool TbDbHatchImp::GetPolylines(std::vector<TbDbPolyline*>& out, double tolerance) const
{
    // Only the sign of the tolerance counts; its size does not change how finely arcs are divided.
    if (tolerance < 0.0)
        return GetPolylines_NoDisperse(out);
    const std::unique_ptr<TbGiGraphUnitBuilder> builder = curveBuilder();
    if (builder == nullptr)
        return false;
    stuFlattened flat;
    // Island detection is off because each loop becomes a polyline of its own and the inner mark
    // is not read.
    FlattenLoops(builder.get(), nullptr, IsFillModeForGeometry(), false, false, flat);
    for (const TbGiGraphUnitBuilder::stuLoop& loop : flat.fill)
        out.push_back(closedPolyline(loop.points, nullptr));
    return !out.empty();
}

bool TbDbHatchImp::GetPolylines_NoDisperse(std::vector<TbDbPolyline*>& out) const
{
    const std::unique_ptr<TbGiGraphUnitBuilder> builder = curveBuilder();
    if (builder == nullptr)
        return false;
    const bool fillMode = IsFillModeForGeometry();
    // Two passes: polyline loops keep their own vertices and bulges, then edge loops are
    // flattened, as a polyline cannot hold elliptical or NURBS edges. Stored edge E, polyline P,
    // edge F thus come out as P, E, F.
    for (const auto& loop : m_loops) {
        bool inner = false;
        if (loop->kind == kPolylineLoopKind && SelectLoop(*loop, fillMode, inner))
            out.push_back(closedPolyline(loop->vertices, &loop->bulges));
    }
    stuFlattened flat;
    FlattenLoops(builder.get(), nullptr, fillMode, false, true, flat);
    for (const TbGiGraphUnitBuilder::stuLoop& loop : flat.fill)
        out.push_back(closedPolyline(loop.points, nullptr));
    return !out.empty();
}

Kcad::ErrorStatus TbDbHatch::explode(TbArray<void*>& pieces) const
{
    assertReadEnabled();
    const TbDbHatchImp* imp = hatchImp();
    // Remembering the caller's count separates the new pieces from the old, both for the test on
    // captured data and for the placement at the end.
    const int callers = pieces.length();
    if (!isSolid())
        explodeForODDrawingEntity(pieces, nullptr, false, true);
    // Captured pieces stand for the whole hatch; the caller's own entries do not count.
    if (pieces.length() > callers)
        return Kcad::eOk;
    if (imp->IsFillModeForGeometry()) {
        std::vector<TbDbPolyline*> polylines;
        imp->GetPolylines(polylines, 1.0);
        for (TbDbPolyline* polyline : polylines)
            pieces.append(polyline);
    } else {
        std::vector<Kv::stuLineSeg> segments;
        // No matrix is given, so the segments stay in the hatch's plane; the transform at the end
        // would otherwise place them a second time.
        imp->getFillLineDraw(&segments, nullptr);
        for (const Kv::stuLineSeg& s : segments)
            pieces.append(new TbDbLine(TbGePoint3d(s.dStartX, s.dStartY, 0.0), TbGePoint3d(s.dEndX, s.dEndY, 0.0)));
    }
    // The pieces are made in the hatch's plane: they go where the hatch is.
    bool identity = true;
    const TbGeMatrix3d placed = getEcs2Wcs(identity);
    if (!identity) {
        // Starting at the caller's count keeps the caller's entities where they are. Captured
        // pieces never get here, since they returned earlier.
        for (int i = callers; i < pieces.length(); ++i)
            static_cast<TbDbEntity*>(pieces[i])->transformBy(placed);
    }
    return Kcad::eOk;
}
