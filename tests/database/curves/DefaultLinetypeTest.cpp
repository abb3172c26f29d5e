#include "database/core/KvArx.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/curves/KvBulidDefaultLinetype.h"
#include "database/tables/TbDbLinetypeTable.h"
#include "database/tables/TbDbLinetypeTableRecord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

class DefaultLinetypeTest : public ::testing::Test {
protected:
    void SetUp() override { Kv::InitArx(); }
    void TearDown() override { Kv::UnInitArx(); }
};

struct Linetype {
    uint64_t handle = 0;
    std::vector<double> dashes;
    std::string comments;
    bool scaledToFit = true;
    double patternLength = 0;
};

Linetype linetypeOf(TbDbDatabase& db, const char* name)
{
    Linetype out;
    TbDbObjectPointer<TbDbLinetypeTable> table(db.linetypeTableId(), TbDb::kForRead);
    TbDbObjectId id;
    if (table->getAt(name, id) != Kcad::eOk)
        return out;
    TbDbObjectPointer<TbDbLinetypeTableRecord> record(id, TbDb::kForRead);
    TbDbHandle handle;
    record->getAcDbHandle(handle);
    out.handle = handle;
    for (int i = 0; i < record->numDashes(); ++i)
        out.dashes.push_back(record->dashLengthAt(i));
    const char* comments = nullptr;
    record->comments(comments);
    out.comments = comments;
    out.scaledToFit = record->isScaledToFit();
    out.patternLength = record->linetypeImp()->patternLength();
    return out;
}

TEST_F(DefaultLinetypeTest, NewDrawingsHoldTheIsoLinetypesAtFixedHandles)
{
    const double dot = 1e-10;
    const struct {
        const char* name;
        uint64_t handle;
        std::vector<double> dashes;
    } expected[] = {
        { "ACAD_ISO02W100", 0x12, { 12, -3 } },
        { "ACAD_ISO03W100", 0x4A, { 12, -18 } },
        { "ACAD_ISO04W100", 0x13, { 24, -3, dot, -3 } },
        { "ACAD_ISO05W100", 0x4B, { 24, -3, dot, -3, dot, -3 } },
        { "ACAD_ISO06W100", 0x4C, { 24, -3, dot, -3, dot, -3, dot, -3 } },
    };
    // Two drawings made one after the other get the same records.
    for (int drawing = 0; drawing < 2; ++drawing) {
        TbDbDatabase db;
        for (const auto& row : expected) {
            SCOPED_TRACE(row.name);
            const Linetype linetype = linetypeOf(db, row.name);
            EXPECT_EQ(linetype.handle, row.handle);
            EXPECT_EQ(linetype.dashes, row.dashes);
            EXPECT_EQ(linetype.comments, "");
            EXPECT_FALSE(linetype.scaledToFit);
            EXPECT_EQ(linetype.patternLength, 1.0);
        }
    }
}

// On a table that holds one of the names already, that record is refused and freed and the others
// are added.
TEST_F(DefaultLinetypeTest, ARefusedRecordIsFreedAndTheOthersAdded)
{
    TbDbDatabase db;
    {
        TbDbObjectPointer<TbDbLinetypeTable> table(db.linetypeTableId(), TbDb::kForRead);
        for (const char* name : { "ACAD_ISO03W100", "ACAD_ISO04W100", "ACAD_ISO05W100", "ACAD_ISO06W100" }) {
            TbDbObjectId id;
            ASSERT_EQ(table->getAt(name, id), Kcad::eOk);
            TbDbObjectPointer<TbDbLinetypeTableRecord> record(id, TbDb::kForWrite);
            ASSERT_EQ(record->setName((std::string("OLD_") + name).c_str()), Kcad::eOk);
        }
    }
    TbDbObjectPointer<TbDbLinetypeTable> table(db.linetypeTableId(), TbDb::kForWrite);
    KvBulidDefaultLinetype builder(table.object(), db.GetInteriorData());
    EXPECT_EQ(builder.Bulid(TbDbObjectId::kNull), 1);
    table.close();
    EXPECT_EQ(linetypeOf(db, "ACAD_ISO02W100").handle, 0x12u) << "the record there stays";
    EXPECT_EQ(linetypeOf(db, "ACAD_ISO03W100").dashes, (std::vector<double> { 12, -18 }));
    EXPECT_EQ(linetypeOf(db, "ACAD_ISO06W100").dashes.size(), 8u);
    EXPECT_EQ(linetypeOf(db, "OLD_ACAD_ISO06W100").handle, 0x4Cu);

    std::vector<double> dashes { 2, -1 };
    TbDbObjectPointer<TbDbLinetypeTable> again(db.linetypeTableId(), TbDb::kForWrite);
    EXPECT_EQ(KvBulidDefaultLinetype(again.object(), db.GetInteriorData())
                  .Add("SCALED", "ignored", 9.0, dashes, nullptr, TbDbHandle(), 2.5),
        1);
    again.close();
    const Linetype scaled = linetypeOf(db, "SCALED");
    EXPECT_EQ(scaled.dashes, (std::vector<double> { 5, -2.5 }));
    EXPECT_EQ(scaled.patternLength, 1.0);
    EXPECT_EQ(scaled.comments, "");
}

} // namespace
