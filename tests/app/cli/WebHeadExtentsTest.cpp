// The extents a web drawing carries in its head for the viewer: polylines measure their arcs, hatches
// their loops.
#include "CliTestSupport.h"

#include "app/engine/Korvel.h"
#include "app/engine/KvOcxObject.h"
#include "database/core/KvArx.h"
#include "database/core/TbDbDatabase.h"
#include "database/curves/TbDbHatch.h"
#include "database/curves/TbDbPolyline.h"
#include "database/entities/TbDbExtents.h"
#include "database/tables/KvDatabaseBound.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "fileformat/KvFileHead.h"
#include "fileformat/KvFileReadStream.h"
#include "fileformat/KvFileZip.h"
#include "foundation/KvInIData.h"
#include "foundation/KvSingleton.h"
#include "geometry/facade/TbGeBoundBlock2d.h"
#include "geometry/facade/TbGeCircArc2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The extents in the head of the web drawing at path (the inner head of a compressed one).
std::optional<TbDbExtents> headExtents(const fs::path& path, const clitest::TempFolder& folder)
{
    std::string inner = path.string();
    // Decode sets plain when the file needs no unpacking. The head is then read from the file
    // itself, otherwise from the decoded copy in the test's folder.
    bool plain = false;
    const std::string decoded = folder.path() + "/inner.bin";
    if (KvFileZip().Decode(path.string().c_str(), decoded.c_str(), nullptr, nullptr, plain) != 0)
        return std::nullopt;
    if (!plain)
        inner = decoded;
    KvFileReadStream stream;
    if (!stream.Open(inner.c_str()))
        return std::nullopt;
    KvFileHead head;
    int version = 0;
    int revision = 0;
    unsigned long long maxHandle = 0;
    TbDb::TbDbKvEntityFileVersion entityVersion {};
    bool floatReals = false;
    bool points2d = false;
    // Read hands the box back through this pointer and the caller owns it, so it is copied by
    // value and then deleted. A pointer still null after a successful Read counts as no extents,
    // the same as a failed read.
    TbDbExtents* extents = nullptr;
    if (head.Read(version, revision, maxHandle, entityVersion, floatReals, points2d, extents, nullptr, &stream) != 0
        || extents == nullptr)
        return std::nullopt;
    const TbDbExtents box = *extents;
    delete extents;
    return box;
}

// The ids are gathered into a vector first, so that a caller can open and erase entities without
// an iterator standing on the record. If model space cannot be opened the result is empty, so
// callers have to check that they found something.
std::vector<TbDbObjectId> modelSpaceIds(TbDbDatabase* db)
{
    std::vector<TbDbObjectId> ids;
    TbDbObject* object = nullptr;
    if (Kv::tbdbOpenTbDbObject(object, db->modelSpace(), TbDb::kForRead) != Kcad::eOk)
        return ids;
    auto* record = static_cast<TbDbBlockTableRecord*>(object);
    TbDbBlockTableRecordIterator* raw = nullptr;
    record->newIterator(raw, true, true);
    // newIterator returns its object through a raw pointer; the unique_ptr takes it over so that
    // it is freed on return.
    std::unique_ptr<TbDbBlockTableRecordIterator> it(raw);
    for (it->start(false, true); !it->done(); it->step(false, true)) {
        TbDbObjectId id;
        it->getEntityId(id);
        ids.push_back(id);
    }
    // What was opened has to be closed again; only the collected ids leave this function.
    record->close();
    return ids;
}

} // namespace

// Each case goes through the converter program as a user would run it, and the head of the written
// file is compared with the extents known from the source.
TEST(WebHeadExtents, PolylineDrawingsCarryTheSourceExtents)
{
    struct Case {
        const char* file;
        double minX, minY, maxX, maxY;
    };
    // $EXTMIN and $EXTMAX of the sources; Donut's extents come from its two half-circle bulges.
    for (const Case& c : { Case { "libredwg/2007/Polygon.dxf", 28.92167, 3.41302, 41.67412, 16.07392 },
             Case { "libredwg/2007/Donut.dxf", 23.34608, 0.61167, 28.34608, 5.61167 } }) {
        const fs::path source = clitest::corpusFile(c.file);
        // The skip returns from the whole test, so the first absent drawing also ends the cases
        // after it.
        if (source.empty())
            GTEST_SKIP() << "shared drawings not present";
        // A new folder for each case lets both use the same output name and the same inner.bin
        // without reading the previous case's result.
        clitest::TempFolder folder;
        ASSERT_EQ(clitest::runProgram({ clitest::conversionCommand(source, folder.path(), "web.kvweb") }).status, 0);
        const std::optional<TbDbExtents> box = headExtents(fs::path(folder.path()) / "web.kvweb", folder);
        ASSERT_TRUE(box.has_value()) << c.file;
        // The expected numbers have five decimals, so 1e-4 leaves room for their rounding. Donut
        // must come out 5 by 5 (28.34608 - 23.34608 and 5.61167 - 0.61167). The two ends of a half
        // circle lie on one diameter, so a box around the vertices alone could not reach 5 in both
        // directions.
        EXPECT_NEAR(box->minPoint().x, c.minX, 1e-4) << c.file;
        EXPECT_NEAR(box->minPoint().y, c.minY, 1e-4) << c.file;
        EXPECT_NEAR(box->maxPoint().x, c.maxX, 1e-4) << c.file;
        EXPECT_NEAR(box->maxPoint().y, c.maxY, 1e-4) << c.file;
    }
}

// The drawing is read into an engine object, its polylines are erased, and the rest is written as
// a web drawing. With the polylines still there, their extents could enclose the loops and hide a
// head that ignores hatches.
TEST(WebHeadExtents, HatchesAloneGiveExtentsThatEncloseTheirLoops)
{
    const fs::path source = clitest::corpusFile("libredwg/2004/HatchG.dwg");
    if (source.empty())
        GTEST_SKIP() << "shared drawings not present";
    clitest::TempFolder folder;
    const fs::path target = fs::path(folder.path()) / "hatches.kvweb";

    std::string title;
    KvOcxObject* object = Korvel::CreateKorvel(1700, 1200, title, nullptr, true, 0, 0, nullptr);
    ASSERT_NE(object, nullptr);
    const int readContent = static_cast<int>(KvSingleton<KvInIData>::getInstance()->getDwgReadContent());
    ASSERT_TRUE(Korvel::ReadFile(source.c_str(), object, readContent, false, nullptr, true, true));

    // Every hatch loop's points (arcs by their boxes); the polylines go.
    std::vector<TbGePoint2d> loopPoints;
    int hatches = 0;
    int erased = 0;
    // The ids are a finished list, so erasing an entity inside the loop does not disturb the walk.
    for (const TbDbObjectId& id : modelSpaceIds(object->getDatabase())) {
        TbDbObject* entity = nullptr;
        // Opened for write because the entity may turn out to be a polyline that is erased; every
        // kind is closed at the end of the loop body.
        ASSERT_EQ(Kv::tbdbOpenTbDbObject(entity, id, TbDb::kForWrite), Kcad::eOk);
        if (entity->isKindOf(TbDbPolyline::desc())) {
            EXPECT_EQ(entity->erase(), Kcad::eOk);
            ++erased;
        } else if (entity->isKindOf(TbDbHatch::desc())) {
            const auto* hatch = static_cast<TbDbHatch*>(entity);
            ++hatches;
            for (int i = 0; i < hatch->numLoops(); ++i) {
                int type = 0;
                TbArray<TbGePoint2d> vertices;
                TbArray<double> bulges;
                // This overload succeeds for loops stored as vertices with bulges, and the
                // vertices are points of the loop themselves. Any other result leads to the second
                // overload below, which gives the loop as separate curves.
                if (hatch->getLoopAt(i, type, vertices, bulges) == Kcad::eOk) {
                    for (int k = 0; k < vertices.length(); ++k)
                        loopPoints.push_back(vertices[k]);
                    continue;
                }
                TbArray<TbGeCurve2d*> curves;
                TbArray<int> types;
                ASSERT_EQ(hatch->getLoopAt(i, type, curves, types), Kcad::eOk);
                for (int k = 0; k < curves.length(); ++k) {
                    // Two opposite corners are enough: an upright box that encloses both also
                    // encloses the whole curve.
                    const TbGeBoundBlock2d block = curves[k]->orthoBoundBlock();
                    loopPoints.push_back(TbGePoint2d(block.minX(), block.minY()));
                    loopPoints.push_back(TbGePoint2d(block.maxX(), block.maxY()));
                }
            }
        }
        entity->close();
    }
    // The counts pin down what the drawing is expected to hold. Without them, a read that lost the
    // hatches or left polylines in place could make the checks below meaningless.
    EXPECT_EQ(erased, 2);
    EXPECT_EQ(hatches, 2);
    ASSERT_FALSE(loopPoints.empty());
    ASSERT_TRUE(Korvel::WriteFile(target.c_str(), object, nullptr, false, false));
    // The object can go once the file is written: loopPoints holds its own coordinates and the
    // extents are read back from the file.
    Korvel::FreeKorvel(object);

    const std::optional<TbDbExtents> box = headExtents(target, folder);
    ASSERT_TRUE(box.has_value());
    // An infinite box would pass the enclosing checks below, so finiteness is tested on its own.
    for (const double value : { box->minPoint().x, box->minPoint().y, box->maxPoint().x, box->maxPoint().y })
        EXPECT_TRUE(std::isfinite(value));
    // The test is one-sided: the box may be larger than the loops but may not cut into them by
    // more than 1e-4.
    for (const TbGePoint2d& p : loopPoints) {
        EXPECT_GE(p.x, box->minPoint().x - 1e-4);
        EXPECT_GE(p.y, box->minPoint().y - 1e-4);
        EXPECT_LE(p.x, box->maxPoint().x + 1e-4);
        EXPECT_LE(p.y, box->maxPoint().y + 1e-4);
    }
}

// The head of a web drawing holds the extents of model space as the display side measures them.
TEST(WebHeadExtents, TheHeadHoldsTheBoundsOfModelSpace)
{
    const fs::path source = clitest::corpusFile("libredwg/sample_2000.dxf");
    if (source.empty())
        GTEST_SKIP() << "shared drawings not present";
    clitest::TempFolder folder;
    const fs::path target = fs::path(folder.path()) / "sample.kvweb";
    std::string title;
    KvOcxObject* object = Korvel::CreateKorvel(1700, 1200, title, nullptr, true, 0, 0, nullptr);
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(Korvel::ReadFile(source.c_str(), object, Kcad::kReadContentStandard, false, nullptr, true, true));
    double bound[6] = {};
    // The bound is measured before writing, on the same database that is written, so both numbers
    // describe the same model space.
    ASSERT_TRUE(Kv::GetTbDbDatabaseBound(object->getDatabase(), bound[0], bound[1], bound[2], bound[3], bound[4],
        bound[5], object->getDatabase()->modelSpace()));
    ASSERT_TRUE(Korvel::WriteFile(target.c_str(), object, nullptr, false, false));
    Korvel::FreeKorvel(object);
    const std::optional<TbDbExtents> box = headExtents(target, folder);
    ASSERT_TRUE(box.has_value());
    // The head keeps the box at its own precision.
    const double found[4] = { box->minPoint().x, box->minPoint().y, box->maxPoint().x, box->maxPoint().y };
    // bound holds the minimum's x, y, z and then the maximum's, so 0, 1, 3 and 4 are the plane
    // coordinates; the z values at 2 and 5 are not compared.
    const double expected[4] = { bound[0], bound[1], bound[3], bound[4] };
    // The tolerance is relative: an expected 200 may differ by 0.0002, while an expected 0 must
    // match exactly.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(found[i], expected[i], 1e-6 * std::fabs(expected[i])) << i;
}
