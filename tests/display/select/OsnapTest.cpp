#include "SelectFixture.h"

#include "database/entities/TbDbArc.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbCircle.h"
#include "database/entities/TbDbLine.h"
#include "database/entities/TbDbPoint.h"
#include "database/entities/TbDbSpline.h"
#include "display/select/KorvelOsnapManager.h"
#include "display/store/KvSubEntityIdArrayGetSubEntityIdsMap.h"

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A line that records the entities asked for snap points.
class CountingLine : public TbDbLine {
public:
    CountingLine(const TbGePoint3d& start, const TbGePoint3d& end)
        : TbDbLine(start, end)
    {
    }
    Kcad::ErrorStatus getOsnapPoints(TbDb::OsnapMode mode, int marker, const TbGePoint3d& pick, const TbGePoint3d& last,
        const TbGeMatrix3d& view, TbArray<TbGePoint3d>& points, TbArray<int>& ids) const override
    {
        asked().insert(objectId());
        return TbDbLine::getOsnapPoints(mode, marker, pick, last, view, points, ids);
    }
    static std::set<TbDbObjectId>& asked()
    {
        static std::set<TbDbObjectId> ids;
        return ids;
    }
};

struct Snap {
    bool found = false;
    TbDbObjectId id;
    TbGePoint3d xy { 0, 0, 7 };
    TbDb::OsnapMode mode {};
    TbGePoint3d point;
    std::map<TbDbObjectId, TbGePoint3d> centres;
};

class OsnapTest : public SelectFixture {
protected:
    void SetUp() override
    {
        SelectFixture::SetUp();
        manager = std::make_unique<KorvelOsnapManager>(document.get());
        CountingLine::asked().clear();
    }
    TbDbObjectId line(double x1, double y1, double x2, double y2, TbDbObjectId owner = TbDbObjectId::kNull)
    {
        return add(new TbDbLine(TbGePoint3d(x1, y1, 0), TbGePoint3d(x2, y2, 0)), owner);
    }
    Snap snap(double x, double y, long osmode, double aperture = 2.0, const TbGePoint3d* last = nullptr,
        std::function<bool()> stop = {})
    {
        Snap s;
        TbGePoint3d lastPoint = last != nullptr ? *last : TbGePoint3d();
        s.found = manager->getGetOsnapData(TbGePoint3d(x, y, 0), osmode, last != nullptr ? &lastPoint : nullptr,
            aperture, stop, s.id, s.xy, s.mode, s.point, s.centres);
        return s;
    }
    static void expectAt(const Snap& s, double x, double y, int mode, const char* what)
    {
        EXPECT_TRUE(s.found) << what;
        EXPECT_NEAR(s.point.x, x, 1e-9) << what;
        EXPECT_NEAR(s.point.y, y, 1e-9) << what;
        EXPECT_EQ(static_cast<int>(s.mode), mode) << what;
        if (s.found) {
            EXPECT_EQ(s.xy.x, s.point.x) << what;
            EXPECT_EQ(s.xy.z, 7.0) << what << ": the caller's z stays";
        }
    }

    std::unique_ptr<KorvelOsnapManager> manager;
};

// Aperture 2 throughout: snap radius 1, acceptance radius 2.
TEST_F(OsnapTest, ModesAndRadii)
{
    const TbDbObjectId shortLine = line(0, 0, 1.2, 0);
    line(10, 0, 14, 0);
    add(new TbDbArc(TbGePoint3d(20, 0, 0), 0.8, 0, M_PI / 2));
    regen(-5, -5, 30, 30);

    EXPECT_FALSE(snap(0.5, 0, 0).found) << "no mode";
    // The end row comes before the middle: an end within the snap radius wins over a nearer middle.
    Snap s = snap(0.5, 0, 1 | 2);
    expectAt(s, 0, 0, 1, "end before middle");
    EXPECT_EQ(s.id, shortLine);
    expectAt(snap(20.5, 0, 1 | 4), 20, 0, 3, "centre first");

    // Middle (12, 0) and end (14, 0) seen from (13.1, 0.5): the middle lies between the snap and
    // acceptance radii and is refused, the end at about 1.03 is taken.
    EXPECT_FALSE(snap(13.1, 0.5, 2).found);
    expectAt(snap(13.1, 0.5, 1), 14, 0, 1, "end up to the aperture");
    expectAt(snap(13.1, 0.5, 512), 13.1, 0, 10, "nearest");

    // Perpendicular needs the last point.
    EXPECT_FALSE(snap(11, 0.5, 128).found);
    const TbGePoint3d last(11.5, 5, 0);
    expectAt(snap(11, 0.5, 128, 2.0, &last), 11.5, 0, 8, "perpendicular");

    // Bits above 1023 are ignored.
    EXPECT_FALSE(snap(0.5, 0, 1024).found);
    expectAt(snap(0.5, 0, 1 | (1L << 20)), 0, 0, 1, "extra bits");

    // An aperture of 0 takes only points at the cursor; a negative one none.
    expectAt(snap(0, 0, 1, 0.0), 0, 0, 1, "aperture 0 on the end");
    EXPECT_FALSE(snap(1e-6, 0, 1, 0.0).found);
    EXPECT_FALSE(snap(0, 0, 1, -1.0).found);
}

TEST_F(OsnapTest, IntersectionsCentresAndOrder)
{
    line(-5, -5, 5, 5);
    line(-5, 5, 5, -5);
    const TbDbObjectId circle = add(new TbDbCircle(TbGePoint3d(30, 0, 0), TbGeVector3d(0, 0, 1), 5));
    // Two parallel lines near (50, 0): the older one's end lies farther from the cursor.
    const TbDbObjectId older = line(40, 0.5, 51.4, 0.5);
    line(60, -0.5, 51.1, -0.5);
    regen(-10, -10, 70, 20);

    const Snap crossing = snap(0.3, 0.1, 32);
    expectAt(crossing, 0, 0, 11, "intersections only");
    // A nearest point never ends the search: the crossing closer than the snap radius replaces it.
    expectAt(snap(0.3, 0.3, 512 | 32), 0, 0, 11, "intersection over nearest");
    expectAt(snap(0.3, 0.3, 512), 0.3, 0.3, 10, "nearest alone");

    // A centre between the snap radius and the view size is collected, not answered.
    const Snap centre = snap(35, 0.1, 4);
    EXPECT_FALSE(centre.found);
    ASSERT_EQ(centre.centres.count(circle), 1u);
    EXPECT_NEAR(centre.centres.at(circle).x, 30, 1e-9);

    // Without intersections the smaller id wins although the other end lies nearer.
    const Snap first = snap(50, 0, 1);
    EXPECT_TRUE(first.found);
    EXPECT_EQ(first.id, older);
    expectAt(first, 51.4, 0.5, 1, "smaller id first");
}

TEST_F(OsnapTest, CandidatesAreLimited)
{
    for (int i = 0; i < 30; ++i)
        add(new CountingLine(TbGePoint3d(-10, 0.01 * i, 0), TbGePoint3d(10, 0.01 * i - 0.05, 0)));
    regen(-20, -20, 20, 20);
    // No end is near: every candidate entity is asked.
    EXPECT_FALSE(snap(0, 0, 1).found);
    EXPECT_GT(CountingLine::asked().size(), 0u);
    EXPECT_LE(CountingLine::asked().size(), 21u);

    // A stop request true at once asks no entity; one that turns true ends the search soon after.
    CountingLine::asked().clear();
    EXPECT_FALSE(snap(0, 0, 1 | 32, 2.0, nullptr, [] { return true; }).found);
    EXPECT_TRUE(CountingLine::asked().empty());
    // Every step polls: wherever the request turns true, at most a few polls follow.
    int total = 0;
    snap(0, 0, 1 | 2 | 32, 2.0, nullptr, [&] { return ++total < 0; });
    for (int after = 1; after < total; after += 7) {
        int polls = 0;
        snap(0, 0, 1 | 2 | 32, 2.0, nullptr, [&] { return ++polls > after; });
        EXPECT_LE(polls, after + 3) << after;
    }
}

TEST_F(OsnapTest, NestedReferencesSnapAtTheirDrawnPlace)
{
    // The crossing line in model space comes first, so the reference is the current record when
    // the crossing is found.
    line(12, 30, 12, 40);
    const TbDbObjectId inner = addBlock("INNER");
    const TbDbObjectId innerLine = line(0, 0, 4, 0, inner);
    add(new TbDbSpline(), inner);
    auto* node = new TbDbPoint();
    node->setPosition(TbGePoint3d(1, 1, 0));
    const TbDbObjectId point = add(node, inner);
    const TbDbObjectId outer = addBlock("OUTER");
    const TbDbObjectId innerReference = add(new TbDbBlockReference(TbGePoint3d(1, 2, 0), inner), outer);
    const TbDbObjectId top = add(new TbDbBlockReference(TbGePoint3d(10, 30, 0), outer));
    regen(-10, -10, 60, 60);

    // The inner line runs from (11, 32) to (15, 32).
    const Snap end = snap(15.2, 32.1, 1);
    expectAt(end, 15, 32, 1, "nested end");
    EXPECT_EQ(end.id, top);
    const Snap crossing = snap(12.1, 32.1, 32);
    expectAt(crossing, 12, 32, 11, "nested crossing");
    EXPECT_EQ(crossing.id, top);
    expectAt(snap(12.1, 33.1, 8), 12, 33, 4, "a point inside the blocks");

    // Copies: lines follow the path, points only for snap points, splines never.
    const long long linePath[] = { innerLine.asOldId(), innerReference.asOldId(), top.asOldId() };
    std::unique_ptr<TbDbEntity> copy(KorvelOsnapManager::getTmpSubCurveEntityObject(linePath, 3));
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(static_cast<TbDbLine*>(copy.get())->startPoint().x, 11, 1e-9);
    const long long pointPath[] = { point.asOldId(), innerReference.asOldId(), top.asOldId() };
    EXPECT_EQ(KorvelOsnapManager::getTmpSubCurveEntityObject(pointPath, 3), nullptr);
    EXPECT_EQ(KorvelOsnapManager::getTmpSubCurveEntityObject(linePath, 0), nullptr);
    EXPECT_EQ(
        KorvelOsnapManager::getTmpSubCurveEntityObject_BlockInstance(TbDbObjectId::kNull, TbGeMatrix3d()), nullptr);
    const long long brokenPath[] = { innerLine.asOldId(), innerLine.asOldId() };
    EXPECT_EQ(KorvelOsnapManager::getTmpSubCurveEntityObject(brokenPath, 2), nullptr);
}

TEST_F(OsnapTest, TwoLinesOfOneReferenceCross)
{
    // Both lines are units of the one reference: both stay candidates, and they cross.
    const TbDbObjectId block = addBlock("X");
    line(-1, -1, 1, 1, block);
    line(-1, 1, 1, -1, block);
    const TbDbObjectId reference = add(new TbDbBlockReference(TbGePoint3d(5, 5, 0), block));
    regen();
    const Snap crossing = snap(5.2, 5.1, 32);
    expectAt(crossing, 5, 5, 11, "crossing inside one reference");
    EXPECT_EQ(crossing.id, reference);
}

TEST_F(OsnapTest, InstanceFlaggedBlocksSnapLikeAnyOther)
{
    const TbDbObjectId block = addBlock("MANY");
    line(0, 0, 1, 1, block);
    {
        TbDbObjectPointer<TbDbBlockTableRecord> record(block, TbDb::kForWrite);
        record->setIsInstanceworldDraw(true);
    }
    std::vector<TbDbObjectId> references;
    for (int i = 0; i < 31; ++i)
        references.push_back(add(new TbDbBlockReference(TbGePoint3d(3.0 * i, 0, 0), block)));
    regen(-10, -10, 100, 100);
    const Snap s = snap(7.1, 1.1, 1);
    expectAt(s, 7, 1, 1, "end of the third copy");
    EXPECT_EQ(s.id, references[2]);
}

TEST_F(OsnapTest, ValuesThatAreNotFiniteAnswerNothing)
{
    line(0, 0, 1, 0);
    regen();
    const TbGePoint3d badLast(kNaN, 0, 0);
    for (const Snap& s : { snap(kNaN, 0, 1), snap(0, 0, 1, kNaN),
             snap(0, 0, 1, std::numeric_limits<double>::infinity()), snap(0, 0, 1 | 128, 2.0, &badLast) }) {
        EXPECT_FALSE(s.found);
        EXPECT_TRUE(s.id.isNull());
        EXPECT_EQ(s.xy, TbGePoint3d(0, 0, 7));
    }
}

} // namespace
