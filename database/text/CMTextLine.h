#pragma once

#include "database/text/CMtextFragment.h"
#include "database/text/CMtextParagraphStyle.h"

#include <memory>
#include <vector>

namespace KvNewText {

class MTextLine;
class MTextFragmentOutput;

// What every line of one layout run shares: the lists the lines index into and the text-wide settings.
// Built by the layout for one run; the lists must not change while lines use them.
struct CMTextLineContext {
    // The lines in order; the number of entries is the number of lines.
    std::vector<std::unique_ptr<MTextLine>>* lines = nullptr;
    std::vector<CMtextParagraphStyle>* paragraphStyles = nullptr;
    std::vector<CMtextParagraph>* paragraphs = nullptr;
    std::vector<CMtextFragment>* fragments = nullptr;
    // Extra advance per run in multiples of its height.
    double charSpacing = 0.0;
    // 1.0 when the text's own factor is not positive.
    double lineSpacingFactor = 1.0;
    // 1 for vertical layout: sizes then run along index 1.
    int vertical = 0;
    // The text's nominal height.
    double textHeight = 0.0;
    int horizontalAlignment = 0; // 0 left, 1 centre, 2 right
    int verticalAlignment = 0; // 0 top, 1 middle, 2 bottom
    int lineSpacingStyle = 1; // 1 at least, 2 exactly
};

// A line of a laid-out multiline text. Sizes are (along, across) in the layout's direction: index
// context.vertical is the direction the text advances in.
class MTextLine {
public:
    MTextLine() = default;
    virtual ~MTextLine() = default;
    MTextLine(const MTextLine&) = delete;
    MTextLine& operator=(const MTextLine&) = delete;

    virtual void getLineSize(double* out) const = 0;
    // Hands the line's runs to the output; a line without runs outputs nothing.
    virtual void generateMtextLine(
        MTextFragmentOutput& output, const double* box, const double* location, const double* origin) const;

    // The size of all lines: the widest along, the sum across.
    static void getTotalSize(const CMTextLineContext& ctx, double* out);

protected:
    mutable double lineSize[2] = { 0.0, 0.0 };
};

// A line holding the runs startFragment to endFragment. Its size and its largest font height are
// computed on first use and kept until an index changes.
class CMTextLine : public MTextLine {
public:
    static constexpr double kNoTop = -100000.0;

    CMTextLine(int startFragment, int endFragment, int lineNo, CMTextLineContext* context);

    void getLineSize(double* out) const override;
    // Outputs the line's runs, like neighbours merged, at origin (the line's top-left in the text
    // frame, location the insertion point), with their decorations and stack bars.
    void generateMtextLine(
        MTextFragmentOutput& output, const double* box, const double* location, const double* origin) const override;

    void recalculateLineSize() const;
    void recalculateMaxFontHeight() const;
    double getMaxFontHeight() const;
    double getMaxY() const;
    // The spacing term of the at-least rule for the line spacing factor.
    double caclulateLineSpace(double factor) const;
    void setStartFragmentIndex(int i);
    void setEndFragmentIndex(int i);
    int startFragmentIndex() const { return startFragment; }
    int endFragmentIndex() const { return endFragment; }
    int lineNumber() const { return lineNo; }
    double getMaxTop() const { return maxTop; }

    // Where the line starts along the text direction, relative to the insertion point; box is the
    // layout's box (its wrap width along the text).
    double calculateLineOffset(const double* box) const;
    // From the line top down to the baseline of run i.
    double calculateFragmentBaselineOffset(int i) const;
    // Shift of run i along x within its slot.
    double calculateFragmentHorizontalOffset(int i) const;
    // Always 0.
    double calculateFragmentVerticalOffset(int i) const;
    // The advance of run i along the line; out (when given) receives the part of it beyond the ink.
    double calculateAccamulatedOffset(int i, double* out) const;

private:
    const CMtextFragment& fragment(int i) const { return (*context->fragments)[i]; }
    bool hasFragment(int i) const;
    bool isLastLine() const;
    double baseHeight(const CMtextFragment& f) const;

    int startFragment;
    int endFragment;
    int lineNo;
    CMTextLineContext* context;
    mutable bool sizeValid = false;
    mutable bool maxFontHeightValid = false;
    mutable double maxFontHeight = 0.0;
    mutable double maxTop = 0.0;
    mutable double maxY = 0.0;
};

// A line without runs, left by consecutive paragraph breaks; its height follows the run before it.
class CEmptyMTextLine : public MTextLine {
public:
    // fragmentIndex: the last run of the preceding line with runs (0 before the first).
    CEmptyMTextLine(int fragmentIndex, CMTextLineContext* context);

    void getLineSize(double* out) const override;
    void recalculateLineSize() const;

private:
    int fragmentIndex;
    CMTextLineContext* context;
    mutable bool sizeValid = false;
};

} // namespace KvNewText
