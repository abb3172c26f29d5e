#pragma once

#include "foundation/CCharCodePage.h"
#include "foundation/KvStringA.h"

#include <cstdint>

namespace KvNewText {

// The character format of one run of multiline text: fonts, height, width factor, slant, colour,
// decorations, vertical alignment within the line and the code page its text is stored in. The parser
// keeps one working format, saves copies of it at every opening brace and copies it into every run it
// cuts; the layout adds the run's position and points text at the run's characters.
//
// A plain value: copies are complete and deep. The members without a name are carried along so that
// copies stay complete; nothing reads them.
struct CTextFragmentStyle {
    // Bits of flags. They differ from the stored fragment's flags and from the file's byte on purpose:
    // each layout belongs to its own record.
    static constexpr int kOverline = 0x01;
    static constexpr int kUnderline = 0x02;
    static constexpr int kBold = 0x10;
    static constexpr int kItalic = 0x20;

    // Vertical alignment of a run within its line.
    enum Alignment : int { kBottom = 0, kCentre = 1, kTop = 2 };

    bool operator==(const CTextFragmentStyle& other) const = default;

    // The characters being measured or output; set by the layout, never by the parser.
    const wchar_t* text = nullptr;
    int unnamedInt1 = 0;
    // 1 when the text runs top to bottom.
    int vertical = 0;
    double unnamedDouble1 = 1.0;
    // Placement of the run, written by the layout; output adds it to the line origin.
    double position[3] = { 0.0, 0.0, 0.0 };
    // Radians about z, applied at output.
    double rotation = 0.0;
    int flags = 0;
    // 0 by block, 256 by layer, 1 to 255 table colours.
    int colorIndex = 0;
    // Colour word (method byte on top, then red, green, blue); -1: none, colorIndex applies.
    int trueColor = -1;
    int alignment = kBottom;
    // Character spacing factor; kept, the layout adds no spacing from it.
    double tracking = 1.0;
    // The parser's starting format holds 1.
    int unnamedInt2 = 0;
    // The width the layout gives a tab run.
    double tabWidth = 1.0;
    double height = 1.0;
    double obliqueAngle = 0.0; // radians
    double widthFactor = 0.0;
    // SHX text font (or a text style's primary font file) and big font, as bytes.
    KvStringA fontFile;
    KvStringA bigFontFile;
    // TrueType typeface; when set the run is measured and drawn with TrueType.
    KvStringA typeface;
    bool bold = false;
    bool italic = false;
    int charset = 0;
    int pitchAndFamily = 0;
    uint8_t unnamedByte = 0;
    // Line pitch in text heights, used for lines without runs.
    double lineSpaceRatio = 1.6666666666666667;
    double unnamedDouble2 = 1.0;
    // Code page the run's text is converted to at output.
    int codePage = CCharCodePage::s_instance.m_defaultCodePage;
};

} // namespace KvNewText
