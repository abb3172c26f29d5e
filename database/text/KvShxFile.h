#pragma once

#include "database/text/KvShxIndex.h"
#include "foundation/KvStringA.h"
#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGeMatrix2d.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class KvFile;
class KvShxFilesManage;

// One SHX font file, behind a font id of the SHX registry (the id is the font's address). It reads shape
// fonts ("AutoCAD-86 shapes 1.0" and "1.1"), unifont fonts, big fonts of double-byte text and the
// linetype-shape file "ltypeshp.shx", indexes their shape definitions by code and keeps the file open:
// a character's definition is read and interpreted when the character is first asked for, and its
// glyph (strokes in font units times 2, advance, cell height and ink extents) stays in the font's cache.
//
// Every count, length and offset of the file is checked against the bytes actually read, and a
// definition's operands never reach past its length, so any file opens or fails cleanly.
class KvShxFile {
public:
    enum ShxFileFormat : int32_t {
        kShxShape = 0,
        kShxUnifont = 1,
        kShxBigfont = 2,
        kShxLinetypeShape = 3,
    };
    enum ShxFileLanguage : int32_t {
        kShxSingleByte = 0, // shape, unifont and linetype-shape files
        kShxDoubleByte = 1, // big fonts
    };
    enum ShxFileVersion : int32_t {
        kShxShapes10 = 0,
        kShxShapes11 = 1,
        kShxUnifontVersion = 2,
        kShxBigfontVersion = 3,
        kShxLinetypeShapeVersion = 4,
    };

    // Its negative marks extents not yet set.
    static constexpr int kInvalidData = 99999;
    // Bytes of one big-font index entry.
    static constexpr int kStuShxIndexLen = 8;
    // The first code that is not single-byte.
    static constexpr int kENGLISHUPLIMIT = 256;
    // Bytes of a double-byte character.
    static constexpr int kShortLen = 2;
    static constexpr double kBIGFONTRevisoryWidth = 0.08;

    // The longest definition that is interpreted; a longer one stays in the index without a glyph.
    static constexpr int kMaxDefinitionLength = 4095;
    // Subshape references nested deeper than this draw nothing (a shape that refers to itself ends).
    static constexpr int kMaxSubshapeDepth = 16;
    // Bytes of definitions one glyph may read through its subshapes; each reference counts at least
    // kSubshapeCost. References beyond it draw nothing, so many references to large shapes stay cheap.
    static constexpr int kGlyphWorkBytes = 65536;
    static constexpr int kSubshapeCost = 64;
    // Points one glyph may hold; once reached, its interpretation ends with what was drawn. A real glyph
    // holds a few hundred; one definition alone (at most 1365 full circles of 73 points) stays below
    // it, so only many subshape references can reach it.
    static constexpr int kGlyphPointLimit = 131072;

    // One index entry: the shape number, the length of its definition and the file position of its
    // first byte. Every definition begins with its zero-ended name.
    using stuShxIndex = KvShxIndex::Entry;

    // One stroke of a glyph: a polyline of count points whose coordinates are doubles (isDouble 1) or
    // 32-bit integers (isDouble 0), or a flattened arc of the circle given by centre, radius and angles
    // (radians, its points counter-clockwise from startAngle to endAngle). The coordinate arrays are heap
    // blocks of their own (new[]); FrreShxData frees them with the record.
    struct stuShxPline {
        double centerX = 0.0;
        double centerY = 0.0;
        double radius = 1.0;
        double startAngle = 0.0;
        double endAngle = 1.0;
        void* xs = nullptr;
        void* ys = nullptr;
        stuShxPline* next = nullptr;
        int32_t count = 0;
        int32_t isDouble = 1;
        bool isArc = false;

        // Point i (0 <= i < count) from whichever storage the stroke uses.
        TbGePoint2d point(int i) const
        {
            if (isDouble != 0)
                return { static_cast<const double*>(xs)[i], static_cast<const double*>(ys)[i] };
            return { double(static_cast<const int32_t*>(xs)[i]), double(static_cast<const int32_t*>(ys)[i]) };
        }
    };
    // One glyph: advance, cell height (twice the font's height), ink extents and its strokes, the last
    // finished first (owned by the font's cache).
    struct stuShxData {
        double advance = 0.0;
        double cellHeight = 0.0;
        double inkWidth = 0.0;
        double inkLeft = 0.0;
        double inkTop = 0.0;
        stuShxPline* plines = nullptr;
    };

    // An empty, unopened font of the DWG code page.
    explicit KvShxFile(int codePage);
    virtual ~KvShxFile();
    KvShxFile(const KvShxFile&) = delete;
    KvShxFile& operator=(const KvShxFile&) = delete;

    // Opening. Open closes the font, forgets its shape names and opens the file for binary reading.
    // OpenImp takes over the file (deleting it later, also on failure) and reads the font from it under
    // the file-name part of path; the file stays open for the definitions. False when the file is no SHX
    // font or its index cannot be read; the file is then closed and the font has no characters.
    bool Open(const KvStringA& path);
    bool OpenImp(KvFile* file, const KvStringA& path);
    // Closes and deletes the file, empties the index and frees every cached glyph. Shape names and the
    // per-character matrices and scales stay.
    void Close();

    // The header checks: true, with the kind of file and the font's height and below values, when the
    // file from its start is a shape file, a unifont file or a big font (tried in this order).
    // rangeCount (when given) receives a big font's count of lead-byte ranges (1 to 20), else 0.
    static bool GetFormatLanguage(KvFile* file, ShxFileFormat& format, ShxFileLanguage& language,
        ShxFileVersion& version, double& height, double& below, int* rangeCount = nullptr);
    static bool CheckEShape(KvFile* file, ShxFileFormat& format, ShxFileLanguage& language, ShxFileVersion& version,
        double& height, double& below);
    static bool CheckUnifont(
        KvFile* file, ShxFileFormat& format, ShxFileLanguage& language, double& height, double& below);
    static bool CheckBIGFONT(KvFile* file, ShxFileFormat& format, ShxFileLanguage& language, double& height,
        double& below, int* rangeCount = nullptr);
    // Flags of the header text (up to its 0x1A, at most 40 bytes): 1 "bigfont", 2 "unifont 1.0",
    // 264 "shapes 1.1", 4 "1.0", 8 "1.1", else 0. Reads from the start and leaves the file after the text.
    static int readFontFlags(KvFile* file);
    // From the position after a big font's header text: skips the two 16-bit values and the range count
    // and appends the rangeCount ranges (the count the header check bounded) that can be read.
    void readBigFontHeaderInfo(KvFile* file, int rangeCount);

    // The index builders: true when the index holds an entry afterwards (a unifont whose entries end
    // early fails). They append in file order; OpenImp finishes the index.
    bool DealShapeFile(KvFile* file, KvShxIndex& index, std::map<KvStringA, uint16_t>& names);
    static bool DealUnifontFile(KvFile* file, KvShxIndex& index);
    static bool DealBigfontFile(KvFile* file, KvShxIndex& index);
    static bool DealLtypeShpFile(
        KvFile* file, KvShxIndex& index, std::map<KvStringA, uint16_t>& names);

    // Fonts are only read from the font folder: both fetch nothing and answer false (FetchOpen_New
    // through done as well).
    bool FetchOpen(const KvStringA& path, KvShxFilesManage* registry, bool bigFont, bool replaceMissing,
        void (*done)(int), unsigned flags);
    bool FetchOpen_New(const KvStringA& path, KvShxFilesManage* registry, bool bigFont, bool replaceMissing,
        unsigned flags, const std::function<void(bool)>& done);

    // Glyphs. Get gives the glyph of a code: its strokes (null when it draws nothing), advance, cell
    // height and ink width, with found true; inkLeft and data receive the ink left and the cached glyph
    // (valid until Close) when given. A code the font cannot give leaves found false and answers null.
    // The first call interprets the definition; later calls answer from the cache.
    stuShxPline* Get(unsigned short code, double& advance, double& height, double& width, bool& found,
        double* inkLeft = nullptr, const stuShxData** data = nullptr);
    // Reads the definition of the shape number and interprets it (RealGenShape). False when the number
    // is not indexed, its definition is longer than kMaxDefinitionLength or cannot be read, or (nested)
    // the reference is too deep or the glyph's work is spent.
    bool GetCall(unsigned short number, double& advance, bool nested, double scale, ShxFileFormat format,
        stuShxPline*& list, double* x, double* y);
    // Interprets the definition's index.length bytes at the scale: strokes go to the head of list, the
    // advance is the pen's end x (twice the height in a big font). Nested, the pen starts at (*x, *y) and
    // ends there. Always true.
    bool RealGenShape(const unsigned char* bytes, const stuShxIndex& index, double& advance, bool nested,
        double scale, ShxFileFormat format, stuShxPline*& list, double* x, double* y);

    // Flattens the counter-clockwise arc from angle from to angle to (radians, at most a full turn) so
    // that no chord leaves the arc by more than R(1 - cos 2.5 degrees); appends the points, the centre
    // alone for a zero radius.
    static void DisperseArc(TbGePoint3d centre, double radius, double from, double to, TbArray<TbGePoint2d>& points);
    // Puts an arc stroke of the points (at least two) at the head of the list.
    static void AddShxArcPointData(const TbArray<TbGePoint2d>& points, stuShxPline*& list, double cx, double cy,
        double radius, double from, double to);
    // The start angle in degrees of the arc with the bulge over the chord (dx, dy) and the included angle
    // span (degrees).
    static double GetStartAngle(double dx, double dy, double span, signed char bulge);
    // Widens the four values (each below -99998 counts as not set) by every stroke point. False, with
    // min x and max x 0, when no stroke has a point; false and nothing written for a null list.
    static bool getShxRealRange(const stuShxPline* list, double& minX, double& maxX, double& minY, double& maxY);
    // Frees every stroke of the glyph.
    static void FrreShxData(const stuShxData& data);

    // Whether the index has the code.
    bool isHaveQwm(unsigned short code) const;
    // Whether a lead-byte range of a big font holds the code.
    bool isValidLeadByte(unsigned short code) const;
    // The shape number of a shape name (compared upper-case); false with number 0 when there is none.
    bool GetQwmFormSymbolName(KvStringA name, unsigned short& number) const;
    // The character's own matrix (identity) and scale (1.0): codes that begin and end raised, reduced
    // text in some fonts.
    TbGeMatrix2d GetMat(unsigned short code) const;
    double GetScale(unsigned short code) const;

    KvShxIndex indexMap;
    std::map<uint16_t, stuShxData> glyphCache;
    std::map<uint16_t, TbGeMatrix2d> charMatrices;
    std::map<uint16_t, double> charScales;
    std::unique_ptr<KvFile> file;
    ShxFileFormat format = kShxShape;
    ShxFileLanguage language = kShxSingleByte;
    ShxFileVersion version = kShxShapes10;
    // Height of the characters above the baseline, in font units.
    double height = 1.0;
    double below = 1.0;
    // When not -1, the advance of every character.
    double fixedAdvance = -1.0;
    double spaceWidth = 0.5;
    // Upper-case shape names to shape numbers.
    std::map<KvStringA, uint16_t> symbolNames;
    // The lower-cased file-name part the font was opened with.
    KvStringA fileName;
    int codePage;
    int headerFlags = 0;
    // First and last lead byte of each range of a big font.
    std::vector<std::pair<int16_t, int16_t>> leadByteRanges;

private:
    // The fixed empty glyphs, matrices and scales of fonts known by name.
    void applyFontFixes(const KvStringA& lowerName);

    // Limits of the glyph being interpreted, shared by its subshape references.
    struct GlyphRun {
        int depth = 0;
        int work = 0;
        int points = 0;
        bool stopped = false;
    };
    GlyphRun m_run;
    friend class KvShxShapeRun;
};
