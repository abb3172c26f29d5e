// Simple linetype dashes of lines, polylines, circles, arcs and ellipses: pieces in drawing
// coordinates for the web forms, integer runs in the logic frame for the others.

#include "display/graphunit/GraphUnitOpt.h"

#include "database/gi/KvTDashedLine.h"
#include "display/gi/stuDisplayParam.h"
#include "display/graphunit/KvDashPieceRuns.h"
#include "foundation/KvBase.h"
#include "foundation/KvT.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using Pairs = std::vector<std::pair<double, double>>;
using Pieces = std::vector<Kv::stuLineSeg>;

const std::vector<double>& PatternOf(const std::vector<double>* pattern)
{
    static const std::vector<double> kNone;
    return pattern != nullptr ? *pattern : kNone;
}

double SumOfMagnitudes(const std::vector<double>& pattern)
{
    double sum = 0.0;
    for (double entry : pattern)
        sum += std::fabs(entry);
    return sum;
}

TbArray<double> Scaled(const std::vector<double>& pattern, double factor)
{
    TbArray<double> scaled;
    for (double entry : pattern)
        scaled.append(entry * factor);
    return scaled;
}

// The dash walk of one line: from the end with the smaller x, entry after entry, the first piece and
// every dash drawn, the last partial piece drawn whatever its entry. The pattern's entries are
// multiplied by patternScale; the line's driving extent, times screenScale, must reach the on-screen
// threshold, else the line is whole (solidWhenShort) or left out. At most maxDashes repetitions.
bool WalkLine(double x1, double y1, double x2, double y2, const std::vector<double>& pattern, double patternScale,
    double screenScale, bool solidWhenShort, unsigned maxDashes, Pieces& out)
{
    const KvDashLine line(x1, y1, x2, y2);
    if (line.isShort(screenScale)) {
        if (!solidWhenShort)
            return false;
        out.push_back(line.whole());
        return true;
    }
    const size_t n = pattern.size();
    double sum = 0.0;
    for (double entry : pattern)
        sum += std::fabs(entry * patternScale);
    // A cap of 0 asks for no dashes at all: the walk below ends before its first step.
    if (KvT::IsZero(sum, 1e-10) || (maxDashes > 0 && line.length / sum > double(maxDashes))) {
        out.push_back(line.whole());
        return true;
    }
    const size_t before = out.size();
    double x = line.x1;
    double y = line.y1;
    size_t i = 0;
    unsigned repetitions = 0;
    bool first = true;
    while (repetitions < maxDashes) {
        const double step = std::fabs(pattern[i] * patternScale);
        const double nextX = x + step * line.ux;
        const double nextY = y + step * line.uy;
        if (!line.before(nextX, nextY)) {
            out.push_back({ x, y, line.x2, line.y2 });
            break;
        }
        if (pattern[i] > 0.0 || first)
            out.push_back({ x, y, nextX, nextY });
        first = false;
        if (++i == n) {
            i = 0;
            ++repetitions;
        }
        x = nextX;
        y = nextY;
    }
    return out.size() > before;
}

// Dashes the chords between consecutive logic-frame points, each clipped to the index square, with
// the phase carried from chord to chord; the last chord is the run's last segment when lastFlag is
// set, and a gap over the vertices is kept for it when withPending is set.
void DashClippedChords(const SpaceData& store, const std::vector<TbGePoint2d>& points, const TbArray<double>& pattern,
    bool lastFlag, bool withPending, KvDashPieceRuns& runs)
{
    int index = 0;
    double consumed = 0.0;
    Pieces pending;
    Pieces pieces;
    for (size_t i = 1; i < points.size(); ++i) {
        uint32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        uint8_t code1 = 0, code2 = 0;
        if (!store.LineClipNoModifyParam(
                points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, x1, y1, x2, y2, code1, code2))
            continue;
        pieces.clear();
        KvT::CalcDashedLine2(x1, y1, x2, y2, pattern, pieces, index, consumed, lastFlag && i + 1 == points.size(),
            withPending ? &pending : nullptr);
        runs.add(pieces);
    }
}

// Dashes the chords of a web curve, with the phase carried from chord to chord; the last chord is
// the run's last segment when lastFlag is set.
bool DashWebChords(
    SpaceData::stuUnitDoubleArray* chain, const std::vector<double>& pattern, bool lastFlag, Pairs& pairs)
{
    std::vector<TbGePoint2d> points;
    for (const SpaceData::stuUnitDoubleArray* node = chain; node != nullptr; node = node->pNext) {
        for (uint32_t i = 0; i < node->uiNum; ++i)
            points.emplace_back(node->pX[i], node->pY[i]);
    }
    SpaceData::FreeUnitDoubleArray(chain);
    const TbArray<double> entries = Scaled(pattern, 1.0);
    int index = 0;
    double consumed = 0.0;
    Pieces pending;
    Pieces pieces;
    for (size_t i = 1; i < points.size(); ++i)
        KvT::CalcDashedLine2(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, entries, pieces, index,
            consumed, lastFlag && i + 1 == points.size(), &pending);
    KvDashPieceRuns::AppendPairs(pairs, pieces);
    return !pieces.empty();
}

// Dashes a logic-frame line clipped to the index square, with the pattern in logic units (drawing
// lengths times s); false when nothing of it remains or is drawn.
bool DashLogicLine(const SpaceData& store, double x1, double y1, double x2, double y2,
    const std::vector<double>& pattern, double s, unsigned maxDashes, bool solidWhenShort, KvDashPieceRuns& runs)
{
    double ox1 = 0.0, oy1 = 0.0, ox2 = 0.0, oy2 = 0.0;
    uint8_t code1 = 0, code2 = 0;
    if (!store.LineClipDouble(x1, y1, x2, y2, ox1, oy1, ox2, oy2, code1, code2))
        return false;
    Pieces pieces;
    WalkLine(ox1, oy1, ox2, oy2, pattern, s, 1.0, solidWhenShort, maxDashes, pieces);
    runs.add(pieces);
    return !pieces.empty();
}

} // namespace

bool GraphUnitOpt::CreateDashedLine_WebNew(double x1, double y1, double x2, double y2,
    const std::vector<double>* pattern, std::vector<std::pair<double, double>>& pairs, bool solidWhenShort) const
{
    Pieces pieces;
    WalkLine(x1, y1, x2, y2, PatternOf(pattern), 1.0, DocToLogicScale(), solidWhenShort, m_uiMaxDashedLineNum, pieces);
    KvDashPieceRuns::AppendPairs(pairs, pieces);
    return !pieces.empty();
}

bool GraphUnitOpt::CreateDashedLines_WebNew(const std::vector<TbGePoint2d>& points, double& minX, double& minY,
    double& maxX, double& maxY, const std::vector<double>* pattern, std::vector<std::pair<double, double>>& pairs)
{
    bool appended = false;
    for (size_t i = 0; i < points.size(); ++i) {
        const TbGePoint2d& p = points[i];
        if (i == 0) {
            minX = maxX = p.x;
            minY = maxY = p.y;
            continue;
        }
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
        appended |= CreateDashedLine_WebNew(points[i - 1].x, points[i - 1].y, p.x, p.y, pattern, pairs, true);
    }
    return appended;
}

bool GraphUnitOpt::CreateDashedCircle_WebNew(const TbGePoint3d& centre, double r, const std::vector<double>* pattern,
    std::vector<std::pair<double, double>>& pairs) const
{
    const std::vector<double>& entries = PatternOf(pattern);
    const double sum = SumOfMagnitudes(entries);
    if (KvT::IsZero(sum, 1e-10) || !(KvBase::k2PI * r / sum <= double(m_uiMaxDashedLineNum)))
        return false;
    return DashWebChords(CreateDisperseCircle_WebNew(centre, r), entries, false, pairs);
}

bool GraphUnitOpt::CreateDashedArc_WebNew(const TbGePoint2d& centre, double r, double start, double end,
    const std::vector<double>* pattern, std::vector<std::pair<double, double>>& pairs) const
{
    if (std::isnan(start))
        return false;
    const std::vector<double>& entries = PatternOf(pattern);
    const double sum = SumOfMagnitudes(entries);
    if (KvT::IsZero(sum, 1e-10) || !(CalcArcLen(r, start, end) / sum <= double(m_uiMaxDashedLineNum)))
        return false;
    return DashWebChords(CreateDisperseArc_WebNew(centre, r, start, end), entries, true, pairs);
}

SpaceData::stuDashedLinePropery* GraphUnitOpt::CreateDashedEllipse(const TbGePoint2d& centre, double majorRadius,
    double minorRadius, double rotation, const std::vector<double>* pattern) const
{
    std::vector<TbGePoint2d> points;
    if (m_pSpaceData == nullptr || !DisperseEllipseLogicPoints(centre, majorRadius, minorRadius, rotation, points))
        return nullptr;
    KvDashPieceRuns runs;
    DashClippedChords(*m_pSpaceData, points, Scaled(PatternOf(pattern), DocToLogicScale()), false, false, runs);
    return runs.release();
}

SpaceData::stuDashedLinePropery* GraphUnitOpt::CreateContinueDashedLines(const std::vector<TbGePoint2d>& points,
    double& minX, double& minY, double& maxX, double& maxY, const std::vector<double>* pattern)
{
    if (points.size() < 2 || m_pSpaceData == nullptr)
        return nullptr;
    const std::vector<TbGePoint2d> mapped = ToLogicWithBox(points, minX, minY, maxX, maxY);
    KvDashPieceRuns runs;
    DashClippedChords(*m_pSpaceData, mapped, Scaled(PatternOf(pattern), DocToLogicScale()), false, false, runs);
    return runs.release();
}

SpaceData::stuDashedLinePropery* GraphUnitOpt::CreateDashedLine(double x1, double y1, double x2, double y2,
    const std::vector<double>* pattern, bool solidWhenShort, SpaceData::stuDashedLineProperyUnit** lastRun) const
{
    if (m_pSpaceData == nullptr)
        return nullptr;
    const TbGePoint3d a = DocToLogic(TbGePoint3d(x1, y1, 0.0));
    const TbGePoint3d b = DocToLogic(TbGePoint3d(x2, y2, 0.0));
    KvDashPieceRuns runs;
    DashLogicLine(*m_pSpaceData, a.x, a.y, b.x, b.y, PatternOf(pattern), DocToLogicScale(), m_uiMaxDashedLineNum,
        solidWhenShort, runs);
    return runs.release(lastRun);
}

SpaceData::stuDashedLinePropery* GraphUnitOpt::CreateDashedLines(const std::vector<TbGePoint2d>& points, double& minX,
    double& minY, double& maxX, double& maxY, const std::vector<double>* pattern)
{
    if (points.size() < 2 || m_pSpaceData == nullptr)
        return nullptr;
    const std::vector<TbGePoint2d> mapped = ToLogicWithBox(points, minX, minY, maxX, maxY);
    KvDashPieceRuns runs;
    for (size_t i = 1; i < mapped.size(); ++i)
        DashLogicLine(*m_pSpaceData, mapped[i - 1].x, mapped[i - 1].y, mapped[i].x, mapped[i].y, PatternOf(pattern),
            DocToLogicScale(), m_uiMaxDashedLineNum, true, runs);
    return runs.release();
}

SpaceData::stuDashedLinePropery* GraphUnitOpt::CreateDashedCircle(
    const TbGePoint3d& centre, double r, const std::vector<double>* pattern) const
{
    if (m_pSpaceData == nullptr)
        return nullptr;
    TbArray<TbGePoint2d> walk;
    TbGePoint2d min;
    TbGePoint2d max;
    ToolDisperseCircle(
        TbGePoint2d(centre.x, centre.y), r, walk, min, max, CalcDisperseViewRadius(r / DocToLogicScale()));
    const std::vector<TbGePoint2d> points(walk.asArrayPtr(), walk.asArrayPtr() + walk.length());
    KvDashPieceRuns runs;
    DashClippedChords(*m_pSpaceData, points, Scaled(PatternOf(pattern), DocToLogicScale()), false, false, runs);
    return runs.release();
}

SpaceData::stuDashedLinePropery* GraphUnitOpt::CreateDashedArc(
    const TbGePoint2d& centre, double r, double start, double end, const std::vector<double>* pattern) const
{
    std::vector<TbGePoint2d> points;
    if (m_pSpaceData == nullptr || !DisperseArcLogicPoints(centre, r, start, end, false, points))
        return nullptr;
    KvDashPieceRuns runs;
    DashClippedChords(*m_pSpaceData, points, Scaled(PatternOf(pattern), DocToLogicScale()), true, true, runs);
    return runs.release();
}
