// The hatches of a real drawing, read through the conversion, fill the box of their loops and
// explode into closed polylines that lie on their loops.
#include "ConversionRoadTestSupport.h"

#include "database/curves/TbDbHatch.h"
#include "database/curves/TbDbPolyline.h"
#include "database/entities/TbDbExtents.h"
#include "display/KvDispalyTable.h"
#include "display/KvDocArx.h"
#include "display/graphunit/GraphUnitOpt.h"
#include "display/view/KvDisplay.h"
#include "foundation/KvKernel.h"
#include "geometry/facade/TbGeCircArc2d.h"
#include "geometry/facade/TbGeLineSeg2d.h"
#include "kit/dwg/OdDwgReader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

// Serves as the active document for the test. Its paint handler is empty, so a paint event draws
// nothing; only its display table is used here.
class Document : public KvDocArx {
public:
    void onPaintEvent() override { }
};

class HatchDrawCorpusTest : public ConversionRoadTest { };

// Projects p onto the line through a and b and clamps the position t to the segment, so beyond an
// end the distance is to that end. With a = (0,0), b = (10,0) and p = (12,0), t is 120 / 100 =
// 1.2, clamped to 1, and the answer is 2. A segment of zero length takes t = 0, which avoids a
// division by zero and measures to a.
double toSegment(const TbGePoint2d& p, const TbGePoint2d& a, const TbGePoint2d& b)
{
    const TbGeVector2d d = b - a;
    const double length = d.lengthSqrd();
    const double t = length > 0 ? std::clamp((p - a).dotProduct(d) / length, 0.0, 1.0) : 0.0;
    return p.distanceTo(a + d * t);
}

// How far p lies from the hatch's loop i (arcs by their circles).
double toLoop(const TbDbHatch& hatch, int i, const TbGePoint2d& p)
{
    // Stays infinite when the loop yields no edge to measure, so such a loop can never make a
    // vertex look near.
    double best = HUGE_VAL;
    int type = 0;
    TbArray<TbGePoint2d> vertices;
    TbArray<double> bulges;
    // A loop that can be given as vertices and bulges is measured here; for one that cannot, the
    // edge curves below are used.
    if (hatch.getLoopAt(i, type, vertices, bulges) == Kcad::eOk) {
        for (int k = 0; k < vertices.length(); ++k) {
            const TbGePoint2d& a = vertices[k];
            // The modulo joins the last vertex to the first, so the closing edge is measured too.
            const TbGePoint2d& b = vertices[(k + 1) % vertices.length()];
            const double bulge = k < bulges.length() ? bulges[k] : 0.0;
            // A bulge near zero is a straight edge, and equal ends define no circle, so both cases
            // go to the segment distance.
            if (std::fabs(bulge) < 1e-10 || a.isEqualTo(b)) {
                best = std::min(best, toSegment(p, a, b));
            } else {
                const TbGeCircArc2d arc(a, b, bulge, false);
                best = std::min(best, std::fabs(p.distanceTo(arc.center()) - arc.radius()));
            }
        }
        return best;
    }
    TbArray<TbGeCurve2d*> curves;
    TbArray<int> types;
    hatch.getLoopAt(i, type, curves, types);
    for (int k = 0; k < curves.length(); ++k) {
        // The type code decides the cast: 1 is taken as a line segment, 2 as a circular arc. Edges
        // of other types are passed over.
        if (types[k] == 1) {
            const auto* line = static_cast<const TbGeLineSeg2d*>(curves[k]);
            best = std::min(best, toSegment(p, line->startPoint(), line->endPoint()));
        } else if (types[k] == 2) {
            const auto* arc = static_cast<const TbGeCircArc2d*>(curves[k]);
            best = std::min(best, std::fabs(p.distanceTo(arc->center()) - arc->radius()));
        }
    }
    return best;
}

} // namespace

TEST_F(HatchDrawCorpusTest, RealHatchesFillTheirLoopsAndExplodeOntoThem)
{
    const std::filesystem::path file = std::filesystem::path(KV_CORPUS_DIR) / "libredwg" / "2004" / "HatchG.dwg";
    if (std::string(KV_CORPUS_DIR).empty() || !std::filesystem::is_regular_file(file))
        GTEST_SKIP() << "no shared drawings";
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    odDatabase = services().createDatabase(false, OdDb::kEnglish);
    // The loading flag covers just the kit's reader and is cleared before read() runs.
    odDatabase->setDatabaseLoading(true);
    OdDwgReader::read(*odDatabase, bytes.data(), bytes.size());
    odDatabase->setDatabaseLoading(false);
    ASSERT_TRUE(read());

    void* handle = KvDisplay::InitDisplay(nullptr, KvDisplay::kModelSpace);
    Document document;
    document.DisplayTable()->SetCurDisplayData(handle);
    Kv::SetActiveDoc(&document);
    int hatches = 0;
    for (const TbDbObjectId& id : engineModelSpace()) {
        EngineObject<TbDbHatch> hatch(id);
        if (!hatch.isA())
            continue;
        ++hatches;
        const TbDbHatchImp* imp = hatch->hatchImp();
        TbDbExtents box;
        ASSERT_EQ(hatch->getGeomExtents(box), Kcad::eOk);
        GraphUnitOpt builder(handle, false, -1);
        TbDbHatchImp::stuFlattened flat;
        // The flattened fill and getGeomExtents each give a box, and the two must agree within
        // 1e-6.
        imp->FlattenLoops(&builder, nullptr, imp->IsFillModeForDrawing(), true, false, flat);
        ASSERT_FALSE(flat.fill.empty());
        EXPECT_NEAR(flat.minX, box.minPoint().x, 1e-6);
        EXPECT_NEAR(flat.minY, box.minPoint().y, 1e-6);
        EXPECT_NEAR(flat.maxX, box.maxPoint().x, 1e-6);
        EXPECT_NEAR(flat.maxY, box.maxPoint().y, 1e-6);

        TbArray<void*> pieces;
        ASSERT_EQ(hatch->explode(pieces), Kcad::eOk);
        ASSERT_GT(pieces.length(), 0);
        for (int k = 0; k < pieces.length(); ++k) {
            // The pieces arrive as untyped pointers that the caller must free; taking ownership
            // first frees this one even if the next assertion leaves the test.
            std::unique_ptr<TbDbPolyline> polyline(static_cast<TbDbPolyline*>(pieces[k]));
            ASSERT_TRUE(polyline->isKindOf(TbDbPolyline::desc()));
            EXPECT_TRUE(polyline->isClosed());
            for (unsigned v = 0; v < polyline->numVerts(); ++v) {
                TbGePoint2d p;
                polyline->getPointAt(v, p);
                // A vertex may come from any loop of the hatch, so the nearest loop counts.
                double nearest = HUGE_VAL;
                for (int i = 0; i < hatch->numLoops(); ++i)
                    nearest = std::min(nearest, toLoop(*hatch.get(), i, p));
                EXPECT_LT(nearest, 1e-4) << p.x << " " << p.y;
            }
        }
    }
    // Without this count the test would pass on a drawing from which no hatch was read.
    EXPECT_EQ(hatches, 2);
    // The document and the table let go of the display before its handle is released.
    Kv::SetActiveDoc(nullptr);
    document.DisplayTable()->SetCurDisplayData(nullptr);
    KvDisplay::Release(handle);
}
