/*
 * Drives KrxDbgSelSet, an object that owns one selection set and keeps it between calls, along
 * with its flag text, its single-id filter and the search for an entity at a point. The set-up
 * draws one line inside and one across the border of the window (0, 0) to (50, 50). In the first
 * test most steps use the same object, so each starts from the set the step before left behind,
 * and their order matters.
 */
#include "SelectFixture.h"

#include "database/core/KrxDbgUtils.h"
#include "database/core/KvTbut.h"
#include "database/entities/TbDbLine.h"
#include "display/select/CKvSSGet.h"
#include "display/select/KrxDbgSelSet.h"
#include "display/select/KrxDbgSelSetFilter.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvViewData.h"

#include <cmath>
#include <vector>

namespace {

std::vector<TbDbObjectId> idsOf(const KrxDbgSelSet& set)
{
    TbArray<TbDbObjectId> ids;
    // The ids come out in set order, which the expectations compare; an empty set gives an empty
    // range.
    set.asArray(ids);
    return std::vector<TbDbObjectId>(ids.asArrayPtr(), ids.asArrayPtr() + ids.length());
}

class SelSetTest : public SelectFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because add and regen rely on the fixture it prepares.
        SelectFixture::SetUp();
        inside = add(new TbDbLine(TbGePoint3d(10, 10, 0), TbGePoint3d(20, 20, 0)));
        across = add(new TbDbLine(TbGePoint3d(40, 40, 0), TbGePoint3d(60, 60, 0)));
        regen();
    }
    TbDbObjectId inside, across;
};

TEST_F(SelSetTest, StatusesAndTheHeldSet)
{
    KrxDbgSelSet set;
    EXPECT_EQ(set.lastStatus(), KrxDbgSelSet::kNone);
    EXPECT_EQ(set.length(), 0);
    EXPECT_FALSE(set.isInitialized());
    EXPECT_TRUE(set.atItem(0).isNull());

    EXPECT_EQ(set.windowSelect(TbGePoint3d(200, 200, 0), TbGePoint3d(300, 300, 0), nullptr), KrxDbgSelSet::kNone);
    resbuf* nowhere = Kv::tbutBuildList(8, "NOWHERE", 0);
    // The status alone does not tell whether a set is held: this selection fails, yet the object
    // is initialized afterwards with an empty set. The caller keeps the filter list and releases
    // it.
    EXPECT_EQ(set.allSelect(nowhere), KrxDbgSelSet::kFailed);
    Kv::tbutRelRb(nowhere);
    EXPECT_TRUE(set.isInitialized());
    EXPECT_EQ(set.length(), 0);

    // Modes the service does not support end with a held empty set.
    TbArray<TbGePoint3d> points;
    for (const TbGePoint3d& p : { TbGePoint3d(0, 0, 0), TbGePoint3d(50, 0, 0), TbGePoint3d(50, 50, 0) })
        points.append(p);
    const TbGePoint3d a(0, 0, 0), b(50, 50, 0);
    const std::vector<std::pair<const char*, std::function<int()>>> unsupported {
        { "fence", [&] { return set.fenceSelect(points, nullptr); } },
        { "last", [&] { return set.lastSelect(nullptr); } },
        { "previous", [&] { return set.previousSelect(nullptr); } },
        { "box", [&] { return set.boxSelect(a, b, nullptr); } },
        { "crossing polygon", [&] { return set.crossingPolygonSelect(points, nullptr); } },
        { "window polygon", [&] { return set.windowPolygonSelect(points, nullptr); } },
    };
    for (const auto& [what, select] : unsupported) {
        EXPECT_EQ(select(), KrxDbgSelSet::kFailed) << what;
        EXPECT_TRUE(set.isInitialized()) << what;
        EXPECT_EQ(set.length(), 0) << what;
    }
    // Without points the fence answers kNone and leaves no set held, unlike the call with three
    // points above.
    EXPECT_EQ(set.fenceSelect(TbArray<TbGePoint3d>(), nullptr), KrxDbgSelSet::kNone);
    EXPECT_FALSE(set.isInitialized());

    // Left to right selects by window, right to left by crossing, both into one set.
    EXPECT_EQ(set.userSelect(a, b, nullptr, false), KrxDbgSelSet::kStored);
    EXPECT_EQ(idsOf(set), std::vector<TbDbObjectId> { inside });
    // The crossing hits both lines, but inside is already a member, so only across is appended.
    EXPECT_EQ(set.userSelect(b, a, nullptr, false), KrxDbgSelSet::kStored);
    EXPECT_EQ(idsOf(set), (std::vector<TbDbObjectId> { inside, across }));
    EXPECT_FALSE(set.member(inside));
    EXPECT_TRUE(set.atItem(static_cast<int>(set.length())).isNull());
    EXPECT_EQ(set.atItem(1), across);
    // The values start away from zero so that the check shows both points being written.
    TbGePoint3d first(1, 1, 1), second(1, 1, 1);
    set.getSelectPoint(first, second);
    EXPECT_EQ(first, TbGePoint3d(0, 0, 0));
    EXPECT_EQ(second, TbGePoint3d(0, 0, 0));

    // remove and add answer with the CKvSSGet statuses, not with those of KrxDbgSelSet.
    EXPECT_EQ(set.remove(inside), CKvSSGet::kOk);
    EXPECT_EQ(idsOf(set), std::vector<TbDbObjectId> { across });
    // An added entity goes to the end, so taking inside out and putting it back reverses the
    // order.
    EXPECT_EQ(set.add(inside), CKvSSGet::kOk);
    EXPECT_EQ(idsOf(set), (std::vector<TbDbObjectId> { across, inside }));
    set.highlightEntity(true);
    EXPECT_TRUE(KvIdList::GetFlag(inside, KvIdList::kHighlighted));
    set.highlightEntity(false);
    EXPECT_FALSE(KvIdList::GetFlag(inside, KvIdList::kHighlighted));
    // The two members held so far are dropped, and the status is kStored although the new set is
    // empty.
    EXPECT_EQ(set.createEmptySet(), KrxDbgSelSet::kStored);
    EXPECT_EQ(set.length(), 0);

    // The pick box: ten view pixels for a half size of 0.
    const double pixel = KvDisplay::GetViewData(handle)->m_dPixelSize;
    // Five pixels from the line y = x, measured at right angles: within reach of ten pixels, out
    // of reach of one.
    const TbGePoint3d near(15 + 5 * pixel / std::sqrt(2.0), 15 - 5 * pixel / std::sqrt(2.0), 0);
    EXPECT_EQ(set.pointSelect(near, nullptr, 0.0), KrxDbgSelSet::kStored);
    EXPECT_EQ(set.pointSelect(near, nullptr, pixel), KrxDbgSelSet::kNone);

    // Destroying the object frees its set.
    long name[2] = { 0, 0 };
    {
        KrxDbgSelSet held;
        held.windowSelect(a, b, nullptr);
        // The name is only a copy of the words and does not keep the set alive, so it stops naming
        // a set once held is destroyed.
        held.asAdsName(name);
        long length = 0;
        EXPECT_EQ(Kv::tbedSSLength(name, &length), CKvSSGet::kOk);
    }
    long length = 0;
    EXPECT_EQ(Kv::tbedSSLength(name, &length), CKvSSGet::kNoSet);
}

TEST_F(SelSetTest, FlagsPointChainsAndSingleIdFilter)
{
    KrxDbgSelSet set;
    set.setFlags(false);
    EXPECT_EQ(set.flags(), "_");
    set.setKeywordCallback("A B", [](const char*) -> resbuf* { return nullptr; });
    set.setAllowSingleOnly(true, true);
    set.setIsWhileSelect(false);
    set.setFilterLockedLayers(true);
    // The setters only record choices; setFlags builds the text from them. It starts afresh each
    // time, so the second call below adds its mark after the underscore without repeating the
    // rest.
    set.setFlags(false);
    EXPECT_EQ(set.flags(), "_:K+L+.:S:NW:L");
    set.setFlags(true);
    EXPECT_EQ(set.flags(), "_:$:K+L+.:S:NW:L");
    KrxDbgSelSet companionOff;
    // Passing false twice is not the same as never calling the setter: an untouched object gives a
    // bare underscore.
    companionOff.setAllowSingleOnly(false, false);
    companionOff.setFlags(false);
    EXPECT_EQ(companionOff.flags(), "_:NL");

    EXPECT_EQ(ptArrayToResbuf(TbArray<TbGePoint3d>()), nullptr);
    TbArray<TbGePoint3d> points;
    for (int i = 0; i < 3; ++i)
        points.append(TbGePoint3d(i, 2 * i, 3 * i));
    resbuf* chain = ptArrayToResbuf(points);
    int i = 0;
    for (const resbuf* node = chain; node != nullptr; node = node->next, ++i) {
        EXPECT_EQ(node->restype, RT3DPOINT);
        // The y values 0, 2 and 4 show that the chain keeps the order of the points.
        EXPECT_EQ(node->value.rpoint[1], 2.0 * i);
    }
    // Checks the count separately, since a chain cut short would pass every check inside the loop.
    EXPECT_EQ(i, 3);
    Kv::tbutRelRb(chain);

    KrxDbgSelSetFilter filter;
    resbuf* circles = Kv::tbutBuildList(5020, "CIRCLE", 0);
    EXPECT_TRUE(filter.Init(circles));
    EXPECT_FALSE(filter.IsTure(inside));
    // A null id passes the filter, as it does in CKvSSGet::getFilterEntity.
    EXPECT_TRUE(filter.IsTure(TbDbObjectId::kNull));
    // Released only after the last query, so the test does not depend on whether Init copies the
    // list.
    Kv::tbutRelRb(circles);
}

TEST_F(SelSetTest, EntityAtAPoint)
{
    // Two lines crossing at (70, 30): the one on a locked layer comes first in set order.
    const TbDbObjectId lockedLayer = addLayer("LOCKED", true);
    auto* line = new TbDbLine(TbGePoint3d(65, 25, 0), TbGePoint3d(75, 35, 0));
    line->setLayer(lockedLayer);
    const TbDbObjectId locked = add(line);
    const TbDbObjectId unlocked = add(new TbDbLine(TbGePoint3d(65, 35, 0), TbGePoint3d(75, 25, 0)));
    regen();
    // The checks below need the locked line to come first; with the ids the other way round they
    // would prove nothing, so the test stops here.
    ASSERT_LT(locked, unlocked);
    const TbGePoint3d crossing(70, 30, 0);
    EXPECT_EQ(KrxDbgUtils::findEntAtPoint(crossing, nullptr, 0.01, false), locked);
    // With the last argument true the search passes over the locked line and goes on to the next
    // hit; it does not give up at the first.
    EXPECT_EQ(KrxDbgUtils::findEntAtPoint(crossing, nullptr, 0.01, true), unlocked);
    resbuf* lockedOnly = Kv::tbutBuildList(8, "LOCKED", 0);
    // The filter leaves only the locked line, which is then skipped, so the answer is a null id.
    EXPECT_TRUE(KrxDbgUtils::findEntAtPoint(crossing, lockedOnly, 0.01, true).isNull());
    Kv::tbutRelRb(lockedOnly);

    // A negative tolerance is ten pixels.
    const double pixel = KvDisplay::GetViewData(handle)->m_dPixelSize;
    // Seven pixels from the inside line, between the default reach of ten and the three pixels
    // tried below.
    const TbGePoint3d near(12 + 7 * pixel / std::sqrt(2.0), 12 - 7 * pixel / std::sqrt(2.0), 0);
    EXPECT_EQ(KrxDbgUtils::findEntAtPoint(near, nullptr, -1, true), inside);
    EXPECT_TRUE(KrxDbgUtils::findEntAtPoint(near, nullptr, 3 * pixel, true).isNull());
    EXPECT_TRUE(KrxDbgUtils::findEntAtPoint(TbGePoint3d(90, 90, 0), nullptr, -1, true).isNull());
}

} // namespace
