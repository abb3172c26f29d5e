#include "database/gi/KvTDashedLine.h"

#include "database/gi/KvDashWalk.h"

using namespace KvDashWalk;

namespace {

bool SimpleWithoutPhase(
    Segment s, const std::vector<double>& pattern, Pieces& out, bool keepEnds, double scale, double sum)
{
    if (!Prepare(s, pattern, sum, false, true, out))
        return true;
    s.setSteps(pattern, scale);
    const size_t before = out.size();
    WalkWithoutPhase(s, pattern, sum, keepEnds, true, out, [](auto&&...) {});
    if (out.size() == before)
        s.whole(out);
    return true;
}

bool SimpleWithPhase(Segment s, const std::vector<double>& pattern, Pieces& out, int& index, double& consumed,
    bool lastSegment, double scale, Pieces* pending)
{
    if (!Prepare(s, pattern, SumOfMagnitudes(pattern, 1.0), true, true, out)) {
        index = 0;
        consumed = 0.0;
        return true;
    }
    s.setSteps(pattern, scale);
    return WalkWithPhase(
        s, pattern, scale, out, index, consumed, lastSegment, pending, [](auto&&...) {}, [](auto&&...) {});
}

} // namespace

namespace KvT {

bool CalcDashedLine(double x1, double y1, double x2, double y2, const std::vector<double>& pattern,
    std::vector<Kv::stuLineSeg>& out, bool keepEnds, double scale)
{
    return SimpleWithoutPhase({ x1, y1, x2, y2 }, pattern, out, keepEnds, scale, SumOfMagnitudes(pattern, scale));
}

bool CalcDashedLine(double x1, double y1, double x2, double y2, const TbArray<double>& pattern,
    std::vector<Kv::stuLineSeg>& out, bool keepEnds)
{
    const std::vector<double> lengths = LengthsOf(pattern);
    return SimpleWithoutPhase({ x1, y1, x2, y2 }, lengths, out, keepEnds, 1.0, SumOfMagnitudes(lengths, 1.0));
}

bool CalcDashedLine2(double x1, double y1, double x2, double y2, const std::vector<double>& pattern,
    std::vector<Kv::stuLineSeg>& out, int& index, double& consumed, bool lastSegment, double scale)
{
    return SimpleWithPhase({ x1, y1, x2, y2 }, pattern, out, index, consumed, lastSegment, scale, nullptr);
}

bool CalcDashedLine2(double x1, double y1, double x2, double y2, const TbArray<double>& pattern,
    std::vector<Kv::stuLineSeg>& out, int& index, double& consumed, bool lastSegment,
    std::vector<Kv::stuLineSeg>* pendingGaps)
{
    return SimpleWithPhase({ x1, y1, x2, y2 }, LengthsOf(pattern), out, index, consumed, lastSegment, 1.0, pendingGaps);
}

} // namespace KvT
