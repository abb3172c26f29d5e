#pragma once

#include "database/gi/KvTDashedLine.h"
#include "database/gi/stuComplexLineTypeUnit.h"
#include "foundation/KvT.h"

#include <algorithm>
#include <cmath>
#include <vector>

// The walk along a segment that every dash calculator (KvTDashedLine.h) shares: the segment, the
// checks that draw it whole, and the two walks, without and with the phase of a run of segments,
// which call back after each step (the complex calculators place their texts and shapes there).
namespace KvDashWalk {

using Pieces = std::vector<Kv::stuLineSeg>;
using Units = std::vector<Kv::stuComplexLineTypeUnit>;

// Steps a walk takes on one segment before it draws the rest of the segment whole.
constexpr int kMaxSteps = 3000;
// Repetitions of a pattern on one segment above which the segment is drawn whole.
constexpr double kMaxRepetitions = 3000.0;

inline void Append(Pieces& out, double x1, double y1, double x2, double y2)
{
    out.push_back({ x1, y1, x2, y2 });
}

// The segment being dashed: its direction signs, its driving axis (the axis of the larger extent; y
// on a tie), its length and its direction cosines, and the steps of every pattern entry along it.
struct Segment {
    Segment(double ax, double ay, double bx, double by)
        : x1(ax)
        , y1(ay)
        , x2(bx)
        , y2(by)
    {
    }

    double x1;
    double y1;
    double x2;
    double y2;
    double sx = 1.0;
    double sy = 1.0;
    bool driveX = false;
    double length = 0.0;
    double cx = 0.0;
    double cy = 0.0;
    std::vector<double> stepX;
    std::vector<double> stepY;

    // False when the segment is too short along its driving axis to be dashed.
    bool prepare()
    {
        const double dx = std::fabs(x2 - x1);
        const double dy = std::fabs(y2 - y1);
        sx = x1 <= x2 ? 1.0 : -1.0;
        sy = y1 <= y2 ? 1.0 : -1.0;
        driveX = dx > dy;
        if (!((driveX ? dx : dy) >= 1e-4))
            return false;
        length = std::sqrt(dx * dx + dy * dy);
        cx = dx / length;
        cy = dy / length;
        return true;
    }
    // The signed steps of each entry, scaled.
    void setSteps(const std::vector<double>& lengths, double scale)
    {
        stepX.resize(lengths.size());
        stepY.resize(lengths.size());
        for (size_t i = 0; i < lengths.size(); ++i) {
            stepX[i] = std::fabs(lengths[i]) * cx * scale * sx;
            stepY[i] = std::fabs(lengths[i]) * cy * scale * sy;
        }
    }
    // Whether a point reached or passed the end along the driving axis.
    bool reached(double x, double y) const
    {
        if (driveX)
            return sx > 0 ? x >= x2 : x <= x2;
        return sy > 0 ? y >= y2 : y <= y2;
    }
    // The distance along the segment by which a point passed the end.
    double overshoot(double x, double y) const { return driveX ? std::fabs(x - x2) / cx : std::fabs(y - y2) / cy; }
    void whole(Pieces& out) const { Append(out, x1, y1, x2, y2); }
};

inline double SumOfMagnitudes(const std::vector<double>& lengths, double scale)
{
    double sum = 0.0;
    for (double length : lengths)
        sum += std::fabs(scale * length);
    return sum;
}

inline std::vector<double> LengthsOf(const TbArray<double>& pattern)
{
    return std::vector<double>(pattern.asArrayPtr(), pattern.asArrayPtr() + pattern.length());
}

inline std::vector<double> LengthsOf(const Units& units)
{
    std::vector<double> lengths;
    lengths.reserve(units.size());
    for (const Kv::stuComplexLineTypeUnit& unit : units)
        lengths.push_back(unit.dLength);
    return lengths;
}

inline bool IsTextOrShape(const Kv::stuComplexLineTypeUnit& unit)
{
    return unit.iKind == 2 || unit.iKind == 3;
}

// What every calculator does first: false (the segment drawn whole) for fewer than two entries, a
// segment too short along its driving axis, a zero pattern sum or too many repetitions, and, in the
// forms without phase, a segment no longer than the first entry.
inline bool Prepare(
    Segment& s, const std::vector<double>& lengths, double sum, bool withPhase, bool checkSum, Pieces& out)
{
    if (lengths.size() < 2 || !s.prepare()) {
        s.whole(out);
        return false;
    }
    if (!withPhase && s.length <= std::fabs(lengths.front())) {
        s.whole(out);
        return false;
    }
    if (checkSum && (KvT::IsZero(sum, 1e-10) || s.length / sum > kMaxRepetitions)) {
        s.whole(out);
        return false;
    }
    return true;
}

// The start of the final piece that a text left unplaced at the segment's end saves: the start of
// the gap in front of it.
struct SavedStart {
    bool valid = false;
    double x = 0.0;
    double y = 0.0;
};

// The walk of the forms without phase. afterStep(i, x, y, nextX, nextY, saved) runs after each step
// that did not reach the end.
template <class AfterStep>
void WalkWithoutPhase(const Segment& s, const std::vector<double>& lengths, double sum, bool keepEnds,
    bool dotAtEveryRepetition, Pieces& out, AfterStep&& afterStep)
{
    const size_t n = lengths.size();
    const double dot = std::min(s.length, sum) / 100.0;
    const double dotX = dot * s.cx * s.sx;
    const double dotY = dot * s.cy * s.sy;
    double x = s.x1;
    double y = s.y1;
    size_t i = 0;
    SavedStart saved;
    for (int step = 0; step < kMaxSteps; ++step) {
        const double nextX = x + s.stepX[i];
        const double nextY = y + s.stepY[i];
        const SavedStart start = saved;
        saved.valid = false;
        const double entry = lengths[i];
        if (s.reached(nextX, nextY)) {
            const double startX = start.valid ? start.x : x;
            const double startY = start.valid ? start.y : y;
            if (keepEnds && entry < 0.0)
                Append(out, s.x2 - dotX, s.y2 - dotY, s.x2, s.y2);
            else if (keepEnds || entry > 0.0)
                Append(out, startX, startY, s.x2, s.y2);
            return;
        }
        if (entry > 0.0) {
            Append(out, x, y, nextX, nextY);
        } else if (keepEnds && (dotAtEveryRepetition ? i == 0 : step == 0)) {
            if (entry < 0.0)
                Append(out, nextX - dotX, nextY - dotY, nextX, nextY);
            else
                Append(out, x, y, x, y);
        }
        afterStep(i, x, y, nextX, nextY, saved);
        i = (i + 1) % n;
        x = nextX;
        y = nextY;
    }
    // The step limit: the rest of the segment is drawn whole rather than left out.
    Append(out, x, y, s.x2, s.y2);
}

// The walk of the phase forms. afterFirst(i, consumedReached) runs after the first step, inside the
// carried entry; afterStep(i, x, y) after each later step that did not reach the end.
template <class AfterFirst, class AfterStep>
bool WalkWithPhase(const Segment& s, const std::vector<double>& lengths, double scale, Pieces& out, int& index,
    double& consumed, bool lastSegment, Pieces* pending, AfterFirst&& afterFirst, AfterStep&& afterStep)
{
    const size_t n = lengths.size();
    auto dash = [&](double ax, double ay, double bx, double by) {
        Append(out, ax, ay, bx, by);
        if (pending != nullptr)
            pending->clear();
    };
    // The piece from (ax, ay) to the end, drawn by the entry that reached the end.
    auto endPiece = [&](double ax, double ay, double entry) {
        if (entry > 0.0) {
            dash(ax, ay, s.x2, s.y2);
        } else if (lastSegment) {
            Append(out, ax, ay, s.x2, s.y2);
            if (pending != nullptr) {
                out.insert(out.end(), pending->begin(), pending->end());
                pending->clear();
            }
        } else if (pending != nullptr) {
            pending->push_back({ ax, ay, s.x2, s.y2 });
        }
    };

    size_t i = index >= 0 && size_t(index) < n ? size_t(index) : 0;
    const double full = std::fabs(lengths[i]) * scale;
    // A consumed length outside the entry is taken to its nearer bound.
    const double used = consumed > 0.0 ? std::min(consumed, full) : 0.0;
    const double rest = full - used;
    double x = s.x1 + rest * s.cx * s.sx;
    double y = s.y1 + rest * s.cy * s.sy;
    if (s.reached(x, y)) {
        index = int(i);
        consumed = used + s.length;
        afterFirst(i, consumed);
        endPiece(s.x1, s.y1, lengths[i]);
        return !out.empty();
    }
    afterFirst(i, full);
    if (lengths[i] > 0.0)
        dash(s.x1, s.y1, x, y);
    i = (i + 1) % n;
    index = 0;
    consumed = 0.0;
    for (int step = 0; step < kMaxSteps; ++step) {
        const double nextX = x + s.stepX[i];
        const double nextY = y + s.stepY[i];
        if (s.reached(nextX, nextY)) {
            endPiece(x, y, lengths[i]);
            index = int(i);
            consumed = std::fabs(lengths[i]) * scale - s.overshoot(nextX, nextY);
            return !out.empty();
        }
        if (lengths[i] > 0.0)
            dash(x, y, nextX, nextY);
        afterStep(i, x, y);
        i = (i + 1) % n;
        x = nextX;
        y = nextY;
    }
    // The step limit: the rest of the segment is drawn whole; the next segment starts the pattern anew.
    dash(x, y, s.x2, s.y2);
    return true;
}

} // namespace KvDashWalk
