#include "database/text/CMtextParagraphStyle.h"

#include <cmath>

namespace KvNewText {

namespace {

constexpr double kStopTolerance = 0.00001;
constexpr double kGridTolerance = 0.0001;

} // namespace

int CMtextParagraphStyle::appendTab(double x)
{
    if (tabCount < 0 || tabCount >= kMaxTabs)
        return 0;
    tabs[tabCount++] = x;
    return 1;
}

double CMtextParagraphStyle::findNextTabOffset(double x) const
{
    for (int i = 0; i < tabCount && i < kMaxTabs; ++i) {
        if (tabs[i] > x + kStopTolerance)
            return tabs[i];
    }
    if (x < -kGridTolerance)
        return 0.0;
    const double step = defaultTabWidth;
    if (!(step > 0.0) || !std::isfinite(x))
        return x;
    // The smallest k >= 1 with x < k * step - 0.0001. The quotient gives k up to rounding, which the
    // two corrections settle; they stop after a few steps even where doubles no longer separate
    // neighbouring multiples.
    double k = std::floor((x + kGridTolerance) / step) + 1.0;
    if (k < 1.0)
        k = 1.0;
    for (int i = 0; i < 4 && k > 1.0 && x < (k - 1.0) * step - kGridTolerance; ++i)
        k -= 1.0;
    for (int i = 0; i < 4 && !(x < k * step - kGridTolerance); ++i)
        k += 1.0;
    return k * step;
}

double CMtextParagraphStyle::getNextSpacerWidth(double x) const
{
    const double stop = findNextTabOffset(x);
    if (stop < rightLimit)
        return stop - x;
    const double fromIndent = findNextTabOffset(leftIndent);
    return fromIndent < rightLimit ? fromIndent - leftIndent : rightLimit;
}

} // namespace KvNewText
