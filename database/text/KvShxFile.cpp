/*
 * Opens a compiled shape font and builds an index from character or shape number to the length and
 * file position of its definition; the definitions themselves are not decoded here. Open hands a
 * fresh file to OpenImp, which tells the format from the header (or, for one linetype file, from
 * the name), sets the metrics, applies corrections by font name and then lets the reader for that
 * format fill the index. The order matters: the readers rely on the format found, and the lead
 * byte ranges are read from where the header text scan stopped. The lookups at the end answer from
 * the tables filled during opening and do not touch the file.
 */
#include "database/text/KvShxFile.h"

#include "database/text/KvShxFontTable.h"
#include "foundation/KvFile.h"
#include "foundation/KvT.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string_view>

namespace {

// Header checks read at most this many bytes of font information.
constexpr unsigned kReadBufferBytes = 4096;

// A short read counts as failure, so callers never use a partly filled buffer as a complete
// record.
bool readBytes(KvFile* file, void* buffer, unsigned count)
{
    return file->Read(buffer, count) == count;
}

// Seek takes a long, which has 32 bits on some platforms; larger positions are refused before the
// cast could change them.
bool seekTo(KvFile* file, uint64_t position)
{
    if (position > uint64_t(INT32_MAX))
        return false;
    return file->Seek(long(position), KvFile::begin) == long(position);
}

// Assembles the value from single bytes, low byte first, so neither the host's byte order nor
// alignment matters: 0x34 0x12 gives 0x1234.
uint16_t u16(const uint8_t* bytes)
{
    return uint16_t(bytes[0] | (bytes[1] << 8));
}

// Values from 0x8000 up turn negative (0xFFFF gives -1), which lets the header checks reject them
// with a plain test against zero or one.
int16_t i16(const uint8_t* bytes)
{
    return int16_t(u16(bytes));
}

uint32_t u32(const uint8_t* bytes)
{
    return uint32_t(u16(bytes)) | (uint32_t(u16(bytes + 2)) << 16);
}

KvStringA lowerAscii(KvStringA text)
{
    // The cast is needed because tolower is undefined for negative values other than EOF, and char
    // may be signed.
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

KvStringA upperAscii(KvStringA text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The three bytes after the zero-ended name that starts at offset, searched in at most limit bytes that
// could be read there: above, below and modes.
bool readFontInformation(KvFile* file, uint64_t offset, unsigned limit, uint8_t values[3])
{
    std::array<uint8_t, kReadBufferBytes> buffer;
    if (!seekTo(file, offset))
        return false;
    const unsigned got = file->Read(buffer.data(), std::min<unsigned>(limit, kReadBufferBytes));
    const uint8_t* begin = buffer.data();
    const uint8_t* end = begin + got;
    const uint8_t* zero = std::find(begin, end, uint8_t(0));
    // The zero and the three bytes behind it make four. When no zero is found, zero equals end,
    // the difference is 0 and the same test fails.
    if (end - zero < 4)
        return false;
    std::memcpy(values, zero + 1, 3);
    return true;
}

// The linetype-shape file's fixed index: the definitions of its shapes lie at these positions.
struct LinetypeShape {
    const char* name;
    uint16_t number;
    uint16_t length;
    uint32_t offset;
};
// Each offset lies just behind the shape's zero-ended name: TRACK1 ends at 60 + 6 = 66, and four
// bytes for ZIG and its zero lead to 70. Changing one length or name therefore shifts the rows
// after it.
constexpr LinetypeShape kLinetypeShapes[] = {
    { "TRACK1", 130, 6, 60 },
    { "ZIG", 131, 3, 70 },
    { "BOX", 132, 6, 77 },
    { "CIRC1", 133, 4, 89 },
    { "BAT", 134, 6, 97 },
    { "AMZIGZAG", 135, 14, 112 },
};

// Shape names end at this length: a longer one ends the name pass.
constexpr size_t kMaxShapeName = 253;
// Shape files with more entries get no shape names.
constexpr int kMaxNamedShapes = 300;

} // namespace

KvShxFile::KvShxFile(int page)
    : codePage(page)
{
}

KvShxFile::~KvShxFile()
{
    Close();
}

bool KvShxFile::Open(const KvStringA& path)
{
    Close();
    // Close leaves the symbol names alone, so they are cleared here; otherwise names of the
    // previous font would still resolve.
    symbolNames.clear();
    auto opened = std::make_unique<KvFile>();
    if (!opened->Open(path.c_str(), 0x8000))
        return false;
    return OpenImp(opened.release(), path);
}

bool KvShxFile::OpenImp(KvFile* opened, const KvStringA& path)
{
    // Close destroys the held file, so it must not run when the caller passes that same file.
    // Otherwise this object owns opened from here on, also when a later step fails; the caller
    // must not delete it.
    if (file.get() != opened) {
        Close();
        file.reset(opened);
    }
    leadByteRanges.clear();
    headerFlags = 0;
    if (!opened)
        return false;

    // The lowered name is the key for the linetype test, the font table and the fixes, so the
    // letter case of the path does not matter.
    const KvStringA name = lowerAscii(KvT::AnalyzeFileName(path, true));
    int rangeCount = 0;
    if (name == "ltypeshp.shx") {
        format = kShxLinetypeShape;
        language = kShxSingleByte;
        version = kShxLinetypeShapeVersion;
        height = 50.0;
        below = 0.0;
    } else {
        seekTo(opened, 0);
        if (!GetFormatLanguage(opened, format, language, version, height, below, &rangeCount)) {
            opened->Close();
            return false;
        }
    }

    // Leaves the read position behind the header text, where readBigFontHeaderInfo continues
    // without a seek. No other read may come between the two calls.
    headerFlags = readFontFlags(opened);
    if (headerFlags == 1)
        readBigFontHeaderInfo(opened, rangeCount);

    double value = 0.0;
    // A height from the table wins over the one in the header.
    if (KvShxFontTable::Height(name, value))
        height = value;
    // The value -1.0 marks a font without a fixed advance.
    fixedAdvance = KvShxFontTable::FixedAdvance(name, value) ? value : -1.0;
    applyFontFixes(name);
    spaceWidth = KvShxFontTable::SpaceWidth(name, value) ? value : 0.5;
    fileName = name;

    bool indexed = false;
    switch (format) {
    case kShxShape:
        indexed = DealShapeFile(opened, indexMap, symbolNames);
        break;
    case kShxUnifont:
        indexed = DealUnifontFile(opened, indexMap);
        break;
    case kShxLinetypeShape:
        indexed = DealLtypeShpFile(opened, indexMap, symbolNames);
        // finish follows the last add on this path too, because the early return skips the common
        // call below.
        indexMap.finish();
        return indexed;
    case kShxBigfont:
        indexed = DealBigfontFile(opened, indexMap);
        break;
    }
    indexMap.finish();
    if (!indexed) {
        // A font that failed to open has no characters.
        indexMap.clear();
        opened->Close();
    }
    return indexed;
}

void KvShxFile::Close()
{
    // The cache holds plain structs with raw polyline pointers, so the glyphs go through
    // FrreShxData before the map drops them. Metrics, symbol names and lead byte ranges keep their
    // values.
    file.reset();
    indexMap.clear();
    for (const auto& [code, glyph] : glyphCache)
        FrreShxData(glyph);
    glyphCache.clear();
}

// Tries the formats in turn. Only the shapes check compares header text; the other two judge by
// whether the numbers are plausible, so the order decides for a file that would pass more than
// one. version is meaningful only when the result is true, since the first check writes it before
// testing anything.
bool KvShxFile::GetFormatLanguage(KvFile* file, ShxFileFormat& format, ShxFileLanguage& language,
    ShxFileVersion& version, double& height, double& below, int* rangeCount)
{
    if (rangeCount)
        *rangeCount = 0;
    if (CheckEShape(file, format, language, version, height, below))
        return true;
    seekTo(file, 0);
    if (CheckUnifont(file, format, language, height, below)) {
        version = kShxUnifontVersion;
        return true;
    }
    seekTo(file, 0);
    if (CheckBIGFONT(file, format, language, height, below, rangeCount)) {
        version = kShxBigfontVersion;
        return true;
    }
    return false;
}

bool KvShxFile::CheckEShape(KvFile* file, ShxFileFormat& format, ShxFileLanguage& language,
    ShxFileVersion& version, double& height, double& below)
{
    // Header text "AutoCAD-86 shapes 1." and the version character, CR LF 0x1A, the lowest and highest
    // shape numbers, the entry count at 28, the entries from 30, then the definitions.
    version = kShxShapes10;
    uint8_t head[30];
    if (!seekTo(file, 0) || !readBytes(file, head, sizeof head))
        return false;
    if (std::memcmp(head, "AutoCAD-86 shapes 1.", 20) != 0 || (head[20] != '0' && head[20] != '1'))
        return false;
    if (head[20] == '1')
        version = kShxShapes11;
    // The count includes entry 0. With 96 entries the definitions start at 30 + 4 * 96 = 414.
    const int16_t count = i16(head + 28);
    if (count <= 0)
        return false;
    // The first definition is the font information.
    uint8_t info[3];
    if (!readFontInformation(file, 30 + 4 * uint64_t(count), kReadBufferBytes, info))
        return false;
    // The larger byte becomes the height and the smaller the depth below, whichever comes first in
    // the file: 2 and 6 give the same result as 6 and 2. Two zeros are refused, so the height is
    // at least 1.
    const uint8_t larger = std::max(info[0], info[1]);
    if (larger == 0)
        return false;
    format = kShxShape;
    language = kShxSingleByte;
    height = larger;
    below = std::min(info[0], info[1]);
    return true;
}

bool KvShxFile::CheckUnifont(
    KvFile* file, ShxFileFormat& format, ShxFileLanguage& language, double& height, double& below)
{
    // 25 bytes of header text, the 32-bit entry count, the length of the font information and the font
    // information: name, above, below, modes.
    uint8_t head[31];
    if (!seekTo(file, 0) || !readBytes(file, head, sizeof head))
        return false;
    // The 32-bit count is tested in halves: the low one must lie in 1 to 32767 and the high one
    // must be zero.
    if (i16(head + 25) <= 0 || u16(head + 27) != 0)
        return false;
    uint8_t info[3];
    if (!readFontInformation(file, 31, u16(head + 29), info))
        return false;
    const uint8_t above = info[0];
    // Here the two bytes are not swapped as in the other checks: above must be nonzero and at
    // least as large as below.
    if (info[2] > 2 || above == 0 || above < info[1])
        return false;
    format = kShxUnifont;
    language = kShxSingleByte;
    height = above;
    below = info[1];
    return true;
}

bool KvShxFile::CheckBIGFONT(KvFile* file, ShxFileFormat& format, ShxFileLanguage& language, double& height,
    double& below, int* rangeCount)
{
    // 25 bytes of header text, an unused value, the entry count, the range count (1 to 20) and the
    // ranges, then 8-byte entries; entry 0 (code 0) points at the font information.
    uint8_t head[31];
    if (!seekTo(file, 0) || !readBytes(file, head, sizeof head))
        return false;
    // The bound also fixes where entry 0 is sought: two ranges put it at 31 + 4 * 2 = 39.
    const int16_t ranges = i16(head + 29);
    if (ranges < 1 || ranges > 20)
        return false;
    uint8_t entry[kStuShxIndexLen];
    if (!seekTo(file, 31 + 4 * uint64_t(ranges)) || !readBytes(file, entry, sizeof entry))
        return false;
    const uint32_t offset = u32(entry + 4);
    if (u16(entry) != 0 || offset == 0)
        return false;
    uint8_t info[3];
    if (!readFontInformation(file, offset, kReadBufferBytes, info))
        return false;
    const uint8_t larger = std::max(info[0], info[1]);
    if (larger == 0)
        return false;
    format = kShxBigfont;
    language = kShxDoubleByte;
    height = larger;
    below = std::min(info[0], info[1]);
    // Written only on success; GetFormatLanguage has already set it to zero for the other
    // outcomes.
    if (rangeCount)
        *rangeCount = ranges;
    return true;
}

// Reads up to and including the 0x1A that ends the header text, at most 40 bytes, and derives the
// flags from the words in it. A bigfont text of 22 characters plus CR LF 0x1A leaves the position
// at 25, where the binary header begins.
int KvShxFile::readFontFlags(KvFile* file)
{
    constexpr unsigned kHeaderTextBytes = 40;
    uint8_t text[kHeaderTextBytes];
    seekTo(file, 0);
    unsigned got = file->Read(text, 23);
    if (got == 23 && text[22] != 0x1A) {
        while (got < kHeaderTextBytes && readBytes(file, text + got, 1)) {
            if (text[got++] == 0x1A)
                break;
        }
    }
    const std::string_view header(reinterpret_cast<const char*>(text), got);
    // The specific texts must be tested before the bare version numbers: "unifont 1.0" also
    // contains "1.0" and would otherwise yield 4 instead of 2.
    if (header.find("bigfont") != std::string_view::npos)
        return 1;
    if (header.find("unifont 1.0") != std::string_view::npos)
        return 2;
    if (header.find("shapes 1.1") != std::string_view::npos)
        return 264;
    if (header.find("1.0") != std::string_view::npos)
        return 4;
    if (header.find("1.1") != std::string_view::npos)
        return 8;
    return 0;
}

void KvShxFile::readBigFontHeaderInfo(KvFile* file, int rangeCount)
{
    // Two 16-bit values, then the range count the header check read and bounded already.
    uint8_t head[6];
    if (!readBytes(file, head, sizeof head))
        return;
    // A short read ends the list but keeps the ranges read so far.
    for (int i = 0; i < rangeCount; ++i) {
        uint8_t range[4];
        if (!readBytes(file, range, sizeof range))
            return;
        leadByteRanges.emplace_back(i16(range), i16(range + 2));
    }
}

// Works in two passes. The first indexes entries 1 and up from the entry table; the second, for
// small files only, reads the table again together with the definitions to collect names. A
// failure in the second pass keeps what is indexed. The fallback height of 1.0 replaces the values
// from both header and font table, because this runs after them.
bool KvShxFile::DealShapeFile(
    KvFile* file, KvShxIndex& index, std::map<KvStringA, uint16_t>& names)
{
    uint8_t head[6];
    if (!seekTo(file, 28) || !readBytes(file, head, sizeof head))
        return false;
    const int count = i16(head);
    // Without font information in entry 0, the characters are one unit high.
    if (u16(head + 2) != 0)
        height = 1.0;

    index.clear();
    const uint64_t definitions = 30 + 4 * uint64_t(std::max(count, 0));
    // The table stores lengths but no positions; definitions lie back to back, so positions are
    // running sums. With three entries and a first length of 20, the definitions start at 42 and
    // entry 1 at 62. The six bytes just read end at 34, exactly where entry 1 of the table begins.
    uint64_t offset = definitions + u16(head + 4);
    for (int i = 1; i < count; ++i) {
        uint8_t entry[4];
        if (!readBytes(file, entry, sizeof entry))
            return false;
        const uint16_t number = u16(entry);
        const uint16_t length = u16(entry + 2);
        index.add(stuShxIndex { number, length, uint32_t(offset) });
        offset += length;
    }

    if (count >= 1 && count <= kMaxNamedShapes) {
        // The name pass walks the definitions and indexes the shapes the first pass left out (entry 0
        // when it is a shape, not the font information).
        std::vector<std::pair<uint16_t, uint16_t>> entries;
        if (!seekTo(file, 30))
            return !index.empty();
        for (int i = 0; i < count; ++i) {
            uint8_t entry[4];
            // A length of 1 or less, or one from 0x8000 up, which reads as negative, ends the name
            // pass.
            if (!readBytes(file, entry, sizeof entry) || i16(entry + 2) <= 1)
                return !index.empty();
            entries.emplace_back(u16(entry), u16(entry + 2));
        }
        // The definitions are read at once, as far as the file holds them: each starts with its name.
        uint64_t total = 0;
        for (const auto& entry : entries)
            total += entry.second;
        const long fileLength = file->GetLength();
        // Capping the sum by what the file holds keeps wrong lengths from causing a large
        // allocation.
        const uint64_t there = fileLength > long(definitions) ? uint64_t(fileLength) - definitions : 0;
        std::vector<uint8_t> body(size_t(std::min(total, there)));
        const unsigned got = !body.empty() && seekTo(file, definitions) ? file->Read(body.data(), unsigned(body.size())) : 0;
        body.resize(got);
        uint64_t position = definitions;
        for (const auto& [number, length] : entries) {
            // Number 0 is skipped, yet position still advances past its definition. The other
            // numbers are added with the same length and position as in the first pass.
            if (number != 0) {
                index.add(stuShxIndex { number, length, uint32_t(position) });
                KvStringA name;
                for (uint64_t at = position - definitions; name.size() < length && at < body.size() && body[at] != 0;
                     ++at) {
                    name.push_back(char(body[at]));
                    // Tested after the append, so 252 characters is the longest name accepted. The
                    // shape is indexed already, but it and those behind it get no name.
                    if (name.size() >= kMaxShapeName)
                        return !index.empty();
                }
                // emplace keeps the first number when a name repeats. Upper case matches the
                // lookup in GetQwmFormSymbolName.
                names.emplace(upperAscii(name), number);
            }
            position += length;
        }
    }
    return !index.empty();
}

bool KvShxFile::DealUnifontFile(KvFile* file, KvShxIndex& index)
{
    uint8_t head[6];
    if (!seekTo(file, 25) || !readBytes(file, head, sizeof head))
        return false;
    index.clear();
    const uint16_t count = u16(head);
    if (count <= 1)
        return false;
    // There is no table here: each definition follows its own code and length, so the file is
    // walked entry by entry. Font information of 20 bytes puts the first entry at 51 and its
    // definition at 55; with length 10 the next entry is at 65.
    uint64_t position = 31 + uint64_t(u16(head + 4));
    for (int i = 1; i < count; ++i) {
        uint8_t entry[4];
        // The index stores 32-bit offsets, so a definition must start within that range. Failing
        // midway returns false, and OpenImp then clears the partial index.
        if (position + 4 > UINT32_MAX || !seekTo(file, position) || !readBytes(file, entry, sizeof entry))
            return false;
        const uint16_t code = u16(entry);
        const uint16_t length = u16(entry + 2);
        index.add(stuShxIndex { code, length, uint32_t(position + 4) });
        position += 4 + uint64_t(length);
    }
    return !index.empty();
}

bool KvShxFile::DealBigfontFile(KvFile* file, KvShxIndex& index)
{
    uint8_t head[4];
    if (!seekTo(file, 27) || !readBytes(file, head, sizeof head))
        return false;
    index.clear();
    const int count = u16(head);
    const int ranges = i16(head + 2);
    // Entry 0, the font information, is not a character. The other entries are read at once, as many
    // whole ones as the file holds.
    const uint64_t start = 31 + 4 * uint64_t(ranges) + kStuShxIndexLen;
    if (ranges < 1 || ranges > 20 || !seekTo(file, start))
        return false;
    // Unlike the unifont walk, a truncated table is accepted: the entries that are there get
    // indexed.
    const long fileLength = file->GetLength();
    const uint64_t wanted = uint64_t(std::max(count - 1, 0)) * kStuShxIndexLen;
    const uint64_t there = fileLength > long(start) ? uint64_t(fileLength) - start : 0;
    const unsigned bytes = unsigned(std::min(wanted, there));
    const std::unique_ptr<uint8_t[]> entries(new uint8_t[std::max(bytes, 1u)]);
    const unsigned got = bytes == 0 ? 0 : file->Read(entries.get(), bytes);
    index.reserve(got / kStuShxIndexLen);
    // The condition admits whole entries only; leftover bytes at the end are ignored.
    for (unsigned at = 0; at + kStuShxIndexLen <= got; at += kStuShxIndexLen) {
        const uint8_t* entry = entries.get() + at;
        const uint16_t code = u16(entry);
        const uint16_t length = u16(entry + 2);
        const uint32_t offset = u32(entry + 4);
        // Offset 0 is the header text, so no definition can lie there.
        if (offset != 0 && length <= 4096)
            index.add(stuShxIndex { code, length, offset });
    }
    return !index.empty();
}

// Fills the index from the fixed table without reading the file, and without clearing the index
// first as the other readers do.
bool KvShxFile::DealLtypeShpFile(KvFile*, KvShxIndex& index, std::map<KvStringA, uint16_t>& names)
{
    for (const LinetypeShape& shape : kLinetypeShapes) {
        index.add(stuShxIndex { shape.number, shape.length, shape.offset });
        names.emplace(shape.name, shape.number);
    }
    return true;
}

void KvShxFile::applyFontFixes(const KvStringA& name)
{
    // Codes that draw nothing and begin (matrix T(0, rise)·S(factor)) or end (its inverse) raised,
    // reduced text.
    struct Pair {
        uint16_t begin;
        uint16_t end;
        double rise;
        double factor;
        // Whether GetScale reports the factor as well. Without it the matrix still shrinks the
        // text, but GetScale stays at 1.0.
        bool scales;
    };
    static constexpr Pair kRaised { 140, 141, 30.0, 0.4, true };
    static constexpr Pair kLtFontHigh { 130, 131, 24.0, 0.4, false };
    static constexpr Pair kLtFontLow { 132, 133, 6.0, 0.5, false };
    static constexpr Pair kYjk { 142, 143, 6.0, 0.5, false };
    static constexpr Pair kBrace { '{', '}', 38.4, 0.4, false };
    static constexpr Pair kBracket { '[', ']', 1.2, 0.5, false };

    std::vector<Pair> pairs;
    if (name == "txt.shx" || name == "tssdeng.shx" || name == "gs_txt.shx" || name == "xzt.shx")
        pairs = { kRaised };
    else if (name == "ltfont_e.shx")
        pairs = { kLtFontHigh, kLtFontLow };
    else if (name == "yjkeng.shx")
        pairs = { kYjk };
    else if (name == "romant1_s.shx")
        pairs = { kBrace, kBracket };

    for (const Pair& pair : pairs) {
        const TbGeMatrix2d matrix = TbGeMatrix2d::translation(TbGeVector2d(0.0, pair.rise))
            * TbGeMatrix2d::scaling(pair.factor);
        charMatrices[pair.begin] = matrix;
        charMatrices[pair.end] = matrix.inverse();
        // The closing code gets the reciprocal, so a begin and end pair cancels out: 0.4 * 2.5 =
        // 1.
        if (pair.scales) {
            charScales[pair.begin] = pair.factor;
            charScales[pair.end] = 1.0 / pair.factor;
        }
        for (uint16_t code : { pair.begin, pair.end }) {
            // The empty polyline gives the code a cached glyph that draws nothing. An existing
            // entry is kept, since overwriting it would lose its polyline pointer; Close passes
            // the new one to FrreShxData.
            if (glyphCache.count(code) == 0)
                glyphCache[code] = stuShxData { 1e-5, 12.0, 1e-5, 0.0, 0.0, new stuShxPline() };
        }
    }
}

bool KvShxFile::FetchOpen(const KvStringA&, KvShxFilesManage*, bool, bool, void (*)(int), unsigned)
{
    return false;
}

bool KvShxFile::FetchOpen_New(
    const KvStringA&, KvShxFilesManage*, bool, bool, unsigned, const std::function<void(bool)>& done)
{
    // Runs before the return, on the caller's thread. The test is needed because calling an empty
    // std::function throws.
    if (done)
        done(false);
    return false;
}

bool KvShxFile::isHaveQwm(unsigned short code) const
{
    // Asks the file's index, not the glyph cache, so codes that only applyFontFixes added do not
    // count.
    return indexMap.count(code) != 0;
}

bool KvShxFile::isValidLeadByte(unsigned short code) const
{
    // Both ends belong to the range. Fonts without the bigfont header text have no ranges, so the
    // answer is false for them.
    return std::any_of(leadByteRanges.begin(), leadByteRanges.end(),
        [code](const std::pair<int16_t, int16_t>& range) { return range.first <= code && code <= range.second; });
}

bool KvShxFile::GetQwmFormSymbolName(KvStringA name, unsigned short& number) const
{
    // An unknown name leaves number at 0, not at the caller's old value.
    number = 0;
    const auto found = symbolNames.find(upperAscii(std::move(name)));
    if (found == symbolNames.end())
        return false;
    number = found->second;
    return true;
}

TbGeMatrix2d KvShxFile::GetMat(unsigned short code) const
{
    const auto found = charMatrices.find(code);
    return found == charMatrices.end() ? TbGeMatrix2d() : found->second;
}

double KvShxFile::GetScale(unsigned short code) const
{
    // Codes without an entry get 1.0, which leaves the size unchanged.
    const auto found = charScales.find(code);
    return found == charScales.end() ? 1.0 : found->second;
}
