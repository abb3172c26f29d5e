#pragma once

#include "database/text/CTextFragmentStyle.h"
#include "geometry/facade/TbGeMatrix3d.h"

class TbDbMText;
struct TbDbMTextFragment;

namespace KvNewText {

// Receives the laid-out runs of a multiline text: each merged run becomes one stored fragment record
// of the text, placed from the text's own frame into world coordinates. Another output may override
// the operations (for example to draw stack bars).
class MTextFragmentOutput {
public:
    explicit MTextFragmentOutput(TbDbMText* mtext);
    virtual ~MTextFragmentOutput();
    MTextFragmentOutput(const MTextFragmentOutput&) = delete;
    MTextFragmentOutput& operator=(const MTextFragmentOutput&) = delete;

    // Builds the record of the run at style.position + position (text frame) with its text in the
    // style's code page, fonts, sizes, colour and decorations; lower and upper are the underline and
    // overline ends from the run's origin. Hands it to outputFragment. Answers 1.
    virtual int outputMtextFragment(double (&position)[3], CTextFragmentStyle& style, const wchar_t* text,
        double (&lower)[3], double (&upper)[3]);
    // A stack bar from start to end (text frame); this output keeps none.
    virtual void outputMtextLine(TbDbMText* mtext, double* start, double* end);
    // Appends the record to the text's fragments.
    virtual void outputFragment(TbDbMTextFragment&& record);

    void SetCodePage(int codePage) { this->codePage = codePage; }
    // Takes the upper-left 3 x 3 block of m (the text frame); the rest stays as it was.
    void SetEntMat(const TbGeMatrix3d& m);
    const TbGeMatrix3d& entMat() const { return entityMatrix; }

protected:
    TbDbMText* mtext;
    // The code page of the run, kept; records convert with each style's own code page.
    int codePage;
    TbGeMatrix3d entityMatrix;
};

} // namespace KvNewText
