#include "kit/render/OdRenderText.h"

#include "foundation/KvKernel.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbLog.h"
#include "kit/db/OdDbTextDrawing.h"
#include "kit/gi/OdGiTextStyle.h"
#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdDbHostAppServices.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <unistd.h>

OdRenderAffine OdRenderAffine::operator*(const OdRenderAffine& o) const
{
    OdRenderAffine r;
    r.xx = xx * o.xx + xy * o.yx;
    r.yx = yx * o.xx + yy * o.yx;
    r.xy = xx * o.xy + xy * o.yy;
    r.yy = yx * o.xy + yy * o.yy;
    r.x0 = xx * o.x0 + xy * o.y0 + x0;
    r.y0 = yx * o.x0 + yy * o.y0 + y0;
    return r;
}

namespace {

// FreeType's library lives as long as the program: cairo may release the faces it was given after an
// export has ended. Faces are made and released under one lock.
std::recursive_mutex& freeTypeLock()
{
    static std::recursive_mutex lock;
    return lock;
}

FT_Library freeType()
{
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0)
            made = nullptr;
        return made;
    }();
    return library;
}

FT_Face openFace(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> guard(freeTypeLock());
    FT_Library library = freeType();
    FT_Face face = nullptr;
    if (library == nullptr || FT_New_Face(library, path.c_str(), 0, &face) != 0)
        return nullptr;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    return face;
}

void closeFace(void* face)
{
    std::lock_guard<std::recursive_mutex> guard(freeTypeLock());
    FT_Done_Face(static_cast<FT_Face>(face));
}

std::string utf8(const OdString& text)
{
    return OdAnsiString(text, CP_UTF_8).c_str();
}

// The name without folders and extension ("txt" of "fonts/txt.shx").
std::string stem(const std::string& name)
{
    std::string result = name;
    const std::size_t slash = result.find_last_of("/\\");
    if (slash != std::string::npos)
        result = result.substr(slash + 1);
    const std::size_t dot = result.rfind('.');
    if (dot != std::string::npos && dot > 0)
        result = result.substr(0, dot);
    return result;
}

// Builds a path from a FreeType outline, in units of the cap height.
struct OutlineSink {
    OdRenderPath* path;
    double scale;
    OdRenderPoint last;

    OdRenderPoint at(const FT_Vector* v) const { return { v->x * scale, v->y * scale }; }
};

int outlineMove(const FT_Vector* to, void* user)
{
    OutlineSink& sink = *static_cast<OutlineSink*>(user);
    sink.path->close();
    sink.last = sink.at(to);
    sink.path->moveTo(sink.last);
    return 0;
}

int outlineLine(const FT_Vector* to, void* user)
{
    OutlineSink& sink = *static_cast<OutlineSink*>(user);
    sink.last = sink.at(to);
    sink.path->lineTo(sink.last);
    return 0;
}

int outlineConic(const FT_Vector* control, const FT_Vector* to, void* user)
{
    OutlineSink& sink = *static_cast<OutlineSink*>(user);
    const OdRenderPoint c = sink.at(control);
    const OdRenderPoint p = sink.at(to);
    const OdRenderPoint c1 { sink.last.x + 2.0 / 3.0 * (c.x - sink.last.x),
        sink.last.y + 2.0 / 3.0 * (c.y - sink.last.y) };
    const OdRenderPoint c2 { p.x + 2.0 / 3.0 * (c.x - p.x), p.y + 2.0 / 3.0 * (c.y - p.y) };
    sink.path->curveTo(c1, c2, p);
    sink.last = p;
    return 0;
}

int outlineCubic(const FT_Vector* first, const FT_Vector* second, const FT_Vector* to, void* user)
{
    OutlineSink& sink = *static_cast<OutlineSink*>(user);
    sink.last = sink.at(to);
    sink.path->curveTo(sink.at(first), sink.at(second), sink.last);
    return 0;
}

const cairo_user_data_key_t kFaceKey {};

} // namespace

std::u32string odRenderCodePoints(const OdChar* text, int length)
{
    std::u32string out;
    if (text == nullptr)
        return out;
    const std::size_t n = length < 0 ? std::char_traits<OdChar>::length(text) : static_cast<std::size_t>(length);
    out.resize(n);
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t unit = static_cast<char32_t>(text[i]) & 0xFFFF;
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < n) {
            const char32_t low = static_cast<char32_t>(text[i + 1]) & 0xFFFF;
            if (low >= 0xDC00 && low < 0xE000) {
                out[count++] = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                ++i;
                continue;
            }
        }
        out[count++] = unit;
    }
    out.resize(count);
    return out;
}

std::u32string odRenderPlainText(const OdChar* message, int length, bool raw, bool& underlined, bool& overlined)
{
    std::u32string codes = odRenderCodePoints(message, length);
    if (raw)
        return codes;
    // Without a '%' there is no control code, and the trip through UTF-8 below gives every character
    // back as it is but a NUL (which ends the text) and a lone surrogate (the replacement character).
    if (std::none_of(codes.begin(), codes.end(),
            [](char32_t c) { return c == 0 || c == U'%' || (c >= 0xD800 && c < 0xE000); }))
        return codes;
    std::string utf8;
    for (char32_t c : codes)
        odRenderAppendUtf8(utf8, c);
    std::u32string text;
    for (const OdDbTextDrawing::Run& run : OdDbTextDrawing::runs(OdString(utf8.c_str(), CP_UTF_8))) {
        const std::u32string piece = odRenderCodePoints(run.text.c_str(), run.text.getLength());
        text += piece;
        underlined = underlined || run.underlined;
        overlined = overlined || run.overlined;
    }
    return text;
}

void odRenderAppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        // Lone surrogates have no UTF-8 form: the replacement character stands for them.
        if (code >= 0xD800 && code < 0xE000)
            code = 0xFFFD;
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

OdRenderFonts::OdRenderFonts(OdDbDatabase* database, OdDbHostAppServices* services)
    : m_database(database)
    , m_services(services)
{
}

OdRenderFonts::~OdRenderFonts()
{
    reportPlaceholders();
    for (auto& [font, face] : m_cairoFaces)
        cairo_font_face_destroy(face);
    for (auto& [font, face] : m_outlineFaces)
        cairo_font_face_destroy(face);
    for (auto& [path, font] : m_trueType)
        if (font != nullptr && font->face != nullptr)
            closeFace(font->face);
}

void OdRenderFonts::logMissing(const std::string& name, const char* replacement)
{
    if (m_logged.insert(name).second)
        odDbWarning(
            m_database, KvLoss::kFontsReplaced, "Font \"%s\" not found; drawn with %s", name.c_str(), replacement);
}

const OdRenderFont* OdRenderFonts::trueTypeFont(const std::string& path)
{
    if (path.empty())
        return nullptr;
    auto found = m_trueType.find(path);
    if (found != m_trueType.end())
        return found->second.get();
    std::unique_ptr<OdRenderFont> font;
    if (FT_Face face = openFace(path)) {
        font = std::make_unique<OdRenderFont>();
        font->kind = OdRenderFont::kTrueType;
        font->path = path;
        font->face = face;
        font->unitsPerEm = face->units_per_EM;
        // The text height is the height of the capitals: the font's own figure, else the height
        // of its "H", else seven tenths of the em.
        double cap = 0.0;
        const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        if (os2 != nullptr && os2->version >= 2 && os2->sCapHeight > 0)
            cap = os2->sCapHeight;
        const FT_UInt h = FT_Get_Char_Index(face, 'H');
        if (cap <= 0.0 && h != 0 && FT_Load_Glyph(face, h, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0)
            cap = static_cast<double>(face->glyph->metrics.horiBearingY);
        font->capHeight = cap > 0.0 ? cap : 0.7 * font->unitsPerEm;
    }
    return m_trueType.emplace(path, std::move(font)).first->second.get();
}

std::string OdRenderFonts::trueTypeFileFor(const OdString& typeface, bool bold, bool italic, int charset, int pitch)
{
    if (m_services == nullptr)
        return std::string();
    OdString file;
    if (!m_services->ttfFileNameByDescriptor(OdTtfDescriptor(typeface, bold, italic, charset, pitch), file)
        || file.isEmpty())
        return std::string();
    // The host names a file it found, or a name to look for among its fonts.
    const std::string named = utf8(file);
    if (!named.empty() && named[0] == '/' && ::access(named.c_str(), R_OK) == 0)
        return named;
    return utf8(m_services->findFile(file, m_database, OdDbBaseHostAppServices::kTrueTypeFontFile));
}

bool OdRenderFonts::shxFontExists(const std::string& file)
{
    if (file.empty())
        return false;
    auto found = m_shxExists.find(file);
    if (found != m_shxExists.end())
        return found->second;
    IKvShxFilesManage* manager = Kv::ShxFilesManager();
    IKvShxFilesManage::GlyphStrokes probe;
    const bool exists = manager != nullptr && manager->GetGlyphStrokes(file.c_str(), ' ', probe) >= 0;
    m_shxExists.emplace(file, exists);
    return exists;
}

const OdRenderFont& OdRenderFonts::fontOf(const OdGiTextStyle& style)
{
    bool bold = false;
    bool italic = false;
    int charset = 0;
    int pitch = 0;
    style.font(m_typefaceAsked, bold, italic, charset, pitch);
    // Texts of one style mostly follow one another: the font of the style asked for last is taken
    // without building the style's key (whether the font is an SHX font follows from its file and
    // typeface).
    if (m_lastFont != nullptr && m_lastStyle.bold == bold && m_lastStyle.italic == italic
        && m_lastStyle.shape == style.isShape() && m_lastStyle.file == style.fileName()
        && m_lastStyle.bigFont == style.bigFontFileName() && m_lastStyle.typeface == m_typefaceAsked)
        return *m_lastFont;
    StyleAsked asked { style.fileName(), style.bigFontFileName(), m_typefaceAsked, style.isShxFont(), style.isShape(),
        bold, italic };
    const OdRenderFont& font = fontOfStyle(style, asked, charset, pitch);
    m_lastStyle = std::move(asked);
    m_lastFont = &font;
    return font;
}

const OdRenderFont& OdRenderFonts::fontOfStyle(
    const OdGiTextStyle& style, const StyleAsked& asked, int charset, int pitch)
{
    const OdString& typeface = asked.typeface;
    const bool bold = asked.bold;
    const bool italic = asked.italic;
    const bool shx = asked.shx;
    const std::string file = utf8(asked.file);
    const std::string bigFont = utf8(asked.bigFont);
    const std::string key = std::string(shx ? "S" : "T") + (style.isShape() ? "s|" : "|") + file + "|" + bigFont + "|"
        + utf8(typeface) + (bold ? "|b" : "|") + (italic ? "i" : "");
    auto found = m_byStyle.find(key);
    if (found != m_byStyle.end())
        return *found->second;

    const OdRenderFont* font = nullptr;
    const std::string wanted = !file.empty() ? file : utf8(typeface);
    if (shx) {
        std::string shxFile;
        if (shxFontExists(file)) {
            shxFile = file;
        } else if (m_services != nullptr) {
            const std::string substitute = utf8(
                m_services->getSubstituteFont(style.fileName(), style.isShape() ? kFontTypeShape : kFontTypeShx));
            if (substitute != file && shxFontExists(substitute)) {
                shxFile = substitute;
                logMissing(wanted, substitute.c_str());
            }
        }
        if (!shxFile.empty()) {
            auto made = std::make_unique<OdRenderFont>();
            made->kind = OdRenderFont::kShx;
            made->shxFile = shxFile;
            if (shxFontExists(bigFont))
                made->bigFontFile = bigFont;
            font = made.get();
            m_shxFonts.push_back(std::move(made));
        } else if (!style.isShape()) {
            // The TrueType font the host gives a typeface it does not know, named after the SHX font.
            font = trueTypeFont(trueTypeFileFor(OdString(stem(file).c_str(), CP_UTF_8), bold, italic, charset, pitch));
            if (font != nullptr)
                logMissing(wanted, font->path.c_str());
        }
    } else {
        if (!file.empty() && m_services != nullptr)
            font = trueTypeFont(
                utf8(m_services->findFile(style.fileName(), m_database, OdDbBaseHostAppServices::kTrueTypeFontFile)));
        if (font == nullptr && !typeface.isEmpty())
            font = trueTypeFont(trueTypeFileFor(typeface, bold, italic, charset, pitch));
        if (font == nullptr) {
            font
                = trueTypeFont(trueTypeFileFor(OdString(stem(wanted).c_str(), CP_UTF_8), bold, italic, charset, pitch));
            if (font != nullptr)
                logMissing(wanted, font->path.c_str());
        }
    }
    if (font == nullptr) {
        logMissing(wanted, "a box per character");
        font = &m_box;
    }
    m_byStyle.emplace(key, font);
    return *font;
}

const OdRenderPath& OdRenderFonts::outline(const OdRenderFont& font, unsigned glyphIndex)
{
    return outlineOf(font, glyphIndex).path;
}

const OdRenderBox& OdRenderFonts::outlineBounds(const OdRenderFont& font, unsigned glyphIndex)
{
    return outlineOf(font, glyphIndex).bounds;
}

OdRenderFonts::Outline& OdRenderFonts::outlineOf(const OdRenderFont& font, unsigned glyphIndex)
{
    if (m_outlinesFont != &font) {
        m_outlinesOfFont = &m_outlines[&font];
        m_outlinesFont = &font;
    }
    FontOutlines& outlines = *m_outlinesOfFont;
    if (glyphIndex < outlines.byIndex.size() && outlines.byIndex[glyphIndex] != nullptr)
        return *outlines.byIndex[glyphIndex];
    const auto [at, added] = outlines.all.try_emplace(glyphIndex);
    Outline& made = at->second;
    // A face numbers its glyphs from 0 up to fewer than 65,536.
    if (glyphIndex <= 0xFFFF) {
        if (glyphIndex >= outlines.byIndex.size())
            outlines.byIndex.resize(glyphIndex + 1, nullptr);
        outlines.byIndex[glyphIndex] = &made;
    }
    if (!added)
        return made;
    OdRenderPath& path = made.path;
    FT_Face face = font.face;
    if (face != nullptr
        && FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0
        && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        static const FT_Outline_Funcs funcs { outlineMove, outlineLine, outlineConic, outlineCubic, 0, 0 };
        OutlineSink sink { &path, 1.0 / font.capHeight, {} };
        if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &sink) != 0)
            path.clear();
        path.close();
    }
    made.bounds = path.bounds();
    return made;
}

const IKvShxFilesManage::GlyphStrokes* OdRenderFonts::strokes(const OdRenderFont& font, char32_t code)
{
    IKvShxFilesManage* manager = Kv::ShxFilesManager();
    if (manager == nullptr)
        return nullptr;
    // The big font first, then the text font; the degree, plus-minus and diameter signs (and the
    // characters that stand for them) are the text font's own first.
    const bool sign = code == 0xB0 || code == 0xB1 || code == 0xD8 || code == 0x2205 || (code >= 0xF8FC && code <= 0xF8FE);
    const std::string* files[2] = { nullptr, nullptr };
    std::size_t count = 0;
    if (!font.bigFontFile.empty() && !sign)
        files[count++] = &font.bigFontFile;
    files[count++] = &font.shxFile;
    if (!font.bigFontFile.empty() && sign)
        files[count++] = &font.bigFontFile;
    for (std::size_t k = 0; k < count; ++k) {
        const std::string& file = *files[k];
        if (m_strokesOfFile == nullptr || m_strokesFile != file) {
            m_strokesOfFile = &m_strokes[file];
            m_strokesFile = file;
        }
        const auto [found, added] = m_strokesOfFile->try_emplace(code);
        if (added) {
            auto glyph = std::make_unique<IKvShxFilesManage::GlyphStrokes>();
            if (manager->GetGlyphStrokes(file.c_str(), static_cast<unsigned>(code), *glyph) <= 0
                || !std::isfinite(glyph->advance))
                glyph.reset();
            found->second = std::move(glyph);
        }
        if (found->second != nullptr)
            return found->second.get();
    }
    return nullptr;
}

const IKvShxFilesManage::GlyphStrokes* OdRenderFonts::placeholderStrokes()
{
    if (!m_placeholderAsked) {
        m_placeholderAsked = true;
        IKvShxFilesManage* manager = Kv::ShxFilesManager();
        auto glyph = std::make_unique<IKvShxFilesManage::GlyphStrokes>();
        if (manager != nullptr && manager->GetPlaceholderStrokes(*glyph) > 0 && std::isfinite(glyph->advance))
            m_placeholder = std::move(glyph);
    }
    return m_placeholder.get();
}

const OdRenderFonts::Metrics& OdRenderFonts::metrics(const OdRenderFont& font, unsigned glyphIndex)
{
    const auto key = std::make_pair(&font, glyphIndex);
    auto found = m_advances.find(key);
    if (found != m_advances.end())
        return found->second;
    Metrics m;
    if (FT_Load_Glyph(font.face, glyphIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0) {
        const FT_Glyph_Metrics& g = font.face->glyph->metrics;
        m.advance = static_cast<double>(g.horiAdvance) / font.capHeight;
        m.inked = g.width > 0 && font.face->glyph->format == FT_GLYPH_FORMAT_OUTLINE
            && font.face->glyph->outline.n_points > 0;
        if (m.inked)
            m.inkRight = static_cast<double>(g.horiBearingX + g.width) / font.capHeight;
    }
    return m_advances.emplace(key, m).first->second;
}

const OdRenderFonts::CodeGlyph& OdRenderFonts::glyphOf(const OdRenderFont& font, char32_t code)
{
    // Texts mostly follow one another in one font: its table is kept at hand.
    if (m_codeGlyphsFont != &font) {
        m_codeGlyphsOfFont = &m_codeGlyphs[&font];
        m_codeGlyphsFont = &font;
    }
    CodeGlyphs& table = *m_codeGlyphsOfFont;
    if (code < table.ascii.size() && table.ascii[code] != nullptr)
        return *table.ascii[code];
    const auto [at, added] = table.all.try_emplace(code);
    if (added) {
        at->second.glyphIndex = FT_Get_Char_Index(font.face, code);
        at->second.metrics = &metrics(font, at->second.glyphIndex);
        if (code < table.ascii.size())
            table.ascii[code] = &at->second;
    }
    return at->second;
}

double OdRenderFonts::descentOf(const OdRenderFont& font)
{
    auto found = m_descents.find(&font);
    if (found != m_descents.end())
        return found->second;
    double descent = 0.0;
    if (font.kind == OdRenderFont::kTrueType && font.face != nullptr) {
        descent = -static_cast<double>(font.face->descender) / font.capHeight;
    } else if (font.kind == OdRenderFont::kShx) {
        // The font information's depth below the baseline, in heights of the capitals.
        IKvShxFilesManage* manager = Kv::ShxFilesManager();
        const long long id
            = manager != nullptr ? manager->GetIdForShxFileName(KvStringA(font.shxFile), nullptr, false, false) : 0;
        if (id != 0) {
            double above = 1.0;
            double below = 0.0;
            double space = 0.5;
            manager->GetShxFileParam(id, above, below, space);
            if (above > 0.0 && below >= 0.0 && std::isfinite(below / above))
                descent = below / above;
        }
    }
    if (!std::isfinite(descent) || descent < 0.0)
        descent = 0.0;
    return m_descents.emplace(&font, descent).first->second;
}

OdRenderTextLayout OdRenderFonts::layout(const OdGiTextStyle& style, const std::u32string& text)
{
    OdRenderTextLayout result;
    const OdRenderFont& font = fontOf(style);
    result.font = &font;
    result.descent = descentOf(font);
    const double tracking
        = std::isfinite(style.trackingPercent()) && style.trackingPercent() > 0.0 ? style.trackingPercent() : 1.0;
    // A shape file draws what it has: a missing shape is no character to stand in for.
    const bool standIn = !style.isShape();
    double x = 0.0;
    bool anyInk = false;
    result.glyphs.reserve(text.size());
    for (char32_t code : text) {
        OdRenderGlyph glyph;
        glyph.code = code;
        glyph.x = x;
        if (font.kind == OdRenderFont::kTrueType) {
            const CodeGlyph* found = &glyphOf(font, code);
            if (found->glyphIndex == 0 && standIn) {
                found = &glyphOf(font, U'?');
                glyph.placeholder = true;
            }
            glyph.glyphIndex = found->glyphIndex;
            const Metrics& m = *found->metrics;
            glyph.advance = m.advance;
            glyph.inked = m.inked;
            glyph.inkRight = m.inkRight;
        } else if (font.kind == OdRenderFont::kShx) {
            glyph.shape = this->strokes(font, code);
            // A space the font lacks is blank: half a cell, or a whole one for the ideographic space.
            const bool blank = code == U' ' || code == U'\u3000';
            if (glyph.shape == nullptr && standIn && !blank) {
                glyph.shape = placeholderStrokes();
                glyph.placeholder = glyph.shape != nullptr;
            }
            glyph.advance = glyph.shape != nullptr ? glyph.shape->advance : blank && code == U' ' ? 0.5 : 1.0;
            if (glyph.shape != nullptr)
                for (const auto& run : glyph.shape->strokes)
                    for (const auto& [u, v] : run) {
                        glyph.inkRight = glyph.inked ? std::max(glyph.inkRight, u) : u;
                        glyph.inked = true;
                    }
        } else {
            glyph.advance = 1.0;
            glyph.inked = true;
            glyph.inkRight = 0.9;
        }
        glyph.advance *= tracking;
        if (glyph.inked) {
            result.inkRight = anyInk ? std::max(result.inkRight, x + glyph.inkRight) : x + glyph.inkRight;
            anyInk = true;
        }
        x += glyph.advance;
        result.glyphs.push_back(glyph);
    }
    result.width = x;
    result.boxMaxX = x;
    if (!anyInk)
        result.inkRight = x;
    if (style.isVertical() && !result.glyphs.empty()) {
        // Each character under the one before, centred on the line down through the start.
        const double pitch = 1.0 + result.descent;
        double widest = 0.0;
        for (std::size_t k = 0; k < result.glyphs.size(); ++k) {
            OdRenderGlyph& glyph = result.glyphs[k];
            glyph.x = -glyph.advance / 2.0;
            glyph.y = -static_cast<double>(k) * pitch - 1.0;
            widest = std::max(widest, glyph.advance);
        }
        result.boxMinX = -widest / 2.0;
        result.boxMaxX = widest / 2.0;
        result.boxMinY = -static_cast<double>(result.glyphs.size()) * pitch;
        result.boxMaxY = 0.0;
        result.inkRight = result.boxMaxX;
    }
    return result;
}

bool OdRenderFonts::measure(const OdGiTextStyle& style, const OdChar* text, int length, bool raw, OdGePoint3d& min,
    OdGePoint3d& max, OdGePoint3d* endPosition)
{
    bool underlined = false;
    bool overlined = false;
    const OdRenderTextLayout layout = this->layout(style, odRenderPlainText(text, length, raw, underlined, overlined));
    const double height = style.textSize();
    const double xScale = style.xScale();
    if (!std::isfinite(height) || !std::isfinite(xScale))
        return false;
    if (style.isVertical()) {
        min = OdGePoint3d(layout.boxMinX * height * xScale, layout.boxMinY * height, 0.0);
        max = OdGePoint3d(layout.boxMaxX * height * xScale, layout.boxMaxY * height, 0.0);
        if (endPosition != nullptr)
            *endPosition = OdGePoint3d(0.0, layout.boxMinY * height, 0.0);
        return true;
    }
    min = OdGePoint3d(0.0, -layout.descent * height, 0.0);
    max = OdGePoint3d(layout.inkRight * height * xScale, height, 0.0);
    if (endPosition != nullptr)
        *endPosition = OdGePoint3d(layout.width * height * xScale, 0.0, 0.0);
    return true;
}

void OdRenderFonts::countPlaceholders(const OdRenderTextLayout& layout)
{
    if (layout.font == nullptr)
        return;
    for (const OdRenderGlyph& glyph : layout.glyphs) {
        if (!glyph.placeholder)
            continue;
        Missing& missing = m_missing[layout.font];
        ++missing.count;
        missing.codes.insert(glyph.code);
    }
}

void OdRenderFonts::reportPlaceholders()
{
    for (const auto& [font, missing] : m_missing) {
        std::string name = font->kind == OdRenderFont::kTrueType ? font->path : font->shxFile;
        if (font->kind == OdRenderFont::kShx && !font->bigFontFile.empty())
            name += "," + font->bigFontFile;
        std::string codes;
        int listed = 0;
        for (char32_t code : missing.codes) {
            if (++listed > 8) {
                codes += " ...";
                break;
            }
            char unit[16];
            std::snprintf(unit, sizeof unit, "%sU+%04X", codes.empty() ? "" : " ", static_cast<unsigned>(code));
            codes += unit;
        }
        odDbWarning(m_database, "Texts: %ld characters drawn as the '?' placeholder, as font \"%s\" lacks %s",
            missing.count, name.c_str(), codes.c_str());
    }
    m_missing.clear();
}

_cairo_font_face* OdRenderFonts::cairoFace(const OdRenderFont& font)
{
    if (font.kind != OdRenderFont::kTrueType)
        return nullptr;
    auto found = m_cairoFaces.find(&font);
    if (found != m_cairoFaces.end())
        return found->second;
    // Cairo keeps a face of its own, released (through the callback) when cairo lets it go.
    cairo_font_face_t* made = nullptr;
    if (FT_Face face = openFace(font.path)) {
        made = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING);
        if (cairo_font_face_status(made) != CAIRO_STATUS_SUCCESS
            || cairo_font_face_set_user_data(made, &kFaceKey, face, closeFace) != CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(made);
            closeFace(face);
            made = nullptr;
        }
    }
    m_cairoFaces.emplace(&font, made);
    return made;
}

namespace {

// What an outline face draws: each glyph's outline in text units (y up), drawn in glyph units
// (unitsPerText of them per text unit), and how far ink reaches from a glyph's origin in glyph
// units.
struct FaceOutlines {
    struct Glyph {
        OdRenderPath outline;
        double advance = 0.0;
        OdRenderBox bounds;
    };
    std::unordered_map<unsigned long, Glyph> glyphs;
    double unitsPerText = 1.0;
    double ascent = 1.0;
    double descent = 0.0;
    double reach = 1.0;
};

const cairo_user_data_key_t kOutlinesKey {};

void releaseOutlines(void* outlines)
{
    delete static_cast<FaceOutlines*>(outlines);
}

const FaceOutlines* outlinesOf(cairo_scaled_font_t* scaled)
{
    return static_cast<const FaceOutlines*>(
        cairo_font_face_get_user_data(cairo_scaled_font_get_font_face(scaled), &kOutlinesKey));
}

// The face's extents: cairo bounds (and clips) a run of glyphs by their origins grown by the larger
// of the height and the widest advance, so both reach as far as any ink does.
cairo_status_t initOutlines(cairo_scaled_font_t* scaled, cairo_t*, cairo_font_extents_t* extents)
{
    if (const FaceOutlines* outlines = outlinesOf(scaled)) {
        extents->ascent = outlines->ascent;
        extents->descent = outlines->descent;
        extents->height = outlines->reach;
        extents->max_x_advance = outlines->reach;
        extents->max_y_advance = 0.0;
    }
    return CAIRO_STATUS_SUCCESS;
}

// Fills a glyph's outline in the glyph space of cairo's user fonts (y down). Its extents are the box of
// the outline's points: a page's reader clips the glyph to them.
cairo_status_t renderOutline(
    cairo_scaled_font_t* scaled, unsigned long glyph, cairo_t* cairo, cairo_text_extents_t* extents)
{
    const FaceOutlines* outlines = outlinesOf(scaled);
    if (outlines == nullptr)
        return CAIRO_STATUS_SUCCESS;
    const auto found = outlines->glyphs.find(glyph);
    if (found == outlines->glyphs.end())
        return CAIRO_STATUS_SUCCESS;
    const double k = outlines->unitsPerText;
    // The advance lets the page write a run of glyphs as one string with small corrections.
    extents->x_advance = k * found->second.advance;
    const OdRenderPath& path = found->second.outline;
    if (path.isEmpty())
        return CAIRO_STATUS_SUCCESS;
    const auto& points = path.points();
    std::size_t at = 0;
    for (OdRenderPath::Op op : path.ops()) {
        switch (op) {
        case OdRenderPath::kMove:
            cairo_move_to(cairo, k * points[at].x, -k * points[at].y);
            ++at;
            break;
        case OdRenderPath::kLine:
            cairo_line_to(cairo, k * points[at].x, -k * points[at].y);
            ++at;
            break;
        case OdRenderPath::kCurve:
            cairo_curve_to(cairo, k * points[at].x, -k * points[at].y, k * points[at + 1].x, -k * points[at + 1].y,
                k * points[at + 2].x, -k * points[at + 2].y);
            at += 3;
            break;
        case OdRenderPath::kClose:
            cairo_close_path(cairo);
            break;
        }
    }
    cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cairo);
    const OdRenderBox& box = found->second.bounds;
    if (box.valid) {
        extents->x_bearing = k * box.minX;
        extents->y_bearing = -k * box.maxY;
        extents->width = k * (box.maxX - box.minX);
        extents->height = k * (box.maxY - box.minY);
    }
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

_cairo_font_face* OdRenderFonts::outlineFace(const OdRenderFont& font, const std::vector<OdRenderGlyph>& glyphs)
{
    if (font.kind != OdRenderFont::kTrueType || font.face == nullptr || !(font.capHeight > 0.0))
        return nullptr;
    auto found = m_outlineFaces.find(&font);
    if (found == m_outlineFaces.end()) {
        cairo_font_face_t* made = cairo_user_font_face_create();
        auto* outlines = new FaceOutlines;
        outlines->unitsPerText = kOutlineUnitsPerText;
        const double k = kOutlineUnitsPerText / font.capHeight;
        const FT_BBox& box = font.face->bbox;
        outlines->ascent = std::max(0.0, k * static_cast<double>(box.yMax));
        outlines->descent = std::max(0.0, -k * static_cast<double>(box.yMin));
        outlines->reach = std::max({ k * std::fabs(static_cast<double>(box.xMin)),
            k * std::fabs(static_cast<double>(box.xMax)), outlines->ascent + outlines->descent, k * font.unitsPerEm });
        if (cairo_font_face_status(made) != CAIRO_STATUS_SUCCESS
            || cairo_font_face_set_user_data(made, &kOutlinesKey, outlines, releaseOutlines) != CAIRO_STATUS_SUCCESS) {
            delete outlines;
            cairo_font_face_destroy(made);
            made = nullptr;
        } else {
            cairo_user_font_face_set_init_func(made, initOutlines);
            cairo_user_font_face_set_render_glyph_func(made, renderOutline);
        }
        found = m_outlineFaces.emplace(&font, made).first;
    }
    cairo_font_face_t* face = found->second;
    if (face == nullptr)
        return nullptr;
    auto* outlines = static_cast<FaceOutlines*>(cairo_font_face_get_user_data(face, &kOutlinesKey));
    for (const OdRenderGlyph& glyph : glyphs) {
        const auto [at, added] = outlines->glyphs.try_emplace(glyph.glyphIndex);
        if (added) {
            const Outline& made = outlineOf(font, glyph.glyphIndex);
            at->second = FaceOutlines::Glyph { made.path, metrics(font, glyph.glyphIndex).advance, made.bounds };
        }
    }
    return face;
}

bool OdRenderFonts::frameRepeats(const OdRenderFont& font, const OdRenderAffine& frame)
{
    return !m_frames.emplace(&font, frame.xx, frame.yx, frame.xy, frame.yy).second;
}
