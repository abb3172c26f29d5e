#pragma once

#include "database/text/KvMappedFile.h"
#include "database/text/KvTtfInfo.h"
#include "foundation/IKvTrueTypeFont.h"
#include "foundation/KvStringA.h"
#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGeBoundBlock2d.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class KvFile;
struct FT_LibraryRec_;
struct FT_FaceRec_;
struct FT_StreamRec_;
struct FT_MemoryRec_;

namespace KvTTF {

struct KvTtfInfo;

// Cuts the contour points[start .. start + count - 1] at its self-crossings: each crossing point is
// inserted into both segments that cross there. At most crossingsLeft crossings are inserted (the
// budget shrinks by those made); past it the contour stays as it is. The new count.
unsigned adjustSelfIntersect(TbArray<TbGePoint3d>& points, unsigned start, unsigned count, unsigned& crossingsLeft);
// The same with a budget of kMaxGlyphCrossings for this contour alone.
unsigned adjustSelfIntersect(TbArray<TbGePoint3d>& points, unsigned start, unsigned count);

// What a font is opened with: flags (bit 24 asks for italic, bit 25 for bold), a family name to pick
// inside a collection (a leading "@" asks for vertical text) and the reference letter (1: "M", else
// "A").
struct KvTrueTypeContent {
    uint32_t flags = 0;
    std::string unused;
    std::string faceName;
    int measureCharKind = 0;
};

// One raw point of a glyph contour in font units, with its FreeType tag.
struct KVPOINT {
    double x = 0.0;
    double y = 0.0;
    int32_t tag = 0;
};

// Not read by any operation.
struct KvTextProperties {
};

// The FreeType state of one font: its own library and face, the stream over the font's file, and the
// per-character cache.
struct KvFTData {
    FT_LibraryRec_* library = nullptr;
    FT_FaceRec_* face = nullptr;
    FT_StreamRec_* stream = nullptr; // owned
    FT_MemoryRec_* memory = nullptr; // owned (malloc); its user is this record
    // The largest block FreeType may have for the font (0: any): AllocationLimitFor the file's length.
    long allocationLimit = 0;
    std::map<wchar_t, std::unique_ptr<KvTtfInfo>> glyphCache;
    double scale = 1.0;
    uint32_t encoding = 0;
    uint32_t symbolOffset = 0;
    bool vertical = false;
    uint32_t flags = 0;
    std::string unused;
    std::string faceName;
    int measureCharKind = 0;

    KvFTData() = default;
    ~KvFTData();
    KvFTData(const KvFTData&) = delete;
    KvFTData& operator=(const KvFTData&) = delete;
    void FreeGlyphs() { glyphCache.clear(); }

    // Every block a face needs is made from what its file holds: kAllocationFloor bytes and
    // kAllocationPerByte bytes a byte of the file are room for the largest, glyphs included.
    static constexpr long kAllocationFloor = 16L << 20;
    static constexpr long kAllocationPerByte = 4;
    static long AllocationLimitFor(long fileLength);
};

// One TrueType, TrueType-collection or OpenType face opened through FreeType, and the glyphs built from
// it: each character's outline is flattened and scaled into output units, triangulated once when its
// triangles are first asked for, and kept for the life of the font.
//
// Status codes: 0 success, 1 the file cannot be opened, 3 FreeType refused the face (or its metrics
// would divide by zero, or it has no character map), 4 the glyph yields no outline, 5 no face.
class KvTrueTypeFont : public IKvTrueTypeFont {
public:
    // Crossings cut in one glyph at most: the cut is quadratic and grows the outline by two points a
    // crossing.
    static constexpr unsigned kMaxGlyphCrossings = 4096;
    // Outline points of one glyph at most: the drawing side keeps vertex indexes in 16 bits.
    static constexpr int kMaxGlyphPoints = 65535;
    // Second-order control points one curve takes at most (the Bernstein table holds 50 values).
    static constexpr int kMaxControlRun = 48;

    KvTrueTypeFont();
    ~KvTrueTypeFont() override;
    KvTrueTypeFont(const KvTrueTypeFont&) = delete;
    KvTrueTypeFont& operator=(const KvTrueTypeFont&) = delete;

    // IKvTrueTypeFont: the reference height, and the cached triangles of a character.
    double glyphUnitHeight() const override { return above; }
    // 0 with the outline's four pointers filled (charCode untouched); 5 without a face; 1 when the
    // character cannot be built.
    int getFillTriangle(wchar_t c, Kv::stuTrueTypeOutline& out) override;
    // As getFillTriangle with only box and advance set, leaving the triangles to the first caller that
    // asks for them.
    int getMetrics(wchar_t c, Kv::stuTrueTypeOutline& out) override;

    // Opens the file for reading and the face in it: 1 when the file does not open, else the result of
    // initialize(). On success italic and bold are synthesised when asked for and the face lacks them.
    int initialize(const KvStringA& path, const KvTrueTypeContent& content);
    // The same over a file already open (taken over by the font).
    int initialize(std::unique_ptr<KvFile> source, const KvTrueTypeContent& content);
    // Opens, sizes and measures the face: 0 or 3.
    int initialize();
    // Measures above from the reference letter's box (1000 when it cannot).
    void initAbove();
    bool isInvalid() const;
    // Whether the face has a glyph for c (with the symbol offset).
    bool hasCharacter(wchar_t c) const;
    // Every code 0 to 65535 the current character map has a glyph for, ascending; the count.
    int getAvailableChars(std::vector<wchar_t>& out) const;
    // The flat outline of a character into info; false when it cannot be built.
    bool createPpgForGlyph(KvFTData* data, KvTtfInfo& info, wchar_t c);
    // The box and advance of a character from the face's metrics alone, without its outline, into info
    // (outlineBuilt false); false when the glyph's outline must be built to know them.
    bool measureGlyph(KvFTData* data, KvTtfInfo& info, wchar_t c);
    // The outline keeping its curves into info's curve outline.
    bool createPpgForSmoothGlyph(KvFTData* data, KvTtfInfo& info, wchar_t c);
    // Builds and caches the character: 0, 4 when its outline cannot be built, 5 without a face.
    int createOutlineAndDraw(wchar_t c, TbGePoint2d& advance, TbGeBoundBlock2d& box, KvTextProperties, bool);
    // The cached box and advance of the character (building it first): 0, 4 or 5.
    int getBBox(wchar_t c, TbGeBoundBlock2d& box, TbGePoint2d& advance, bool);
    // Fetches nothing: done(true) at once.
    bool FetchOpen(const KvStringA& path, unsigned int flags, const std::function<void(bool)>& done);
    void FreeGlyphs();

    // Bernstein values b[0..n] at t, and the point of the curve of degree n over points[0..n].
    static void AllBernstein(int n, double t, double* b);
    static void PointOnBez(const KVPOINT* points, int n, double t, KVPOINT* out);

    // Orders the glyph's contours into outer loops and their holes (its loops) and fills its triangles:
    // slantOutline, then fillContours. Does nothing for a glyph without contours or whose loops are
    // filled.
    void processContour(KvTtfInfo* info);
    // The part of processContour that the box depends on for TrueType outlines: the synthesized italic
    // slants the points and takes its box from them.
    void slantOutline(KvTtfInfo* info);
    // The rest of processContour: the cut at self-crossings, the loops and the triangles; marks the glyph
    // filled.
    void fillContours(KvTtfInfo* info);
    // Fills the glyph's triangles from its loops.
    void fillTriangleCache(KvTtfInfo* info);
    // Whether p lies inside (or on) the closed contour of n points, the last repeating the first.
    static bool isPointInContour(int n, const TbGePoint3d* points, TbGePoint3d p);

    std::unique_ptr<KvFTData> ftData;
    // Callers divide a text height by it: 1000 from the start, so never 0.
    double above = 1000.0;
    double descent = 0.0;
    double averageWidth = 0.0;
    double ascent = 0.0;
    // Italic was asked for and the face is not italic: every glyph is slanted.
    bool synthesizeItalic = false;
    bool synthesizeBold = false;
    double height = 0.0;
    double internalLeading = 0.0;
    double underlinePosition = 0.0;
    double underlineThickness = 0.0;
    double faceAscender = 0.0;
    double capHeight = 0.0;
    double unitsPerEm = 0.0;
    // The face's outlines are not TrueType ones (PostScript outlines, for one).
    bool isNotTrueTypeFormat = false;
    double fullToReferenceRatio = 0.0;
    std::unique_ptr<KvFile> file;
    // The font's file in memory when it could be mapped: FreeType then reads it without a seek and a
    // read for every table it visits. Outlives the face (ftData is released first).
    KvMappedFile mapping;

private:
    // initialize over source, FreeType reading the font from mapped when that holds the file.
    int initialize(std::unique_ptr<KvFile> source, const KvTrueTypeContent& content, KvMappedFile mapped);
    // The glyph index of the character with the symbol offset.
    unsigned glyphIndex(wchar_t c) const;
    // Scale and metrics of the face; false when they would divide by zero.
    bool measureFace();
    KvTtfInfo* cached(wchar_t c) const;
    // The cached glyph of the character, built first when missing; null when it cannot be built.
    KvTtfInfo* glyph(wchar_t c);
    // Builds the outline of a glyph measured from its metrics alone; box and advance stay as measured.
    void buildOutline(KvTtfInfo& info, wchar_t c);
    static bool hasContoursToFill(const KvTtfInfo& info);
};

// FreeType stream callbacks over the font's KvFile, and the memory callbacks.
void StreamClose(FT_StreamRec_* stream);
unsigned long FT_StreamIO(FT_StreamRec_* stream, unsigned long offset, unsigned char* buffer, unsigned long count);
void* AllocFunc(FT_MemoryRec_* memory, long size);
void FreeFunc(FT_MemoryRec_* memory, void* block);
void* ReallocFunc(FT_MemoryRec_* memory, long currentSize, long newSize, void* block);

} // namespace KvTTF
