#pragma once

#include <cstdint>
#include <string>

class KvShxFile;

namespace KvNewText {

// Walks a wide text one element at a time and gives the glyph codes an SHX text font and its big font
// draw it with. It decodes the "%%" codes (symbols, decimal codes, the underline, overline and
// strike-through toggles) and the escapes "\U+XXXX" (a Unicode character) and "\M+nXXXX" (a double-byte
// character of a numbered code page), tells for each code whether it comes from the big font and
// whether its character is full-width, and converts Unicode characters into the fonts' code pages.
//
// A font "has" a code when its index holds it. A font's kind is its header flags: 4 a shapes 1.0 font,
// 2 a unifont. The members are open: the drawer reads the flags after each code.
class KvTextIterator {
public:
    // Over a copy of the text, up to its NUL (length -1), with the fonts (either may be null) and the
    // DWG code page of the text.
    KvTextIterator(const std::wstring& text, KvShxFile* textFont, KvShxFile* bigFont, int codePage);
    ~KvTextIterator();
    KvTextIterator(const KvTextIterator&) = delete;
    KvTextIterator& operator=(const KvTextIterator&) = delete;

    // Back to the start: the cursor at the first character, every flag cleared but wide and the two
    // decoding switches, code and the big font's code page 0. Fonts and code page stay.
    void reset();
    // The next code, 0 at the end (atEnd then set). Toggles ("%%k", "%%o", "%%u") and, with a big font,
    // unknown "%%" codes are passed over in a loop, so any number of them in a row is read in constant
    // stack.
    int nextChar();
    // A plain character with a text font: the big font's code when its code page holds the character
    // and the big font has it, else the text font's code.
    int defaultNextChar();
    // The font code of a symbol character (diameter 216, 8709, 63740; degree 176, 63742; plus-minus
    // 177, 63741; 58672-58674 the codes 130-132), special set; any other character as it is.
    static int checkSpecialSymbol(KvShxFile* font, wchar_t c, bool& special);
    // Consecutive decimal digits at the cursor, at most three.
    int countDigits() const;
    // Reads at most count decimal (or hexadecimal) digits at the cursor into code (kept to 16 bits),
    // stopping at the first non-digit; answers code.
    int appendDigits(int count, bool hex);

    std::wstring text;
    const wchar_t* begin = nullptr;
    int32_t length = -1; // characters of text; -1: up to the NUL
    const wchar_t* cursor = nullptr;
    bool valid = false;
    bool overline = false;
    bool underline = false;
    bool strikethrough = false; // carried, drawn by nobody
    bool atEnd = false; // no character follows the code just returned
    bool fromBigFont = false;
    bool wide = true;
    int32_t code = 0;
    int32_t rawChar = 0;
    int32_t codePage = 0;
    int32_t bigFontCodePage = 0; // found on first need; 0: not yet known, or none
    KvShxFile* textFont = nullptr;
    KvShxFile* bigFont = nullptr;
    bool escapesEnabled = true;
    bool percentCodesEnabled = true;

private:
    // Whether p is at the NUL or past length.
    bool endAt(const wchar_t* p) const;
    // The character i places after the cursor, NUL at or past the end.
    wchar_t peek(int i) const;
    // Sets atEnd when the cursor has reached the end.
    int finish(int result);
};

// The code of the symbol in the font: shapes 1.0 fonts 127, 128 and 129 (258 when the font lacks 129),
// unifonts 176, 177 and 8709 (216 when the font lacks 8709), any other font or none 256, 257, 258.
int degree_symbol(KvShxFile* font);
int plus_minus_symbol(KvShxFile* font);
int diameter_symbol(KvShxFile* font);

} // namespace KvNewText
