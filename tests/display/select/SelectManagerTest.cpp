#include "SelectFixture.h"

#include "database/core/KrxDbgUtils.h"
#include "database/core/TbDbDictionary.h"
#include "database/core/TbDbGroup.h"
#include "database/entities/TbDbLine.h"
#include "display/select/KvSelectManager.h"

#include <rapidjson/document.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A line whose grips are given by the test.
class GripLine : public TbDbLine {
public:
    explicit GripLine(std::vector<TbGePoint3d> grips)
        : TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0))
        , m_grips(std::move(grips))
    {
    }
    Kcad::ErrorStatus getGripPoints(TbArray<TbGePoint3d>& points, TbArray<int>&, TbArray<int>&) const override
    {
        for (const TbGePoint3d& p : m_grips)
            points.append(p);
        return Kcad::eOk;
    }

private:
    std::vector<TbGePoint3d> m_grips;
};

long indexOf(TbDbObjectId id)
{
    return static_cast<long>(static_cast<uint32_t>(KrxDbgUtils::objIdToIdIndex32(id)));
}

class SelectManagerTest : public SelectFixture {
protected:
    void SetUp() override
    {
        SelectFixture::SetUp();
        manager = std::make_unique<KvSelectManager>(document.get());
    }
    TbDbObjectId line(double x1, double y1, double x2, double y2, TbDbObjectId layer = TbDbObjectId::kNull)
    {
        auto* entity = new TbDbLine(TbGePoint3d(x1, y1, 0), TbGePoint3d(x2, y2, 0));
        if (!layer.isNull())
            entity->setLayer(layer);
        return add(entity);
    }
    void group(const char* name, bool selectable, std::vector<TbDbObjectId> members)
    {
        auto* made = new TbDbGroup(name, selectable);
        for (const TbDbObjectId& id : members)
            made->append(id);
        TbDbDictionary* groups = nullptr;
        ASSERT_EQ(db->getGroupDictionary(groups, TbDb::kForWrite), Kcad::eOk);
        TbDbObjectId id;
        EXPECT_EQ(groups->setAt(name, made, id), Kcad::eOk);
        made->close();
        groups->close();
    }
    static std::vector<long> indexes(std::vector<TbDbObjectId> ids)
    {
        std::vector<long> out;
        for (const TbDbObjectId& id : ids)
            out.push_back(indexOf(id));
        return out;
    }
    std::vector<long> range(double x1, double y1, double x2, double y2, long mode)
    {
        std::vector<long> ids;
        manager->IntelliSelect_RangeSelect(TbGePoint3d(x1, y1, 0), TbGePoint3d(x2, y2, 0), mode, ids);
        return ids;
    }
    std::vector<long> at(double x, double y, double tolerance = 0.01)
    {
        std::vector<long> ids;
        manager->IntelliSelect_Point(TbGePoint3d(x, y, 0), ids, tolerance);
        return ids;
    }

    std::unique_ptr<KvSelectManager> manager;
};

TEST_F(SelectManagerTest, PointSelectionWithGroups)
{
    const TbDbObjectId a = line(0, 0, 10, 0);
    const TbDbObjectId b = line(0, 20, 10, 20);
    const TbDbObjectId c = line(0, 40, 10, 40);
    const TbDbObjectId d = line(0, 60, 10, 60);
    group("G", true, { b, a });
    group("H", false, { c, d });
    regen();

    std::vector<long> ids { 77 };
    manager->IntelliSelect_Point(TbGePoint3d(50, 50, 0), ids, 0.01);
    EXPECT_EQ(ids, std::vector<long> { 77 }) << "an empty place appends nothing";
    manager->IntelliSelect_Point(TbGePoint3d(5, 20, 0), ids, 0.01);
    EXPECT_EQ(ids, (std::vector<long> { 77, indexOf(a), indexOf(b) })) << "the whole group in id order, kept behind";
    EXPECT_EQ(at(5, 40), indexes({ c })) << "a group that is not selectable";
    EXPECT_EQ(at(5, 60, 0.0), indexes({ d })) << "ten pixels";

    EXPECT_TRUE(at(kNaN, 0).empty());
    EXPECT_TRUE(at(5, 0, kNaN).empty());
    EXPECT_TRUE(at(5, 0, std::numeric_limits<double>::infinity()).empty());
}

TEST_F(SelectManagerTest, RangeSelection)
{
    const TbDbObjectId lockedLayer = addLayer("LOCKED", true);
    const TbDbObjectId inside = line(10, 10, 20, 20);
    const TbDbObjectId across = line(40, 40, 60, 60);
    const TbDbObjectId lockedAlone = line(10, 30, 20, 30, lockedLayer);
    const TbDbObjectId lockedMate = line(70, 70, 80, 80, lockedLayer);
    const TbDbObjectId mateOf = line(30, 10, 35, 10);
    group("M", true, { mateOf, lockedMate });
    regen();

    EXPECT_EQ(range(0, 0, 50, 50, 0), indexes({ inside, across, lockedMate, mateOf })) << "crossing";
    EXPECT_EQ(range(0, 0, 50, 50, 2), indexes({ inside, lockedMate, mateOf })) << "window";
    EXPECT_EQ(range(50, 50, 0, 0, -1), indexes({ inside, lockedMate, mateOf }));
    (void)lockedAlone;
    EXPECT_TRUE(range(0, 0, kNaN, 50, 0).empty());
    EXPECT_TRUE(range(0, 0, 50, std::numeric_limits<double>::infinity(), 0).empty());
}

TEST_F(SelectManagerTest, GroupMatesOnlyForTheFirstFiftyPositions)
{
    std::vector<TbDbObjectId> lines;
    for (int i = 0; i < 60; ++i)
        lines.push_back(line(i, 0, i + 0.5, 0.5));
    const TbDbObjectId firstMate = line(0, 90, 1, 90);
    const TbDbObjectId lastMate = line(0, 95, 1, 95);
    group("FIRST", true, { lines.front(), firstMate });
    group("LAST", true, { lines.back(), lastMate });
    regen();
    std::vector<TbDbObjectId> expected = lines;
    expected.push_back(firstMate);
    EXPECT_EQ(range(-1, -1, 61, 1, 1), indexes(expected));
}

TEST_F(SelectManagerTest, RangeSelectionUsesItsOwnDrawing)
{
    const TbDbObjectId mine = line(10, 10, 20, 20);
    regen();
    // Another document with nothing in the window becomes active.
    TestDisplayDocument other;
    other.CreateAppServices();
    std::string name;
    other.CreateView(1700, 1200, name, nullptr, false, 0, 0, nullptr);
    Kv::SetActiveDoc(&other);
    EXPECT_EQ(range(0, 0, 50, 50, 1), indexes({ mine }));
    Kv::SetActiveDoc(document.get());
}

TEST_F(SelectManagerTest, GripData)
{
    const TbDbObjectId plain = line(10, 2.5, 20, 2.5);
    const TbDbObjectId none = add(new GripLine({}));
    const TbDbObjectId nan = add(new GripLine({ TbGePoint3d(1, 2, 3), TbGePoint3d(kNaN, 0, 0), TbGePoint3d(4, 5, 6) }));

    EXPECT_EQ(manager->getGridData(indexOf(none)),
        "{\"vecEntityData\":[{\"lIdIndex\":" + std::to_string(indexOf(none)) + ",\"vecGrip\":[]}]}");
    EXPECT_EQ(manager->getGridData(indexOf(plain)),
        "{\"vecEntityData\":[{\"lIdIndex\":" + std::to_string(indexOf(plain))
            + ",\"vecGrip\":[{\"iIndex\":0,\"ptx\":10.0,\"pty\":2.5,\"ptz\":0.0},"
              "{\"iIndex\":1,\"ptx\":20.0,\"pty\":2.5,\"ptz\":0.0},"
              "{\"iIndex\":2,\"ptx\":15.0,\"pty\":2.5,\"ptz\":0.0}]}]}");

    // A grip that is not finite is left out; the answer stays JSON.
    const std::string text = manager->getGridData(indexOf(nan));
    rapidjson::Document parsed;
    ASSERT_FALSE(parsed.Parse(text.c_str()).HasParseError()) << text;
    const auto& grips = parsed["vecEntityData"][0]["vecGrip"];
    ASSERT_EQ(grips.Size(), 2u);
    EXPECT_EQ(grips[0]["iIndex"].GetInt(), 0);
    EXPECT_EQ(grips[1]["iIndex"].GetInt(), 2);

    for (long index : { 0L, indexOf(db->modelSpace()), -1L, 0x7FFFFFFFL, long(0xFFFFFFFFu) })
        EXPECT_EQ(manager->getGridData(index), "") << index;
}

} // namespace
