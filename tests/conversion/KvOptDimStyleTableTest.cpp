/*
 * Checks that dimension styles keep their variables when they go from the kit database to the
 * engine and back. The list of variables comes from TbDbDimVars.h, which is included several times
 * with TB_DIMVAR defined differently: once to set values, then to compare engine with kit, then to
 * compare the written kit record with the first one. References to blocks, linetypes and text
 * styles cross through the id maps of the context, which most tests fill by hand because they run
 * the dimension style pass alone. The last two tests go through the complete drivers instead.
 */
#include "ConversionTestSupport.h"

#include "conversion/KvOdString.h"
#include "conversion/KvOptDatabase.h"
#include "conversion/KvOptDimStyleTable.h"
#include "database/core/TbCmColor.h"
#include "database/dimensions/TbDbDimStyleTable.h"
#include "database/dimensions/TbDbDimStyleTableRecord.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbLinetypeTable.h"
#include "database/tables/TbDbLinetypeTableRecord.h"
#include "database/tables/TbDbTextStyleTable.h"
#include "database/tables/TbDbTextStyleTableRecord.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDimStyleTable.h"
#include "kit/db/OdDbDimStyleTableRecord.h"
#include "kit/db/OdDbLinetypeTable.h"
#include "kit/db/OdDbLinetypeTableRecord.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/db/OdDbTextStyleTable.h"
#include "kit/db/OdDbTextStyleTableRecord.h"
#include "kit/runtime/OdError.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

OdString od(const char* text)
{
    // Decodes with the code page currently in force, the same one KvOdString uses, so names made
    // here match those that come out of the conversion.
    return OdString(text, KvOdStringCodePage::s_cp);
}

// Names as the tables compare them, without regard to case.
std::string upper(std::string text)
{
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes above 127 would be where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string nameOf(OdDbObjectId id)
{
    // A null id becomes a fixed text, so an id that is null on both sides compares as equal and
    // one that is null on a single side shows up with a readable message.
    if (id.isNull())
        return "<none>";
    OdDbSymbolTableRecordPtr record = id.safeOpenObject(OdDb::kForRead, true);
    return KvOdString(record->getName());
}

std::string nameOf(TbDbObjectId id)
{
    // Gives the same text for null as the kit overload, but a different one for an id that doesn't
    // open, so a dangling id can't pass for a null one. The cast below requires that the id
    // belongs to a symbol table record.
    if (id.isNull())
        return "<none>";
    TbDbObject* object = nullptr;
    if (Kv::tbdbOpenTbDbObject(object, id, TbDb::kForRead, true) != Kcad::eOk || object == nullptr)
        return "<unopened>";
    KvStringA name;
    static_cast<TbDbSymbolTableRecord*>(object)->getName(name);
    object->close();
    return name;
}

// A value of each integer variable that both sides accept and neither holds by default.
int intValueOf(const char* name)
{
    // The numbers have to be valid for both setters and differ from the defaults. A default value
    // would come back unchanged even if the variable were never converted.
    static const std::pair<const char*, int> values[] = { { "dimadec", 3 }, { "dimaltd", 5 }, { "dimalttd", 6 },
        { "dimalttz", 3 }, { "dimaltu", 4 }, { "dimaltz", 12 }, { "dimatfit", 1 }, { "dimaunit", 2 }, { "dimazin", 3 },
        { "dimdec", 7 }, { "dimfrac", 2 }, { "dimjust", 3 }, { "dimlunit", 4 }, { "dimtad", 2 }, { "dimtdec", 6 },
        { "dimtmove", 1 }, { "dimtolj", 2 }, { "dimtzin", 4 }, { "dimzin", 12 }, { "dimarcsym", 2 } };
    for (const auto& [variable, value] : values)
        if (std::strcmp(variable, name) == 0)
            return value;
    // Reached when the variable list has an integer without an entry in the table above. The
    // failure names it and the test goes on with 0, so several gaps show in one run.
    ADD_FAILURE() << "no value for " << name;
    return 0;
}

// Adds a reading context and helpers for named records on both sides. The kit helpers work with
// smart pointers that release their object, while the engine helpers deal in raw pointers that
// must be closed.
class DimStyleTableTest : public ConversionTest {
protected:
    void SetUp() override
    {
        // The base call comes first because it provides the two databases that the context is
        // given.
        ConversionTest::SetUp();
        context = std::make_unique<KvOptDatabase>(odDatabase.get(), database.get(), nullptr, KvStringA());
    }
    void TearDown() override
    {
        // The context holds plain pointers to both databases and has to be gone before the base
        // class takes them down.
        context.reset();
        ConversionTest::TearDown();
    }

    // Adds an empty record under the given name and returns its id. The table is open for write
    // until the function returns, when its smart pointer lets go.
    template <class Table, class Record> OdDbObjectId addKit(OdDbObjectId tableId, const char* name)
    {
        OdSmartPtr<Table> table = tableId.safeOpenObject(OdDb::kForWrite);
        OdSmartPtr<Record> record = Record::createObject();
        record->setName(od(name));
        return table->add(record);
    }
    OdDbDimStyleTableRecordPtr addKitStyle(const char* name)
    {
        const OdDbObjectId id
            = addKit<OdDbDimStyleTable, OdDbDimStyleTableRecord>(odDatabase->getDimStyleTableId(), name);
        // The record comes back open for write and stays so while the returned pointer lives. Two
        // tests therefore set their pointer to null before they start the conversion.
        return id.safeOpenObject(OdDb::kForWrite);
    }
    OdDbDimStyleTableRecordPtr kitStyle(OdDbDatabase* db, const char* name)
    {
        OdDbSymbolTablePtr table = db->getDimStyleTableId().safeOpenObject();
        const OdDbObjectId id = table->getAt(od(name));
        // A missing style gives a null pointer, which the callers check before they read from it.
        // Both branches name the pointer type, since the conditional needs a common one.
        return id.isNull() ? OdDbDimStyleTableRecordPtr() : OdDbDimStyleTableRecordPtr(id.safeOpenObject());
    }

    template <class Table, class Record> TbDbObjectId addEngine(const char* name)
    {
        Table* table = nullptr;
        EXPECT_EQ(database->getSymbolTable(table, TbDb::kForWrite), Kcad::eOk);
        auto* record = new Record();
        // The name is set before the add, because it is what the table lists the record under.
        record->setName(name);
        TbDbObjectId id;
        EXPECT_EQ(table->add(id, record), Kcad::eOk);
        // The table has taken the record over, so it is closed and not deleted. Leaving it or the
        // table open would stand in the way of the conversion opening them later.
        record->close();
        table->close();
        return id;
    }
    TbDbDimStyleTableRecord* engineStyle(const char* name, TbDb::OpenMode mode = TbDb::kForRead)
    {
        TbDbDimStyleTable* table = nullptr;
        EXPECT_EQ(database->getSymbolTable(table, TbDb::kForRead), Kcad::eOk);
        TbDbDimStyleTableRecord* record = nullptr;
        // The pointer stays null when no style has this name. Otherwise the record is returned
        // open in the requested mode, and the caller has to close it before the next conversion.
        table->getAt(name, record, mode, true);
        table->close();
        return record;
    }
    TbDbObjectId addEngineStyle(const char* name)
    {
        return addEngine<TbDbDimStyleTable, TbDbDimStyleTableRecord>(name);
    }

    // Writes the engine styles into a fresh kit database through a writing context whose maps hold
    // the pairs given.
    OdDbDatabasePtr writeAll(const std::function<void(KvOptDatabase&, OdDbDatabase*)>& maps = {})
    {
        // A new target each time, so nothing written by an earlier call can hide a variable that
        // this one fails to write.
        OdDbDatabasePtr target = services().createDatabase(true, OdDb::kEnglish);
        KvOptDatabase writing(target.get(), database.get(), nullptr, KvStringA());
        // The pass is called directly here, without the Tb2Od driver of the context, so the
        // direction has to be switched by hand.
        writing.SetReading(false);
        // The maps must be filled before the pass runs, as it looks up the kit ids for blocks,
        // linetypes and text styles in them. The callback also gets the target, since the mapped
        // records have to be created there.
        if (maps)
            maps(writing, target.get());
        EXPECT_TRUE(KvOptDimStyleTable(&writing).Tb2Od());
        return target;
    }

    std::unique_ptr<KvOptDatabase> context;
};

// Kind by kind: a non-default value on the kit side, the comparison of the engine value with the
// kit value it was read from, and of the kit value written back with the first one.
#define SET_REAL(NAME, SETTER) kit->SETTER(0.75 + 0.01 * index);
// Inverts whatever the record holds, so the value differs from the default without a table of
// defaults.
#define SET_FLAG(NAME, SETTER) kit->SETTER(!kit->NAME());
// The macro argument is turned into text to find the test value and cast to the type the getter
// returns, because some of the kit's integer variables have types of their own.
#define SET_INT(NAME, SETTER) kit->SETTER(static_cast<decltype(kit->NAME())>(intValueOf(#NAME)));
#define SET_LW(NAME, SETTER) kit->SETTER(index % 2 == 0 ? OdDb::kLnWt050 : OdDb::kLnWt035);
// Gives colour indices from 1 to 7. Position 0 gets 1, position 6 gets 7 and position 7 starts
// again with 1.
#define SET_COLOR(NAME, SETTER)                                                                                        \
    {                                                                                                                  \
        OdCmColor colour;                                                                                              \
        colour.setColorIndex(static_cast<std::uint16_t>(index % 7 + 1));                                               \
        kit->SETTER(colour);                                                                                           \
    }
#define SET_TEXT(NAME, SETTER) kit->SETTER(od(#NAME));
#define SET_SEP(NAME, SETTER) kit->SETTER(L';');
// The id is looked up under the name of the variable itself, so dimblk1 points to a block called
// "dimblk1". The at call throws if the test forgot to create one.
#define SET_BLOCK(NAME, SETTER) kit->SETTER(kitBlocks.at(#NAME));
#define SET_TXSTY(NAME, SETTER) kit->SETTER(kitTextStyle);
#define SET_LTYPE(NAME, SETTER) kit->SETTER(kitLinetypes.at(#NAME));

#define ENGINE_SAME_PLAIN(NAME) EXPECT_EQ(own->NAME(), kit->NAME()) << #NAME;
#define ENGINE_SAME_REAL(NAME, SETTER) ENGINE_SAME_PLAIN(NAME)
#define ENGINE_SAME_FLAG(NAME, SETTER) ENGINE_SAME_PLAIN(NAME)
#define ENGINE_SAME_INT(NAME, SETTER) EXPECT_EQ(own->NAME(), static_cast<int>(kit->NAME())) << #NAME;
#define ENGINE_SAME_LW(NAME, SETTER) EXPECT_EQ(static_cast<int>(own->NAME()), static_cast<int>(kit->NAME())) << #NAME;
#define ENGINE_SAME_COLOR(NAME, SETTER) EXPECT_EQ(own->NAME().colorIndex(), kit->NAME().colorIndex()) << #NAME;
#define ENGINE_SAME_TEXT(NAME, SETTER)                                                                                 \
    EXPECT_EQ(std::string(own->NAME()), std::string(KvOdString(kit->NAME()))) << #NAME;
// The cast keeps a byte above 127 from turning negative where char is signed, which would never
// equal the kit's wide character.
#define ENGINE_SAME_SEP(NAME, SETTER) EXPECT_EQ(static_cast<unsigned char>(own->NAME()), kit->NAME()) << #NAME;
// Ids belong to one database and can't be compared across two, so the names of the records they
// point to are compared.
#define ENGINE_SAME_ID(NAME) EXPECT_EQ(nameOf(own->NAME()), nameOf(kit->NAME())) << #NAME;
#define ENGINE_SAME_BLOCK(NAME, SETTER) ENGINE_SAME_ID(NAME)
#define ENGINE_SAME_TXSTY(NAME, SETTER) ENGINE_SAME_ID(NAME)
#define ENGINE_SAME_LTYPE(NAME, SETTER) ENGINE_SAME_ID(NAME)

#define KIT_SAME_PLAIN(NAME) EXPECT_EQ(back->NAME(), kit->NAME()) << #NAME;
#define KIT_SAME_REAL(NAME, SETTER) KIT_SAME_PLAIN(NAME)
#define KIT_SAME_FLAG(NAME, SETTER) KIT_SAME_PLAIN(NAME)
#define KIT_SAME_INT(NAME, SETTER) KIT_SAME_PLAIN(NAME)
#define KIT_SAME_LW(NAME, SETTER) KIT_SAME_PLAIN(NAME)
#define KIT_SAME_COLOR(NAME, SETTER) EXPECT_EQ(back->NAME().colorIndex(), kit->NAME().colorIndex()) << #NAME;
#define KIT_SAME_TEXT(NAME, SETTER) EXPECT_EQ(back->NAME(), kit->NAME()) << #NAME;
#define KIT_SAME_SEP(NAME, SETTER) KIT_SAME_PLAIN(NAME)
// Case is ignored here, as the kit may return a built-in name in a different case from the one it
// was given.
#define KIT_SAME_ID(NAME) EXPECT_EQ(upper(nameOf(back->NAME())), upper(nameOf(kit->NAME()))) << #NAME;
#define KIT_SAME_BLOCK(NAME, SETTER) KIT_SAME_ID(NAME)
#define KIT_SAME_TXSTY(NAME, SETTER) KIT_SAME_ID(NAME)
#define KIT_SAME_LTYPE(NAME, SETTER) KIT_SAME_ID(NAME)

} // namespace

TEST_F(DimStyleTableTest, EveryVariableCrossesBothWays)
{
    // Each id variable names a record of its own, so a variable crossing as another one shows.
    std::map<std::string, OdDbObjectId> kitBlocks;
    std::map<std::string, OdDbObjectId> kitLinetypes;
    for (const char* name : { "dimblk", "dimblk1", "dimblk2", "dimldrblk" }) {
        kitBlocks[name] = addKit<OdDbBlockTable, OdDbBlockTableRecord>(odDatabase->getBlockTableId(), name);
        // The block pass isn't run, so the pairs it would leave are entered by hand. Without a
        // pair the variable would read as null on the engine side.
        context->m_blockRecordsOd2Tb.emplace(kitBlocks[name], addEngine<TbDbBlockTable, TbDbBlockTableRecord>(name));
    }
    for (const char* name : { "dimltype", "dimltex1", "dimltex2" }) {
        kitLinetypes[name] = addKit<OdDbLinetypeTable, OdDbLinetypeTableRecord>(odDatabase->getLinetypeTableId(), name);
        context->m_linetypesOd2Tb.emplace(
            kitLinetypes[name], addEngine<TbDbLinetypeTable, TbDbLinetypeTableRecord>(name));
    }
    const OdDbObjectId kitTextStyle
        = addKit<OdDbTextStyleTable, OdDbTextStyleTableRecord>(odDatabase->getTextStyleTableId(), "dimtxsty");
    context->m_textStylesOd2Tb.emplace(
        kitTextStyle, addEngine<TbDbTextStyleTable, TbDbTextStyleTableRecord>("dimtxsty"));

    OdDbDimStyleTableRecordPtr kit = addKitStyle("ALL");
    // A record with untouched defaults, kept for the final check that the test really moved away
    // from them.
    OdDbDimStyleTableRecordPtr fresh = OdDbDimStyleTableRecord::createObject();
    int index = 0;
// The header expands this once per variable and KIND selects the setter macro. The index goes up
// for every kind, so real variables get distinct values: the first position would give 0.75, the
// tenth 0.84. Two swapped reals are noticed that way.
#define TB_DIMVAR(NAME, SETTER, KIND, DEFAULT, ...)                                                                         \
    SET_##KIND(NAME, SETTER);                                                                                          \
    ++index;
#include "database/dimensions/TbDbDimVars.h"
#undef TB_DIMVAR
    ASSERT_TRUE(KvOptDimStyleTable(context.get()).Od2Tb());
    ASSERT_EQ(context->m_dimStylesOd2Tb.count(kit->objectId()), 1u);

    TbDbDimStyleTableRecord* own = engineStyle("ALL");
    ASSERT_NE(own, nullptr);
    // The pass has to record the pair as well as create the record, because later passes find the
    // converted style through this map.
    EXPECT_EQ(context->m_dimStylesOd2Tb.at(kit->objectId()), own->objectId());
#define TB_DIMVAR(NAME, SETTER, KIND, DEFAULT, ...) ENGINE_SAME_##KIND(NAME, SETTER)
#include "database/dimensions/TbDbDimVars.h"
#undef TB_DIMVAR
    own->close();

    // Writing into a new kit database, whose records of the same names the maps give.
    OdDbDatabasePtr target = writeAll([&](KvOptDatabase& writing, OdDbDatabase* db) {
        // The kit ids in the reading maps belong to the source database and mean nothing in the
        // target. A record of the same name is therefore created there and paired with the engine
        // id.
        for (const auto& [kitId, engineId] : context->m_blockRecordsOd2Tb)
            writing.m_blockRecordsTb2Od.emplace(
                engineId, addKit<OdDbBlockTable, OdDbBlockTableRecord>(db->getBlockTableId(), nameOf(kitId).c_str()));
        for (const auto& [kitId, engineId] : context->m_linetypesOd2Tb)
            writing.m_linetypesTb2Od.emplace(engineId,
                addKit<OdDbLinetypeTable, OdDbLinetypeTableRecord>(db->getLinetypeTableId(), nameOf(kitId).c_str()));
        for (const auto& [kitId, engineId] : context->m_textStylesOd2Tb)
            writing.m_textStylesTb2Od.emplace(engineId,
                addKit<OdDbTextStyleTable, OdDbTextStyleTableRecord>(db->getTextStyleTableId(), nameOf(kitId).c_str()));
    });
    OdDbDimStyleTableRecordPtr back = kitStyle(target.get(), "ALL");
    ASSERT_FALSE(back.isNull());
#define TB_DIMVAR(NAME, SETTER, KIND, DEFAULT, ...) KIT_SAME_##KIND(NAME, SETTER)
#include "database/dimensions/TbDbDimVars.h"
#undef TB_DIMVAR
    // Guards the comparisons above: had the setters done nothing, both records would hold defaults
    // and agree all the same.
    EXPECT_NE(back->dimasz(), fresh->dimasz()) << "the values are not the defaults";
}

TEST_F(DimStyleTableTest, TheDecimalSeparatorKeepsItsLowByte)
{
    const struct {
        OdChar kit;
        char engine;
    } cases[] = { { 0x2C, ',' }, { 0x12C, ',' }, { L'.', '.' } };
    // The low byte decides: 0x12C loses its high byte and becomes 0x2C, the comma, just like the
    // first case. The engine keeps the separator in a single char.
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kit));
        // Called by hand to get empty databases for every case, since "SEP" would otherwise
        // already exist on both sides from the case before.
        TearDown();
        SetUp();
        addKitStyle("SEP")->setDimdsep(c.kit);
        ASSERT_TRUE(KvOptDimStyleTable(context.get()).Od2Tb());
        TbDbDimStyleTableRecord* own = engineStyle("SEP");
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->dimdsep(), c.engine);
        own->close();
        // Written back, the wide character is the one the engine kept, so the kit gets 0x2C in the
        // second case and not the 0x12C it started with.
        EXPECT_EQ(kitStyle(writeAll().get(), "SEP")->dimdsep(), OdChar(c.engine));
    }
}

TEST_F(DimStyleTableTest, AVariableTheKitRefusesLeavesTheRestOfItsGroupUnset)
{
    OdDbDimStyleTableRecordPtr defaults = OdDbDimStyleTableRecord::createObject();
    addEngineStyle("A");
    addEngineStyle("B");
    addEngineStyle("C");
    // Sets values that the kit accepts and that differ from its defaults, spread over the groups
    // and the variables between them. Whatever is found at its default afterwards was not written.
    auto fill = [](TbDbDimStyleTableRecord* own) {
        own->setDimalt(true);
        own->setDimaltd(6);
        own->setDimazin(3);
        own->setDimcen(0.5);
        own->setDimclrd([] {
            TbCmColor colour;
            colour.setColorIndex(1);
            return colour;
        }());
        own->setDimdle(0.25);
        own->setDimjust(2);
        own->setDimlfac(2.0);
        own->setDimsah(true);
        own->setDimscale(3.0);
        own->setDimsoxd(true);
        own->setDimtdec(6);
        own->setDimarcsym(2);
    };
    for (const char* name : { "A", "B", "C" }) {
        TbDbDimStyleTableRecord* own = engineStyle(name, TbDb::kForWrite);
        ASSERT_NE(own, nullptr);
        fill(own);
        // Each style carries exactly one value that the kit refuses: dimadec 20 in A, dimdec 20 in
        // B and dimtad 9 in C. The other two styles hold an accepted value for the same variable
        // and act as the control.
        own->setDimadec(name[0] == 'A' ? 20 : 2);
        own->setDimdec(name[0] == 'B' ? 20 : 3);
        own->setDimtad(name[0] == 'C' ? 9 : 3);
        own->close();
    }
    OdDbDatabasePtr target = writeAll();

    // Group A (dimadec to dimazin): dimadec 0, the rest as the kit record had it.
    OdDbDimStyleTableRecordPtr a = kitStyle(target.get(), "A");
    // The refused variable itself ends as 0. The members of the group that come after it are
    // skipped and keep the defaults of a new record.
    EXPECT_EQ(a->dimadec(), 0);
    EXPECT_EQ(a->dimalt(), defaults->dimalt());
    EXPECT_EQ(a->dimaltd(), defaults->dimaltd());
    EXPECT_EQ(a->dimazin(), defaults->dimazin());
    EXPECT_EQ(a->dimcen(), 0.5) << "the groups after it are written";
    EXPECT_EQ(a->dimdec(), 3);
    EXPECT_EQ(a->dimarcsym(), 2);

    // Group B (dimcen to dimjust): refused at dimdec, so dimcen and dimclrd are set, dimdle to
    // dimjust are not; what follows the group is.
    OdDbDimStyleTableRecordPtr b = kitStyle(target.get(), "B");
    EXPECT_EQ(b->dimadec(), 2);
    EXPECT_TRUE(b->dimalt());
    EXPECT_EQ(b->dimcen(), 0.5);
    EXPECT_EQ(b->dimclrd().colorIndex(), 1);
    // The refusal acts from this point in the writing order. What was set before it is not rolled
    // back, so a group can end up half written.
    EXPECT_EQ(b->dimdec(), defaults->dimdec());
    EXPECT_EQ(b->dimdle(), defaults->dimdle());
    EXPECT_EQ(b->dimjust(), defaults->dimjust());
    // dimlfac and dimsah lie between the groups and are written even though the group before them
    // was broken off.
    EXPECT_EQ(b->dimlfac(), 2.0);
    EXPECT_TRUE(b->dimsah());
    EXPECT_EQ(b->dimtad(), 3);

    // Group C (dimscale to dimarcsym): refused at dimtad.
    OdDbDimStyleTableRecordPtr c = kitStyle(target.get(), "C");
    EXPECT_EQ(c->dimscale(), 3.0);
    EXPECT_TRUE(c->dimsoxd());
    EXPECT_EQ(c->dimtad(), defaults->dimtad());
    EXPECT_EQ(c->dimtdec(), defaults->dimtdec());
    EXPECT_EQ(c->dimarcsym(), defaults->dimarcsym());
    // In style C the second group has no refused value, so dimdle arrives there although it was
    // lost in style B.
    EXPECT_EQ(c->dimdle(), 0.25);
}

TEST_F(DimStyleTableTest, UnconvertedIdsReadNullAndArrowsAreWrittenByName)
{
    OdDbDimStyleTableRecordPtr kit = addKitStyle("ARROWS");
    // The block is added to the kit database but not to the id map, so the pass has no engine
    // counterpart for it.
    kit->setDimblk(addKit<OdDbBlockTable, OdDbBlockTableRecord>(odDatabase->getBlockTableId(), "B"));
    kit->setDimtxsty(odDatabase->getTEXTSTYLE());
    // Drops the last pointer to the record, which was open for write, before the pass opens it.
    kit = nullptr;
    ASSERT_TRUE(KvOptDimStyleTable(context.get()).Od2Tb());
    TbDbDimStyleTableRecord* own = engineStyle("ARROWS");
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->dimblk().isNull()) << "the arrow block was not converted";
    EXPECT_TRUE(own->dimtxsty().isNull()) << "the text style was not converted";
    own->close();

    // Writing: a null arrow id with a name that no engine block has goes by name; a name of an
    // engine block gives that block's mapped id.
    const TbDbObjectId engineBlock = addEngine<TbDbBlockTable, TbDbBlockTableRecord>("_Dot");
    own = engineStyle("ARROWS", TbDb::kForWrite);
    // These overloads take a name. "_ArchTick" has no engine block and has to survive as a name,
    // "_Dot" resolves to the block added above, and the empty string stands for no arrow.
    own->setDimblk("_ArchTick");
    own->setDimblk1("_Dot");
    own->setDimblk2("");
    own->close();
    OdDbObjectId kitDot;
    OdDbDatabasePtr target = writeAll([&](KvOptDatabase& writing, OdDbDatabase* db) {
        kitDot = addKit<OdDbBlockTable, OdDbBlockTableRecord>(db->getBlockTableId(), "_Dot");
        // The map gives the kit block for the engine's "_Dot", so dimblk1 must come back as
        // exactly this id and not just as a block of the same name.
        writing.m_blockRecordsTb2Od.emplace(engineBlock, kitDot);
    });
    OdDbDimStyleTableRecordPtr back = kitStyle(target.get(), "ARROWS");
    // The kit names its built-in arrows in upper case.
    EXPECT_EQ(back->getDimblk().iCompare(od("_ArchTick")), 0) << KvOdString(back->getDimblk());
    EXPECT_EQ(back->dimblk1(), kitDot);
    EXPECT_TRUE(back->dimblk2().isNull());
}

TEST_F(DimStyleTableTest, VariablesTheEngineDoesNotKeepAreLost)
{
    OdDbDimStyleTableRecordPtr kit = addKitStyle("LOST");
    // The engine record has no place for the four variables set from here on, which is why they
    // aren't part of the shared variable list. After the round trip they hold the defaults of a
    // new record.
    kit->setDimtfill(2);
    OdCmColor colour;
    colour.setColorIndex(3);
    kit->setDimtfillclr(colour);
    kit->setDimjogang(0.5);
    kit->setDimtxtdirection(true);
    kit = nullptr;
    ASSERT_TRUE(KvOptDimStyleTable(context.get()).Od2Tb());
    OdDbDimStyleTableRecordPtr back = kitStyle(writeAll().get(), "LOST");
    OdDbDimStyleTableRecordPtr defaults = OdDbDimStyleTableRecord::createObject();
    EXPECT_EQ(back->dimtfill(), defaults->dimtfill());
    EXPECT_EQ(back->dimtfillclr().colorIndex(), defaults->dimtfillclr().colorIndex());
    EXPECT_EQ(back->dimjogang(), defaults->dimjogang());
    EXPECT_EQ(back->dimtxtdirection(), defaults->dimtxtdirection());
}

TEST_F(DimStyleTableTest, TheDriversRunThePassUnderTheKitHandles)
{
    // The handle is copied in one statement, so the temporary record pointer is gone, and the
    // record with it released, before the conversion starts.
    const OdDbHandle handle = addKitStyle("DRIVEN")->getDbHandle();
    KvOptDatabase reading(odDatabase.get(), database.get(), nullptr, KvStringA());
    std::set<KvStringA> names;
    ASSERT_TRUE(reading.Od2Tb(names, Kcad::kReadContentStandard, nullptr));
    TbDbDimStyleTableRecord* own = engineStyle("DRIVEN");
    ASSERT_NE(own, nullptr);
    // The driver gives the engine record the handle of its kit source. The direct calls of the
    // pass in the other tests don't check this.
    EXPECT_EQ(handleOf(own), OdUInt64(handle));
    own->close();
    EXPECT_EQ(reading.m_dimStylesOd2Tb.size(), 2u) << "Standard and the new style";

    OdDbDatabasePtr target = services().createDatabase(true, OdDb::kEnglish);
    KvOptDatabase writing(target.get(), database.get(), nullptr, KvStringA());
    ASSERT_TRUE(writing.Tb2Od());
    OdDbDimStyleTableRecordPtr back = kitStyle(target.get(), "DRIVEN");
    ASSERT_FALSE(back.isNull());
    // The handle has now crossed in both directions, so references by handle to the style stay
    // valid in the written drawing.
    EXPECT_EQ(back->getDbHandle(), handle);
}

TEST_F(DimStyleTableTest, EveryCorpusStyleRoundTripsItsVariables)
{
    const std::vector<std::filesystem::path> files = corpusDimensionFiles();
    // Skips instead of passing, so a run without the drawings doesn't look like a successful round
    // trip.
    if (files.empty())
        GTEST_SKIP() << "the shared drawings are absent";
    size_t styles = 0;
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.string());
        OdDbDatabasePtr source;
        try {
            source = readDxfFile(file, &services());
        } catch (const OdError&) {
            continue; // damaged drawings are the reader's tests
        }
        // Every drawing needs an empty engine database, or styles of the previous one would mix
        // with its own. This happens after the read, so a drawing that fails to load costs no
        // rebuild.
        TearDown();
        SetUp();
        {
            // The inner block ends the reading context before the writing one is made on the same
            // engine database.
            KvOptDatabase reading(source.get(), database.get(), nullptr, KvStringA());
            std::set<KvStringA> names;
            ASSERT_TRUE(reading.Od2Tb(names, Kcad::kReadContentStandard, nullptr));
        }
        OdDbDatabasePtr target = services().createDatabase(true, OdDb::kEnglish);
        {
            KvOptDatabase writing(target.get(), database.get(), nullptr, KvStringA());
            ASSERT_TRUE(writing.Tb2Od());
        }
        OdDbSymbolTablePtr table = source->getDimStyleTableId().safeOpenObject();
        // Walks the styles of the source, so a style lost on the way is noticed as a missing
        // record in the target.
        for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
            OdDbDimStyleTableRecordPtr kit = it->getRecordId().safeOpenObject();
            const std::string name = KvOdString(kit->getName());
            SCOPED_TRACE(name);
            OdDbDimStyleTableRecordPtr back = kitStyle(target.get(), name.c_str());
            ASSERT_FALSE(back.isNull());
// The comparison macros refer to local variables by name, so the source record must be called kit
// and the written one back.
#define TB_DIMVAR(NAME, SETTER, KIND, DEFAULT, ...) KIT_SAME_##KIND(NAME, SETTER)
#include "database/dimensions/TbDbDimVars.h"
#undef TB_DIMVAR
            ++styles;
        }
    }
    // Without this check the test would pass when every file was damaged or held no styles, since
    // nothing would have been compared.
    EXPECT_GT(styles, 0u);
}
