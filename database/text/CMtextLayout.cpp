#include "database/text/CMTextLine.h"
#include "database/text/CMtextParse.h"
#include "database/text/MTextFragmentOutput.h"
#include "database/text/TbDbMText.h"
#include "geometry/facade/TbGeVector3d.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace KvNewText {

namespace {

// A squared length this close to 1 is taken as unit.
constexpr double kUnitTolerance = 2.220446049250313e-16;
// Shorter normals and directions (possible in files) give no frame.
constexpr double kShortest = 1e-10;
// Widths up to this mean no wrapping.
constexpr double kNoWidth = 0.0000001;
constexpr double kUnboundedWidth = 1000000000.0;

TbGeVector3d unit(TbGeVector3d v)
{
    const double squared = v.lengthSqrd();
    if (squared - 1.0 > kUnitTolerance || 1.0 - squared > kUnitTolerance) {
        const double length = std::sqrt(squared);
        v = TbGeVector3d(v.x / length, v.y / length, v.z / length);
    }
    return v;
}

bool usable(const TbGeVector3d& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && v.lengthSqrd() >= kShortest * kShortest;
}

// Gives every run its line number and every paragraph its first line, breaking lines at the wrap
// width between runs.
void wrap(CMTextLineContext& context, double width)
{
    std::vector<CMtextFragment>& fragments = *context.fragments;
    std::vector<CMtextParagraph>& paragraphs = *context.paragraphs;
    std::vector<CMtextParagraphStyle>& styles = *context.paragraphStyles;
    const int count = static_cast<int>(fragments.size());
    if (count == 0)
        return;
    const int v = context.vertical == 1 ? 1 : 0;
    // Advances are asked of a line over the whole list: they depend on the runs and the context only.
    const CMTextLine measure(0, count - 1, 0, &context);
    int line = fragments[0].lineNo;
    bool lineStart = true;
    double x = 0.0;
    int previousParagraph = -1;
    // A tab is carried to the next line with its text once; the same run never carries it again.
    int lastCarried = -1;
    int i = 0;
    while (i < count) {
        CMtextFragment& f = fragments[i];
        const int paragraphIndex = f.paragraph >= 0 && f.paragraph < static_cast<int>(paragraphs.size()) ? f.paragraph : 0;
        CMtextParagraph& paragraph = paragraphs[paragraphIndex];
        const int styleIndex = paragraph.styleIndex >= 0 && paragraph.styleIndex < static_cast<int>(styles.size())
            ? paragraph.styleIndex
            : 0;
        const CMtextParagraphStyle& style = styles[styleIndex];
        if (f.paragraph != previousParagraph) {
            x = style.firstLineIndent + style.leftIndent - f.leftOffset;
            if (!lineStart)
                line += f.paragraph - previousParagraph;
            lineStart = true;
            paragraph.firstLine = line;
            previousParagraph = f.paragraph;
        }
        if (f.kind == CMtextFragment::kTab) {
            const double tab = style.getNextSpacerWidth(x);
            f.advance[v] = tab;
            f.style.tabWidth = tab;
        }
        const double advance = measure.calculateAccamulatedOffset(i, nullptr);
        if (x + advance - f.trailingOverhang < width) {
            f.lineNo = line;
            x += advance;
            lineStart = lineStart && f.kind == CMtextFragment::kStackTop;
            ++i;
            continue;
        }
        if (i >= 2 && i != lastCarried && fragments[i - 1].kind == CMtextFragment::kTab
            && f.kind == CMtextFragment::kText && fragments[i - 1].lineNo == fragments[i - 2].lineNo) {
            lastCarried = i;
            ++line;
            x = style.leftIndent;
            lineStart = true;
            --i;
            continue;
        }
        if (lineStart) {
            f.lineNo = line;
            ++line;
            ++i;
            continue;
        }
        const bool bottom = f.kind == CMtextFragment::kStackBottom || f.kind == CMtextFragment::kStackDiagonal;
        const int before = bottom ? i - 2 : i - 1;
        const bool keptBottom = bottom && i == 1;
        if (!keptBottom && before >= 0 && fragments[before].paragraph == f.paragraph && x + f.box[v] > width) {
            ++line;
            lineStart = true;
            x = style.leftIndent;
            if (bottom)
                --i;
            continue;
        }
        f.lineNo = line;
        x += advance;
        lineStart = false;
        ++i;
    }
}

// One line object per line number from 1 to the last: lines without runs where numbers are skipped.
void buildLines(CMTextLineContext& context)
{
    const std::vector<CMtextFragment>& fragments = *context.fragments;
    std::vector<std::unique_ptr<MTextLine>>& lines = *context.lines;
    int previousLine = 0;
    int previousEnd = 0;
    const int count = static_cast<int>(fragments.size());
    int start = 0;
    while (start < count) {
        const int number = fragments[start].lineNo;
        int end = start;
        while (end + 1 < count && fragments[end + 1].lineNo == number)
            ++end;
        for (int empty = previousLine + 1; empty < number; ++empty)
            lines.push_back(std::make_unique<CEmptyMTextLine>(previousEnd, &context));
        lines.push_back(std::make_unique<CMTextLine>(start, end, number, &context));
        previousLine = std::max(previousLine, number);
        previousEnd = end;
        start = end + 1;
    }
}

} // namespace

int CMtextParse::Do(TbDbMText* mtext, int codePage, const CTextFragmentStyle* textStyle)
{
    MTextFragmentOutput output(mtext);
    return DoImp(output, mtext, codePage, textStyle);
}

int CMtextParse::DoImp(MTextFragmentOutput& output, TbDbMText* mtext, int codePage, const CTextFragmentStyle* textStyle)
{
    output.SetCodePage(codePage);
    if (mtext == nullptr)
        return -3;
    // The text frame: x along the text, y up, z the normal. A normal or direction too short for a
    // frame (a file may hold one) is +Z, respectively the x axis turned by the rotation.
    TbGeVector3d normal = mtext->normal();
    if (!usable(normal))
        normal = TbGeVector3d(0.0, 0.0, 1.0);
    TbGeVector3d direction = mtext->direction();
    if (!usable(direction))
        direction = TbGeVector3d(std::cos(mtext->rotation()), std::sin(mtext->rotation()), 0.0);
    normal = unit(normal);
    direction = unit(direction);
    const TbGeVector3d up = normal.crossProduct(direction);

    std::vector<CMtextFragment> fragments;
    std::vector<CMtextParagraphStyle> paragraphStyles;
    std::vector<CMtextParagraph> paragraphs;
    if (gr_mtextparse(fragments, paragraphStyles, paragraphs, mtext, codePage, textStyle) == 0)
        return -3;

    TbGeMatrix3d frame;
    const TbGeVector3d columns[3] = { direction, up, normal };
    for (int c = 0; c < 3; ++c) {
        frame.entry[0][c] = columns[c].x;
        frame.entry[1][c] = columns[c].y;
        frame.entry[2][c] = columns[c].z;
    }
    output.SetEntMat(frame);

    const int attachment = mtext->attachment();
    const int v = fragments.front().style.vertical == 1 ? 1 : 0;
    double box[2] = { 0.0, 0.0 };
    box[v] = mtext->width() > kNoWidth ? mtext->width() : kUnboundedWidth;
    const TbGePoint3d at = mtext->location();
    const TbGeVector3d position(at.x, at.y, at.z);
    const double location[3] = { position.dotProduct(direction), position.dotProduct(up), position.dotProduct(normal) };
    for (CMtextParagraphStyle& style : paragraphStyles)
        style.rightLimit = box[v];

    CMtextFontLookup fonts;
    for (size_t k = fragments.size(); k-- > 0;)
        fragments[k].getBB(fonts);

    std::vector<std::unique_ptr<MTextLine>> lines;
    CMTextLineContext context;
    context.lines = &lines;
    context.paragraphStyles = &paragraphStyles;
    context.paragraphs = &paragraphs;
    context.fragments = &fragments;
    context.charSpacing = 0.0;
    context.lineSpacingFactor = mtext->lineSpacingFactor() > 0.0 ? mtext->lineSpacingFactor() : 1.0;
    context.vertical = v;
    context.textHeight = mtext->textHeight();
    context.horizontalAlignment = (attachment - 1) % 3;
    context.verticalAlignment = (attachment - 1) / 3;
    context.lineSpacingStyle = mtext->lineSpacingStyle();

    wrap(context, box[v]);
    buildLines(context);
    double total[2];
    MTextLine::getTotalSize(context, total);

    double running = 0.0;
    if (v == 0) {
        const double offset = context.verticalAlignment == 1 ? total[1] / 2.0
            : context.verticalAlignment == 2                 ? total[1]
                                                             : 0.0;
        for (const std::unique_ptr<MTextLine>& line : lines) {
            double size[2];
            line->getLineSize(size);
            const double origin[3] = { 0.0, offset + running, 0.0 };
            line->generateMtextLine(output, box, location, origin);
            running -= size[1];
        }
    } else {
        const double offset = context.horizontalAlignment == 1 ? total[0] / 2.0
            : context.horizontalAlignment == 2                 ? total[0]
                                                               : 0.0;
        for (const std::unique_ptr<MTextLine>& line : lines) {
            double size[2];
            line->getLineSize(size);
            const double origin[3] = { running - offset, 0.0, 0.0 };
            line->generateMtextLine(output, box, location, origin);
            running += size[0];
        }
    }
    while (!lines.empty())
        lines.pop_back();
    return 0;
}

} // namespace KvNewText
