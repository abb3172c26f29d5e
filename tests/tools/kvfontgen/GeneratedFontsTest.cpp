/*
 * Checks the generated font folder by reading its fonts through the registry, the text iterator
 * and FreeType, and comparing glyphs with the Hershey sources, iconv's code pages and fixed
 * shapes. One registry serves the whole program, started on first use, after the global
 * environment has given KvIconv its data. Glyphs come in two forms: glyphOf gives the font's own
 * stroke list in doubled font units, while strokesOf with a font name gives point pairs, in units
 * of the capital height for text fonts. The tests that measure whole texts lend the registry to
 * KernelData and take it back before they check.
 */
#include "database/text/KvShxFilesManage.h"
#include "database/text/KvTextIterator.h"
#include "database/text/KvTrueTypeFontManager.h"
#include "database/core/KvArx.h"
#include "foundation/KernelData.h"
#include "geometry/facade/KvExtents.h"
#include "geometry/facade/KvTDrawing.h"
#include "foundation/KvIconv.h"
#include "foundation/KvKernel.h"
#include "tests/database/text/ShxTestSupport.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// GoogleTest runs SetUp before the first test of the program, so the code page tables are loaded
// before a test converts a character or starts the registry.
class GeneratedFontsEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        // The path goes in first, because init is handed what dataFilePath() answers.
        KvIconv::setDataFilePath(std::string(Kv::GetDllPath()) + "kviconv.data");
        KvIconv::Instance()->init(KvIconv::dataFilePath());
    }
};
// GoogleTest takes ownership of the environment and deletes it, so nothing here may. The constant
// exists so that registration happens during static initialization, before the tests run.
const testing::Environment* const kEnvironment = testing::AddGlobalTestEnvironment(new GeneratedFontsEnvironment);

fs::path fontFolder()
{
    return fs::path(Kv::GetShxFileDir());
}

// The registry's calls name a font by its address as an integer. The id therefore means something
// only in this run and only while the font object lives.
long long idOf(const KvShxFile* font)
{
    return static_cast<long long>(reinterpret_cast<intptr_t>(font));
}

// The registry over the generated folder, started once for the program.
KvShxFilesManage& registry()
{
    // Built on the first call and never deleted, so the font pointers and the ids made from them
    // can be shared by all tests. A test that changed the registry would change it for those after
    // it.
    static KvShxFilesManage* instance = [] {
        auto* r = new KvShxFilesManage();
        r->Init();
        return r;
    }();
    return *instance;
}

// The registry keeps the font; callers borrow the pointer and don't delete it. bigFont has to
// match the kind of file, as in the calls for hztxt.shx.
KvShxFile* font(const char* name, bool bigFont = false)
{
    return registry().LoadShxFile(name, bigFont, false);
}

// What one lookup gives, with both pointers borrowed from the font. found and strokes are separate
// answers: a space is found, has an advance and yet has null strokes, so null strokes alone don't
// mean a missing character.
struct Glyph {
    bool found = false;
    const KvShxFile::stuShxPline* strokes = nullptr;
    const KvShxFile::stuShxData* data = nullptr;
    double advance = 0;
};

Glyph glyphOf(KvShxFile* f, unsigned short code)
{
    Glyph g;
    double height = 0, width = 0, inkLeft = 0;
    // The strokes are the return value and the rest comes back through the arguments. Height,
    // width and left ink edge are required by the call but dropped, since the tests read the ink
    // top and cell height from data.
    g.strokes = f->Get(code, g.advance, height, width, g.found, &inkLeft, &g.data);
    return g;
}

// A Hershey glyph as the ".jhf" file gives it: margins and strokes of (x, y), y pointing down.
struct HersheyGlyph {
    int left = 0, right = 0;
    std::vector<std::vector<std::pair<int, int>>> strokes;
};

// The index-th glyph of the file (every glyph of these files fits one line).
HersheyGlyph hersheyGlyph(const char* path, int index)
{
    std::ifstream in(path);
    std::string line;
    // Reads and overwrites the line index + 1 times, so index 0 is the first line and the last one
    // read is the glyph wanted.
    for (int i = 0; i <= index; ++i)
        std::getline(in, line);
    HersheyGlyph g;
    // Columns 5 to 7 hold the number of character pairs. It counts the margin pair in columns 8
    // and 9 too, which is why the loop over points starts at 1.
    const int pairs = std::stoi(line.substr(5, 3));
    // Numbers are stored as letters around 'R', which stands for 0: 'M' is -5 and 'W' is 5.
    g.left = line[8] - 'R';
    g.right = line[9] - 'R';
    g.strokes.emplace_back();
    for (int i = 1; i < pairs; ++i) {
        const char x = line[8 + 2 * i], y = line[9 + 2 * i];
        // A pair beginning with a space lifts the pen: it adds no point, and the points after it
        // go into a new stroke.
        if (x == ' ')
            g.strokes.emplace_back();
        else
            g.strokes.back().emplace_back(x - 'R', y - 'R');
    }
    return g;
}

// Puts the strokes in drawing order, so that stroke s here can be compared with stroke s of
// hersheyGlyph.
std::vector<std::vector<TbGePoint2d>> strokesInOrder(const KvShxFile::stuShxPline* list)
{
    auto strokes = strokesOf(list);
    std::reverse(strokes.begin(), strokes.end()); // the list runs from the last stroke to the first
    return strokes;
}

// The Unicode character of a double-byte code of the code page (0 when it has none).
uint32_t unicodeOf(const char* codePage, unsigned code)
{
    iconv_t cd = iconv_open("UTF-32LE", codePage);
    // The lead byte goes first, as the code page's text has it: 0xD6D0 becomes D6, D0.
    char in[2] = { char(code >> 8), char(code & 0xFF) };
    unsigned char out[8] = {};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t inLeft = 2, outLeft = sizeof out;
    const size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // One UTF-32 character fills 4 of the 8 bytes. Any other remainder means that the code gave no
    // character or more than one, and it counts as unmapped, like a failed conversion.
    if (done == size_t(-1) || outLeft != 4)
        return 0;
    // Joins the bytes from the lowest up. For 0xD6D0 in CP936 they are 2D 4E 00 00, which makes
    // 0x4E2D.
    return out[0] | out[1] << 8 | out[2] << 16 | uint32_t(out[3]) << 24;
}

// Holds a FreeType library and one face of a font file for the length of a scope. The constructor
// reports no error: face stays null when the library or the file can't be opened, so tests assert
// on face before using it.
struct FreeTypeFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    explicit FreeTypeFace(const fs::path& path, long index = 0)
    {
        if (FT_Init_FreeType(&library) == 0)
            FT_New_Face(library, path.c_str(), index, &face);
    }
    ~FreeTypeFace()
    {
        // The face goes before the library it was opened from, because FT_Done_FreeType releases
        // the library's faces as well.
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

} // namespace

TEST(GeneratedFonts, FolderHoldsEveryFile)
{
    for (const char* name : { "txt.shx", "simplex.shx", "gdt.shx", "hztxt.shx", "gbcbig.shx", "whgtxt.shx", "whgdtxt.shx",
             "whtgtxt.shx", "whtmtxt.shx", "ltypeshp.shx", "syadobe.otf", "stadobe.otf", "simsun.ttc", "NOTICE" }) {
        EXPECT_TRUE(fs::is_regular_file(fontFolder() / name)) << name;
    }
    std::ifstream notice(fontFolder() / "NOTICE");
    const std::string text { std::istreambuf_iterator<char>(notice), std::istreambuf_iterator<char>() };
    // The credit is matched with its line break and indent, so rewrapping the NOTICE text fails
    // this check even when the words stay the same.
    EXPECT_NE(text.find("Dr.\n        A. V. Hershey"), std::string::npos);
    EXPECT_NE(text.find("WenQuanYi"), std::string::npos);
}

namespace {

using Stroke = std::vector<std::pair<double, double>>;

// A stroke of at least eight points all at one distance from their middle: a circle (its centre and
// radius given back), or false.
bool isCircle(const Stroke& stroke, double& cx, double& cy, double& radius)
{
    // Short strokes leave before the outputs are written. The check of 'j' relies on this: it
    // keeps one cx, cy and r for all strokes, and the two-point lines must not overwrite the
    // circle's values.
    if (stroke.size() < 8)
        return false;
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const auto& [x, y] : stroke) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // The centre is the middle of the bounding box, not the mean of the points, so a first point
    // repeated to close the stroke doesn't pull it aside. A box from 0 to 2 both ways gives centre
    // (1, 1) and radius 1.
    cx = (minX + maxX) / 2;
    cy = (minY + maxY) / 2;
    radius = (maxX - minX) / 2;
    // Rejects a stroke without width, then one whose half height differs from its half width by
    // more than 5 percent. Past this, the points are tested one by one, since a square has an even
    // box too.
    if (!(radius > 0) || std::fabs((maxY - minY) / 2 - radius) > 0.05 * radius)
        return false;
    for (const auto& [x, y] : stroke)
        if (std::fabs(std::hypot(x - cx, y - cy) - radius) > 0.06 * radius)
            return false;
    return true;
}

// A stroke of two points: its direction as an angle in [0, pi) and its end points.
bool isSegment(const Stroke& stroke, double& angle)
{
    if (stroke.size() != 2)
        return false;
    // A line has the same angle whichever end it was drawn from: a downward stroke gives -pi/2,
    // and adding pi makes it pi/2.
    angle = std::atan2(stroke[1].second - stroke[0].second, stroke[1].first - stroke[0].first);
    if (angle < 0)
        angle += std::numbers::pi;
    // A line drawn from right to left gives pi and has to count as level, so it is brought back to
    // 0. The small margin catches an angle that rounding left just under pi.
    if (angle >= std::numbers::pi - 1e-12)
        angle -= std::numbers::pi;
    return true;
}

// Looks the glyph up by font name, unlike the strokesOf that takes a stroke list. A failed lookup
// is reported but doesn't stop the test, so the caller goes on with whatever the glyph then holds,
// which is why some callers assert that it has strokes.
IKvShxFilesManage::GlyphStrokes strokesOf(const char* font, unsigned code)
{
    IKvShxFilesManage::GlyphStrokes glyph;
    EXPECT_EQ(registry().GetGlyphStrokes(font, code, glyph), 1) << font << " " << code;
    return glyph;
}

} // namespace

// The symbol font of feature control frames: its lower-case letters are the tolerancing symbols in
// their standard shapes, its other characters those of simplex.shx.
TEST(GeneratedFonts, SymbolFontDrawsTheStandardShapes)
{
    for (unsigned code = 'a'; code <= 'z'; ++code) {
        SCOPED_TRACE(char(code));
        const IKvShxFilesManage::GlyphStrokes symbol = strokesOf("gdt.shx", code);
        ASSERT_FALSE(symbol.strokes.empty());
        // A letter must differ from both text fonts, so a plain letter left in place of a symbol
        // fails here.
        EXPECT_NE(symbol.strokes, strokesOf("txt.shx", code).strokes);
        EXPECT_NE(symbol.strokes, strokesOf("simplex.shx", code).strokes);
        // Each stands on the baseline within its cell, no higher than the capitals.
        for (const Stroke& stroke : symbol.strokes)
            for (const auto& [x, y] : stroke) {
                EXPECT_GE(x, 0.0);
                EXPECT_LE(x, symbol.advance);
                EXPECT_GE(y, -1e-9);
                EXPECT_LE(y, 1.0 + 1e-9);
            }
    }
    // A sample of capitals, digits and signs must be stroke for stroke those of simplex.shx. The
    // later Latin letter test builds on this when it takes the base letters of gdt.shx from
    // simplex.shx.
    for (unsigned code : { unsigned('A'), unsigned('Z'), unsigned('0'), unsigned('9'), unsigned('.'), unsigned('%') })
        EXPECT_EQ(strokesOf("gdt.shx", code).strokes, strokesOf("simplex.shx", code).strokes) << char(code);

    // Position: a circle with a cross through its centre, one line across and one upright.
    {
        const IKvShxFilesManage::GlyphStrokes j = strokesOf("gdt.shx", 'j');
        int circles = 0;
        double cx = 0, cy = 0, r = 0;
        std::vector<double> angles;
        for (const Stroke& stroke : j.strokes) {
            double angle = 0;
            if (isCircle(stroke, cx, cy, r))
                ++circles;
            else if (isSegment(stroke, angle))
                angles.push_back(angle);
        }
        ASSERT_EQ(circles, 1);
        ASSERT_EQ(angles.size(), 2u);
        // Sorting makes the check independent of which line is drawn first: the level one, at 0,
        // comes before the upright one, at pi/2.
        std::sort(angles.begin(), angles.end());
        EXPECT_NEAR(angles[0], 0.0, 1e-6);
        EXPECT_NEAR(angles[1], std::numbers::pi / 2, 1e-6);
        for (const Stroke& stroke : j.strokes) {
            double angle = 0;
            if (!isSegment(stroke, angle))
                continue;
            // Through the centre and beyond the circle at both ends.
            const double mx = (stroke[0].first + stroke[1].first) / 2;
            const double my = (stroke[0].second + stroke[1].second) / 2;
            // The middle of the line may be off the circle's centre by 5 percent of the radius.
            // Together with a length above the diameter, this tells a cross through the circle
            // from two lines beside it.
            EXPECT_NEAR(mx, cx, 0.05 * r);
            EXPECT_NEAR(my, cy, 0.05 * r);
            EXPECT_GT(std::hypot(stroke[1].first - stroke[0].first, stroke[1].second - stroke[0].second), 2 * r);
        }
    }
    // Parallelism: two parallel lines apart; perpendicularity: two lines at a right angle; diameter:
    // a circle struck through; concentricity: two circles about one centre; straightness: one line.
    const auto segments = [](unsigned code) {
        // Gathers the angles of the two-point strokes and passes over the others, so for a circle
        // struck through it gives just the strike.
        std::vector<double> angles;
        for (const Stroke& stroke : strokesOf("gdt.shx", code).strokes) {
            double angle = 0;
            if (isSegment(stroke, angle))
                angles.push_back(angle);
        }
        return angles;
    };
    const std::vector<double> f = segments('f');
    ASSERT_EQ(f.size(), 2u);
    EXPECT_NEAR(f[0], f[1], 1e-3);
    const IKvShxFilesManage::GlyphStrokes parallel = strokesOf("gdt.shx", 'f');
    // Equal angles would also hold for one line drawn twice, so the starting points must lie more
    // than 0.2 of the capital height apart in x.
    EXPECT_GT(std::fabs(parallel.strokes[1][0].first - parallel.strokes[0][0].first), 0.2); // apart, not one line
    const std::vector<double> b = segments('b');
    ASSERT_EQ(b.size(), 2u);
    EXPECT_NEAR(std::fabs(b[0] - b[1]), std::numbers::pi / 2, 1e-6);
    const std::vector<double> u = segments('u');
    ASSERT_EQ(u.size(), 1u);
    EXPECT_NEAR(u[0], 0.0, 1e-6);
    for (unsigned code : { unsigned('n'), unsigned('r') }) {
        int circles = 0;
        std::vector<std::pair<double, double>> centres;
        for (const Stroke& stroke : strokesOf("gdt.shx", code).strokes) {
            double cx = 0, cy = 0, r = 0;
            if (isCircle(stroke, cx, cy, r)) {
                ++circles;
                centres.emplace_back(cx, cy);
            }
        }
        EXPECT_EQ(circles, code == 'n' ? 1 : 2) << char(code);
        // The count above is only an expectation and the test goes on after it fails, so the size
        // is tested again before both centres are read.
        if (code == 'r' && centres.size() == 2) {
            EXPECT_NEAR(centres[0].first, centres[1].first, 1e-3);
            EXPECT_NEAR(centres[0].second, centres[1].second, 1e-3);
        }
    }
    EXPECT_EQ(segments('n').size(), 1u);
}

TEST(GeneratedFonts, RegistryOpensTheDefaultsAndTheSampleFont)
{
    KvShxFilesManage& r = registry();
    std::vector<KvStringA> failed;
    // Asks for the fonts that failed to load, before this test looks any up. An empty list is the
    // result wanted.
    r.GetLoadFailedShxFile(failed);
    EXPECT_TRUE(failed.empty());
    KvShxFile::ShxFileFormat format {};
    ASSERT_TRUE(r.GetShxFileFormat(r.GetIdForShxFileName("txt.shx", nullptr, false, false), format));
    EXPECT_EQ(format, KvShxFile::kShxShape);
    ASSERT_TRUE(r.GetShxFileFormat(r.GetIdForShxFileName("hztxt.shx", nullptr, true, false), format));
    EXPECT_EQ(format, KvShxFile::kShxBigfont);
    KvShxFile* sample = r.GetDefSamplexTxtShx();
    ASSERT_NE(sample, nullptr);
    // The default font comes back as a pointer, and turning it into an id lets the registry say
    // which file it was read from.
    EXPECT_EQ(std::string(r.GetShxFileName(idOf(sample)).c_str()), "simplex.shx");
    EXPECT_TRUE(glyphOf(sample, 'A').strokes != nullptr);
}

TEST(GeneratedFonts, TextFontsDrawEveryPrintableCharacterAndTheSigns)
{
    struct Case {
        const char* name;
        const char* source;
    };
    // Each text font is paired with the Hershey file that its strokes are compared with below.
    for (const Case& c : { Case { "txt.shx", KV_HERSHEY_FUTURAL }, Case { "simplex.shx", KV_HERSHEY_ROWMANS } }) {
        SCOPED_TRACE(c.name);
        KvShxFile* f = font(c.name);
        ASSERT_NE(f, nullptr);
        // Runs past the printable characters, which end at 126, to take in the signs at 127 to
        // 129. The iterator test below shows 127 as the degree sign.
        for (unsigned short code = 33; code <= 129; ++code)
            EXPECT_NE(glyphOf(f, code).strokes, nullptr) << code;
        const Glyph space = glyphOf(f, ' ');
        EXPECT_TRUE(space.found);
        EXPECT_EQ(space.strokes, nullptr);
        EXPECT_GT(space.advance, 0);

        // The height is the ink top of "H" (glyphs are in font units times 2).
        double height = 0, below = 0, spaceWidth = 0;
        // Lookups give doubled font units but GetShxFileParam gives plain ones, hence the
        // division: an ink top of 42 for "H" means a height of 21.
        registry().GetShxFileParam(idOf(f), height, below, spaceWidth);
        EXPECT_DOUBLE_EQ(height, glyphOf(f, 'H').data->inkTop / 2);

        // The strokes are the source's points, upright on the baseline at the bottom of "H".
        int baseline = 0;
        // The source's y points down, so the baseline is the largest y of "H". The file's glyphs
        // start at the space, code 32, which makes "H" the glyph at index 40.
        for (const auto& stroke : hersheyGlyph(c.source, 'H' - 32).strokes)
            for (const auto& p : stroke)
                baseline = std::max(baseline, p.second);
        for (const char ch : { 'A', 'g', '0' }) {
            const HersheyGlyph source = hersheyGlyph(c.source, ch - 32);
            const Glyph g = glyphOf(f, static_cast<unsigned short>(ch));
            const auto strokes = strokesInOrder(g.strokes);
            // The counts are asserted before the loops index both lists together, here for strokes
            // and below for points.
            ASSERT_EQ(strokes.size(), source.strokes.size()) << ch;
            for (size_t s = 0; s < strokes.size(); ++s) {
                ASSERT_EQ(strokes[s].size(), source.strokes[s].size()) << ch;
                for (size_t i = 0; i < strokes[s].size(); ++i) {
                    // x is measured from the left margin and y is turned upwards from the
                    // baseline, both doubled. With a left margin of -8 and a baseline of 9, the
                    // source point (-4, -12) becomes (8, 42). Whole numbers are exact in a double,
                    // so the comparison needs no tolerance.
                    EXPECT_EQ(strokes[s][i].x, 2.0 * (source.strokes[s][i].first - source.left)) << ch;
                    EXPECT_EQ(strokes[s][i].y, 2.0 * (baseline - source.strokes[s][i].second)) << ch;
                }
            }
            EXPECT_EQ(g.advance, 2.0 * (source.right - source.left)) << ch;
        }
    }

    // The "%%" signs are the font's own glyphs, never the placeholder.
    KvShxFilesManage& r = registry();
    const long long txt = r.GetIdForShxFileName("txt.shx", nullptr, false, false);
    const char* text = "%%d%%p%%c";
    // GetData reads one character or sign at the pointer and tells how many bytes it took. The
    // length is asserted to be positive, as the loop would otherwise never reach the end of the
    // text.
    for (const char* at = text; *at != 0;) {
        double advance = 0, height = 0, width = 0;
        int length = 0;
        KvShxFilesManage::CharType type {};
        const KvShxFile::stuShxPline* strokes = nullptr;
        ASSERT_TRUE(r.GetData(txt, KvShxFilesManage::kInvalidShxId, at, advance, height, length, type, strokes, width,
            nullptr, 0));
        EXPECT_NE(strokes, nullptr);
        // The placeholder has strokes too, so a test for null alone would let a missing sign pass.
        EXPECT_NE(strokes, r.GetDefCharData().plines);
        ASSERT_GT(length, 0);
        at += length;
    }
    IKvShxFilesManage::GlyphStrokes degree;
    // The same sign must be found by its Latin-1 code, with the font named without its extension.
    EXPECT_EQ(r.GetGlyphStrokes("txt", 0xB0, degree), 1);
    EXPECT_FALSE(degree.strokes.empty());
}

namespace {

// The definition lengths of a big font's index, read from its header.
std::vector<unsigned> bigFontLengths(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> b { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    // Two-byte numbers are stored low byte first. The header gives the count of index entries,
    // then the count of lead byte ranges.
    const unsigned count = b[27] | b[28] << 8;
    const unsigned ranges = b[29] | b[30] << 8;
    std::vector<unsigned> lengths;
    for (unsigned i = 0; i < count; ++i) {
        // The index starts behind the ranges, which take 4 bytes each from byte 31, and has 8
        // bytes per entry. With one range, the first entry is at 35 and its length at 37 and 38.
        const size_t at = 31 + 4 * ranges + 8 * i;
        lengths.push_back(b[at + 2] | b[at + 3] << 8);
    }
    return lengths;
}

// Every point of the glyph inside its cell (advance by cell height, from the origin).
bool insideCell(const Glyph& g)
{
    // Points, advance and cell height come from the same lookup and share its doubled units, so
    // they compare directly. The edges count as inside.
    for (const auto& stroke : strokesOf(g.strokes))
        for (const TbGePoint2d& p : stroke)
            if (p.x < 0 || p.x > g.advance || p.y < 0 || p.y > g.data->cellHeight)
                return false;
    return true;
}

} // namespace

namespace {

// One row of the parameterized test. codePage is the name iconv knows the code page by, and it
// decides which codes of the ranges are characters at all.
struct BigFontCase {
    const char* name;
    const char* codePage;
    std::vector<std::pair<unsigned, unsigned>> required; // code ranges every code of must draw
    bool symbols; // the symbols of rows A1-A9 the face has
};

// The Chinese characters of GB2312, rows B0 to F7, then its hiragana in row A4 and katakana in row
// A5. The ranges are plain number ranges, so they also span values that are no valid codes, which
// the test filters out.
const std::vector<std::pair<unsigned, unsigned>> kGb2312 { { 0xB0A1, 0xF7FE }, { 0xA4A1, 0xA4F3 },
    { 0xA5A1, 0xA5F6 } };

// GoogleTest finds this by argument lookup and prints the font's name for a parameter, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const BigFontCase& c, std::ostream* os)
{
    *os << c.name;
}

class GeneratedBigFont : public testing::TestWithParam<BigFontCase> { };

} // namespace

TEST_P(GeneratedBigFont, DrawsItsCodePageInsideItsCells)
{
    // The outline face answers which symbols can be expected of the big fonts, see the second pass
    // below.
    const FreeTypeFace face(fontFolder() / "syadobe.otf");
    ASSERT_NE(face.face, nullptr);
    const BigFontCase& c = GetParam();
    {
        KvShxFile* f = font(c.name, true);
        ASSERT_NE(f, nullptr);
        size_t drawn = 0;
        auto check = [&](unsigned code) {
            // Counting from one row to the next runs through trail bytes that don't exist: after
            // B0FE come B0FF to B1A0, which are skipped until B1A1.
            if ((code & 0xFF) < 0xA1 || (code & 0xFF) > 0xFE)
                return;
            const uint32_t unicode = unicodeOf(c.codePage, code);
            if (unicode == 0) // GB2312 leaves D7FA-D7FE empty
                return;
            const Glyph g = glyphOf(f, static_cast<unsigned short>(code));
            EXPECT_NE(g.strokes, nullptr) << std::hex << code;
            // A missing glyph has been reported above. Its cell isn't tested, and it doesn't count
            // as drawn.
            if (g.strokes != nullptr) {
                EXPECT_TRUE(insideCell(g)) << std::hex << code;
                ++drawn;
            }
        };
        for (const auto& [first, last] : c.required)
            for (unsigned code = first; code <= last; ++code)
                check(code);
        if (c.symbols) {
            // Starts one past A1A1, the ideographic space, which has no ink to look for.
            for (unsigned code = 0xA1A2; code <= 0xA9FE; ++code) {
                const uint32_t unicode = unicodeOf(c.codePage, code);
                if ((code & 0xFF) < 0xA1 || unicode == 0 || unicode == 0x3000)
                    continue;
                // The face's empty glyphs stand for characters it lacks.
                const FT_UInt index = FT_Get_Char_Index(face.face, unicode);
                // Index 0 is FreeType's answer for a character the face doesn't map.
                // FT_LOAD_NO_SCALE reads the outline in font units, so no size has to be set
                // first, and an outline without contours is a mapped but blank glyph.
                if (index != 0 && FT_Load_Glyph(face.face, index, FT_LOAD_NO_SCALE) == 0
                    && face.face->glyph->outline.n_contours > 0)
                    check(code);
            }
            // A1E3 is the degree sign, required whatever the face holds, because the iterator
            // falls back on it when the text font has no degree sign.
            EXPECT_NE(glyphOf(f, 0xA1E3).strokes, nullptr);
        }
        // Codes that iconv can't convert are skipped in silence, so a broken conversion would
        // leave nothing to check. This floor catches that: even the shortest list, B0A1 to C8FE,
        // has 25 rows of 94, which is 2350 codes.
        EXPECT_GT(drawn, 2000u);
        for (const unsigned length : bigFontLengths(fontFolder() / c.name))
            ASSERT_LE(length, 4095u);
    }
}

// Test names may hold only letters, digits and underscores and must differ, so the first five
// characters serve: "hztxt", "gbcbi" and "whgtx". A new font has to differ from these within five
// characters.
INSTANTIATE_TEST_SUITE_P(Fonts, GeneratedBigFont,
    testing::Values(BigFontCase { "hztxt.shx", "CP936", kGb2312, true },
        BigFontCase { "gbcbig.shx", "CP936", kGb2312, true },
        BigFontCase { "whgtxt.shx", "CP949", { { 0xB0A1, 0xC8FE } }, false }),
    [](const testing::TestParamInfo<BigFontCase>& info) { return std::string(info.param.name).substr(0, 5); });

TEST(GeneratedFonts, BigFontTextsMeasureTheirCells)
{
    KvShxFilesManage& r = registry();
    const long long txt = r.GetIdForShxFileName("txt.shx", nullptr, false, false);
    struct Case {
        const char* bigFont;
        const char* text;
        double width;
    };
    // Each text is two double-byte characters, measured at height 10. Square cells give 2 * 10 =
    // 20, and the narrower cells of gbcbig.shx, 134 wide to 184 high, give about 14.57. The bytes
    // are CP936 codes in the first two rows and CP949 codes in the last.
    const Case cases[] = {
        { "hztxt.shx", "\xD6\xD0\xCE\xC4", 20.0 },
        { "gbcbig.shx", "\xD6\xD0\xCE\xC4", 2 * 10 * 134.0 / 184.0 },
        { "whgtxt.shx", "\xC7\xD1\xB1\xDB", 20.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bigFont);
        const long long big = idOf(font(c.bigFont, true));
        EXPECT_NEAR(r.ComputeShxTextWidth(c.text, txt, big, 10, 1, false), c.width, 1e-9);
        for (const char* at = c.text; *at != 0;) {
            double advance = 0, height = 0, width = 0;
            int length = 0;
            KvShxFilesManage::CharType type {};
            const KvShxFile::stuShxPline* strokes = nullptr;
            ASSERT_TRUE(r.GetData(txt, big, at, advance, height, length, type, strokes, width, nullptr, 0));
            EXPECT_NE(strokes, nullptr);
            // The big font itself must supply the character, so the placeholder's strokes are
            // refused.
            EXPECT_NE(strokes, r.GetDefCharData().plines);
            // A length of 2 shows that the two bytes were read as one big-font character, not as
            // two characters of txt.shx.
            ASSERT_EQ(length, 2);
            at += length;
        }
    }
}

TEST(GeneratedFonts, LinetypeShapesDrawByNameAndAsAPlainShapeFile)
{
    KvShxFilesManage& r = registry();
    const long long id = idOf(font("ltypeshp.shx"));
    std::ifstream in(fontFolder() / "ltypeshp.shx", std::ios::binary);
    const ShxFixtures::Bytes bytes { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    // The same bytes are opened a second time outside the registry and under another file name.
    // Shape numbers and strokes have to agree, so neither may depend on how the file was opened.
    const OpenedShxFont plain = openShxFont(bytes, "shapes.shx");
    ASSERT_TRUE(plain.opened);
    KvShxFile* fixed = font("ltypeshp.shx");
    for (const char* name : { "TRACK1", "ZIG", "BOX", "CIRC1", "BAT", "AMZIGZAG" }) {
        SCOPED_TRACE(name);
        unsigned short number = 0;
        // Linetypes refer to shapes by name, and this turns the name into the number that the
        // glyph lookup needs.
        ASSERT_TRUE(r.GetQwmFormSymbolName(id, name, number));
        const Glyph drawn = glyphOf(fixed, number);
        ASSERT_NE(drawn.strokes, nullptr);
        unsigned short plainNumber = 0;
        ASSERT_TRUE(plain.font->GetQwmFormSymbolName(name, plainNumber));
        EXPECT_EQ(plainNumber, number);
        const auto a = strokesOf(drawn.strokes);
        const auto b = strokesOf(glyphOf(plain.font.get(), number).strokes);
        ASSERT_EQ(a.size(), b.size());
        for (size_t s = 0; s < a.size(); ++s) {
            ASSERT_EQ(a[s].size(), b[s].size());
            for (size_t i = 0; i < a[s].size(); ++i)
                EXPECT_TRUE(a[s][i].isEqualTo(b[s][i]));
        }
    }
}

TEST(GeneratedFonts, LinetypeShapesKeepTheUnitsTheyAreDrawnIn)
{
    // The linetype-shape file has no height: a linetype scales its shapes from their own units (a
    // ZIG two units wide makes the ZIGZAG linetype one line), where a font's strokes come in units of
    // its height.
    struct Case {
        unsigned code;
        std::vector<std::pair<double, double>> points;
    };
    const Case cases[] = {
        { 130, { { 0, -2 }, { 0, 2 } } },
        { 131, { { 0, 0 }, { 1, 1 }, { 2, 0 } } },
        { 132, { { 0, 0 }, { 0, 1 }, { 1, 1 }, { 1, 0 }, { 0, 0 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        IKvShxFilesManage::GlyphStrokes glyph;
        ASSERT_EQ(registry().GetGlyphStrokes("ltypeshp.shx", c.code, glyph), 1);
        ASSERT_EQ(glyph.strokes.size(), 1u);
        // Asserted first, since the loop below indexes the glyph by the expected point count.
        ASSERT_EQ(glyph.strokes[0].size(), c.points.size());
        for (size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_NEAR(glyph.strokes[0][i].first, c.points[i].first, 1e-9) << i;
            EXPECT_NEAR(glyph.strokes[0][i].second, c.points[i].second, 1e-9) << i;
        }
    }
}

TEST(GeneratedFonts, TrueTypeNamesOpenTheChineseFace)
{
    const FreeTypeFace reference(fontFolder() / "syadobe.otf");
    ASSERT_NE(reference.face, nullptr);
    EXPECT_STREQ(reference.face->family_name, "WenQuanYi Micro Hei");
    // One face has to serve both scripts, here a Chinese character and a Latin letter. Index 0
    // would mean that the character isn't mapped.
    EXPECT_NE(FT_Get_Char_Index(reference.face, 0x4E2D), 0u);
    EXPECT_NE(FT_Get_Char_Index(reference.face, 'A'), 0u);
    for (const char* name : { "stadobe.otf", "simsun.ttc" }) {
        const FreeTypeFace other(fontFolder() / name);
        ASSERT_NE(other.face, nullptr) << name;
        // The other two names must open the same face as syadobe.otf. Family, glyph count and face
        // count are compared, not the files' bytes.
        EXPECT_STREQ(other.face->family_name, reference.face->family_name);
        EXPECT_EQ(other.face->num_glyphs, reference.face->num_glyphs);
        EXPECT_EQ(other.face->num_faces, reference.face->num_faces);
    }
}

TEST(GeneratedFonts, IteratorTakesChineseFromTheBigFont)
{
    KvShxFile* txt = font("txt.shx");
    KvShxFile* hztxt = font("hztxt.shx", true);
    // 39 is KvIconv's number for code page 936, and it is used with that meaning in the
    // conversions below.
    ASSERT_EQ(hztxt->codePage, 39);
    struct Case {
        std::wstring text;
        KvShxFile* textFont;
    };
    // The escape and the wide character alike give the code page 936 code of the big font.
    for (const Case& c : { Case { L"\\U+4E2D", txt }, Case { L"\\U+4E2D", nullptr }, Case { L"\u4E2D", txt } }) {
        // The second case has no text font at all, and the big font must still supply the
        // character.
        KvNewText::KvTextIterator it(c.text, c.textFont, hztxt, 0);
        EXPECT_EQ(it.nextChar(), 0xD6D0);
        EXPECT_TRUE(it.fromBigFont);
        EXPECT_TRUE(it.wide);
    }

    // The degree sign of CJK dimension texts (narrow A1 E3 in code page 936, U+00B0): the text font's
    // degree sign where it has one, else the big font's A1E3; never the bare 0xB0.
    std::wstring degree;
    // Makes the degree sign from its double-byte form, as a drawing's text would bring it, and
    // asserts the result so that the iterator checks start from a known character.
    ASSERT_TRUE(KvIconv::multiByteToWideChar("\xA1\xE3", degree, 39, false));
    ASSERT_EQ(degree, L"\u00B0");
    KvNewText::KvTextIterator withSign(degree, txt, hztxt, 39);
    // txt.shx has the sign under its own code 127, which is preferred to the big font's.
    EXPECT_EQ(withSign.nextChar(), 127);
    // A font with nothing but its header shape 0 and an "A", so the degree sign can't be found in
    // it and the iterator has to turn to the big font.
    const OpenedShxFont plain = openShxFont(
        KvShxWriter::ShapeFile({ { 0, KvShxWriter::FontInfo("plain", 10, 2, 0) },
            { 'A', KvShxWriter::Definition("A", { 0x14, 0x00 }) } }),
        "plain.shx");
    ASSERT_TRUE(plain.opened);
    KvNewText::KvTextIterator withoutSign(degree, plain.font.get(), hztxt, 39);
    EXPECT_EQ(withoutSign.nextChar(), 0xA1E3);
    EXPECT_TRUE(withoutSign.fromBigFont);

    // "\M+n" escapes without a big font: the character of the numbered code page, as Unicode.
    struct Escape {
        const wchar_t* text;
        int page;
        unsigned code;
    };
    // The digit after "\M+" chooses the code page and the four hex digits after it are the code:
    // "\M+18140" is code 8140 in page 1, which KvIconv numbers 38. The two numberings don't run in
    // the same order, as digit 2 is 41 and digit 3 is 40.
    for (const Escape& e : { Escape { L"\\M+5B0A1", 39, 0xB0A1 }, Escape { L"\\M+18140", 38, 0x8140 },
             Escape { L"\\M+2A440", 41, 0xA440 }, Escape { L"\\M+3B0A1", 40, 0xB0A1 },
             Escape { L"\\M+48861", 42, 0x8861 } }) {
        wchar_t unicode = 0;
        ASSERT_EQ(KvIconv::Instance()->codepageToUnicode(wchar_t(e.code), e.page, unicode, nullptr), 0) << e.page;
        KvNewText::KvTextIterator it(e.text, nullptr, nullptr, 0);
        EXPECT_EQ(it.nextChar(), int(unicode)) << e.page;
    }
    KvNewText::KvTextIterator ah(L"\\M+5B0A1", nullptr, nullptr, 0);
    // The loop takes its expected values from KvIconv itself, so this case pins one of them to a
    // fixed character, and an error shared by both sides would show.
    EXPECT_EQ(ah.nextChar(), 0x554A);
    EXPECT_TRUE(ah.wide);
}

TEST(GeneratedFonts, TextDrawerAndRegistryMeasureAlike)
{
    // The single-line text of the shared sample drawing, style "Standard" (font "txt"), height 5.
    KernelData::Instance()->m_pShxFilesManage = &registry();
    Kv::InitArx();
    const long long txt = idOf(font("txt.shx"));
    // Measures one text twice with the same arguments except useDrawer, so a difference can only
    // come from the way of measuring.
    auto width = [&](bool useDrawer) {
        KvExtents box;
        KvT::CalcTextWidth(box, TbGePoint3d(0, 0, 0), TbGeVector3d(0, 0, 1), 0, 5, 1, 0, "Jen teksto simpla, cxu ne?",
            false, false, false, KvTextPlacement::kTextLeft, KvTextPlacement::kTextBase, txt, 0, nullptr, "", false,
            false, 0, 0, true, useDrawer, 30);
        return box.maxX - box.minX;
    };
    const double drawer = width(true);
    const double registryWidth = width(false);
    // Both globals are put back before the checks, so the tests that follow don't find them set.
    Kv::UnInitArx();
    KernelData::Instance()->m_pShxFilesManage = nullptr;
    // Two widths of zero would agree as well, so one of them must be positive.
    EXPECT_GT(drawer, 0.0);
    EXPECT_NEAR(drawer, registryWidth, 1e-9);
}

TEST(GeneratedFonts, TrueTypeTextMeasuresWithTheDefaultFace)
{
    // The multiline text of the shared drawing 2007/Text.dxf, style "Standard" naming "arial.ttf", which
    // is not shipped: the default face measures it.
    KvTTF::KvTrueTypeFontManager manager;
    // Asserted before KernelData is touched: if it fails, the test returns with no pointer to the
    // local manager left behind.
    ASSERT_TRUE(manager.init());
    KernelData::Instance()->m_pShxFilesManage = &registry();
    KernelData::Instance()->m_pTrueTypeFontManager = &manager;
    const std::string text = "This a multiline text to check if libredwg is able to read this in the current file format "
                             "version";
    KvExtents box;
    KvT::CalceTrueTypeFontSize(text.c_str(), 0.2, 1, "arial.ttf", box, nullptr);
    // Cleared straight after the measurement and before the next assertion can return, because
    // manager is a local and KernelData would otherwise keep a dangling pointer.
    KernelData::Instance()->m_pTrueTypeFontManager = nullptr;
    KernelData::Instance()->m_pShxFilesManage = nullptr;
    KvTTF::KvTrueTypeFont* face = manager.getFont("arial.ttf");
    // A font that isn't there must be answered with the default face, which is then the one to add
    // up the advances from.
    ASSERT_EQ(face, manager.defaultFont);
    double advances = 0;
    for (const char c : text) {
        Kv::stuTrueTypeOutline outline;
        // The text is plain ASCII, so each char is its own Unicode value and the cast is enough.
        ASSERT_EQ(face->getFillTriangle(wchar_t(c), outline), 0);
        advances += outline.advance->x;
    }
    EXPECT_GT(advances, 0.0);
    // Advances are in face units and are scaled so that the face's above equals the text height
    // 0.2. If they added up to 5 times above, the width would be 1.0.
    EXPECT_NEAR(box.maxX - box.minX, advances * 0.2 / face->above, 1e-9);
}

namespace {

// Bounding box of strokes. It starts inside out, so the first point sets all four sides and any()
// is false until then. An empty box has a maxY of -1e9 and so can't raise a maximum taken over
// several glyphs.
struct Ink {
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    bool any() const { return minX <= maxX; }
    void add(const Stroke& stroke)
    {
        for (const auto& [x, y] : stroke) {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
};

// The strokes of the composed glyph that its base glyph does not have (every stroke of the base must be
// among the composed glyph's).
std::vector<Stroke> addedStrokes(const IKvShxFilesManage::GlyphStrokes& composed, const IKvShxFilesManage::GlyphStrokes& base)
{
    // Each base stroke takes one equal stroke out of a copy, so a stroke that occurs twice must be
    // present twice. Equality is exact, which asks that the base letter be taken over unchanged
    // and at the same scale.
    std::vector<Stroke> added = composed.strokes;
    for (const Stroke& stroke : base.strokes) {
        const auto at = std::find(added.begin(), added.end(), stroke);
        EXPECT_NE(at, added.end()) << "a stroke of the base letter is missing";
        if (at != added.end())
            added.erase(at);
    }
    return added;
}

} // namespace

// The Latin-1 Supplement and Latin Extended-A of the text fonts: every character has a glyph of its
// own, an accented letter is its base letter unchanged with the accent above or below it (flatter
// and inside the ascent over capitals), and advances as its base letter. (U+00D8 is looked up as the
// diameter sign, as the signs' stand-ins are.)
TEST(GeneratedFonts, TextFontsComposeTheLatinLetters)
{
    // Where the added strokes must lie relative to the base letter. kThrough is for bars and
    // slashes, which have to overlap it.
    enum Where { kAbove, kBelow, kThrough };
    struct Case {
        unsigned code;
        char base;
        Where where;
    };
    const Case cases[] = {
        { 0xC1, 'A', kAbove }, { 0xC5, 'A', kAbove }, { 0xC7, 'C', kBelow }, { 0xD1, 'N', kAbove },
        { 0xD6, 'O', kAbove }, { 0xE1, 'a', kAbove }, { 0xE7, 'c', kBelow }, { 0xE9, 'e', kAbove },
        { 0xF1, 'n', kAbove }, { 0xF5, 'o', kAbove }, { 0xFC, 'u', kAbove }, { 0xFF, 'y', kAbove },
        { 0x104, 'A', kBelow }, { 0x119, 'e', kBelow }, { 0x10C, 'C', kAbove }, { 0x10D, 'c', kAbove },
        { 0x11F, 'g', kAbove }, { 0x122, 'G', kBelow }, { 0x125, 'h', kAbove }, { 0x13A, 'l', kAbove },
        { 0x150, 'O', kAbove }, { 0x151, 'o', kAbove }, { 0x15E, 'S', kBelow }, { 0x160, 'S', kAbove },
        { 0x161, 's', kAbove }, { 0x16E, 'U', kAbove }, { 0x17B, 'Z', kAbove }, { 0x17E, 'z', kAbove },
        { 0xF8, 'o', kThrough }, { 0x110, 'D', kThrough }, { 0x111, 'd', kThrough },
        { 0x126, 'H', kThrough }, { 0x127, 'h', kThrough }, { 0x141, 'L', kThrough }, { 0x142, 'l', kThrough },
    };
    for (const char* name : { "txt.shx", "simplex.shx", "gdt.shx" }) {
        SCOPED_TRACE(name);
        KvShxFile* f = font(name);
        ASSERT_NE(f, nullptr);
        const Glyph nbsp = glyphOf(f, 0xA0);
        EXPECT_TRUE(nbsp.found);
        EXPECT_EQ(nbsp.strokes, nullptr);
        // The no-break space is as blank and as wide as the ordinary one.
        EXPECT_EQ(nbsp.advance, glyphOf(f, ' ').advance);
        for (unsigned short code = 0xA1; code <= 0x17F; ++code)
            EXPECT_NE(glyphOf(f, code).strokes, nullptr) << std::hex << code;

        // The ascent: the top of the tallest printable character ("|", the brackets).
        const std::string simplex = std::string(name) == "gdt.shx" ? "simplex.shx" : name;
        // The lower-case letters of gdt.shx are symbols, so for that font both the ascent and the
        // base letters are read from simplex.shx.
        double ascent = 0;
        for (unsigned code = 33; code <= 126; ++code) {
            Ink ink;
            for (const Stroke& s : strokesOf(simplex.c_str(), code).strokes)
                ink.add(s);
            ascent = std::max(ascent, ink.maxY);
        }
        // Heights are in units of the capital height, so a value above 1 confirms that there is
        // room for accents over capitals.
        ASSERT_GT(ascent, 1.0);
        double above = 0, below = 0, spaceWidth = 0;
        registry().GetShxFileParam(idOf(f), above, below, spaceWidth);
        ASSERT_GT(above, 0.0);

        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << std::hex << c.code);
            const IKvShxFilesManage::GlyphStrokes composed = strokesOf(name, c.code);
            const IKvShxFilesManage::GlyphStrokes base = strokesOf(simplex.c_str(), unsigned(c.base));
            EXPECT_DOUBLE_EQ(composed.advance, base.advance);
            // What remains after removing the base letter is the mark, and an accented letter with
            // nothing added would fail the next line.
            const std::vector<Stroke> added = addedStrokes(composed, base);
            ASSERT_FALSE(added.empty());
            Ink baseInk, mark;
            for (const Stroke& s : base.strokes)
                baseInk.add(s);
            for (const Stroke& s : added)
                mark.add(s);
            switch (c.where) {
            case kAbove:
                EXPECT_GT(mark.minY, baseInk.maxY);
                EXPECT_LE(mark.maxY, ascent + 1e-9);
                break;
            case kBelow:
                // The mark may touch the baseline but not rise above it, and where the base
                // letter's ink dips below the baseline, the mark must start under that ink.
                EXPECT_LE(mark.maxY, std::min(baseInk.minY, 0.0) + 1e-9);
                // The descent is turned into units of the capital height: with above 21 and below
                // 7, the mark may reach down to -1/3.
                EXPECT_GE(mark.minY, -below / above - 1e-9);
                break;
            case kThrough:
                // The four checks together say that the boxes of mark and letter overlap in both
                // directions. They don't test whether the strokes really cross.
                EXPECT_LT(mark.minY, baseInk.maxY);
                EXPECT_GT(mark.maxY, baseInk.minY);
                EXPECT_LT(mark.minX, baseInk.maxX);
                EXPECT_GT(mark.maxX, baseInk.minX);
                break;
            }
        }

        // A mark over a capital is flatter and lower than the same mark over a small letter.
        for (const auto& [capital, small] : { std::pair { 0xC1u, 0xE1u }, { 0x10Cu, 0x10Du }, { 0xD5u, 0xF5u } }) {
            SCOPED_TRACE(testing::Message() << std::hex << capital);
            const char capitalBase = capital == 0x10C ? 'C' : capital == 0xD5 ? 'O' : 'A';
            // Setting bit 0x20 makes an ASCII capital small: 'C', 0x43, becomes 'c', 0x63.
            const char smallBase = char(capitalBase | 0x20);
            Ink over, under;
            for (const Stroke& s : addedStrokes(strokesOf(name, capital), strokesOf(simplex.c_str(), unsigned(capitalBase))))
                over.add(s);
            for (const Stroke& s : addedStrokes(strokesOf(name, small), strokesOf(simplex.c_str(), unsigned(smallBase))))
                under.add(s);
            // Only the heights of the two marks are compared, so their different positions over
            // the letters don't matter.
            EXPECT_LT(over.maxY - over.minY, under.maxY - under.minY);
        }

        // Letters and signs of their own: inked, between the descent and the ascent.
        for (unsigned code : { 0xA1u, 0xA3u, 0xA7u, 0xA9u, 0xAEu, 0xB5u, 0xBFu, 0xC6u, 0xDEu, 0xDFu, 0xE6u, 0xF0u,
                 0xFEu, 0x131u, 0x152u, 0x153u }) {
            // These have no base letter to compare with, so only their ink and its limits are
            // checked, with the same ascent and descent as the marks.
            SCOPED_TRACE(testing::Message() << std::hex << code);
            Ink ink;
            for (const Stroke& s : strokesOf(name, code).strokes)
                ink.add(s);
            ASSERT_TRUE(ink.any());
            EXPECT_LE(ink.maxY, ascent + 1e-9);
            EXPECT_GE(ink.minY, -below / above - 1e-9);
        }
        // The dotless i is "i" without its dot, and "í" puts the accent where the dot was.
        Ink dotless;
        for (const Stroke& s : strokesOf(name, 0x131).strokes)
            dotless.add(s);
        Ink x;
        for (const Stroke& s : strokesOf(simplex.c_str(), 'x').strokes)
            x.add(s);
        // A dot would rise above the small "x", so staying within its height shows that there is
        // none.
        EXPECT_LE(dotless.maxY, x.maxY + 1e-9);
        // This letter isn't in the table above, because its accent replaces the dot and so not
        // every stroke of "i" is kept. Its advance must still be that of "i".
        EXPECT_DOUBLE_EQ(strokesOf(name, 0xED).advance, strokesOf(simplex.c_str(), 'i').advance);
    }
}
