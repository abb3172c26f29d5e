// Hatches made from a picked point: faces found in a small drawing, the chosen one's loops, and the
// candidate list's selection flags.
#include "tests/display/select/SelectFixture.h"

#include "curvelib/KvPd.h"
#include "curvelib/KvTyQx.h"
#include "curvelib/KvXlLj.h"
#include "curvelib/KvZx.h"
#include "database/core/ArxData.h"
#include "database/curves/KvBoundaryBuilder.h"
#include "database/curves/TbDbHatch.h"
#include "database/curves/TbDbPolyline.h"
#include "database/curves/XXXCDWGToGeo.h"
#include "database/curves/XXXCandidate.h"
#include "database/curves/XXXCandidateList.h"
#include "database/entities/TbDbCircle.h"
#include "database/entities/TbDbExtents.h"
#include "database/entities/TbDbLine.h"
#include "database/entities/TbDbPoint.h"
#include "database/text/TbDbMText.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

struct Loop {
    int type = 0;
    std::vector<TbGePoint2d> vertices;
    std::vector<double> bulges;
    double area = 0;
};

// The hatch's polyline loops with the area each encloses; the hatch is released.
std::vector<Loop> Loops(TbDbHatch* hatch)
{
    std::vector<Loop> loops;
    for (int i = 0; hatch != nullptr && i < hatch->numLoops(); ++i) {
        Loop loop;
        TbArray<TbGePoint2d> vertices;
        TbArray<double> bulges;
        EXPECT_EQ(hatch->getLoopAt(i, loop.type, vertices, bulges), Kcad::eOk);
        TbDbPolyline polyline;
        for (int k = 0; k < vertices.length(); ++k) {
            loop.vertices.push_back(vertices[k]);
            loop.bulges.push_back(bulges[k]);
            polyline.addVertexAt(vertices[k], bulges[k]);
        }
        polyline.setClosed(true);
        polyline.getArea(loop.area);
        loops.push_back(loop);
    }
    delete hatch;
    return loops;
}

class BoundaryBuilderTest : public SelectFixture {
protected:
    void Line(double x1, double y1, double x2, double y2)
    {
        add(new TbDbLine(TbGePoint3d(x1, y1, 0), TbGePoint3d(x2, y2, 0)));
    }
    // A square of four lines.
    std::vector<TbDbObjectId> Square(double x0, double y0, double size)
    {
        const double x1 = x0 + size;
        const double y1 = y0 + size;
        return { add(new TbDbLine(TbGePoint3d(x0, y0, 0), TbGePoint3d(x1, y0, 0))),
            add(new TbDbLine(TbGePoint3d(x1, y0, 0), TbGePoint3d(x1, y1, 0))),
            add(new TbDbLine(TbGePoint3d(x1, y1, 0), TbGePoint3d(x0, y1, 0))),
            add(new TbDbLine(TbGePoint3d(x0, y1, 0), TbGePoint3d(x0, y0, 0))) };
    }
    TbDbObjectId Circle(double x, double y, double r)
    {
        return add(new TbDbCircle(TbGePoint3d(x, y, 0), TbGeVector3d(0, 0, 1), r));
    }
    std::vector<Loop> Pick(double x, double y, Kv::IslandOption option, TbArray<TbDbObjectId>* only = nullptr)
    {
        TbDbExtents window(TbGePoint3d(-1, -1, 0), TbGePoint3d(11, 11, 0));
        return Loops(Kv::BuilderHatchFromPoint(TbGePoint3d(x, y, 0), option, &window, only, nullptr, -1));
    }
};

} // namespace

TEST_F(BoundaryBuilderTest, ASquareWithACircleInside)
{
    Square(0, 0, 10);
    Circle(5, 5, 3);
    regen();

    std::vector<Loop> loops = Pick(1, 1, Kv::kIslandAllOutermost);
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_EQ(loops[0].type, 5 | 2);
    EXPECT_EQ(loops[1].type, 0x14 | 2);
    EXPECT_NEAR(std::fabs(loops[0].area), 100, 1e-9);
    // The circle comes back as two bulged edges, not as samples.
    EXPECT_EQ(loops[1].vertices.size(), 2u);
    EXPECT_NEAR(std::fabs(loops[1].area), 9 * kPi, 1e-9);

    loops = Pick(1, 1, Kv::kIslandOuterOnly);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0].type, 5 | 2);
    EXPECT_NEAR(std::fabs(loops[0].area), 100, 1e-9);

    // Inside the circle: the hole of the square's face runs through the circle's outline, so the
    // circle's face lies in no other face.
    loops = Pick(5, 5, Kv::kIslandAllOutermost);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0].type, 5 | 2);
    EXPECT_NEAR(std::fabs(loops[0].area), 9 * kPi, 1e-9);

    // The same pick twice gives the same loops.
    const std::vector<Loop> again = Pick(1, 1, Kv::kIslandAllOutermost);
    const std::vector<Loop> first = Pick(1, 1, Kv::kIslandAllOutermost);
    ASSERT_EQ(again.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(again[i].vertices.size(), first[i].vertices.size());
        for (std::size_t k = 0; k < first[i].vertices.size(); ++k) {
            EXPECT_EQ(again[i].vertices[k].x, first[i].vertices[k].x);
            EXPECT_EQ(again[i].vertices[k].y, first[i].vertices[k].y);
            EXPECT_EQ(again[i].bulges[k], first[i].bulges[k]);
        }
    }
}

TEST_F(BoundaryBuilderTest, AnIslandInsideAHoleAndTheEntitiesLeftOut)
{
    const std::vector<TbDbObjectId> outer = Square(0, 0, 10);
    Circle(5, 5, 3);
    Square(4, 4, 2);
    // Far smaller than thirty tolerances: no hole of its own.
    auto* tiny = new TbDbPolyline();
    for (const TbGePoint2d& p : { TbGePoint2d(1, 1), TbGePoint2d(1.0001, 1), TbGePoint2d(1.0001, 1.0001) })
        tiny->addVertexAt(p);
    tiny->setClosed(true);
    add(tiny);
    regen();

    KvBoundaryBuilder builder;
    TbDbExtents window(TbGePoint3d(-1, -1, 0), TbGePoint3d(11, 11, 0));
    std::vector<Loop> loops
        = Loops(builder.PickPoint(TbGePoint3d(5, 5, 0), Kv::kIslandAllOutermost, &window, nullptr, nullptr, -1));
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0].type, 4 | 2);
    EXPECT_NEAR(std::fabs(loops[0].area), 4, 1e-9);
    // The smallest square's face is an island of the outer face, not of the circle's.
    XXXCandidateList* candidates = builder.Candidates();
    ASSERT_NE(candidates, nullptr);
    ASSERT_EQ(candidates->Size(), 3);
    XXXCandidate* inner = nullptr;
    for (int i = 0; i < candidates->Size(); ++i)
        if (candidates->Item(i)->IsFinalist())
            inner = candidates->Item(i);
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(inner->GetParent(), nullptr);
    EXPECT_EQ(inner->GetParent()->HoleCount(), 1);
    KvFw& parentBox = inner->GetParent()->Extents();
    EXPECT_NEAR(parentBox.xmax - parentBox.xmin, 10, 1e-9);

    loops = Pick(1.5, 1.5, Kv::kIslandAllOutermost);
    ASSERT_EQ(loops.size(), 2u) << "the tiny polyline makes no hole";

    // Only the listed entities take part: without the circle and the inner square, one loop.
    TbArray<TbDbObjectId> only;
    for (const TbDbObjectId& id : outer)
        only.append(id);
    loops = Pick(1.5, 1.5, Kv::kIslandAllOutermost, &only);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_NEAR(std::fabs(loops[0].area), 100, 1e-9);
}

TEST_F(BoundaryBuilderTest, OnlyTheSixBoundaryKindsBecomePaths)
{
    const TbDbObjectId line = add(new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0)));
    const TbDbObjectId point = add(new TbDbPoint());
    const TbDbObjectId text = add(new TbDbMText());
    XXXCDWGToGeo geo;
    std::list<KvXlLj*> paths;
    EXPECT_EQ(geo.ExtractEntity(line, paths), 0);
    ASSERT_EQ(paths.size(), 1u);
    for (TbDbObjectId other : { point, text, db->modelSpace(), TbDbObjectId::kNull })
        EXPECT_EQ(geo.ExtractEntity(other, paths), -1);
    EXPECT_EQ(paths.size(), 1u);
    for (KvXlLj* path : paths)
        delete path;
    EXPECT_EQ(ObjectId2Geo(line), line.asOldId());
}

TEST_F(BoundaryBuilderTest, PicksThatGiveNoHatch)
{
    Square(0, 0, 10);
    regen();
    KvBoundaryBuilder builder;
    TbDbExtents window(TbGePoint3d(-1, -1, 0), TbGePoint3d(11, 11, 0));
    EXPECT_EQ(
        builder.PickPoint(TbGePoint3d(20, 20, 0), Kv::kIslandAllOutermost, &window, nullptr, nullptr, -1), nullptr);
    TbDbExtents point(TbGePoint3d(3, 3, 0), TbGePoint3d(3, 3, 0));
    EXPECT_EQ(builder.PickPoint(TbGePoint3d(3, 3, 0), Kv::kIslandAllOutermost, &point, nullptr, nullptr, -1), nullptr);
    // An empty window selects nothing.
    TbDbExtents empty(TbGePoint3d(50, 50, 0), TbGePoint3d(60, 60, 0));
    EXPECT_EQ(
        builder.PickPoint(TbGePoint3d(55, 55, 0), Kv::kIslandAllOutermost, &empty, nullptr, nullptr, -1), nullptr);
    // Without a tolerance it comes from the window: 1000 across gives 0.01242.
    TbDbExtents wide(TbGePoint3d(-300, -400, 0), TbGePoint3d(300, 400, 0));
    TbDbHatch* hatch = builder.PickPoint(TbGePoint3d(3, 3, 0), Kv::kIslandAllOutermost, &wide, nullptr, nullptr, -1);
    ASSERT_NE(builder.Partition(), nullptr);
    EXPECT_NEAR(builder.Partition()->tolerance, 0.01242, 1e-12);
    // The hatch handed out is the caller's and in no database.
    ASSERT_NE(hatch, nullptr);
    EXPECT_TRUE(hatch->objectId().isNull());
    EXPECT_EQ(hatch->numLoops(), 1);
    delete hatch;
    // On the current view without a window.
    hatch = builder.PickPoint(TbGePoint3d(3, 3, 0), Kv::kIslandAllOutermost, nullptr, nullptr, nullptr, 0.001);
    ASSERT_NE(hatch, nullptr);
    EXPECT_EQ(hatch->numLoops(), 1);
    delete hatch;
}

TEST_F(BoundaryBuilderTest, TheLayerAndTheEntityLimit)
{
    addLayer("walls");
    for (TbDbObjectId id : Square(0, 0, 10)) {
        TbDbObjectPointer<TbDbEntity> line(id, TbDb::kForWrite);
        ASSERT_EQ(line->setLayer("walls"), Kcad::eOk);
    }
    Circle(5, 5, 3);
    regen();
    TbDbExtents window(TbGePoint3d(-1, -1, 0), TbGePoint3d(11, 11, 0));
    std::vector<Loop> loops = Loops(
        Kv::BuilderHatchFromPoint(TbGePoint3d(1, 1, 0), Kv::kIslandAllOutermost, &window, nullptr, "walls", -1));
    ASSERT_EQ(loops.size(), 1u) << "the circle is on another layer";
    EXPECT_NEAR(std::fabs(loops[0].area), 100, 1e-9);

    // Over the whole view more entities than the limit are refused; in a window they are not.
    int& limit = ArxData::Instance()->boundaryLimit;
    const int kept = limit;
    limit = 4;
    EXPECT_EQ(Kv::BuilderHatchFromPoint(TbGePoint3d(1, 1, 0), Kv::kIslandAllOutermost, nullptr, nullptr, nullptr, -1),
        nullptr);
    loops = Pick(1, 1, Kv::kIslandAllOutermost);
    limit = kept;
    EXPECT_EQ(loops.size(), 2u);
}

namespace {

// Feeds the paths to a partition whose faces go into the list.
void Partition(XXXCandidateList& list, std::vector<KvXlLj*> paths)
{
    KvPd partition(1e-6, &list);
    long long id = 0;
    for (KvXlLj* path : paths) {
        ASSERT_EQ(partition.AddNewPath(0, 0, ++id), 0);
        for (int i = 0; i < path->count; ++i) {
            ASSERT_EQ(partition.AcceptCurve(static_cast<KvQx*>(path->objects[i]), id), 0);
            path->objects[i] = nullptr;
        }
        ASSERT_EQ(partition.EndPathIn(), 0);
        delete path;
    }
    ASSERT_EQ(partition.Operate(0), 0);
    ASSERT_EQ(partition.WrapUp(), 0);
}

KvXlLj* SquarePath(double x0, double y0, double size)
{
    auto* path = new KvXlLj();
    const Kv3D p[4] = { { x0, y0, 0 }, { x0 + size, y0, 0 }, { x0 + size, y0 + size, 0 }, { x0, y0 + size, 0 } };
    for (int i = 0; i < 4; ++i)
        path->Add(new KvZx(p[i], p[(i + 1) % 4]), 1);
    path->WrapUp();
    return path;
}

} // namespace

TEST(BoundaryCandidates, ClicksToggleFlagsDownToTheDepth)
{
    // A square, a square hole in it and an island square inside the hole.
    XXXCandidateList list(nullptr, Kv::kIslandAllOutermost);
    Partition(list, { SquarePath(0, 0, 10), SquarePath(2, 2, 6), SquarePath(4, 4, 2) });
    ASSERT_EQ(list.Size(), 3);
    ASSERT_EQ(list.GetIslands(), 0);
    int outer = -1;
    int island = -1;
    for (int i = 0; i < list.Size(); ++i) {
        if (list.Item(i)->HoleCount() == 1 && list.Item(i)->Extents().xmin == 0)
            outer = i;
        if (list.Item(i)->HoleCount() == 0)
            island = i;
    }
    ASSERT_GE(outer, 0);
    ASSERT_GE(island, 0);
    EXPECT_EQ(list.Item(island)->GetParent(), list.Item(outer));
    ASSERT_EQ(list.Records().Size(), 5u);
    bool found = false;
    std::list<long long> ids;
    list.Records().get_HandleList(island, 0, found, ids);
    EXPECT_TRUE(found);
    EXPECT_EQ(ids, std::list<long long>({ 3 }));

    // Depth 0: the face alone; a second click turns it off again.
    EXPECT_EQ(list.ClickPoint(Kv3D(1, 1, 0)), 0);
    EXPECT_TRUE(list.IsFinalist(outer));
    EXPECT_FALSE(list.IsFinalist(island));
    EXPECT_TRUE(list.IsHatchFinalist(island));
    EXPECT_EQ(list.NumHatchPaths(), 2);
    EXPECT_TRUE(list.HasSelectedCandidate(Kv3D(1, 1, 0)));
    EXPECT_EQ(list.ClickPoint(Kv3D(1, 1, 0)), 0);
    EXPECT_FALSE(list.IsFinalist(outer));
    EXPECT_EQ(list.NumHatchPaths(), 0);

    // Depth 1: its islands follow.
    list.SetDepth(1);
    EXPECT_EQ(list.ClickPoint(Kv3D(1, 1, 0)), 0);
    EXPECT_TRUE(list.IsFinalist(outer));
    EXPECT_TRUE(list.IsFinalist(island));
    EXPECT_TRUE(list.IsMostRecentlySelected(island));
    EXPECT_EQ(list.NumHatchPaths(), 3);
    EXPECT_EQ(list.ClearMostRecentlySelected(), 3);
    EXPECT_FALSE(list.IsMostRecentlySelected(outer));
    EXPECT_EQ(list.ClickPoint(Kv3D(50, 50, 0)), -2);
}

TEST(BoundaryCandidates, AFaceIsOpenWhenACurveOfItsOutlineIsSharedWithNoOtherFace)
{
    // A square cut by its diagonal: every side of each triangle meets the other triangle's outline.
    XXXCandidateList halves;
    auto* diagonal = new KvXlLj();
    diagonal->Add(new KvZx(Kv3D(0, 0, 0), Kv3D(10, 10, 0)), 1);
    diagonal->WrapUp();
    Partition(halves, { SquarePath(0, 0, 10), diagonal });
    ASSERT_EQ(halves.Size(), 2);
    EXPECT_FALSE(halves.Item(0)->IsOpen(&halves));
    EXPECT_FALSE(halves.Item(1)->IsOpen(&halves));

    XXXCandidateList single;
    Partition(single, { SquarePath(0, 0, 10) });
    ASSERT_EQ(single.Size(), 1);
    EXPECT_TRUE(single.Item(0)->IsOpen(&single));
    XXXCandidateList none;
    EXPECT_TRUE(single.Item(0)->IsOpen(&none));
}
