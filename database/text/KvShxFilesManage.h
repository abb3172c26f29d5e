#pragma once

#include "database/text/KvShxFile.h"
#include "foundation/IKvShxFilesManage.h"
#include "foundation/KvStringA.h"
#include "geometry/facade/TbGeMatrix2d.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// The process-wide registry of SHX fonts, owned by the kernel data (Kv::ShxFilesManager()). It loads
// each font file of the font folder once and hands fonts out by name; it keeps the default text and
// big fonts, the sample font "simplex.shx" (loaded when first asked for) and the '?' placeholder glyph
// drawn for characters no font has; and it decodes, looks up and measures the characters of texts.
//
// Fonts are named towards callers by 64-bit ids, the address of their KvShxFile; kInvalidShxId (0)
// names none, and most calls then use the default font. A font lives until Clear (or the next Init); an
// id that names no font of the registry (one from before a Clear) counts as a font without characters.
// The glyph and name queries are virtual so that tests can stand in fonts of their own.
class KvShxFilesManage : public IKvShxFilesManage {
public:
    static constexpr long long kInvalidShxId = 0;
    // The font loaded as the sample font.
    static constexpr const char* kDefSamplexTxtShx = "simplex.shx";

    // What a decoded element of a text is.
    enum CharType : int {
        kCharDoubleByte = 0,
        kCharUnderline = 1, // "%%u": toggles the underline
        kCharOverline = 2, // "%%o": toggles the overline
        kCharSingle = 3,
    };

    // The '?' placeholder definition: shape 63, an empty name and its commands.
    static const unsigned char defChar[37];

    KvShxFilesManage();
    ~KvShxFilesManage() override;
    KvShxFilesManage(const KvShxFilesManage&) = delete;
    KvShxFilesManage& operator=(const KvShxFilesManage&) = delete;

    // Forgets every font, interprets the placeholder and loads the default text and big fonts from the
    // font folder. A default font that does not open is reported ("加载%s字型文件失败!" on standard
    // error and a log line) and the empty font stands in for it. Answers 1.
    int Init() override;
    // Deletes every font loaded; the defaults become the empty font and the sample font is forgotten.
    void Clear();

    // The registry the kernel data holds, or null when the kernel made none.
    static KvShxFilesManage* Instance();

    // The font file name: ".shx" appended when the name has no extension (nothing after its last '.',
    // a '/' after it, or no '.'); empty for null.
    static KvStringA ProcShxFileName(const char* name);
    // The font of the file name (only its file-name part, looked up in the font folder), loaded on the
    // first call for the name in any letter case or folder. A file that does not open: with
    // replaceMissing, the default big or text font, registered under the name as replaced, with the
    // text "\n replace [name] with [default]" on standard error, in the log and (when message is given)
    // as a calloc'd copy in *message for the caller to free; without, a font with no characters. Null
    // only for an empty name. done (when given) receives -2 for an empty name, else 0.
    KvShxFile* LoadShxFile(
        const char* name, bool bigFont, bool replaceMissing, char** message = nullptr, void (*done)(int) = nullptr);
    // Loads with replacement: 1 when a font came back, else 0; message receives the replacement text.
    int LoadShxFile(const KvStringA& name, bool bigFont, bool report, KvStringA* message, void* context) override;
    // Registers the font (which the registry then owns) under the lower-cased file-name part of the name
    // unless that is registered already (a font not taken is deleted); a null font registers the default
    // big or text font as replaced.
    void AddShxFile(const KvStringA& name, KvShxFile* font, bool bigFont);
    // The font registered under the name (its file-name part, lower-cased); replaced (when given)
    // receives whether a default font stands in for it. An empty or unregistered name gives the default
    // big or text font when useDefault is set, else kInvalidShxId; replaced is then not written.
    long long GetIdForShxFileName(KvStringA name, bool* replaced, bool bigFont, bool useDefault) override;
    // Appends the names whose file did not open and a default font stands in for.
    void GetLoadFailedShxFile(std::vector<KvStringA>& names) const;

    // The fixed values of fonts known by file name (exact, lower-case): code page (else 0), height and
    // fixed advance (else 1.0, false), space width (else 0.5, always true).
    static int CodePageFormShxFileName(const KvStringA& name);
    static bool GetShxFileHeight(KvStringA name, double& height);
    static bool GetShxFileWidth(KvStringA name, double& width);
    static bool GetShxFileSpaceWidth(KvStringA name, double& width);
    // Fonts are not searched for elsewhere: does nothing.
    void FindShxFile(KvStringA name, std::vector<KvStringA>& found);

    // Makes the font of the name the default text or big font. False, keeping the old default, when
    // its file does not open.
    bool SetDefaultText(KvStringA name);
    bool SetDefaultBigText(KvStringA name);
    // The default text font file name ("txt.shx") and big font file name ("hztxt.shx").
    static const char* GetDefTxtShx();
    static const char* GetDefBigTxtShx();
    // The sample font, loaded on the first call; null when its file does not open.
    virtual KvShxFile* GetDefSamplexTxtShx();
    bool isDefSamplexTxtShx(long long id) const;
    // The file name of the font; empty for 0.
    virtual KvStringA GetShxFileName(long long id);

    // Fonts are never fetched over a network: a name counts as loaded only when it is empty, and
    // NetworkLoadShxFile calls done(false) at once.
    bool isAlreadyNetworkLoaded(const char* name) override;
    void NetworkLoadShxFile(const char* name, bool bigFont, const std::function<void(bool)>& done) override;

    // Font queries; id 0 is the default text font except for the format and the shape lookups, which
    // answer false.
    bool GetShxFileFormat(long long id, KvShxFile::ShxFileFormat& format);
    void GetShxFileParam(long long id, double& height, double& below, double& spaceWidth) override;
    // The text font's own matrix and scale of a character (they raise and shrink characters between a
    // pair of codes); the big font is not consulted.
    virtual TbGeMatrix2d GetMat(long long textId, long long bigId, unsigned short code);
    virtual double GetScale(long long textId, long long bigId, unsigned short code);
    bool isHaveQwm(long long id, unsigned short code);
    bool GetQwmFormSymbolName(long long id, KvStringA name, unsigned short& number) override;

    // Decodes the element at text: "%%" codes, "\U+" and "\M+" escapes, double-byte characters (as
    // Unicode code points with toUnicode) and single bytes. length receives its bytes; -1 for a null or
    // empty text, -2 for "%%o", -3 for "%%u".
    int GetCharCode(const char* text, KvShxFile::ShxFileVersion version, int& length, bool& doubleByte, bool toUnicode);
    int GetCharCode(const char* text, int version, int& consumed, bool& doubleByte, bool toUnicode) override;

    // The glyph of the element at text for the fonts (0: the default fonts): advance and cell height in
    // font units, the bytes the element took, its type, strokes and ink width; code (when given)
    // receives the decoded code. Double-byte characters come from the big font alone, other codes from
    // the big font first, then the text font; a character neither has is the placeholder. False only at
    // the end of the text.
    virtual bool GetData(long long textId, long long bigId, const char* text, double& advance, double& height, int& length,
        CharType& type, const KvShxFile::stuShxPline*& strokes, double& width, int* code, unsigned short);
    // The glyph of a code: the big font first, then the text font; a space or empty glyph advances 5 of
    // a cell of 10; any other code neither has is the placeholder's advance and, with usePlaceholder,
    // its strokes. Always true.
    virtual bool GetData(long long textId, long long bigId, unsigned short code, double& advance, double& height,
        CharType& type, const KvShxFile::stuShxPline*& strokes, double& width, bool usePlaceholder);
    // The glyph of a code in one font, the placeholder standing in for a code the font lacks when
    // usePlaceholder is set (a space it lacks advances 5 of 10); a code the font has without strokes
    // keeps the advance and cell of its glyph. Always true.
    bool GetData(KvShxFile* font, unsigned short code, double& advance, double& height,
        const KvShxFile::stuShxPline*& strokes, double& width, bool usePlaceholder, double* inkLeft = nullptr,
        const KvShxFile::stuShxData** data = nullptr);

    // Width of the text at the height and width factor; trimmed (trimLast), it ends where the ink of
    // its last glyph with strokes ends, the blank after that ink and any spaces after it left out.
    double ComputeShxTextWidth(
        const char* text, long long textId, long long bigId, double height, double widthFactor, bool trimLast) override;
    // Both widths at once; false (with 0 and 0) for a text without an element.
    bool ComputeShxTextWidthEx(const char* text, long long textId, long long bigId, double height,
        double widthFactor, double& width, double& trimmedWidth);

    // The strokes of a Unicode character in the font a text style names, in units of the glyph's cell
    // height (see IKvShxFilesManage). The font is loaded without replacement.
    int GetGlyphStrokes(const char* fontFile, unsigned int code, GlyphStrokes& glyph) override;
    // The placeholder glyph's strokes in the same units (its cell height is 1).
    int GetPlaceholderStrokes(GlyphStrokes& glyph) override;

    // The placeholder glyph.
    const KvShxFile::stuShxData& GetDefCharData() const { return defCharData; }

    // Whether the font's file opened (a font that failed has no index).
    static bool isOpened(const KvShxFile* font);

    // Counts the changes of what a text measures with: a font registered, the fonts forgotten, a default
    // font or the placeholder set. Equal generations measure a text alike.
    uint64_t Generation() const { return generation; }

private:
    // The registry's font of the id, or null.
    KvShxFile* fontOf(long long id) const;
    void registerFont(const KvStringA& key, KvShxFile* font, bool replaced);
    KvShxFile* textFontOf(long long id) const;
    KvShxFile* bigFontOf(long long id) const;
    bool setDefault(const KvStringA& name, bool bigFont);
    void setPlaceholder(double& advance, double& height, const KvShxFile::stuShxPline*& strokes, double& width) const;
    // The element's glyph as GetData with a text gives it; ink receives the ink width of a glyph a font
    // found, else keeps its value.
    bool elementGlyph(long long textId, long long bigId, const char* text, double& advance, double& height,
        int& length, CharType& type, const KvShxFile::stuShxPline*& strokes, double& ink, int* code, double* inkLeft = nullptr);
    // Walks the text: its width, and where the ink of its last element with strokes ends (0 when none
    // has strokes). False for a text without an element.
    bool measureText(const char* text, long long textId, long long bigId, double height, double widthFactor,
        double& width, double& inkEnd);

    // Lower-cased file-name part to (font, replaced). Fonts not replaced are owned here.
    std::map<KvStringA, std::pair<KvShxFile*, bool>> fontMap;
    // A name GetIdForShxFileName was asked for to its entry of fontMap (null: none), so that a name
    // asked for again is not normalised again; emptied whenever fontMap changes.
    std::unordered_map<std::string, const std::pair<KvShxFile*, bool>*> nameLookups;
    static constexpr size_t kMaxNameLookups = 4096;
    // Every font an id may name: those of fontMap and the empty font.
    std::set<const KvShxFile*> knownFonts;
    KvShxFile* defTextFont = nullptr;
    KvShxFile* defBigFont = nullptr;
    KvShxFile::stuShxData defCharData;
    std::unique_ptr<KvShxFile> emptyFont;
    KvShxFile* sampleFont = nullptr;
    bool sampleFontFailed = false;
    uint64_t generation = 0;
    std::set<KvStringA> networkLoaded;
};
