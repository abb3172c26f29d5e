#include "database/text/KvTrueTypeFont.h"

#include "database/text/KvTtfInfo.h"
#include "foundation/KvFile.h"
#include "geometry/facade/TbGeMatrix2d.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include FT_GLYPH_H
#include FT_MODULE_H
#include FT_OUTLINE_H
#include FT_STROKER_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

namespace KvTTF {

namespace {

constexpr FT_Encoding kUnicode = FT_ENCODING_UNICODE;
constexpr unsigned kOpenFlags = 0x8040;
// Outline points lie this many font units right of their glyph's position.
constexpr double kOutlineShift = 10.0;

// FreeType's modules that a reader of TrueType and OpenType faces does not use: the drivers of other
// font formats, the hinters, rasterisers and validators. Left are "truetype", "cff", "sfnt",
// "psaux" and "psnames".
constexpr const char* kUnusedModules[] = { "type1", "t1cid", "pfr", "t42", "winfonts", "pcf", "bdf", "autofitter",
    "pshinter", "smooth", "raster1", "ot-svg", "sdf", "bsdf", "gxvalid", "otvalid" };

// The font's file behind a stream.
KvFile* fileOf(FT_Stream stream)
{
    return static_cast<KvFile*>(stream->descriptor.pointer);
}

bool nearZero(double value)
{
    return std::fabs(value) <= 1e-10;
}

// Whether a point tag is a second-order control point (its low two bits 0).
bool isControl(int32_t tag)
{
    return (tag & 3) == 0;
}

} // namespace

void StreamClose(FT_StreamRec_*)
{
}

unsigned long FT_StreamIO(FT_StreamRec_* stream, unsigned long offset, unsigned char* buffer, unsigned long count)
{
    KvFile* file = fileOf(stream);
    // An offset past the stream reads nothing; a read never runs past its end.
    if (file == nullptr || offset > stream->size)
        return 0;
    file->Seek(long(offset), KvFile::begin);
    if (count == 0)
        return 0;
    const unsigned long n = std::min(count, stream->size - offset);
    return file->Read(buffer, unsigned(n));
}

namespace {

// Whether FreeType may have a block of size bytes for the font (memory->user: its KvFTData).
bool allowed(const FT_MemoryRec_* memory, long size)
{
    const auto* data = memory != nullptr ? static_cast<const KvFTData*>(memory->user) : nullptr;
    return size >= 0 && (data == nullptr || data->allocationLimit == 0 || size <= data->allocationLimit);
}

} // namespace

void* AllocFunc(FT_MemoryRec_* memory, long size)
{
    return allowed(memory, size) ? std::malloc(size_t(size)) : nullptr;
}

void FreeFunc(FT_MemoryRec_*, void* block)
{
    std::free(block);
}

void* ReallocFunc(FT_MemoryRec_* memory, long, long newSize, void* block)
{
    return allowed(memory, newSize) ? std::realloc(block, size_t(newSize)) : nullptr;
}

long KvFTData::AllocationLimitFor(long fileLength)
{
    const long length = std::max(fileLength, 0L);
    return kAllocationFloor + (length > (LONG_MAX - kAllocationFloor) / kAllocationPerByte
                                      ? LONG_MAX - kAllocationFloor
                                      : length * kAllocationPerByte);
}

KvFTData::~KvFTData()
{
    glyphCache.clear();
    if (library != nullptr)
        FT_Done_Library(library); // releases the face too
    delete stream;
    std::free(memory);
}

KvTrueTypeFont::KvTrueTypeFont() = default;

KvTrueTypeFont::~KvTrueTypeFont()
{
    ftData.reset();
    if (file)
        file->Close();
}

int KvTrueTypeFont::initialize(const KvStringA& path, const KvTrueTypeContent& content)
{
    auto source = std::make_unique<KvFile>();
    if (!source->Open(path.c_str(), kOpenFlags))
        return 1;
    KvMappedFile mapped(path.c_str());
    // The mapping must hold the file just opened, whole.
    if (!mapped.empty() && long(mapped.size()) != source->GetLength())
        mapped = KvMappedFile();
    return initialize(std::move(source), content, std::move(mapped));
}

int KvTrueTypeFont::initialize(std::unique_ptr<KvFile> source, const KvTrueTypeContent& content)
{
    return initialize(std::move(source), content, KvMappedFile());
}

int KvTrueTypeFont::initialize(std::unique_ptr<KvFile> source, const KvTrueTypeContent& content, KvMappedFile mapped)
{
    ftData = std::make_unique<KvFTData>();
    // The former face is gone with its data: its mapping may go too.
    mapping = std::move(mapped);
    ftData->flags = content.flags;
    ftData->unused = content.unused;
    ftData->faceName = content.faceName;
    ftData->measureCharKind = content.measureCharKind;
    if (file)
        file->Close();
    file = std::move(source);
    if (!file)
        return 1;
    const int result = initialize();
    if (result != 0)
        return result;
    const FT_Long style = ftData->face->style_flags;
    synthesizeItalic = (content.flags & 0x1000000u) != 0 && (style & FT_STYLE_FLAG_ITALIC) == 0;
    synthesizeBold = (content.flags & 0x2000000u) != 0 && (style & FT_STYLE_FLAG_BOLD) == 0;
    return 0;
}

int KvTrueTypeFont::initialize()
{
    if (!ftData || !file)
        return 3;
    KvFTData& d = *ftData;

    d.stream = new FT_StreamRec();
    std::memset(d.stream, 0, sizeof(FT_StreamRec));
    const long length = file->GetLength();
    d.stream->size = length > 0 ? static_cast<unsigned long>(length) : 0;
    d.stream->pos = 0;
    d.stream->descriptor.pointer = file.get();
    d.stream->close = &StreamClose;
    if (!mapping.empty() && mapping.size() == d.stream->size) {
        // A stream without a read function is read from its base in memory.
        d.stream->base = const_cast<unsigned char*>(mapping.data());
        d.stream->read = nullptr;
    } else {
        d.stream->read = &FT_StreamIO;
    }
    file->Seek(0, KvFile::begin);
    d.memory = static_cast<FT_Memory>(std::malloc(sizeof(FT_MemoryRec_)));
    if (d.memory == nullptr)
        return 3;
    // A font file names its own sizes: no block FreeType asks for may be larger than the file allows.
    d.allocationLimit = KvFTData::AllocationLimitFor(length);
    d.memory->user = &d;
    d.memory->alloc = &AllocFunc;
    d.memory->free = &FreeFunc;
    d.memory->realloc = &ReallocFunc;
    if (FT_New_Library(d.memory, &d.library) != 0) {
        d.library = nullptr;
        return 3;
    }
    // Only the drivers of TrueType and OpenType faces (TrueType or CFF outlines in SFNT files and
    // collections) with the PostScript helpers CFF needs: the drivers of other formats are not
    // there to read what a damaged file makes of itself.
    FT_Add_Default_Modules(d.library);
    for (const char* name : kUnusedModules) {
        if (FT_Module module = FT_Get_Module(d.library, name))
            FT_Remove_Module(d.library, module);
    }

    FT_Open_Args args {};
    args.flags = FT_OPEN_STREAM;
    args.stream = d.stream;
    std::string name = d.faceName;
    const bool at = !name.empty() && name[0] == '@';
    if (at)
        name.erase(0, 1);
    if (FT_Open_Face(d.library, &args, 0, &d.face) != 0) {
        d.face = nullptr;
        return 3;
    }
    if (d.face->num_faces > 1 && !name.empty()) {
        const std::string family0 = d.face->family_name != nullptr ? d.face->family_name : "";
        if (family0 != d.faceName) {
            bool found = false;
            for (FT_Long i = 1; i < d.face->num_faces && !found; ++i) {
                FT_Face candidate = nullptr;
                if (FT_Open_Face(d.library, &args, i, &candidate) != 0)
                    continue;
                if (candidate->family_name != nullptr && name == candidate->family_name) {
                    FT_Done_Face(d.face);
                    d.face = candidate;
                    found = true;
                } else {
                    FT_Done_Face(candidate);
                }
            }
        }
    }
    FT_Face face = d.face;
    if (FT_HAS_VERTICAL(face) && at)
        d.vertical = true;

    if (FT_Set_Char_Size(face, 0, 4096, 72, 72) != 0)
        return 3;
    FT_Select_Charmap(face, kUnicode);
    if (FT_Set_Pixel_Sizes(face, 0, 1024) != 0)
        return 3;

    // A face without character maps has no characters to give.
    if (face->num_charmaps <= 0)
        return 3;
    int firstUnicode = -1;
    bool settled = false;
    for (int i = 0; i < face->num_charmaps; ++i) {
        if (face->charmaps[i]->encoding != kUnicode)
            continue;
        if (firstUnicode < 0)
            firstUnicode = i;
        FT_Set_Charmap(face, face->charmaps[i]);
        d.encoding = kUnicode;
        if (FT_Get_Char_Index(face, 0x65) != 0) {
            settled = true;
            break;
        }
    }
    if (!settled && firstUnicode >= 0)
        FT_Set_Charmap(face, face->charmaps[firstUnicode]);
    if (d.encoding == 0) {
        FT_Set_Charmap(face, face->charmaps[0]);
        d.encoding = face->charmaps[0]->encoding;
        std::vector<wchar_t> chars;
        if (getAvailableChars(chars) == 0 && face->num_charmaps > 1) {
            FT_Set_Charmap(face, face->charmaps[1]);
            d.encoding = face->charmaps[1]->encoding;
        }
    }

    const char* format = FT_Get_Font_Format(face);
    if (FT_Get_Sfnt_Table(face, FT_SFNT_OS2) == nullptr || format == nullptr || *format == 0)
        return 3;
    if (!measureFace())
        return 3;
    isNotTrueTypeFormat = std::strcmp(format, "TrueType") != 0;
    initAbove();
    return 0;
}

bool KvTrueTypeFont::measureFace()
{
    KvFTData& d = *ftData;
    FT_Face face = d.face;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const double h = double(os2->usWinAscent) + double(os2->usWinDescent);

    const FT_ULong letter = d.measureCharKind == 1 ? 'M' : 'A';
    FT_UInt index = FT_Get_Char_Index(face, letter);
    if (index == 0) {
        index = FT_Get_Char_Index(face, 0xF000 + letter);
        if (index != 0)
            d.symbolOffset = 0xF000;
    }
    double reference = h;
    if (index != 0) {
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) == 0) {
            reference = double(face->glyph->metrics.horiBearingY);
            if (nearZero(reference))
                reference = double(face->ascender) + double(face->descender);
        } else {
            reference = 1000.0;
        }
    }
    // A face whose heights vanish would scale by infinity or NaN: refused.
    if (nearZero(h) || nearZero(reference))
        return false;
    const double k = std::trunc(h / reference * 1000.0);
    if (!std::isfinite(k) || nearZero(k))
        return false;
    const double scale = k / h;
    d.scale = scale;
    descent = -double(os2->usWinDescent) * scale;
    averageWidth = double(os2->xAvgCharWidth) * scale;
    ascent = double(os2->usWinAscent) * scale;
    height = scale * h;
    internalLeading = (h - double(face->units_per_EM)) * scale;
    underlinePosition = double(face->underline_position + face->underline_thickness / 2) * scale;
    underlineThickness = double(face->underline_thickness) * scale;
    faceAscender = double(face->ascender) * scale;
    capHeight = double(os2->sCapHeight) * scale;
    unitsPerEm = double(face->units_per_EM) * scale;
    fullToReferenceRatio = h / reference;
    return true;
}

void KvTrueTypeFont::initAbove()
{
    above = 1000.0;
    if (isInvalid())
        return;
    const wchar_t letter = ftData->measureCharKind == 1 ? L'M' : L'A';
    if (!hasCharacter(letter))
        return;
    const KvTtfInfo* info = cached(letter);
    TbGeBoundBlock2d box;
    if (info != nullptr) {
        box = info->box;
    } else {
        TbGePoint2d advance;
        if (createOutlineAndDraw(letter, advance, box, KvTextProperties {}, false) != 0)
            return;
    }
    if (std::fabs(box.maxY()) > 0 && std::isfinite(box.maxY()))
        above = box.maxY();
}

bool KvTrueTypeFont::isInvalid() const
{
    return !ftData || ftData->face == nullptr;
}

unsigned KvTrueTypeFont::glyphIndex(wchar_t c) const
{
    const auto code = static_cast<FT_ULong>((uint32_t(c) + ftData->symbolOffset) & 0xFFFF);
    return FT_Get_Char_Index(ftData->face, code);
}

bool KvTrueTypeFont::hasCharacter(wchar_t c) const
{
    return !isInvalid() && glyphIndex(c) != 0;
}

int KvTrueTypeFont::getAvailableChars(std::vector<wchar_t>& out) const
{
    out.assign(65536, 0);
    int count = 0;
    if (!isInvalid()) {
        for (FT_ULong code = 0; code < 65536; ++code)
            if (FT_Get_Char_Index(ftData->face, code) != 0)
                out[size_t(count++)] = wchar_t(code);
    }
    out.resize(size_t(count));
    return count;
}

KvTtfInfo* KvTrueTypeFont::cached(wchar_t c) const
{
    if (!ftData)
        return nullptr;
    const auto it = ftData->glyphCache.find(c);
    return it != ftData->glyphCache.end() ? it->second.get() : nullptr;
}

void KvTrueTypeFont::AllBernstein(int n, double t, double* b)
{
    b[0] = 1.0;
    for (int j = 1; j <= n; ++j) {
        double carry = 0.0;
        for (int k = 0; k < j; ++k) {
            const double old = b[k];
            b[k] = (1.0 - t) * old + carry;
            carry = t * old;
        }
        b[j] = carry;
    }
}

void KvTrueTypeFont::PointOnBez(const KVPOINT* points, int n, double t, KVPOINT* out)
{
    double b[50];
    n = std::clamp(n, 0, 49);
    AllBernstein(n, t, b);
    out->x = 0.0;
    out->y = 0.0;
    for (int k = 0; k <= n; ++k) {
        out->x += b[k] * points[k].x;
        out->y += b[k] * points[k].y;
    }
}

namespace {

// The right border of the slot's outline through a stroker of no radius, in a new outline (released by
// the caller with FT_Outline_Done); false when it cannot be had.
bool rightBorder(FT_Library library, FT_GlyphSlot slot, FT_Outline& out)
{
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    FT_Stroker stroker = nullptr;
    if (FT_Stroker_New(library, &stroker) != 0)
        return false;
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(slot, &glyph) != 0) {
        FT_Stroker_Done(stroker);
        return false;
    }
    FT_Glyph_Stroke(&glyph, stroker, 1);
    FT_UInt points = 0;
    FT_UInt contours = 0;
    bool ok = FT_Stroker_GetBorderCounts(stroker, FT_STROKER_BORDER_RIGHT, &points, &contours) == 0;
    if (ok) {
        ok = FT_Outline_New(library, points, FT_Int(contours), &out) == 0;
        if (ok) {
            out.n_points = 0;
            out.n_contours = 0;
            FT_Stroker_ExportBorder(stroker, FT_STROKER_BORDER_RIGHT, &out);
        }
    }
    FT_Stroker_Done(stroker);
    FT_Done_Glyph(glyph);
    return ok;
}

// The glyph's contours as closed copies starting at a vertex, each point with its tag.
std::vector<std::vector<KVPOINT>> closedContours(const FT_Outline& outline)
{
    std::vector<std::vector<KVPOINT>> contours;
    int first = 0;
    for (int c = 0; c < outline.n_contours; ++c) {
        const int last = outline.contours[c];
        if (last < first || last >= outline.n_points)
            break;
        const int n = last - first + 1;
        if (n > 2) {
            int start = 0;
            while (start < n && (outline.tags[first + start] & 3) == 0)
                ++start;
            if (start == n)
                start = 0;
            std::vector<KVPOINT> copy;
            copy.reserve(size_t(n) + 1);
            for (int k = 0; k < n; ++k) {
                const int i = first + (start + k) % n;
                copy.push_back({ double(outline.points[i].x), double(outline.points[i].y), int32_t(outline.tags[i]) });
            }
            if (copy.back().x != copy.front().x || copy.back().y != copy.front().y)
                copy.push_back(copy.front());
            contours.push_back(std::move(copy));
        }
        first = last + 1;
    }
    return contours;
}

// Loads the glyph of c (no-break space and tab without glyphs of their own as space) and its right
// border; sets info's advance, and for a glyph without contours its box and hasOutline. False when the
// border cannot be had; empty when the glyph has no contours (the outline is then released).
// The glyph index of c, no-break space and tab without glyphs of their own taken as space (c then
// becomes space).
FT_UInt glyphIndexOf(const KvFTData* data, wchar_t& c)
{
    FT_UInt index = FT_Get_Char_Index(data->face, (uint32_t(c) + data->symbolOffset) & 0xFFFF);
    if (index == 0 && (c == 0xA0 || c == 9)) {
        c = 0x20;
        index = FT_Get_Char_Index(data->face, (0x20 + data->symbolOffset) & 0xFFFF);
    }
    return index;
}

bool loadGlyph(KvFTData* data, KvTtfInfo& info, wchar_t& c, FT_Outline& outline, bool& empty)
{
    info.box.set(1e50, 1e50, -1e50, -1e50);
    FT_Face face = data->face;
    const FT_UInt index = glyphIndexOf(data, c);
    FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP);
    FT_GlyphSlot slot = face->glyph;
    if (!rightBorder(data->library, slot, outline))
        return false;
    info.advance = TbGePoint2d(double(slot->advance.x) * data->scale, double(slot->advance.y) * data->scale);
    empty = outline.n_contours <= 0;
    if (empty) {
        FT_Outline_Done(data->library, &outline);
        info.box.set(0.0, 0.0, info.advance.x, info.advance.y);
        info.hasOutline = false;
    }
    return true;
}

// From the loaded glyph's font units into output units: scaled, and turned a quarter about the metrics
// box's centre first for a character above U+245F of vertical text. The metrics box placed the same way
// into box.
TbGeMatrix2d placement(const KvFTData* data, wchar_t c, TbGeBoundBlock2d& box)
{
    const FT_Glyph_Metrics& metrics = data->face->glyph->metrics;
    const TbGePoint2d boxMin(double(metrics.horiBearingX), double(metrics.horiBearingY - metrics.height));
    const TbGePoint2d boxMax(double(metrics.horiBearingX + metrics.width), double(metrics.horiBearingY));
    TbGeMatrix2d transform = TbGeMatrix2d::scaling(data->scale);
    if (data->vertical && c > 0x245F) {
        const TbGePoint2d centre((boxMin.x + boxMax.x) / 2, (boxMin.y + boxMax.y) / 2);
        transform = transform * TbGeMatrix2d::rotation(std::numbers::pi / 2, centre);
    }
    const TbGePoint2d a = transform * boxMin;
    const TbGePoint2d b = transform * boxMax;
    box.set(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    return transform;
}

// Places the points into output units and sets the box to the placed metrics box.
void placeOutline(const KvFTData* data, wchar_t c, TbArray<TbGePoint3d>& points, TbGeBoundBlock2d& box)
{
    const TbGeMatrix2d transform = placement(data, c, box);
    for (int i = 0; i < points.length(); ++i) {
        TbGePoint3d& p = points[i];
        const TbGePoint2d q = transform * TbGePoint2d(p.x, p.y);
        p.x = q.x;
        p.y = q.y;
    }
}

// On-curve points this many font units apart in one contour make a contour that the outline's zero-width
// stroke keeps (the stroke drops only contours whose points lie within a unit or two of each other).
constexpr FT_Pos kKeptContourSpan = 64;

// Whether the stroked outline certainly keeps a contour of the glyph's own outline: a contour of
// second-order curves and lines whose on-curve points span kKeptContourSpan units or more.
bool keepsAContour(const FT_Outline& outline)
{
    int first = 0;
    for (int c = 0; c < outline.n_contours; ++c) {
        const int last = outline.contours[c];
        if (last < first || last >= outline.n_points)
            return false;
        FT_Pos minX = LONG_MAX, minY = LONG_MAX, maxX = LONG_MIN, maxY = LONG_MIN;
        bool cubic = false;
        for (int i = first; i <= last; ++i) {
            const int tag = outline.tags[i] & 3;
            if (tag == FT_CURVE_TAG_CUBIC)
                cubic = true;
            if (tag != FT_CURVE_TAG_ON)
                continue;
            minX = std::min(minX, outline.points[i].x);
            maxX = std::max(maxX, outline.points[i].x);
            minY = std::min(minY, outline.points[i].y);
            maxY = std::max(maxY, outline.points[i].y);
        }
        if (cubic)
            return false;
        if (minX <= maxX && (maxX - minX >= kKeptContourSpan || maxY - minY >= kKeptContourSpan))
            return true;
        first = last + 1;
    }
    return false;
}

} // namespace

bool KvTrueTypeFont::createPpgForGlyph(KvFTData* data, KvTtfInfo& info, wchar_t c)
{
    FT_Outline outline {};
    bool empty = false;
    if (!loadGlyph(data, info, c, outline, empty))
        return false;
    if (empty)
        return true;

    info.outline.points = TbArray<TbGePoint3d>(0, 30);
    info.outline.counts = TbArray<int>(0, 3);
    const auto contours = closedContours(outline);
    FT_Outline_Done(data->library, &outline);
    for (const std::vector<KVPOINT>& copy : contours) {
        const int m = int(copy.size());
        info.outline.counts.append(0);
        int& count = info.outline.counts[info.outline.counts.length() - 1];
        auto add = [&](double x, double y) {
            info.outline.points.append(TbGePoint3d(x + kOutlineShift, y, 0.0));
            ++count;
        };
        for (int i = 0; i < m;) {
            if (i == m - 1 || isControl(copy[size_t(i)].tag) || !isControl(copy[size_t(i + 1)].tag)) {
                add(copy[size_t(i)].x, copy[size_t(i)].y);
                ++i;
                continue;
            }
            // A vertex followed by second-order control points up to the next vertex (or the last point).
            int end = i + 1;
            while (end < m - 1 && isControl(copy[size_t(end)].tag))
                ++end;
            // Each piece of curve is drawn through five points along it.
            const auto addSamples = [&](const std::vector<KVPOINT>& curve) {
                for (const double t : { 0.0, 0.25, 0.5, 0.75, 1.0 }) {
                    KVPOINT p;
                    PointOnBez(curve.data(), int(curve.size()) - 1, t, &p);
                    add(p.x, p.y);
                }
            };
            // Runs longer than one curve takes are split at implied midpoints.
            std::vector<KVPOINT> curve { copy[size_t(i)] };
            for (int k = i + 1; k <= end; ++k) {
                const bool lastOfRun = k == end;
                if (!lastOfRun && int(curve.size()) - 1 == kMaxControlRun) {
                    const KVPOINT& a = curve.back();
                    const KVPOINT& b = copy[size_t(k)];
                    curve.push_back({ (a.x + b.x) / 2, (a.y + b.y) / 2, 1 });
                    addSamples(curve);
                    curve = { curve.back() };
                }
                curve.push_back(copy[size_t(k)]);
            }
            addSamples(curve);
            i = end; // the end vertex is appended again by the next step
        }
    }

    placeOutline(data, c, info.outline.points, info.box);
    return true;
}

bool KvTrueTypeFont::measureGlyph(KvFTData* data, KvTtfInfo& info, wchar_t c)
{
    // A synthesized italic takes its box from the slanted outline, other outlines than TrueType ones from
    // the cut outline; a glyph whose stroke might lose every contour measures as one without contours.
    if (isNotTrueTypeFormat || synthesizeItalic)
        return false;
    const FT_UInt index = glyphIndexOf(data, c);
    if (FT_Load_Glyph(data->face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0)
        return false;
    const FT_GlyphSlot slot = data->face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || !keepsAContour(slot->outline))
        return false;
    info.advance = TbGePoint2d(double(slot->advance.x) * data->scale, double(slot->advance.y) * data->scale);
    placement(data, c, info.box);
    info.hasOutline = true;
    info.outlineBuilt = false;
    return true;
}

void KvTrueTypeFont::buildOutline(KvTtfInfo& info, wchar_t c)
{
    KvTtfInfo built;
    info.outlineBuilt = true;
    if (!createPpgForGlyph(ftData.get(), built, c)) {
        info.hasOutline = false;
        return;
    }
    info.outline = std::move(built.outline);
    info.hasOutline = built.hasOutline;
}

bool KvTrueTypeFont::createPpgForSmoothGlyph(KvFTData* data, KvTtfInfo& info, wchar_t c)
{
    FT_Outline outline {};
    bool empty = false;
    if (!loadGlyph(data, info, c, outline, empty))
        return false;
    if (empty)
        return true;
    KvPolyCurve& curve = info.smoothOutline;
    int first = 0;
    for (int ci = 0; ci < outline.n_contours; ++ci) {
        const int last = outline.contours[ci];
        if (last < first || last >= outline.n_points)
            break;
        const int n = last - first + 1;
        int start = 0;
        while (start < n && (outline.tags[first + start] & 3) != 1)
            ++start;
        if (start == n)
            start = 0;
        curve.counts.append(0);
        int& count = curve.counts[curve.counts.length() - 1];
        auto add = [&](double x, double y) {
            curve.points.append(TbGePoint3d(x + kOutlineShift, y, 0.0));
            ++count;
        };
        auto pointAt = [&](int k) { return outline.points[first + (start + k) % n]; };
        auto tagAt = [&](int k) { return outline.tags[first + (start + k) % n]; };
        add(double(pointAt(0).x), double(pointAt(0).y));
        for (int k = 1; k < n; ++k) {
            const FT_Vector p = pointAt(k);
            if (isControl(tagAt(k)) && k < n - 1) {
                curve.curveStarts.append(curve.points.length() - 1);
                add(double(p.x), double(p.y));
                if (isControl(tagAt(k + 1))) {
                    const FT_Vector q = pointAt(k + 1);
                    add((double(p.x) + double(q.x)) / 2, (double(p.y) + double(q.y)) / 2);
                }
                continue;
            }
            const TbGePoint3d& lastPoint = curve.points[curve.points.length() - 1];
            if (std::fabs(lastPoint.x - (double(p.x) + kOutlineShift)) > 1e-10
                || std::fabs(lastPoint.y - double(p.y)) > 1e-10)
                add(double(p.x), double(p.y));
        }
        first = last + 1;
    }
    FT_Outline_Done(data->library, &outline);
    placeOutline(data, c, curve.points, info.box);
    return true;
}

int KvTrueTypeFont::createOutlineAndDraw(
    wchar_t c, TbGePoint2d& advance, TbGeBoundBlock2d& box, KvTextProperties, bool)
{
    if (isInvalid())
        return 5;
    auto info = std::make_unique<KvTtfInfo>();
    if (measureGlyph(ftData.get(), *info, c)) {
        advance = info->advance;
        box = info->box;
        ftData->glyphCache[c] = std::move(info);
        return 0;
    }
    if (!createPpgForGlyph(ftData.get(), *info, c))
        return 4;
    // Text measuring asks for many glyphs' boxes and never for their triangles, which cost far more
    // than the outline: a TrueType outline's box is final once it is slanted, so its fill waits for the
    // first request of the triangles. Other outlines take their box from the cut outline and are filled
    // at once.
    if (isNotTrueTypeFormat)
        processContour(info.get());
    else if (hasContoursToFill(*info))
        slantOutline(info.get());
    advance = info->advance;
    box = info->box;
    ftData->glyphCache[c] = std::move(info);
    return 0;
}

KvTtfInfo* KvTrueTypeFont::glyph(wchar_t c)
{
    if (KvTtfInfo* info = cached(c))
        return info;
    TbGePoint2d advance;
    TbGeBoundBlock2d box;
    if (createOutlineAndDraw(c, advance, box, KvTextProperties {}, false) != 0)
        return nullptr;
    return cached(c);
}

int KvTrueTypeFont::getMetrics(wchar_t c, Kv::stuTrueTypeOutline& out)
{
    if (isInvalid())
        return 5;
    const KvTtfInfo* info = glyph(c);
    if (info == nullptr)
        return 1;
    out.box = &info->box;
    out.advance = &info->advance;
    return 0;
}

int KvTrueTypeFont::getFillTriangle(wchar_t c, Kv::stuTrueTypeOutline& out)
{
    if (isInvalid())
        return 5;
    KvTtfInfo* info = glyph(c);
    if (info == nullptr)
        return 1;
    if (!info->outlineBuilt)
        buildOutline(*info, c);
    if (!info->filled)
        fillContours(info);
    out.faces = &info->faces;
    out.vertices = &info->outline.points;
    out.box = &info->box;
    out.advance = &info->advance;
    return 0;
}

int KvTrueTypeFont::getBBox(wchar_t c, TbGeBoundBlock2d& box, TbGePoint2d& advance, bool)
{
    if (isInvalid())
        return 5;
    if (const KvTtfInfo* info = cached(c)) {
        box = info->box;
        advance = info->advance;
        return 0;
    }
    return createOutlineAndDraw(c, advance, box, KvTextProperties {}, false);
}

bool KvTrueTypeFont::FetchOpen(const KvStringA&, unsigned int, const std::function<void(bool)>& done)
{
    if (done)
        done(true);
    return true;
}

void KvTrueTypeFont::FreeGlyphs()
{
    if (ftData)
        ftData->FreeGlyphs();
}

} // namespace KvTTF
