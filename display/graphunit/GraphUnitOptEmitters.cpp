// The vertex-object emitters of points, lines, polylines, circles, arcs and ellipses: one graph unit
// per primitive with its box in the logic frame, drawn solid or dashed by the current linetype.

#include "display/graphunit/GraphUnitOpt.h"

#include "database/gi/KvTDashedLine.h"
#include "display/gi/stuDisplayParam.h"
#include "display/graphunit/KvPointRuns.h"
#include "display/vertex/KvGraphUnitBaseSimplify.h"
#include "display/vertex/KvGraphUnitLine.h"
#include "display/vertex/KvGraphUnitLines.h"
#include "display/vertex/KvGraphUnitPattern.h"
#include "display/vertex/KvGraphUnitPoint.h"
#include "display/vertex/KvVBOV3F_LINES.h"
#include "foundation/KernelData.h"
#include "foundation/KvBase.h"
#include "foundation/KvT.h"
#include "geometry/facade/TbGeMatrix2d.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using Pairs = std::vector<std::pair<double, double>>;

// Lines drawn per counting period beyond which further lines are dropped.
constexpr int kMaxCountedLines = 3499999;

// Frees a dashed-line record with its two chains.
KvVBOObject* DashedObject(SpaceData::stuDashedLinePropery* record, GraphUnitOpt* builder)
{
    if (record == nullptr)
        return nullptr;
    KvVBOObject* object = KvGraphUnitLine::Init(record, 0.0, builder);
    SpaceData::FreePropDataDashedLine(record);
    return object;
}

} // namespace

bool GraphUnitOpt::DashesShow() const
{
    return m_pDisplayParam->dMaxGap * DocToLogicScale() >= c_dMinLineTypeSpace;
}

bool GraphUnitOpt::BuildUnitForDocBox(
    double minX, double minY, double maxX, double maxY, SpaceData::stuGraphUnit*& unit)
{
    const TbGePoint3d a = DocToLogic(TbGePoint3d(minX, minY, 0.0));
    const TbGePoint3d b = DocToLogic(TbGePoint3d(maxX, maxY, 0.0));
    return BuildUnit(a.x, a.y, b.x, b.y, unit);
}

void GraphUnitOpt::Point_VBO(const TbGePoint3d& point)
{
    if (!CanDraw())
        return;
    const TbGePoint3d mapped = DocToLogic(point);
    SpaceData::stuGraphUnit* unit = nullptr;
    if (!BuildUnit(mapped.x, mapped.y, mapped.x, mapped.y, unit))
        return;
    EmitVertexObject(KvGraphUnitPoint::InitDoc(point.x, point.y, 0.0, this), unit, false);
}

void GraphUnitOpt::Line_VBO(const TbGePoint3d& start, const TbGePoint3d& end)
{
    KernelData* data = KernelData::Instance();
    if (data->m_isCounting && data->m_lineVboCount > kMaxCountedLines)
        return;
    ++data->m_lineVboCount;
    if (!CanDraw())
        return;
    const TbGePoint3d a = DocToLogic(start);
    const TbGePoint3d b = DocToLogic(end);
    SpaceData::stuGraphUnit* unit = nullptr;
    if (!BuildUnit(a.x, a.y, b.x, b.y, unit))
        return;
    const std::vector<double>& pattern = m_pDisplayParam->vecDashPattern;
    const std::vector<Kv::stuComplexLineTypeUnit>& units = m_pDisplayParam->vecComplexUnits;
    KvVBOObject* object = nullptr;
    Pairs pairs;
    if (!pattern.empty() && DashesShow()) {
        CreateDashedLine_WebNew(start.x, start.y, end.x, end.y, &pattern, pairs, true);
        if (!pairs.empty())
            object = KvGraphUnitLine::Init(pairs, 0.0, this);
    } else if (pattern.empty() && !units.empty() && DashesShow()) {
        SpaceData::stuUnitDoubleArray* text = nullptr;
        if (CreateComplexDashedLine_WebNew(start.x, start.y, end.x, end.y, &units, text, pairs, false, true))
            object = KvGraphUnitLine::Init(pairs, text, 0.0, this);
        SpaceData::FreeUnitDoubleArray(text);
    }
    if (!pairs.empty()) {
        EmitVertexObject(object, unit, false);
        return;
    }
    // A solid line keeps only a two-vertex slot of the shared line pools.
    int kind = 0;
    KvGraphUnitBaseSimplify::stuMemPos* slot
        = KvGraphUnitBaseSimplify::createSimplifyLine(start.x, start.y, start.z, end.x, end.y, end.z, this, kind);
    if (slot == nullptr || !AddOpenGLObject(slot, unit, false, kind)) {
        if (slot != nullptr)
            slot->pMemPool->free(slot);
        FreeGraphUnit(unit);
        unit = nullptr;
    }
}

void GraphUnitOpt::Lines_VBO(const std::vector<TbGePoint2d>& points, bool restartAtVertex, bool continuous)
{
    if (points.size() < 2 || !CanDraw())
        return;
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    GetLinesExtents(points, minX, minY, maxX, maxY);
    SpaceData::stuGraphUnit* unit = nullptr;
    if (!BuildUnitForDocBox(minX, minY, maxX, maxY, unit))
        return;
    const TbGePoint3d low = DocToLogic(TbGePoint3d(minX, minY, 0.0));
    const TbGePoint3d high = DocToLogic(TbGePoint3d(maxX, maxY, 0.0));
    double boxMinX = low.x, boxMinY = low.y, boxMaxX = high.x, boxMaxY = high.y;
    const std::vector<double>& pattern = m_pDisplayParam->vecDashPattern;
    const std::vector<Kv::stuComplexLineTypeUnit>& units = m_pDisplayParam->vecComplexUnits;
    KvVBOObject* object = nullptr;
    bool dashed = false;
    if ((!pattern.empty() || !units.empty()) && DashesShow()) {
        Pairs pairs;
        if (!pattern.empty() && !continuous) {
            dashed = CreateDashedLines_WebNew(points, boxMinX, boxMinY, boxMaxX, boxMaxY, &pattern, pairs);
            if (dashed)
                object = KvGraphUnitLine::Init(pairs, 0.0, this);
        } else if (!pattern.empty()) {
            SpaceData::stuDashedLinePropery* record
                = CreateContinueDashedLines(points, boxMinX, boxMinY, boxMaxX, boxMaxY, &pattern);
            dashed = record != nullptr;
            object = DashedObject(record, this);
        } else {
            SpaceData::stuUnitDoubleArray* text = nullptr;
            dashed = CreateComplexDashedLines_WebNew(
                points, boxMinX, boxMinY, boxMaxX, boxMaxY, &units, restartAtVertex, text, pairs);
            if (dashed)
                object = KvGraphUnitLine::Init(pairs, text, 0.0, this);
            SpaceData::FreeUnitDoubleArray(text);
        }
    }
    if (!dashed)
        object = KvGraphUnitLines::Init(points, 0.0, this);
    EmitVertexObject(object, unit, false);
}

void GraphUnitOpt::Lines3d_VBO(const std::vector<TbGePoint3d>& points, bool, bool)
{
    if (points.size() < 2 || !CanDraw())
        return;
    double minX = 0.0, minY = 0.0, minZ = 0.0, maxX = 0.0, maxY = 0.0, maxZ = 0.0;
    GetLinesExtents(points, minX, minY, minZ, maxX, maxY, maxZ);
    SpaceData::stuGraphUnit* unit = nullptr;
    if (!BuildUnitForDocBox(minX, minY, maxX, maxY, unit))
        return;
    EmitVertexObject(KvGraphUnitLines::InitForDocPoints(points, this), unit, false);
}

KvVBOObject* GraphUnitOpt::DashedCurveObject(double arcLength, const CurveDashers& dashers, bool& dashed)
{
    dashed = false;
    const std::vector<double>& pattern = m_pDisplayParam->vecDashPattern;
    const std::vector<Kv::stuComplexLineTypeUnit>& units = m_pDisplayParam->vecComplexUnits;
    if ((pattern.empty() && units.empty()) || !DashesShow())
        return nullptr;
    // Complex units draw the curve solid when one text gap would swallow too much of it.
    if (!units.empty() && m_pDisplayParam->dMaxTextGap > 0.3 * arcLength)
        return nullptr;
    Pairs pairs;
    if (!pattern.empty()) {
        dashed = dashers.simple(pattern, pairs);
        return dashed && !pairs.empty() ? KvGraphUnitLine::Init(pairs, 0.0, this) : nullptr;
    }
    SpaceData::stuUnitDoubleArray* text = nullptr;
    dashed = dashers.complex(units, text, pairs);
    KvVBOObject* object = dashed && !pairs.empty() ? KvGraphUnitLine::Init(pairs, text, 0.0, this) : nullptr;
    SpaceData::FreeUnitDoubleArray(text);
    return object;
}

void GraphUnitOpt::circle_VBO(const TbGePoint3d& centre, double r)
{
    if (!CanDraw())
        return;
    const TbGePoint3d mapped = DocToLogic(centre);
    const double reach = r * DocToLogicScale();
    SpaceData::stuGraphUnit* unit = nullptr;
    if (!BuildUnit(mapped.x - reach, mapped.y - reach, mapped.x + reach, mapped.y + reach, unit))
        return;
    bool dashed = false;
    KvVBOObject* object = DashedCurveObject(CalcArcLen(r, 0.0, KvBase::k2PI),
        { [&](const std::vector<double>& pattern, Pairs& pairs) {
             return CreateDashedCircle_WebNew(centre, r, &pattern, pairs);
         },
            [&](const std::vector<Kv::stuComplexLineTypeUnit>& units, SpaceData::stuUnitDoubleArray*& text,
                Pairs& pairs) { return CreateComplexDashedCircle_WebNew(centre, r, &units, text, pairs); } },
        dashed);
    if (!dashed) {
        SpaceData::stuUnitDoubleArray* chain = CreateDisperseCircle_WebNew(centre, r);
        object = chain != nullptr ? KvGraphUnitLine::Init(chain, 0.0, this) : nullptr;
        SpaceData::FreeUnitDoubleArray(chain);
    }
    EmitVertexObject(object, unit, false);
}

void GraphUnitOpt::Arc_VBO(const TbGePoint3d& centre, double r, double start, double end)
{
    if (r < 0.0 || !CanDraw())
        return;
    // The arc's bound: its ends and the quadrant points it passes, counter-clockwise from start.
    double sweepEnd = end;
    if (sweepEnd < start)
        sweepEnd += KvBase::k2PI;
    double minX = std::min(std::cos(start), std::cos(end));
    double maxX = std::max(std::cos(start), std::cos(end));
    double minY = std::min(std::sin(start), std::sin(end));
    double maxY = std::max(std::sin(start), std::sin(end));
    for (double q = std::ceil(start / KvBase::kPIDiv2) * KvBase::kPIDiv2; q <= sweepEnd; q += KvBase::kPIDiv2) {
        minX = std::min(minX, std::cos(q));
        maxX = std::max(maxX, std::cos(q));
        minY = std::min(minY, std::sin(q));
        maxY = std::max(maxY, std::sin(q));
    }
    SpaceData::stuGraphUnit* unit = nullptr;
    if (!BuildUnitForDocBox(centre.x + r * minX, centre.y + r * minY, centre.x + r * maxX, centre.y + r * maxY, unit))
        return;
    const TbGePoint2d centre2d(centre.x, centre.y);
    bool dashed = false;
    KvVBOObject* object = DashedCurveObject(CalcArcLen(r, start, end),
        { [&](const std::vector<double>& pattern, Pairs& pairs) {
             return CreateDashedArc_WebNew(centre2d, r, start, end, &pattern, pairs);
         },
            [&](const std::vector<Kv::stuComplexLineTypeUnit>& units, SpaceData::stuUnitDoubleArray*& text,
                Pairs& pairs) { return CreateComplexDashedArc_WebNew(centre2d, r, start, end, &units, text, pairs); } },
        dashed);
    if (!dashed) {
        SpaceData::stuUnitDoubleArray* chain = CreateDisperseArc_WebNew(centre2d, r, start, end);
        object = chain != nullptr ? KvGraphUnitLine::Init(chain, 0.0, this) : nullptr;
        SpaceData::FreeUnitDoubleArray(chain);
    }
    EmitVertexObject(object, unit, false);
}

void GraphUnitOpt::Ellipse_VBO(const TbGePoint2d& centre, double majorRadius, double minorRadius, double rotation)
{
    if (KvT::IsEqual(majorRadius, 0.0, 1e-10) || KvT::IsEqual(minorRadius, 0.0, 1e-10) || !CanDraw())
        return;
    const double s = DocToLogicScale();
    const TbGePoint3d mapped3 = DocToLogic(TbGePoint3d(centre.x, centre.y, 0.0));
    const TbGePoint2d mapped(mapped3.x, mapped3.y);
    const double a = majorRadius * s;
    const double b = minorRadius * s;
    TbGeMatrix2d turn;
    turn.setToRotation(rotation, mapped);
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    const TbGePoint2d corners[4] = { { mapped.x - a, mapped.y - b }, { mapped.x + a, mapped.y - b },
        { mapped.x + a, mapped.y + b }, { mapped.x - a, mapped.y + b } };
    for (int i = 0; i < 4; ++i) {
        const TbGePoint2d p = turn * corners[i];
        minX = i == 0 ? p.x : std::min(minX, p.x);
        minY = i == 0 ? p.y : std::min(minY, p.y);
        maxX = i == 0 ? p.x : std::max(maxX, p.x);
        maxY = i == 0 ? p.y : std::max(maxY, p.y);
    }
    SpaceData::stuGraphUnit* unit = nullptr;
    if (!BuildUnit(minX, minY, maxX, maxY, unit))
        return;
    const std::vector<double>& pattern = m_pDisplayParam->vecDashPattern;
    const std::vector<Kv::stuComplexLineTypeUnit>& units = m_pDisplayParam->vecComplexUnits;
    KvVBOObject* object = nullptr;
    if ((!pattern.empty() || !units.empty()) && DashesShow()) {
        object = DashedObject(!pattern.empty() ? CreateDashedEllipse(mapped, a, b, rotation, &pattern)
                                               : CreateComplexDashedEllipse(mapped, a, b, rotation, &units),
            this);
    } else {
        SpaceData::stuUnitDoubleArray* chain = CreateDisperseEllipse_WebNew(centre, majorRadius, minorRadius, rotation);
        object = chain != nullptr ? KvGraphUnitLine::Init(chain, 0.0, this) : nullptr;
        SpaceData::FreeUnitDoubleArray(chain);
    }
    EmitVertexObject(object, unit, false);
}

void GraphUnitOpt::GetLinesExtents(
    const std::vector<TbGePoint2d>& points, double& minX, double& minY, double& maxX, double& maxY)
{
    minX = maxX = points.front().x;
    minY = maxY = points.front().y;
    for (const TbGePoint2d& p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
}

void GraphUnitOpt::GetLinesExtents(const std::vector<TbGePoint3d>& points, double& minX, double& minY, double& minZ,
    double& maxX, double& maxY, double& maxZ)
{
    minX = maxX = points.front().x;
    minY = maxY = points.front().y;
    minZ = maxZ = points.front().z;
    for (const TbGePoint3d& p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        minZ = std::min(minZ, p.z);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
        maxZ = std::max(maxZ, p.z);
    }
}

void GraphUnitOpt::Point(const TbGePoint3d& point)
{
    Point_VBO(point);
}

void GraphUnitOpt::Line(const TbGePoint3d& start, const TbGePoint3d& end)
{
    Line_VBO(start, end);
}

void GraphUnitOpt::Lines(const std::vector<TbGePoint2d>& points, bool restartAtVertex, bool continuous)
{
    Lines_VBO(points, restartAtVertex, continuous);
}

void GraphUnitOpt::Lines3d(const TbArray<TbGePoint3d>& points, bool restartAtVertex, bool continuous)
{
    std::vector<TbGePoint2d> flat;
    flat.reserve(size_t(points.length()));
    for (int i = 0; i < points.length(); ++i)
        flat.emplace_back(points[i].x, points[i].y);
    Lines_VBO(flat, restartAtVertex, continuous);
}

void GraphUnitOpt::circle(const TbGePoint3d& centre, double r)
{
    circle_VBO(centre, r);
}

void GraphUnitOpt::Arc(const TbGePoint3d& centre, double r, double start, double end)
{
    Arc_VBO(centre, r, start, end);
}

void GraphUnitOpt::Ellipse(const TbGePoint2d& centre, double majorRadius, double minorRadius, double rotation)
{
    Ellipse_VBO(centre, majorRadius, minorRadius, rotation);
}

void GraphUnitOpt::PatternFill_VBO(
    double minX, double minY, double maxX, double maxY, const std::vector<Kv::stuLineSeg>& lines)
{
    if (!CanDraw())
        return;
    SpaceData::stuGraphUnit* unit = nullptr;
    if (!BuildUnitForDocBox(minX, minY, maxX, maxY, unit))
        return;
    auto* record
        = static_cast<SpaceData::stuPatternFillPropery*>(std::calloc(1, sizeof(SpaceData::stuPatternFillPropery)));
    KvVBOObject* object = nullptr;
    if (record != nullptr) {
        // Two points a line, so a chunk of the run size never splits a line.
        KvPointRuns<SpaceData::stuUnitDoubleArray> chunks(c_uiMaxCoordArraySize);
        unsigned staged = 0;
        for (const Kv::stuLineSeg& line : lines) {
            const bool reversed = line.dEndX < line.dStartX;
            chunks.push(reversed ? line.dEndX : line.dStartX, reversed ? line.dEndY : line.dStartY);
            chunks.push(reversed ? line.dStartX : line.dEndX, reversed ? line.dStartY : line.dEndY);
            staged += 2;
            if (staged == c_uiMaxCoordArraySize) {
                chunks.close();
                staged = 0;
            }
        }
        record->pLines = chunks.release();
        if (record->pLines != nullptr)
            object = KvGraphUnitPattern::Init(record, this);
        SpaceData::FreePropDataEx(record, uint32_t(SpaceData::kPatternFill) << 8);
    }
    EmitVertexObject(object, unit, true);
}

void GraphUnitOpt::PatternFill(
    double minX, double minY, double maxX, double maxY, const std::vector<Kv::stuLineSeg>& lines)
{
    PatternFill_VBO(minX, minY, maxX, maxY, lines);
}
