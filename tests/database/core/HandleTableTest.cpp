#include "DbCoreTestSupport.h"

#include "database/core/KvIdList.h"
#include "database/core/TbDbHandleTable.h"
#include "database/core/TbDbObjectImp.h"

#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

using HandleTableTest = ArxRuntimeTest;

constexpr uint64_t kThreshold = 10000000;

TbDbObjectId someId(KvIdList& list)
{
    TbDbObjectId id;
    EXPECT_EQ(list.acebAddTbDbObject(id, new TbDbObject(), nullptr, nullptr, nullptr), Kcad::eOk);
    return id;
}

} // namespace

TEST_F(HandleTableTest, AllocationContinuesAfterTheLargestHandle)
{
    KvIdList list;
    const TbDbObjectId id = someId(list);

    TbDbHandleTable fresh;
    EXPECT_EQ(fresh.AllocHandle(), 2u);

    TbDbHandleTable standard;
    for (uint64_t handle = 1; handle <= 0x17; ++handle)
        EXPECT_TRUE(standard.Add(TbDbHandle(handle), id));
    EXPECT_EQ(standard.AllocHandle(), 0x18u);
    standard.DatabaseInit();
    EXPECT_EQ(standard.AllocHandle(), 301u);

    // Past the threshold every handle is looked up; a taken one makes the table resynchronise.
    standard.SetCurrentMaxHandle(kThreshold - 1);
    EXPECT_EQ(standard.AllocHandle(), kThreshold);
    EXPECT_EQ(standard.AllocHandle(), kThreshold + 1);
    standard.SetCurrentMaxHandle(kThreshold - 1);
    EXPECT_TRUE(standard.Add(TbDbHandle(kThreshold + 1), id));
    EXPECT_TRUE(standard.Add(TbDbHandle(kThreshold + 5), id));
    EXPECT_EQ(standard.AllocHandle(), kThreshold);
    EXPECT_EQ(standard.AllocHandle(), kThreshold + 6);

    // Erasing the largest handle lowers where a resynchronising allocation continues.
    standard.Erase(TbDbHandle(kThreshold + 5));
    standard.Erase(TbDbHandle(kThreshold + 77));
    standard.Erase(TbDbHandle());
    standard.SetCurrentMaxHandle(kThreshold);
    EXPECT_EQ(standard.AllocHandle(), kThreshold + 2) << "the counter, past a taken one, resynchronises";
    uint64_t current = 0;
    standard.GetCurrentMaxHandle(current);
    EXPECT_EQ(current, kThreshold + 2);
}

TEST_F(HandleTableTest, AddEntersFreeHandlesOnly)
{
    KvIdList list;
    const TbDbObjectId first = someId(list);
    const TbDbObjectId second = someId(list);
    TbDbHandleTable table;

    EXPECT_FALSE(table.Add(TbDbHandle(), first));
    EXPECT_TRUE(table.Add(TbDbHandle(0x40), first));
    EXPECT_FALSE(table.Add(TbDbHandle(0x40), second));
    EXPECT_EQ(table.GetId(TbDbHandle(0x40)), first);
    EXPECT_TRUE(table.Add(TbDbHandle(TbDbHandleTable::kReservedHandle), first));
    EXPECT_TRUE(table.GetId(TbDbHandle(TbDbHandleTable::kReservedHandle)).isNull());
    EXPECT_TRUE(table.GetId(TbDbHandle(0x41)).isNull());

    uint64_t current = 0;
    EXPECT_TRUE(table.Add(TbDbHandle(0x1000), first));
    table.GetCurrentMaxHandle(current);
    EXPECT_EQ(current, 0x1000u);
    EXPECT_TRUE(table.Add(TbDbHandle(kThreshold), first));
    table.GetCurrentMaxHandle(current);
    EXPECT_EQ(current, 0x1000u) << "handles from the threshold on never move the counter";
}

TEST_F(HandleTableTest, TextForm)
{
    const struct {
        const char* text;
        uint64_t value;
        const char* printed;
    } cases[] = {
        { "1A", 0x1A, "1a" },
        { "xyz", 0, "0" },
        { "  0x1f", 0x1F, "1f" },
        { "12g4", 0x12, "12" },
        { "FFFFFFFFFFFFFFFFFF", std::numeric_limits<uint64_t>::max(), "ffffffffffffffff" },
        { nullptr, 0, "0" },
    };
    for (const auto& c : cases) {
        const TbDbHandle handle(c.text);
        EXPECT_EQ(uint64_t(handle), c.value) << (c.text ? c.text : "null");
        EXPECT_EQ(handle.getString(), c.printed);
        char buffer[17];
        EXPECT_EQ(handle.getIntoAsciiBuffer(buffer), static_cast<int>(std::strlen(c.printed)));
        EXPECT_STREQ(buffer, c.printed);
    }
    EXPECT_EQ(uint64_t(TbDbHandleTable::kLinetypeTableRecord_ByLayerNameHandle), 0x20u);
    EXPECT_EQ(uint64_t(TbDbHandleTable::kLinetypeTableRecord_BORDERHandle), 0x32u);
    EXPECT_EQ(uint64_t(TbDbHandleTable::kLinetypeTableRecord_PHANTOMX2Handle), 0x49u);
    EXPECT_EQ(uint64_t(TbDbHandleTable::kLinetypeTableRecord_ACAD_ISO03W100Handle), 0x4Au);
    EXPECT_EQ(uint64_t(TbDbHandleTable::kLinetypeTableRecord_ACAD_ISO15W100Handle), 0x55u);
    EXPECT_EQ(uint64_t(TbDbHandleTable::kLinetypeTableRecord_FENCELINE1Handle), 0x57u);
}

TEST_F(HandleTableTest, AddingAnObjectGivesItAFreeHandle)
{
    KvIdList list;
    TbDbHandleTable table;
    auto add = [&](TbDbHandle requested) {
        TbDbObjectId id;
        auto* object = new TbDbObject();
        EXPECT_EQ(list.acebAddTbDbObject(id, object, &table, &requested, nullptr), Kcad::eOk);
        TbDbHandle stored;
        object->getAcDbHandle(stored);
        EXPECT_EQ(uint64_t(stored), uint64_t(requested)) << "the handle is written back";
        EXPECT_EQ(table.GetId(requested), id);
        return uint64_t(requested);
    };

    EXPECT_EQ(add(TbDbHandle(0x21)), 0x21u);
    EXPECT_EQ(add(TbDbHandle()), 0x22u);
    EXPECT_EQ(add(TbDbHandle(0x21)), 0x23u) << "a taken handle is replaced";

    // A reader lowered the counter below a taken handle: the add skips it rather than share it.
    table.SetCurrentMaxHandle(0x20);
    EXPECT_EQ(add(TbDbHandle()), 0x24u);

    // Without a table (the database object itself) no handle is given.
    TbDbObjectId id;
    auto* plain = new TbDbObject();
    TbDbHandle none;
    EXPECT_EQ(list.acebAddTbDbObject(id, plain, nullptr, &none, nullptr), Kcad::eOk);
    TbDbHandle stored;
    plain->getAcDbHandle(stored);
    EXPECT_TRUE(stored.isNull());
}

// The table against a plain ordered map of the same rules, over handles that are dense, sparse and
// far apart (the array grows, entries move into it from the map), with erasures and allocations
// in between: every answer the same.
TEST_F(HandleTableTest, LowAndHighHandlesAnswerAsOneOrderedTable)
{
    KvIdList list;
    std::vector<TbDbObjectId> ids;
    for (int i = 0; i < 8; ++i)
        ids.push_back(someId(list));

    std::map<uint64_t, TbDbObjectId> model;
    uint64_t modelCounter = 1;
    bool modelResync = true;
    auto modelAlloc = [&]() {
        if (!modelResync) {
            ++modelCounter;
            if (modelCounter <= kThreshold || model.count(modelCounter) == 0)
                return modelCounter;
        }
        modelResync = false;
        modelCounter = model.empty() ? modelCounter : model.rbegin()->first;
        do
            ++modelCounter;
        while (model.count(modelCounter) != 0);
        return modelCounter;
    };

    TbDbHandleTable table;
    uint64_t state = 12345;
    auto next = [&state]() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state >> 33;
    };
    for (int step = 0; step < 200000; ++step) {
        const uint64_t kind = next() % 100;
        uint64_t handle = 0;
        switch (next() % 4) {
        case 0:
            handle = 1 + next() % 3000; // dense and low
            break;
        case 1:
            handle = 1 + next() % 400000; // sparse until the table fills
            break;
        case 2:
            handle = kThreshold - 50 + next() % 100; // about the threshold
            break;
        default:
            handle = (next() << 20) | next(); // far apart
            break;
        }
        SCOPED_TRACE("step " + std::to_string(step) + " handle " + std::to_string(handle));
        if (kind < 60) {
            const TbDbObjectId& id = ids[next() % ids.size()];
            const bool added = model.emplace(handle, id).second;
            if (added && handle > modelCounter && handle <= kThreshold - 1)
                modelCounter = handle;
            ASSERT_EQ(table.Add(TbDbHandle(handle), id), added);
        } else if (kind < 75) {
            model.erase(handle);
            table.Erase(TbDbHandle(handle));
        } else if (kind < 80) {
            ASSERT_EQ(table.AllocHandle(), modelAlloc());
        } else if (kind < 81) {
            const uint64_t counter = next() % (kThreshold + 100);
            table.SetCurrentMaxHandle(counter);
            modelCounter = counter;
        } else {
            const auto found = model.find(handle);
            ASSERT_EQ(table.GetId(TbDbHandle(handle)), found == model.end() ? TbDbObjectId::kNull : found->second);
        }
    }
    for (const auto& [handle, id] : model)
        ASSERT_EQ(table.GetId(TbDbHandle(handle)), id);
}
