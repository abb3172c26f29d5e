/*
 * Exports drawings to PDF in memory and judges the result from outside the exporter. A test reads
 * a corpus drawing or builds a small one, fills a PdfJob, calls exportPdf, and first checks the
 * returned code, because the bytes mean little if the export failed. The bytes then go two ways:
 * through scratch files to command-line tools (qpdf, pdfinfo, pdftotext, pdfimages) that report
 * structure, text and operators, or through renderPdf to a Raster whose pixels are probed.
 * Expected positions and sizes are worked out from the drawing's extents, the page size in
 * millimetres and the resolution in dots per inch. Drawings that come from the shared corpus may
 * be absent, and those tests then skip.
 */
#include "tests/kit/render/RenderTestSupport.h"

#include "foundation/IKvShxFilesManage.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbCircle.h"
#include "kit/db/OdDbIndexFilterManager.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/db/OdDbLayerTableRecord.h"
#include "kit/db/OdDbLayout.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbMText.h"
#include "kit/db/OdDbMTextFragment.h"
#include "kit/db/OdDbLinetypeTable.h"
#include "kit/db/OdDbLinetypeTableRecord.h"
#include "kit/db/OdDbPolyline.h"
#include "kit/db/OdDbRasterImage.h"
#include "kit/db/OdDbRasterImageDef.h"
#include "kit/db/OdDbSolid.h"
#include "kit/db/OdDbSpatialFilter.h"
#include "kit/db/OdDbText.h"
#include "kit/db/OdDbViewport.h"
#include "kit/db/OdDbXline.h"
#include "kit/runtime/OdAnsiString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

using namespace rendertest;

namespace {

// Colour and weight are set after the line has been appended, through the same pointer, so the
// line must still be open for writing at that point. Callers that leave out the space mean model
// space; paper space or a block is passed by its id. The returned id lets a caller reopen the line
// later, for instance to change its layer or linetype.
OdDbObjectId appendLine(OdDbDatabase* db, const OdGePoint3d& from, const OdGePoint3d& to, OdUInt16 color,
    OdDb::LineWeight weight = OdDb::kLnWtByLayer, OdDbObjectId space = OdDbObjectId())
{
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(from);
    line->setEndPoint(to);
    const OdDbObjectId id = append(db, line, space);
    line->setColorIndex(color);
    line->setLineWeight(weight);
    return id;
}

// The pdfinfo field's value ("" when missing).
std::string pdfInfo(const std::string& pdf, const std::string& field)
{
    // The exit code of pdfinfo is not looked at: if the tool fails, no field is matched and the
    // caller's comparison with the expected value fails on the empty string.
    const std::string path = writeScratch("info.pdf", pdf);
    std::string out;
    run(tool("pdfinfo") + " " + path, out);
    // The field must stand at the start of a line, and it goes into the pattern as it is, so it
    // must hold no regex characters. From "Pages:   2" the second group takes "2"; the first group
    // only holds the line start.
    const std::regex line("(^|\n)" + field + ":\\s*([^\n]*)");
    std::smatch match;
    return std::regex_search(out, match, line) ? match[2].str() : std::string();
}

// qpdf exits with 0 only when it has neither errors nor warnings to report, so a file that it can
// read but warns about fails this check as well.
bool qpdfChecks(const std::string& pdf)
{
    const std::string path = writeScratch("check.pdf", pdf);
    std::string out;
    return run(tool("qpdf") + " --check " + path, out) == 0;
}

// The options go before the file name, and the closing "-" sends the text to standard output,
// where run() collects it. With "-bbox" the result is markup with a box for every word instead of
// plain text.
std::string pdfText(const std::string& pdf, const std::string& options = "")
{
    const std::string path = writeScratch("text.pdf", pdf);
    std::string out;
    run(tool("pdftotext") + " " + options + " " + path + " -", out);
    return out;
}

// The content streams of the file, uncompressed (qpdf's QDF form).
std::string contentStreams(const std::string& pdf)
{
    // Input and output need different names, since qpdf reads one while it writes the other.
    const std::string in = writeScratch("qdf-in.pdf", pdf);
    const std::string out = (scratch() / "qdf-out.pdf").string();
    std::string ignored;
    // Disabling object streams keeps dictionaries as plain text too, so callers can search for
    // font entries as well as for drawing operators. EXPECT is used because ASSERT cannot return
    // from a function that has a value to return.
    EXPECT_EQ(run(tool("qpdf") + " --qdf --object-streams=disable " + in + " " + out, ignored), 0);
    // The whole rewritten file is returned, dictionaries and all, not only what stands between
    // "stream" and "endstream". A caller that needs a single stream has to cut it out.
    std::ifstream file(out, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

int countOperator(const std::string& content, const std::string& op)
{
    // Splits at white space and compares whole tokens, so "c" is not found inside "cm". For "0 0 m
    // 5 5 l 9 9 l S" and the operator "l" the result is 2.
    std::istringstream tokens(content);
    int n = 0;
    for (std::string token; tokens >> token;)
        n += token == op ? 1 : 0;
    return n;
}

// The run of ink across column x around row y (the row's own colour with its neighbours up and down).
int inkRunAt(const Raster& raster, int x, int y)
{
    // Without ink at the starting pixel the run is 0, even if a neighbouring row has ink.
    // Otherwise it grows both ways until it meets a blank pixel or the raster's edge: ink in rows
    // 40 to 51 gives 12 from any start inside it.
    if (!raster.ink(x, y))
        return 0;
    int top = y;
    while (top > 0 && raster.ink(x, top - 1))
        --top;
    int bottom = y;
    while (bottom + 1 < raster.height && raster.ink(x, bottom + 1))
        ++bottom;
    return bottom - top + 1;
}

// The row with the most ink in column x within [from, to).
int inkRow(const Raster& raster, int x, int from, int to)
{
    // Scans downwards and stops at the first inked row, then steps half the run's length to reach
    // the middle of the line. Ink in rows 100 to 111 is met at 100, has a run of 12, and gives
    // 106.
    for (int y = from; y < to; ++y)
        if (raster.ink(x, y))
            return y + inkRunAt(raster, x, y) / 2;
    // No ink in the range. Callers must tell this apart from a row before they use it as one.
    return -1;
}

bool allGrey(const Raster& raster)
{
    // The three channels must be exactly equal, so a single tinted pixel is enough to fail.
    // Blended edges of grey lines on white stay grey and pass.
    for (std::uint32_t p : raster.pixels) {
        const int r = (p >> 16) & 0xFF;
        const int g = (p >> 8) & 0xFF;
        const int b = p & 0xFF;
        if (r != g || g != b)
            return false;
    }
    return true;
}

} // namespace

TEST(PdfExportCorpus, ModelOnALargePageFillsItAndEachLayoutIsAPage)
{
    TestHost host;
    OdDbDatabasePtr db = readDrawing("acadsharp/sample_AC1009_ascii.dxf", host);
    // The shared drawings are optional, so a null database skips the test instead of failing it.
    if (db.isNull())
        GTEST_SKIP() << "no shared drawings";
    PdfJob job;
    job.layouts = { "Model" };
    job.pages = { { 2048, 2048 } };
    const Exported model = exportPdf(db.get(), job);
    ASSERT_EQ(model.code, 0u);
    EXPECT_TRUE(qpdfChecks(model.bytes));
    EXPECT_EQ(pdfInfo(model.bytes, "Pages"), "1");
    double width = 0.0;
    double height = 0.0;
    // pdfinfo reports points, 72 to the inch, while the job's page is in millimetres: 2048 / 25.4
    // * 72 = 5805.35.
    ASSERT_EQ(std::sscanf(pdfInfo(model.bytes, "Page size").c_str(), "%lf x %lf", &width, &height), 2);
    EXPECT_NEAR(width, 5805.35, 0.01);
    EXPECT_NEAR(height, 5805.35, 0.01);

    const Raster page = renderPdf(model.bytes, 20);
    EXPECT_GE(page.inkShare(), 0.005);
    int x0, y0, x1, y1;
    ASSERT_TRUE(page.inkBox(x0, y0, x1, y1));
    // The drawing is scaled evenly, so in general only one direction can reach the page's edges.
    // It is enough that either the width or the height of the ink covers nine tenths of the page.
    EXPECT_TRUE(x1 - x0 + 1 >= 0.9 * page.width || y1 - y0 + 1 >= 0.9 * page.height)
        << x0 << "," << y0 << " " << x1 << "," << y1;

    // The paper layout as a second page.
    OdDbObjectId paper = db->getPaperSpaceId();
    ASSERT_FALSE(paper.isNull());
    OdString layoutName;
    {
        // A layout is reached through its block: the paper space record knows the id of the layout
        // object, which holds the name. The inner scope lets go of both objects before the second
        // export, and only the name is kept.
        OdDbBlockTableRecordPtr block = paper.safeOpenObject();
        OdDbLayoutPtr layout = block->getLayoutId().openObject();
        ASSERT_FALSE(layout.isNull());
        layoutName = layout->getLayoutName();
    }
    // Layouts are named in the job as UTF-8 text. "Model" stays in the list in front of the new
    // name, which is why two pages are expected below.
    job.layouts.push_back(OdAnsiString(layoutName, CP_UTF_8).c_str());
    const Exported both = exportPdf(db.get(), job);
    ASSERT_EQ(both.code, 0u);
    EXPECT_TRUE(qpdfChecks(both.bytes));
    EXPECT_EQ(pdfInfo(both.bytes, "Pages"), "2");
}

TEST(PdfExportCorpus, TrueTypeTextIsTextUnlessDrawnAsGeometry)
{
    TestHost host;
    host.trueType = dejaVuSans();
    OdDbDatabasePtr db = readDrawing("libredwg/sample_2018.dxf", host);
    if (db.isNull())
        GTEST_SKIP() << "no shared drawings";
    PdfJob job;
    // This value and the 0x806 further down differ only in bit 0x2. Without the bit the text must
    // be found by pdftotext; with it the same words must be gone.
    job.flags = 0x804;
    const Exported asText = exportPdf(db.get(), job);
    ASSERT_EQ(asText.code, 0u);
    double width = 0.0;
    double height = 0.0;
    ASSERT_EQ(std::sscanf(pdfInfo(asText.bytes, "Page size").c_str(), "%lf x %lf", &width, &height), 2);
    // The job names no page size, so this is the default page: 210 x 297 mm, which is 595.28 x
    // 841.89 points.
    EXPECT_NEAR(width, 595.28, 0.01);
    EXPECT_NEAR(height, 841.89, 0.01);
    // The word boxes are taken from the export with copyable text, because the geometry export has
    // no words for pdftotext to locate. They are used further down to know where outlines should
    // stand.
    const std::string words = pdfText(asText.bytes, "-bbox");
    EXPECT_NE(pdfText(asText.bytes).find("Jen teksto simpla"), std::string::npos);

    job.flags = 0x806;
    const Exported asGeometry = exportPdf(db.get(), job);
    ASSERT_EQ(asGeometry.code, 0u);
    EXPECT_TRUE(qpdfChecks(asGeometry.bytes));
    const std::string none = pdfText(asGeometry.bytes);
    // The words are looked for one by one, so a single surviving word is caught even if the phrase
    // as a whole is broken up.
    for (const char* word : { "Jen", "teksto", "simpla" })
        EXPECT_EQ(none.find(word), std::string::npos) << word;

    // Where the copyable text stands (pdftotext's word boxes, in points), the outlines leave ink.
    const std::regex box("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">teksto<");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(words, match, box)) << words.substr(0, 2000);
    // At 72 dots per inch one pixel is one point, and both the word boxes and the raster count
    // from the top left corner, so the box can be used as pixel coordinates without scaling.
    const Raster page = renderPdf(asGeometry.bytes, 72);
    int inked = 0;
    // Only the upper bounds need a check inside the loop: the pattern accepts no minus sign, so
    // the box cannot start below 0.
    for (int y = static_cast<int>(std::stod(match[2])); y <= static_cast<int>(std::stod(match[4])); ++y)
        for (int x = static_cast<int>(std::stod(match[1])); x <= static_cast<int>(std::stod(match[3])); ++x)
            inked += x < page.width && y < page.height && page.ink(x, y) ? 1 : 0;
    EXPECT_GT(inked, 0);
}

// Texts drawn as geometry in several directions (each used twice, and one text used once) against
// the same texts as text a reader can copy: the page's ink is the same, every glyph goes into the
// file once per size and direction, and a reader takes no text from the geometry.
TEST(PdfExport, TrueTypeGeometryInksAsTheFontsOwnGlyphs)
{
    TestHost host;
    host.trueType = dejaVuSans();
    OdDbDatabasePtr db = newDrawing(host);
    const OdDbObjectId sans = trueTypeStyle(db.get());
    // Rotation is given in degrees and converted when the text is made; the other values are
    // handed to the text unchanged. Each frame must differ from the others, since the number of
    // fonts expected below is the number of frames.
    struct Frame {
        double rotation;
        int flags;
        double oblique;
        double widthFactor;
    };
    // Tall letters and an accent above the capitals, descenders below the baseline.
    const Frame frames[] = { { 0, 0, 0, 1 }, { 30, 0, 0, 1 }, { 0, 2, 0, 1 }, { 0, 4, 0, 1 }, { 0, 0, 0.3, 0.7 },
        { 200, 6, -0.2, 1.4 } };
    int row = 0;
    for (const Frame& frame : frames) {
        // Two copies of the same text in the same frame make every glyph of that frame a repeated
        // one, which is what earns the frame a font of its own.
        for (int copy = 0; copy < 2; ++copy) {
            OdDbTextPtr text = OdDbText::createObject();
            text->setDatabaseDefaults(db.get());
            text->setTextStyle(sans);
            text->setHeight(5.0);
            text->setTextString(L"Hdbj \u00C5gq");
            text->setRotation(frame.rotation * M_PI / 180.0);
            text->setGenerationFlags(static_cast<OdInt16>(frame.flags));
            text->setOblique(frame.oblique);
            text->setWidthFactor(frame.widthFactor);
            // Copies stand 60 units apart and rows 25, so the last row is at 15 + 25 * 5 = 140,
            // inside the page of 210 x 180.
            text->setPosition(OdGePoint3d(20.0 + 60.0 * copy, 15.0 + 25.0 * row, 0));
            append(db.get(), text);
        }
        ++row;
    }
    // This text shares neither height nor rotation with the frames, so its glyphs are used only
    // once. It stands to the right of the second copies, which start at x 80.
    OdDbTextPtr once = OdDbText::createObject();
    once->setDatabaseDefaults(db.get());
    once->setTextStyle(sans);
    once->setHeight(7.0);
    once->setRotation(0.5);
    once->setTextString(L"Once");
    once->setPosition(OdGePoint3d(140, 40, 0));
    append(db.get(), once);

    PdfJob job;
    job.pages = { { 210.0, 180.0 } };
    // The same database is exported twice with only bit 0x2 changed, so a difference between the
    // two pages comes from how the text is written.
    job.flags = 0x806;
    const Exported geometry = exportPdf(db.get(), job);
    job.flags = 0x804;
    const Exported copyable = exportPdf(db.get(), job);
    ASSERT_EQ(geometry.code, 0u);
    ASSERT_EQ(copyable.code, 0u);
    EXPECT_TRUE(qpdfChecks(geometry.bytes));
    // Serves as the control for the next check: pdftotext does find the text in this export, so
    // finding none in the other is a real result and not a tool that failed.
    EXPECT_NE(pdfText(copyable.bytes).find("Hdbj"), std::string::npos);
    const std::string none = pdfText(geometry.bytes);
    // pdftotext ends a page with a form feed, so its output is not empty even for a page without
    // text. Spaces, line ends and form feeds are therefore let through.
    EXPECT_EQ(none.find_first_not_of(" \n\f"), std::string::npos) << none;

    // One font per size and direction used twice; the text used once is its outlines.
    const std::string content = contentStreams(geometry.bytes);
    int fonts = 0;
    for (std::size_t at = content.find("/Subtype /Type3"); at != std::string::npos;
         at = content.find("/Subtype /Type3", at + 1))
        ++fonts;
    EXPECT_EQ(fonts, static_cast<int>(std::size(frames)));
    // The operator "f" fills a path. The text used once has to be filled as plain outlines, so at
    // least one must appear.
    EXPECT_GE(countOperator(content, "f"), 1);

    // The ink alike within a pixel (the two are rasterised apart): nothing cut off at the tops and
    // bottoms of glyphs, nothing moved.
    const Raster a = renderPdf(geometry.bytes, 150);
    const Raster b = renderPdf(copyable.bytes, 150);
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    // Reads only the lowest colour byte, which is enough to tell black text from white paper. Pale
    // edge pixels, at 96 or above, do not count as dark, so differences in smoothing are mostly
    // left out.
    const auto dark = [](const Raster& r, int x, int y) { return (r.at(x, y) & 0xFF) < 96; };
    // Looks at the pixel and its eight neighbours, cut off at the raster's edges so that no pixel
    // outside it is read.
    const auto darkNear = [&](const Raster& r, int x, int y) {
        for (int v = std::max(0, y - 1); v <= std::min(r.height - 1, y + 1); ++v)
            for (int u = std::max(0, x - 1); u <= std::min(r.width - 1, x + 1); ++u)
                if (dark(r, u, v))
                    return true;
        return false;
    };
    int inked = 0;
    int differ = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            inked += dark(a, x, y) ? 1 : 0;
            // The comparison runs both ways: ink in the geometry that the font glyphs lack, and
            // ink in the glyphs that the geometry lacks. One direction alone would miss either
            // clipped or surplus ink.
            differ += (dark(a, x, y) && !darkNear(b, x, y)) || (dark(b, x, y) && !darkNear(a, x, y)) ? 1 : 0;
        }
    // Two blank pages would agree perfectly, so a minimum of ink is asked for before the
    // difference means anything.
    EXPECT_GT(inked, 5000);
    // Allows half a percent of the dark pixels: with 10000 of them, fewer than 50 may differ.
    EXPECT_LT(differ, inked / 200) << differ << " of " << inked;
    int ax0 = 0, ay0 = 0, ax1 = 0, ay1 = 0, bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
    ASSERT_TRUE(a.inkBox(ax0, ay0, ax1, ay1));
    ASSERT_TRUE(b.inkBox(bx0, by0, bx1, by1));
    // Compares the four edges of the ink boxes pairwise. This catches a small shift or a cut at
    // the outer edge that would disappear in the percentage above.
    for (const auto& [p, q] : { std::pair { ax0, bx0 }, { ay0, by0 }, { ax1, bx1 }, { ay1, by1 } })
        EXPECT_NEAR(p, q, 1);
}

// A layout that gives every multiline text one fragment holding special-character codes.
OdResult fragmentWithCodes(const OdDbMText&, OdGiWorldDraw*, OdDbMTextEnum emit, void* param)
{
    // The fragment lives on the stack, so it is valid only until emit returns. The text entity is
    // not read, which means that every multiline text laid out while the hook is set gets this
    // same fragment, and param is handed on unchanged.
    OdDbMTextFragment fragment;
    fragment.text = L"%%p0.1 45%%d %%c8";
    fragment.fontname = L"Sans";
    fragment.capsHeight = 10.0;
    fragment.widthFactor = 1.0;
    emit(&fragment, param);
    return eOk;
}

TEST(PdfExport, MultilineTextFragmentsShowTheirSpecialCharacters)
{
    TestHost host;
    host.trueType = dejaVuSans();
    OdDbDatabasePtr db = newDrawing(host);
    OdDbMTextPtr text = OdDbMText::createObject();
    text->setDatabaseDefaults(db.get());
    text->setContents(L"%%p0.1 45%%d %%c8");
    append(db.get(), text);
    // The hook is shared by all multiline texts, not held by this one, so the previous value is
    // kept to be put back.
    const OdDbMTextLayoutHook before = OdDbMText::layoutHook();
    OdDbMText::setLayoutHook(&fragmentWithCodes);
    PdfJob job;
    job.flags = 0x804;
    const Exported out = exportPdf(db.get(), job);
    // Put back before the first ASSERT, because a failing ASSERT leaves the test at once and later
    // tests would then run with this hook still in place.
    OdDbMText::setLayoutHook(before);
    ASSERT_EQ(out.code, 0u);
    const std::string words = pdfText(out.bytes);
    // The expected UTF-8 is plus-minus, the degree sign and U+2205 for the diameter. The literal
    // is split because a hex escape takes in every hex digit that follows: "\xB1" directly before
    // "0.1" would be read as one longer number.
    EXPECT_NE(words.find("\xC2\xB1" "0.1 45" "\xC2\xB0" " " "\xE2\x88\x85" "8"), std::string::npos) << words;
    EXPECT_EQ(words.find("%%"), std::string::npos) << words;
}

TEST(PdfExport, CirclesAreDrawnAsCurves)
{
    TestHost host;
    OdDbDatabasePtr db = newDrawing(host);
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenter(OdGePoint3d(5, 5, 0));
    circle->setRadius(3);
    append(db.get(), circle);
    const Exported out = exportPdf(db.get(), PdfJob());
    ASSERT_EQ(out.code, 0u);
    const std::string content = contentStreams(out.bytes);
    // "c" is the Bézier operator of PDF. A full circle is commonly made of four quarter arcs; the
    // upper limit of 16 rules out a circle chopped into many short pieces, and the check for "l"
    // rules out a polygon.
    const int curves = countOperator(content, "c");
    EXPECT_GE(curves, 4);
    EXPECT_LE(curves, 16);
    EXPECT_EQ(countOperator(content, "l"), 0);
}

// Primitives drawn alike go out together, but never across one drawn otherwise between them: a line
// drawn before a filled square stays under it, lines drawn after it over it, and two squares apart
// of one colour are both filled.
TEST(PdfExport, PrimitivesDrawnAlikeKeepTheirOrder)
{
    TestHost host;
    OdDbDatabasePtr db = newDrawing(host);
    // The points of a solid run in a zigzag, not around the outline: point 2 lies above point 0
    // and point 3 above point 1. Giving them in circular order would fill a bow tie instead of a
    // square.
    const auto square = [&](double x0, double y0, double side) {
        OdDbSolidPtr solid = OdDbSolid::createObject();
        append(db.get(), solid);
        solid->setPointAt(0, OdGePoint3d(x0, y0, 0));
        solid->setPointAt(1, OdGePoint3d(x0 + side, y0, 0));
        solid->setPointAt(2, OdGePoint3d(x0, y0 + side, 0));
        solid->setPointAt(3, OdGePoint3d(x0 + side, y0 + side, 0));
        solid->setColorIndex(1);
    };
    // The order of these calls is the drawing order under test: a line, two squares, then two
    // lines. Moving one of them changes what the colour checks at the end should find.
    appendLine(db.get(), OdGePoint3d(30, 0, 0), OdGePoint3d(30, 100, 0), 5, OdDb::kLnWt050);
    square(20, 20, 60);
    square(85, 85, 10);
    appendLine(db.get(), OdGePoint3d(60, 0, 0), OdGePoint3d(60, 100, 0), 5, OdDb::kLnWt050);
    appendLine(db.get(), OdGePoint3d(70, 0, 0), OdGePoint3d(70, 100, 0), 5, OdDb::kLnWt050);
    PdfJob job;
    job.pages = { { 100, 100 } };
    const Exported out = exportPdf(db.get(), job);
    ASSERT_EQ(out.code, 0u);
    const Raster page = renderPdf(out.bytes, 72);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_TRUE(page.inkBox(x0, y0, x1, y1));
    // Drawing units to pixels of the page: the ink runs from the large square (x 20) to the small
    // one (x 95) and from y 0 to 100.
    const auto pixel = [&](double x, double y) {
        // Rows count downwards while y counts upwards, so y is measured back from the lowest inked
        // row. The point (90, 90) lands 70/75 of the way across the ink and a tenth of the way
        // down.
        return std::pair { static_cast<int>(std::lround(x0 + (x1 - x0) * (x - 20.0) / 75.0)),
            static_cast<int>(std::lround(y1 - (y1 - y0) * y / 100.0)) };
    };
    const auto red = [](std::uint32_t p) { return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 60 && (p & 0xFF) < 60; };
    const auto blue = [](std::uint32_t p) { return ((p >> 16) & 0xFF) < 60 && (p & 0xFF) > 200; };
    // The colour at the point, or within a pixel of it across a vertical line.
    const auto at = [&](double x, double y) {
        // Blue wins over the pixel itself, since a thin line may fall one column beside the
        // computed one. Red is therefore returned only when no blue lies within a pixel, so a red
        // result also proves that no line shows there.
        const auto [px, py] = pixel(x, y);
        for (int dx : { 0, -1, 1 })
            if (blue(page.at(px + dx, py)))
                return page.at(px + dx, py);
        return page.at(px, py);
    };
    // At y 10 the first line is still below the large square and must be visible. At y 50 the
    // square covers it, while the lines at 60 and 70, drawn later, show on top.
    EXPECT_TRUE(blue(at(30, 10))) << std::hex << at(30, 10);
    EXPECT_TRUE(red(at(30, 50))) << std::hex << at(30, 50);
    EXPECT_TRUE(blue(at(60, 50))) << std::hex << at(60, 50);
    EXPECT_TRUE(blue(at(70, 50))) << std::hex << at(70, 50);
    EXPECT_TRUE(red(at(40, 50))) << std::hex << at(40, 50);
    // The middle of the small square, which has the colour of the large one and is drawn right
    // after it: joining the two must not lose either.
    EXPECT_TRUE(red(at(90, 90))) << std::hex << at(90, 90);
}

TEST(PdfExport, LineWeightsOnPaperAndColourPolicies)
{
    // Line weights are millimetres on paper whatever the zoom: the same two lines at two sizes.
    for (double size : { 100.0, 100000.0 }) {
        TestHost host;
        OdDbDatabasePtr db = newDrawing(host);
        appendLine(db.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(size, 0, 0), 1, OdDb::kLnWt050);
        appendLine(db.get(), OdGePoint3d(0, size / 2, 0), OdGePoint3d(size, size / 2, 0), 5, OdDb::kLnWt013);
        appendLine(db.get(), OdGePoint3d(0, size, 0), OdGePoint3d(size, size, 0), 7, OdDb::kLnWt030);
        // A thin green line left of them sets the extents, so that no line lies on the page's edge.
        appendLine(db.get(), OdGePoint3d(-size / 10, -size / 10, 0), OdGePoint3d(-size / 10, size * 1.1, 0), 3,
            OdDb::kLnWt000);
        PdfJob job;
        job.pages = { { 60, 60 } };
        job.margin = 5;
        for (int policy : { 0, 1, 2 }) {
            SCOPED_TRACE(testing::Message() << "size " << size << " policy " << policy);
            job.colorPolicy = policy;
            const Exported out = exportPdf(db.get(), job);
            ASSERT_EQ(out.code, 0u);
            const Raster page = renderPdf(out.bytes, 600);
            // The middle column crosses the three horizontal lines but stays clear of the green
            // one, which stands at the left edge of the extents.
            const int x = page.width / 2;
            // From the top: the ACI 7 line, the blue line, the red line.
            const int white = inkRow(page, x, 0, page.height);
            // Adding 20 rows gets past the rest of the line just found: the thickest of them is
            // about 12 pixels, and the search resumes from its middle. The lines themselves lie
            // hundreds of rows apart.
            const int blue = inkRow(page, x, white + 20, page.height);
            const int red = inkRow(page, x, blue + 20, page.height);
            ASSERT_GE(red, 0);
            // At 600 dots per inch, 0.50 mm is 0.50 / 25.4 * 600 = 11.8 pixels, and the 0.13 mm of
            // the blue line is 3.1.
            EXPECT_NEAR(inkRunAt(page, x, red), 11.8, 1.0);
            EXPECT_NEAR(inkRunAt(page, x, blue), 3.1, 1.0);
            const std::uint32_t core = page.at(x, red);
            if (policy == 0) {
                // Policy 0 keeps the colours, apart from ACI 7, which has to come out black on the
                // white page.
                EXPECT_EQ(core, 0xFF0000u);
                EXPECT_EQ(page.at(x, blue) & 0xFF, 0xFFu);
                EXPECT_EQ(page.at(x, white), 0u);
            } else {
                EXPECT_TRUE(allGrey(page));
                // Both other policies leave no colour. Under 1 the red line turns fully black;
                // under 2 it becomes a middle grey, and the wide bounds only exclude near black
                // and near white.
                if (policy == 1)
                    EXPECT_EQ(core, 0u);
                else
                    EXPECT_TRUE((core & 0xFF) > 0x30 && (core & 0xFF) < 0xD0) << std::hex << core;
            }
        }
    }
}

TEST(PdfExport, AClippedReferenceShowsOnlyItsClip)
{
    for (bool rotated : { false, true }) {
        SCOPED_TRACE(rotated ? "rotated" : "upright");
        TestHost host;
        OdDbDatabasePtr db = newDrawing(host);
        OdDbObjectId blockId;
        {
            OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
            OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
            block->setName(L"WINDOW");
            blockId = table->add(block);
        }
        OdDbPolylinePtr rectangle = OdDbPolyline::createObject();
        const OdGePoint2d corners[] = { { 0, 0 }, { 10, 0 }, { 10, 20 }, { 0, 20 } };
        for (unsigned i = 0; i < 4; ++i)
            rectangle->addVertexAt(i, corners[i]);
        rectangle->setClosed(true);
        append(db.get(), rectangle, blockId);
        OdDbCirclePtr circle = OdDbCircle::createObject();
        // The circle is centred on the rectangle's right edge and reaches out to x 15, so its
        // right half lies outside the clip and the left half inside.
        circle->setCenter(OdGePoint3d(10, 10, 0));
        circle->setRadius(5);
        append(db.get(), circle, blockId);

        OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
        reference->setBlockTableRecord(blockId);
        reference->setRotation(rotated ? 1.5707963267948966 : 0.0);
        append(db.get(), reference);
        OdDbSpatialFilterPtr filter = OdDbSpatialFilter::createObject();
        // The two points are opposite corners of the clip, which is thus the same 10 x 20 area as
        // the rectangle.
        filter->setDefinition(
            OdGePoint2dArray { OdGePoint2d(0, 0), OdGePoint2d(10, 20) }, OdGeMatrix3d::kIdentity, 0.0, 0.0, true);
        OdDbIndexFilterManager::addFilter(reference, filter);
        // Lets go of the reference before the export, so the test does not still hold it open
        // while the exporter reads the drawing.
        reference.release();

        const Exported out = exportPdf(db.get(), PdfJob());
        ASSERT_EQ(out.code, 0u);
        const Raster page = renderPdf(out.bytes, 50);
        int x0, y0, x1, y1;
        ASSERT_TRUE(page.inkBox(x0, y0, x1, y1));
        if (!rotated) {
            // The rectangle spans the page's height; right of it, where the circle would reach, no ink.
            EXPECT_GE(y1 - y0 + 1, page.height * 0.98);
            // The clipped block is 10 wide and 20 high, so the ink may be half as wide as the page
            // is high, with 4 pixels to spare. With the whole circle it would reach 15 of 20, or
            // three quarters.
            EXPECT_LE(x1 - x0 + 1, page.height / 2 + 4);
        } else {
            // A quarter turn swaps the two directions: now the long side spans the page's width. A
            // clip that did not turn with the block would cut the wrong part.
            EXPECT_GE(x1 - x0 + 1, page.width * 0.98);
            EXPECT_LE(y1 - y0 + 1, page.width / 2 + 4);
        }
    }
}

TEST(PdfExport, ImagesAreFoundByBaseNameBesideTheDrawing)
{
    // A red 16 x 16 picture beside the drawing.
    const std::filesystem::path folder = scratch() / "images" / "drawing";
    std::filesystem::create_directories(folder);
    {
        // The picture is made with cairo at run time, so the test needs no image file of its own.
        // The drawing context is destroyed before the surface is written out.
        cairo_surface_t* red = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 16, 16);
        cairo_t* cairo = cairo_create(red);
        cairo_set_source_rgb(cairo, 1, 0, 0);
        cairo_paint(cairo);
        cairo_destroy(cairo);
        ASSERT_EQ(cairo_surface_write_to_png(red, (folder / "red16.png").c_str()), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(red);
    }
    // The first path points to another folder, but its base name matches the picture made above.
    // The second has no match anywhere beside the drawing.
    for (const char* stored : { "../elsewhere/red16.png", "missing.png" }) {
        SCOPED_TRACE(stored);
        TestHost host;
        OdDbDatabasePtr db = newDrawing(host);
        // Only the name is set; no drawing is saved there. It gives the exporter the folder to
        // search.
        db->setFilename(OdString((folder / "drawing.dxf").c_str(), CP_UTF_8));
        OdDbRasterImageDefPtr definition = OdDbRasterImageDef::createObject();
        definition->setSourceFileName(OdString(stored, CP_UTF_8));
        definition->setSize(OdGeVector2d(16, 16));
        // The definition has to be in the database first, because the image refers to it by id.
        const OdDbObjectId definitionId = db->addOdDbObject(definition);
        OdDbRasterImagePtr image = OdDbRasterImage::createObject();
        image->setImageDefId(definitionId);
        image->setImageSize(OdGeVector2d(16, 16));
        // An origin and two edge vectors: the picture covers the square from (0, 0) to (10, 10),
        // so the centre of the page falls inside it.
        image->setOrientation(OdGePoint3d(0, 0, 0), OdGeVector3d(10, 0, 0), OdGeVector3d(0, 10, 0));
        append(db.get(), image);
        image.release();

        PdfJob job;
        job.pages = { { 100, 100 } };
        const Exported out = exportPdf(db.get(), job);
        ASSERT_EQ(out.code, 0u);
        EXPECT_TRUE(qpdfChecks(out.bytes));
        const std::string path = writeScratch("image.pdf", out.bytes);
        std::string list;
        run(tool("pdfimages") + " -list " + path, list);
        const Raster page = renderPdf(out.bytes, 20);
        if (std::string(stored) == "missing.png") {
            // The frame, one log line, and the export goes on.
            EXPECT_EQ(list.find("image"), std::string::npos) << list;
            EXPECT_EQ(host.count("missing.png"), 1);
            EXPECT_GT(page.inkShare(), 0.0);
            EXPECT_NE(page.at(page.width / 2, page.height / 2), 0xFF0000u);
        } else {
            // Matches a row of the table: page 1, any image number, the type, then width and
            // height. The size of 16 x 16 shows that the picture is stored with its own pixels.
            EXPECT_TRUE(std::regex_search(list, std::regex("\n *1 +[0-9]+ +image +16 +16 "))) << list;
            EXPECT_EQ(page.at(page.width / 2, page.height / 2), 0xFF0000u);
        }
    }
}

TEST(PdfExport, FailingStreamsAndEmptyDrawings)
{
    TestHost host;
    OdDbDatabasePtr empty = newDrawing(host);
    // The same exporter serves every call below, so the later calls also show that it can be used
    // again after a failed export.
    PdfExporterPtr exporter = OdPdfExportModule::createObject()->create();

    // An empty drawing: one valid blank page.
    const Exported blank = exportPdf(empty.get(), PdfJob());
    ASSERT_EQ(blank.code, 0u);
    EXPECT_TRUE(qpdfChecks(blank.bytes));
    EXPECT_EQ(pdfInfo(blank.bytes, "Pages"), "1");
    EXPECT_EQ(renderPdf(blank.bytes, 10).inkShare(), 0.0);

    // Writes failing after some bytes, and a failing flush: a code and its text, never 0.
    struct Case {
        std::size_t failAfter;
        bool failFlush;
    };
    // The failures fall at the first byte, early in the file, and just before the end, the last
    // taken from the length of the successful export. The fourth case sets a limit that is never
    // reached, so only the flush fails.
    for (const Case& c : { Case { 0, false }, Case { 100, false }, Case { blank.bytes.size() - 1, false },
             Case { static_cast<std::size_t>(-1), true } }) {
        SCOPED_TRACE(testing::Message() << c.failAfter << " " << c.failFlush);
        // The stream is a local object handed over by address, so it has to outlive the export.
        // Every case gets a new one, and no bytes or failure settings carry over.
        OdStaticRxObject<MemoryStream> stream;
        stream.failAfter(c.failAfter);
        if (c.failFlush)
            stream.failFlush();
        TD_PDF_2D_EXPORT::PDFExportParams params;
        params.setDatabase(empty.get());
        params.setOutput(&stream);
        const OdUInt32 code = exporter->exportPdf(params);
        EXPECT_NE(code, 0u);
        EXPECT_FALSE(exporter->exportPdfErrorCode(code).isEmpty());
        EXPECT_NE(exporter->exportPdfErrorCode(code), exporter->exportPdfErrorCode(0));
    }

    // Calls that cannot be served.
    TD_PDF_2D_EXPORT::PDFExportParams params;
    // The same parameters are completed step by step: each call adds what the one before lacked,
    // so the next check is the one that answers.
    EXPECT_EQ(exporter->exportPdf(params), PdfExporter::kNoDatabase);
    params.setDatabase(empty.get());
    EXPECT_EQ(exporter->exportPdf(params), PdfExporter::kNoOutput);
    OdStaticRxObject<MemoryStream> stream;
    params.setOutput(&stream);
    params.layouts().append(L"NoSuchLayout");
    EXPECT_EQ(exporter->exportPdf(params), PdfExporter::kLayoutNotFound);
    // The unknown layout is removed again, so that the page is what is left to refuse.
    params.layouts().clear();
    params.pageParams().append(OdGsPageParams(100, 100, 60, 60));
    EXPECT_EQ(exporter->exportPdf(params), PdfExporter::kBadPage);
}

namespace {

// An SHX font manager that knows every font and draws each character as one upright stroke a
// quarter of the cell in, one cell wide.
class StrokeFonts : public IKvShxFilesManage {
public:
    int Init() override { return 0; }
    int GetGlyphStrokes(const char*, unsigned int, GlyphStrokes& glyph) override
    {
        // Coordinates are in units of the cell. At a text height of 10 the strokes of "AB" stand
        // at x 2.5 and 12.5, since the second character starts one advance, or 10 units, further
        // on.
        glyph.strokes = { { { 0.25, 0.0 }, { 0.25, 1.0 } } };
        glyph.advance = 1.0;
        return 1;
    }
};

void appendText(OdDbDatabase* db, const OdGePoint3d& position, const wchar_t* text)
{
    OdDbTextPtr entity = OdDbText::createObject();
    entity->setDatabaseDefaults(db);
    entity->setPosition(position);
    // The height of 10 makes a character cell 10 units wide with the stroke font, and the columns
    // probed by the test rely on it.
    entity->setHeight(10);
    entity->setTextString(text);
    append(db, entity);
}

} // namespace

TEST(PdfExport, ShxTextIsDrawnWithTheFontManagersStrokes)
{
    TestHost host;
    OdDbDatabasePtr db = newDrawing(host);
    appendText(db.get(), OdGePoint3d(0, 0, 0), L"AB");
    // A circle about the text sets the extents: world (-7.5, -10) to (22.5, 20) fills the page.
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenter(OdGePoint3d(7.5, 5, 0));
    circle->setRadius(15);
    append(db.get(), circle);
    PdfJob job;
    job.pages = { { 100, 100 } };
    // These two turn drawing units into pixels by the extents above, 30 units each way. World x
    // 2.5 is (2.5 + 7.5) / 30, a third of the way across; y is counted down from 20, so y 9 is
    // 11/30 of the way down.
    const auto column
        = [](const Raster& page, double worldX) { return static_cast<int>((worldX + 7.5) / 30.0 * page.width); };
    const auto row
        = [](const Raster& page, double worldY) { return static_cast<int>((20.0 - worldY) / 30.0 * page.height); };
    // Counts inked pixels in a band three columns wide, which absorbs a rounding error of one
    // column.
    const auto inkIn = [](const Raster& page, int x, int yFrom, int yTo) {
        int n = 0;
        for (int y = yFrom; y <= yTo; ++y)
            for (int dx = -1; dx <= 1; ++dx)
                n += page.ink(x + dx, y) ? 1 : 0;
        return n;
    };
    {
        // The stroke fonts stay plugged in until this block ends. The second export has to come
        // after the closing brace to see a missing font.
        PluggedShx fonts(new StrokeFonts);
        const Exported out = exportPdf(db.get(), job);
        ASSERT_EQ(out.code, 0u);
        const Raster page = renderPdf(out.bytes, 72);
        const int top = row(page, 9);
        const int bottom = row(page, 1);
        // The strokes a quarter into each 10-unit cell, and nothing where the cells' boxes would be.
        EXPECT_GT(inkIn(page, column(page, 2.5), top, bottom), bottom - top);
        EXPECT_GT(inkIn(page, column(page, 12.5), top, bottom), bottom - top);
        // x 7.5 lies between the two strokes, and 1 and 9 are near the sides of the first cell,
        // where a replacement box would leave ink.
        EXPECT_EQ(inkIn(page, column(page, 7.5), top, bottom), 0);
        EXPECT_EQ(inkIn(page, column(page, 1), top, bottom), 0);
        EXPECT_EQ(inkIn(page, column(page, 9), top, bottom), 0);
        EXPECT_EQ(host.count("txt"), 0);
    }
    // Without a font manager nor a TrueType font: a box per cell, and one log line for the font.
    appendText(db.get(), OdGePoint3d(0, -8, 0), L"C");
    const Exported out = exportPdf(db.get(), job);
    ASSERT_EQ(out.code, 0u);
    const Raster page = renderPdf(out.bytes, 72);
    // The same column that had to be blank with the stroke fonts must now hold an unbroken
    // vertical line, the side of the box.
    EXPECT_GT(inkIn(page, column(page, 1), row(page, 9), row(page, 1)), row(page, 1) - row(page, 9));
    EXPECT_EQ(host.count("txt"), 1);
}

TEST(PdfExport, PaperViewportsShowModelSpaceClippedToTheirOutline)
{
    for (bool on : { true, false }) {
        SCOPED_TRACE(on ? "on" : "off");
        TestHost host;
        OdDbDatabasePtr db = newDrawing(host);
        OdDbObjectId hidden;
        {
            OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
            OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
            layer->setName(L"HIDDEN");
            hidden = layers->add(layer);
        }
        // Model space: a red line through the view's centre, a blue one on a layer the viewport
        // freezes, and a green one running out of the viewport.
        appendLine(db.get(), OdGePoint3d(-5, 0, 0), OdGePoint3d(5, 0, 0), 1, OdDb::kLnWt100);
        const OdDbObjectId blue = appendLine(db.get(), OdGePoint3d(-5, 5, 0), OdGePoint3d(5, 5, 0), 5, OdDb::kLnWt100);
        // The line is reopened through a temporary pointer, which is gone at the end of the
        // statement, so the layer is changed before the export begins.
        OdDbEntityPtr(blue.safeOpenObject(OdDb::kForWrite))->setLayer(hidden);
        // On paper this line runs at y 100 - 3 * 5 = 85, starts at x 75, and without clipping
        // would go on to 350. The viewport's right edge is at 150.
        appendLine(db.get(), OdGePoint3d(-5, -3, 0), OdGePoint3d(50, -3, 0), 3, OdDb::kLnWt100);

        // Paper space: a 100 x 100 viewport about (100, 100) showing 20 units (5 paper units per
        // model unit), inside a circle of radius 90 that sets the extents.
        const OdDbObjectId paper = db->getPaperSpaceId();
        // The layout's own viewport comes first; it shows the sheet, not model space.
        OdDbViewportPtr overall = OdDbViewport::createObject();
        overall->setCenterPoint(OdGePoint3d(100, 100, 0));
        overall->setWidth(180);
        overall->setHeight(180);
        overall->setViewHeight(180);
        overall->setNumber(1);
        append(db.get(), overall, paper);
        overall.release();
        OdDbViewportPtr viewport = OdDbViewport::createObject();
        viewport->setNumber(2);
        viewport->setCenterPoint(OdGePoint3d(100, 100, 0));
        viewport->setWidth(100);
        viewport->setHeight(100);
        viewport->setViewCenter(OdGePoint2d(0, 0));
        viewport->setViewHeight(20);
        viewport->setViewDirection(OdGeVector3d::kZAxis);
        if (on)
            viewport->setOn();
        else
            viewport->setOff();
        // The layer is frozen in this viewport only; the layer itself stays on. The blue line may
        // therefore be missing only because the viewport's own list is respected.
        viewport->freezeLayersInViewport(OdDbObjectIdArray { hidden });
        append(db.get(), viewport, paper);
        viewport.release();
        OdDbCirclePtr circle = OdDbCircle::createObject();
        circle->setCenter(OdGePoint3d(100, 100, 0));
        circle->setRadius(90);
        append(db.get(), circle, paper);

        PdfJob job;
        // The circle is 180 units across, so one paper unit is one millimetre on the page.
        job.pages = { { 180, 180 } };
        OdDbBlockTableRecordPtr block = paper.safeOpenObject();
        OdDbLayoutPtr layout = block->getLayoutId().safeOpenObject();
        job.layouts = { OdAnsiString(layout->getLayoutName(), CP_UTF_8).c_str() };
        const Exported out = exportPdf(db.get(), job);
        ASSERT_EQ(out.code, 0u);
        const Raster page = renderPdf(out.bytes, 36);
        // Paper (x, y) on the page (the extents run from 10 to 190 both ways): whether a pixel there or
        // next to it passes the test.
        const auto near = [&](double x, double y, const std::function<bool(std::uint32_t)>& test) {
            // Paper (100, 100) is the page's centre. The point (120, 85) is two thirds less a
            // little across, 110/180, and 105/180 of the way down, because rows count from the
            // top.
            const int px = static_cast<int>((x - 10) / 180 * page.width);
            const int py = static_cast<int>((190 - y) / 180 * page.height);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (test(page.at(px + dx, py + dy)))
                        return true;
            return false;
        };
        const auto reddish = [](std::uint32_t p) { return ((p >> 16) & 0xFF) > 150 && ((p >> 8) & 0xFF) < 100; };
        const auto greenish = [](std::uint32_t p) { return ((p >> 8) & 0xFF) > 150 && ((p >> 16) & 0xFF) < 100; };
        const auto inked = [](std::uint32_t p) { return p != 0xFFFFFFu; };
        bool anyBlue = false;
        bool anyRed = false;
        for (std::uint32_t p : page.pixels) {
            // Blue must exceed red by more than 60, so white, grey and black pixels do not count,
            // and neither do the red and green lines.
            anyBlue = anyBlue || (p & 0xFF) > ((p >> 16) & 0xFF) + 60;
            anyRed = anyRed || reddish(p);
        }
        // Holds in both rounds: the layer is frozen while the viewport is on, and nothing of model
        // space is shown while it is off.
        EXPECT_FALSE(anyBlue);
        if (on) {
            // Paper (120, 85) is model (4, -3), on the green line inside the viewport. Paper (170,
            // 85) is past the edge but still within the circle, so ink there could only be the
            // line running on.
            EXPECT_TRUE(near(100, 100, reddish));
            EXPECT_TRUE(near(120, 85, greenish));
            EXPECT_FALSE(near(170, 85, inked));
        } else {
            EXPECT_FALSE(anyRed);
            EXPECT_FALSE(near(120, 85, inked));
        }
    }
}

TEST(PdfExport, DashesAndDotsAreDashArraysAndConstructionLinesStopAtThePage)
{
    TestHost host;
    OdDbDatabasePtr db = newDrawing(host);
    OdDbObjectId dashDot;
    {
        OdDbLinetypeTablePtr linetypes = db->getLinetypeTableId().safeOpenObject(OdDb::kForWrite);
        OdDbLinetypeTableRecordPtr linetype = OdDbLinetypeTableRecord::createObject();
        linetype->setName(L"DASHDOT");
        linetype->setNumDashes(4);
        // Positive lengths are dashes, negative ones gaps, and 0 is a dot: a dash of 2, a gap of
        // 1, a dot, a gap of 1. The pattern length is the sum without signs, 4.
        const double lengths[] = { 2.0, -1.0, 0.0, -1.0 };
        for (int i = 0; i < 4; ++i)
            linetype->setDashLengthAt(i, lengths[i]);
        linetype->setPatternLength(4.0);
        dashDot = linetypes->add(linetype);
    }
    const OdDbObjectId line = appendLine(db.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(100, 0, 0), 1);
    OdDbEntityPtr(line.safeOpenObject(OdDb::kForWrite))->setLinetype(dashDot);
    // A construction line through the drawing: it is cut at the page and does not count for the extents.
    OdDbXlinePtr xline = OdDbXline::createObject();
    xline->setBasePoint(OdGePoint3d(50, 0, 0));
    // The direction has to have length 1, so the diagonal (1, 1) is normalised first.
    xline->setUnitDir(OdGeVector3d(1, 1, 0).normal());
    append(db.get(), xline);

    const Exported out = exportPdf(db.get(), PdfJob());
    ASSERT_EQ(out.code, 0u);
    const std::string content = contentStreams(out.bytes);
    // A dash array of a dash, gaps and a dot (a zero-length dash drawn with round caps).
    const std::regex dashes("\\[ ?([0-9.]+) ([0-9.]+) ([0-9.]+) ([0-9.]+)\\] [0-9.]+ d");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(content, match, dashes)) << content.substr(content.find("stream"), 600);
    // The scale from drawing to page is not assumed, so the lengths are compared with the last
    // gap: the dash is twice as long, the dot close to 0, and all four together make four gaps.
    EXPECT_NEAR(std::stod(match[1]), 2 * std::stod(match[4]), 0.05);
    EXPECT_LT(std::stod(match[3]), 0.05);
    EXPECT_NEAR(std::stod(match[1]) + std::stod(match[2]) + std::stod(match[3]) + std::stod(match[4]),
        4 * std::stod(match[4]), 0.05);
    // Every number drawn stays near the page.
    const std::size_t begin = content.find("stream\n");
    // Takes only the first stream in the file. Elsewhere, object offsets and lengths are numbers
    // too, and they would be tested as if they were coordinates.
    std::istringstream tokens(content.substr(begin, content.find("endstream", begin) - begin));
    for (std::string token; tokens >> token;) {
        char* end = nullptr;
        const double value = std::strtod(token.c_str(), &end);
        // Only tokens that are numbers to their last character are tested; operators and names are
        // passed over.
        if (end != token.c_str() && *end == 0) {
            // The default page is at most 842 points long, so a bound of 10000 leaves ample room
            // for scaling but catches an endless line written out with far-off end points.
            EXPECT_LT(std::fabs(value), 10000.0) << token;
        }
    }
    // The extents are the line's: it spans the page's width.
    const Raster page = renderPdf(out.bytes, 20);
    // The starting values fail both checks below by themselves, so a page without ink cannot pass.
    int inkLeft = page.width;
    int inkRight = -1;
    const int row = page.height / 2;
    // The horizontal line has no height, so it lies at the middle of the page; seven rows allow
    // for rounding. The diagonal crosses this band only near the centre and cannot produce the ink
    // found at the edges.
    for (int y = row - 3; y <= row + 3; ++y)
        for (int x = 0; x < page.width; ++x)
            if ((page.at(x, y) & 0xFFFF) < 0xC0C0) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
    EXPECT_LE(inkLeft, 2);
    EXPECT_GE(inkRight, page.width - 3);
}
