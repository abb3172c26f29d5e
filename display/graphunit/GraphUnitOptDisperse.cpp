#include "display/graphunit/GraphUnitOpt.h"

#include "display/graphunit/KvPointRuns.h"
#include "display/store/KvTempSetRegneBlockInstance.h"
#include "display/view/KvViewData.h"
#include "foundation/KernelData.h"
#include "foundation/KvBase.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using RunChain = KvPointRuns<SpaceData::stuDashedLineProperyUnit>;
using DoubleChain = KvPointRuns<SpaceData::stuUnitDoubleArray>;

constexpr int kLastIndex = 1000;

// A direction on the unit circle.
struct CosSin {
    double c;
    double s;
};

CosSin exact(double degrees)
{
    const double a = degrees * KvBase::kPIDiv180;
    return { std::cos(a), std::sin(a) };
}

CosSin table(int degree)
{
    return { GraphUnitOpt::c_aryCosValue[size_t(degree)], GraphUnitOpt::c_arySinValue[size_t(degree)] };
}

// The table entry of a whole degree in [0, 360], or -1.
int wholeDegree(double degrees)
{
    if (!(degrees >= 0.0 && degrees <= 360.0) || degrees != std::floor(degrees))
        return -1;
    return int(degrees);
}

// How an arc walk takes its values at the grid angles.
enum class ArcTables {
    kWholeGrid, // the grid is rounded to whole degrees and takes table values up to 360 (less 360 above)
    kAbove360, // the grid is not rounded; table values only at whole degrees above 360, less 360
};

// The directions of an arc from start to end (radians, counter-clockwise) on a grid of the step:
// the start, every grid angle inside the arc, and the end. False for a start that is not a number and
// for a first grid angle beyond the end plus one step.
bool walkArc(double start, double end, int step, ArcTables tables, std::vector<CosSin>& out, bool tenSteps = true)
{
    if (std::isnan(start))
        return false;
    out.push_back({ std::cos(start), std::sin(start) });
    const double j = start * KvBase::k180DivPI;
    double e = end * KvBase::k180DivPI;
    if (j > e)
        e += 360.0;
    double a = step;
    bool wholeGrid = tables == ArcTables::kWholeGrid;
    // A short arc takes ten steps, on a grid that is not whole.
    if (tenSteps && (e - j) / a < 10.0) {
        a = std::max((e - j) / 10.0, 0.01);
        wholeGrid = false;
    }
    const double rest = std::fmod(j, a);
    double c = rest == 0.0 ? j + a : j + a - rest;
    if (wholeGrid)
        c = c - std::floor(c) > 0.5 ? std::ceil(c) : std::floor(c);
    if (c > e + a)
        return false;
    double limit = e + a;
    while (c <= limit) {
        if (e <= c) {
            out.push_back(exact(e));
            limit = e;
        } else {
            int degree = -1;
            if (wholeGrid)
                degree = wholeDegree(c > 360.0 ? c - 360.0 : c);
            else if (tables == ArcTables::kAbove360 && c > 360.0)
                degree = wholeDegree(c - 360.0);
            out.push_back(degree >= 0 ? table(degree) : exact(c));
        }
        const double next = c + a;
        if (!(next > c))
            break; // the step no longer moves an angle this large
        c = next;
    }
    return true;
}

// The points of an arc of the circle from start to end walked on the grid of the index's step.
bool arcPoints(const TbGePoint2d& centre, double r, double start, double end, int index, ArcTables tables,
    std::vector<TbGePoint2d>& points, bool tenSteps = true)
{
    std::vector<CosSin> directions;
    if (!walkArc(start, end, GraphUnitOpt::c_aryDisperseCircleAngle[size_t(index)], tables, directions, tenSteps))
        return false;
    points.reserve(directions.size());
    for (const CosSin& d : directions)
        points.emplace_back(centre.x + r * d.c, centre.y + r * d.s);
    return true;
}

// The points L(u) = (a cos u, b sin u) of an ellipse from u = 0 to u = limit degrees: after each point
// the step is the table entry of the index (index / m) x |L(u)|, m the larger radius, so the ellipse
// is walked finer where it is farther from its centre; the first u at or past the limit is taken as
// the limit for a last point. The walk stops at a point whose index passes the table; false (nothing
// walked) when the first one does.
bool walkEllipse(double a, double b, int index, double limit, std::vector<TbGePoint2d>& out)
{
    const double m = std::max(a, b);
    if (!(m > 0.0) || !std::isfinite(m))
        return false;
    const double factor = index / m;
    auto stepAt = [&](const TbGePoint2d& p) {
        const double v = factor * std::hypot(p.x, p.y);
        return v < double(kLastIndex + 1) ? int(GraphUnitOpt::c_aryDisperseCircleAngle[size_t(v)]) : 0;
    };
    TbGePoint2d p(a, 0.0);
    int step = stepAt(p);
    if (step == 0)
        return false;
    out.push_back(p);
    double u = step;
    for (bool last = false; !last;) {
        if (u >= limit) {
            u = limit;
            last = true;
        }
        const double r = u * KvBase::kPIDiv180;
        p.set(a * std::cos(r), b * std::sin(r));
        out.push_back(p);
        step = stepAt(p);
        if (step == 0)
            break;
        u += step;
    }
    return true;
}

// A number as an unsigned 32-bit word: saturated to the signed 64-bit range (not a number: 0), then
// taken modulo 2^32, so that small negative values read back as signed 32-bit values.
uint32_t toWord(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double kLimit = 9.2e18;
    const double clamped = std::clamp(value, -kLimit, kLimit);
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(clamped)));
}

// A one-node chain of the points.
SpaceData::stuUnitDoubleArray* doubleChain(const std::vector<TbGePoint2d>& points)
{
    DoubleChain chain(unsigned(std::max<size_t>(points.size(), 2)));
    for (const TbGePoint2d& p : points)
        chain.push(p.x, p.y);
    return chain.release();
}

} // namespace

int GraphUnitOpt::CalcDisperseViewRadius(double r) const
{
    const double pixel = m_pViewData != nullptr ? m_pViewData->m_dPixelSize : m_dPixelSize;
    const double v = r / pixel * 1.2 * KvTempSetRegneBlockInstance::regneBlockInstanceViewScale()
        + KernelData::Instance()->m_arcDisplayDensity;
    const int bound = kCurrentDisperseCircleMaxRadius;
    // The index always names a table entry, whatever the bound and the value.
    int index = 0;
    if (v >= double(bound))
        index = bound - 1;
    else if (v > 0.0)
        index = int(v);
    return std::clamp(index, 0, kLastIndex);
}

double GraphUnitOpt::CalcArcLen(double r, double start, double end)
{
    return ((start > end ? end + KvBase::k2PI : end) - start) * r;
}

SpaceData::stuUnitDoubleArray* GraphUnitOpt::CreateDisperseCircle_WebNew(const TbGePoint3d& centre, double r) const
{
    const int step = c_aryDisperseCircleAngle[size_t(CalcDisperseViewRadius(r))];
    std::vector<TbGePoint2d> points;
    points.reserve(size_t(360 / step + 1));
    for (int a = 0; a <= 359; a += step)
        points.emplace_back(centre.x + r * c_aryCosValue[size_t(a)], centre.y + r * c_arySinValue[size_t(a)]);
    points.emplace_back(centre.x + r * c_aryCosValue[360], centre.y + r * c_arySinValue[360]);
    return doubleChain(points);
}

SpaceData::stuUnitDoubleArray* GraphUnitOpt::CreateDisperseArc_WebNew(
    const TbGePoint2d& centre, double r, double start, double end) const
{
    std::vector<TbGePoint2d> points;
    if (!arcPoints(centre, r, start, end, CalcDisperseViewRadius(r), ArcTables::kWholeGrid, points))
        return nullptr;
    return doubleChain(points);
}

SpaceData::stuUnitDoubleArray* GraphUnitOpt::CreateDisperseEllipse_WebNew(
    const TbGePoint2d& centre, double majorRadius, double minorRadius, double rotation) const
{
    std::vector<TbGePoint2d> points;
    if (!walkEllipse(
            majorRadius, minorRadius, CalcDisperseViewRadius(std::max(majorRadius, minorRadius)), 360.0, points))
        return nullptr;
    const TbGeMatrix2d toDrawing
        = TbGeMatrix2d::translation(TbGeVector2d(centre.x, centre.y)) * TbGeMatrix2d::rotation(rotation);
    for (TbGePoint2d& p : points)
        p.transformBy(toDrawing);
    return doubleChain(points);
}

namespace {

template <class Record> Record* recordWithRuns(const SpaceData* store, const std::vector<TbGePoint2d>& points)
{
    auto* record = static_cast<Record*>(std::calloc(1, sizeof(Record)));
    if (record != nullptr && store != nullptr)
        record->pPoints = GraphUnitOpt::ClippedRuns(*store, points);
    return record;
}

} // namespace

SpaceData::stuDisperseArcPropery* GraphUnitOpt::CreateDisperseArc(
    const TbGePoint2d& centre, double r, double start, double end) const
{
    std::vector<TbGePoint2d> points;
    if (!DisperseArcLogicPoints(centre, r, start, end, true, points))
        return nullptr;
    return recordWithRuns<SpaceData::stuDisperseArcPropery>(m_pSpaceData, points);
}

SpaceData::stuDisperseEllipsePropery* GraphUnitOpt::CreateDisperseEllipse(
    const TbGePoint2d& centre, double majorRadius, double minorRadius, double rotation) const
{
    std::vector<TbGePoint2d> points;
    if (!DisperseEllipseLogicPoints(centre, majorRadius, minorRadius, rotation, points))
        return nullptr;
    return recordWithRuns<SpaceData::stuDisperseEllipsePropery>(m_pSpaceData, points);
}

SpaceData::stuDashedLineProperyUnit* GraphUnitOpt::ClippedRuns(
    const SpaceData& store, const std::vector<TbGePoint2d>& points)
{
    RunChain runs(c_uiMaxCoordArraySize);
    bool open = false;
    for (size_t i = 1; i < points.size(); ++i) {
        uint32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        uint8_t code1 = 0, code2 = 0;
        if (!store.LineClipNoModifyParam(
                points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, x1, y1, x2, y2, code1, code2)) {
            if (open)
                runs.close();
            open = false;
            continue;
        }
        if (!open)
            runs.push(x1, y1);
        runs.push(x2, y2);
        open = code2 == 0;
        if (!open)
            runs.close();
    }
    return runs.release();
}

bool GraphUnitOpt::DisperseArcLogicPoints(const TbGePoint2d& centre, double r, double start, double end, bool tenSteps,
    std::vector<TbGePoint2d>& points) const
{
    const TbGePoint3d logicCentre = DocToLogic(TbGePoint3d(centre.x, centre.y, 0.0));
    return arcPoints(TbGePoint2d(logicCentre.x, logicCentre.y), r * DocToLogicScale(), start, end,
        CalcDisperseViewRadius(r), ArcTables::kAbove360, points, tenSteps);
}

bool GraphUnitOpt::DisperseEllipseLogicPoints(const TbGePoint2d& centre, double majorRadius, double minorRadius,
    double rotation, std::vector<TbGePoint2d>& points) const
{
    if (!walkEllipse(majorRadius, minorRadius,
            CalcDisperseViewRadius(std::max(majorRadius, minorRadius) / DocToLogicScale()), 360.0, points))
        return false;
    const TbGeMatrix2d toLogic
        = TbGeMatrix2d::translation(TbGeVector2d(centre.x, centre.y)) * TbGeMatrix2d::rotation(rotation);
    for (TbGePoint2d& p : points)
        p.transformBy(toLogic);
    return true;
}

namespace {

SpaceData::stuQuarteredDisperseCirclePropery* quarterRecord(
    const TbGePoint2d& centre, const std::vector<TbGePoint2d>& offsets)
{
    auto* record = static_cast<SpaceData::stuQuarteredDisperseCirclePropery*>(
        std::calloc(1, sizeof(SpaceData::stuQuarteredDisperseCirclePropery)));
    if (record == nullptr)
        return nullptr;
    record->uiCenterX = toWord(centre.x);
    record->uiCenterY = toWord(centre.y);
    const size_t count = offsets.size();
    auto* dx = static_cast<uint32_t*>(std::malloc(std::max<size_t>(count, 1) * sizeof(uint32_t)));
    auto* dy = static_cast<uint32_t*>(std::malloc(std::max<size_t>(count, 1) * sizeof(uint32_t)));
    if (dx == nullptr || dy == nullptr) {
        std::free(dx);
        std::free(dy);
        return record;
    }
    for (size_t i = 0; i < count; ++i) {
        dx[i] = toWord(offsets[i].x);
        dy[i] = toWord(offsets[i].y);
    }
    record->uiNum = uint32_t(count);
    record->pDX = dx;
    record->pDY = dy;
    return record;
}

} // namespace

SpaceData::stuQuarteredDisperseCirclePropery* GraphUnitOpt::CreateQuarteredDisperseCircle(
    const TbGePoint3d& centre, double r) const
{
    const int step = c_aryDisperseCircleAngle[size_t(CalcDisperseViewRadius(r / DocToLogicScale()))];
    std::vector<TbGePoint2d> offsets;
    for (int a = 0; a <= 90; a += step)
        offsets.emplace_back(r * c_aryCosValue[size_t(a)], r * c_arySinValue[size_t(a)]);
    return quarterRecord(TbGePoint2d(centre.x, centre.y), offsets);
}

SpaceData::stuQuarteredDisperseCirclePropery* GraphUnitOpt::CreateQuarteredDisperseEllipse(
    const TbGePoint2d& centre, double majorRadius, double minorRadius, double rotation) const
{
    std::vector<TbGePoint2d> offsets;
    if (!walkEllipse(majorRadius, minorRadius,
            CalcDisperseViewRadius(std::max(majorRadius, minorRadius) / DocToLogicScale()), 90.0, offsets))
        return nullptr;
    for (TbGePoint2d& p : offsets)
        p.rotateBy(rotation);
    return quarterRecord(centre, offsets);
}
