#pragma once

#include "database/gi/KvTDashedLine.h"
#include "display/graphunit/GraphUnitOpt.h"
#include "display/graphunit/KvPointRuns.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

// Dash pieces of the logic frame gathered into integer runs of two points a piece, for the
// dashed-line records of the graph-unit builder; a run is closed before a piece would overflow the
// run size, so a piece never straddles two runs. What is not released is freed.
class KvDashPieceRuns {
public:
    void add(const Kv::stuLineSeg& piece)
    {
        m_runs.push(ToWord(piece.dStartX), ToWord(piece.dStartY));
        m_runs.push(ToWord(piece.dEndX), ToWord(piece.dEndY));
        m_count += 2;
        if (m_count + 2 > GraphUnitOpt::c_uiMaxCoordArraySize) {
            m_runs.close();
            m_count = 0;
        }
    }
    void add(const std::vector<Kv::stuLineSeg>& pieces)
    {
        for (const Kv::stuLineSeg& piece : pieces)
            add(piece);
    }
    // Points in the open run.
    unsigned openCount() const { return m_count; }
    // The dashed-line record holding the runs and the text chain (line property unset), or null
    // when there are neither; lastRun (when given) receives the last run. The text chain is freed
    // when no record can be made.
    SpaceData::stuDashedLinePropery* release(
        SpaceData::stuDashedLineProperyUnit** lastRun = nullptr, SpaceData::stuShxTextProperyUnit* text = nullptr)
    {
        SpaceData::stuDashedLineProperyUnit* runs = m_runs.release();
        m_count = 0;
        if (runs == nullptr && text == nullptr)
            return nullptr;
        auto* record
            = static_cast<SpaceData::stuDashedLinePropery*>(std::calloc(1, sizeof(SpaceData::stuDashedLinePropery)));
        if (record == nullptr) {
            KvPointRuns<SpaceData::stuDashedLineProperyUnit>::FreeChain(runs);
            KvPointRuns<SpaceData::stuShxTextProperyUnit>::FreeChain(text);
            return nullptr;
        }
        record->pDashes = runs;
        record->pLines = text;
        if (lastRun != nullptr && runs != nullptr) {
            SpaceData::stuDashedLineProperyUnit* last = runs;
            while (last->pNext != nullptr)
                last = last->pNext;
            *lastRun = last;
        }
        return record;
    }

    // The pieces as point pairs of a web piece list.
    static void AppendPairs(std::vector<std::pair<double, double>>& pairs, const std::vector<Kv::stuLineSeg>& pieces)
    {
        for (const Kv::stuLineSeg& piece : pieces) {
            pairs.emplace_back(piece.dStartX, piece.dStartY);
            pairs.emplace_back(piece.dEndX, piece.dEndY);
        }
    }

private:
    // A logic coordinate as an integer of the index square (pieces lie on clipped segments).
    static uint32_t ToWord(double value)
    {
        return value > 0.0 ? static_cast<uint32_t>(std::min(value, 4294967295.0)) : 0u;
    }

    KvPointRuns<SpaceData::stuDashedLineProperyUnit> m_runs { GraphUnitOpt::c_uiMaxCoordArraySize };
    unsigned m_count = 0;
};

// A line dashed by the builder's line walks: ordered to run towards its end with the larger x,
// rising or falling, driven along its longer axis (y on a tie), with its unit direction.
struct KvDashLine {
    KvDashLine(double ax, double ay, double bx, double by)
        : x1(ax > bx ? bx : ax)
        , y1(ax > bx ? by : ay)
        , x2(ax > bx ? ax : bx)
        , y2(ax > bx ? ay : by)
        , rising(y2 >= y1)
        , dx(x2 - x1)
        , dy(std::fabs(y2 - y1))
        , length(std::sqrt(dx * dx + dy * dy))
        , driveX(dx > dy)
        , ux(dx / length)
        , uy(rising ? dy / length : -dy / length)
    {
    }

    // Whether the driving extent, times the scale, stays below the on-screen threshold of dashes.
    bool isShort(double screenScale) const
    {
        return !((driveX ? dx : dy) * screenScale >= GraphUnitOpt::c_dMinLineTypeSpace);
    }
    // Whether a point of the walk lies before the end along the driving axis.
    bool before(double x, double y) const { return driveX ? x < x2 : rising ? y < y2 : y > y2; }
    Kv::stuLineSeg whole() const { return { x1, y1, x2, y2 }; }

    double x1;
    double y1;
    double x2;
    double y2;
    bool rising;
    double dx;
    double dy;
    double length;
    bool driveX;
    double ux;
    double uy;
};
