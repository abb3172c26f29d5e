// Lightweight polylines and the built-in linetypes through the converter program: a DXF into a web
// drawing and that web drawing back into a DXF.
#include "CliTestSupport.h"

#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbObjectIterator.h"
#include "kit/db/OdDbPolyline.h"
#include "kit/runtime/ExHostAppServices.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// Each polyline of model space as one text: closed flag, elevation, then every vertex's point,
// bulge and widths (to 6 digits, the width the web drawing keeps its constant width and elevation).
std::vector<std::string> polylinesOf(const fs::path& path)
{
    OdStaticRxObject<ExHostAppServices> services;
    OdDbDatabasePtr db = services.readFile(OdString(path.string().c_str(), CP_UTF_8));
    std::vector<std::string> out;
    if (db.isNull())
        return out;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
        OdDbPolylinePtr polyline = OdDbPolyline::cast(it->entity());
        if (polyline.isNull())
            continue;
        std::string text = std::string(polyline->isClosed() ? "closed" : "open") + " elevation "
            + number(polyline->elevation());
        for (unsigned i = 0; i < polyline->numVerts(); ++i) {
            OdGePoint2d point;
            polyline->getPointAt(i, point);
            double start = 0.0;
            double end = 0.0;
            polyline->getWidthsAt(i, start, end);
            text += " | " + number(point.x) + "," + number(point.y) + " b " + number(polyline->getBulgeAt(i)) + " w "
                + number(start) + "," + number(end);
        }
        out.push_back(text);
    }
    return out;
}

// The handle (group 5), dash count (73) and dash lengths (49) of each LTYPE record of a DXF file, by
// name, read from the text itself.
struct DxfLinetype {
    std::string handle;
    int count = -1;
    std::vector<double> dashes;
};

std::map<std::string, DxfLinetype> dxfLinetypes(const fs::path& path)
{
    std::ifstream in(path);
    std::map<std::string, DxfLinetype> out;
    std::string code;
    std::string value;
    bool inLinetype = false;
    DxfLinetype current;
    std::string name;
    const auto finish = [&] {
        if (inLinetype && !name.empty())
            out[name] = current;
        current = DxfLinetype();
        name.clear();
    };
    while (std::getline(in, code) && std::getline(in, value)) {
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        const int group = std::stoi(code);
        if (group == 0) {
            finish();
            inLinetype = value == "LTYPE";
        } else if (inLinetype && group == 2) {
            name = value;
        } else if (inLinetype && group == 5) {
            current.handle = value;
        } else if (inLinetype && group == 73) {
            current.count = std::stoi(value);
        } else if (inLinetype && group == 49) {
            current.dashes.push_back(std::stod(value));
        }
    }
    finish();
    return out;
}

// Converts source into a web drawing and that into a DXF in folder; the DXF's path, empty on failure.
fs::path throughWebDrawing(const fs::path& source, const clitest::TempFolder& folder)
{
    if (clitest::runProgram({ clitest::conversionCommand(source, folder.path(), "web.kvweb") }).status != 0)
        return {};
    const fs::path web = fs::path(folder.path()) / "web.kvweb";
    if (clitest::runProgram({ clitest::conversionCommand(web, folder.path(), "back.dxf") }).status != 0)
        return {};
    return fs::path(folder.path()) / "back.dxf";
}

} // namespace

TEST(PolylineRoundTrip, PolylinesKeepVerticesBulgesWidthsClosedFlagAndElevation)
{
    for (const char* name : { "libredwg/2007/Donut.dxf", "libredwg/2007/Polygon.dxf", "libredwg/2007/Polyline.dxf",
             "libredwg/2000/entities-2d.dxf" }) {
        SCOPED_TRACE(name);
        const fs::path source = clitest::corpusFile(name);
        if (source.empty())
            GTEST_SKIP() << "shared drawings not present";
        const std::vector<std::string> expected = polylinesOf(source);
        ASSERT_FALSE(expected.empty());
        clitest::TempFolder folder;
        const fs::path back = throughWebDrawing(source, folder);
        ASSERT_FALSE(back.empty());
        EXPECT_EQ(polylinesOf(back), expected);
    }
}

// A drawing without ISO linetypes of its own gains the built-in ones, with their dashes.
TEST(PolylineRoundTrip, BuiltInIsoLinetypesReachTheDxfWithTheirDashes)
{
    const fs::path source = clitest::corpusFile("libredwg/sample_r14.dxf");
    if (source.empty())
        GTEST_SKIP() << "shared drawings not present";
    ASSERT_EQ(dxfLinetypes(source).count("ACAD_ISO02W100"), 0u);
    clitest::TempFolder folder;
    const fs::path back = throughWebDrawing(source, folder);
    ASSERT_FALSE(back.empty());
    const std::map<std::string, DxfLinetype> linetypes = dxfLinetypes(back);

    ASSERT_EQ(linetypes.count("ACAD_ISO02W100"), 1u);
    const DxfLinetype& iso02 = linetypes.at("ACAD_ISO02W100");
    EXPECT_EQ(iso02.handle, "12");
    EXPECT_EQ(iso02.count, 2);
    EXPECT_EQ(iso02.dashes, (std::vector<double> { 12, -3 }));

    ASSERT_EQ(linetypes.count("ACAD_ISO06W100"), 1u);
    const DxfLinetype& iso06 = linetypes.at("ACAD_ISO06W100");
    EXPECT_EQ(iso06.handle, "4C");
    EXPECT_EQ(iso06.count, 8);
    ASSERT_EQ(iso06.dashes.size(), 8u);
    EXPECT_EQ(iso06.dashes[0], 24.0);
    for (size_t i = 1; i < 8; i += 2) {
        EXPECT_EQ(iso06.dashes[i], -3.0) << i;
        if (i + 1 < 8) {
            EXPECT_NEAR(iso06.dashes[i + 1], 0.0, 1e-9) << i + 1;
        }
    }
}
