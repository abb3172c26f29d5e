// Window prints and cuts, and whole-drawing exports, from the command line through the kit.
#include "CliTestSupport.h"
#include "PdfPages.h"

#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbIndexFilterManager.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbObjectIterator.h"
#include "kit/db/OdDbSpatialFilter.h"
#include "kit/runtime/ExHostAppServices.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using clitest::runCommand;
using kvtest::fileBytes;
using kvtest::pdfPages;
using kvtest::pointsOfMm;

namespace {

// Replies are compared as whole text, so field order and spacing count as well as the code.
const std::string kOk = "{\"code\":0,\"message\":\"true\"}";

// The closing brace is left off on purpose: the caller adds either "}" or further fields and then
// the brace, as the print test does with width and height. Coordinates go in as quoted text with
// six decimals, so 10 becomes "10.000000".
std::string windowArguments(const std::string& source, const std::string& folder, const std::string& name,
    const char* command, double x1, double y1, double x2, double y2)
{
    auto text = [](double value) { return std::to_string(value); };
    return "{\"cmd\":\"" + std::string(command) + "\",\"srcpath\":\"" + source + "\",\"outpath\":\"" + folder
        + "\",\"outname\":\"" + name + "\",\"bd_pt1_x\":\"" + text(x1) + "\",\"bd_pt1_y\":\"" + text(y1)
        + "\",\"bd_pt2_x\":\"" + text(x2) + "\",\"bd_pt2_y\":\"" + text(y2) + "\"";
}

// What a cut file holds: its model space's block references with their clip, and the kinds of
// entity of the first one's block.
struct CutFile {
    // Set only after the whole walk succeeds, which tells an empty cut from one that could not be
    // read.
    bool read = false;
    int modelEntities = 0;
    int references = 0;
    OdGePoint3d position;
    // Starts at a value no test expects, so a check for 0.0 cannot pass unless a reference was
    // really read.
    double rotation = -1.0;
    bool clipEnabled = false;
    std::vector<OdGePoint2d> boundary;
    std::map<std::string, int> blockKinds;
    // Lines whose ends both lie at that x, by x.
    std::map<double, int> verticalLines;
};

// Errors of the kit are caught here and recorded as a test failure; the caller then gets whatever
// was collected so far, with read still false.
CutFile readCut(const std::string& path)
{
    CutFile cut;
    // Declared outside the try block so that it outlives the database, which is released when that
    // block ends.
    OdStaticRxObject<ExHostAppServices> services;
    try {
        OdDbDatabasePtr db = services.readFile(OdString(path.c_str(), CP_UTF_8));
        const OdDbBlockTableRecordPtr model = db->getModelSpaceId().safeOpenObject();
        for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step()) {
            ++cut.modelEntities;
            const OdDbBlockReferencePtr reference = OdDbBlockReference::cast(it->entity().get());
            // Other kinds of entity stop at the null test and are not counted. The counter is
            // compared before it is raised: the first reference sees 0 and is examined, the second
            // sees 1 and is only counted.
            if (reference.isNull() || cut.references++ > 0)
                continue;
            cut.position = reference->position();
            cut.rotation = reference->rotation();
            const OdDbSpatialFilterPtr filter = OdDbSpatialFilter::cast(
                OdDbIndexFilterManager::getFilter(reference.get(), OdDbSpatialFilter::desc()).get());
            // A reference without a spatial filter leaves clipEnabled false and the boundary
            // empty.
            if (!filter.isNull()) {
                cut.clipEnabled = filter->isEnabled();
                OdGePoint2dArray points;
                filter->boundary(points);
                cut.boundary.assign(points.begin(), points.end());
            }
            const OdDbBlockTableRecordPtr block = reference->blockTableRecord().safeOpenObject();
            for (OdDbObjectIteratorPtr inner = block->newIterator(); !inner->done(); inner->step()) {
                const OdDbEntityPtr entity = inner->entity();
                const OdString kind = entity->isA()->name();
                // The name is copied character by character, which is enough for class names in
                // plain ASCII.
                ++cut.blockKinds[std::string(kind.c_str(), kind.c_str() + kind.getLength())];
                const OdDbLinePtr line = OdDbLine::cast(entity.get());
                // The two x values may differ by less than 1e-9; the start point's x is the key.
                if (!line.isNull() && std::abs(line->startPoint().x - line->endPoint().x) < 1e-9)
                    ++cut.verticalLines[line->startPoint().x];
            }
        }
        cut.read = true;
    } catch (const OdError& e) {
        ADD_FAILURE() << "OdError " << e.code() << " reading " << path;
    }
    return cut;
}

void expectBoundary(const CutFile& cut, const std::vector<OdGePoint2d>& expected)
{
    // The sizes must agree before the loop indexes both lists. A failure here returns from this
    // helper only, and the calling test goes on.
    ASSERT_EQ(cut.boundary.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(cut.boundary[i].isEqualTo(expected[i]))
            << i << ": " << cut.boundary[i].x << " " << cut.boundary[i].y;
}

// The bundled sample: a cut keeps the window's corners in the order given, and the whole drawing
// exports to PDF through the converter program.
TEST(WindowAndExport, BundledSampleCutsAndExports)
{
    clitest::TempFolder folder;
    const std::string sample = clitest::programFolder() + KV_SAMPLE_DIR "/sample.dxf";
    EXPECT_EQ(runCommand({ windowArguments(sample, folder.path(), "w.dxf", "cut_dwg", 10, 20, 0, 0) + "}" }), kOk);
    const std::string dxf = fileBytes(folder.path() + "/w.dxf");
    // A DXF file names its version in the header text, so it is searched for; a DWG file starts
    // with it, as the next test checks.
    EXPECT_NE(dxf.find("AC1015"), std::string::npos);
    const CutFile cut = readCut(folder.path() + "/w.dxf");
    EXPECT_EQ(cut.references, 1);
    EXPECT_TRUE(cut.clipEnabled);
    // With (x1,y1) = (10,20) and (x2,y2) = (0,0) the boundary runs (x1,y1), (x1,y2), (x2,y2),
    // (x2,y1) and back to the start: five points for four corners. Sorting the corners first would
    // start it at (0,0).
    expectBoundary(
        cut, { OdGePoint2d(10, 20), OdGePoint2d(10, 0), OdGePoint2d(0, 0), OdGePoint2d(0, 20), OdGePoint2d(10, 20) });

    // No cmd is given, so the whole drawing is exported, here to PDF as the output name asks.
    const clitest::ProgramRun run = clitest::runProgram(
        { "{\"srcpath\":\"" + sample + "\",\"outpath\":\"" + folder.path() + "\",\"outname\":\"s.pdf\"}" });
    EXPECT_EQ(run.out, kOk);
    const std::string pdf = fileBytes(folder.path() + "/s.pdf");
    EXPECT_EQ(pdf.substr(0, 4), "%PDF");
    EXPECT_EQ(pdfPages(pdf).size(), 1u);

    // An SVG that cannot be written answers the export's code.
    EXPECT_EQ(runCommand({ "{\"srcpath\":\"" + sample + "\",\"outpath\":\"" + folder.path()
                  + "/missing\",\"outname\":\"s.svg\"}" }),
        "{\"code\":276,\"message\":\"false\"}");
}

// A window (0,0)-(100,100) of a shared drawing, cut into a new drawing and printed on A4 landscape.
TEST(WindowAndExport, SharedDrawingWindowCutAndPrinted)
{
    const std::string sample = clitest::corpusFile("libredwg/sample_2000.dxf").string();
    if (sample.empty())
        GTEST_SKIP() << "the shared drawings are absent";
    clitest::TempFolder folder;

    EXPECT_EQ(runCommand({ windowArguments(sample, folder.path(), "w.dwg", "cut_dwg", 0, 0, 100, 100) + "}" }), kOk);
    EXPECT_EQ(fileBytes(folder.path() + "/w.dwg").substr(0, 6), "AC1015");
    const CutFile cut = readCut(folder.path() + "/w.dwg");
    // Stops here if the cut could not be read; otherwise each check below would only report the
    // default values.
    ASSERT_TRUE(cut.read);
    // Model space holds nothing but the clipped reference; the drawing's own entities are inside
    // its block.
    EXPECT_EQ(cut.modelEntities, 1);
    EXPECT_EQ(cut.references, 1);
    // Placed at the origin without rotation, the reference does not move or turn the block's
    // contents.
    EXPECT_TRUE(cut.position.isEqualTo(OdGePoint3d(0, 0, 0)));
    EXPECT_EQ(cut.rotation, 0.0);
    EXPECT_TRUE(cut.clipEnabled);
    expectBoundary(
        cut, { OdGePoint2d(0, 0), OdGePoint2d(0, 100), OdGePoint2d(100, 100), OdGePoint2d(100, 0), OdGePoint2d(0, 0) });
    EXPECT_EQ(cut.blockKinds, (std::map<std::string, int> { { "AcDbLine", 2 }, { "AcDbPolyline", 1 } }));
    // The vertical line at x = 199.68 lies wholly to the right of the window.
    EXPECT_TRUE(cut.verticalLines.empty());

    // Width and height are the paper size in millimetres, separate from the window's corners,
    // which are in drawing units.
    EXPECT_EQ(runCommand({ windowArguments(sample, folder.path(), "w.pdf", "print_to_pdf", 0, 0, 100, 100)
                  + ",\"width\":\"297\",\"height\":\"210\"}" }),
        kOk);
    const auto pages = pdfPages(fileBytes(folder.path() + "/w.pdf"));
    ASSERT_EQ(pages.size(), 1u);
    // A PDF point is 1/72 inch, so 297 mm is 297 / 25.4 * 72, about 841.89 points, and 210 mm
    // about 595.28.
    EXPECT_NEAR(pages[0].width, pointsOfMm(297.0), 0.01);
    EXPECT_NEAR(pages[0].height, pointsOfMm(210.0), 0.01);
    const int checked = kvtest::qpdfCheck(folder.path() + "/w.pdf");
    // A negative result leaves the check out; any other must be exactly 1.
    if (checked >= 0) {
        EXPECT_EQ(checked, 1);
    }
}

} // namespace
