#include "database/text/CMtextParse.h"

#include "database/core/KvColorIndex.h"
#include "database/text/TbDbMText.h"
#include "foundation/KvIconv.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>
#include <numbers>
#include <string>
#include <utility>

namespace KvNewText {

namespace {

// Heights closer to 0 than this leave the text style's height in force.
constexpr double kHeightEpsilon = 2.220446049250313e-16;

// Characters that make a run of their own, so that lines may break between them.
bool isEastAsian(wchar_t c)
{
    // Most characters lie below the first of the ranges.
    if (c < 0x3000)
        return false;
    return c == 0x3000 || (c >= 0x3003 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3)
        || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF20 && c <= 0xFF3A)
        || (c >= 0xFF40 && c <= 0xFF5A);
}

// Escapes that stay in the text and never end a word.
bool isCharacterEscape(wchar_t c) { return c == L'M' || c == L'U' || c == L'm' || c == L'u'; }

bool isHexDigit(wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F') || (c >= L'a' && c <= L'f'); }

// The saved formats of the open braces. Equal formats saved one after another share one entry, so a
// long run of opening braces costs one copy.
class StyleStack {
public:
    bool empty() const { return entries.empty(); }
    void push(const CTextFragmentStyle& style)
    {
        if (!entries.empty() && entries.back().first == style)
            ++entries.back().second;
        else
            entries.emplace_back(style, 1);
    }
    // Restores the newest saved format into style and drops it.
    void pop(CTextFragmentStyle& style)
    {
        style = entries.back().first;
        if (--entries.back().second == 0)
            entries.pop_back();
    }

private:
    std::deque<std::pair<CTextFragmentStyle, size_t>> entries;
};

// One run of the parser over the wide contents.
class Parser {
public:
    Parser(std::wstring& text, std::vector<CMtextFragment>& fragments, std::vector<CMtextParagraphStyle>& paragraphStyles,
        std::vector<CMtextParagraph>& paragraphs, CMtextFragment& working)
        : text(text)
        , n(static_cast<int>(text.size()))
        , fragments(fragments)
        , paragraphStyles(paragraphStyles)
        , paragraphs(paragraphs)
        , working(working)
    {
    }

    // Answers the paragraph ordinal when a run was cut, else 0.
    int run();

private:
    void emit(int kind);
    void flush() { emit(CMtextFragment::kText); }
    // The number at position at (to the end of the text); e receives the position after it.
    double number(int at, int& e);
    static bool finite(double value) { return std::isfinite(value); }

    int backslash(int i);
    int heightOrWidth(int i, bool height);
    int stack(int i);
    int paragraphProperties(int i);
    // Appends the character at j to the buffer, or the one it escapes; answers the next position.
    int stackCharacter(int j);

    std::wstring& text;
    const int n;
    std::vector<CMtextFragment>& fragments;
    std::vector<CMtextParagraphStyle>& paragraphStyles;
    std::vector<CMtextParagraph>& paragraphs;
    CMtextFragment& working;
    CMtextParseWords words;
    StyleStack styles;
    CMtextParagraphStyle templateStyle;
    int ordinal = 1;
    int paragraphCounter = 0;
};

void Parser::emit(int kind)
{
    if (words.empty())
        return;
    // The working run never holds text: the run is copied in with its format, then given its words.
    working.lineNo = ordinal;
    working.kind = kind;
    fragments.push_back(working);
    words.createText(fragments.back().text);
}

double Parser::number(int at, int& e)
{
    double value = 0.0;
    e = at + getValue(text.data() + at, n - at, value);
    return value;
}

int Parser::run()
{
    paragraphStyles.push_back(templateStyle);
    paragraphs.push_back({ static_cast<int>(paragraphStyles.size()) - 1, -1 });
    working.paragraph = static_cast<int>(paragraphs.size()) - 1;
    int i = 0;
    while (i < n) {
        const wchar_t c = text[i];
        if (c == 0 || c == L'\n' || c == L'\r') {
            ++i;
        } else if (c == L'\t') {
            flush();
            for (; i < n && text[i] == L'\t'; ++i) {
                words.append(L' ');
                emit(CMtextFragment::kTab);
            }
        } else if (c == L' ') {
            for (; i < n && text[i] == L' '; ++i)
                words.append(L' ');
            flush();
        } else if (c == L'{') {
            flush();
            styles.push(working.style);
            ++i;
        } else if (c == L'}') {
            if (!styles.empty()) {
                flush();
                styles.pop(working.style);
            }
            ++i;
        } else if (c == L'\\') {
            i = backslash(i);
        } else if (isEastAsian(c)) {
            flush();
            words.append(c);
            flush();
            ++i;
        } else {
            words.append(c);
            ++i;
        }
    }
    flush();
    return fragments.empty() ? 0 : ordinal;
}

int Parser::backslash(int i)
{
    if (i + 1 >= n)
        return n;
    const wchar_t code = text[i + 1];
    if (code == L'{' || code == L'}' || code == L'\\') {
        words.append(code);
        return i + 2;
    }
    if (code != L'~' && !isCharacterEscape(code))
        flush();
    const int a = i + 2;
    CTextFragmentStyle& style = working.style;
    int e = 0;
    switch (code) {
    case L'~': words.append(L' '); return a;
    case L'O': style.flags |= CTextFragmentStyle::kOverline; return a;
    case L'o': style.flags &= ~CTextFragmentStyle::kOverline; return a;
    case L'L': style.flags |= CTextFragmentStyle::kUnderline; return a;
    case L'l': style.flags &= ~CTextFragmentStyle::kUnderline; return a;
    case L'F':
    case L'f': {
        const int count = a < n ? n - a : 0;
        return a + getFontName(text.data() + std::min(a, n), count, style, 0, code == L'F') + 1;
    }
    case L'H':
    case L'h': return heightOrWidth(i, true);
    case L'W':
    case L'w': return heightOrWidth(i, false);
    case L'P':
    case L'N': // a column break: without columns laid out, the next column's text starts a new line
        ++ordinal;
        ++paragraphCounter;
        working.paragraph = paragraphCounter;
        paragraphs.push_back({ static_cast<int>(paragraphStyles.size()) - 1, -1 });
        return a;
    case L'p': return paragraphProperties(i);
    case L'S':
    case L's': return stack(i);
    case L'M':
    case L'U':
    case L'm':
    case L'u': {
        words.append(L'\\');
        words.append(code);
        int j = a;
        if (j < n && text[j] == L'+') {
            words.append(L'+');
            ++j;
            for (int digits = 0; digits < 4 && j < n && isHexDigit(text[j]); ++digits, ++j)
                words.append(text[j]);
        }
        return j;
    }
    case L'T':
    case L't':
    case L'Q':
    case L'q':
    case L'A':
    case L'a':
    case L'C':
    case L'c': break;
    default: words.append(code); return a;
    }

    // The codes with one number.
    if (a >= n)
        return i + 3;
    const double value = number(a, e);
    switch (code) {
    case L'T':
    case L't':
        if (value >= 0.25 && value <= 4.0)
            style.tracking = value;
        return e + 1;
    case L'Q':
    case L'q':
        if (finite(value)) {
            double degrees = std::fmod(value, 360.0);
            const double magnitude = std::fabs(degrees);
            if (magnitude - 85.0 > 1e-10 && magnitude - 274.9 < 1e-10)
                degrees = 0.0;
            style.obliqueAngle = degrees * std::numbers::pi / 180.0;
        }
        return e + 1;
    case L'A':
    case L'a':
        if (value >= 0.0 && value <= 2.0)
            style.alignment = static_cast<int>(value);
        return e + 1;
    case L'C':
        if (value >= 0.0 && value <= 256.0) {
            style.colorIndex = static_cast<int>(value);
            style.trueColor = -1;
        }
        return e + 1;
    default: // 'c'
        if (value >= 0.0 && value < static_cast<double>(INT_MAX) + 1.0 && e < n && text[e] == L';') {
            style.trueColor = invertRgb(static_cast<int>(value));
            style.colorIndex = Kv::tbedRGB2Index(static_cast<unsigned>(style.trueColor), true);
        }
        return e + 1;
    }
}

int Parser::heightOrWidth(int i, bool height)
{
    const int a = i + 2;
    if (a >= n)
        return i + 3;
    int e = 0;
    const double value = number(a, e);
    if (e >= n)
        return e;
    int next = e;
    bool multiply = false;
    if (text[e] == L'x' || text[e] == L'X') {
        multiply = true;
        next = e + 1;
        if (next < n && text[next] == L';')
            ++next;
    } else if (text[e] == L';') {
        next = e + 1;
    }
    if (value > 0.0 && finite(value)) {
        if (!height)
            working.style.widthFactor = value;
        else if (multiply)
            working.style.height *= value;
        else
            working.style.height = value;
    }
    return next;
}

int Parser::stackCharacter(int j)
{
    if (text[j] == L'\\' && j + 1 < n && text[j + 1] != L'~' && !isCharacterEscape(text[j + 1])) {
        words.append(text[j + 1]);
        return j + 2;
    }
    words.append(text[j]);
    return j + 1;
}

int Parser::stack(int i)
{
    int j = i + 2;
    if (j >= n)
        return n;
    while (j < n && text[j] != L';' && text[j] != L'^' && text[j] != L'#' && text[j] != L'/')
        j = stackCharacter(j);
    if (j >= n)
        return n; // the top part stays in the buffer and becomes plain text
    const wchar_t separator = text[j];
    if (!words.empty()) {
        working.stackBar = separator != L'^';
        emit(CMtextFragment::kStackTop);
    }
    ++j;
    while (j < n && text[j] != L';')
        j = stackCharacter(j);
    if (j >= n)
        return n; // so does an unfinished bottom part
    emit(separator == L'#' ? CMtextFragment::kStackDiagonal : CMtextFragment::kStackBottom);
    return j + 1;
}

int Parser::paragraphProperties(int i)
{
    const int a = i + 2;
    if (a >= n)
        return a;
    templateStyle.resetTabs();
    int j = a;
    int e = 0;
    // The finishing position, or -1 when the text ends inside an argument (nothing is appended).
    int finish = -1;
    // Step: 0 expects 'i', 1 'l', 2 't' or 'x'.
    int step = 0;
    auto tabList = [&](int at) {
        // at: the position after the 't'.
        int k = at;
        while (true) {
            if (k >= n)
                return n;
            const double value = number(k, e);
            if (e >= n)
                return n;
            templateStyle.appendTab(value);
            if (text[e] == L';' || text[e] == 0)
                return e;
            k = e + 1;
        }
    };
    // An indent after its letter at j: true to go on with the character after its separator.
    auto indent = [&](double& target) {
        if (j + 1 >= n)
            return false;
        const double value = number(j + 1, e);
        if (e >= n)
            return false;
        target = value;
        if (text[e] == L';') {
            finish = e;
            return false;
        }
        j = e + 1;
        return j < n;
    };
    while (true) {
        const wchar_t c = text[j];
        if (step == 0 && c == L'i') {
            if (!indent(templateStyle.firstLineIndent))
                break;
            step = 1;
        } else if (step <= 1 && c == L'l') {
            if (!indent(templateStyle.leftIndent))
                break;
            step = 2;
        } else if (c == L't') {
            finish = tabList(j + 1);
            break;
        } else if (c == L'x') {
            if (j + 1 >= n)
                break;
            const wchar_t kind = text[j + 1];
            if (kind == L't') {
                finish = tabList(j + 2);
            } else if (kind == L'q' || kind == L'i') {
                int k = j + 2;
                while (k < n && text[k] != L';' && text[k] != 0)
                    ++k;
                finish = k;
            } else {
                finish = j + 1;
            }
            break;
        } else {
            finish = j;
            break;
        }
    }
    if (finish < 0)
        return n;
    paragraphs.back().styleIndex = static_cast<int>(paragraphStyles.size());
    paragraphStyles.push_back(templateStyle);
    return finish + 1;
}

} // namespace

int gr_mtextparse(std::vector<CMtextFragment>& fragments, std::vector<CMtextParagraphStyle>& paragraphStyles,
    std::vector<CMtextParagraph>& paragraphs, TbDbMText* mtext, int codePage, const CTextFragmentStyle* textStyle)
{
    if (mtext == nullptr)
        return 0;
    const KvStringA contents = mtext->contents();
    if (contents.empty())
        return 0;
    // A line feed is a paragraph break.
    std::string bytes;
    if (contents.find('\n') != std::string::npos) {
        bytes.reserve(contents.size());
        for (const char c : contents) {
            if (c == '\n')
                bytes += "\\P";
            else
                bytes += c;
        }
    }
    std::wstring wide;
    const std::string& source = bytes.empty() ? static_cast<const std::string&>(contents) : bytes;
    KvIconv::multiByteToWideChar(source, wide, codePage, false);

    CMtextFragment working;
    CTextFragmentStyle& style = working.style;
    style.unnamedInt2 = 1;
    style.codePage = codePage;
    style.rotation = 0.0;
    const uint32_t color = mtext->color().value;
    style.trueColor = static_cast<int>(color != 0 ? color : 0xFFFFFFu);
    if (textStyle != nullptr) {
        style.fontFile = textStyle->fontFile;
        style.bigFontFile = textStyle->bigFontFile;
        style.typeface = textStyle->typeface;
        style.bold = textStyle->bold;
        style.italic = textStyle->italic;
        style.charset = textStyle->charset;
        style.pitchAndFamily = textStyle->pitchAndFamily;
        if (textStyle->vertical == 1)
            style.vertical = 1;
        style.widthFactor = textStyle->widthFactor;
        style.obliqueAngle = textStyle->obliqueAngle;
        style.height = textStyle->height;
    } else {
        CMtextParse::ArxTextStyleToTextFragmentStyle(mtext->textStyle(), style);
    }
    // Text is never measured or drawn at width factor 0: without a style giving one, it is 1.
    if (!(style.widthFactor > 0.0))
        style.widthFactor = 1.0;
    style.vertical = CMtextParse::LaysOutVertically(mtext->flowDirection(), style) ? 1 : 0;
    const double height = mtext->textHeight();
    if (height <= -kHeightEpsilon || height >= kHeightEpsilon)
        style.height = height;

    // About a run for every few characters: the fragments grow without being moved for most texts.
    constexpr size_t kCharactersPerRun = 4;
    constexpr size_t kMostRunsReserved = 256;
    fragments.reserve(fragments.size() + std::min(wide.size() / kCharactersPerRun + 1, kMostRunsReserved));
    Parser parser(wide, fragments, paragraphStyles, paragraphs, working);
    return parser.run();
}

bool CMtextParse::LaysOutVertically(int flowDirection, const CTextFragmentStyle& style)
{
    if (!style.typeface.empty())
        return false;
    switch (flowDirection) {
    case TbDbMText::kTtoB: return true;
    case TbDbMText::kByStyle: return style.vertical == 1;
    default: return false;
    }
}

bool CMtextParse::ModifyMtextColor(const KvStringA& in, KvStringA& out)
{
    if (in.empty())
        return false;
    std::string result;
    result.reserve(in.size());
    bool found = false;
    const int length = static_cast<int>(in.size());
    int k = 0;
    while (k < length) {
        if (in[k] == '\\' && k + 1 < length && (in[k + 1] == 'C' || in[k + 1] == 'c')) {
            if (k + 2 >= length)
                break; // a code cut off by the end is left out
            int next = k + 2 + getValueT(in.data() + k + 2, length - k - 2);
            if (next < length && in[next] == ';')
                ++next;
            found = true;
            k = next;
            continue;
        }
        result += in[k];
        ++k;
    }
    out = KvStringA(std::move(result));
    return found;
}

} // namespace KvNewText
