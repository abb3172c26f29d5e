#pragma once

namespace KvNewText {

// Tab stops, indents and wrap width of a multiline text paragraph, with the tab-stop search.
struct CMtextParagraphStyle {
    static constexpr int kMaxTabs = 32;

    // Appends a stop: 1, or 0 without change once 32 stops are held.
    int appendTab(double x);
    void resetTabs() { tabCount = 0; }
    // Stop i; the caller keeps i below tabCount.
    double getTab(int i) const { return tabs[i]; }
    // The first explicit stop beyond x + 0.00001, else the next multiple of defaultTabWidth beyond
    // x + 0.0001 (0 for x below -0.0001). The multiple is computed, not stepped, so any x costs the
    // same; a defaultTabWidth that is not positive answers x itself.
    double findNextTabOffset(double x) const;
    // The width a tab placed at x occupies: up to the next stop while that lies before rightLimit,
    // else measured as if the tab started a new line at the left indent (at most rightLimit).
    double getNextSpacerWidth(double x) const;

    // Explicit stops from the paragraph's left edge, in the order appended.
    double tabs[kMaxTabs] = {};
    int tabCount = 0;
    // Interval of the default grid past the last explicit stop.
    double defaultTabWidth = 4.0;
    // Extra indent of a paragraph's first line, added to leftIndent.
    double firstLineIndent = 0.0;
    double leftIndent = 0.0;
    // The wrap width, set by the layout before wrapping.
    double rightLimit = 0.0;
};

// One paragraph: its style in the paragraph-style list and the line number of its first line (-1
// until wrapping writes it).
struct CMtextParagraph {
    int styleIndex = 0;
    int firstLine = -1;
};

} // namespace KvNewText
