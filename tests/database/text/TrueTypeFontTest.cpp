#include "database/text/KvShxFilesManage.h"
#include "database/text/KvTrueTypeFont.h"
#include "database/text/KvTrueTypeFontManager.h"
#include "foundation/KernelData.h"
#include "foundation/KvFileMem.h"
#include "foundation/KvKernel.h"
#include "geometry/facade/KvExtents.h"
#include "geometry/facade/KvTDrawing.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using KvTTF::KvTrueTypeContent;
using KvTTF::KvTrueTypeFont;
using KvTTF::KvTrueTypeFontManager;

namespace {

fs::path fixture(const std::string& name)
{
    return fs::path(KV_TEST_DATA_DIR) / "fonts" / name;
}

const fs::path kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The generated WenQuanYi Micro Hei collection beside the test program.
fs::path collection()
{
    return fs::read_symlink("/proc/self/exe").parent_path() / "fonts" / "syadobe.otf";
}

int open(KvTrueTypeFont& font, const fs::path& path, const std::string& faceName = "", int letter = 0)
{
    KvTrueTypeContent content;
    content.faceName = faceName;
    content.measureCharKind = letter;
    return font.initialize(KvStringA(path.string().c_str()), content);
}

struct Outline {
    std::vector<TbGePoint3d> points;
    Kv::stuTrueTypeOutline raw;
};

Outline outlineOf(KvTrueTypeFont& font, wchar_t c)
{
    Outline o;
    EXPECT_EQ(font.getFillTriangle(c, o.raw), 0) << int(c);
    if (o.raw.vertices != nullptr)
        for (int i = 0; i < o.raw.vertices->length(); ++i)
            o.points.push_back((*o.raw.vertices)[i]);
    return o;
}

bool finite(const Outline& o)
{
    for (const TbGePoint3d& p : o.points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    return std::isfinite(o.raw.box->minX()) && std::isfinite(o.raw.box->maxY()) && std::isfinite(o.raw.advance->x);
}

} // namespace

TEST(TrueTypeFont, MeasuresTheFaceWithItsReferenceLetter)
{
    if (!fs::exists(kDejaVu))
        GTEST_SKIP() << "DejaVu Sans not installed";
    KvTrueTypeFont dejavu;
    ASSERT_EQ(open(dejavu, kDejaVu), 0);
    // The reference letter "A" of d font units comes out 1000 output units tall.
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    ASSERT_EQ(FT_New_Face(library, kDejaVu.c_str(), 0, &face), 0);
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    FT_Load_Glyph(face, FT_Get_Char_Index(face, 'A'), FT_LOAD_NO_SCALE);
    const double h = double(os2->usWinAscent) + os2->usWinDescent;
    const double k = std::trunc(h / double(face->glyph->metrics.horiBearingY) * 1000);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    EXPECT_EQ(dejavu.height, k);
    EXPECT_GT(dejavu.above, 999);
    EXPECT_LE(dejavu.above, 1000);
    EXPECT_FALSE(dejavu.isNotTrueTypeFormat);

    // A space: no contours, no triangles, its box the advance; no-break space and tab draw as space.
    const Outline space = outlineOf(dejavu, L' ');
    EXPECT_TRUE(space.points.empty());
    EXPECT_TRUE(space.raw.faces->empty());
    EXPECT_EQ(space.raw.box->minX(), 0);
    EXPECT_EQ(space.raw.box->maxX(), space.raw.advance->x);
    EXPECT_GT(space.raw.advance->x, 0);
    for (const wchar_t c : { wchar_t(0xA0), wchar_t(9) })
        EXPECT_EQ(outlineOf(dejavu, c).raw.advance->x, space.raw.advance->x);
}

TEST(TrueTypeFont, ReferenceLetterFormatAndSymbolArea)
{
    KvTrueTypeFont byA;
    KvTrueTypeFont byM;
    ASSERT_EQ(open(byA, fixture("shapes.ttf"), "", 0), 0);
    ASSERT_EQ(open(byM, fixture("shapes.ttf"), "", 1), 0);
    // "M" is twice as tall as "A": half the height, up to the truncation.
    EXPECT_NEAR(byM.height, byA.height / 2, 1);
    // "A" 700 units tall at the truncated scale (1428 / 1000).
    EXPECT_NEAR(byA.above, 700 * byA.ftData->scale, 1e-9);
    EXPECT_NEAR(byA.above, 1000, 1);

    KvTrueTypeFont cff;
    ASSERT_EQ(open(cff, fixture("cff.otf")), 0);
    EXPECT_TRUE(cff.isNotTrueTypeFormat);

    KvTrueTypeFont symbol;
    ASSERT_EQ(open(symbol, fixture("symbol.ttf")), 0);
    EXPECT_EQ(symbol.ftData->symbolOffset, 0xF000u);
    EXPECT_TRUE(symbol.hasCharacter(L'A'));
    const Outline a = outlineOf(symbol, L'A');
    EXPECT_FALSE(a.points.empty());
    EXPECT_NEAR(a.raw.box->maxY(), symbol.above, 1e-9);
}

TEST(TrueTypeFont, OutlinesAreShiftedFlattenedAndSplit)
{
    KvTrueTypeFont font;
    ASSERT_EQ(open(font, fixture("shapes.ttf")), 0);
    const double scale = font.ftData->scale;
    // The rectangle from x 100 to 300: only the shifted x values.
    for (const TbGePoint3d& p : outlineOf(font, L'R').points)
        EXPECT_TRUE(std::fabs(p.x - 110 * scale) < 1e-9 || std::fabs(p.x - 310 * scale) < 1e-9) << p.x;

    // On, off, on: the quadratic's samples at t = 0.25 and 0.5 are outline points.
    auto has = [&](const Outline& o, double x, double y) {
        for (const TbGePoint3d& p : o.points)
            if (std::fabs(p.x - x * scale) < 1e-9 && std::fabs(p.y - y * scale) < 1e-9)
                return true;
        return false;
    };
    const Outline q = outlineOf(font, L'q');
    EXPECT_TRUE(has(q, 110, 0) && has(q, 210, 150) && has(q, 310, 200) && has(q, 510, 0));
    // Two control points in a row make one curve of degree three: its middle at (300, 300).
    KvTTF::KVPOINT run[4] = { { 100, 0, 1 }, { 200, 400, 0 }, { 400, 400, 0 }, { 500, 0, 1 } };
    KvTTF::KVPOINT middle;
    KvTrueTypeFont::PointOnBez(run, 3, 0.5, &middle);
    EXPECT_NEAR(middle.x, 300, 1e-12);
    EXPECT_NEAR(middle.y, 300, 1e-12);
    EXPECT_FALSE(outlineOf(font, L'w').points.empty());

    // Sixty off-curve points in a row: built, every value finite.
    const Outline z = outlineOf(font, L'z');
    EXPECT_FALSE(z.points.empty());
    EXPECT_TRUE(finite(z));
}

// Measuring builds a glyph's outline but not its triangles; the triangles asked for later, the box and
// advance measured before and the outline points all match those of a glyph whose triangles came first
// (TrueType outlines plain and with synthesized italic, and PostScript outlines, filled at once).
TEST(TrueTypeFont, MeasuringLeavesTheFillForLaterWithTheSameResult)
{
    struct Case {
        const char* file;
        uint32_t flags;
        const wchar_t* characters;
    };
    const Case cases[] = {
        { "shapes.ttf", 0, L"ARqwz " },
        { "shapes.ttf", 0x1000000u, L"ARqwz " },
        { "cff.otf", 0, L"AM" },
    };
    for (const Case& test : cases) {
        for (const wchar_t* c = test.characters; *c != 0; ++c) {
            SCOPED_TRACE(std::string(test.file) + " flags " + std::to_string(test.flags) + " char " + char(*c));
            KvTrueTypeContent content;
            content.flags = test.flags;
            KvTrueTypeFont measured;
            KvTrueTypeFont drawn;
            ASSERT_EQ(measured.initialize(KvStringA(fixture(test.file).string().c_str()), content), 0);
            ASSERT_EQ(drawn.initialize(KvStringA(fixture(test.file).string().c_str()), content), 0);
            ASSERT_EQ(measured.synthesizeItalic, test.flags != 0);

            Kv::stuTrueTypeOutline metrics;
            ASSERT_EQ(measured.getMetrics(*c, metrics), 0);
            ASSERT_TRUE(metrics.box != nullptr && metrics.advance != nullptr);
            const TbGeBoundBlock2d box = *metrics.box;
            const TbGePoint2d advance = *metrics.advance;
            EXPECT_EQ(measured.ftData->glyphCache.at(*c)->filled, measured.isNotTrueTypeFormat);

            const Outline later = outlineOf(measured, *c);
            const Outline first = outlineOf(drawn, *c);
            EXPECT_TRUE(measured.ftData->glyphCache.at(*c)->filled);
            for (const Outline* o : { &later, &first }) {
                EXPECT_EQ(o->raw.box->minX(), box.minX());
                EXPECT_EQ(o->raw.box->minY(), box.minY());
                EXPECT_EQ(o->raw.box->maxX(), box.maxX());
                EXPECT_EQ(o->raw.box->maxY(), box.maxY());
                EXPECT_EQ(o->raw.advance->x, advance.x);
                EXPECT_EQ(o->raw.advance->y, advance.y);
            }
            EXPECT_EQ(*later.raw.faces, *first.raw.faces);
            EXPECT_EQ(later.points.size(), first.points.size());
            for (std::size_t i = 0; i < std::min(later.points.size(), first.points.size()); ++i) {
                EXPECT_EQ(later.points[i].x, first.points[i].x) << i;
                EXPECT_EQ(later.points[i].y, first.points[i].y) << i;
            }
            if (*c != L' ') {
                EXPECT_FALSE(later.raw.faces->empty());
            }
        }
    }
}

// A glyph measured from the face's metrics without its outline has the box, advance and kind of one whose
// outline was built first, and its outline and triangles built later are those of a glyph drawn at once:
// every character of fixtures with odd glyphs (flat, zero height, symbol), of an installed face and of
// the generated collection, vertical text included.
TEST(TrueTypeFont, MeasuringFromMetricsMatchesTheBuiltOutline)
{
    struct Case {
        fs::path file;
        std::string faceName;
        int letter;
    };
    std::vector<Case> cases = { { fixture("shapes.ttf"), "", 0 }, { fixture("flatletter.ttf"), "", 1 },
        { fixture("zeroheight.ttf"), "", 0 }, { fixture("symbol.ttf"), "", 0 } };
    if (fs::exists(kDejaVu))
        cases.push_back({ kDejaVu, "", 0 });
    if (fs::exists(collection()))
        cases.push_back({ collection(), "@WenQuanYi Micro Hei Mono", 0 });
    for (const Case& test : cases) {
        SCOPED_TRACE(test.file.string());
        KvTrueTypeFont measured;
        KvTrueTypeFont built;
        if (open(measured, test.file, test.faceName, test.letter) != 0) {
            EXPECT_NE(open(built, test.file, test.faceName, test.letter), 0);
            continue;
        }
        ASSERT_EQ(open(built, test.file, test.faceName, test.letter), 0);
        EXPECT_EQ(measured.above, built.above);
        std::vector<wchar_t> all;
        measured.getAvailableChars(all);
        // About 3000 characters of a large face, spread over its whole range.
        const std::size_t stride = all.size() / 3000 + 1;
        std::vector<wchar_t> chars;
        for (std::size_t i = 0; i < all.size(); i += stride)
            chars.push_back(all[i]);
        chars.push_back(L'\t');
        chars.push_back(wchar_t(0xA0));
        int fromMetrics = 0;
        for (std::size_t i = 0; i < chars.size(); ++i) {
            const wchar_t c = chars[i];
            KvTTF::KvTtfInfo full;
            const bool fullOk = built.createPpgForGlyph(built.ftData.get(), full, c);
            Kv::stuTrueTypeOutline metrics;
            const int answer = measured.getMetrics(c, metrics);
            ASSERT_EQ(answer == 0, fullOk) << int(c);
            if (!fullOk)
                continue;
            const KvTTF::KvTtfInfo& info = *measured.ftData->glyphCache.at(c);
            fromMetrics += info.outlineBuilt ? 0 : 1;
            ASSERT_EQ(info.hasOutline, full.hasOutline) << int(c);
            ASSERT_EQ(metrics.box->minX(), full.box.minX()) << int(c);
            ASSERT_EQ(metrics.box->minY(), full.box.minY()) << int(c);
            ASSERT_EQ(metrics.box->maxX(), full.box.maxX()) << int(c);
            ASSERT_EQ(metrics.box->maxY(), full.box.maxY()) << int(c);
            ASSERT_EQ(metrics.advance->x, full.advance.x) << int(c);
            ASSERT_EQ(metrics.advance->y, full.advance.y) << int(c);
            // The outline built later, on a sample of the characters (triangulating all takes long).
            if (i % 37 != 0 || info.outlineBuilt)
                continue;
            const Outline later = outlineOf(measured, c);
            ASSERT_EQ(later.points.size(), std::size_t(full.outline.points.length())) << int(c);
            for (std::size_t k = 0; k < later.points.size(); ++k) {
                ASSERT_EQ(later.points[k].x, full.outline.points[int(k)].x) << int(c);
                ASSERT_EQ(later.points[k].y, full.outline.points[int(k)].y) << int(c);
            }
            EXPECT_EQ(later.raw.box->maxY(), full.box.maxY());
        }
        if (test.file == kDejaVu)
            EXPECT_GT(fromMetrics, int(chars.size()) / 2);
    }
}

// A font opened by its path is read from the file mapped into memory, one opened over a file object
// through seeks and reads: both give the same face, boxes, advances and outlines.
TEST(TrueTypeFont, MappedAndStreamedFontsReadTheSame)
{
    std::vector<fs::path> files = { fixture("shapes.ttf"), fixture("cff.otf") };
    if (fs::exists(kDejaVu))
        files.push_back(kDejaVu);
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.string());
        KvTrueTypeFont mapped;
        ASSERT_EQ(open(mapped, path), 0);
        EXPECT_FALSE(mapped.mapping.empty());
        auto file = std::make_unique<KvFile>();
        ASSERT_TRUE(file->Open(path.string().c_str(), 0x8040));
        KvTrueTypeFont streamed;
        ASSERT_EQ(streamed.initialize(std::move(file), KvTrueTypeContent {}), 0);
        EXPECT_TRUE(streamed.mapping.empty());
        EXPECT_EQ(mapped.above, streamed.above);
        EXPECT_EQ(mapped.height, streamed.height);
        EXPECT_EQ(mapped.isNotTrueTypeFormat, streamed.isNotTrueTypeFormat);
        for (const wchar_t c : std::wstring(L"AMRqwz0% ")) {
            const Outline a = outlineOf(mapped, c);
            const Outline b = outlineOf(streamed, c);
            ASSERT_TRUE(a.raw.box != nullptr && b.raw.box != nullptr);
            EXPECT_EQ(a.raw.box->minX(), b.raw.box->minX()) << int(c);
            EXPECT_EQ(a.raw.box->maxY(), b.raw.box->maxY()) << int(c);
            EXPECT_EQ(a.raw.advance->x, b.raw.advance->x) << int(c);
            ASSERT_EQ(a.points.size(), b.points.size()) << int(c);
            for (std::size_t i = 0; i < a.points.size(); ++i) {
                EXPECT_EQ(a.points[i].x, b.points[i].x);
                EXPECT_EQ(a.points[i].y, b.points[i].y);
            }
        }
        // Opened again, the font leaves its former mapping for the new one.
        ASSERT_EQ(open(mapped, fixture("shapes.ttf")), 0);
        EXPECT_EQ(mapped.mapping.size(), std::size_t(fs::file_size(fixture("shapes.ttf"))));
    }
}

TEST(TrueTypeFont, CollectionFacesAndVerticalText)
{
    if (!fs::exists(collection()))
        GTEST_SKIP() << "the generated font folder is missing";
    struct Case {
        const char* faceName;
        const char* family;
        bool vertical;
    };
    const Case cases[] = {
        { "@WenQuanYi Micro Hei Mono", "WenQuanYi Micro Hei Mono", true },
        { "WenQuanYi Micro Hei Mono", "WenQuanYi Micro Hei Mono", false },
        { "No Such Family", "WenQuanYi Micro Hei", false },
    };
    for (const Case& c : cases) {
        KvTrueTypeFont font;
        ASSERT_EQ(open(font, collection(), c.faceName), 0) << c.faceName;
        EXPECT_STREQ(font.ftData->face->family_name, c.family);
        EXPECT_EQ(font.ftData->vertical, c.vertical);
        if (!c.vertical)
            continue;
        // U+4E2D is turned a quarter about its metrics box's centre; "A" is not.
        KvTrueTypeFont upright;
        ASSERT_EQ(open(upright, collection(), "WenQuanYi Micro Hei Mono"), 0);
        const TbGeBoundBlock2d turned = *outlineOf(font, 0x4E2D).raw.box;
        const TbGeBoundBlock2d plain = *outlineOf(upright, 0x4E2D).raw.box;
        EXPECT_NEAR(turned.maxX() - turned.minX(), plain.maxY() - plain.minY(), 1e-6);
        EXPECT_NEAR(turned.maxY() - turned.minY(), plain.maxX() - plain.minX(), 1e-6);
        EXPECT_NEAR(turned.minX() + turned.maxX(), plain.minX() + plain.maxX(), 1e-6);
        const TbGeBoundBlock2d a = *outlineOf(font, L'A').raw.box;
        const TbGeBoundBlock2d b = *outlineOf(upright, L'A').raw.box;
        EXPECT_EQ(a.maxY(), b.maxY());
        EXPECT_EQ(a.maxX(), b.maxX());
    }
}

TEST(TrueTypeFont, HostileFacesFailCleanly)
{
    struct Case {
        const char* name;
        int expected;
    };
    // usWinAscent + usWinDescent 0, a reference letter of zero height, no character map.
    for (const Case& c : { Case { "zeroheight.ttf", 3 }, Case { "flatletter.ttf", 3 }, Case { "nocmap.ttf", 3 } }) {
        KvTrueTypeFont font;
        EXPECT_EQ(open(font, fixture(c.name)), c.expected) << c.name;
        EXPECT_EQ(font.above, 1000.0) << c.name;
        Kv::stuTrueTypeOutline outline;
        const int answer = font.getFillTriangle(L'A', outline);
        EXPECT_TRUE(answer == 0 || answer == 1 || answer == 5) << c.name;
    }
    // A file cut in half, read through a file in memory.
    std::ifstream in(fixture("shapes.ttf"), std::ios::binary);
    const std::string bytes { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    for (const size_t size : { bytes.size() / 2, size_t(12), size_t(1) }) {
        auto file = std::make_unique<KvFileMem>();
        ASSERT_TRUE(file->InitData(bytes.data(), size));
        KvTrueTypeFont font;
        const int result = font.initialize(std::move(file), KvTrueTypeContent {});
        EXPECT_TRUE(result == 1 || result == 3 || result == 4 || result == 0) << size;
        Kv::stuTrueTypeOutline outline;
        if (result == 0 && font.getFillTriangle(L'A', outline) == 0) {
            EXPECT_TRUE(std::isfinite(outline.box->maxY()));
        }
    }
    KvTrueTypeFont missing;
    EXPECT_EQ(open(missing, fixture("nosuch.ttf")), 1);
    EXPECT_EQ(missing.above, 1000.0);
}

// A font opens with the drivers of TrueType and OpenType faces only, and FreeType gets no block
// larger than its file can account for: a Type 1 header that claims a 4 GB segment in 21 bytes
// is no font, and costs no memory.
TEST(TrueTypeFont, OnlyItsOwnDriversAndBlocksTheFileAccountsFor)
{
    for (const char* name : { "shapes.ttf", "cff.otf" }) {
        KvTrueTypeFont font;
        ASSERT_EQ(open(font, fixture(name)), 0) << name;
        FT_Library library = font.ftData->library;
        for (const char* kept : { "truetype", "cff", "sfnt" })
            EXPECT_NE(FT_Get_Module(library, kept), nullptr) << kept;
        for (const char* left : { "type1", "t1cid", "pfr", "t42", "winfonts", "pcf", "bdf" })
            EXPECT_EQ(FT_Get_Module(library, left), nullptr) << left;

        FT_Memory memory = font.ftData->memory;
        const long limit = font.ftData->allocationLimit;
        EXPECT_EQ(limit, KvTTF::KvFTData::AllocationLimitFor(long(fs::file_size(fixture(name)))));
        EXPECT_EQ(memory->alloc(memory, limit + 1), nullptr);
        void* block = memory->alloc(memory, 64);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(memory->realloc(memory, 64, limit + 1, block), nullptr);
        memory->free(memory, block);
    }
    EXPECT_EQ(KvTTF::KvFTData::AllocationLimitFor(21), (16L << 20) + 84);
    EXPECT_EQ(KvTTF::KvFTData::AllocationLimitFor(LONG_MAX), LONG_MAX);

    KvTrueTypeFont type1;
    EXPECT_EQ(open(type1, fs::path(KV_TEST_DATA_DIR) / "fuzz" / "truetypefont" / "pfb_segment_of_4gb.ttf"), 3);
    EXPECT_TRUE(type1.isInvalid());
}

namespace {

// The font folder of this test program (the SHX registry tests' environment points it at a temporary
// folder), emptied for each test.
class TrueTypeManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        fonts = fs::path(Kv::GetShxFileDir());
        fs::remove_all(fonts);
        fs::create_directories(fonts);
    }
    void TearDown() override { fs::remove_all(fonts); }
    void put(const std::string& name, const fs::path& from = fixture("shapes.ttf"))
    {
        fs::copy_file(from, fonts / name, fs::copy_options::overwrite_existing);
    }
    fs::path fonts;
};

} // namespace

TEST_F(TrueTypeManagerTest, NamesMeetInOneKeyAndFilesAreFoundWithTheirExtension)
{
    put("syadobe.otf");
    put("simsun.ttc", fixture("symbol.ttf"));
    KvTrueTypeFontManager manager;
    ASSERT_TRUE(manager.init());
    KvTrueTypeFont* byName = manager.getFont("SYADOBE.OTF");
    EXPECT_EQ(manager.getFont("syadobe"), byName);
    EXPECT_EQ(manager.getFont("/a/b/syadobe.otf"), byName);
    EXPECT_EQ(byName, manager.defaultFont);
    EXPECT_TRUE(manager.isAlreadyNetworkLoaded("SyAdobe.otf"));

    // "SimSun" finds simsun.ttc; an unknown name is the default font, remembered under its key.
    KvTrueTypeFont* simsun = manager.getFont("SimSun");
    ASSERT_NE(simsun, manager.defaultFont);
    EXPECT_EQ(simsun->ftData->symbolOffset, 0xF000u);
    EXPECT_EQ(manager.getFont("nosuch"), manager.defaultFont);
    EXPECT_EQ(manager.fonts.count("nosuch"), 1u);
    EXPECT_EQ(manager.getFont("nosuch"), manager.defaultFont);
    for (const char* name : { "", ".", ".." })
        EXPECT_EQ(manager.getFont(name), manager.defaultFont) << name;

    // Registering: in place of the default; an offered font under another font's key is destroyed. The
    // name asked for just before finds the font registered after.
    EXPECT_EQ(manager.getFont("nosuch"), manager.defaultFont);
    auto* offered = new KvTrueTypeFont();
    manager.AddTTFFile("nosuch.ttf", offered);
    EXPECT_EQ(manager.getFont("nosuch"), offered);
    EXPECT_EQ(manager.getFont("NoSuch.ttf"), offered);
    manager.AddTTFFile("simsun", new KvTrueTypeFont()); // destroyed (LeakSanitizer watches)
    EXPECT_EQ(manager.getFont("simsun"), simsun);
    // The same font under two keys is destroyed once.
    manager.AddTTFFile("another", simsun);
}

TEST_F(TrueTypeManagerTest, MissingDefaultFontAnswersAFontWithoutAFace)
{
    KvTrueTypeFontManager manager;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(manager.init());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("error:load syadobe.otf font failed"), std::string::npos);
    EXPECT_TRUE(manager.isAlreadyNetworkLoaded("SYADOBE.otf"));
    KvTrueTypeFont* font = manager.getFont("arial");
    EXPECT_EQ(font, manager.defaultFont);
    Kv::stuTrueTypeOutline outline;
    EXPECT_EQ(font->getFillTriangle(L'A', outline), 5);
    EXPECT_EQ(font->glyphUnitHeight(), 1000.0);
    bool answered = true;
    manager.NetworkLoadShxFile("x.ttf", [&](bool loaded) { answered = loaded; });
    EXPECT_FALSE(answered);
}

TEST_F(TrueTypeManagerTest, TextToolsMeasureWithTheManagersFonts)
{
    if (!fs::exists(kDejaVu))
        GTEST_SKIP() << "DejaVu Sans not installed";
    put("dejavusans.ttf", kDejaVu);
    KvTrueTypeFontManager manager;
    manager.init();
    KvShxFilesManage registry;
    KernelData::Instance()->m_pTrueTypeFontManager = &manager;
    KernelData::Instance()->m_pShxFilesManage = &registry;
    KvExtents box;
    double top = 0;
    KvT::CalceTrueTypeFontSize("ab", 10, 1, "dejavusans", box, &top);
    KernelData::Instance()->m_pTrueTypeFontManager = nullptr;
    KernelData::Instance()->m_pShxFilesManage = nullptr;
    KvTrueTypeFont* font = manager.getFont("dejavusans");
    ASSERT_NE(font, manager.defaultFont);
    const Outline a = outlineOf(*font, L'a');
    const Outline b = outlineOf(*font, L'b');
    EXPECT_NEAR(box.maxX - box.minX, (a.raw.advance->x + b.raw.advance->x) * 10 / font->above, 1e-9);
    EXPECT_NEAR(top, std::max(a.raw.box->maxY(), b.raw.box->maxY()) * 10 / font->above, 1e-9);
}
