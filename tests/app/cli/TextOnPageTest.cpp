// Texts on the page as the converter draws them with its generated fonts: every character drawn, from
// the font that has it or as the '?' placeholder; multiline texts broken, aligned, turned and framed
// as their definitions say; the rows and symbols of feature control frames; and the same page from a
// drawing and from its web drawing.
#include "CliTestSupport.h"

#include "app/oda/KvDwgInit.h"
#include "app/oda/MyServices.h"
#include "foundation/IKvShxFilesManage.h"
#include "foundation/KvKernel.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbFcf.h"
#include "kit/db/OdDbGiTextStyles.h"
#include "kit/db/OdDbMText.h"
#include "kit/db/OdDbMTextFragment.h"
#include "kit/db/OdDbObjectIterator.h"
#include "kit/db/OdDbText.h"
#include "kit/db/OdDbTextDrawing.h"
#include "kit/db/OdDbTextStyleTable.h"
#include "kit/db/OdDbTextStyleTableRecord.h"
#include "kit/gi/OdGiTextStyle.h"
#include "kit/render/OdRenderDevice.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdStaticRxObject.h"
#include "kit/runtime/OdStreamBuf.h"
#include "kit/runtime/OdaFileModes.h"
#include "kit/runtime/RxSystemServicesImpl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using clitest::conversionCommand;
using clitest::runCommand;

const std::string kSucceeded = "{\"code\":0,\"message\":\"true\"}";

fs::path textData(const std::string& name)
{
    return fs::path(clitest::programFolder()) / KV_TEST_DATA_DIR / "text" / name;
}

OdDbHostAppServices* services()
{
    return KvDwgInit::Services();
}

OdDbObjectId append(OdDbDatabase* db, OdDbEntity* entity)
{
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    entity->setDatabaseDefaults(db);
    return space->appendOdDbEntity(entity);
}

// What an entity draws on a page that is the world's XY plane, as one path.
OdRenderPath inkOf(OdDbDatabase* db, const OdGiDrawable* entity)
{
    OdRenderResources resources(db, services());
    OdRenderDevice device(resources, OdRenderSettings());
    device.setView(OdGeMatrix3d());
    device.setMode(OdRenderDevice::kCapture);
    device.drawTop(entity);
    return device.captured();
}

// The points of a path that lie in a box.
int pointsIn(const OdRenderPath& path, double minX, double minY, double maxX, double maxY)
{
    int n = 0;
    for (const OdRenderPoint& p : path.points())
        n += p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY ? 1 : 0;
    return n;
}

// The runs of the ink's projection onto one axis, joined where they lie closer than gap.
std::vector<std::pair<double, double>> runsAlong(const OdRenderPath& path, bool alongY, double gap)
{
    std::vector<std::pair<double, double>> spans;
    // Every piece of the path: a straight or curved piece from its start to its end.
    const auto& ops = path.ops();
    const auto& points = path.points();
    size_t at = 0;
    OdRenderPoint last;
    for (OdRenderPath::Op op : ops) {
        const auto value = [&](const OdRenderPoint& p) { return alongY ? p.y : p.x; };
        switch (op) {
        case OdRenderPath::kMove:
            last = points[at++];
            spans.emplace_back(value(last), value(last));
            break;
        case OdRenderPath::kLine:
            spans.emplace_back(std::min(value(last), value(points[at])), std::max(value(last), value(points[at])));
            last = points[at++];
            break;
        case OdRenderPath::kCurve: {
            double lo = value(last);
            double hi = lo;
            for (int k = 0; k < 3; ++k) {
                lo = std::min(lo, value(points[at + k]));
                hi = std::max(hi, value(points[at + k]));
            }
            spans.emplace_back(lo, hi);
            last = points[at + 2];
            at += 3;
            break;
        }
        case OdRenderPath::kClose:
            break;
        }
    }
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<double, double>> runs;
    for (const auto& span : spans) {
        if (!runs.empty() && span.first <= runs.back().second + gap)
            runs.back().second = std::max(runs.back().second, span.second);
        else
            runs.push_back(span);
    }
    return runs;
}

// The characters of a text entity laid out as the page draws them, at the entity's start and height
// (a text along the x axis, unmirrored).
struct Cell {
    double from = 0;
    double to = 0;
    bool placeholder = false;
};

std::vector<Cell> cellsOf(OdDbDatabase* db, const OdGiTextStyle& style, const OdString& text, double x0, double height)
{
    OdRenderResources resources(db, services());
    OdGiTextStyle look = style;
    look.setTextSize(1.0);
    std::u32string codes;
    bool under = false;
    bool over = false;
    codes = odRenderPlainText(text.c_str(), text.getLength(), false, under, over);
    const OdRenderTextLayout layout = resources.fonts().layout(look, codes);
    std::vector<Cell> cells;
    const double scale = height * style.xScale();
    for (const OdRenderGlyph& glyph : layout.glyphs)
        cells.push_back({ x0 + glyph.x * scale, x0 + (glyph.x + glyph.advance) * scale, glyph.placeholder });
    return cells;
}

// Every cell of the text holds ink between the baseline at y and the text height above it.
void expectInkInEveryCell(const OdRenderPath& ink, const std::vector<Cell>& cells, double y, double height)
{
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_GT(pointsIn(ink, cells[i].from, y - 0.5 * height, cells[i].to, y + 1.2 * height), 0)
            << "character " << i << " draws nothing";
}

// The fragments an installed layout gives a multiline text.
std::vector<OdDbMTextFragment> fragmentsOf(const OdDbMText& text)
{
    std::vector<OdDbMTextFragment> out;
    text.explodeFragments(
        [](OdDbMTextFragment* fragment, void* param) {
            static_cast<std::vector<OdDbMTextFragment>*>(param)->push_back(*fragment);
            return 1;
        },
        &out, nullptr);
    return out;
}

// The texts and multiline texts of a drawing of rows (tests/data/text/make_text_drawings.py): one of each
// per row of ten units, a second block of rows 50 lower. Each holds its row's string and draws ink in
// the cell of every character, none of them the placeholder where placeholders is false.
void expectRowsInkEveryCharacter(OdDbDatabase* db, const std::vector<std::wstring>& strings, bool placeholders)
{
    const auto expectCells = [&](const OdRenderPath& ink, const std::vector<Cell>& cells, double y, double height) {
        if (!placeholders)
            for (const Cell& cell : cells)
                EXPECT_FALSE(cell.placeholder);
        expectInkInEveryCell(ink, cells, y, height);
    };
    int texts = 0;
    int multilines = 0;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
        const OdDbEntityPtr entity = it->entity();
        if (const OdDbTextPtr text = OdDbText::cast(entity.get()); !text.isNull()) {
            const int row = int(std::lround(-text->position().y)) % 50 / 10;
            ASSERT_LT(row, int(strings.size()));
            EXPECT_EQ(std::wstring(text->textString().c_str()), strings[row]);
            expectCells(inkOf(db, text.get()),
                cellsOf(db, odDbGiTextStyle(text->textStyle()), text->textString(), text->position().x, text->height()),
                text->position().y, text->height());
            ++texts;
        } else if (const OdDbMTextPtr multiline = OdDbMText::cast(entity.get()); !multiline.isNull()) {
            const OdRenderPath ink = inkOf(db, multiline.get());
            std::wstring laid;
            for (const OdDbMTextFragment& fragment : fragmentsOf(*multiline)) {
                laid += fragment.text.c_str();
                expectCells(ink,
                    cellsOf(db, OdDbTextDrawing::fragmentStyle(fragment), fragment.text, fragment.location.x,
                        fragment.capsHeight),
                    fragment.location.y, fragment.capsHeight);
            }
            const int row = int(std::lround(-multiline->location().y)) % 50 / 10;
            ASSERT_LT(row, int(strings.size()));
            EXPECT_EQ(laid, strings[row]);
            ++multilines;
        }
    }
    EXPECT_EQ(texts, 2 * int(strings.size()));
    EXPECT_EQ(multilines, 2 * int(strings.size()));
}

OdDbDatabasePtr newDrawing()
{
    return services()->createDatabase(true, OdDb::kMetric);
}

OdDbMTextPtr mtext(OdDbDatabase* db, const wchar_t* contents, const OdGePoint3d& at, double height)
{
    OdDbMTextPtr text = OdDbMText::createObject();
    text->setDatabaseDefaults(db);
    text->setContents(contents);
    text->setLocation(at);
    text->setTextHeight(height);
    return text;
}

// A page of a PDF as grey pixels by pdftoppm (false when the tool fails).
struct Grey {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
    bool ink(int x, int y) const { return pixels[size_t(y) * width + x] < 200; }
};

bool rasterise(const fs::path& pdf, int dpi, Grey& out)
{
    const fs::path stem = pdf.parent_path() / (pdf.stem().string() + "_page");
    const std::string command = "pdftoppm -gray -singlefile -f 1 -l 1 -r " + std::to_string(dpi) + " \"" + pdf.string()
        + "\" \"" + stem.string() + "\" 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return false;
    std::ifstream in(stem.string() + ".pgm", std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> out.width >> out.height >> maxValue;
    in.get();
    if (magic != "P5" || out.width <= 0 || out.height <= 0 || maxValue != 255)
        return false;
    out.pixels.resize(size_t(out.width) * out.height);
    in.read(reinterpret_cast<char*>(out.pixels.data()), std::streamsize(out.pixels.size()));
    return bool(in);
}

} // namespace

TEST(TextOnPage, CharactersNoFontHasAreDrawnAsThePlaceholder)
{
    OdDbDatabasePtr db = newDrawing();
    IKvShxFilesManage::GlyphStrokes placeholder;
    ASSERT_EQ(Kv::ShxFilesManager()->GetPlaceholderStrokes(placeholder), 1);
    double minX = 1e9;
    double maxX = -1e9;
    for (const auto& run : placeholder.strokes)
        for (const auto& [x, y] : run) {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
        }
    // The standard style: the text font txt.shx and no big font.
    for (const wchar_t* string : { L"A\u4E2DC", L"A\u20ACC", L"A\u0416C" }) {
        SCOPED_TRACE(unsigned(string[1]));
        const double height = 2.0;
        OdDbTextPtr text = OdDbText::createObject();
        text->setDatabaseDefaults(db);
        text->setTextString(string);
        text->setHeight(height);
        const OdRenderPath ink = inkOf(db, text.get());
        const std::vector<Cell> cells = cellsOf(db, odDbGiTextStyle(text->textStyle()), string, 0, height);
        ASSERT_EQ(cells.size(), 3u);
        EXPECT_FALSE(cells[0].placeholder);
        EXPECT_TRUE(cells[1].placeholder);
        EXPECT_FALSE(cells[2].placeholder);
        // Three glyphs apart from each other, the middle one the placeholder's ink.
        const auto glyphs = runsAlong(ink, false, 0.01 * height);
        ASSERT_EQ(glyphs.size(), 3u);
        EXPECT_NEAR(glyphs[1].first, cells[1].from + minX * height, 0.01 * height);
        EXPECT_NEAR(glyphs[1].second, cells[1].from + maxX * height, 0.01 * height);

        // A multiline text of the same characters draws the same three glyphs.
        OdDbMTextPtr multiline = mtext(db, string, OdGePoint3d(0, 0, 0), height);
        EXPECT_EQ(runsAlong(inkOf(db, multiline.get()), false, 0.01 * height).size(), 3u);
    }
    // The characters that stand for the diameter, degree and plus-minus signs are the font's signs.
    OdDbTextPtr signs = OdDbText::createObject();
    signs->setDatabaseDefaults(db);
    const OdString standIns(L"\u00D8\u2205\uF8FC\u00B0\uF8FE\u00B1\uF8FD");
    for (const Cell& cell : cellsOf(db, odDbGiTextStyle(signs->textStyle()), standIns, 0, 1.0))
        EXPECT_FALSE(cell.placeholder);
}

TEST(TextOnPage, PlaceholdersAreCountedInTheLog)
{
    clitest::TempFolder folder;
    clitest::LogCapture log;
    ASSERT_EQ(runCommand({ conversionCommand(textData("utf8_2018.dxf"), folder.path(), "t.pdf") }), kSucceeded);
    const std::string logged = log.finish();
    // "A中€ԱC" and "한글ひら" as a text and a multiline text each in the standard style: seven characters
    // txt.shx lacks, fourteen drawn; with gbcbig.shx as the big font, € and Ա and the Hangul are lacking.
    EXPECT_NE(kvtest::lineWith(logged,
                  "Texts: 14 characters drawn as the '?' placeholder, as font \"txt.shx\" lacks U+0531 U+20AC U+3072 "
                  "U+3089 U+4E2D U+AE00 U+D55C"),
        "");
    EXPECT_NE(kvtest::lineWith(logged, "as font \"txt.shx,gbcbig.shx\" lacks U+0531 U+20AC"), "");
}

TEST(TextOnPage, CodePageDrawingsInkEveryCharacter)
{
    // The texts each drawing holds (tests/data/text/make_text_drawings.py), in the standard style and
    // in one with a big font; the drawings of 2000 add two texts with \U+ and \M+ escapes.
    const std::map<std::string, std::vector<std::wstring>> drawings = {
        { "big5_2000.dxf", { L"A\u4E2D\u6587C", L"\u7E41\u9AD4\u5B57", L"A\u4E2DC", L"A\u554AC" } },
        { "gbk_2000.dxf", { L"A\u4E2D\u6587C", L"\u7B80\u4F53\u5B57", L"A\u4E2DC", L"A\u554AC" } },
        { "sjis_2000.dxf", { L"A\u30AB\u30CA\u6F22C", L"\u3072\u3089\u304C\u306A", L"A\u4E2DC", L"A\u554AC" } },
        { "korean_2000.dxf", { L"A\uD55C\uAE00C", L"\uB300\uD55C\uBBFC\uAD6D", L"A\u4E2DC", L"A\u554AC" } },
        { "utf8_2018.dxf", { L"A\u4E2D\u20AC\u0531C", L"\uD55C\uAE00\u3072\u3089" } },
    };
    for (const auto& [name, strings] : drawings) {
        SCOPED_TRACE(name);
        OdDbDatabasePtr db = services()->readFile(OdString(textData(name).string().c_str(), CP_UTF_8));
        ASSERT_FALSE(db.isNull());
        expectRowsInkEveryCharacter(db, strings, true);
    }
}

TEST(TextOnPage, LatinLettersDrawFromTheTextFonts)
{
    // The texts of each drawing (tests/data/text/make_text_drawings.py), in txt.shx and in simplex.shx;
    // the drawings of 2000 hold them in their code pages, with \U+ escapes for the letters outside, and
    // are also checked as DWG 2000 drawings written from them.
    const std::vector<std::wstring> strings
        = { L"\u00F8\u00D8\u0160\u010D\u00DF\u00E9", L"\u0160ola", L"Gr\u00F6\u00DFe", L"\u00C7\u00E9" };
    const auto check = [&](const fs::path& drawing) {
        SCOPED_TRACE(drawing.filename().string());
        {
            clitest::TempFolder folder;
            clitest::LogCapture log;
            ASSERT_EQ(runCommand({ conversionCommand(drawing, folder.path(), "t.pdf") }), kSucceeded);
            const std::string logged = log.finish();
            EXPECT_EQ(kvtest::lineWith(logged, "placeholder"), "");
            EXPECT_NE(kvtest::lineWith(logged, "t.pdf: no failures"), "");
        }
        OdDbDatabasePtr db = services()->readFile(OdString(drawing.string().c_str(), CP_UTF_8));
        ASSERT_FALSE(db.isNull());
        expectRowsInkEveryCharacter(db, strings, false);
    };
    check(textData("latin_2018.dxf"));
    for (const char* name : { "latin1250_2000", "latin1252_2000" }) {
        check(textData(std::string(name) + ".dxf"));
        clitest::TempFolder folder;
        const fs::path dwg = fs::path(folder.path()) / (std::string(name) + ".dwg");
        {
            OdDbDatabasePtr db = services()->readFile(OdString(textData(std::string(name) + ".dxf").string().c_str(), CP_UTF_8));
            ASSERT_FALSE(db.isNull());
            OdStaticRxObject<RxSystemServicesImpl> system;
            OdStreamBufPtr out
                = system.createFile(OdString(dwg.string().c_str(), CP_UTF_8), Oda::kFileWrite, Oda::kShareDenyNo, Oda::kCreateAlways);
            db->writeFile(out.get(), OdDb::kDwg, OdDb::kDHL_1015);
        }
        check(dwg);
    }
}

TEST(TextOnPage, MultilineTextsBreakAlignTurnAndFrameAsDefined)
{
    OdDbDatabasePtr db = newDrawing();
    const double h = 2.5;
    const double tolerance = 0.02 * h;

    // \N (a column break, and no columns laid out) and \P each start a line: three lines of ink.
    {
        OdDbMTextPtr text = mtext(db, L"first\\Nsecond\\Pthird", OdGePoint3d(0, 0, 0), h);
        EXPECT_EQ(runsAlong(inkOf(db, text.get()), true, 0.05 * h).size(), 3u);
    }

    // Left, centre and right attachment, lines with runs of spaces: the ink of the widest line starts,
    // is centred or ends at the insertion point (the spaces after a line's last word take no room).
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        OdDbMTextPtr text = mtext(db, L"AB    CD    EF    \\PGH   IJ", OdGePoint3d(100, 0, 0), h);
        text->setWidth(30);
        text->setAttachment(static_cast<OdDbMText::AttachmentPoint>(1 + column));
        const OdRenderBox box = inkOf(db, text.get()).bounds();
        const double at = column == 0 ? box.minX : column == 1 ? (box.minX + box.maxX) / 2 : box.maxX;
        EXPECT_NEAR(at, 100.0, tolerance);
        EXPECT_LT(box.maxX - box.minX, 30.0);
        // The top attachments hang the text from the insertion point.
        EXPECT_NEAR(box.maxY, 0.0, tolerance);
    }

    // Top to bottom: each paragraph a column, its characters one under the other, the columns from
    // left to right.
    {
        OdDbMTextPtr text = mtext(db, L"TOP\\PDOWN", OdGePoint3d(0, 0, 0), h);
        text->setFlowDirection(OdDbMText::kTtoB);
        const OdRenderPath ink = inkOf(db, text.get());
        const OdRenderBox box = ink.bounds();
        EXPECT_GT(box.maxY - box.minY, 3.5 * h); // DOWN: four characters, each at least a height
        EXPECT_LT(box.maxX - box.minX, 3.0 * h); // two columns of one character each
        EXPECT_EQ(runsAlong(ink, false, 0.05 * h).size(), 2u);
        EXPECT_GE(runsAlong(ink, true, 0.05 * h).size(), 4u);

        // A TrueType face has no vertical form: its text runs left to right, a line per paragraph.
        OdDbTextStyleTablePtr styles = db->getTextStyleTableId().safeOpenObject(OdDb::kForWrite);
        OdDbTextStyleTableRecordPtr sans = OdDbTextStyleTableRecord::createObject();
        sans->setName(L"Sans");
        sans->setFont(L"Arial", false, false, 0, 34);
        text->setTextStyle(styles->add(sans));
        const OdRenderPath lines = inkOf(db, text.get());
        EXPECT_EQ(runsAlong(lines, true, 0.05 * h).size(), 2u);
        EXPECT_GT(lines.bounds().maxX - lines.bounds().minX, 2.0 * h);
    }

    // A text and its mirror images across the y axis, the x axis and both: the normal turned over
    // (0, 0, -1) with the direction mirrored, or a half turn. Each ink box mirrors the first.
    {
        struct Copy {
            OdGePoint3d location;
            OdGeVector3d normal;
            OdGeVector3d direction;
            double sx;
            double sy;
        };
        const Copy copies[] = {
            { { 10, 10, 0 }, { 0, 0, 1 }, { 1, 0, 0 }, 1, 1 },
            { { -10, 10, 0 }, { 0, 0, -1 }, { -1, 0, 0 }, -1, 1 },
            { { 10, -10, 0 }, { 0, 0, -1 }, { 1, 0, 0 }, 1, -1 },
            { { -10, -10, 0 }, { 0, 0, 1 }, { -1, 0, 0 }, -1, -1 },
        };
        OdRenderBox original;
        for (const Copy& copy : copies) {
            SCOPED_TRACE(testing::Message() << copy.sx << " " << copy.sy);
            OdDbMTextPtr text = mtext(db, L"MIRROR\\Pline two", copy.location, h);
            text->setNormal(copy.normal);
            text->setDirection(copy.direction);
            const OdRenderBox box = inkOf(db, text.get()).bounds();
            if (copy.sx > 0 && copy.sy > 0) {
                original = box;
                continue;
            }
            const double minX = copy.sx > 0 ? original.minX : -original.maxX;
            const double maxX = copy.sx > 0 ? original.maxX : -original.minX;
            const double minY = copy.sy > 0 ? original.minY : -original.maxY;
            const double maxY = copy.sy > 0 ? original.maxY : -original.minY;
            EXPECT_NEAR(box.minX, minX, tolerance);
            EXPECT_NEAR(box.maxX, maxX, tolerance);
            EXPECT_NEAR(box.minY, minY, tolerance);
            EXPECT_NEAR(box.maxY, maxY, tolerance);
        }
    }

    // A text frame: a rectangle about the text as wide as its column, its border out by half the
    // background factor above 1 of the height, around the ink.
    {
        OdDbMTextPtr plain = mtext(db, L"FRAMED", OdGePoint3d(0, 0, 0), h);
        plain->setWidth(20);
        const OdRenderBox text = inkOf(db, plain.get()).bounds();
        OdDbMTextPtr framed = mtext(db, L"FRAMED", OdGePoint3d(0, 0, 0), h);
        framed->setWidth(20);
        framed->setBackgroundFlags(OdDbMText::kTextFrame);
        framed->setBackgroundScaleFactor(1.5);
        const OdRenderPath ink = inkOf(db, framed.get());
        const OdRenderBox box = ink.bounds();
        const double border = 0.25 * h;
        EXPECT_NEAR(box.minX, -border, tolerance);
        EXPECT_NEAR(box.maxX, 20 + border, tolerance);
        EXPECT_NEAR(box.maxY, text.maxY + border, tolerance);
        EXPECT_LT(box.minY, text.minY - border + tolerance);
        // The frame's corners are drawn.
        EXPECT_GT(pointsIn(ink, box.minX - tolerance, box.minY - tolerance, box.minX + tolerance, box.minY + tolerance),
            0);
        EXPECT_GT(pointsIn(ink, box.maxX - tolerance, box.maxY - tolerance, box.maxX + tolerance, box.maxY + tolerance),
            0);
    }

    // A word longer than the column reaches out of it on the side away from the attachment (both
    // sides when centred): the frame takes the word in, and keeps the column's side where the word
    // stays inside it.
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        const auto attachment = static_cast<OdDbMText::AttachmentPoint>(1 + column);
        OdDbMTextPtr plain = mtext(db, L"OVERLONGWORD\\Pab", OdGePoint3d(0, 0, 0), h);
        plain->setWidth(10);
        plain->setAttachment(attachment);
        const OdRenderBox text = inkOf(db, plain.get()).bounds();
        ASSERT_GT(text.maxX - text.minX, 10.0 + 2 * h);
        OdDbMTextPtr framed = mtext(db, L"OVERLONGWORD\\Pab", OdGePoint3d(0, 0, 0), h);
        framed->setWidth(10);
        framed->setAttachment(attachment);
        framed->setBackgroundFlags(OdDbMText::kTextFrame);
        framed->setBackgroundScaleFactor(1.5);
        const double border = 0.25 * h;
        const OdRenderBox box = inkOf(db, framed.get()).bounds();
        EXPECT_LT(box.minX, text.minX - border + tolerance);
        EXPECT_GT(box.maxX, text.maxX + border - tolerance);
        if (column == 0)
            EXPECT_NEAR(box.minX, -border, tolerance);
        if (column == 2)
            EXPECT_NEAR(box.maxX, border, tolerance);
        EXPECT_LT(box.maxX - box.minX, text.maxX - text.minX + 2 * border + 0.5 * h);
    }
}

TEST(TextOnPage, FeatureControlFramesDrawTheirRowsAndSymbols)
{
    OdDbDatabasePtr db = newDrawing();
    // The row break as a DXF file's "^J" reads (a line feed) and as the characters themselves.
    for (const wchar_t* contents :
        { L"{\\Fgdt;j}%%v{\\Fgdt;n}1.2\n{\\Fgdt;f}%%v0.1", L"{\\Fgdt;j}%%v{\\Fgdt;n}1.2^J{\\Fgdt;f}%%v0.1" }) {
        SCOPED_TRACE(OdString(contents).find(L'\n') >= 0 ? "line feed" : "^J");
        OdDbFcfPtr frame = OdDbFcf::createObject();
        frame->setDatabaseDefaults(db);
        frame->setText(contents);
        frame->setLocation(OdGePoint3d(0, 0, 0));
        const OdRenderPath ink = inkOf(db, frame.get());
        // The frame's straight pieces: the lines across the rows start at the frame's location and
        // give the rows' tops and bottoms; the upright ones a row high are the cells' sides.
        std::vector<double> across;
        std::vector<std::pair<double, std::pair<double, double>>> uprights; // x, (bottom, top)
        const auto& points = ink.points();
        size_t at = 0;
        OdRenderPoint last;
        for (OdRenderPath::Op op : ink.ops()) {
            if (op == OdRenderPath::kMove) {
                last = points[at++];
            } else if (op == OdRenderPath::kLine) {
                const OdRenderPoint p = points[at++];
                if (std::fabs(p.y - last.y) < 1e-9 && std::fabs(std::min(p.x, last.x)) < 1e-9)
                    across.push_back(p.y);
                if (std::fabs(p.x - last.x) < 1e-9)
                    uprights.push_back({ p.x, { std::min(p.y, last.y), std::max(p.y, last.y) } });
                last = p;
            } else if (op == OdRenderPath::kCurve) {
                last = points[at + 2];
                at += 3;
            }
        }
        std::sort(across.begin(), across.end());
        across.erase(std::unique(across.begin(), across.end(), [](double a, double b) { return std::fabs(a - b) < 1e-6; }),
            across.end());
        // Two rows one above the other: three lines across.
        ASSERT_EQ(across.size(), 3u);
        const double rowHeight = across[2] - across[1];
        EXPECT_NEAR(across[1] - across[0], rowHeight, 1e-6);
        // The first cell of the first row holds the position symbol: a circle with a cross, as wide
        // as high, standing within the row; the letter j of a text font is narrow and descends.
        std::vector<double> firstRowSides;
        for (const auto& [x, span] : uprights)
            if (std::fabs(span.first - across[1]) < 1e-6 && std::fabs(span.second - across[2]) < 1e-6)
                firstRowSides.push_back(x);
        std::sort(firstRowSides.begin(), firstRowSides.end());
        ASSERT_GE(firstRowSides.size(), 3u);
        const double margin = 0.02 * rowHeight;
        double minX = 1e9;
        double minY = 1e9;
        double maxX = -1e9;
        double maxY = -1e9;
        for (const OdRenderPoint& p : points) {
            if (p.x <= firstRowSides[0] + margin || p.x >= firstRowSides[1] - margin || p.y <= across[1] + margin
                || p.y >= across[2] - margin)
                continue;
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        ASSERT_LT(minX, maxX);
        EXPECT_NEAR((maxX - minX) / (maxY - minY), 1.0, 0.1);
        EXPECT_GT(maxY - minY, 0.4 * rowHeight);
        EXPECT_GT(minY, across[1]);
    }
}

TEST(TextOnPage, WebDrawingPdfShowsTheTextsOfTheDirectPdf)
{
    // Texts in code pages, of every alignment and mirror flag (a bottom-aligned one with its two points
    // alike among them), and feature control frames, which the web drawing keeps as captured graphics.
    std::vector<fs::path> sources = { textData("gbk_2000.dxf"), textData("utf8_2018.dxf"),
        textData("alignments_2000.dxf") };
    const fs::path frames = clitest::corpusFile("qcad/tolerance000.dxf");
    if (fs::exists(frames))
        sources.push_back(frames);
    for (const fs::path& source : sources) {
        SCOPED_TRACE(source.filename().string());
        clitest::TempFolder folder;
        ASSERT_EQ(runCommand({ conversionCommand(source, folder.path(), "direct.pdf") }), kSucceeded);
        ASSERT_EQ(runCommand({ conversionCommand(source, folder.path(), "web.kvweb") }), kSucceeded);
        ASSERT_EQ(runCommand({ conversionCommand(fs::path(folder.path()) / "web.kvweb", folder.path(), "web.pdf") }),
            kSucceeded);
        Grey direct;
        Grey web;
        ASSERT_TRUE(rasterise(fs::path(folder.path()) / "direct.pdf", 12, direct));
        ASSERT_TRUE(rasterise(fs::path(folder.path()) / "web.pdf", 12, web));
        ASSERT_EQ(direct.width, web.width);
        ASSERT_EQ(direct.height, web.height);
        // The same ink, to a pixel here and there along its edges.
        long both = 0;
        long either = 0;
        for (int y = 0; y < direct.height; ++y)
            for (int x = 0; x < direct.width; ++x) {
                both += direct.ink(x, y) && web.ink(x, y) ? 1 : 0;
                either += direct.ink(x, y) || web.ink(x, y) ? 1 : 0;
            }
        ASSERT_GT(either, 0);
        EXPECT_GT(double(both) / double(either), 0.97);
    }
}
