/*
 * Checks how the drawing-interface classes enter the runtime's class dictionary and leave it
 * again. Each test runs between its own InitArx and UnInitArx. The first compares every row of a
 * table with the live descriptor, the second calls rxInit by hand on a registered and an
 * unregistered class, and the third stops and restarts the runtime under a living object. The
 * static descriptors and the dictionary are state shared by the whole process, so the start and
 * stop calls have to stay paired.
 */
#include "database/core/ArxClassHierarchy.h"
#include "database/core/KvArx.h"
#include "database/gi/TbGiCommonDraw.h"
#include "database/gi/TbGiGeometry.h"
#include "database/gi/TbGiSubEntityTraits.h"
#include "database/gi/TbGiTextStyle.h"
#include "database/gi/TbGiWorldDraw.h"
#include "database/gi/TbGiWorldGeometry.h"
#include "display/gi/TbGiSubEntityTraitsImp.h"
#include "display/gi/TbGiWorldDrawImp.h"
#include "display/gi/TbGiWorldGeometryImp.h"
#include "display/gi/TbGiWorldGeometryImpWithEcs.h"

#include <gtest/gtest.h>

namespace {

class DrawingInterfaceClassTest : public ::testing::Test {
protected:
    void SetUp() override { Kv::InitArx(); }
    void TearDown() override { Kv::UnInitArx(); }
};

struct Row {
    // Kept as a function rather than its result, because the descriptor is null while the runtime
    // is stopped and must be fetched after SetUp.
    TbRxClass* (*desc)();
    const char* name;
    short fileId;
    const char* parent;
};

const Row kRows[] = {
    { &TbGiGeometry::desc, "TbGiGeometry", 77, "TbRxObject" },
    { &TbGiWorldGeometry::desc, "TbGiWorldGeometry", 78, "TbGiGeometry" },
    { &TbGiWorldGeometryImp::desc, "TbGiWorldGeometryImp", 79, "TbGiWorldGeometry" },
    { &TbGiWorldGeometryImpWithEcs::desc, "TbGiWorldGeometryImpWithEcs", 80, "TbGiWorldGeometryImp" },
    { &TbGiCommonDraw::desc, "TbGiCommonDraw", 81, "TbRxObject" },
    { &TbGiWorldDraw::desc, "TbGiWorldDraw", 82, "TbGiCommonDraw" },
    { &TbGiWorldDrawImp::desc, "TbGiWorldDrawImp", 83, "TbGiWorldDraw" },
    { &TbGiSubEntityTraits::desc, "TbGiSubEntityTraits", 84, "TbRxObject" },
    { &TbGiTextStyle::desc, "TbGiTextStyle", 85, "TbRxObject" },
};

} // namespace

TEST_F(DrawingInterfaceClassTest, EngineStartRegistersTheNineClasses)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        TbRxClass* cls = row.desc();
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(cls->name(), row.name);
        EXPECT_EQ(cls->GetFileId(), row.fileId);
        EXPECT_EQ(cls->DXF0(), "");
        EXPECT_EQ(cls->App(), "");
        ASSERT_NE(cls->GetParent(), nullptr);
        EXPECT_EQ(cls->GetParent()->name(), row.parent);
        // The file id is also the dictionary index, so looking it up must give the very same
        // descriptor object.
        EXPECT_EQ(Kv::ClassDictionaryAt(row.fileId), cls);
    }
    EXPECT_TRUE(Kv::ClassDictionaryIsKindOf(TbGiWorldGeometry::desc(), TbGiWorldGeometryImp::desc()));
    EXPECT_TRUE(Kv::ClassDictionaryIsKindOf(TbGiGeometry::desc(), TbGiWorldGeometryImpWithEcs::desc()));
    // The base comes first and the class under test second; swapping them turns the answer to
    // false.
    EXPECT_FALSE(Kv::ClassDictionaryIsKindOf(TbGiWorldGeometryImp::desc(), TbGiWorldGeometry::desc()));
    // Engine start leaves this class out, which the next test needs for its first registration by
    // hand.
    EXPECT_EQ(TbGiSubEntityTraitsImp::desc(), nullptr);
}

TEST_F(DrawingInterfaceClassTest, RxInitRegistersOnlyWhatIsMissing)
{
    TbRxClass* const geometry = TbGiGeometry::desc();
    // The class is registered already, so the call changes nothing: the DXF name stays empty and
    // slot 90 stays unused.
    TbGiGeometry::rxInit("GEOMETRY", 90, "shown", true, 7);
    EXPECT_EQ(TbGiGeometry::desc(), geometry);
    EXPECT_EQ(geometry->DXF0(), "");
    EXPECT_EQ(Kv::ClassDictionaryAt(short(90)), nullptr);

    TbGiSubEntityTraitsImp::rxInit("", 91, nullptr, false, 1);
    TbRxClass* const traits = TbGiSubEntityTraitsImp::desc();
    ASSERT_NE(traits, nullptr);
    EXPECT_EQ(traits->GetParent(), TbGiSubEntityTraits::desc());
    EXPECT_EQ(traits->GetFileId(), 91);
    // A second call with another id keeps the first descriptor, so 91 stands and slot 92 stays
    // empty.
    TbGiSubEntityTraitsImp::rxInit("", 92, nullptr, false, 1);
    EXPECT_EQ(TbGiSubEntityTraitsImp::desc(), traits);
    EXPECT_EQ(Kv::ClassDictionaryAt(short(92)), nullptr);
}

TEST_F(DrawingInterfaceClassTest, DescriptorsFollowARestartOfTheRuntime)
{
    // The object outlives the runtime on purpose: its class queries have to cope with descriptors
    // that are gone.
    TbGiTextStyle style;
    ASSERT_EQ(style.isA(), TbGiTextStyle::desc());
    EXPECT_TRUE(style.isKindOf(TbRxObject::desc()));
    Kv::UnInitArx();
    EXPECT_EQ(TbGiTextStyle::desc(), nullptr);
    // With the runtime stopped there is no class to compare with, and the same question that was
    // true above gives false.
    EXPECT_FALSE(style.isKindOf(TbRxObject::desc()));
    Kv::InitArx();
    ASSERT_NE(TbGiTextStyle::desc(), nullptr);
    EXPECT_EQ(TbGiTextStyle::desc()->GetFileId(), 85);
}
