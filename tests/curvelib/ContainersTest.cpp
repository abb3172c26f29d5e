#include "curvelib/KvDSz.h"
#include "curvelib/KvJhDxSz.h"
#include "curvelib/KvSxXz.h"
#include "curvelib/RealToInt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace {

KvSxXz arrayOf(std::initializer_list<double> list, bool sorted)
{
    KvSxXz a;
    for (double v : list)
        a.Add(v);
    a.sorted = sorted;
    return a;
}

std::vector<double> valuesOf(const KvSxXz& a)
{
    return std::vector<double>(a.values, a.values + a.count);
}

// Counts its live instances so that ownership faults show as a wrong count (and leaks as reports).
struct Counted : KvJhDx {
    static int alive;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};
int Counted::alive = 0;

} // namespace

TEST(KvSxXz, AddSortKeepsOneValueWithinTolerance)
{
    KvSxXz a;
    int index = -5;
    a.AddSort(1.0, 1e-6, index);
    EXPECT_EQ(index, 0);
    a.AddSort(2.0, 1e-6, index);
    EXPECT_EQ(index, 1);
    a.AddSort(1.0000001, 1e-6, index);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(valuesOf(a), (std::vector<double> { 1.0, 2.0 }));

    struct Case {
        double v;
        int index;
    };
    for (const Case& c : { Case { 0.5, 0 }, Case { 1.5, 1 }, Case { 3.0, 2 } }) {
        KvSxXz b = arrayOf({ 1, 2 }, true);
        b.AddSort(c.v, 1e-6, index);
        EXPECT_EQ(index, c.index) << c.v;
        EXPECT_EQ(b.count, 3);
        EXPECT_EQ(b.values[index], c.v);
        EXPECT_TRUE(b.sorted);
    }
}

TEST(KvSxXz, SearchesTakeTheLargestValueNotAboveTheTolerance)
{
    const KvSxXz a = arrayOf({ 1.0, 1.05, 1.2 }, true);
    int i = 7;
    EXPECT_TRUE(a.Search(1.05, 0.1, i));
    EXPECT_EQ(i, 1);
    EXPECT_FALSE(a.Search(0.8, 0.1, i));
    EXPECT_EQ(i, -1);
    EXPECT_FALSE(a.Search(1.5, 0.1, i));
    EXPECT_EQ(i, 2);
    EXPECT_TRUE(a.Search(1.0, 0.01));
    EXPECT_FALSE(a.Search(1.1, 0.01));

    // Unsorted: a linear scan finds the match and the values stay in their order.
    const KvSxXz unsorted = arrayOf({ 3, 1, 2 }, false);
    EXPECT_TRUE(unsorted.Search(1.0, 1e-9));
    EXPECT_FALSE(unsorted.Search(1.5, 1e-9));
    EXPECT_EQ(valuesOf(unsorted), (std::vector<double> { 3, 1, 2 }));
    EXPECT_FALSE(unsorted.sorted);

    // The indexed search sorts first.
    int j = -1;
    EXPECT_TRUE(unsorted.Search(2.0, 1e-9, j));
    EXPECT_EQ(j, 1);
    EXPECT_EQ(valuesOf(unsorted), (std::vector<double> { 1, 2, 3 }));
    EXPECT_TRUE(unsorted.sorted);

    const KvSxXz empty;
    EXPECT_FALSE(empty.Search(0.0, 1.0, i));
    EXPECT_FALSE(empty.Search(0.0, 1.0));
}

TEST(KvSxXz, InsertLooksOnlyAtThePreviousValue)
{
    KvSxXz a = arrayOf({ 1, 2, 3 }, true);
    a.Insert(0.5, 2);
    EXPECT_EQ(valuesOf(a), (std::vector<double> { 1, 2, 0.5, 3 }));
    EXPECT_FALSE(a.sorted);

    KvSxXz b = arrayOf({ 1, 2, 3 }, true);
    b.Insert(2.5, 1);
    EXPECT_EQ(valuesOf(b), (std::vector<double> { 1, 2.5, 2, 3 }));
    EXPECT_TRUE(b.sorted);

    // An index beyond the end extends the array.
    KvSxXz c = arrayOf({ 1 }, true);
    c.Insert(5, 3);
    EXPECT_EQ(c.count, 4);
    EXPECT_EQ(c.values[3], 5);
}

TEST(KvSxXz, GrowthRemovalAndCopies)
{
    KvSxXz a;
    for (int i = 0; i < 11; ++i)
        a.Add(i);
    EXPECT_EQ(a.capacity, 20); // grown by the grow step twice
    EXPECT_EQ(a.Remove(2, 3), 8);
    EXPECT_EQ(a.values[2], 5);
    a.ReallocateToSize();
    EXPECT_EQ(a.capacity, 8);

    for (int index : { 0, 5, 100 }) {
        KvSxXz b = arrayOf({ 1, 2, 3 }, true);
        EXPECT_EQ(b.Remove(index, 3), 0);
        EXPECT_EQ(b.count, 0);
        EXPECT_EQ(b.capacity, 0);
        EXPECT_EQ(b.values, nullptr);
    }

    KvSxXz room = arrayOf({ 1, 2, 3 }, true);
    room.MakeRoom(1, 2);
    EXPECT_EQ(room.count, 5);
    EXPECT_EQ(room.values[3], 2);
    EXPECT_EQ(room.values[4], 3);

    KvSxXz sized = arrayOf({ 4, 5 }, false);
    sized.SetSize(17);
    EXPECT_EQ(sized.capacity, 17); // exactly the size asked, not the grow step
    EXPECT_EQ(sized.values[1], 5);
    sized.SetSize(0);
    EXPECT_EQ(sized.values, nullptr);

    // Copy takes over the source's flag without looking at the values.
    KvSxXz target = arrayOf({ 9 }, true);
    const KvSxXz source = arrayOf({ 1, 2 }, true);
    target.Copy(source, 0, 2);
    EXPECT_EQ(valuesOf(target), (std::vector<double> { 9, 1, 2 }));
    EXPECT_TRUE(target.sorted);

    long status = -1;
    const KvSxXz copied(source, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(copied.sorted);
    EXPECT_EQ(copied.Sum(), 3);
    KvSxXz reversed = arrayOf({ 1, 2, 3 }, true);
    reversed.Reverse();
    EXPECT_EQ(valuesOf(reversed), (std::vector<double> { 3, 2, 1 }));
    EXPECT_FALSE(reversed.sorted);
}

TEST(KvSxXz, SortingAtEachThresholdAndBinarySearch)
{
    std::srand(7);
    for (int n : { 0, 1, 10, 11, 40, 41, 200 }) {
        KvSxXz a;
        for (int i = 0; i < n; ++i)
            a.Add(std::rand() % 1000 / 10.0);
        a.sorted = false;
        a.Sort();
        EXPECT_TRUE(a.sorted) << n;
        for (int i = 1; i < n; ++i)
            ASSERT_LE(a.values[i - 1], a.values[i]) << n;
        if (n == 0)
            continue;
        for (double x : { a.values[0], a.values[n / 2] + 0.05, a.values[n - 1] + 1 }) {
            const int i = a.BinarySearch(x, 0, n);
            EXPECT_LE(a.values[i], x);
            if (i + 1 < n) {
                EXPECT_GT(a.values[i + 1], x);
            }
        }
    }
}

TEST(KvJhSz, ModCountsWraps)
{
    KvSxXz a;
    a.SetSize(5);
    struct Case {
        int index;
        int reduced;
        int wraps;
    };
    for (const Case& c : { Case { -1, 4, -1 }, Case { 11, 1, 2 }, Case { 3, 3, 0 }, Case { -5, 0, -1 }, Case { -6, 4, -2 } }) {
        int index = c.index;
        EXPECT_EQ(a.Mod(index), c.wraps) << c.index;
        EXPECT_EQ(index, c.reduced) << c.index;
    }
}

TEST(KvJhDxSz, OwnsItsObjects)
{
    Counted::alive = 0;
    {
        KvJhDxSz a;
        for (int i = 0; i < 12; ++i)
            a.Add(new Counted);
        EXPECT_EQ(a[-1], nullptr);
        EXPECT_EQ(a[12], nullptr);
        EXPECT_NE(a[11], nullptr);

        a.DeleteObject(3);
        EXPECT_EQ(a[3], nullptr);
        EXPECT_EQ(a.count, 12);
        EXPECT_EQ(Counted::alive, 11);

        Counted outside;
        EXPECT_EQ(a.Insert(&outside, -1), -1);
        EXPECT_EQ(a.count, 12);

        // Insert past the end leaves null slots between.
        a.Insert(new Counted, 14);
        EXPECT_EQ(a.count, 15);
        EXPECT_EQ(a[12], nullptr);
        EXPECT_EQ(a[13], nullptr);

        // Remove gives the object back to the caller.
        KvJhDx* taken = a[0];
        EXPECT_EQ(a.Remove(0), 14);
        delete taken;
        EXPECT_EQ(Counted::alive, 12); // 11 + the inserted one - the taken one + the local one

        a.Purge();
        EXPECT_EQ(a.count, 0);
        EXPECT_EQ(Counted::alive, 1);
        a.Add(new Counted);
        a.Add(new Counted);
    }
    EXPECT_EQ(Counted::alive, 0);

    // Copy shares the objects; one array gives them up.
    KvJhDxSz owner;
    owner.Add(new Counted);
    KvJhDxSz view;
    view.Copy(owner, 0, 1);
    EXPECT_EQ(view[0], owner[0]);
    view.RemoveAll();
    owner.Purge();
    EXPECT_EQ(Counted::alive, 0);
}

TEST(KvDSz, SizesGrowthAndPacking)
{
    long status = -1;
    KvDSz a(2, status);
    EXPECT_EQ(status, 0);
    a[0] = { 1, 2, 3 };
    a.setSize(1);
    EXPECT_EQ(a.count, 1);
    EXPECT_EQ(a[0].z, 3);
    a.setSize(4);
    EXPECT_EQ(a.capacity, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(a[i], Kv3D()) << i;

    KvDSz b;
    b.growStep = 0;
    b.Add({ 1, 0, 0 });
    EXPECT_EQ(b.capacity, 1);
    Kv3D front { 0, 0, 0 };
    b.Insert(front, 0);
    b.Add({ 2, 0, 0 });
    b.MakeRoom(1, 2);
    b[1] = { 7, 0, 0 };
    b[2] = { 8, 0, 0 };
    EXPECT_EQ(b.count, 5);
    b.Remove(1, 2);
    b.ReverseOrder();
    EXPECT_EQ(b[0].x, 2);
    EXPECT_EQ(b[2].x, 0);

    KvDSz three;
    three.Add({ 1, 2, 3 });
    three.Add({ 4, 5, 6 });
    three.Add({ -7, 8.5, 1e300 });
    EXPECT_EQ(three.PackingSize(), 76);
    std::vector<unsigned char> buffer(100, 0xee);
    unsigned char* cursor = buffer.data();
    EXPECT_EQ(three.Pack(cursor), 0);
    EXPECT_EQ(cursor - buffer.data(), 76);
    EXPECT_EQ(buffer[0], 3);
    EXPECT_EQ(buffer[76], 0xee);

    unsigned char* reader = buffer.data();
    const KvDSz read(reader, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(reader - buffer.data(), 76);
    ASSERT_EQ(read.count, 3);
    EXPECT_EQ(read[2].z, 1e300);
    EXPECT_EQ(read[1].y, 5);
}

TEST(RealToInt, RoundsHalvesUpAndClamps)
{
    struct Case {
        double x;
        int expected;
    };
    for (const Case& c : { Case { 2.5, 3 }, Case { -2.5, -2 }, Case { 1e6, 32760 }, Case { -1e6, -32761 },
             Case { 0.49, 0 }, Case { -32761.4, -32761 } })
        EXPECT_EQ(RealToInt(c.x), c.expected) << c.x;
}

#ifndef NDEBUG
TEST(ContainersDeathTest, IndicesAreCheckedInDebugBuilds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    KvSxXz a = arrayOf({ 1, 2 }, true);
    EXPECT_DEATH(a[2] = 0, "");
    EXPECT_DEATH(a.Remove(-1), "");
    KvDSz points;
    EXPECT_DEATH(points[0].x = 1, "");
    EXPECT_DEATH(points.Remove(0, 1), "");
    KvSxXz empty;
    int index = 0;
    EXPECT_DEATH(empty.Mod(index), "");
}
#endif
