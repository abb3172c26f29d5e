// Polylines as integer runs, the temporary-draw and thick line units, and the test whether the
// current linetype is drawn dashed.

#include "display/graphunit/GraphUnitOpt.h"

#include "display/gi/stuDisplayParam.h"
#include "display/graphunit/KvPointRuns.h"
#include "geometry/facade/KvTDrawing.h"

#include <algorithm>
#include <cstdlib>

namespace {

using Runs = KvPointRuns<SpaceData::stuDashedLineProperyUnit>;

// Frees a record made here together with its runs.
template <class Record> void FreeWithRuns(Record* record)
{
    if (record == nullptr)
        return;
    Runs::FreeChain(record->pPoints);
    std::free(record);
}

} // namespace

std::vector<TbGePoint2d> GraphUnitOpt::ToLogicWithBox(
    const std::vector<TbGePoint2d>& points, double& minX, double& minY, double& maxX, double& maxY) const
{
    std::vector<TbGePoint2d> mapped;
    mapped.reserve(points.size());
    for (const TbGePoint2d& p : points) {
        const TbGePoint3d m = DocToLogic(TbGePoint3d(p.x, p.y, 0.0));
        if (mapped.empty()) {
            minX = maxX = m.x;
            minY = maxY = m.y;
        } else {
            minX = std::min(minX, m.x);
            minY = std::min(minY, m.y);
            maxX = std::max(maxX, m.x);
            maxY = std::max(maxY, m.y);
        }
        mapped.emplace_back(m.x, m.y);
    }
    return mapped;
}

template <class Record>
Record* GraphUnitOpt::LinesRecord(
    const std::vector<TbGePoint2d>& points, double& minX, double& minY, double& maxX, double& maxY)
{
    const std::vector<TbGePoint2d> mapped = ToLogicWithBox(points, minX, minY, maxX, maxY);
    if (m_pSpaceData == nullptr || mapped.size() < 2)
        return nullptr;
    SpaceData::stuDashedLineProperyUnit* runs = ClippedRuns(*m_pSpaceData, mapped);
    if (runs == nullptr)
        return nullptr;
    auto* record = static_cast<Record*>(std::calloc(1, sizeof(Record)));
    if (record == nullptr) {
        Runs::FreeChain(runs);
        return nullptr;
    }
    record->pPoints = runs;
    return record;
}

SpaceData::stuLinesPropery* GraphUnitOpt::CreateLines(
    const std::vector<TbGePoint2d>& points, double& minX, double& minY, double& maxX, double& maxY)
{
    return LinesRecord<SpaceData::stuLinesPropery>(points, minX, minY, maxX, maxY);
}

SpaceData::stuTempDrawLinesPropery* GraphUnitOpt::CreateTempDrawLines(
    const std::vector<TbGePoint2d>& points, double& minX, double& minY, double& maxX, double& maxY)
{
    return LinesRecord<SpaceData::stuTempDrawLinesPropery>(points, minX, minY, maxX, maxY);
}

bool GraphUnitOpt::BuildUnitClipped(
    double x1, double y1, double x2, double y2, bool clip, SpaceData::stuGraphUnit*& unit)
{
    unit = nullptr;
    return m_pSpaceData->BulidGraphUnit(m_pDisplayParam, m_pDisplayParam->ucUnitFlag1 != 0,
        &m_pDisplayParam->dqSubEntityIds, m_llEntityId, m_pDisplayParam->pClipPoints, m_pViewData, DrawDepth(), unit,
        x1, y1, x2, y2, m_llUnitId, m_bAddToSpace, m_pLastUnit, clip, 0, m_pDisplayParam->ucUnitFlag2 != 0, false);
}

void GraphUnitOpt::TempDrawLines(const std::vector<TbGePoint2d>& points)
{
    if (points.size() < 2 || m_pSpaceData == nullptr || m_pDisplayParam == nullptr)
        return;
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    SpaceData::stuTempDrawLinesPropery* record = CreateTempDrawLines(points, minX, minY, maxX, maxY);
    if (record == nullptr)
        return;
    SpaceData::stuGraphUnit* unit = nullptr;
    if (!BuildUnitClipped(minX, minY, maxX, maxY, false, unit)) {
        FreeWithRuns(record);
        return;
    }
    SpaceData::BulidTempDrawLines(unit, m_pDisplayParam->pLineProperty, record);
    HandOver(unit);
}

void GraphUnitOpt::ThickLine(const TbGePoint2d& p1, const TbGePoint2d& p2, double width)
{
    if (m_pSpaceData == nullptr || m_pDisplayParam == nullptr)
        return;
    const TbGePoint3d a = DocToLogic(TbGePoint3d(p1.x, p1.y, 0.0));
    const TbGePoint3d b = DocToLogic(TbGePoint3d(p2.x, p2.y, 0.0));
    SpaceData::stuGraphUnit* unit = nullptr;
    if (!BuildUnitClipped(a.x, a.y, b.x, b.y, true, unit))
        return;
    auto* record = static_cast<SpaceData::stuThickLinePropery*>(std::calloc(1, sizeof(SpaceData::stuThickLinePropery)));
    if (record == nullptr) {
        FreeGraphUnit(unit);
        return;
    }
    record->dWidth = width * DocToLogicScale();
    SpaceData::BulidThickLine(unit, m_pDisplayParam->pLineProperty, record);
    HandOver(unit);
}

void GraphUnitOpt::ThickLines(const std::vector<TbGePoint2d>& points, double width)
{
    if (points.size() < 2 || m_pSpaceData == nullptr || m_pDisplayParam == nullptr)
        return;
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    auto* record = LinesRecord<SpaceData::stuThickLinesPropery>(points, minX, minY, maxX, maxY);
    if (record == nullptr)
        return;
    SpaceData::stuGraphUnit* unit = nullptr;
    if (!BuildUnitClipped(minX, minY, maxX, maxY, true, unit)) {
        FreeWithRuns(record);
        return;
    }
    record->dWidth = width * DocToLogicScale();
    SpaceData::BulidThickLines(unit, m_pDisplayParam->pLineProperty, record);
    HandOver(unit);
}

void GraphUnitOpt::ThicksLine(TbGePoint2d p1, TbGePoint2d p2, TbGePoint2d p3, TbGePoint2d p4)
{
    if (m_pSpaceData == nullptr || m_pDisplayParam == nullptr)
        return;
    const TbGePoint2d corners[4] = { p1, p2, p3, p4 };
    TbGePoint2d mapped[4];
    for (int i = 0; i < 4; ++i) {
        const TbGePoint3d m = DocToLogic(TbGePoint3d(corners[i].x, corners[i].y, 0.0));
        mapped[i].set(m.x, m.y);
    }
    TbGePoint2d min;
    TbGePoint2d max;
    KvT::GetOrthoBound(mapped[0], mapped[1], mapped[2], mapped[3], min, max);
    SpaceData::stuGraphUnit* unit = nullptr;
    if (!BuildUnitClipped(min.x, min.y, max.x, max.y, true, unit))
        return;
    auto* record
        = static_cast<SpaceData::stuThicksLinePropery*>(std::calloc(1, sizeof(SpaceData::stuThicksLinePropery)));
    if (record == nullptr) {
        FreeGraphUnit(unit);
        return;
    }
    double* const slots[4] = { record->ptA, record->ptB, record->ptC, record->ptD };
    for (int i = 0; i < 4; ++i) {
        slots[i][0] = mapped[i].x;
        slots[i][1] = mapped[i].y;
    }
    SpaceData::BulidThicksLine(unit, m_pDisplayParam->pLineProperty, record);
    HandOver(unit);
}

bool GraphUnitOpt::TestCurrentIsDrawDashedLine(double factor) const
{
    if (m_pDisplayParam == nullptr
        || (m_pDisplayParam->vecDashPattern.empty() && m_pDisplayParam->vecComplexUnits.empty()))
        return false;
    return factor * m_pDisplayParam->dMaxGap * DocToLogicScale() >= c_dMinLineTypeSpace;
}
