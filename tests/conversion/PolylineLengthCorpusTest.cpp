// Lengths and offsets of real drawings' polylines, read through the conversion, against the values
// their authoring program reported for them.
#include "ConversionRoadTestSupport.h"

#include "database/curves/TbDbPolyline.h"
#include "database/entities/TbDbExtents.h"
#include "geometry/facade/TbGeVector3d.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class PolylineLengthCorpusTest : public ConversionRoadTest {
protected:
    // The one polyline of the drawing read through the conversion; false (and skipped) without the
    // shared drawings.
    bool readPolyline(const char* name)
    {
        const std::filesystem::path file = std::filesystem::path(KV_CORPUS_DIR) / name;
        if (std::string(KV_CORPUS_DIR).empty() || !std::filesystem::is_regular_file(file))
            return false;
        odDatabase = readDxfFile(file, &services());
        EXPECT_TRUE(read());
        for (const TbDbObjectId& id : engineModelSpace()) {
            EngineObject<TbDbPolyline> polyline(id);
            if (polyline.isA())
                ids.push_back(id);
        }
        EXPECT_EQ(ids.size(), 1u) << name;
        return ids.size() == 1;
    }

    std::vector<TbDbObjectId> ids;
};

} // namespace

TEST_F(PolylineLengthCorpusTest, LengthsMatchTheAuthoringProgram)
{
    struct Case {
        const char* file;
        double length;
    } cases[] = { { "libredwg/2007/Polyline.dxf", 32.2673 }, { "libredwg/2007/Donut.dxf", 15.708 },
        { "libredwg/2007/Polygon.dxf", 39.7655 } };
    for (const Case& c : cases) {
        ids.clear();
        if (!readPolyline(c.file))
            GTEST_SKIP() << "no shared drawings";
        EngineObject<TbDbPolyline> polyline(ids[0]);
        double end = 0.0;
        double length = 0.0;
        ASSERT_EQ(polyline->getEndParam(end), Kcad::eOk) << c.file;
        ASSERT_EQ(polyline->getDistAtParam(end, length), Kcad::eOk) << c.file;
        EXPECT_NEAR(length, c.length, 1e-4) << c.file;
    }
}

// The closed regular decagon offset by 1 outward and inward: the offsets of its sides meet at sharp
// corners.
TEST_F(PolylineLengthCorpusTest, TheDecagonOffsetsBothWays)
{
    if (!readPolyline("libredwg/2007/Polygon.dxf"))
        GTEST_SKIP() << "no shared drawings";
    EngineObject<TbDbPolyline> polyline(ids[0]);
    TbDbExtents box;
    ASSERT_EQ(polyline->getGeomExtents(box), Kcad::eOk);
    const TbGePoint3d centre = box.minPoint() + (box.maxPoint() - box.minPoint()) * 0.5;
    const TbGePoint3d outside = box.maxPoint() + TbGeVector3d(5, 5, 0);
    struct Case {
        TbGePoint3d side;
        double area;
    } cases[] = { { outside, 164.6829 }, { centre, 85.1519 } };
    for (const Case& c : cases) {
        TbArray<void*> curves;
        ASSERT_EQ(polyline->getOffsetCurvesEx(1, curves, c.side), Kcad::eOk);
        ASSERT_EQ(curves.length(), 1);
        std::unique_ptr<TbDbPolyline> offset(static_cast<TbDbPolyline*>(curves[0]));
        EXPECT_TRUE(offset->isClosed());
        double area = 0.0;
        ASSERT_EQ(offset->getArea(area), Kcad::eOk);
        EXPECT_NEAR(area, c.area, 1e-3);
    }
}
