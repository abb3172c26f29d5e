// Areas of real drawings' polylines, read through the conversion, against the areas their authoring
// program reported for them.
#include "ConversionRoadTestSupport.h"

#include "database/curves/TbDbPolyline.h"

#include <filesystem>
#include <string>

namespace {

struct AreaCase {
    const char* name;
    const char* file;
    double area;
    double tolerance;
};

class PolylineAreaCorpusTest : public ConversionRoadTest, public ::testing::WithParamInterface<AreaCase> { };

// The reported areas to the digits given: pi * 2.5^2 for the donut, an open polyline measured as
// closed by its chord, a closed 100 x 140 rectangle.
const AreaCase kCases[] {
    { "Donut", "libredwg/2007/Donut.dxf", 19.635, 5e-4 },
    { "Polygon", "libredwg/2007/Polygon.dxf", 121.668, 5e-4 },
    { "OpenPolyline", "libredwg/2007/Polyline.dxf", 54.3027, 5e-5 },
    { "Rectangle", "libredwg/sample_2018.dxf", 14000.0, 1e-6 },
};

} // namespace

TEST_P(PolylineAreaCorpusTest, AreaMatchesTheAuthoringProgram)
{
    const AreaCase& c = GetParam();
    const std::filesystem::path file = std::filesystem::path(KV_CORPUS_DIR) / c.file;
    if (std::string(KV_CORPUS_DIR).empty() || !std::filesystem::is_regular_file(file))
        GTEST_SKIP() << "no shared drawings";
    odDatabase = readDxfFile(file, &services());
    ASSERT_TRUE(read());
    int polylines = 0;
    for (const TbDbObjectId& id : engineModelSpace()) {
        EngineObject<TbDbPolyline> polyline(id);
        if (!polyline.isA())
            continue;
        ++polylines;
        double area = 0.0;
        ASSERT_EQ(polyline->getArea(area), Kcad::eOk);
        EXPECT_NEAR(area, c.area, c.tolerance);
    }
    EXPECT_EQ(polylines, 1);
}

INSTANTIATE_TEST_SUITE_P(Corpus, PolylineAreaCorpusTest, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<AreaCase>& info) { return std::string(info.param.name); });
