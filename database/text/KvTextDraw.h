#pragma once

#include "database/text/KvTextIterator.h"
#include "database/text/KvTextStyle.h"
#include "foundation/KvStringA.h"

#include <memory>
#include <string>

class KvShxFile;
class TbGeMatrix2d;
class TbGePoint2d;
class TbGiGraphUnitBuilder;

namespace KvNewText {

// Measures and draws one run of SHX text with a style: prepared once with init, then measured with
// ComputeShxTextWidth and drawn with ShxDraw. The codes come from a character iterator over the text,
// the glyphs from the SHX registry (its placeholder standing in for a code the font lacks).
class KvTextDraw {
public:
    KvTextDraw();
    ~KvTextDraw();
    KvTextDraw(const KvTextDraw&) = delete;
    KvTextDraw& operator=(const KvTextDraw&) = delete;

    // Prepares the narrow text, turned into wide characters with the style's code page. Answers 1.
    int init(KvStringA& text, KvTextStyle* style, double size);
    // Prepares the wide text with the style, which must outlive the drawer's use: the style's text font
    // or the registry's default text font, its big font, an iterator over the text. size is kept, not
    // read. Answers 1.
    int init(std::wstring& text, KvTextStyle* style, double size);
    // The width of the text from the iterator's position to its end (measuring does not rewind: a
    // second measurement without init is 0). trimLast ends the width where the ink of the last glyph
    // with strokes ends (its blank and the spaces after it left out; 0 for a text without ink);
    // firstOffset receives the first glyph's ink left and glyphTop the highest ink top, both scaled.
    double ComputeShxTextWidth(bool trimLast, double* firstOffset, double* glyphTop);
    // Both widths of one measurement: answers the untrimmed width, trimmed receives the trimmed one.
    double ComputeShxTextWidths(double& trimmed, double* firstOffset, double* glyphTop);
    // The column of the text drawn vertically, from the iterator's position to its end: each character
    // under the one before in a cell as high as the text font (its height above and below the
    // baseline, scaled to the style's height). Answers the column's height; widest receives the widest
    // character's advance.
    double ComputeShxColumn(double& widest);
    // Places the text at the insertion point (through matrix when given) and puts its strokes, with the
    // underlines and overlines the text toggles, into one graph unit of the builder. Nothing when the
    // builder's display parameters build nothing, the text is empty or the unit cannot be made.
    void ShxDraw(TbGiGraphUnitBuilder* builder, const TbGePoint2d& insertion, const TbGeMatrix2d* matrix);

private:
    KvShxFile* m_textFont = nullptr;
    KvShxFile* m_bigFont = nullptr;
    std::unique_ptr<KvTextIterator> m_iterator;
    KvTextStyle* m_style = nullptr;
    double m_size = 0.0;
};

} // namespace KvNewText
