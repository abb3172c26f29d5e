// The dimension generator's entry: its variable records, the values in force for a dimension, the
// defining points of each kind and its helpers.
#include "tests/database/entities/EntityTestSupport.h"

#include "database/core/KrxDbgUtils.h"
#include "database/core/KvTbut.h"
#include "database/dimensions/TbDb2LineAngularDimension.h"
#include "database/dimensions/TbDb3PointAngularDimension.h"
#include "database/dimensions/TbDbAlignedDimension.h"
#include "database/dimensions/TbDbArcDimension.h"
#include "database/dimensions/TbDbDiametricDimension.h"
#include "database/dimensions/TbDbDimStyleTable.h"
#include "database/dimensions/TbDbOrdinateDimension.h"
#include "database/dimensions/TbDbRadialDimension.h"
#include "database/dimensions/TbDbRotatedDimension.h"
#include "database/dimensions/generator/MakeDimensions.h"
#include "database/tables/TbDbBlockTableRecord.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives a generator step by step against the drawing that EntityTest supplies as db. A test owns
// the record array itself, so it can look at the values in force for a dimension without
// generating a block.
class MakeDimensionsTest : public EntityTest {
protected:
    // Records filled for the dimension as a generation fills them.
    std::vector<cmd_dimvars> recordsFor(TbDbDimension& dimension, const std::function<void(cmd_dimvars*)>& prepare = nullptr)
    {
        MakeDimensions generator(1);
        std::vector<cmd_dimvars> records(MakeDimensions::kVariableCount);
        // The generator borrows the vector's buffer, so the pointer must be set before InitData
        // writes the records through it, and the vector must not grow while the generator is in
        // use.
        generator.dimvars = records.data();
        generator.InitData();
        // The hook runs after InitData has reset the records and before the dimension is read. Run
        // earlier its changes would be overwritten, run later they would come too late to steer
        // the reading.
        if (prepare)
            prepare(records.data());
        generator.GetEntityDimData(&dimension, records.data(), generator.varsByCode, db.get(), db.get());
        return records;
    }

    // Searches by name, so the checks do not depend on record positions. The result refers into
    // the vector passed in, which must outlive it.
    static const cmd_dimvars& byName(const std::vector<cmd_dimvars>& records, const char* name)
    {
        for (const cmd_dimvars& record : records)
            if (record.name == name)
                return record;
        // An unknown name is recorded as a failure, yet the caller still needs a valid reference
        // to go on with. A static empty record gives it one that does not dangle.
        static const cmd_dimvars none;
        ADD_FAILURE() << name;
        return none;
    }

    std::string handleOf(TbDbObjectId id)
    {
        // EXPECT is used here because a fatal ASSERT needs a function that returns void. After a
        // failure the test goes on with whatever the handle string holds.
        KvStringA handle;
        EXPECT_TRUE(KrxDbgUtils::objIdToHandleStr(id, handle));
        return handle;
    }
};

// Attaches the chain as extended data and then releases it. The caller hands the chain over and
// must not touch it afterwards.
void setOverrides(TbDbDimension& dimension, resbuf* chain)
{
    ASSERT_EQ(dimension.setXData(chain), Kcad::eOk);
    Kv::tbutRelRb(chain);
}

TEST_F(MakeDimensionsTest, TheRecordsOfTheVariables)
{
    // The position in this list is the record index, which other tests use directly: 33 is
    // DIMSCALE, 41 DIMTAD, 43 DIMTFAC and 55 DIMTXT. Inserting a name in the middle would shift
    // them all.
    const char* const order[] = { "DIMADEC", "DIMALT", "DIMALTD", "DIMALTF", "DIMALTTD", "DIMALTTZ", "DIMALTU",
        "DIMALTZ", "DIMAPOST", "DIMASO", "DIMASZ", "DIMAUNIT", "DIMBLK", "DIMBLK1", "DIMBLK2", "DIMCEN", "DIMCLRD",
        "DIMCLRE", "DIMCLRT", "DIMDEC", "DIMDLE", "DIMDLI", "DIMEXE", "DIMEXO", "DIMFIT", "DIMGAP", "DIMJUST",
        "DIMLDRBLK", "DIMLFAC", "DIMLIM", "DIMPOST", "DIMRND", "DIMSAH", "DIMSCALE", "DIMSD1", "DIMSD2", "DIMSE1",
        "DIMSE2", "DIMSHO", "DIMSOXD", "DIMSTYLE", "DIMTAD", "DIMTDEC", "DIMTFAC", "DIMTIH", "DIMTIX", "DIMTM",
        "DIMTOFL", "DIMTOH", "DIMTOL", "DIMTOLJ", "DIMTP", "DIMTSZ", "DIMTVP", "DIMTXSTY", "DIMTXT", "DIMZIN",
        "DIMUNIT", "DIMUPT", "DIMTZIN", "DIMFRAC", "DIMLUNIT", "DIMATFIT", "DIMTMOVE", "DIMAZIN", "DIMALTRND",
        "DIMDSEP", "DIMLWD", "DIMLWE" };
    // Ties the list to the record count, so a variable added on one side alone stops the build
    // instead of leaving a record unchecked.
    static_assert(std::size(order) == MakeDimensions::kVariableCount);
    MakeDimensions generator(1);
    std::vector<cmd_dimvars> records(MakeDimensions::kVariableCount);
    generator.dimvars = records.data();
    generator.InitData();
    int32_t next = 35659;
    for (int i = 0; i < MakeDimensions::kVariableCount; ++i) {
        SCOPED_TRACE(order[i]);
        EXPECT_EQ(records[i].name, order[i]);
        // The first sixty records carry consecutive ids except DIMLDRBLK at index 27, which is
        // skipped without using up a number.
        if (i < 60 && i != 27) {
            EXPECT_EQ(records[i].varId, next++);
        }
    }
    // Fifty-nine records take part in the run, so it ends at 35659 + 59 - 1 = 35717. This catches
    // a loop that skipped too much.
    EXPECT_EQ(next - 1, 35717);
    EXPECT_EQ(records[27].varId, 50210);
    // The last nine records have ids out of sequence. Together with the 50210 of DIMLDRBLK they
    // fill 50205 to 50214 with no gap and no duplicate.
    const int32_t later[] = { 50209, 50211, 50206, 50214, 50207, 50205, 50208, 50212, 50213 };
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(records[60 + i].varId, later[i]) << order[60 + i];
    // As many codes as records means that no two variables share a code; a shared one would leave
    // the map smaller than 69.
    EXPECT_EQ(generator.varsByCode.size(), 69u);
    // var takes a group code and not a position: code 5 finds DIMBLK, while records[5] is
    // DIMALTTZ.
    EXPECT_EQ(generator.var(5)->name, "DIMBLK");
    EXPECT_EQ(generator.var(341)->name, "DIMLDRBLK");
    EXPECT_EQ(generator.var(40)->valueType, 5001);
    EXPECT_EQ(generator.var(176)->valueType, 5003);
    EXPECT_EQ(generator.var(340)->valueType, 5005);
    EXPECT_EQ(generator.var(61)->name, "DIMASO");
    // InitData also creates eparlink and gives it starting values. A generator that has not run it
    // holds a null pointer there.
    EXPECT_EQ(generator.eparlink->textHeight, 1.0);
    EXPECT_EQ(generator.eparlink->lineWeight, -1);
    EXPECT_EQ(generator.layerName, "0");
}

TEST_F(MakeDimensionsTest, FitAndUnitAreDerived)
{
    // A tmove of 1 gives 4 and a tmove of 2 gives 5, whatever the atfit beside it here. With 0 or
    // 3 the atfit value passes through, as in (2, 0) giving 2.
    const struct {
        int atfit, tmove, fit;
    } fits[] = { { 3, 1, 4 }, { 0, 2, 5 }, { 2, 0, 2 }, { 3, 3, 3 } };
    for (const auto& f : fits)
        EXPECT_EQ(MakeDimensions::makeDimfit(f.atfit, f.tmove), f.fit) << f.atfit << " " << f.tmove;
    // A frac of 2 turns unit 4 into 6 and unit 5 into 7, the unstacked forms. Unit 6 becomes 8,
    // while 2 and 7 stay as they are even with a frac of 2.
    const struct {
        int lunit, frac, unit;
    } units[] = { { 4, 2, 6 }, { 4, 0, 4 }, { 5, 2, 7 }, { 6, 0, 8 }, { 2, 2, 2 }, { 7, 2, 7 } };
    for (const auto& u : units)
        EXPECT_EQ(MakeDimensions::makeDimunit(u.lunit, u.frac), u.unit) << u.lunit << " " << u.frac;
}

TEST_F(MakeDimensionsTest, TheStyleUnderTheOverrides)
{
    // The block has to exist before its handle is taken, since the overrides name an arrow by
    // handle and the record is expected to hold the block's name.
    const TbDbObjectId dot = addBlock("_DOT");
    {
        // The inner scope closes the style again before the cases read it. Left open for write, it
        // could not be opened by the generator.
        TbDbObjectPointer<TbDbDimStyleTableRecord> style(db->dimstyle(), TbDb::kForWrite);
        style->setDimblk("_CLOSED");
        style->setDimasz(0.75);
        // Together with the style's arrow fit this is what DIMFIT is derived from: a tmove of 1
        // gives the 4 expected without overrides.
        style->setDimtmove(1);
        style->setDimpost("<>");
        style->setDimtad(3);
    }
    const std::string dotHandle = handleOf(dot);
    const std::string styleHandle = handleOf(db->textstyle());
    // A well-formed handle that is meant to match no object. The case using it expects the style's
    // arrow to stay in force.
    const std::string nothing = "FFFFF";
    // Each case pairs one override with the value it should leave. Zero is treated by variable: a
    // DIMSCALE of 0.0 becomes 1.0, while a DIMASZ of 0.0 is kept as a real override of the style's
    // 0.75. The "dstyle" spelling shows that the section name is matched without regard to case.
    const struct {
        const char* name;
        // A function and not a ready chain, because setOverrides releases what it gets. Null
        // stands for a dimension with no extended data.
        std::function<resbuf*()> overrides;
        std::function<void(const std::vector<cmd_dimvars>&)> expect;
    } cases[] = {
        { "no overrides", [] { return nullptr; },
            [](const auto& r) {
                EXPECT_EQ(byName(r, "DIMASZ").realValue, 0.75);
                EXPECT_EQ(byName(r, "DIMFIT").intValue, 4);
                EXPECT_EQ(byName(r, "DIMBLK").stringValue, "_CLOSED");
                EXPECT_EQ(byName(r, "DIMPOST").stringValue, "<>");
            } },
        { "(40, 0.0)", [] { return Kv::tbutBuildList(1001, "ACAD", 1000, "DSTYLE", 1002, "{", 1070, 40, 1040, 0.0, 1002, "}", 0); },
            [](const auto& r) { EXPECT_EQ(byName(r, "DIMSCALE").realValue, 1.0); } },
        { "(40, 2.5)", [] { return Kv::tbutBuildList(1001, "ACAD", 1000, "dstyle", 1002, "{", 1070, 40, 1040, 2.5, 1002, "}", 0); },
            [](const auto& r) { EXPECT_EQ(byName(r, "DIMSCALE").realValue, 2.5); } },
        { "(41, 0.0)", [] { return Kv::tbutBuildList(1001, "ACAD", 1000, "DSTYLE", 1002, "{", 1070, 41, 1040, 0.0, 1002, "}", 0); },
            [](const auto& r) { EXPECT_EQ(byName(r, "DIMASZ").realValue, 0.0); } },
        { "(41, an integer)", [] { return Kv::tbutBuildList(1001, "ACAD", 1000, "DSTYLE", 1002, "{", 1070, 41, 1070, 2, 1002, "}", 0); },
            [](const auto& r) { EXPECT_EQ(byName(r, "DIMASZ").realValue, 0.75) << "the mismatched pair is skipped"; } },
        { "(3, mm)", [] { return Kv::tbutBuildList(1001, "ACAD", 1000, "DSTYLE", 1002, "{", 1070, 3, 1000, "mm", 1002, "}", 0); },
            [](const auto& r) { EXPECT_EQ(byName(r, "DIMPOST").stringValue, "<>"); } },
        { "(342, _DOT)", [&] { return Kv::tbutBuildList(1001, "ACAD", 1000, "DSTYLE", 1002, "{", 1070, 342, 1005, dotHandle.c_str(), 1002, "}", 0); },
            [](const auto& r) { EXPECT_EQ(byName(r, "DIMBLK").stringValue, "_DOT"); } },
        { "(342, no block)", [&] { return Kv::tbutBuildList(1001, "ACAD", 1000, "DSTYLE", 1002, "{", 1070, 342, 1005, nothing.c_str(), 1002, "}", 0); },
            [](const auto& r) { EXPECT_EQ(byName(r, "DIMBLK").stringValue, "_CLOSED"); } },
        { "(340, handle)", [&] { return Kv::tbutBuildList(1001, "ACAD", 1000, "DSTYLE", 1002, "{", 1070, 340, 1005, styleHandle.c_str(), 1002, "}", 0); },
            [&](const auto& r) {
                // An override by handle fills both forms of the record: the object id and the name
                // looked up from it.
                EXPECT_EQ(byName(r, "DIMTXSTY").objectId, db->textstyle());
                EXPECT_EQ(byName(r, "DIMTXSTY").stringValue, "Standard");
            } },
        { "(279, 0) derives the fit again", [] { return Kv::tbutBuildList(1001, "ACAD", 1000, "DSTYLE", 1002, "{", 1070, 279, 1070, 0, 1002, "}", 0); },
            [](const auto& r) { EXPECT_EQ(byName(r, "DIMFIT").intValue, 3); } },
    };
    // The last case overrides only DIMTMOVE, under code 279, but checks DIMFIT. The style alone
    // gives 4, and the override to 0 lets the arrow fit of 3 through, so the fit must be worked
    // out after the overrides are read.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TbDbRotatedDimension dimension;
        dimension.setDimensionStyle(db->dimstyle());
        if (resbuf* chain = c.overrides())
            setOverrides(dimension, chain);
        // The temporary vector lives until expect returns, so the references that byName hands out
        // inside it stay valid.
        c.expect(recordsFor(dimension));
    }

    // A fixed record takes no override; a pending arrow name wins over the override.
    TbDbRotatedDimension fixedTad;
    fixedTad.setDimensionStyle(db->dimstyle());
    setOverrides(fixedTad,
        Kv::tbutBuildList(1001, "ACAD", 1000, "DSTYLE", 1002, "{", 1070, 77, 1070, 1, 1070, 343, 1005, dotHandle.c_str(),
            1002, "}", 0));
    fixedTad.setDimblk1("_OPEN");
    // Index 41 is DIMTAD. Marking it fixed shuts out the override of 1 under code 77, but the
    // style's 3 still reaches the record.
    const std::vector<cmd_dimvars> fixed = recordsFor(fixedTad, [](cmd_dimvars* records) { records[41].fixed = true; });
    EXPECT_EQ(byName(fixed, "DIMTAD").intValue, 3);
    EXPECT_EQ(byName(fixed, "DIMBLK1").stringValue, "_OPEN");

    // A style that is no dimension style leaves every record zero.
    TbDbRotatedDimension strange;
    // A text style id is a valid, non-null object of the wrong class, so this tests the class
    // check and not the handling of a null id.
    strange.setDimensionStyle(db->textstyle());
    const std::vector<cmd_dimvars> zero = recordsFor(strange);
    for (const cmd_dimvars& record : zero) {
        EXPECT_EQ(record.realValue, 0.0) << record.name;
        EXPECT_EQ(record.intValue, 0) << record.name;
        EXPECT_EQ(record.stringValue, "") << record.name;
    }
}

TEST_F(MakeDimensionsTest, DefiningPointsOfEveryKind)
{
    const TbGePoint3d p1(1, 0, 0), p2(5, 0, 0), p3(3, 2, 0), p4(0, 4, 0), p5(2, 2, 0);
    TbDbRotatedDimension rotated(0.2, p1, p2, p3, nullptr, TbDbObjectId());
    rotated.setHorizontalRotation(0.5);
    TbDbAlignedDimension aligned(p1, p2, p3, nullptr, TbDbObjectId());
    aligned.useSetTextPosition();
    TbDb2LineAngularDimension twoLine(p1, p2, p3, p4, p5, nullptr, TbDbObjectId());
    TbDbDiametricDimension diametric(p1, p2, 1.0, nullptr, TbDbObjectId());
    TbDbRadialDimension radial(p1, p2, 1.0, nullptr, TbDbObjectId());
    TbDb3PointAngularDimension threePoint(p1, p2, p3, p4, nullptr, TbDbObjectId());
    TbDbOrdinateDimension alongY(false, p2, p3, nullptr, TbDbObjectId());
    TbDbOrdinateDimension alongX(true, p2, p3, nullptr, TbDbObjectId());
    // The flags are the kind plus 32, with 128 added for a text placed by the user and 64 for an
    // ordinate along X. That last dimension also reports the 64 in its kind: 6 + 64 = 70.
    const struct {
        TbDbDimension* dimension;
        short kind;
        int flags;
        TbGePoint3d defPoint;
    } kinds[] = {
        { &rotated, 0, 32, p3 },
        { &aligned, 1, 33 + 128, p3 },
        { &twoLine, 2, 34, p4 },
        { &diametric, 3, 35, p2 },
        { &radial, 4, 36, p1 },
        { &threePoint, 5, 37, p4 },
        { &alongY, 6, 38, TbGePoint3d(0, 0, 0) },
        { &alongX, 70, 38 + 64, TbGePoint3d(0, 0, 0) },
    };
    MakeDimensions generator(1);
    std::vector<cmd_dimvars> records(MakeDimensions::kVariableCount);
    generator.dimvars = records.data();
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        // A fresh start for each kind keeps points written for the previous dimension from passing
        // as results of this one.
        generator.InitData();
        // No kind has the value -1, so a read that forgot to set the output would show.
        short kind = -1;
        ASSERT_EQ(generator.ReadDimData(k.dimension, generator.eparlink.get(), records.data(), 1, kind),
            MakeDimensions::kSuccess);
        EXPECT_EQ(kind, k.kind);
        EXPECT_EQ(generator.eparlink->dimTypeFlags, k.flags);
        EXPECT_EQ(generator.eparlink->defPoint, k.defPoint);
    }
    generator.InitData();
    short kind = 0;
    ASSERT_EQ(generator.ReadDimData(&rotated, generator.eparlink.get(), records.data(), 1, kind), MakeDimensions::kSuccess);
    // The rotation is the dimension's angle plus its horizontal rotation, 0.2 + 0.5 = 0.7, taken
    // down by one full turn to about -5.583.
    EXPECT_DOUBLE_EQ(generator.eparlink->rotation, 0.7 - 2 * M_PI);
    EXPECT_EQ(generator.eparlink->extLine1Point, p1);
    generator.InitData();
    ASSERT_EQ(generator.ReadDimData(&twoLine, generator.eparlink.get(), records.data(), 1, kind), MakeDimensions::kSuccess);
    // The second line runs from p3 to p4. Its start lands in chordPoint, and its end is stored
    // twice, as line2End and as the defining point checked above.
    EXPECT_EQ(generator.eparlink->chordPoint, p3);
    EXPECT_EQ(generator.eparlink->arcPoint, p5);
    EXPECT_EQ(generator.eparlink->line2End, p4);

    // Read in mode 0, a diametric dimension keeps its extension points at the origin.
    generator.InitData();
    ASSERT_EQ(generator.ReadDimData(&diametric, generator.eparlink.get(), records.data(), 0, kind), MakeDimensions::kSuccess);
    EXPECT_EQ(generator.eparlink->extLine1Point, TbGePoint3d(0, 0, 0));
    EXPECT_EQ(generator.eparlink->extLine2Point, TbGePoint3d(0, 0, 0));
    // Half the distance between the two chord points: p1 and p2 lie 4 apart, so the radius is 2.
    EXPECT_EQ(generator.eparlink->radius, 2.0);
    EXPECT_EQ(generator.eparlink->chordPoint, p1);

    // An arc-length dimension is not read and gets no content.
    TbDbArcDimension arc(p1, p2, p3, p4, nullptr, TbDbObjectId());
    // A value that no kind uses. It must survive the call, because a refused dimension leaves the
    // output alone.
    kind = 9;
    generator.InitData();
    EXPECT_EQ(generator.ReadDimData(&arc, generator.eparlink.get(), records.data(), 1, kind), MakeDimensions::kFailure);
    EXPECT_EQ(kind, 9);
    MakeDimensions entry(1);
    TbDbObjectId block = addBlock("*U7");
    // The caller gets its own block back and the result counts as a success. The null eparlink and
    // the empty map show that Do returned before InitData ran.
    EXPECT_EQ(entry.Do(block, db.get(), &arc), block);
    EXPECT_EQ(entry.LastResult(), MakeDimensions::kSuccess);
    EXPECT_EQ(entry.eparlink, nullptr);
    EXPECT_TRUE(entry.varsByCode.empty());
}

TEST_F(MakeDimensionsTest, ARepeatedGenerationGivesTheSameResult)
{
    TbDbRotatedDimension rotated(0.0, TbGePoint3d(0, 0, 0), TbGePoint3d(4, 0, 0), TbGePoint3d(2, 1, 0), nullptr,
        db->dimstyle());
    // One generator serves all the runs below, so state left behind by an earlier run would show
    // in a later one.
    MakeDimensions generator(1);
    const TbDbObjectId block = addBlock("*U8");
    // GoogleTest allows one stderr capture at a time, so each capture must be fetched before the
    // next begins.
    testing::internal::CaptureStderr();
    generator.Do(block, db.get(), &rotated);
    const int first = generator.LastResult();
    generator.Do(block, db.get(), &rotated);
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(generator.LastResult(), first);
    EXPECT_EQ(first, MakeDimensions::kSuccess);
    EXPECT_EQ(report.find("dimension generation failed"), std::string::npos);
    // Generating the block must not move the dimension's own points.
    EXPECT_EQ(rotated.dimLinePoint(), TbGePoint3d(2, 1, 0));

    // A failed generation is reported each time.
    TbDb2LineAngularDimension angular(TbGePoint3d(0, 0, 0), TbGePoint3d(10, 0, 0), TbGePoint3d(0, 1, 0),
        TbGePoint3d(10, 1, 0), TbGePoint3d(5, 5, 0), nullptr, db->dimstyle());
    testing::internal::CaptureStderr();
    // The two lines are parallel, at y = 0 and y = 1, so they have no crossing point to measure an
    // angle about. The generator succeeded just before, so a stale LastResult would be caught too.
    generator.Do(block, db.get(), &angular);
    EXPECT_NE(generator.LastResult(), MakeDimensions::kSuccess);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("dimension generation failed"), std::string::npos);
}

TEST_F(MakeDimensionsTest, HelpersOfTheGenerator)
{
    const TbDbObjectId block = addBlock("*UKV7");
    EXPECT_EQ(MakeDimensions::GetBlockNameFromId(block), "*UKV7");
    // An id of another class and a null id both give an empty name instead of an error.
    EXPECT_EQ(MakeDimensions::GetBlockNameFromId(db->textstyle()), "");
    EXPECT_EQ(MakeDimensions::GetBlockNameFromId(TbDbObjectId()), "");
    EXPECT_EQ(MakeDimensions::GetBlockNameFromHandle(KvStringA(handleOf(block)), db.get()), "*UKV7");
    EXPECT_EQ(MakeDimensions::GetBlockNameFromHandle(KvStringA(handleOf(block)), nullptr), "");
    EXPECT_EQ(MakeDimensions::GetTextStyleNameFromId(db->textstyle()), "Standard");
    // Style names are compared without regard to case: "standard" finds "Standard".
    EXPECT_TRUE(MakeDimensions::IsValidTextStyleName("standard", db.get()));
    EXPECT_FALSE(MakeDimensions::IsValidTextStyleName("missing", db.get()));
    EXPECT_FALSE(MakeDimensions::IsValidTextStyleName("", db.get()));

    double origin[3] = { 1, 2, 3 };
    // The new block comes back open, so the caller has to close it. Its number follows the highest
    // one present: *UKV7 exists, so this is *UKV8.
    TbDbBlockTableRecord* made = MakeDimensions::CreateAnonymityBlock(origin, db.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getRecordImp()->name(), "*UKV8");
    made->close();
    EXPECT_EQ(MakeDimensions::CreateAnonymityBlock(origin, nullptr), nullptr);

    resbuf from {}, wcs {}, ucs {};
    const double normal[3] = { 0, 0, 1 };
    // Fills three result buffers: two short ones holding 0 and 1 for the coordinate systems, and a
    // point holding the normal.
    MakeDimensions::cmd_initialrbcs(&from, &wcs, &ucs, normal);
    EXPECT_EQ(wcs.restype, 5003);
    EXPECT_EQ(wcs.value.rint, 0);
    EXPECT_EQ(ucs.value.rint, 1);
    EXPECT_EQ(from.restype, 5009);
    EXPECT_EQ(from.value.rpoint[2], 1.0);

    // Both overloads must leave the caller's value alone when the variable is unknown, so a
    // default set beforehand stays in force.
    int value = 7;
    short small = 7;
    EXPECT_FALSE(MakeDimensions::GetSysVarInt("NO_SUCH_VARIABLE", value));
    EXPECT_FALSE(MakeDimensions::GetSysVarInt("NO_SUCH_VARIABLE", small));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(small, 7);

    std::vector<cmd_dimvars> records(MakeDimensions::kVariableCount);
    records[33].realValue = 2.0; // DIMSCALE
    records[55].realValue = 0.5; // DIMTXT
    records[43].realValue = 3.0; // DIMTFAC
    // With 0.0 as the first argument the result is DIMTFAC itself, 3.0. With 0.25 the same records
    // give 1.5.
    EXPECT_EQ(MakeDimensions::calculateDIMTFAC(0.0, records.data()), 3.0);
    EXPECT_EQ(MakeDimensions::calculateDIMTFAC(0.25, records.data()), 1.5);
}

} // namespace
