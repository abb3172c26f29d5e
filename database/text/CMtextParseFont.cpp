#include "database/core/KvArx.h"
#include "database/core/KvTbut.h"
#include "database/core/TbDbObject.h"
#include "database/tables/TbDbTextStyleTableRecord.h"
#include "database/text/CMtextParse.h"
#include "foundation/KvIconv.h"

#include <cwchar>
#include <string>

namespace KvNewText {

namespace {

// Font names longer than this are cut; the rest of the argument is read as text.
constexpr int kMaxFontName = 128;
// The code page that stands for the process default.
constexpr int kDefaultCodePage = 46;

// Property bits of a font code's value.
constexpr unsigned kBoldBit = 1u << 25;
constexpr unsigned kItalicBit = 1u << 24;

bool endsWith(const std::wstring& name, const wchar_t* suffix)
{
    const size_t n = std::wcslen(suffix);
    return name.size() > n && name.compare(name.size() - n, n, suffix) == 0;
}

KvStringA toBytes(const std::wstring& name)
{
    std::string out;
    if (!name.empty())
        KvIconv::wideCharToMultiByte(name, out, kDefaultCodePage);
    return KvStringA(out);
}

// The decimal number at the start of the count characters at s (0 when there is none).
long decimalAt(const wchar_t* s, int count)
{
    int i = 0;
    bool negative = false;
    if (i < count && (s[i] == L'+' || s[i] == L'-')) {
        negative = s[i] == L'-';
        ++i;
    }
    long value = 0;
    for (; i < count && s[i] >= L'0' && s[i] <= L'9'; ++i) {
        if (value < 100000000L)
            value = value * 10 + (s[i] - L'0');
    }
    return negative ? -value : value;
}

// Reads the properties after the '|' at arg[start - 1]; answers the index that ends the argument.
int readProperties(const wchar_t* arg, int count, int start, unsigned& value, CTextFragmentStyle& style)
{
    int p = start;
    while (true) {
        if (p >= count || arg[p] == L';') {
            // A '|' directly before the end of the argument leaves no property.
            if (p == start || arg[p - 1] == L'|')
                value = 0;
            return p >= count ? count : p;
        }
        const wchar_t letter = arg[p];
        ++p;
        if (letter == L'b' || letter == L'i') {
            const unsigned bit = letter == L'b' ? kBoldBit : kItalicBit;
            const int styleBit = letter == L'b' ? CTextFragmentStyle::kBold : CTextFragmentStyle::kItalic;
            value = (decimalAt(arg + p, count - p) & 1) != 0 ? (value | bit) : (value & ~bit);
            if (p < count) {
                if (arg[p] == L'1')
                    style.flags |= styleBit;
                else
                    style.flags &= ~styleBit;
                ++p;
            }
            // Exactly one value character: then a '|', the ';' or at once the next letter.
            if (p < count && arg[p] == L'|')
                ++p;
            continue;
        }
        if (letter == L'c')
            value = (value & ~0xFF00u) | ((static_cast<unsigned>(decimalAt(arg + p, count - p)) & 0xFFu) << 8);
        else if (letter == L'p')
            value = (value & ~0xFFu) | (static_cast<unsigned>(decimalAt(arg + p, count - p)) & 0xFFu);
        else
            value = 0;
        while (p < count && arg[p] != L'|' && arg[p] != L';')
            ++p;
        if (p < count && arg[p] == L'|')
            ++p;
    }
}

} // namespace

bool CMtextParse::ArxTextStyleToTextFragmentStyle(TbDbObjectId styleId, CTextFragmentStyle& style)
{
    TbDbObject* object = nullptr;
    if (Kv::tbdbOpenTbDbObject(object, styleId, TbDb::kForRead) != Kcad::eOk || object == nullptr)
        return false;
    if (!object->isKindOf(TbDbTextStyleTableRecord::desc())) {
        object->close();
        return false;
    }
    auto* record = static_cast<TbDbTextStyleTableRecord*>(object);
    const char* name = nullptr;
    style.fontFile = record->fileName(name) == Kcad::eOk && name != nullptr ? KvStringA(name) : KvStringA();
    name = nullptr;
    style.bigFontFile = record->bigFontFileName(name) == Kcad::eOk && name != nullptr ? KvStringA(name) : KvStringA();
    char* typeface = nullptr;
    bool bold = false;
    bool italic = false;
    int charset = 0;
    int pitchAndFamily = 0;
    if (record->font(typeface, bold, italic, charset, pitchAndFamily) == Kcad::eOk) {
        style.typeface = typeface != nullptr ? KvStringA(typeface) : KvStringA();
        style.bold = bold;
        style.italic = italic;
        style.charset = charset;
        style.pitchAndFamily = pitchAndFamily;
    }
    Kv::tbutDelString(typeface);
    if (record->isVertical())
        style.vertical = 1;
    style.widthFactor = record->xScale();
    style.obliqueAngle = record->obliquingAngle();
    style.height = record->textSize();
    object->close();
    return true;
}

int getFontName(const wchar_t* arg, int count, CTextFragmentStyle& style, int, bool shx)
{
    int end = 0;
    if (arg != nullptr && count >= 1 && arg[0] != L';' && arg[0] != L'|') {
        while (end < count && end < kMaxFontName && arg[end] != L';' && arg[end] != L'|')
            ++end;
    }
    std::wstring name = arg != nullptr ? std::wstring(arg, end) : std::wstring();
    std::wstring bigFont;
    const size_t comma = name.find(L',');
    if (comma != std::wstring::npos) {
        bigFont = name.substr(comma + 1);
        name.resize(comma);
    }
    const bool explicitShx = shx || !bigFont.empty();
    const bool isShx = explicitShx || endsWith(name, L".shx") || endsWith(name, L".shp");
    if (explicitShx) {
        if (!endsWith(name, L".shx"))
            name += L".shx";
        if (!bigFont.empty() && !endsWith(bigFont, L".shx"))
            bigFont += L".shx";
    }
    unsigned value = 0;
    if (end < count && arg[end] == L'|')
        end = readProperties(arg, count, end + 1, value, style);
    if (isShx) {
        style.fontFile = toBytes(name);
        style.bigFontFile = toBytes(bigFont);
        style.typeface.clear();
    } else {
        style.fontFile.clear();
        style.bigFontFile.clear();
        style.typeface = toBytes(name);
    }
    style.bold = (value & kBoldBit) != 0;
    style.italic = (value & kItalicBit) != 0;
    style.charset = static_cast<int>((value >> 8) & 0xFFu);
    style.pitchAndFamily = static_cast<int>(value & 0xFFu);
    return end;
}

const wchar_t* getExName(const wchar_t* name)
{
    if (name == nullptr)
        return nullptr;
    const size_t length = std::wcslen(name);
    return length > 4 ? name + length - 4 : nullptr;
}

int invertRgb(int color)
{
    if (color == -1)
        return -1;
    const unsigned value = static_cast<unsigned>(color);
    return static_cast<int>(((value & 0xFFu) << 16) | (value & 0xFF00u) | ((value >> 16) & 0xFFu));
}

} // namespace KvNewText
