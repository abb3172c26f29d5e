#include "database/text/KvTextIterator.h"

#include "database/text/KvShxFile.h"
#include "foundation/CCharCodePage.h"
#include "foundation/KvIconv.h"

namespace KvNewText {

namespace {

constexpr int kShapes10Kind = 4;
constexpr int kUnifontKind = 2;

bool isKind(const KvShxFile* font, int kind)
{
    return font != nullptr && font->headerFlags == kind;
}

bool has(const KvShxFile* font, long code)
{
    return font != nullptr && code >= 0 && code <= 0xFFFF && font->isHaveQwm(static_cast<unsigned short>(code));
}

// Full-width characters: the ideographic space, CJK symbols from 0x3003, kana, CJK ideographs, Hangul
// syllables, compatibility ideographs, full-width digits and Latin letters.
bool isFullWidth(long c)
{
    return c == 0x3000 || (c >= 0x3003 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3)
        || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF20 && c <= 0xFF3A)
        || (c >= 0xFF40 && c <= 0xFF5A);
}

// DWG code pages of double-byte text.
bool isDoubleBytePage(int page)
{
    switch (page) {
    case 22:
    case 24:
    case 25:
    case 26:
    case 31:
    case 38:
    case 39:
    case 40:
    case 41:
    case 42:
        return true;
    default:
        return false;
    }
}

int hexValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// The code in the code page of a Unicode character; false when it has none.
bool toCodePage(long c, int page, long& out)
{
    if (c < 0 || c > 0xFFFF)
        return false;
    wchar_t mapped = 0;
    if (KvIconv::Instance()->unicodeToCodepage(wchar_t(c), page, mapped, false, nullptr) != 0)
        return false;
    out = long(mapped);
    return true;
}

} // namespace

int degree_symbol(KvShxFile* font)
{
    return isKind(font, kShapes10Kind) ? 127 : isKind(font, kUnifontKind) ? 176 : 256;
}

int plus_minus_symbol(KvShxFile* font)
{
    return isKind(font, kShapes10Kind) ? 128 : isKind(font, kUnifontKind) ? 177 : 257;
}

int diameter_symbol(KvShxFile* font)
{
    if (isKind(font, kShapes10Kind))
        return has(font, 129) ? 129 : 258;
    if (isKind(font, kUnifontKind))
        return has(font, 8709) ? 8709 : 216;
    return 258;
}

KvTextIterator::KvTextIterator(const std::wstring& source, KvShxFile* text_, KvShxFile* big, int page)
    : text(source)
    , codePage(page)
    , textFont(text_)
    , bigFont(big)
{
    reset();
}

KvTextIterator::~KvTextIterator() = default;

void KvTextIterator::reset()
{
    begin = text.c_str();
    cursor = begin;
    valid = overline = underline = strikethrough = atEnd = fromBigFont = false;
    wide = true;
    escapesEnabled = percentCodesEnabled = true;
    code = 0;
    rawChar = 0;
    bigFontCodePage = 0;
}

bool KvTextIterator::endAt(const wchar_t* p) const
{
    if (length != -1 && p >= begin + length)
        return true;
    return *p == 0;
}

wchar_t KvTextIterator::peek(int i) const
{
    for (int k = 0; k <= i; ++k)
        if (endAt(cursor + k))
            return 0;
    return cursor[i];
}

int KvTextIterator::finish(int result)
{
    if (endAt(cursor))
        atEnd = true;
    return result;
}

int KvTextIterator::checkSpecialSymbol(KvShxFile* font, wchar_t c, bool& special)
{
    special = true;
    switch (c) {
    case 216:
    case 8709:
    case 63740:
        return isKind(font, kUnifontKind) && has(font, c) ? int(c) : diameter_symbol(font);
    case 176:
    case 63742:
        return degree_symbol(font);
    case 177:
    case 63741:
        return plus_minus_symbol(font);
    case 58674:
        return 132;
    case 58673:
        return 131;
    case 58672:
        return 130;
    default:
        special = false;
        return int(c);
    }
}

int KvTextIterator::countDigits() const
{
    int count = 0;
    while (count < 3) {
        const wchar_t c = peek(count);
        if (c < L'0' || c > L'9')
            break;
        ++count;
    }
    return count;
}

int KvTextIterator::appendDigits(int count, bool hex)
{
    for (int i = 0; i < count; ++i) {
        const wchar_t c = peek(0);
        const int digit = hex ? hexValue(c) : (c >= L'0' && c <= L'9' ? c - L'0' : -1);
        if (digit < 0)
            break;
        code = ((code * (hex ? 16 : 10)) + digit) & 0xFFFF;
        ++cursor;
    }
    return code;
}

int KvTextIterator::nextChar()
{
    // Each pass reads one element; toggles and dropped codes go round again instead of recursing.
    for (;;) {
        if (endAt(cursor)) {
            atEnd = true;
            return 0;
        }
        if (endAt(cursor + 1))
            atEnd = true;
        valid = true;
        fromBigFont = false;
        code = 0;
        const wchar_t c = *cursor;

        if (escapesEnabled && c == L'\\' && (peek(1) == L'U' || peek(1) == L'u') && peek(2) == L'+') {
            int value = 0;
            bool hexDigits = true;
            for (int i = 3; i < 7 && hexDigits; ++i) {
                const int digit = hexValue(peek(i));
                hexDigits = digit >= 0;
                value = value * 16 + digit;
            }
            if (hexDigits) {
                cursor += 7;
                bool special = false;
                code = rawChar = checkSpecialSymbol(textFont, wchar_t(value), special);
                long converted = 0;
                if (!special && bigFont != nullptr && bigFont->codePage != 0
                    && toCodePage(value, bigFont->codePage, converted) && has(bigFont, converted)) {
                    fromBigFont = true;
                    if (isFullWidth(value))
                        wide = true;
                    code = int(converted);
                }
                return finish(code);
            }
        }
        if (escapesEnabled && c == L'\\' && (peek(1) == L'M' || peek(1) == L'm') && peek(2) == L'+' && peek(3) >= L'0'
            && peek(3) <= L'5') {
            int value = 0;
            bool hexDigits = true;
            for (int i = 4; i < 8 && hexDigits; ++i) {
                const int digit = hexValue(peek(i));
                hexDigits = digit >= 0;
                value = value * 16 + digit;
            }
            if (hexDigits) {
                static constexpr int kPages[6] = { 0, 38, 41, 40, 42, 39 };
                const int page = kPages[peek(3) - L'0'];
                cursor += 8;
                code = value & 0xFFFF;
                fromBigFont = has(bigFont, code);
                wchar_t unicode = 0;
                if (page != 0 && KvIconv::Instance()->codepageToUnicode(wchar_t(code), page, unicode, nullptr) == 0) {
                    if (isFullWidth(long(unicode)))
                        wide = true;
                    if (!fromBigFont)
                        code = int(unicode);
                }
                rawChar = code;
                return finish(code);
            }
        }

        if (c != L'%' || peek(1) != L'%') {
            // A plain character (any backslash that starts no escape among them).
            if (textFont != nullptr)
                return finish(defaultNextChar());
            ++cursor;
            code = rawChar = int(c);
            if (isFullWidth(c) && c != 0x3000)
                wide = true;
            return finish(code);
        }
        if (!percentCodesEnabled) {
            ++cursor;
            code = rawChar = '%';
            return finish(code);
        }

        cursor += 2;
        if (endAt(cursor)) {
            // "%%" ends the text: nothing to give.
            atEnd = true;
            return 0;
        }
        const wchar_t x = *cursor;
        switch (x) {
        case L'c':
        case L'C':
        case L'd':
        case L'D':
        case L'p':
        case L'P':
        case L'%': {
            ++cursor;
            const wchar_t lower = x | 0x20;
            code = rawChar = x == L'%' ? 37
                : lower == L'c'        ? diameter_symbol(textFont)
                : lower == L'd'        ? degree_symbol(textFont)
                                       : plus_minus_symbol(textFont);
            return finish(code);
        }
        case L'k':
        case L'K':
        case L'o':
        case L'O':
        case L'u':
        case L'U': {
            const wchar_t lower = x | 0x20;
            bool& toggle = lower == L'k' ? strikethrough : lower == L'o' ? overline : underline;
            toggle = !toggle;
            ++cursor;
            if (endAt(cursor)) {
                atEnd = true;
                return 0;
            }
            continue; // the character after the toggle
        }
        default:
            break;
        }
        if (x >= L'0' && x <= L'9') {
            int n = 0;
            for (int i = 0; i < 3 && !endAt(cursor) && *cursor >= L'0' && *cursor <= L'9'; ++i, ++cursor)
                n = n * 10 + (*cursor - L'0');
            if (isKind(textFont, kShapes10Kind)) {
                if (n == 256)
                    n = degree_symbol(textFont);
                else if (n == 257)
                    n = plus_minus_symbol(textFont);
                else if (n == 258)
                    n = diameter_symbol(textFont);
            }
            code = rawChar = n;
            return finish(code);
        }
        ++cursor;
        if (bigFont != nullptr) {
            // An unknown code is dropped with a big font: the character after it follows.
            if (endAt(cursor)) {
                atEnd = true;
                return 0;
            }
            continue;
        }
        code = rawChar = int(x);
        return finish(code);
    }
}

int KvTextIterator::defaultNextChar()
{
    if (endAt(cursor)) {
        atEnd = true;
        return 0;
    }
    const wchar_t c = *cursor++;
    fromBigFont = false;
    wide = false;
    rawChar = int(c);
    bool special = false;
    const int symbol = checkSpecialSymbol(textFont, c, special);
    const bool textHasSymbol = special && has(textFont, symbol);
    const bool unifont = isKind(textFont, kUnifontKind);
    auto unicodeResult = [&]() {
        if (textHasSymbol)
            return code = symbol;
        if (isFullWidth(c) && c != 0x3000)
            wide = true;
        return code = int(c);
    };

    bool textFirst = false;
    if (bigFont != nullptr) {
        if (bigFontCodePage == 0) {
            if (bigFont->codePage != 0)
                bigFontCodePage = bigFont->codePage;
            else if (isDoubleBytePage(codePage))
                bigFontCodePage = codePage;
            else if (isDoubleBytePage(CCharCodePage::s_instance.m_defaultCodePage))
                bigFontCodePage = CCharCodePage::s_instance.m_defaultCodePage;
        }
        if (bigFontCodePage != 0) {
            if (textHasSymbol)
                return code = symbol;
            long converted = 0;
            if (toCodePage(c, bigFontCodePage, converted)) {
                if (has(bigFont, converted)) {
                    fromBigFont = true;
                    if (isFullWidth(c))
                        wide = true;
                    return code = int(converted);
                }
                if (unifont)
                    return unicodeResult();
                if (has(textFont, converted))
                    return code = int(converted);
            }
        }
        if (unifont)
            return unicodeResult();
        textFirst = has(textFont, c);
        if (!textFirst && has(bigFont, c)) {
            fromBigFont = true;
            return code = int(c);
        }
    }

    if (textHasSymbol)
        return code = symbol;
    if (unifont)
        return unicodeResult();
    long converted = 0;
    const bool ok = toCodePage(c, codePage, converted);
    if (isFullWidth(c))
        wide = true; // ideographs and the other full-width characters alike
    return code = ok ? int(converted) : int(c);
}

} // namespace KvNewText
