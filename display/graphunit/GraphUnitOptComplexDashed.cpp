// Complex linetype dashes (dashes, gaps, texts and shapes) of lines, polylines, circles, arcs and
// ellipses: pieces and text strokes in drawing coordinates for the web forms, integer runs and text
// units in the logic frame for the others.

#include "display/graphunit/GraphUnitOpt.h"

#include "database/gi/stuComplexLineTypeUnit.h"
#include "display/graphunit/KvDashPieceRuns.h"
#include "display/graphunit/KvTComplexDashedLine.h"
#include "foundation/KvBase.h"
#include "foundation/KvT.h"
#include "foundation/KvTmpGraphUnitCount.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace {

using Pairs = std::vector<std::pair<double, double>>;
using Pieces = std::vector<Kv::stuLineSeg>;
using Units = std::vector<Kv::stuComplexLineTypeUnit>;
using WebText = SpaceData::stuUnitDoubleArray;
using IntText = SpaceData::stuShxTextProperyUnit;

// Points a piece list or an open run may hold for the zero-length vertex pieces of a continuous
// polyline still to be added.
constexpr size_t kMaxPointsBeforeVertexPieces = 5115;

const Units& UnitsOf(const Units* units)
{
    static const Units kNone;
    return units != nullptr ? *units : kNone;
}

double SumOfMagnitudes(const Units& units)
{
    double sum = 0.0;
    for (const Kv::stuComplexLineTypeUnit& unit : units)
        sum += std::fabs(unit.dLength);
    return sum;
}

// The units with their lengths in logic units.
Units Scaled(const Units& units, double factor)
{
    Units scaled = units;
    for (Kv::stuComplexLineTypeUnit& unit : scaled)
        unit.dLength *= factor;
    return scaled;
}

bool IsTextOrShape(const Kv::stuComplexLineTypeUnit& unit)
{
    return unit.iKind == 2 || unit.iKind == 3;
}

// A chain of text strokes: head and the last node.
template <class Node> struct TextChain {
    Node* head = nullptr;
    Node* tail = nullptr;

    void append(Node* nodes)
    {
        if (nodes == nullptr)
            return;
        if (tail != nullptr)
            tail->pNext = nodes;
        else
            head = nodes;
        while (nodes->pNext != nullptr)
            nodes = nodes->pNext;
        tail = nodes;
    }
};

// The strokes of a unit's text or shape at the position, in the web or the integer form.
template <class Node>
Node* MakeText(GraphUnitOpt& builder, const TbGePoint2d& position, const Kv::stuComplexLineTypeUnit& unit,
    double rotation, const TbGeVector2d& direction)
{
    if constexpr (std::is_same_v<Node, WebText>)
        return builder.CreateComplexDashedLineText_WebNew(position, unit.text, unit.llFontId, unit.llBigFontId,
            unit.dScale, rotation, 1.0, unit.dOffsetX, unit.dOffsetY, unit.iShapeNumber, direction);
    else
        return builder.CreateComplexDashedLineText(position, unit.text, unit.llFontId, unit.llBigFontId, unit.dScale,
            rotation, 1.0, unit.dOffsetX, unit.dOffsetY, unit.iShapeNumber, direction);
}

// The complex walk of one line. Texts are oriented by the segment as given, although the walk runs
// from the end with the smaller x. The line's driving extent, times screenScale, must reach the
// on-screen threshold, else the line is whole (solidWhenShort) or left out. At most maxDashes
// repetitions of the units.
template <class Node>
bool WalkComplexLine(GraphUnitOpt& builder, double x1, double y1, double x2, double y2, const Units& units,
    double screenScale, bool solidWhenShort, bool remainderInGap, unsigned maxDashes, Pieces& out,
    TextChain<Node>& text)
{
    const TbGeVector2d direction(x2 - x1, y2 - y1);
    const double angle = direction.angle();
    const KvDashLine line(x1, y1, x2, y2);
    if (line.isShort(screenScale)) {
        if (!solidWhenShort)
            return false;
        out.push_back(line.whole());
        return true;
    }
    const size_t n = units.size();
    const double sum = SumOfMagnitudes(units);
    // A cap of 0 asks for no dashes at all: the walk below ends before its first step.
    if (KvT::IsZero(sum, 1e-10) || (maxDashes > 0 && double(n) * line.length / sum > double(maxDashes))) {
        out.push_back(line.whole());
        return true;
    }
    const double ux = line.ux;
    const double uy = line.uy;
    x2 = line.x2;
    y2 = line.y2;
    auto before = [&](double x, double y) { return line.before(x, y); };
    const size_t count = out.size();
    double x = line.x1;
    double y = line.y1;
    size_t i = 0;
    unsigned repetitions = 0;
    bool first = true;
    while (repetitions < maxDashes) {
        const Kv::stuComplexLineTypeUnit& unit = units[i];
        const double step = std::fabs(unit.dLength);
        const double nextX = x + step * ux;
        const double nextY = y + step * uy;
        if (!before(nextX, nextY)) {
            const bool genuineGap = unit.dLength < 0.0 && unit.iShapeNumber != -1;
            if (!IsTextOrShape(unit) && (remainderInGap || !genuineGap))
                out.push_back({ x, y, x2, y2 });
            break;
        }
        if (unit.dLength > 0.0 || first)
            out.push_back({ x, y, nextX, nextY });
        first = false;
        if (IsTextOrShape(unit)) {
            // Placed when the unit after it ends less than 0.4 of its step beyond the end.
            const double following = std::fabs(units[(i + 1) % n].dLength) * 0.6;
            if (before(nextX + following * ux, nextY + following * uy) && KvTmpGraphUnitCount::IsInShxNum()) {
                KvTmpGraphUnitCount::AddLineShxNum();
                const double rotation = unit.dRotation + (unit.iRelativeRotation != 0 ? angle : 0.0);
                text.append(MakeText<Node>(builder, TbGePoint2d(x, y), unit, rotation, direction));
            }
        }
        if (++i == n) {
            i = 0;
            ++repetitions;
        }
        x = nextX;
        y = nextY;
    }
    return out.size() > count;
}

// The phase run of the complex calculators over the chords of a polyline or curve. Each chord i
// (from point i - 1 to point i) is given its three flags: last segment, map text to logic and
// require the next unit to fit.
template <class Node, class Flags, class Chord>
void DashChordsWithPhase(GraphUnitOpt& builder, const std::vector<TbGePoint2d>& points, const Units& units,
    Flags&& flags, Chord&& takeChord, TextChain<Node>& text)
{
    int index = 0;
    double consumed = 0.0;
    Pieces pieces;
    for (size_t i = 1; i < points.size(); ++i) {
        TbGePoint2d a = points[i - 1];
        TbGePoint2d b = points[i];
        if (!takeChord(a, b))
            continue;
        const auto [last, mapToLogic, nextFits] = flags(i);
        pieces.clear();
        if constexpr (std::is_same_v<Node, WebText>)
            KvT::CalcComplexDashedLine2_WebNew(a.x, a.y, b.x, b.y, units, builder, pieces, text.tail, text.head, index,
                consumed, last, nullptr, mapToLogic, nextFits, 1.0);
        else
            KvT::CalcComplexDashedLine2(a.x, a.y, b.x, b.y, units, builder, pieces, text.tail, text.head, index,
                consumed, last, nullptr, mapToLogic, nextFits, 1.0);
        takeChord.pieces(pieces);
    }
}

struct ChordFlags {
    bool last;
    bool mapToLogic;
    bool nextFits;
};

// Web chords: taken whole, pieces into the piece list.
struct WebChords {
    Pairs& pairs;
    bool any = false;
    bool operator()(TbGePoint2d&, TbGePoint2d&) const { return true; }
    void pieces(const Pieces& pieces)
    {
        KvDashPieceRuns::AppendPairs(pairs, pieces);
        any |= !pieces.empty();
    }
};

// Integer chords: clipped to the index square, pieces into runs.
struct IntChords {
    const SpaceData& store;
    KvDashPieceRuns& runs;
    bool operator()(TbGePoint2d& a, TbGePoint2d& b) const
    {
        double ox1 = 0.0, oy1 = 0.0, ox2 = 0.0, oy2 = 0.0;
        uint8_t code1 = 0, code2 = 0;
        double x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y;
        if (!store.LineClipDouble(x1, y1, x2, y2, ox1, oy1, ox2, oy2, code1, code2))
            return false;
        a.set(ox1, oy1);
        b.set(ox2, oy2);
        return true;
    }
    void pieces(const Pieces& pieces) { runs.add(pieces); }
};

std::vector<TbGePoint2d> PointsOf(WebText* chain)
{
    std::vector<TbGePoint2d> points;
    for (const WebText* node = chain; node != nullptr; node = node->pNext) {
        for (uint32_t i = 0; i < node->uiNum; ++i)
            points.emplace_back(node->pX[i], node->pY[i]);
    }
    SpaceData::FreeUnitDoubleArray(chain);
    return points;
}

// Dashes the chords of a web curve with the phase carried; the last chord is the run's last
// segment and requires the unit after a text to fit. True when pieces or texts were made.
bool DashWebCurve(
    GraphUnitOpt& builder, WebText* curve, const Units& units, bool mapToLogic, Pairs& pairs, WebText*& text)
{
    const std::vector<TbGePoint2d> points = PointsOf(curve);
    const size_t last = points.size() - 1;
    TextChain<WebText> chain;
    WebChords chords { pairs };
    DashChordsWithPhase(
        builder, points, units,
        [&](size_t i) {
            return ChordFlags { i == last, mapToLogic, i == last };
        },
        chords, chain);
    text = chain.head;
    return chords.any || text != nullptr;
}

// Dashes the clipped chords of an integer curve (units in logic units) with the phase carried, each
// chord given its flags; the record of the pieces and texts, or null when none.
template <class Flags>
SpaceData::stuDashedLinePropery* DashIntCurve(GraphUnitOpt& builder, const SpaceData& store,
    const std::vector<TbGePoint2d>& points, const Units& units, Flags&& flags)
{
    KvDashPieceRuns runs;
    TextChain<IntText> chain;
    IntChords chords { store, runs };
    DashChordsWithPhase(builder, points, units, flags, chords, chain);
    return runs.release(nullptr, chain.head);
}

void ExtendBox(const TbGePoint2d& p, bool first, double& minX, double& minY, double& maxX, double& maxY)
{
    if (first) {
        minX = maxX = p.x;
        minY = maxY = p.y;
        return;
    }
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
}

} // namespace

// Text creation leaves the builder as it was; the const members below make text through it.
GraphUnitOpt& GraphUnitOpt::TextMaker() const
{
    return const_cast<GraphUnitOpt&>(*this);
}

bool GraphUnitOpt::CreateComplexDashedLine_WebNew(double x1, double y1, double x2, double y2,
    const std::vector<Kv::stuComplexLineTypeUnit>* units, SpaceData::stuUnitDoubleArray*& text,
    std::vector<std::pair<double, double>>& pairs, bool solidWhenShort, bool remainderInGap) const
{
    TextChain<WebText> chain;
    Pieces pieces;
    WalkComplexLine(TextMaker(), x1, y1, x2, y2, UnitsOf(units), DocToLogicScale(), solidWhenShort, remainderInGap,
        m_uiMaxDashedLineNum, pieces, chain);
    text = chain.head;
    KvDashPieceRuns::AppendPairs(pairs, pieces);
    return !pieces.empty();
}

bool GraphUnitOpt::CreateComplexDashedLines_WebNew(const std::vector<TbGePoint2d>& points, double& minX, double& minY,
    double& maxX, double& maxY, const std::vector<Kv::stuComplexLineTypeUnit>* units, bool restartAtVertex,
    SpaceData::stuUnitDoubleArray*& text, std::vector<std::pair<double, double>>& pairs)
{
    text = nullptr;
    if (!restartAtVertex && points.size() < 2)
        return false;
    for (size_t i = 0; i < points.size(); ++i)
        ExtendBox(points[i], i == 0, minX, minY, maxX, maxY);
    const size_t before = pairs.size();
    if (restartAtVertex) {
        TextChain<WebText> chain;
        for (size_t i = 1; i < points.size(); ++i) {
            SpaceData::stuUnitDoubleArray* segmentText = nullptr;
            CreateComplexDashedLine_WebNew(
                points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, units, segmentText, pairs, true, false);
            chain.append(segmentText);
        }
        text = chain.head;
        return pairs.size() > before;
    }
    TextChain<WebText> chain;
    WebChords chords { pairs };
    const size_t last = points.size() - 1;
    DashChordsWithPhase(
        *this, points, UnitsOf(units),
        [&](size_t i) {
            // The vertices of every segment as zero-length pieces, while the list has room.
            if (pairs.size() <= kMaxPointsBeforeVertexPieces) {
                for (const TbGePoint2d& p : { points[i - 1], points[i] }) {
                    pairs.emplace_back(p.x, p.y);
                    pairs.emplace_back(p.x, p.y);
                }
            }
            return ChordFlags { true, true, i == last };
        },
        chords, chain);
    text = chain.head;
    return pairs.size() > before;
}

bool GraphUnitOpt::CreateComplexDashedCircle_WebNew(const TbGePoint3d& centre, double r,
    const std::vector<Kv::stuComplexLineTypeUnit>* units, SpaceData::stuUnitDoubleArray*& text,
    std::vector<std::pair<double, double>>& pairs) const
{
    text = nullptr;
    const Units& pattern = UnitsOf(units);
    const double sum = SumOfMagnitudes(pattern);
    if (KvT::IsZero(sum, 1e-10) || !(KvBase::k2PI * r / sum <= double(m_uiMaxDashedLineNum)))
        return false;
    return DashWebCurve(TextMaker(), CreateDisperseCircle_WebNew(centre, r), pattern, true, pairs, text);
}

bool GraphUnitOpt::CreateComplexDashedArc_WebNew(const TbGePoint2d& centre, double r, double start, double end,
    const std::vector<Kv::stuComplexLineTypeUnit>* units, SpaceData::stuUnitDoubleArray*& text,
    std::vector<std::pair<double, double>>& pairs) const
{
    text = nullptr;
    if (std::isnan(start))
        return false;
    const Units& pattern = UnitsOf(units);
    const double sum = SumOfMagnitudes(pattern);
    if (KvT::IsZero(sum, 1e-10) || !(CalcArcLen(r, start, end) / sum <= double(m_uiMaxDashedLineNum)))
        return false;
    return DashWebCurve(TextMaker(), CreateDisperseArc_WebNew(centre, r, start, end), pattern, false, pairs, text);
}

SpaceData::stuDashedLinePropery* GraphUnitOpt::CreateComplexDashedEllipse(const TbGePoint2d& centre, double majorRadius,
    double minorRadius, double rotation, const std::vector<Kv::stuComplexLineTypeUnit>* units) const
{
    std::vector<TbGePoint2d> points;
    if (m_pSpaceData == nullptr || !DisperseEllipseLogicPoints(centre, majorRadius, minorRadius, rotation, points))
        return nullptr;
    return DashIntCurve(TextMaker(), *m_pSpaceData, points, Scaled(UnitsOf(units), DocToLogicScale()), [](size_t) {
        return ChordFlags { false, true, true };
    });
}

SpaceData::stuDashedLinePropery* GraphUnitOpt::CreateComplexDashedLine(double x1, double y1, double x2, double y2,
    const std::vector<Kv::stuComplexLineTypeUnit>* units, bool solidWhenShort,
    SpaceData::stuDashedLineProperyUnit** lastRun, bool remainderInGap) const
{
    if (m_pSpaceData == nullptr)
        return nullptr;
    const TbGePoint3d a = DocToLogic(TbGePoint3d(x1, y1, 0.0));
    const TbGePoint3d b = DocToLogic(TbGePoint3d(x2, y2, 0.0));
    KvDashPieceRuns runs;
    TextChain<IntText> chain;
    DashLogicComplexLine(a.x, a.y, b.x, b.y, Scaled(UnitsOf(units), DocToLogicScale()), solidWhenShort, remainderInGap,
        runs, &chain.head, &chain.tail);
    return runs.release(lastRun, chain.head);
}

void GraphUnitOpt::DashLogicComplexLine(double x1, double y1, double x2, double y2,
    const std::vector<Kv::stuComplexLineTypeUnit>& units, bool solidWhenShort, bool remainderInGap,
    KvDashPieceRuns& runs, SpaceData::stuShxTextProperyUnit** head, SpaceData::stuShxTextProperyUnit** tail) const
{
    double ox1 = 0.0, oy1 = 0.0, ox2 = 0.0, oy2 = 0.0;
    uint8_t code1 = 0, code2 = 0;
    if (!m_pSpaceData->LineClipDouble(x1, y1, x2, y2, ox1, oy1, ox2, oy2, code1, code2))
        return;
    TextChain<IntText> chain;
    Pieces pieces;
    WalkComplexLine(TextMaker(), ox1, oy1, ox2, oy2, units, 1.0, solidWhenShort, remainderInGap, m_uiMaxDashedLineNum,
        pieces, chain);
    runs.add(pieces);
    TextChain<IntText> joined { *head, *tail };
    joined.append(chain.head);
    *head = joined.head;
    *tail = joined.tail;
}

SpaceData::stuDashedLinePropery* GraphUnitOpt::CreateComplexDashedLines(const std::vector<TbGePoint2d>& points,
    double& minX, double& minY, double& maxX, double& maxY, const std::vector<Kv::stuComplexLineTypeUnit>* units,
    bool restartAtVertex)
{
    if (points.size() < 2 || m_pSpaceData == nullptr)
        return nullptr;
    const std::vector<TbGePoint2d> mapped = ToLogicWithBox(points, minX, minY, maxX, maxY);
    const Units scaled = Scaled(UnitsOf(units), DocToLogicScale());
    KvDashPieceRuns runs;
    TextChain<IntText> chain;
    if (restartAtVertex) {
        for (size_t i = 1; i < mapped.size(); ++i)
            DashLogicComplexLine(mapped[i - 1].x, mapped[i - 1].y, mapped[i].x, mapped[i].y, scaled, true, false, runs,
                &chain.head, &chain.tail);
        return runs.release(nullptr, chain.head);
    }
    IntChords chords { *m_pSpaceData, runs };
    const size_t last = mapped.size() - 1;
    DashChordsWithPhase(
        *this, mapped, scaled,
        [&](size_t i) {
            if (runs.openCount() <= kMaxPointsBeforeVertexPieces) {
                for (const TbGePoint2d& p : { mapped[i - 1], mapped[i] })
                    runs.add(Kv::stuLineSeg { p.x, p.y, p.x, p.y });
            }
            return ChordFlags { true, true, i == last };
        },
        chords, chain);
    return runs.release(nullptr, chain.head);
}

SpaceData::stuDashedLinePropery* GraphUnitOpt::CreateComplexDashedCircle(
    const TbGePoint3d& centre, double r, const std::vector<Kv::stuComplexLineTypeUnit>* units) const
{
    if (m_pSpaceData == nullptr)
        return nullptr;
    TbArray<TbGePoint2d> walk;
    TbGePoint2d min;
    TbGePoint2d max;
    ToolDisperseCircle(
        TbGePoint2d(centre.x, centre.y), r, walk, min, max, CalcDisperseViewRadius(r / DocToLogicScale()));
    const std::vector<TbGePoint2d> points(walk.asArrayPtr(), walk.asArrayPtr() + walk.length());
    const size_t last = points.size() - 1;
    return DashIntCurve(TextMaker(), *m_pSpaceData, points, Scaled(UnitsOf(units), DocToLogicScale()), [&](size_t i) {
        return ChordFlags { i == last, true, i == last };
    });
}

SpaceData::stuDashedLinePropery* GraphUnitOpt::CreateComplexDashedArc(const TbGePoint2d& centre, double r, double start,
    double end, const std::vector<Kv::stuComplexLineTypeUnit>* units) const
{
    std::vector<TbGePoint2d> points;
    if (m_pSpaceData == nullptr || !DisperseArcLogicPoints(centre, r, start, end, false, points))
        return nullptr;
    const size_t last = points.size() - 1;
    return DashIntCurve(TextMaker(), *m_pSpaceData, points, Scaled(UnitsOf(units), DocToLogicScale()), [&](size_t i) {
        return ChordFlags { i == last, false, i == last };
    });
}
