#pragma once

#include "geometry/facade/TbArray.h"

#include <vector>

namespace Kv {

// One drawn piece of a dashed segment; a dot has its start on its end.
struct stuLineSeg {
    double dStartX;
    double dStartY;
    double dEndX;
    double dEndY;
};

} // namespace Kv

// Dash calculators: they cut one straight segment (x1, y1)-(x2, y2) into the pieces a linetype
// pattern draws on it and append them to out, which they never clear. A positive pattern entry is a
// dash, a negative one a gap, 0 a dot. Degenerate input (fewer than two entries, a segment shorter
// than 1e-4 along its longer axis, a zero pattern, more than 3000 repetitions) draws the segment
// whole. A walk stops after 3000 steps and draws the rest of its segment whole.
//
// The forms ending in 2 carry the phase of a run of segments: index and consumed say where the next
// segment starts inside the pattern (the caller starts a run with both 0), and lastSegment draws a
// trailing gap so that a run never ends invisibly. They answer whether out holds a piece. The other
// forms draw the whole run on one segment; keepEnds marks a gap at either end with a short piece.
namespace KvT {

bool CalcDashedLine(double x1, double y1, double x2, double y2, const std::vector<double>& pattern,
    std::vector<Kv::stuLineSeg>& out, bool keepEnds, double scale);
bool CalcDashedLine(double x1, double y1, double x2, double y2, const TbArray<double>& pattern,
    std::vector<Kv::stuLineSeg>& out, bool keepEnds);
bool CalcDashedLine2(double x1, double y1, double x2, double y2, const std::vector<double>& pattern,
    std::vector<Kv::stuLineSeg>& out, int& index, double& consumed, bool lastSegment, double scale);
// pendingGaps (optional) keeps the pieces of a gap that runs over the ends of earlier segments; they
// are drawn when the run's last segment ends inside a gap too, and dropped when a dash follows.
bool CalcDashedLine2(double x1, double y1, double x2, double y2, const TbArray<double>& pattern,
    std::vector<Kv::stuLineSeg>& out, int& index, double& consumed, bool lastSegment,
    std::vector<Kv::stuLineSeg>* pendingGaps = nullptr);

} // namespace KvT
