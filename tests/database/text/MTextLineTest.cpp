#include "database/text/CMTextLine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace KvNewText;

namespace {

// A measured run: width w, height h, box as high as the run, glyph top and ascent at its height.
CMtextFragment run(double w, double h, int kind = CMtextFragment::kText, int lineNo = 1)
{
    CMtextFragment f;
    f.text = L"x";
    f.kind = kind;
    f.lineNo = lineNo;
    f.style.height = h;
    f.advance[0] = w;
    f.advance[1] = h;
    f.box[0] = w;
    f.box[1] = h;
    f.ascent = h;
    f.glyphTop = h;
    return f;
}

// Lines over a list of runs, with one paragraph and one paragraph style.
class MTextLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        context.lines = &lines;
        context.paragraphStyles = &styles;
        context.paragraphs = &paragraphs;
        context.fragments = &fragments;
        context.textHeight = 2.5;
        styles.emplace_back();
        paragraphs.push_back({ 0, 1 });
    }
    // Adds a line over runs first..last (a line past them when given lineCount) and answers it.
    CMTextLine* line(int first, int last, int lineNo = 1)
    {
        auto owned = std::make_unique<CMTextLine>(first, last, lineNo, &context);
        CMTextLine* out = owned.get();
        lines.push_back(std::move(owned));
        return out;
    }
    void addEmptyLines(int count)
    {
        for (int i = 0; i < count; ++i)
            lines.push_back(std::make_unique<CEmptyMTextLine>(0, &context));
    }
    std::vector<double> size(const MTextLine& l)
    {
        double out[2];
        l.getLineSize(out);
        return { out[0], out[1] };
    }

    std::vector<std::unique_ptr<MTextLine>> lines;
    std::vector<CMtextParagraphStyle> styles;
    std::vector<CMtextParagraph> paragraphs;
    std::vector<CMtextFragment> fragments;
    CMTextLineContext context;
};

} // namespace

TEST(MTextTabs, StopsGridAndRightLimit)
{
    CMtextParagraphStyle style;
    style.appendTab(10);
    style.appendTab(20);
    style.rightLimit = 100;
    struct Case {
        double x, width;
    } cases[] = { { 3, 7 }, { 9.999995, 10.000005 }, { 25, 3 }, { 27.99995, 0.00005 + 4 }, { -1, 11 } };
    for (const Case& c : cases)
        EXPECT_NEAR(style.getNextSpacerWidth(c.x), c.width, 1e-9) << c.x;

    CMtextParagraphStyle grid;
    grid.rightLimit = 10;
    grid.leftIndent = 2;
    EXPECT_DOUBLE_EQ(grid.getNextSpacerWidth(9), 2);
    grid.leftIndent = 9;
    EXPECT_DOUBLE_EQ(grid.getNextSpacerWidth(9), 10);
    EXPECT_EQ(grid.findNextTabOffset(-0.001), 0.0);

    // The grid stop is computed: a far position answers at once, one step on.
    grid.rightLimit = 1e300;
    const auto start = std::chrono::steady_clock::now();
    const double far = 1e12;
    const double stop = grid.findNextTabOffset(far);
    EXPECT_GT(stop, far);
    EXPECT_LE(stop, far + 4);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_TRUE(std::isfinite(grid.findNextTabOffset(1e300)));
    // Agrees with stepping the grid, also at the tolerance's edge.
    for (double x : { 0.0, 3.9998, 3.99991, 4.0, 7.5, 399.99989, 399.99991 }) {
        double k = 1;
        while (!(x < k * 4 - 0.0001))
            ++k;
        EXPECT_EQ(grid.findNextTabOffset(x), k * 4) << x;
    }
    grid.defaultTabWidth = 0;
    EXPECT_EQ(grid.findNextTabOffset(5), 5);

    CMtextParagraphStyle full;
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(full.appendTab(i + 1), 1);
    EXPECT_EQ(full.appendTab(99), 0);
    EXPECT_EQ(full.tabCount, 32);
    EXPECT_EQ(full.getTab(31), 32);
}

TEST_F(MTextLineTest, AtLeastAndExactlyLineHeights)
{
    fragments = { run(5, 2.5), run(5, 2.5) };
    CMTextLine* first = line(0, 0, 1);
    CMTextLine* second = line(1, 1, 2);
    EXPECT_DOUBLE_EQ(first->getMaxFontHeight(), 2.5);
    EXPECT_DOUBLE_EQ(first->caclulateLineSpace(1.0), 2.5 / 3);
    EXPECT_NEAR(size(*first)[1], 2.5 / 3 + 2.5 + 2.5 / 3, 1e-12);
    EXPECT_DOUBLE_EQ(size(*second)[1], 2.5);
    EXPECT_DOUBLE_EQ(size(*first)[0], 5);

    double total[2];
    MTextLine::getTotalSize(context, total);
    EXPECT_NEAR(total[1], 2.5 / 3 + 2.5 + 2.5 / 3 + 2.5, 1e-12);

    context.lineSpacingStyle = 2;
    context.textHeight = 3;
    CMTextLine exactFirst(0, 0, 1, &context);
    CMTextLine exactLast(1, 1, 2, &context);
    EXPECT_DOUBLE_EQ(size(exactFirst)[1], 4.5);
    EXPECT_DOUBLE_EQ(size(exactLast)[1], 3.9999999);
}

TEST_F(MTextLineTest, StackedLinesAndEmptyLines)
{
    fragments = { run(1, 1, CMtextFragment::kStackTop), run(3, 1, CMtextFragment::kStackBottom), run(1, 2) };
    addEmptyLines(1); // so the stack line is not the last
    CMTextLine* bar = line(0, 1, 1);
    EXPECT_DOUBLE_EQ(bar->getMaxFontHeight(), 2.33333);
    EXPECT_DOUBLE_EQ(size(*bar)[0], 3); // the wider part
    EXPECT_GE(size(*bar)[1], 2.333);

    fragments[1].kind = CMtextFragment::kStackDiagonal;
    CMTextLine diagonal(0, 1, 1, &context);
    EXPECT_DOUBLE_EQ(size(diagonal)[0], 4); // both parts
    EXPECT_GE(size(diagonal)[1], 2.0);
    EXPECT_DOUBLE_EQ(diagonal.getMaxFontHeight(), 2.0);

    // An empty line after a run of height 2: ratio 5/3, factor 1, text height 2.
    context.textHeight = 2;
    CEmptyMTextLine empty(2, &context);
    EXPECT_NEAR(size(empty)[1], 3.3333333333333335, 1e-12);
    CEmptyMTextLine outside(3, &context);
    EXPECT_EQ(size(outside), (std::vector<double> { 0, 0 }));
    CEmptyMTextLine negative(-1, &context);
    EXPECT_EQ(size(negative), (std::vector<double> { 0, 0 }));
}

TEST_F(MTextLineTest, TotalSizeTakesTheWidestLineAndAllHeights)
{
    fragments = { run(4, 2.5), run(10, 2.5) };
    line(0, 0, 1);
    line(1, 1, 2);
    double total[2];
    MTextLine::getTotalSize(context, total);
    EXPECT_DOUBLE_EQ(total[0], 10);
    EXPECT_NEAR(total[1], 4.1666666666666667 + 2.5, 1e-12);
}

TEST_F(MTextLineTest, LineOffsetsFollowTheAlignment)
{
    fragments = { run(10, 2.5) };
    styles[0].leftIndent = 2;
    CMTextLine* l = line(0, 0, 1);
    const double box[2] = { 50, 0 };
    const double expected[] = { 2, -4, -10 };
    for (int alignment = 0; alignment < 3; ++alignment) {
        context.horizontalAlignment = alignment;
        EXPECT_DOUBLE_EQ(l->calculateLineOffset(box), expected[alignment]) << alignment;
    }
    // The first line of a paragraph adds the first-line indent.
    context.horizontalAlignment = 0;
    styles[0].firstLineIndent = 1;
    EXPECT_DOUBLE_EQ(l->calculateLineOffset(box), 3);
    paragraphs[0].firstLine = 7;
    EXPECT_DOUBLE_EQ(l->calculateLineOffset(box), 2);
}

TEST_F(MTextLineTest, BaselinesByAlignmentAndKind)
{
    // Runs: text 0, top before a diagonal 1, diagonal 2, top before a bottom 3, bottom 4.
    fragments = { run(2, 1), run(1, 1, CMtextFragment::kStackTop), run(1, 1, CMtextFragment::kStackDiagonal),
        run(1, 1, CMtextFragment::kStackTop), run(1, 1, CMtextFragment::kStackBottom) };
    addEmptyLines(1);
    CMTextLine* l = line(0, 4, 1);
    double s[2];
    l->getLineSize(s);
    const double top = l->getMaxFontHeight();
    const double maxY = l->getMaxY();
    ASSERT_DOUBLE_EQ(top, 2.33333);
    const int order[] = { 0, 1, 3, 4, 2 }; // kinds 0, 1 before 3, 1 before 2, 2, 3
    const double rows[3][5] = {
        { top, top - 1, top - 1.3333, top, top },
        { (maxY + 1) / 2, s[1] / 2, (s[1] - 0.333) / 2, (2.333 + s[1]) / 2, (2 + s[1]) / 2 },
        { 1, 1, 1, 2.333, 1 },
    };
    for (int alignment = 0; alignment < 3; ++alignment) {
        for (CMtextFragment& f : fragments)
            f.style.alignment = alignment;
        for (int k = 0; k < 5; ++k)
            EXPECT_DOUBLE_EQ(l->calculateFragmentBaselineOffset(order[k]), rows[alignment][k]) << alignment << k;
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(l->calculateFragmentVerticalOffset(i), 0.0);
}

TEST_F(MTextLineTest, StackAdvances)
{
    fragments = { run(2, 1, CMtextFragment::kStackTop), run(3, 1, CMtextFragment::kStackBottom),
        run(2, 1, CMtextFragment::kStackTop), run(1.5, 1, CMtextFragment::kStackDiagonal), run(4, 1) };
    CMTextLine* l = line(0, 4, 1);
    double rest = -1;
    EXPECT_EQ(l->calculateAccamulatedOffset(0, &rest), 0.0);
    EXPECT_EQ(rest, 0.0);
    EXPECT_EQ(l->calculateAccamulatedOffset(1, nullptr), 3.0);
    fragments[1].advance[0] = fragments[1].box[0] = 1;
    EXPECT_EQ(l->calculateAccamulatedOffset(1, nullptr), 2.0); // the wider top
    EXPECT_EQ(l->calculateAccamulatedOffset(2, nullptr), 2.0);
    EXPECT_DOUBLE_EQ(l->calculateAccamulatedOffset(3, &rest), 1.5 + 0.2);
    EXPECT_DOUBLE_EQ(rest, 0.2);
    EXPECT_EQ(l->calculateAccamulatedOffset(4, nullptr), 4.0);
    EXPECT_DOUBLE_EQ(l->calculateFragmentHorizontalOffset(3), 0.2);

    context.vertical = 1;
    EXPECT_DOUBLE_EQ(l->calculateAccamulatedOffset(0, nullptr), -1.3333);
    EXPECT_DOUBLE_EQ(l->calculateAccamulatedOffset(2, nullptr), -1.0);
    EXPECT_DOUBLE_EQ(l->calculateAccamulatedOffset(4, nullptr), -1.0);
    EXPECT_EQ(l->calculateFragmentBaselineOffset(4), 0.0);
}

TEST_F(MTextLineTest, IndexChangesClearTheCaches)
{
    fragments = { run(5, 2.5), run(6, 4) };
    addEmptyLines(1);
    CMTextLine* l = line(0, 0, 1);
    EXPECT_DOUBLE_EQ(size(*l)[0], 5);
    EXPECT_DOUBLE_EQ(l->getMaxFontHeight(), 2.5);
    // Changed runs are not seen while the index stays.
    fragments[0].style.height = 9;
    fragments[0].box[0] = 7;
    l->setStartFragmentIndex(0);
    l->setEndFragmentIndex(0);
    EXPECT_DOUBLE_EQ(size(*l)[0], 5);
    EXPECT_DOUBLE_EQ(l->getMaxFontHeight(), 2.5);
    l->setEndFragmentIndex(1);
    EXPECT_DOUBLE_EQ(l->getMaxFontHeight(), 9);
    EXPECT_DOUBLE_EQ(size(*l)[0], 5 + 6);
    l->setStartFragmentIndex(1);
    EXPECT_DOUBLE_EQ(l->getMaxFontHeight(), 4);
    // A line with its start after its end is empty.
    l->setStartFragmentIndex(2);
    EXPECT_EQ(size(*l), (std::vector<double> { 0, 0 }));
    EXPECT_EQ(l->getMaxFontHeight(), 0.0);
}
