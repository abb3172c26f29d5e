#pragma once

#include "database/text/CTextFragmentStyle.h"

#include <cstdint>
#include <string>

class KvShxFile;
class KvShxFilesManage;

namespace KvNewText {

// The SHX fonts the runs of one layout are measured with: the registry asked once, and the text font
// and big font of the name asked last, each kept while the registry's generation stays and only when
// it was found registered (a name that had to be loaded is asked again). For one layout at a time:
// the registry must outlive it.
class CMtextFontLookup {
public:
    CMtextFontLookup();
    KvShxFilesManage* registry() const { return m_registry; }
    // The opened font of the name, or null (no registry, an empty name, a file that does not open).
    KvShxFile* font(const KvStringA& name, bool bigFont);

private:
    struct Last {
        bool known = false;
        uint64_t generation = 0;
        KvStringA name;
        KvShxFile* font = nullptr;
    };
    KvShxFilesManage* m_registry;
    Last m_last[2];
};

// One run of a multiline text's characters sharing one format, as the parser cuts it, with the sizes
// measuring writes into it and the line the layout puts it on.
struct CMtextFragment {
    // What a run is.
    enum Kind : int {
        kText = 0, // a word with its trailing spaces, one East-Asian character, or an unclosed stack part
        kStackTop = 1,
        kStackBottom = 2, // under a bar, a tolerance or a ';'
        kStackDiagonal = 3, // bottom of a diagonal fraction ('#')
        kTab = 4, // one tab; the run holds one space
    };

    // Measures the run with its format (SHX or TrueType metrics) into the size members: the advance is
    // the room the run takes, the box ends where its ink ends (SHX) or with its last character that is
    // not a space (TrueType). The int and last are not used. Answers 1.
    int getBB(int unused, bool last);
    // The same with the fonts of one layout.
    int getBB(CMtextFontLookup& fonts);

    std::wstring text;
    // 1-based: the paragraph ordinal from the parser, the line after wrapping.
    int lineNo = 0;
    // Index of the run's paragraph in the paragraph list.
    int paragraph = 0;
    // Advance along x and y: the room the run takes in its line.
    double advance[2] = { 0.0, 0.0 };
    // Width and height of the run's box.
    double box[2] = { 0.0, 0.0 };
    // Part of the advance that may reach past the wrap width.
    double trailingOverhang = 0.0;
    // Height above the baseline, for the line-top test.
    double ascent = 0.0;
    // From the origin to the ink's left edge; negative when the ink starts left of the origin.
    double leftOffset = 0.0;
    // The first glyph's ink offset as SHX measuring reports it (0 for TrueType).
    double firstCharOffset = 0.0;
    // Top of the highest glyph above the baseline.
    double glyphTop = 0.0;
    int kind = kText;
    CTextFragmentStyle style;
    // For stack parts: drawn with a bar ('/' or '#'); false for a tolerance stack ('^').
    bool stackBar = false;
};

} // namespace KvNewText
