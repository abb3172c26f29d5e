// The dimension style record's code-keyed access and its filling from a database's system variables,
// and the dimension style table's own rules.
#include "tests/database/entities/EntityTestSupport.h"

#include "database/core/KvArx.h"
#include "database/core/KvDabebaseSystemVariable.h"
#include "database/core/KvIdList.h"
#include "database/core/KvTbut.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/resbuf.h"
#include "database/dimensions/TbDbDimStyleTable.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "database/tables/TbDbTextStyleTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <string>

namespace {

// Fixture for the style tests. It adds direct access to the variable store of the test database,
// so a test can set, spoil or remove a variable first and then look at what a style record makes
// of it.
class DimStyleTableTest : public EntityTest {
protected:
    // Returns the database's own store by reference, not a copy. What a test changes here is what
    // ReadSysVar meets when it is later given the same database.
    KvDabebaseSystemVariable& variables() { return *db->GetInteriorData()->SysVar(); }

    // Distinct ids of live objects of the test database.
    TbDbObjectId idOf(int n) const
    {
        // The index is taken modulo the ten ids, so a group code can be passed as it is: 340 gives
        // the text style table and 347 the current layer. Ten consecutive numbers give ten
        // different entries. The ids are of many kinds, which suits tests that just store and
        // compare them.
        const TbDbObjectId ids[] = { db->textStyleTableId(), db->linetypeTableId(), db->layerTableId(),
            db->blockTableId(), db->dimStyleTableId(), db->modelSpace(), db->objectId(), db->clayer(),
            db->textstyle(), db->celtype() };
        return ids[n % std::size(ids)];
    }

    // Takes the variable out of the database's store.
    void dropVariable(const char* name)
    {
        // The lookup goes to the map itself, because the entry has to be removed as a whole and
        // not merely given another value.
        auto found = variables().variables.find(KvStringA(name));
        // A fatal assertion leaves just this helper, not the calling test. It keeps the release
        // and the erase below from working on an end iterator.
        ASSERT_NE(found, variables().variables.end()) << name;
        // The value chain is released while the iterator is still valid; after the erase there
        // would be no way to reach it through the entry.
        Kv::tbutRelRb(found->second);
        variables().variables.erase(found);
    }
};

TEST_F(DimStyleTableTest, ANewRecordHoldsTheBuiltInValues)
{
    TbDbDimStyleTableRecord record;
    // The long decimals are single precision numbers widened to double: 0.18 held as a float reads
    // back as 0.18000000715255737. The comparison is exact, so a default written as the double
    // 0.18 would fail. 0.0625 is a power of two and has no such tail.
    EXPECT_EQ(record.dimasz(), 0.18000000715255737);
    EXPECT_EQ(record.dimexo(), 0.0625);
    EXPECT_EQ(record.dimaltf(), 25.399999618530273);
    EXPECT_EQ(record.dimdli(), 0.3799999952316284);
    EXPECT_EQ(record.dimcen(), 0.09000000357627869);
    EXPECT_EQ(record.dimgap(), 0.09000000357627869);
    EXPECT_TRUE(record.dimtofl());
    EXPECT_TRUE(record.dimtoh());
    EXPECT_FALSE(record.dimtih());
    EXPECT_EQ(record.dimdsep(), ',');
    // The same variable as dimdsep above, reached by code: a comma is character 44.
    EXPECT_EQ(record.GetDimVarInt(278), 44);
    EXPECT_EQ(record.dimtad(), 1);
    EXPECT_EQ(record.dimtdec(), 4);
    EXPECT_EQ(record.dimatfit(), 3);
    EXPECT_EQ(record.dimfit(), 3);
    EXPECT_EQ(record.dimunit(), 2);
    // The top byte of the value tells how the colour is given and the low bytes are zero. A new
    // record has 3 there, while a colour set to index 0 has 2, as the group code test shows.
    EXPECT_EQ(record.dimclrd().value, 0x03000000u);
    EXPECT_EQ(record.dimclrd().alpha, 255);
    EXPECT_STREQ(record.dimpost(), "");
    EXPECT_STREQ(record.dimapost(), "");
    // An arrow has a name and an id, held separately, so both forms are checked to start empty.
    EXPECT_STREQ(record.getDimblk(), "");
    EXPECT_STREQ(record.getDimldrblk(), "");
    EXPECT_TRUE(record.dimblk().isNull());
    EXPECT_TRUE(record.dimtxsty().isNull());
    EXPECT_TRUE(record.dimltex2().isNull());
}

// Every group code the access by code knows, with a value it stores and reads back, and the
// getter of the variable it reaches.
TEST_F(DimStyleTableTest, AccessByGroupCode)
{
    TbDbDimStyleTableRecord record;
    // Each row gives the code, the number stored, the number expected back and the named getter.
    // Stored and expected differ where the record narrows the value. A flag turns on for 1 but not
    // for 2 or 3, so it is neither a test for nonzero nor for the lowest bit. The separator keeps
    // one byte: 0x12C is 300, and 300 - 256 leaves 44. 0xB7 must come back as 183, which is why
    // its getter goes through unsigned char: a signed char would give -73.
    const struct {
        int code;
        int set;
        int read;
        int (*named)(const TbDbDimStyleTableRecord&);
    } ints[] = {
        { 71, 2, 0, [](const TbDbDimStyleTableRecord& r) { return int(r.dimtol()); } },
        { 71, 1, 1, [](const TbDbDimStyleTableRecord& r) { return int(r.dimtol()); } },
        { 170, 3, 0, [](const TbDbDimStyleTableRecord& r) { return int(r.dimalt()); } },
        { 290, 1, 1, [](const TbDbDimStyleTableRecord& r) { return int(r.dimfxlon()); } },
        { 176, 256, 256, [](const TbDbDimStyleTableRecord& r) { return int(r.dimclrd().colorIndex()); } },
        { 176, 0, 0, [](const TbDbDimStyleTableRecord& r) { return int(r.dimclrd().colorIndex()); } },
        { 178, 1, 1, [](const TbDbDimStyleTableRecord& r) { return int(r.dimclrt().colorIndex()); } },
        { 90, 2, 2, [](const TbDbDimStyleTableRecord& r) { return r.dimarcsym(); } },
        { 278, 0x12C, 44, [](const TbDbDimStyleTableRecord& r) { return int(r.dimdsep()); } },
        { 278, 0xB7, 0xB7, [](const TbDbDimStyleTableRecord& r) { return int(static_cast<unsigned char>(r.dimdsep())); } },
        { 287, 5, 5, [](const TbDbDimStyleTableRecord& r) { return r.dimfit(); } },
        { 270, 6, 6, [](const TbDbDimStyleTableRecord& r) { return r.dimunit(); } },
        { 371, 35, 35, [](const TbDbDimStyleTableRecord& r) { return int(r.dimlwd()); } },
        { 179, 3, 3, [](const TbDbDimStyleTableRecord& r) { return r.dimadec(); } },
        { 289, 1, 1, [](const TbDbDimStyleTableRecord& r) { return r.dimatfit(); } },
    };
    // The rows share one record and run in order, so a code listed twice keeps its last value. For
    // 176 that is index 0, which the colour check after the loop depends on.
    for (const auto& row : ints) {
        SCOPED_TRACE(row.code);
        record.SetDimVarInt(row.code, row.set);
        EXPECT_EQ(record.GetDimVarInt(row.code), row.read);
        // Reading back by code alone would miss a code tied to the wrong variable in both
        // directions; the named getter catches that.
        EXPECT_EQ(row.named(record), row.read);
    }
    // Index 0 must also switch the method byte to 2; the index alone would not tell by block from
    // another colour whose index reads as 0.
    EXPECT_TRUE(record.dimclrd().colorIndex() == 0 && (record.dimclrd().value >> 24) == 2) << "by block";

    // Two of the codes are confirmed through named getters and 148 by reading the code back.
    record.SetDimVarDouble(40, 2.5);
    record.SetDimVarDouble(148, 0.5);
    record.SetDimVarDouble(49, 3.0);
    EXPECT_EQ(record.dimscale(), 2.5);
    EXPECT_EQ(record.GetDimVarDouble(148), 0.5);
    EXPECT_EQ(record.dimfxl(), 3.0);

    record.SetDimVarString(3, "<>mm");
    record.SetDimVarString(4, "in");
    // Code 5 is passed on purpose although it reaches no text; the arrow name has to stay empty.
    record.SetDimVarString(5, "x");
    EXPECT_STREQ(record.dimpost(), "<>mm");
    EXPECT_EQ(record.GetDimVarString(4), "in");
    EXPECT_STREQ(record.getDimblk(), "") << "arrow names have no code";
    // A null text is accepted and stored as an empty one, so the reading by code gives "" and not
    // a null pointer.
    record.setDimpost(nullptr);
    EXPECT_EQ(record.GetDimVarString(3), "");

    // Pointers to the id getters. Some of these names are shared with a text form elsewhere in the
    // record, and the member type given here settles on the one returning an id.
    const struct {
        int code;
        TbDbObjectId (TbDbDimStyleTableRecord::*named)() const;
    } ids[] = {
        { 340, &TbDbDimStyleTableRecord::dimtxsty },
        { 341, &TbDbDimStyleTableRecord::dimldrblk },
        { 342, &TbDbDimStyleTableRecord::dimblk },
        { 343, &TbDbDimStyleTableRecord::dimblk1 },
        { 344, &TbDbDimStyleTableRecord::dimblk2 },
        { 345, &TbDbDimStyleTableRecord::dimltype },
        { 346, &TbDbDimStyleTableRecord::dimltex1 },
        { 347, &TbDbDimStyleTableRecord::dimltex2 },
    };
    for (const auto& row : ids) {
        SCOPED_TRACE(row.code);
        // Codes 340 to 347 leave remainders 0 to 7, so the eight variables receive eight different
        // ids. Two codes crossed inside the record would therefore show up.
        record.SetDimVarObjectId(row.code, idOf(row.code));
        EXPECT_EQ((record.*row.named)(), idOf(row.code));
        EXPECT_EQ(record.GetDimVarObjectId(row.code), idOf(row.code));
    }

    // Codes of no variable, and codes of another kind, change nothing and read empty.
    TbDbDimStyleTableRecord before;
    // The snapshot is taken after the valid writes, so the comparison at the end is with the
    // values set above and not with the defaults.
    before.copyFrom(&record);
    // The list mixes codes of no variable, such as 999 and -1, with codes of another kind: 41 and
    // 140 are reals and 342 is an id. The setter has to ignore them without converting the value.
    for (int code : { 0, 1, 5, 41, 140, 342, 999, -1 })
        record.SetDimVarInt(code, 7);
    for (int code : { 0, 71, 77, 3, 340, 999 })
        record.SetDimVarDouble(code, 7.0);
    for (int code : { 0, 1, 5, 6, 7, 40, 341 })
        record.SetDimVarString(code, "changed");
    for (int code : { 0, 40, 71, 348, 339 })
        record.SetDimVarObjectId(code, idOf(3));
    // Reading with the wrong kind gives the empty value of the kind asked for: 0, 0.0, an empty
    // text or a null id. A caller cannot tell this from a variable that really holds that value.
    for (int code : { 0, 999, 41 })
        EXPECT_EQ(record.GetDimVarInt(code), 0) << code;
    for (int code : { 0, 999, 71 })
        EXPECT_EQ(record.GetDimVarDouble(code), 0.0) << code;
    for (int code : { 0, 5, 341 })
        EXPECT_EQ(record.GetDimVarString(code), "") << code;
    for (int code : { 0, 40, 348 })
        EXPECT_TRUE(record.GetDimVarObjectId(code).isNull()) << code;
    // These are variables the mismatched writes aimed at: 41 is dimasz, 140 dimtxt, 77 dimtad, 342
    // dimblk and 3 dimpost.
    EXPECT_EQ(record.dimasz(), before.dimasz());
    EXPECT_EQ(record.dimtxt(), before.dimtxt());
    EXPECT_EQ(record.dimtad(), before.dimtad());
    EXPECT_EQ(record.dimblk(), before.dimblk());
    EXPECT_STREQ(record.getDimblk(), before.getDimblk());
    EXPECT_STREQ(record.dimpost(), before.dimpost());
}

TEST_F(DimStyleTableTest, TheTwoArrowFormsStayApart)
{
    TbDbDimStyleTableRecord record;
    // The setter is overloaded on an id and on a text. Writing one form neither clears nor updates
    // the other, in whichever order they are set.
    record.setDimblk(idOf(1));
    record.setDimblk("_DOT");
    EXPECT_EQ(record.dimblk(), idOf(1));
    record.setDimblk(idOf(2));
    EXPECT_STREQ(record.getDimblk(), "_DOT");
    record.setDimldrblk(idOf(4));
    // The null pointer selects the text overload: it empties the name and leaves the id of the
    // same arrow alone.
    record.setDimldrblk(nullptr);
    EXPECT_EQ(record.dimldrblk(), idOf(4));
    EXPECT_STREQ(record.getDimldrblk(), "");
}

// The variables a style takes from the system variables, in the order it reads them, each with a
// value of its own kind that differs from the built-in one.
TEST_F(DimStyleTableTest, ReadSysVarTakesEveryVariableOfTheStore)
{
    // The kind decides which store overload is used for writing and which comparison is made
    // afterwards.
    enum Kind { kInt, kFlag, kReal, kColour };
    // The position in this list is part of the test: both loops count n from 1 and derive the
    // value from it. Moving a row changes its value in both places alike.
    const struct {
        const char* name;
        int code;
        Kind kind;
    } order[] = {
        { "DIMADEC", 179, kInt }, { "DIMALT", 170, kFlag }, { "DIMALTD", 171, kInt }, { "DIMALTF", 143, kReal },
        { "DIMALTRND", 148, kReal }, { "DIMALTTD", 274, kInt }, { "DIMALTTZ", 286, kInt }, { "DIMALTU", 273, kInt },
        { "DIMALTZ", 285, kInt }, { "DIMASZ", 41, kReal }, { "DIMATFIT", 289, kInt }, { "DIMAUNIT", 275, kInt },
        { "DIMAZIN", 79, kInt }, { "DIMCEN", 141, kReal }, { "DIMDEC", 271, kInt }, { "DIMDLE", 46, kReal },
        { "DIMDLI", 43, kReal }, { "DIMEXE", 44, kReal }, { "DIMEXO", 42, kReal }, { "DIMFRAC", 276, kInt },
        { "DIMGAP", 147, kReal }, { "DIMJUST", 280, kInt }, { "DIMLFAC", 144, kReal }, { "DIMLIM", 72, kFlag },
        { "DIMLUNIT", 277, kInt }, { "DIMLWD", 371, kInt }, { "DIMLWE", 372, kInt }, { "DIMRND", 45, kReal },
        { "DIMSAH", 173, kFlag }, { "DIMSCALE", 40, kReal }, { "DIMSD1", 281, kFlag }, { "DIMSD2", 282, kFlag },
        { "DIMSE1", 75, kFlag }, { "DIMSE2", 76, kFlag }, { "DIMSOXD", 175, kFlag }, { "DIMTAD", 77, kInt },
        { "DIMTDEC", 272, kInt }, { "DIMTFAC", 146, kReal }, { "DIMTIH", 73, kFlag }, { "DIMTIX", 174, kFlag },
        { "DIMTM", 48, kReal }, { "DIMTMOVE", 279, kInt }, { "DIMTOFL", 172, kFlag }, { "DIMTOH", 74, kFlag },
        { "DIMTOL", 71, kFlag }, { "DIMTOLJ", 283, kInt }, { "DIMTP", 47, kReal }, { "DIMTSZ", 142, kReal },
        { "DIMTVP", 145, kReal }, { "DIMTXT", 140, kReal }, { "DIMTZIN", 284, kInt }, { "DIMUPT", 288, kFlag },
        { "DIMZIN", 78, kInt }, { "DIMDSEP", 278, kInt }, { "DIMCLRD", 176, kColour }, { "DIMCLRE", 177, kColour },
        { "DIMCLRT", 178, kColour }, { "DIMFXLON", 290, kFlag }, { "DIMARCSYM", 90, kInt },
    };
    KvDabebaseSystemVariable& store = variables();
    int n = 0;
    for (const auto& row : order) {
        ++n;
        // Flags are turned over; integers and colours take a value of their own; reals as well.
        if (row.kind == kReal) {
            // The tenth row, DIMASZ, gets 20.0 and the fourth, DIMALTF, gets 14.0. Since the
            // values differ from row to row, a variable read into a neighbour's place is noticed.
            ASSERT_TRUE(store.SetSysVar(row.name, 10.0 + n)) << row.name;
        } else {
            // A flag has just two states, so 10 + n would say nothing. The opposite of a new
            // record's state is stored instead, which proves that the flag was really read.
            int value = row.kind == kFlag ? (TbDbDimStyleTableRecord().GetDimVarInt(row.code) == 1 ? 0 : 1) : 10 + n;
            ASSERT_TRUE(store.SetSysVar(row.name, long(value), false)) << row.name;
        }
    }
    // Set explicitly through the id overload, so the last expectation does not depend on what the
    // store held before.
    ASSERT_TRUE(store.SetSysVar("DIMTXSTY", db->textstyle()));
    TbDbDimStyleTableRecord record;
    // DIMFIT and DIMUNIT are not in the list above. Both start here with values other than 3 and
    // 2, so finding 3 and 2 afterwards shows that the reading resets them.
    record.setDimfit(1);
    record.setDimunit(6);
    // Texts, arrow names and arrow ids are filled beforehand to show that the reading passes them
    // over.
    record.setDimpost("kept");
    record.setDimblk("_DOT");
    record.setDimblk1(idOf(5));
    record.ReadSysVar(db.get());
    // The count starts again so that n matches the value each row was given in the first loop.
    n = 0;
    for (const auto& row : order) {
        ++n;
        SCOPED_TRACE(row.name);
        if (row.kind == kReal)
            EXPECT_EQ(record.GetDimVarDouble(row.code), 10.0 + n);
        else if (row.kind == kFlag)
            EXPECT_NE(record.GetDimVarInt(row.code), TbDbDimStyleTableRecord().GetDimVarInt(row.code));
        else
            EXPECT_EQ(record.GetDimVarInt(row.code), 10 + n);
    }
    EXPECT_EQ(record.dimfit(), 3);
    EXPECT_EQ(record.dimunit(), 2);
    EXPECT_STREQ(record.dimpost(), "kept");
    EXPECT_STREQ(record.getDimblk(), "_DOT");
    EXPECT_EQ(record.dimblk1(), idOf(5));
    EXPECT_EQ(record.dimtxsty(), db->textstyle()) << "DIMTXSTY of the store";
}

TEST_F(DimStyleTableTest, ReadSysVarPresetsAndMistypedVariables)
{
    // With these three gone from the store the reading has no value to take, and the presets have
    // to show.
    for (const char* name : { "DIMDSEP", "DIMLWD", "DIMCLRD" })
        dropVariable(name);
    // DIMASZ as a text: the real read refuses it.
    auto found = variables().variables.find(KvStringA("DIMASZ"));
    ASSERT_NE(found, variables().variables.end());
    // The old chain is released before the entry is pointed at a new one, since the assignment
    // would otherwise lose the last way to it from here.
    Kv::tbutRelRb(found->second);
    found->second = Kv::tbutBuildList(RTSTR, "big", RTNONE);
    // A well-formed variable that is read after DIMASZ. Its arrival shows that one refused
    // variable does not stop the rest.
    variables().SetSysVar("DIMSCALE", 4.0);

    TbDbDimStyleTableRecord record;
    // The starting values differ from the presets and the built-in values, so each outcome below
    // can be told apart.
    record.setDimdsep('.');
    record.setDimlwd(TbDb::kLnWt050);
    record.SetDimVarInt(176, 1);
    record.setDimasz(0.75);
    record.setDimapost("alt");
    record.setDimldrblk("_OPEN");
    record.setDimldrblk(idOf(6));
    record.ReadSysVar(db.get());
    // A missing variable does not leave the record as it was: these three fall back to a comma,
    // line weight zero and colour index 0.
    EXPECT_EQ(record.dimdsep(), ',');
    EXPECT_EQ(record.dimlwd(), TbDb::kLnWt000);
    EXPECT_EQ(record.GetDimVarInt(176), 0) << "by block";
    // A variable that is present but of the wrong type is treated differently: the record keeps
    // its own 0.75, neither the built-in size nor zero.
    EXPECT_EQ(record.dimasz(), 0.75);
    EXPECT_EQ(record.dimscale(), 4.0);
    EXPECT_STREQ(record.dimapost(), "alt");
    EXPECT_STREQ(record.getDimldrblk(), "_OPEN");
    EXPECT_EQ(record.dimldrblk(), idOf(6));
}

TEST_F(DimStyleTableTest, ANewDrawingsStandardStyleTakesTheSystemVariables)
{
    TbDbDimStyleTableRecord* standard = nullptr;
    {
        // The inner scope closes the table as soon as the record is found. The record was opened
        // by getAt on its own and stays open until its close at the end of the test.
        TbDbSymbolTablePointer<TbDbDimStyleTable> table(db.get(), TbDb::kForRead);
        // The lower case name is deliberate, as the lookup does not regard case.
        ASSERT_EQ(table->getAt("standard", standard, TbDb::kForRead), Kcad::eOk);
    }
    // The expected values are read from the store and not written out as numbers. The type of the
    // output argument selects the real or the integer read.
    double scale = 0, text = 0, gap = 0;
    int decimals = 0, toleranceDecimals = 0;
    ASSERT_TRUE(variables().GetSysVar("DIMSCALE", scale));
    ASSERT_TRUE(variables().GetSysVar("DIMTXT", text));
    ASSERT_TRUE(variables().GetSysVar("DIMGAP", gap));
    ASSERT_TRUE(variables().GetSysVar("DIMDEC", decimals));
    ASSERT_TRUE(variables().GetSysVar("DIMTDEC", toleranceDecimals));
    EXPECT_EQ(standard->dimscale(), scale);
    EXPECT_EQ(standard->dimtxt(), text);
    EXPECT_EQ(standard->dimgap(), gap);
    EXPECT_EQ(standard->dimdec(), decimals);
    EXPECT_EQ(standard->dimtdec(), toleranceDecimals);
    // Guards the comparisons above: if the store held the built-in scale, a style that was never
    // filled could pass as well.
    EXPECT_NE(standard->dimscale(), TbDbDimStyleTableRecord().dimscale()) << "not the built-in value";
    EXPECT_STREQ(standard->dimpost(), "") << "the style's texts are not taken from the store";
    EXPECT_EQ(standard->dimtxsty(), db->textstyle());
    standard->close();
}

TEST_F(DimStyleTableTest, TheTableGivesStylesTheCurrentTextStyleAndNarrowsItsLookups)
{
    TbDbSymbolTablePointer<TbDbDimStyleTable> table(db.get(), TbDb::kForWrite);
    ASSERT_EQ(table.openStatus(), Kcad::eOk);

    auto* plain = new TbDbDimStyleTableRecord();
    // No text style is set, so the one found after the add must have come from the table.
    plain->setName("Plain");
    ASSERT_EQ(table->add(plain), Kcad::eOk);
    EXPECT_EQ(plain->dimtxsty(), db->textstyle());
    // The add leaves the new record open, and it is closed here by hand.
    plain->close();

    auto* styled = new TbDbDimStyleTableRecord();
    styled->setName("Styled");
    // This is the id of the current layer, not of a text style. The add fills in a null id but
    // keeps one already there without looking at its kind.
    styled->setDimtxsty(idOf(7));
    TbDbObjectId styledId;
    ASSERT_EQ(table->add(styledId, styled), Kcad::eOk);
    EXPECT_EQ(styled->dimtxsty(), idOf(7));
    styled->close();

    // Another kind of record under the table.
    auto* stranger = new TbDbTextStyleTableRecord();
    stranger->setName("Stranger");
    // The qualified call goes to the base table's add, which accepts a text style record; the
    // dimension style overload is typed for its own records.
    ASSERT_EQ(table->TbDbSymbolTable::add(stranger), Kcad::eOk);
    const TbDbObjectId strangerId = stranger->objectId();
    stranger->close();
    // A pointer value that is recognisable and not null, made just for comparing and not
    // dereferenced. A null start could not show whether a failed lookup had cleared the output.
    TbDbDimStyleTableRecord* record = reinterpret_cast<TbDbDimStyleTableRecord*>(this);
    EXPECT_EQ(table->getAt("stranger", record, TbDb::kForRead), Kcad::eNotThatKindOfClass);
    EXPECT_EQ(record, reinterpret_cast<TbDbDimStyleTableRecord*>(this)) << "the output stays";
    // The lookup has to open the record to learn its class, so on refusal it must close it again.
    EXPECT_EQ(KvIdList::tbdbObjectOpenStatus(strangerId), KvIdList::kClosed);
    ASSERT_EQ(table->getAt("STANDARD", record, TbDb::kForRead), Kcad::eOk);
    // The match ignores case, but the record still answers with the spelling it was stored under.
    EXPECT_STREQ(record->getRecordImp()->name().c_str(), "Standard");
    record->close();

    TbDbDimStyleTableIterator* first = nullptr;
    ASSERT_EQ(table->newIterator(first), Kcad::eOk);
    // The caller owns the iterator. Being declared after the table pointer, it is destroyed first,
    // while the table is still open.
    std::unique_ptr<TbDbDimStyleTableIterator> owned(first);
    TbDbDimStyleTableIterator* second = nullptr;
    // A table allows one live iterator at a time. The second request is refused and its output
    // stays null.
    EXPECT_EQ(table->newIterator(second), Kcad::eTableBeingIterated);
    EXPECT_EQ(second, nullptr);
}

TEST_F(DimStyleTableTest, TheClassesAreRegisteredOnce)
{
    TbRxClass* table = TbDbDimStyleTable::desc();
    TbRxClass* record = TbDbDimStyleTableRecord::desc();
    ASSERT_NE(table, nullptr);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(table->GetFileId(), 8);
    EXPECT_EQ(record->GetFileId(), 16);
    EXPECT_EQ(table->DXF0(), "");
    EXPECT_EQ(record->DXF0(), "");
    // The class reported by an instance is the very same descriptor object, not an equal one.
    EXPECT_EQ(TbDbDimStyleTableRecord().isA(), record);
    // Registering again answers the class there is and leaves the descriptors alone.
    EXPECT_EQ(Kv::innerNewTbRxClass(KvStringA("TbDbDimStyleTable"), KvStringA("TbDbSymbolTable"),
                  &makeTbDbDimStyleTable, "OTHER", true, 99, nullptr, false, 1),
        table);
    EXPECT_EQ(TbDbDimStyleTable::desc(), table);
    // The repeated registration offered 99 and another name; the 8 still here shows that they were
    // ignored.
    EXPECT_EQ(table->GetFileId(), 8);
}

} // namespace
