// Strokes on the page: line weights, linetype dashes (cairo's dash pattern along the whole path) and
// the shapes and texts of complex linetypes.
#include "kit/render/OdRenderDevice.h"

#include "kit/db/OdDbGiTextStyles.h"
#include "kit/gi/OdGiTextStyle.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A curve with more dashes than this is drawn continuous.
constexpr double kMaxDashes = 1000000.0;

// The period of the linetype's pattern along a path (device units), or 0 when the path is drawn
// continuous: a pattern of no length, or more dashes than are drawn.
double patternPeriod(const OdRenderLinetype& linetype, double scale, double pathLength)
{
    const double period = linetype.patternLength * scale;
    if (!(period > 0.0) || !std::isfinite(period)
        || pathLength / period * static_cast<double>(linetype.dashes.size()) > kMaxDashes)
        return 0.0;
    return period;
}

// The cairo dash pattern of the linetype (lengths in device units) for its period, and the offset
// it starts at (no dashes: a solid line); false when the pattern has no dash, so that the line itself
// shows nothing.
bool dashPattern(
    const OdRenderLinetype& linetype, double scale, double period, std::vector<double>& dashes, double& offset)
{
    // On and off runs, neighbours of one kind joined; a dot is an "on" run of no length.
    struct Run {
        bool on;
        double length;
    };
    std::vector<Run> runs;
    for (const OdRenderDash& dash : linetype.dashes) {
        const bool on = dash.length >= 0.0;
        const double length = std::fabs(dash.length) * scale;
        if (!runs.empty() && runs.back().on == on && !(on && (length == 0.0 || runs.back().length == 0.0)))
            runs.back().length += length;
        else
            runs.push_back({ on, length });
    }
    bool anyOn = false;
    bool anyOff = false;
    for (const Run& run : runs) {
        anyOn = anyOn || run.on;
        anyOff = anyOff || (!run.on && run.length > 0.0);
    }
    dashes.clear();
    offset = 0.0;
    if (!anyOn)
        return false;
    if (!anyOff)
        return true;
    // Cairo's pattern starts with a dash: leading gaps move to the end, and the offset starts the
    // path inside them.
    double leading = 0.0;
    std::size_t first = 0;
    while (first < runs.size() && !runs[first].on)
        leading += runs[first++].length;
    std::vector<Run> rotated(runs.begin() + static_cast<std::ptrdiff_t>(first), runs.end());
    for (std::size_t i = 0; i < first; ++i) {
        if (!rotated.empty() && !rotated.back().on)
            rotated.back().length += runs[i].length;
        else
            rotated.push_back(runs[i]);
    }
    for (const Run& run : rotated) {
        // Alternating on and off: two dashes in a row get an empty gap between them.
        if ((dashes.size() % 2 == 0) != run.on)
            dashes.push_back(0.0);
        dashes.push_back(run.length);
    }
    if (dashes.size() % 2 != 0)
        dashes.push_back(0.0);
    // A dot is a dash of no length, which the PDF writer drops: it gets a length too small to see,
    // taken from the gap after it, and the round caps make it a dot.
    constexpr double kDot = 0.01;
    for (std::size_t i = 0; i + 1 < dashes.size(); i += 2)
        if (dashes[i] == 0.0) {
            dashes[i] = kDot;
            dashes[i + 1] = std::max(0.0, dashes[i + 1] - kDot);
        }
    offset = leading > 0.0 ? period - leading : 0.0;
    return true;
}

} // namespace

void OdRenderDevice::emitStroke(const OdRenderPath& path, const Pen& pen)
{
    if (measuredOrCaptured(path, strokeMargin(pen)))
        return;
    const double period
        = pen.linetype != nullptr ? patternPeriod(*pen.linetype, pen.linetypeScale, path.length()) : 0.0;
    Batch look = lookOf(Batch::kStroke, pen);
    // A pattern of gaps only draws no line, but its shapes and texts still.
    const bool drawn
        = period > 0.0 ? dashPattern(*pen.linetype, pen.linetypeScale, period, look.dashes, look.dashOffset) : true;
    const OdRenderBox bounds = path.bounds();
    if (drawn && !clippedAway(bounds, strokeMargin(pen))) {
        beginBatch(look, bounds);
        appendCairoPath(path, false);
        if (!m_settings.compact)
            flushBatch();
    }
    if (period > 0.0 && pen.linetype->hasSymbols())
        emitLinetypeSymbols(path, pen, period);
}

void OdRenderDevice::emitLinetypeSymbols(const OdRenderPath& path, const Pen& pen, double period)
{
    // Walks the path's straight pieces by length; each symbol stands where the element it belongs to
    // ends (it is written after that dash or gap in the definition), turned with the path (or as
    // given when its rotation is absolute) and moved by its offset.
    const OdRenderPath flat = path.flattened(kToleranceMm * m_settings.unitsPerMm);
    struct Piece {
        OdRenderPoint from;
        OdRenderPoint to;
        double start;
        double length;
    };
    std::vector<Piece> pieces;
    double total = 0.0;
    const auto& points = flat.points();
    std::size_t at = 0;
    OdRenderPoint current;
    OdRenderPoint subStart;
    for (OdRenderPath::Op op : flat.ops()) {
        OdRenderPoint next;
        if (op == OdRenderPath::kMove) {
            current = subStart = points[at++];
            continue;
        }
        next = op == OdRenderPath::kClose ? subStart : points[at++];
        const double length = std::hypot(next.x - current.x, next.y - current.y);
        if (length > 0.0) {
            pieces.push_back({ current, next, total, length });
            total += length;
        }
        current = next;
    }
    if (pieces.empty())
        return;
    const OdRenderLinetype& linetype = *pen.linetype;
    std::vector<double> ends;
    double offset = 0.0;
    for (const OdRenderDash& dash : linetype.dashes) {
        offset += std::fabs(dash.length) * pen.linetypeScale;
        ends.push_back(offset);
    }
    std::size_t piece = 0;
    for (double repeat = 0.0; repeat < total; repeat += period) {
        for (std::size_t i = 0; i < linetype.dashes.size(); ++i) {
            const OdRenderDash& dash = linetype.dashes[i];
            const double position = repeat + ends[i];
            if (!dash.hasSymbol() || position > total)
                continue;
            while (piece + 1 < pieces.size() && pieces[piece].start + pieces[piece].length < position)
                ++piece;
            const Piece& p = pieces[piece];
            const double f = std::clamp((position - p.start) / p.length, 0.0, 1.0);
            const OdRenderPoint base { p.from.x + (p.to.x - p.from.x) * f, p.from.y + (p.to.y - p.from.y) * f };
            const double along = std::atan2(p.to.y - p.from.y, p.to.x - p.from.x);
            const double angle = dash.absoluteRotation ? dash.rotation : along + dash.rotation;
            const double size = dash.scale * pen.linetypeScale;
            const double c = std::cos(along);
            const double s = std::sin(along);
            const double ox = dash.offset.x * pen.linetypeScale;
            const double oy = dash.offset.y * pen.linetypeScale;
            OdRenderAffine frame;
            frame.xx = std::cos(angle) * size;
            frame.yx = std::sin(angle) * size;
            frame.xy = -std::sin(angle) * size;
            frame.yy = std::cos(angle) * size;
            frame.x0 = base.x + ox * c - oy * s;
            frame.y0 = base.y + ox * s + oy * c;
            OdGiTextStyle style = odDbGiTextStyle(dash.style);
            style.setTextSize(1.0);
            style.setXScale(1.0);
            style.setObliquingAngle(0.0);
            std::u32string text;
            if (!dash.text.isEmpty()) {
                text = odRenderCodePoints(dash.text.c_str(), dash.text.getLength());
            } else {
                style.setShape(true);
                text.push_back(dash.shape);
            }
            drawText(frame, style, text, false, false, false);
        }
    }
}
