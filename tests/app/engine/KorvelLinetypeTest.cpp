/*
 * Checks how linetype definitions given as text become linetype records, and how text files are
 * written and read back. LoadLinetype scales a list of numbers. LoadLinetypeEx also takes nested
 * lists that place a text or a shape, using a text style of the given database, or a
 * comma-separated line when no style is given. Both answer null when no dash results, and the
 * caller owns the record, hence the Record alias. The linetype fixture starts the kit and gives
 * its database the style "Gas".
 */
#include "app/engine/KorvelFileOperations.h"
#include "app/engine/KorvelLinetype.h"
#include "database/core/KvArx.h"
#include "database/core/TbDbDatabase.h"
#include "database/tables/TbDbLinetypeTableRecord.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "database/tables/TbDbTextStyleTable.h"
#include "database/tables/TbDbTextStyleTableRecord.h"
#include "geometry/facade/TbGeVector2d.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Record = std::unique_ptr<TbDbLinetypeTableRecord>;

class KorvelLinetypeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The kit has to run before the database is made; TearDown goes the other way and drops
        // the database first.
        Kv::InitArx();
        database = std::make_unique<TbDbDatabase>();
        TbDbSymbolTablePointer<TbDbTextStyleTable> table(database.get(), TbDb::kForWrite);
        ASSERT_EQ(table.openStatus(), Kcad::eOk);
        auto* style = new TbDbTextStyleTableRecord();
        style->setName("Gas");
        ASSERT_EQ(table->add(styleId, style), Kcad::eOk);
        // After the add the table owns the style, so it is closed here and not deleted.
        style->close();
    }
    void TearDown() override
    {
        database.reset();
        Kv::UnInitArx();
    }

    Record loadEx(const char* definition, const char* style = "Gas")
    {
        return Record(Korvel::LoadLinetypeEx("L", definition, style, database.get()));
    }

    std::unique_ptr<TbDbDatabase> database;
    TbDbObjectId styleId;
};

std::string textOf(const TbDbLinetypeTableRecord& record, int i)
{
    const char* text = nullptr;
    // An entry without a text becomes "", because a std::string must not be built from a null
    // pointer.
    return record.textAt(i, text) == Kcad::eOk && text != nullptr ? text : "";
}

std::string nameOf(const TbDbLinetypeTableRecord& record)
{
    const char* name = nullptr;
    record.getName(name);
    return name != nullptr ? name : "";
}

TEST_F(KorvelLinetypeTest, LoadLinetypeScalesTheNumbersOfTheList)
{
    Record record(Korvel::LoadLinetype("Dashed", "(0.5 -0.25 0)", 2.0));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(nameOf(*record), "Dashed");
    ASSERT_EQ(record->numDashes(), 3);
    EXPECT_EQ(record->dashLengthAt(0), 1.0);
    EXPECT_EQ(record->dashLengthAt(1), -0.5);
    // A zero in the list, a dot, is kept as the tiny length 1e-10, not as 0; the other two are 0.5
    // * 2 and -0.25 * 2.
    EXPECT_EQ(record->dashLengthAt(2), 1e-10);

    // Items that are not numbers, or out of the range of double, are passed over; without a number
    // there is no linetype.
    record.reset(Korvel::LoadLinetype("D", "(1 \"a\" (2 3) -1 1" + std::string(400, '0') + ")", 1.0));
    ASSERT_NE(record, nullptr);
    // Of the five items 1 and -1 remain: the string, the nested list and a 1 followed by 400
    // zeros, too large for a double, drop out.
    EXPECT_EQ(record->numDashes(), 2);
    EXPECT_EQ(record->dashLengthAt(1), -1.0);
    for (const char* none : { "(\"a\" nil)", "()", "", "words" })
        EXPECT_EQ(Korvel::LoadLinetype("D", none, 1.0), nullptr) << none;
    EXPECT_EQ(Korvel::LoadLinetype("D", "(" + std::string(Korvel::kMaxLinetypeListLength, '1') + ")", 1.0), nullptr);
}

TEST_F(KorvelLinetypeTest, LoadLinetypeExMakesDashesTextsAndShapes)
{
    Record record = loadEx("(0.5 (T=GAS S=0.1 X=-0.1 Y=-0.05) -0.2)");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(nameOf(*record), "L");
    ASSERT_EQ(record->numDashes(), 3);
    EXPECT_EQ(record->dashLengthAt(0), 0.5);
    EXPECT_EQ(textOf(*record, 0), "");
    // The nested list has no L key, so its unit gets the length of a dot.
    EXPECT_EQ(record->dashLengthAt(1), 1e-10);
    EXPECT_EQ(textOf(*record, 1), "GAS");
    // The style comes from the argument "Gas"; T=GAS is the text to draw, however alike the two
    // look.
    EXPECT_EQ(record->shapeStyleAt(1), styleId);
    EXPECT_EQ(record->shapeScaleAt(1), 0.1);
    EXPECT_EQ(record->shapeOffsetAt(1).x, -0.1);
    EXPECT_EQ(record->shapeOffsetAt(1).y, -0.05);
    EXPECT_FALSE(record->shapeIsUcsOrientedAt(1));
    EXPECT_EQ(record->dashLengthAt(2), -0.2);

    // Keys in any case; a later key overrides an earlier one.
    record = loadEx("((s=2 l=0.3 i=5))");
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->numDashes(), 1);
    EXPECT_EQ(record->shapeNumberAt(0), 5);
    EXPECT_EQ(record->dashLengthAt(0), 0.3);
    EXPECT_EQ(record->shapeScaleAt(0), 2.0);
    EXPECT_EQ(textOf(*record, 0), "");
    record = loadEx("((I=5 T=Back) (T=Gone I=7))");
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->numDashes(), 2);
    // A unit holds a text or a shape, not both. In the first list the later T clears the shape
    // number 5; in the second the later I=7 clears the text.
    EXPECT_EQ(textOf(*record, 0), "Back");
    EXPECT_EQ(record->shapeNumberAt(0), 0);
    EXPECT_EQ(record->shapeNumberAt(1), 7);
    EXPECT_EQ(textOf(*record, 1), "");

    record = loadEx("((T=X A=90))");
    ASSERT_NE(record, nullptr);
    // Angles are given in degrees and kept in radians. A also turns the orientation flag on, while
    // R, as the -45 below shows, leaves it off.
    EXPECT_DOUBLE_EQ(record->shapeRotationAt(0), std::numbers::pi / 2);
    EXPECT_TRUE(record->shapeIsUcsOrientedAt(0));
    record = loadEx("((T=X R=-45))");
    ASSERT_NE(record, nullptr);
    EXPECT_DOUBLE_EQ(record->shapeRotationAt(0), -std::numbers::pi / 4);
    EXPECT_FALSE(record->shapeIsUcsOrientedAt(0));

    // A nested list without a text or a positive shape number gives no unit.
    for (const char* none : { "((S=2 X=1))", "((A=90))", "((I=0 L=2))", "((I=-3))", "((I=x))", "(\"a\")", "" })
        EXPECT_EQ(loadEx(none), nullptr) << none;
}

TEST_F(KorvelLinetypeTest, LoadLinetypeExNeedsANameAndAnExistingStyle)
{
    EXPECT_EQ(Korvel::LoadLinetypeEx(nullptr, "(1)", "Gas", database.get()), nullptr);
    EXPECT_EQ(Korvel::LoadLinetypeEx("", "(1)", "Gas", database.get()), nullptr);
    EXPECT_EQ(loadEx("(1 -1)", "Missing"), nullptr);
    EXPECT_EQ(Korvel::LoadLinetypeEx("L", "(1 -1)", "Gas", nullptr), nullptr);
    // The definition that gave null twice above loads here, so the missing style and the missing
    // database were the reasons.
    EXPECT_NE(loadEx("(1 -1)", "Gas"), nullptr);

    // Without a style the definition is a comma-separated definition line.
    Record record = loadEx("12,-3", nullptr);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(nameOf(*record), "L");
    EXPECT_EQ(record->numDashes(), 2);
    EXPECT_EQ(record->dashLengthAt(1), -3.0);
    // An empty style counts as no style, and an empty definition line gives no record.
    EXPECT_EQ(loadEx("", ""), nullptr);
}

TEST(KorvelTextFile, WritesReadsAndFailsWithoutPartialFiles)
{
    char pattern[] = "/tmp/kvtextfileXXXXXX";
    // mkdtemp writes the final name over the X characters, so pattern has to be a writable array.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string path = folder + "/a.json";
    // Mixes "\n", "\r\n" and bytes outside ASCII, so that a converted line end or a changed byte
    // would show up.
    const std::string text = "{\"tz\":1}\nline two\r\n\xe4\xb8\xad";
    // A missing file reads as an empty string, which the result alone cannot tell from an empty
    // file.
    EXPECT_EQ(Korvel::ReadTextFile(path), "");
    EXPECT_TRUE(Korvel::WriteTextFile(path, text));
    EXPECT_EQ(Korvel::ReadTextFile(path), text);
    // The shorter text must replace the file as a whole; a tail of the longer one would be read
    // back too.
    EXPECT_TRUE(Korvel::WriteTextFile(path, "short"));
    EXPECT_EQ(Korvel::ReadTextFile(path), "short");

    EXPECT_FALSE(Korvel::WriteTextFile(folder + "/missing/a.json", text));
    EXPECT_FALSE(fs::exists(folder + "/missing"));
    EXPECT_FALSE(Korvel::WriteTextFile("", text));
    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator(folder))
        entries.push_back(entry.path().filename().string());
    // Neither the successful nor the failed writes may leave a second file in the folder.
    EXPECT_EQ(entries, std::vector<std::string>({ "a.json" }));
    fs::remove_all(folder);
}

} // namespace
