#include "database/text/CMTextLine.h"
#include "database/text/MTextFragmentOutput.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace KvNewText {

namespace {

constexpr double kLikeTolerance = 1e-10;
// Underline and overline distances from the baseline, in largest font heights.
constexpr double kUnderline = -0.35;
constexpr double kOverline = 1.35;

bool near(double a, double b) { return std::fabs(a - b) <= kLikeTolerance; }

// Runs that are output as one record.
bool alike(const CMtextFragment& a, const CMtextFragment& b)
{
    const CTextFragmentStyle& s = a.style;
    const CTextFragmentStyle& t = b.style;
    return a.kind == b.kind && s.flags == t.flags && near(s.rotation, t.rotation) && s.fontFile == t.fontFile
        && s.bigFontFile == t.bigFontFile && s.typeface == t.typeface && s.bold == t.bold && s.italic == t.italic
        && near(s.height, t.height) && near(s.widthFactor, t.widthFactor) && near(s.obliqueAngle, t.obliqueAngle)
        && s.trueColor == t.trueColor && s.colorIndex == t.colorIndex && a.stackBar == b.stackBar;
}

} // namespace

void CMTextLine::generateMtextLine(
    MTextFragmentOutput& output, const double* box, const double* location, const double* origin) const
{
    if (startFragment > endFragment || !hasFragment(startFragment) || !hasFragment(endFragment))
        return;
    double size[2];
    getLineSize(size);
    const double lineOffset = calculateLineOffset(box);
    const int v = context->vertical == 1 ? 1 : 0;
    // The measured runs stay as they are: each output takes its own copy of the run's style (one
    // copy kept across the line, so its names reuse their room) with the position and text set.
    const std::vector<CMtextFragment>& runs = *context->fragments;
    auto at = [&](int i) -> const CMtextFragment& { return runs[static_cast<size_t>(i)]; };
    CTextFragmentStyle style;
    std::wstring merged;

    const double fontHeight = getMaxFontHeight();
    double topShift = 0.0;
    if (maxTop != kNoTop && context->lineSpacingStyle != 2) {
        const double diff = fontHeight - maxTop;
        topShift = lineNo == 1 ? diff : std::min(diff, 0.0);
    }
    double lower[3] = { 0.0, 0.0, 0.0 };
    double upper[3] = { 0.0, 0.0, 0.0 };
    lower[1 - v] = kUnderline * fontHeight;
    upper[1 - v] = kOverline * fontHeight;

    double sum = 0.0;
    int previousLine = -1;
    int i = startFragment;
    while (i <= endFragment) {
        const CMtextFragment& c = at(i);
        style = c.style;
        style.position[0] = location[0];
        style.position[1] = location[1];
        style.position[2] = location[2];
        style.text = c.text.c_str();
        double pos[3] = { origin[0], origin[1] + topShift, origin[2] };
        pos[v] += lineOffset + sum;
        const double hx = calculateFragmentHorizontalOffset(i);
        pos[0] += hx;
        pos[1] -= calculateFragmentBaselineOffset(i);
        double advance = calculateAccamulatedOffset(i, nullptr);
        if (previousLine == -1 || previousLine != c.lineNo)
            pos[0] -= c.firstCharOffset;
        // A run alike none after it is output from its own text.
        const wchar_t* text = c.text.c_str();
        int j = i + 1;
        if (j <= endFragment && alike(at(j), c)) {
            merged = c.text;
            for (; j <= endFragment && alike(at(j), c); ++j) {
                merged += at(j).text;
                advance += calculateAccamulatedOffset(j, nullptr);
            }
            text = merged.c_str();
        }
        lower[v] = advance;
        upper[v] = advance;
        output.outputMtextFragment(pos, style, text, lower, upper);

        if (c.kind == CMtextFragment::kStackTop && c.stackBar && j <= endFragment) {
            const CMtextFragment& next = at(j);
            const double g = style.height;
            double start[3] = { 0.0, 0.0, 0.0 };
            double end[3] = { 0.0, 0.0, 0.0 };
            bool bar = true;
            if (next.kind == CMtextFragment::kStackBottom) {
                const bool topWider = c.box[0] >= next.box[0];
                const double length = topWider ? c.box[0] : next.box[0];
                const double offset = std::max(topWider ? c.leftOffset : next.leftOffset, 0.0);
                const double y = pos[1] - 0.5 * 0.3333 * g;
                start[0] = pos[0] - hx + offset;
                start[1] = y;
                end[0] = start[0] + length;
                end[1] = y;
            } else if (next.kind == CMtextFragment::kStackDiagonal) {
                const double centre = v == 0 ? (c.box[0] + advance) / 2.0 : 0.1 * g + c.box[0] / 2.0;
                const double drop = style.vertical != 0 ? g : 0.0;
                start[0] = pos[0] + centre - 0.4 * g;
                start[1] = pos[1] - 0.8 * g - drop;
                end[0] = start[0] + 1.2 * g;
                end[1] = pos[1] + 0.8 * g - drop;
            } else {
                bar = false;
            }
            if (bar)
                output.outputMtextLine(nullptr, start, end);
        }
        sum += advance;
        previousLine = c.lineNo;
        i = j;
    }
}

} // namespace KvNewText
