#include "geometry/facade/TbArray.h"
#include "database/curves/TbMLSegment.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <new>
#include <vector>

namespace {

static_assert(sizeof(TbGePoint2d) == 16);
static_assert(sizeof(TbGePoint3d) == 24);
static_assert(sizeof(TbArray<double>) == 24);
static_assert(sizeof(TbMLSegment) == 48);

template <class T> std::vector<T> contents(const TbArray<T>& a)
{
    return std::vector<T>(a.asArrayPtr(), a.asArrayPtr() + a.logicalLength());
}

TbArray<int> makeInts(std::initializer_list<int> values)
{
    TbArray<int> a;
    for (int v : values)
        a.append(v);
    return a;
}

// Physical length after appending one element to a full array of `full` elements (grow length 8).
template <class T> int physicalAfterAppendToFull(int full)
{
    TbArray<T> a(full, 8);
    a.setLogicalLength(full);
    a.append(T());
    EXPECT_EQ(a.logicalLength(), full + 1);
    return a.physicalLength();
}

TEST(TbArray, GrowthDoublesUntilTheStepReachesSixtyFourKilobytes)
{
    EXPECT_EQ(physicalAfterAppendToFull<TbGePoint2d>(100), 200);
    EXPECT_EQ(physicalAfterAppendToFull<TbGePoint2d>(5000), 9096);
    EXPECT_EQ(physicalAfterAppendToFull<TbGePoint3d>(3000), 5730);
    EXPECT_EQ(physicalAfterAppendToFull<int>(20000), 20000 + 16384);
    EXPECT_EQ(physicalAfterAppendToFull<double>(4095), 8190); // 32760 bytes: still doubling
    EXPECT_EQ(physicalAfterAppendToFull<double>(9000), 9000 + 8192);
    EXPECT_EQ(physicalAfterAppendToFull<TbMLSegment>(2000), 2000 + 1365);

    TbArray<int> a;
    EXPECT_EQ(a.asArrayPtr(), nullptr);
    std::vector<int> physical;
    for (int i = 0; i < 33; ++i) {
        a.append(i);
        physical.push_back(a.physicalLength());
    }
    EXPECT_EQ(physical.front(), 8);
    EXPECT_EQ(physical[8], 16);
    EXPECT_EQ(physical[16], 32);
    EXPECT_EQ(physical[32], 64);
    EXPECT_EQ(a[32], 32);

    // A grow length of 0 still makes room.
    TbArray<int> noStep(0, 0);
    noStep.append(5);
    EXPECT_EQ(noStep.physicalLength(), 1);
    EXPECT_EQ(noStep[0], 5);
}

TEST(TbArray, SetLogicalAndPhysicalLength)
{
    TbArray<double> a;
    a.setLogicalLength(3);
    EXPECT_EQ(a.physicalLength(), 8);
    EXPECT_EQ(a.logicalLength(), 3);

    TbArray<double> b(16, 8);
    b.setLogicalLength(20);
    EXPECT_EQ(b.physicalLength(), 32);
    b.setLogicalLength(0);
    EXPECT_EQ(b.physicalLength(), 32);

    TbArray<int> c = makeInts({ 1, 2, 3, 4, 5 });
    c.setPhysicalLength(2);
    EXPECT_EQ(c.physicalLength(), 2);
    EXPECT_EQ(contents(c), (std::vector<int> { 1, 2 }));
    c.setPhysicalLength(0);
    EXPECT_EQ(c.asArrayPtr(), nullptr);
    EXPECT_EQ(c.physicalLength(), 0);
    EXPECT_EQ(c.logicalLength(), 0);
}

TEST(TbArray, AssignmentReplacesTheBufferOnlyWhenTooSmall)
{
    TbArray<int> ten;
    for (int i = 0; i < 10; ++i)
        ten.append(i);

    TbArray<int> small(4, 3);
    small = ten;
    EXPECT_EQ(small.physicalLength(), 10);
    EXPECT_EQ(small.growLength(), 3);
    EXPECT_EQ(contents(small), contents(ten));

    TbArray<int> large(50, 8);
    large = ten;
    EXPECT_EQ(large.physicalLength(), 50);
    EXPECT_EQ(contents(large), contents(ten));

    TbArray<int> copy(ten);
    EXPECT_EQ(copy.physicalLength(), ten.physicalLength());
    EXPECT_NE(copy.asArrayPtr(), ten.asArrayPtr());
    copy = copy;
    EXPECT_EQ(contents(copy), contents(ten));
}

TEST(TbArray, InsertRemoveAndFind)
{
    // A full array whose last element is inserted at the front: the storage moves meanwhile.
    TbArray<int> a = makeInts({ 1, 2, 3, 4, 5, 6, 7, 8 });
    ASSERT_EQ(a.physicalLength(), a.logicalLength());
    a.insertAt(0, a[a.logicalLength() - 1]);
    EXPECT_EQ(contents(a), (std::vector<int> { 8, 1, 2, 3, 4, 5, 6, 7, 8 }));
    a.insertAt(4, 0);
    EXPECT_EQ(contents(a), (std::vector<int> { 8, 1, 2, 3, 0, 4, 5, 6, 7, 8 }));

    EXPECT_EQ(a.find(8), 0);
    EXPECT_EQ(a.find(42), -1);
    EXPECT_EQ(TbArray<int>().find(0), -1);

    const int physical = a.physicalLength();
    a.removeAt(a.logicalLength() - 1);
    a.removeAt(0);
    a.removeAt(3);
    EXPECT_EQ(contents(a), (std::vector<int> { 1, 2, 3, 4, 5, 6, 7 }));
    EXPECT_EQ(a.physicalLength(), physical);

    a.removeLast();
    EXPECT_EQ(a.logicalLength(), 6);
    TbArray<int> empty;
    empty.removeLast(); // stays empty
    EXPECT_EQ(empty.logicalLength(), 0);
    empty.append(3);
    EXPECT_EQ(contents(empty), (std::vector<int> { 3 }));
}

TEST(TbArray, AppendArrayGrowsToExactlyTheSum)
{
    TbArray<int> a = makeInts({ 1, 2, 3, 4, 5, 6, 7, 8 });
    a.append(makeInts({ 9, 10 }));
    EXPECT_EQ(a.physicalLength(), 10);
    a.append(TbArray<int>());
    a.append(a);
    EXPECT_EQ(a.logicalLength(), 20);
    EXPECT_EQ(a[19], 10);
    EXPECT_EQ(a[10], 1);
}

TEST(TbArray, NegativeLengthsThrowAndKeepTheBuffer)
{
    EXPECT_THROW(TbArray<int>(-1, 8), std::bad_array_new_length);
    TbArray<int> a = makeInts({ 1, 2 });
    const int* items = a.asArrayPtr();
    EXPECT_THROW(a.setPhysicalLength(-5), std::bad_array_new_length);
    EXPECT_EQ(a.asArrayPtr(), items);
    EXPECT_EQ(contents(a), (std::vector<int> { 1, 2 }));
}

#ifndef NDEBUG
TEST(TbArrayDeathTest, IndexesOutOfRangeAssertInDebugBuilds)
{
    TbArray<int> a = makeInts({ 1 });
    EXPECT_DEATH(a[1], "");
    EXPECT_DEATH(a.removeAt(1), "");
    EXPECT_DEATH(a.insertAt(3, 0), "");
}
#endif

TbMLSegment makeSegment(double first, int count)
{
    TbMLSegment s;
    for (int i = 0; i < count; ++i) {
        s.segParams.append(first + i);
        s.areaFillParams.append(-(first + i));
    }
    return s;
}

// Every segment of `a` must hold buffers other than those of the same segment of `b`.
void expectIndependent(const TbArray<TbMLSegment>& a, const TbArray<TbMLSegment>& b)
{
    for (int i = 0; i < a.logicalLength() && i < b.logicalLength(); ++i) {
        EXPECT_NE(a[i].segParams.asArrayPtr(), b[i].segParams.asArrayPtr()) << i;
        EXPECT_NE(a[i].areaFillParams.asArrayPtr(), b[i].areaFillParams.asArrayPtr()) << i;
    }
}

TEST(TbArray, MultilineSegmentsKeepBuffersOfTheirOwn)
{
    TbMLSegment fresh;
    EXPECT_EQ(fresh.segParams.physicalLength(), 0);
    EXPECT_EQ(fresh.segParams.growLength(), 8);

    TbArray<TbMLSegment> segments;
    for (int i = 0; i < 20; ++i) // grows three times, moving the segments each time
        segments.append(makeSegment(i * 10.0, i % 4 + 1));
    segments.insertAt(0, segments[19]);
    EXPECT_EQ(segments[0].segParams[3], 193.0);
    segments.removeAt(5);

    TbArray<TbMLSegment> copied(segments);
    TbArray<TbMLSegment> assignedSmall;
    assignedSmall = segments;
    TbArray<TbMLSegment> assignedLarge(64, 8);
    assignedLarge = segments;
    TbArray<TbMLSegment> appended;
    appended.append(makeSegment(-1.0, 2));
    appended.append(segments);
    TbArray<TbMLSegment> grown(segments);
    grown.setPhysicalLength(100);

    for (const TbArray<TbMLSegment>* other : { &copied, &assignedSmall, &assignedLarge, &grown })
        expectIndependent(segments, *other);
    for (int i = 0; i < segments.logicalLength(); ++i) {
        EXPECT_NE(appended[i + 1].segParams.asArrayPtr(), segments[i].segParams.asArrayPtr());
        EXPECT_EQ(appended[i + 1].segParams.logicalLength(), segments[i].segParams.logicalLength());
    }

    // Changing or releasing the original leaves the copies as they were.
    const double before = copied[1].segParams[0];
    segments[1].segParams[0] = 1e9;
    segments[1].areaFillParams.append(7.0);
    segments.setPhysicalLength(0);
    EXPECT_EQ(copied[1].segParams[0], before);
    EXPECT_EQ(grown[1].segParams[0], before);
    EXPECT_EQ(assignedLarge[1].areaFillParams.logicalLength(), copied[1].areaFillParams.logicalLength());
    EXPECT_EQ(copied.logicalLength(), 20);
}

} // namespace
