/*
 * Runs selections through CKvSSGet::Do and checks both the status it answers and the members it
 * stores. A set is known by a name of two longs: Do fills a zero name with a new set, and the
 * window, crossing and point modes add to the set a name already holds. Tests that select by area
 * or point first add entities, then call regen, then select. Members are read back while the name
 * still holds its set, and several tests compare LiveSetCount before and after to show that no set
 * is left over.
 */
#include "SelectFixture.h"

#include "database/core/KvIdList.h"
#include "database/core/KvTbut.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbCircle.h"
#include "database/entities/TbDbLine.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "display/select/CKvSSGet.h"
#include "display/store/SpaceDataForGet.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvViewData.h"

#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A set name freed with the test when it names a set.
struct Name {
    // The words start at zero, so the destructor also runs for a name that never received a set;
    // tbedSSFree then only answers kNoSet. Copying is deleted because two copies would free the
    // same set.
    Name() = default;
    ~Name() { CKvSSGet::tbedSSFree(words); }
    Name(const Name&) = delete;
    Name& operator=(const Name&) = delete;
    long words[2] = { 0, 0 };
};

long lengthOf(const long* name)
{
    // Starts at -1 so that a call that fails without writing the length cannot pass for an empty
    // set.
    long length = -1;
    EXPECT_EQ(CKvSSGet::tbedSSLength(name, &length), CKvSSGet::kOk);
    return length;
}

std::vector<long> membersOf(const long* name)
{
    std::vector<long> out;
    long entity[2] = { 0, 0 };
    // There is no length check: the loop ends at the first index tbedSSName refuses, which for
    // three members is 3. A name without a set therefore gives an empty list too. Repeated members
    // are kept, in stored order.
    for (long i = 0; CKvSSGet::tbedSSName(name, i, entity) == CKvSSGet::kOk; ++i)
        out.push_back(entity[0]);
    return out;
}

class SSGetTest : public SelectFixture {
protected:
    // Three lines: inside the window (0,0)-(50,50), across its border, and outside.
    void threeUnits(double turn = 0.0)
    {
        // Rotates counterclockwise about the origin by turn radians. With 0.3, (10, 10) becomes
        // about (6.60, 12.51); with the default 0 the points stay as given.
        auto turned = [turn](double x, double y) {
            return TbGePoint3d(x * std::cos(turn) - y * std::sin(turn), x * std::sin(turn) + y * std::cos(turn), 0);
        };
        // The expected lists name inside before across, so keep the order of these calls.
        inside = add(new TbDbLine(turned(10, 10), turned(20, 20)));
        across = add(new TbDbLine(turned(40, 40), turned(60, 60)));
        outside = add(new TbDbLine(turned(80, 80), turned(90, 90)));
    }
    // An empty point vector is passed to Do as a null pointer, which lets the point mode be called
    // with one point. A vector that is not empty must hold three coordinates. The default half
    // size of -1 is handed on as it is.
    std::vector<long> select(const char* mode, std::vector<double> p1, std::vector<double> p2,
        const resbuf* filter = nullptr, int* status = nullptr, double half = -1.0)
    {
        Name name;
        const int answer = CKvSSGet::Do(mode, p1.empty() ? nullptr : p1.data(), p2.empty() ? nullptr : p2.data(),
            filter, name.words, nullptr, nullptr, half, false);
        if (status != nullptr)
            *status = answer;
        // The members are copied out before name is destroyed and frees the set. Any status other
        // than kOk gives an empty list, so a test that must tell kNothing from kFailed passes a
        // status pointer.
        return answer == CKvSSGet::kOk ? membersOf(name.words) : std::vector<long> {};
    }
    // Takes raw pointers, unlike select, so that tests can pass null points. A set made by a
    // successful call is freed on return.
    int status(const char* mode, const double* p1, const double* p2, double half = -1.0)
    {
        Name name;
        return CKvSSGet::Do(mode, p1, p2, nullptr, name.words, nullptr, nullptr, half, false);
    }
    // The result compares directly with membersOf, which collects the first word of each entity
    // name.
    long w(TbDbObjectId id) const { return static_cast<long>(id.asOldId()); }
    // The entities of model space in the block's own order.
    std::vector<long> modelSpaceOrder()
    {
        std::vector<long> out;
        TbDbObjectPointer<TbDbBlockTableRecord> space(db->modelSpace(), TbDb::kForRead);
        TbDbBlockTableRecordIterator* raw = nullptr;
        EXPECT_EQ(space->newIterator(raw, true, true), Kcad::eOk);
        // Takes ownership of the iterator that newIterator hands out. Declared after space, it is
        // destroyed before the record's pointer.
        std::unique_ptr<TbDbBlockTableRecordIterator> it(raw);
        for (; !it->done(); it->step(true, true)) {
            TbDbObjectId id;
            it->getEntityId(id);
            out.push_back(w(id));
        }
        return out;
    }

    TbDbObjectId inside, across, outside;
};

TEST_F(SSGetTest, SetTable)
{
    const TbDbObjectId line = add(new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0)));
    const TbDbObjectId other = add(new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(2, 0, 0)));
    const long entity[2] = { w(line), 0 };
    const long second[2] = { w(other), 0 };
    // A baseline, so the later checks hold however many sets are alive when the test starts.
    const size_t sets = CKvSSGet::LiveSetCount();

    // Names that name no set: zero, an entity, a word no record has.
    long length = 0;
    for (long word : { 0L, w(line), 1L << 40, -5L }) {
        const long name[2] = { word, 0 };
        EXPECT_EQ(CKvSSGet::tbedSSLength(name, &length), CKvSSGet::kNoSet) << word;
        EXPECT_EQ(CKvSSGet::tbedSSFree(name), CKvSSGet::kNoSet) << word;
    }

    long name[2] = { 0, 0 };
    // A null set name asks for a new set, whose name goes to the third argument.
    ASSERT_EQ(Kv::tbedSSAdd(entity, nullptr, name), CKvSSGet::kOk);
    EXPECT_EQ(lengthOf(name), 0) << "a new set without the entity";
    long copy[2] = { 0, 0 };
    EXPECT_EQ(Kv::tbedSSDel(entity, name), CKvSSGet::kNothing) << "empty set";
    // The third add repeats the first entity and is kept as a second entry: this call does not
    // look for duplicates, unlike a selection by Do. The loop variable hides the fixture's add
    // inside the loop.
    for (const long* add : { entity, second, entity })
        ASSERT_EQ(Kv::tbedSSAdd(add, name, copy), CKvSSGet::kOk);
    EXPECT_EQ(copy[0], name[0]);
    EXPECT_EQ(Kv::tbedSSAdd(nullptr, name, copy), CKvSSGet::kNoSet);
    const long none[2] = { 1L << 40, 0 };
    EXPECT_EQ(Kv::tbedSSAdd(entity, none, copy), CKvSSGet::kNoSet);

    long at[2] = { 0, 0 };
    // Valid indexes here are 0 to 2. An index outside them gets kNoSet, the same status as an
    // unknown set.
    EXPECT_EQ(Kv::tbedSSName(name, -1, at), CKvSSGet::kNoSet);
    EXPECT_EQ(Kv::tbedSSName(name, 3, at), CKvSSGet::kNoSet);
    EXPECT_EQ(membersOf(name), (std::vector<long> { w(line), w(other), w(line) }));
    EXPECT_EQ(Kv::tbedSSDel(entity, name), CKvSSGet::kOk);
    EXPECT_EQ(membersOf(name), (std::vector<long> { w(other), w(line) })) << "the first occurrence goes";
    // An id that exists but is not a member gives kNothing, whereas a name without a set gives
    // kNoSet.
    const long stranger[2] = { w(db->modelSpace()), 0 };
    EXPECT_EQ(Kv::tbedSSDel(stranger, name), CKvSSGet::kNothing);
    EXPECT_EQ(Kv::tbedSSDel(none, name), CKvSSGet::kNoSet);

    // The set holds two members, one of them line. Appending line again makes three, and the null
    // list that follows is accepted and adds nothing.
    TbArray<TbDbObjectId> more;
    more.append(line);
    EXPECT_EQ(CKvSSGet::tbedSSAdd(name, &more), CKvSSGet::kOk);
    EXPECT_EQ(CKvSSGet::tbedSSAdd(name, nullptr), CKvSSGet::kOk);
    EXPECT_EQ(lengthOf(name), 3);

    EXPECT_EQ(CKvSSGet::LiveSetCount(), sets + 1);
    EXPECT_EQ(Kv::tbedSSFree(name), CKvSSGet::kOk);
    EXPECT_EQ(CKvSSGet::LiveSetCount(), sets);
    EXPECT_EQ(Kv::tbedSSLength(name, &length), CKvSSGet::kNoSet) << "a freed name";
    EXPECT_EQ(Kv::tbedSSFree(name), CKvSSGet::kNoSet);
    // A freed name is refused here; it does not start a new set as a null name does.
    EXPECT_EQ(Kv::tbedSSAdd(entity, name, copy), CKvSSGet::kNoSet);
}

TEST_F(SSGetTest, WindowCrossingAndPoint)
{
    threeUnits();
    regen();
    // The line across runs from (40, 40) to (60, 60), so one end lies beyond the corner (50, 50):
    // the window leaves it out and the crossing takes it.
    EXPECT_EQ(select("W", { 0, 0, 0 }, { 50, 50, 0 }), std::vector<long> { w(inside) });
    // Neither the case of the mode letter nor the order of the corners changes the result.
    EXPECT_EQ(select("w", { 50, 50, 0 }, { 0, 0, 0 }), std::vector<long> { w(inside) });
    EXPECT_EQ(select("_C", { 0, 0, 0 }, { 50, 50, 0 }), (std::vector<long> { w(inside), w(across) }));
    int answer = 0;
    select("_W", { 200, 200, 0 }, { 300, 300, 0 }, nullptr, &answer);
    EXPECT_EQ(answer, CKvSSGet::kNothing);

    // The pick box: ten pixels by default, the half size given otherwise.
    const double pixel = KvDisplay::GetViewData(handle)->m_dPixelSize;
    // The inside line lies on y = x, so a point moved by +off in x and -off in y is off times the
    // root of 2, or five pixels, away from it. The default box of ten pixels reaches the line, a
    // half size of one pixel does not.
    const double off = 5 * pixel / std::sqrt(2.0);
    EXPECT_EQ(select("_POINT", { 15 + off, 15 - off, 0 }, {}, nullptr, nullptr, 0.0), std::vector<long> { w(inside) });
    select("_point", { 15 + off, 15 - off, 0 }, {}, nullptr, &answer, pixel);
    EXPECT_EQ(answer, CKvSSGet::kNothing);

    // A filter on the type keeps lines; one on a layer no entity has selects nothing.
    Chain lines(Kv::tbutBuildList(5020, "LINE", 0));
    EXPECT_EQ(select("C", { 0, 0, 0 }, { 50, 50, 0 }, lines.rb), (std::vector<long> { w(inside), w(across) }));
    Chain nowhere(Kv::tbutBuildList(8, "NOWHERE", 0));
    select("C", { 0, 0, 0 }, { 50, 50, 0 }, nowhere.rb, &answer);
    EXPECT_EQ(answer, CKvSSGet::kNothing);
}

TEST_F(SSGetTest, WindowTurnedWithTheView)
{
    // The window is taken in the view's frame: its corners, like the lines, turn with the view.
    const double turn = 0.3;
    threeUnits(turn);
    regen();
    // The twist is in radians like turn, and is written into the view data after the regen and
    // before the selections that use it.
    KvDisplay::GetViewData(handle)->m_dViewTwist = turn;
    // This is (50, 50) turned by the same angle, about (32.99, 62.54).
    const std::vector<double> corner { 50 * std::cos(turn) - 50 * std::sin(turn),
        50 * std::sin(turn) + 50 * std::cos(turn), 0 };
    EXPECT_EQ(select("W", { 0, 0, 0 }, corner), std::vector<long> { w(inside) });
    EXPECT_EQ(select("C", { 0, 0, 0 }, corner), (std::vector<long> { w(inside), w(across) }));
}

TEST_F(SSGetTest, ModesAndArgumentsRefused)
{
    threeUnits();
    regen();
    const double p1[3] = { 0, 0, 0 };
    const double p2[3] = { 50, 50, 0 };
    const double bad[3] = { 0, kNaN, 0 };
    // The points are valid, so only the mode can cause the refusal. The underscore is optional for
    // W and C but required for POINT, and a known mode followed by more letters, such as _WINDOWS,
    // does not count.
    for (const char* mode : { "POINT", "_F", "_CP", "_L", "", "WW", "_WINDOWS", "_POINTXX" })
        EXPECT_EQ(status(mode, p1, p2), CKvSSGet::kFailed) << mode;
    EXPECT_EQ(status(nullptr, p1, p2), CKvSSGet::kFailed);
    EXPECT_EQ(status("I", p1, p2), CKvSSGet::kFailed) << "no current selection";
    EXPECT_EQ(status("W", p1, nullptr), CKvSSGet::kFailed);
    EXPECT_EQ(status("_C", nullptr, p2), CKvSSGet::kFailed);
    EXPECT_EQ(status("_POINT", nullptr, nullptr), CKvSSGet::kFailed);
    EXPECT_EQ(status("W", p1, bad), CKvSSGet::kFailed);
    EXPECT_EQ(status("_POINT", bad, nullptr), CKvSSGet::kFailed);
    // Zero and negative half sizes are accepted elsewhere in these tests; only values that are not
    // finite are refused.
    EXPECT_EQ(status("_POINT", p1, nullptr, kNaN), CKvSSGet::kFailed);
    EXPECT_EQ(status("_POINT", p1, nullptr, std::numeric_limits<double>::infinity()), CKvSSGet::kFailed);
    Chain open(Kv::tbutBuildList(-4, "<OR", 0));
    Name name;
    // The group opened by <OR is never closed, and such a filter fails the call instead of
    // selecting nothing.
    EXPECT_EQ(CKvSSGet::Do("W", p1, p2, open.rb, name.words, nullptr, nullptr, -1, false), CKvSSGet::kFailed);

    // A name that names no set is refused before selecting, in every mode that adds to a set.
    for (const char* mode : { "W", "C", "_POINT", "I" }) {
        long stranger[2] = { 1L << 40, 0 };
        EXPECT_EQ(CKvSSGet::Do(mode, p1, p2, nullptr, stranger, nullptr, nullptr, -1, false), CKvSSGet::kNoSet) << mode;
        // A zero first word is not enough for a fresh name; the second must be zero as well.
        long wordOne[2] = { 0, 7 };
        EXPECT_EQ(CKvSSGet::Do(mode, p1, p2, nullptr, wordOne, nullptr, nullptr, -1, false), CKvSSGet::kNoSet) << mode;
    }
    std::set<TbDbObjectId> ids { inside };
    long stranger[2] = { 1L << 40, 0 };
    EXPECT_FALSE(CKvSSGet::SetAryId2SS(ids, stranger, false));

    // Without an active document there is no working database.
    Kv::SetActiveDoc(nullptr);
    EXPECT_EQ(status("W", p1, p2), CKvSSGet::kFailed);
}

TEST_F(SSGetTest, AllModeAndAddingToASet)
{
    threeUnits();
    regen();
    const double p1[3] = { 0, 0, 0 };
    const double p2[3] = { 50, 50, 0 };
    const size_t sets = CKvSSGet::LiveSetCount();
    {
        Name name;
        ASSERT_EQ(
            CKvSSGet::Do("_X", nullptr, nullptr, nullptr, name.words, nullptr, nullptr, -1, false), CKvSSGet::kOk);
        // An all selection stores its members in the order the block's iterator gives them.
        EXPECT_EQ(membersOf(name.words), modelSpaceOrder());
        // A second all selection into the same name replaces the set, which is freed.
        const long before = name.words[0];
        ASSERT_EQ(CKvSSGet::Do("A", nullptr, nullptr, nullptr, name.words, nullptr, nullptr, -1, false), CKvSSGet::kOk);
        EXPECT_NE(name.words[0], before);
        EXPECT_EQ(CKvSSGet::LiveSetCount(), sets + 1);

        Chain nowhere(Kv::tbutBuildList(8, "NOWHERE", 0));
        const long held = name.words[0];
        // An all selection that finds nothing answers kFailed, where a window answers kNothing,
        // and the set already held survives.
        EXPECT_EQ(CKvSSGet::Do("X", nullptr, nullptr, nowhere.rb, name.words, nullptr, nullptr, -1, false),
            CKvSSGet::kFailed);
        EXPECT_EQ(name.words[0], held) << "name unchanged";
    }
    {
        // Window then crossing into one set adds only what is new; the same window again adds nothing.
        Name name;
        // The last argument asks for highlighting, so the flag is set on the selected line and not
        // on the other.
        ASSERT_EQ(CKvSSGet::Do("W", p1, p2, nullptr, name.words, nullptr, nullptr, -1, true), CKvSSGet::kOk);
        EXPECT_TRUE(KvIdList::GetFlag(inside, KvIdList::kHighlighted));
        EXPECT_FALSE(KvIdList::GetFlag(across, KvIdList::kHighlighted));
        // The window still hits inside, but it is already a member, so nothing is new and the
        // answer is kNothing.
        EXPECT_EQ(CKvSSGet::Do("W", p1, p2, nullptr, name.words, nullptr, nullptr, -1, false), CKvSSGet::kNothing);
        EXPECT_EQ(CKvSSGet::Do("C", p1, p2, nullptr, name.words, nullptr, nullptr, -1, false), CKvSSGet::kOk);
        EXPECT_EQ(membersOf(name.words), (std::vector<long> { w(inside), w(across) }));
    }
    // Both names are out of scope here, so the count also covers the set replaced by the second
    // all selection.
    EXPECT_EQ(CKvSSGet::LiveSetCount(), sets);
}

TEST_F(SSGetTest, FilteringAListOfIds)
{
    threeUnits();
    const TbDbObjectId circle = add(new TbDbCircle(TbGePoint3d(0, 0, 0), TbGeVector3d(0, 0, 1), 1));
    TbArray<TbDbObjectId> ids;
    for (TbDbObjectId id : { TbDbObjectId::kNull, inside, db->modelSpace(), circle })
        ids.append(id);
    TbArray<TbDbObjectId> out;
    Chain lines(Kv::tbutBuildList(5020, "LINE", 0));
    // The null id passes the type filter, while the block record and the circle are dropped, so
    // two of four remain in their input order.
    CKvSSGet::getFilterEntity(ids, lines.rb, out);
    ASSERT_EQ(out.length(), 2);
    EXPECT_TRUE(out[0].isNull());
    EXPECT_EQ(out[1], inside);

    TbArray<TbDbObjectId> all;
    CKvSSGet::getFilterEntity(ids, nullptr, all);
    EXPECT_EQ(all.length(), 4);
    TbArray<TbDbObjectId> none;
    Chain open(Kv::tbutBuildList(-4, "<AND", 0));
    // There is no status to report a malformed filter; the output just stays empty.
    CKvSSGet::getFilterEntity(ids, open.rb, none);
    EXPECT_EQ(none.length(), 0);
}

TEST_F(SSGetTest, InstanceStepFollowsTheFirstTypeEntry)
{
    struct Case {
        resbuf* filter;
        bool wanted;
    };
    // The first 5020 entry decides, even inside a group. Its value may be a comma list in lower
    // case, so line,insert wants the step and the later LINE does not undo it. CIRCLE followed by
    // INSERT does not want it, and a filter without a type entry does.
    const Case cases[] = {
        { nullptr, true },
        { Kv::tbutBuildList(8, "A", 0), true },
        { Kv::tbutBuildList(5020, "LINE", 0), false },
        { Kv::tbutBuildList(-4, "<OR", 5020, "line,insert", -4, "OR>", 5020, "LINE", 0), true },
        { Kv::tbutBuildList(5020, "CIRCLE", 5020, "INSERT", 0), false },
    };
    for (const Case& c : cases) {
        Chain chain(c.filter);
        EXPECT_EQ(CKvSSGet::IsInstanceQueryWanted(chain.rb), c.wanted);
    }
}

TEST_F(SSGetTest, ReferencesOfAnInstanceFlaggedBlockAreSelectable)
{
    const TbDbObjectId block = addBlock("MANY");
    const TbDbObjectId line = add(new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 1, 0)), block);
    {
        // The inner scope ends the write access before the references are created and drawn.
        TbDbObjectPointer<TbDbBlockTableRecord> record(block, TbDb::kForWrite);
        record->setIsInstanceworldDraw(true);
    }
    std::vector<TbDbObjectId> references;
    // Copy i runs from (3i, 0) to (3i + 1, 1), so the last one ends at x = 91, within the
    // regenerated area.
    for (int i = 0; i < 31; ++i)
        references.push_back(add(new TbDbBlockReference(TbGePoint3d(3.0 * i, 0, 0), block)));
    regen(-10, -10, 100, 100);

    // The block's line is drawn once for every reference.
    std::unique_ptr<SpaceDataForGet> units(
        KvDisplay::GetSubEntityData(-1000, -1000, 1000, 1000, handle, SpaceData::kGetBox, false, 0));
    int drawn = 0;
    // A null result leaves the count at 0, which fails the check below without dereferencing
    // anything. Units carry the id of the line in the block, whereas the selections further down
    // answer with references.
    for (SpaceData::stuGraphUnit* unit = units != nullptr ? units->Data() : nullptr; unit != nullptr;
         unit = unit->pNextResult)
        drawn += unit->llId == line.asOldId();
    EXPECT_EQ(drawn, 31);

    EXPECT_EQ(select("W", { -1, -1, 0 }, { 1.5, 1.5, 0 }), std::vector<long> { w(references[0]) });
    // The rectangle has no height and lies at y = 0.5, where copy i has x = 3i + 0.5. From 3.5 to
    // 20 that takes in 3.5, 6.5 and so on up to 18.5, six copies; the next is at 21.5.
    EXPECT_EQ(select("C", { 3.5, 0.5, 0 }, { 20, 0.5, 0 }).size(), 6u);
    EXPECT_EQ(select("_POINT", { 6.5, 0.5, 0 }, {}, nullptr, nullptr, 0.01), std::vector<long> { w(references[2]) });
}

} // namespace
