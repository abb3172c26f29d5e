#pragma once

#include "foundation/IKvShxFilesManage.h"
#include "kit/ge/OdGePoint3d.h"
#include "kit/render/OdRenderPath.h"
#include "kit/runtime/OdString.h"

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

class OdDbDatabase;
class OdDbHostAppServices;
class OdGiTextStyle;
struct FT_FaceRec_;
struct _cairo_font_face;

// A 2D affine map of the page: x' = xx x + xy y + x0, y' = yx x + yy y + y0.
struct OdRenderAffine {
    double xx = 1.0;
    double yx = 0.0;
    double xy = 0.0;
    double yy = 1.0;
    double x0 = 0.0;
    double y0 = 0.0;

    OdRenderPoint apply(double x, double y) const { return { xx * x + xy * y + x0, yx * x + yy * y + y0 }; }
    OdRenderPoint applyVector(double x, double y) const { return { xx * x + xy * y, yx * x + yy * y }; }
    double det() const { return xx * yy - xy * yx; }
    // This map after the other (this(other(p))).
    OdRenderAffine operator*(const OdRenderAffine& other) const;
};

// A font as the renderer draws it: a TrueType or OpenType face, an SHX font through the kernel's SHX
// font manager, or none (a box per character).
struct OdRenderFont {
    enum Kind { kTrueType, kShx, kBox };
    Kind kind = kBox;
    // TrueType: the file, the face for metrics and outlines, and the cap height in font units.
    std::string path;
    FT_FaceRec_* face = nullptr;
    double unitsPerEm = 1000.0;
    double capHeight = 700.0;
    // SHX: the font and big font file names as the manager takes them.
    std::string shxFile;
    std::string bigFontFile;
};

// One character of a laid-out text: the character, its glyph index (TrueType) or strokes (SHX), its
// start along the baseline in text units (1 is the text height), its advance and the right end of its
// ink from its start. A character that no font has is drawn as the '?' placeholder (placeholder set:
// the glyph index or strokes are the placeholder's).
struct OdRenderGlyph {
    char32_t code = 0;
    unsigned glyphIndex = 0;
    const IKvShxFilesManage::GlyphStrokes* shape = nullptr;
    double x = 0.0;
    // Below the start for the characters of vertical text, each under the one before.
    double y = 0.0;
    double advance = 0.0;
    double inkRight = 0.0;
    bool inked = false;
    bool placeholder = false;
};

// A text laid out in one font: x grows along the baseline in units of the text height, before the
// width factor. inkRight is where the ink of the text ends (its last inked character's; the width for
// a text without ink), descent the depth of the font's descenders below the baseline. The box holds
// every character's cell: from the start to the width along the baseline, 1 high. Vertical text runs
// down from its start, each character centred on the line down through it in a cell as high as the
// font (1 plus its descent): the box then spans the widest character and every cell.
struct OdRenderTextLayout {
    const OdRenderFont* font = nullptr;
    std::vector<OdRenderGlyph> glyphs;
    double width = 0.0;
    double inkRight = 0.0;
    double descent = 0.0;
    double boxMinX = 0.0;
    double boxMinY = 0.0;
    double boxMaxX = 0.0;
    double boxMaxY = 1.0;
};

// The fonts of one export: found through the host services, read once, and their glyphs.
class OdRenderFonts {
public:
    OdRenderFonts(OdDbDatabase* database, OdDbHostAppServices* services);
    ~OdRenderFonts();
    OdRenderFonts(const OdRenderFonts&) = delete;
    OdRenderFonts& operator=(const OdRenderFonts&) = delete;

    // The font the style draws with. TrueType styles: the style's file, else the file the host names
    // for its typeface. SHX styles: the SHX font manager's font, else the host's substitute, else the
    // TrueType font the host names for the font's name. A box font when none can be had; one log
    // line per font that is missing.
    const OdRenderFont& fontOf(const OdGiTextStyle& style);

    // The characters of the text (UTF-16 units) laid out in the style's font with its tracking.
    OdRenderTextLayout layout(const OdGiTextStyle& style, const std::u32string& text);
    // Measures a text as it is drawn (the box of OdGiContext::textExtentsBox); false for a style whose
    // height or width factor is not finite.
    bool measure(const OdGiTextStyle& style, const OdChar* text, int length, bool raw, OdGePoint3d& min,
        OdGePoint3d& max, OdGePoint3d* endPosition);

    // A TrueType glyph's outline in text units (1 is the font's cap height), origin at the pen.
    const OdRenderPath& outline(const OdRenderFont& font, unsigned glyphIndex);
    // The box of that outline's points (not valid when the glyph has none).
    const OdRenderBox& outlineBounds(const OdRenderFont& font, unsigned glyphIndex);
    // An SHX character's strokes in text units; null when the font lacks it.
    const IKvShxFilesManage::GlyphStrokes* strokes(const OdRenderFont& font, char32_t code);
    // The '?' placeholder's strokes in text units; null when the SHX font manager has none.
    const IKvShxFilesManage::GlyphStrokes* placeholderStrokes();

    // Counts the placeholders of a text drawn; when the fonts are done with, one log line per font
    // gives how many characters it drew as '?' and which.
    void countPlaceholders(const OdRenderTextLayout& layout);

    // The cairo face of a TrueType font for text the reader can copy (made on first use; null when
    // the file does not read).
    _cairo_font_face* cairoFace(const OdRenderFont& font);
    // A cairo face whose glyphs are the TrueType font's outlines filled, for text drawn as geometry:
    // a page then holds each glyph once per size and direction of text, not once per character. The
    // face keeps its own copy of the outlines of the glyphs given (cairo may draw them when the page
    // is written, after the fonts are gone); null when cairo cannot make it.
    _cairo_font_face* outlineFace(const OdRenderFont& font, const std::vector<OdRenderGlyph>& glyphs);
    // The glyph space units of an outline face per text unit: a page's reader takes its numbers to
    // three decimals, a ten-thousandth of the height (far below what a printer or a screen shows),
    // and small numbers keep the glyphs' procedures short.
    static constexpr double kOutlineUnitsPerText = 10.0;
    // Whether a text of the font was drawn with the same size and direction (the frame without its
    // move) before; notes it. Cairo writes the glyphs of each such size and direction as a font of
    // their own, which pays only when more than one text uses it.
    bool frameRepeats(const OdRenderFont& font, const OdRenderAffine& frame);

private:
    // What the font of a style is found by.
    struct StyleAsked {
        OdString file;
        OdString bigFont;
        OdString typeface;
        bool shx = false;
        bool shape = false;
        bool bold = false;
        bool italic = false;
        bool operator==(const StyleAsked& other) const
        {
            return shx == other.shx && shape == other.shape && bold == other.bold && italic == other.italic
                && file == other.file && bigFont == other.bigFont && typeface == other.typeface;
        }
    };
    const OdRenderFont& fontOfStyle(const OdGiTextStyle& style, const StyleAsked& asked, int charset, int pitch);
    const OdRenderFont* trueTypeFont(const std::string& path);
    std::string trueTypeFileFor(const OdString& typeface, bool bold, bool italic, int charset, int pitch);
    bool shxFontExists(const std::string& file);
    void logMissing(const std::string& name, const char* replacement);
    double descentOf(const OdRenderFont& font);
    void reportPlaceholders();

    OdDbDatabase* m_database;
    OdDbHostAppServices* m_services;
    std::map<std::string, const OdRenderFont*> m_byStyle;
    StyleAsked m_lastStyle;
    // The typeface of the style asked for, kept to spare its copy an allocation.
    OdString m_typefaceAsked;
    const OdRenderFont* m_lastFont = nullptr;
    std::map<std::string, std::unique_ptr<OdRenderFont>> m_trueType;
    std::vector<std::unique_ptr<OdRenderFont>> m_shxFonts;
    std::map<std::string, bool> m_shxExists;
    struct Outline {
        OdRenderPath path;
        OdRenderBox bounds;
    };
    Outline& outlineOf(const OdRenderFont& font, unsigned glyphIndex);
    // A font's outlines by glyph index, found again through a table indexed by it; the table of the
    // font asked for last is kept at hand.
    struct FontOutlines {
        std::unordered_map<unsigned, Outline> all;
        std::vector<Outline*> byIndex;
    };
    std::unordered_map<const OdRenderFont*, FontOutlines> m_outlines;
    const OdRenderFont* m_outlinesFont = nullptr;
    FontOutlines* m_outlinesOfFont = nullptr;
    // A TrueType glyph's advance and the right end of its ink (inked false without an outline).
    struct Metrics {
        double advance = 0.0;
        double inkRight = 0.0;
        bool inked = false;
    };
    const Metrics& metrics(const OdRenderFont& font, unsigned glyphIndex);
    std::map<std::pair<const OdRenderFont*, unsigned>, Metrics> m_advances;
    // A TrueType font's glyph of a character (0 when the font lacks it) with that glyph's metrics,
    // looked up once per font and character.
    struct CodeGlyph {
        unsigned glyphIndex = 0;
        const Metrics* metrics = nullptr;
    };
    const CodeGlyph& glyphOf(const OdRenderFont& font, char32_t code);
    // A font's glyphs by character; those of the ASCII characters found again by their code.
    struct CodeGlyphs {
        std::unordered_map<char32_t, CodeGlyph> all;
        std::array<const CodeGlyph*, 128> ascii {};
    };
    std::map<const OdRenderFont*, CodeGlyphs> m_codeGlyphs;
    const OdRenderFont* m_codeGlyphsFont = nullptr;
    CodeGlyphs* m_codeGlyphsOfFont = nullptr;
    // SHX characters' strokes by file and character; the table of the file asked for last is kept at
    // hand.
    using StrokesOfFile = std::unordered_map<char32_t, std::unique_ptr<IKvShxFilesManage::GlyphStrokes>>;
    std::unordered_map<std::string, StrokesOfFile> m_strokes;
    std::string m_strokesFile;
    StrokesOfFile* m_strokesOfFile = nullptr;
    std::map<const OdRenderFont*, _cairo_font_face*> m_cairoFaces;
    std::map<const OdRenderFont*, _cairo_font_face*> m_outlineFaces;
    std::set<std::tuple<const OdRenderFont*, double, double, double, double>> m_frames;
    std::map<const OdRenderFont*, double> m_descents;
    std::unique_ptr<IKvShxFilesManage::GlyphStrokes> m_placeholder;
    bool m_placeholderAsked = false;
    // Per font drawn with placeholders: the count and the characters.
    struct Missing {
        long count = 0;
        std::set<char32_t> codes;
    };
    std::map<const OdRenderFont*, Missing> m_missing;
    std::set<std::string> m_logged;
    OdRenderFont m_box;
};

// The characters of UTF-16 text (surrogate pairs joined, lone surrogates kept as they are).
std::u32string odRenderCodePoints(const OdChar* text, int length);
// The characters of a text as drawn: raw, the text's own; else with its control codes replaced (see
// OdDbTextDrawing::runs), underlined and overlined telling whether any run is.
std::u32string odRenderPlainText(const OdChar* message, int length, bool raw, bool& underlined, bool& overlined);
// UTF-8 of one character.
void odRenderAppendUtf8(std::string& out, char32_t code);
