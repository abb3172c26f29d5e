/*
 * Sends dimensions from the kit database to the engine database and back, and compares what
 * returns with what was sent. A table of KindCase rows supplies, for each kind, a maker, the
 * expected engine class and a comparison of the fields peculiar to that kind; the fixture sets and
 * compares the fields shared by all dimensions. The same rows serve both the synthetic round trip
 * and the drawings of the corpus. Two smaller tests call a converter without the table conversions
 * and check which extended data is read. Tests that loop over cases rebuild the fixture each time,
 * so no case sees the databases of the one before.
 */
#include "ConversionRoadTestSupport.h"

#include "conversion/CreatorDimension.h"
#include "conversion/KvOdString.h"
#include "conversion/KvOptDimStyleTable.h"
#include "database/dimensions/TbDb2LineAngularDimension.h"
#include "database/dimensions/TbDb3PointAngularDimension.h"
#include "database/dimensions/TbDbAlignedDimension.h"
#include "database/dimensions/TbDbArcDimension.h"
#include "database/dimensions/TbDbDiametricDimension.h"
#include "database/dimensions/TbDbOrdinateDimension.h"
#include "database/dimensions/TbDbRadialDimension.h"
#include "database/dimensions/TbDbRadialDimensionLarge.h"
#include "database/dimensions/TbDbRotatedDimension.h"
#include "kit/db/OdDb2LineAngularDimension.h"
#include "kit/db/OdDb3PointAngularDimension.h"
#include "kit/db/OdDbAlignedDimension.h"
#include "kit/db/OdDbArcDimension.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbDiametricDimension.h"
#include "kit/db/OdDbDimStyleTable.h"
#include "kit/db/OdDbDimStyleTableRecord.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbOrdinateDimension.h"
#include "kit/db/OdDbRadialDimension.h"
#include "kit/db/OdDbRadialDimensionLarge.h"
#include "kit/db/OdDbRotatedDimension.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdResBuf.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace {

// The default z of 0.5 equals the elevation that setBase gives, so the points lie in the plane of
// the dimension.
OdGePoint3d pt(double x, double y, double z = 0.5)
{
    return OdGePoint3d(x, y, z);
}

// Equal within single precision, as the engine keeps scales, angles and lengths.
void expectNear(double actual, double expected, const char* what)
{
    // The margin is relative for large values and absolute near zero: an expected 1.5 allows
    // 2.5e-6, an expected 0 still allows 1e-6.
    EXPECT_NEAR(actual, expected, 1e-6 * (1.0 + std::fabs(expected))) << what;
}

void expectPoint(const OdGePoint3d& actual, const OdGePoint3d& expected, const char* what)
{
    // Much tighter than expectNear, so a point that passed through single precision would
    // generally fail here.
    EXPECT_TRUE(actual.isEqualTo(expected, OdGeTol(1e-9))) << what;
}

// Names as the tables compare them, without regard to case.
std::string upper(std::string text)
{
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char above 127 can have.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string symbolName(OdDbObjectId id)
{
    if (id.isNull())
        return "<none>";
    OdDbSymbolTableRecordPtr record = id.safeOpenObject(OdDb::kForRead, true);
    return upper(KvOdString(record->getName()));
}

// One kind: makes a kit dimension with distinctive kind values, and compares the kind values of
// a kit dimension with those of the first one.
struct KindCase {
    // Used as the trace label, so a failure names its row.
    const char* name;
    // A function rather than the descriptor itself, so that the engine class is asked for when a
    // row is checked and not when the table is built.
    const TbRxClass* (*engineClass)();
    // Returns a new dimension that belongs to no database yet; the round-trip test adds it to
    // model space itself.
    std::function<OdDbDimensionPtr()> make;
    // Takes the source first and the dimension that came back second, the opposite of
    // expectSameBase.
    std::function<void(const OdDbDimension&, const OdDbDimension&)> same;
};

// These three macros expect locals or parameters named a for the source and b for the result, and
// label a failure with the getter's name. POINT is for coordinates, NEAR for values that may lose
// precision on the way, EQUAL for values that must return exactly.
#define POINT(NAME) expectPoint(b.NAME(), a.NAME(), #NAME)
#define NEAR(NAME) expectNear(b.NAME(), a.NAME(), #NAME)
#define EQUAL(NAME) EXPECT_EQ(b.NAME(), a.NAME()) << #NAME

// The cast is unchecked, so callers must first make sure that both dimensions have the row's
// class; the tests do so by comparing isA() before calling same.
template <class Kit> const Kit& as(const OdDbDimension& dimension)
{
    return static_cast<const Kit&>(dimension);
}

// This and the eight functions after it give the table plain function pointers, which the field
// engineClass needs.
const TbRxClass* rotatedClass()
{
    return TbDbRotatedDimension::desc();
}
const TbRxClass* alignedClass()
{
    return TbDbAlignedDimension::desc();
}
const TbRxClass* threePointClass()
{
    return TbDb3PointAngularDimension::desc();
}
const TbRxClass* twoLineClass()
{
    return TbDb2LineAngularDimension::desc();
}
const TbRxClass* diametricClass()
{
    return TbDbDiametricDimension::desc();
}
const TbRxClass* radialClass()
{
    return TbDbRadialDimension::desc();
}
const TbRxClass* ordinateClass()
{
    return TbDbOrdinateDimension::desc();
}
const TbRxClass* largeClass()
{
    return TbDbRadialDimensionLarge::desc();
}
const TbRxClass* arcClass()
{
    return TbDbArcDimension::desc();
}

// Builds the table anew on each call. The field values within a row mostly differ from one
// another, so that two fields exchanged by a converter would be noticed.
std::vector<KindCase> kindCases()
{
    return {
        { "aligned", &alignedClass,
            [] {
                OdDbAlignedDimensionPtr d = OdDbAlignedDimension::createObject();
                d->setXLine1Point(pt(1, 2));
                d->setXLine2Point(pt(7, 3));
                d->setDimLinePoint(pt(7, 9));
                d->setOblique(0.3);
                return OdDbDimensionPtr(d);
            },
            [](const OdDbDimension& x, const OdDbDimension& y) {
                const auto& a = as<OdDbAlignedDimension>(x);
                const auto& b = as<OdDbAlignedDimension>(y);
                POINT(xLine1Point);
                POINT(xLine2Point);
                POINT(dimLinePoint);
                // Compared exactly, unlike the leader lengths below: the 0.3 set above must come
                // back as the same double.
                EQUAL(oblique);
            } },
        { "rotated", &rotatedClass,
            [] {
                OdDbRotatedDimensionPtr d = OdDbRotatedDimension::createObject();
                d->setXLine1Point(pt(1, 2));
                d->setXLine2Point(pt(7, 3));
                d->setDimLinePoint(pt(7, 9));
                d->setRotation(0.7);
                d->setOblique(0.2);
                return OdDbDimensionPtr(d);
            },
            [](const OdDbDimension& x, const OdDbDimension& y) {
                const auto& a = as<OdDbRotatedDimension>(x);
                const auto& b = as<OdDbRotatedDimension>(y);
                POINT(xLine1Point);
                POINT(xLine2Point);
                POINT(dimLinePoint);
                // Rotation 0.7 and oblique 0.2 are distinct on purpose, as both are angles and an
                // exchange would otherwise pass unseen.
                EQUAL(rotation);
                EQUAL(oblique);
            } },
        { "three-point angular", &threePointClass,
            [] {
                OdDb3PointAngularDimensionPtr d = OdDb3PointAngularDimension::createObject();
                d->setCenterPoint(pt(0, 0));
                d->setXLine1Point(pt(5, 0));
                d->setXLine2Point(pt(0, 5));
                d->setArcPoint(pt(3, 3));
                return OdDbDimensionPtr(d);
            },
            [](const OdDbDimension& x, const OdDbDimension& y) {
                const auto& a = as<OdDb3PointAngularDimension>(x);
                const auto& b = as<OdDb3PointAngularDimension>(y);
                POINT(centerPoint);
                POINT(xLine1Point);
                POINT(xLine2Point);
                POINT(arcPoint);
            } },
        { "two-line angular", &twoLineClass,
            [] {
                OdDb2LineAngularDimensionPtr d = OdDb2LineAngularDimension::createObject();
                d->setXLine1Start(pt(0, 0));
                // The four line ends all differ, so a start taken for an end, or the first line
                // for the second, fails the comparison.
                d->setXLine1End(pt(5, 1));
                d->setXLine2Start(pt(0, 1));
                d->setXLine2End(pt(2, 6));
                d->setArcPoint(pt(4, 4));
                return OdDbDimensionPtr(d);
            },
            [](const OdDbDimension& x, const OdDbDimension& y) {
                const auto& a = as<OdDb2LineAngularDimension>(x);
                const auto& b = as<OdDb2LineAngularDimension>(y);
                POINT(xLine1Start);
                POINT(xLine1End);
                POINT(xLine2Start);
                POINT(xLine2End);
                POINT(arcPoint);
            } },
        { "diametric", &diametricClass,
            [] {
                OdDbDiametricDimensionPtr d = OdDbDiametricDimension::createObject();
                d->setChordPoint(pt(3, 0));
                // Lies opposite the chord point, at x = -3 against 3, so exchanging the two ends
                // of the diameter changes both results.
                d->setFarChordPoint(pt(-3, 0));
                d->setLeaderLength(1.5);
                return OdDbDimensionPtr(d);
            },
            [](const OdDbDimension& x, const OdDbDimension& y) {
                const auto& a = as<OdDbDiametricDimension>(x);
                const auto& b = as<OdDbDiametricDimension>(y);
                POINT(chordPoint);
                POINT(farChordPoint);
                NEAR(leaderLength);
            } },
        { "radial", &radialClass,
            [] {
                OdDbRadialDimensionPtr d = OdDbRadialDimension::createObject();
                d->setCenter(pt(1, 1));
                d->setChordPoint(pt(4, 5));
                d->setLeaderLength(0.1);
                return OdDbDimensionPtr(d);
            },
            [](const OdDbDimension& x, const OdDbDimension& y) {
                const auto& a = as<OdDbRadialDimension>(x);
                const auto& b = as<OdDbRadialDimension>(y);
                POINT(center);
                POINT(chordPoint);
                // The value 0.1 has no exact binary form, so its float and double versions differ
                // by about 1.5e-9; that is well inside the margin but would fail an exact
                // comparison.
                NEAR(leaderLength);
            } },
        { "ordinate on X", &ordinateClass,
            [] {
                OdDbOrdinateDimensionPtr d = OdDbOrdinateDimension::createObject();
                d->setOrigin(pt(0, 0));
                d->setDefiningPoint(pt(3, 4));
                d->setLeaderEndPoint(pt(3, 8));
                // The axis is a choice between two, so both getters are compared, here and in the
                // next row, to catch a flag that is dropped or inverted.
                d->useXAxis();
                return OdDbDimensionPtr(d);
            },
            [](const OdDbDimension& x, const OdDbDimension& y) {
                const auto& a = as<OdDbOrdinateDimension>(x);
                const auto& b = as<OdDbOrdinateDimension>(y);
                POINT(origin);
                POINT(definingPoint);
                POINT(leaderEndPoint);
                EQUAL(isUsingXAxis);
                EQUAL(isUsingYAxis);
            } },
        { "ordinate on Y", &ordinateClass,
            [] {
                // No origin is set in this row, and accordingly none is compared; the row exists
                // for the Y axis flag.
                OdDbOrdinateDimensionPtr d = OdDbOrdinateDimension::createObject();
                d->setDefiningPoint(pt(3, 4));
                d->setLeaderEndPoint(pt(8, 4));
                d->useYAxis();
                return OdDbDimensionPtr(d);
            },
            [](const OdDbDimension& x, const OdDbDimension& y) {
                const auto& a = as<OdDbOrdinateDimension>(x);
                const auto& b = as<OdDbOrdinateDimension>(y);
                POINT(definingPoint);
                POINT(leaderEndPoint);
                EQUAL(isUsingXAxis);
                EQUAL(isUsingYAxis);
            } },
        { "jogged radial", &largeClass,
            [] {
                OdDbRadialDimensionLargePtr d = OdDbRadialDimensionLarge::desc()->create();
                d->setCenter(pt(0, 0));
                d->setChordPoint(pt(10, 0));
                // Differs from the true centre at (0, 0), so a converter that wrote one centre
                // into both fields would be caught.
                d->setOverrideCenter(pt(4, 4));
                d->setJogPoint(pt(6, 3));
                d->setJogAngle(0.8);
                return OdDbDimensionPtr(d);
            },
            [](const OdDbDimension& x, const OdDbDimension& y) {
                const auto& a = as<OdDbRadialDimensionLarge>(x);
                const auto& b = as<OdDbRadialDimensionLarge>(y);
                POINT(center);
                POINT(chordPoint);
                POINT(overrideCenter);
                POINT(jogPoint);
                NEAR(jogAngle);
            } },
        { "arc length", &arcClass,
            [] {
                OdDbArcDimensionPtr d = OdDbArcDimension::desc()->create();
                d->setCenterPoint(pt(0, 0));
                d->setXLine1Point(pt(5, 0));
                d->setXLine2Point(pt(0, 5));
                d->setArcPoint(pt(4, 4));
                // The partial flag goes with the start and end parameters and the leader flag with
                // the two leader points; both are switched on so that the dependent values carry
                // meaning.
                d->setIsPartial(true);
                d->setArcStartParam(0.1);
                d->setArcEndParam(1.3);
                d->setHasLeader(true);
                // Shares its position with the arc point, so it is the second leader point, at (6,
                // 7), that tells leader data from arc data.
                d->setLeader1Point(pt(4, 4));
                d->setLeader2Point(pt(6, 7));
                d->setArcSymbolType(1);
                return OdDbDimensionPtr(d);
            },
            [](const OdDbDimension& x, const OdDbDimension& y) {
                const auto& a = as<OdDbArcDimension>(x);
                const auto& b = as<OdDbArcDimension>(y);
                POINT(centerPoint);
                POINT(xLine1Point);
                POINT(xLine2Point);
                POINT(arcPoint);
                EQUAL(isPartial);
                NEAR(arcStartParam);
                NEAR(arcEndParam);
                EQUAL(hasLeader);
                POINT(leader1Point);
                POINT(leader2Point);
                EQUAL(arcSymbolType);
            } },
    };
}

// Adds to the round-trip fixture a block and a style for dimensions to refer to. The two ids stay
// null until addKitBlockAndStyle is called, and setBase hands on whatever they hold.
class CreatorDimensionTest : public ConversionRoadTest {
protected:
    // A kit anonymous dimension block holding one line, and a kit dimension style.
    void addKitBlockAndStyle()
    {
        OdDbBlockTablePtr blocks = odDatabase->getBlockTableId().safeOpenObject(OdDb::kForWrite);
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(L"*D");
        // The record joins the table before the line is appended, so the line goes into a block
        // that already belongs to the database.
        kitBlock = blocks->add(block);
        OdDbLinePtr line = OdDbLine::createObject();
        line->setDatabaseDefaults(odDatabase);
        block->appendOdDbEntity(line);

        OdDbDimStyleTablePtr styles = odDatabase->getDimStyleTableId().safeOpenObject(OdDb::kForWrite);
        OdDbDimStyleTableRecordPtr style = OdDbDimStyleTableRecord::createObject();
        style->setName(L"DS");
        kitStyle = styles->add(style);
    }

    // The base fields: userPlaced moves the text off its default position; the override is given.
    void setBase(OdDbDimension& d, bool userPlaced, const wchar_t* overrideText) const
    {
        // References to the block and style made by addKitBlockAndStyle, which must therefore run
        // before this.
        d.setDimBlockId(kitBlock);
        d.setElevation(0.5);
        d.setDimBlockPosition(pt(2, 3));
        d.setDimBlockRotation(0.25);
        // The factors differ so that y and z returning exchanged, as 4 and 3 instead of 3 and 4,
        // would fail.
        d.setDimBlockScale(OdGeScale3d(2, 3, 4));
        // The flag is chosen after the position is stored, so the state asked for by the caller is
        // the one that holds at the end.
        d.setTextPosition(pt(5, 6));
        if (userPlaced)
            d.useSetTextPosition();
        else
            d.useDefaultTextPosition();
        d.setDimensionText(overrideText);
        d.setTextRotation(0.4);
        d.setDimensionStyle(kitStyle);
        d.setTextAttachment(OdDbMText::kTopRight);
        d.setTextLineSpacingStyle(OdDb::kExactly);
        d.setTextLineSpacingFactor(1.25);
        d.setHorizontalRotation(0.1);
    }

    // The result comes first and the source second; the names b and a must stay as they are
    // because the macros refer to them.
    void expectSameBase(const OdDbDimension& b, const OdDbDimension& a) const
    {
        // The block is checked for presence alone, whereas the style is checked by name.
        EXPECT_FALSE(b.dimBlockId().isNull()) << "the dimension keeps a block";
        EXPECT_EQ(symbolName(b.dimensionStyle()), "DS");
        POINT(dimBlockPosition);
        NEAR(dimBlockRotation);
        expectNear(b.dimBlockScale().sy, a.dimBlockScale().sy, "dimBlockScale");
        expectNear(b.dimBlockScale().sz, a.dimBlockScale().sz, "dimBlockScale");
        POINT(textPosition);
        EQUAL(isUsingDefaultTextPosition);
        NEAR(elevation);
        EQUAL(dimensionText);
        NEAR(textRotation);
        EQUAL(textAttachment);
        EQUAL(textLineSpacingStyle);
        NEAR(textLineSpacingFactor);
        NEAR(horizontalRotation);
    }

    OdDbObjectId kitBlock;
    OdDbObjectId kitStyle;
};

} // namespace

TEST_F(CreatorDimensionTest, EveryKindRoundTripsItsKindAndBaseFields)
{
    int row = 0;
    for (const KindCase& kind : kindCases()) {
        SCOPED_TRACE(kind.name);
        // Replaces both databases for this row. The framework has already called SetUp once and
        // will call TearDown once more at the end, so calling them in this order keeps the pairs
        // balanced.
        TearDown();
        SetUp();
        addKitBlockAndStyle();
        // Rows alternate a user-placed text with an override holding the measurement placeholder
        // and a text at its default position with no override.
        const bool userPlaced = row++ % 2 == 0;
        OdDbDimensionPtr kit = kind.make();
        addToKitModelSpace(kit);
        setBase(*kit, userPlaced, userPlaced ? L"<> mm" : L"");
        // Read after the dimension has joined model space, since an object outside a database has
        // no handle to compare.
        const OdDbHandle handle = kit->getDbHandle();

        ASSERT_TRUE(read());
        const std::vector<TbDbObjectId> ids = engineModelSpace();
        // One entity is expected: the line made by the fixture lives in the dimension block and
        // not in model space.
        ASSERT_EQ(ids.size(), 1u);
        {
            // The inner scope ends this access to the engine object before the database is written
            // back.
            EngineObject<TbDbDimension> own(ids[0]);
            ASSERT_NE(own.get(), nullptr);
            EXPECT_EQ(own->isA(), kind.engineClass());
            EXPECT_EQ(handleOf(own.get()), OdUInt64(handle));
            EXPECT_FALSE(own->dimBlockId().isNull());
            EXPECT_FALSE(own->dimensionStyle().isNull());
            // Together with the override text below, this proves that the engine object itself is
            // right, and not merely that two errors cancelled out over the round trip.
            EXPECT_EQ(own->isUsingDefaultTextPosition(), !userPlaced);
            EXPECT_STREQ(own->dimensionText(), userPlaced ? "<> mm" : "");
        }

        const std::vector<OdDbEntityPtr> written
            = writeBack([](KvOptDatabase& context) { EXPECT_TRUE(KvOptDimStyleTable(&context).Tb2Od()); });
        ASSERT_EQ(written.size(), 1u);
        // Fatal on a mismatch because the casts below and in the row's comparison rely on the
        // class.
        ASSERT_EQ(written[0]->isA(), kit->isA());
        const auto& back = static_cast<const OdDbDimension&>(*written[0]);
        EXPECT_EQ(back.getDbHandle(), handle);
        expectSameBase(back, *kit);
        kind.same(*kit, back);
        // A non-null block id alone would also be satisfied by an empty block, so the content is
        // looked at as well.
        OdDbBlockTableRecordPtr block = back.dimBlockId().safeOpenObject();
        EXPECT_FALSE(block->newIterator()->done()) << "the block came back with its line";
    }
}

TEST_F(CreatorDimensionTest, UnconvertedBlocksAndStylesGiveNullIds)
{
    // The block and style exist in the kit database, but no table conversion runs in this test, so
    // their ids have no engine counterpart to be mapped to.
    addKitBlockAndStyle();
    OdDbAlignedDimensionPtr kit = OdDbAlignedDimension::createObject();
    setBase(*kit, false, L"");
    KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
    KvOptBlockTableRecordEntity pass(&context);
    OdStaticRxObject<CreatorOdDbAlignedDimension> creator;
    creator.Init(&pass);
    TbDbEntity* own = creator.GetKvEntity(kit.get(), nullptr);
    // The pass is detached before the first fatal assertion, so an early return does not leave the
    // converter pointing at it.
    creator.Init(nullptr);
    ASSERT_NE(own, nullptr);
    auto* dimension = static_cast<TbDbDimension*>(own);
    // An unknown reference must become a null id and must not stop the conversion of the remaining
    // fields.
    EXPECT_TRUE(dimension->dimBlockId().isNull());
    EXPECT_TRUE(dimension->dimensionStyle().isNull());
    EXPECT_EQ(dimension->textPosition(), TbGePoint3d(5, 6, 0.5)) << "the other fields are read";
    // The entity was never added to the engine database, so the test still owns it.
    delete own;

    // A kit entity of another class is refused by the kind's converter.
    OdDbLinePtr line = OdDbLine::createObject();
    EXPECT_THROW(creator.GetKvEntity(line.get(), nullptr), OdError);
}

TEST_F(CreatorDimensionTest, TheOverridesOfTheDimensionAreReadWhateverTheFlags)
{
    // Runs once without and once with the flag for entity extended data; the dimension's own
    // overrides must arrive in both runs.
    for (const bool allExtendedData : { false, true }) {
        SCOPED_TRACE(allExtendedData);
        TearDown();
        SetUp();
        // An application name has to be registered in the drawing before extended data can be
        // filed under it.
        odDatabase->newRegApp(L"OTHER");
        OdDbRotatedDimensionPtr kit = OdDbRotatedDimension::createObject();
        addToKitModelSpace(kit);
        // Builds one chain with two groups: 1001 "ACAD" followed by 1000 "DSTYLE", then 1001
        // "OTHER" followed by 1070 with 7. Code 1001 opens a new application's group. The head
        // stays fixed for setXData while the tail moves along to the latest link.
        OdResBufPtr head = OdResBuf::newRb(1001);
        head->setString(L"ACAD");
        OdResBufPtr tail = head->setNext(OdResBuf::newRb(1000));
        tail->setString(L"DSTYLE");
        tail = tail->setNext(OdResBuf::newRb(1001));
        tail->setString(L"OTHER");
        tail = tail->setNext(OdResBuf::newRb(1070));
        tail->setInt16(7);
        kit->setXData(head);
        // Lets go of the test's pointer to the dimension before the conversion opens it for
        // reading.
        kit = nullptr;

        KvSetCallReadOpt reading;
        KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
        std::set<KvStringA> names;
        const int flags = Kcad::kReadContentStandard | (allExtendedData ? unsigned(Kcad::kReadEntityXData) : 0u);
        ASSERT_TRUE(context.Od2Tb(names, flags, nullptr));
        const std::vector<TbDbObjectId> ids = engineModelSpace();
        ASSERT_EQ(ids.size(), 1u);
        EngineObject<TbDbDimension> own(ids[0]);
        EXPECT_TRUE(own->isHaveExData("ACAD"));
        // The second group is the control: present with the flag and absent without it, which
        // shows that the flag really changes what is read.
        EXPECT_EQ(own->isHaveExData("OTHER"), allExtendedData);
    }
}

TEST_F(CreatorDimensionTest, EveryCorpusDimensionArrivesAndComesBack)
{
    const std::vector<std::filesystem::path> files = corpusDimensionFiles();
    // Skipping ends the test here, so the count at the bottom does not fail on a machine without
    // the drawings.
    if (files.empty())
        GTEST_SKIP() << "the shared drawings are absent";
    // The kind comparisons by kit class (the two ordinate rows compare alike).
    std::map<const OdRxClass*, KindCase> kinds;
    // The key is taken from a sample made for the purpose. A repeated key is ignored by emplace,
    // so of the two ordinate rows the X one stays, which also compares the origin.
    for (const KindCase& kind : kindCases())
        kinds.emplace(kind.make()->isA(), kind);
    size_t dimensions = 0;
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.string());
        // Done before the file is read, so the drawing replaces a fresh empty database; the early
        // continue statements below leave set-up and tear-down balanced.
        TearDown();
        SetUp();
        try {
            odDatabase = readDxfFile(file, &services());
        } catch (const OdError&) {
            continue; // damaged drawings are the reader's tests
        }
        // Every dimension of every block record, by handle.
        std::map<OdUInt64, OdDbDimensionPtr> sources;
        // Goes through the whole block table and not just model space, since dimensions can also
        // sit in layouts and in ordinary blocks. The map keeps the source dimensions at hand for
        // comparison after the write-back.
        OdDbSymbolTablePtr blocks = odDatabase->getBlockTableId().safeOpenObject();
        for (OdDbSymbolTableIteratorPtr it = blocks->newIterator(); !it->done(); it->step())
            for (const OdDbEntityPtr& entity : kitEntities(it->getRecordId()))
                if (entity->isKindOf(OdDbDimension::desc()))
                    sources.emplace(OdUInt64(entity->getDbHandle()), OdDbDimensionPtr(entity));
        if (sources.empty())
            continue;
        ASSERT_TRUE(read());
        for (const auto& [handle, kit] : sources) {
            SCOPED_TRACE(handle);
            // Stops on a dimension class the table has no row for, which would otherwise make the
            // at() calls below throw.
            ASSERT_EQ(kinds.count(kit->isA()), 1u);
            // The handle survives the conversion and is what links a kit dimension to its engine
            // counterpart.
            EngineObject<TbDbDimension> own(engineIdOf(handle));
            ASSERT_TRUE(own.isA());
            EXPECT_EQ(own->isA(), kinds.at(kit->isA()).engineClass());
            EngineObject<TbDbBlockTableRecord> block(own->dimBlockId());
            ASSERT_NE(block.get(), nullptr);
            KvStringA name;
            block->getName(name);
            // Compared in capitals on both sides, because symbolName has already raised the kit's
            // name.
            EXPECT_EQ(upper(name), symbolName(kit->dimBlockId()));
            EngineObject<TbDbSymbolTableRecord> style(own->dimensionStyle());
            ASSERT_NE(style.get(), nullptr);
            style->getName(name);
            EXPECT_EQ(upper(name), symbolName(kit->dimensionStyle()));
            // Counts a dimension after its engine-side checks, across all drawings.
            ++dimensions;
        }

        writeBack([](KvOptDatabase& context) { EXPECT_TRUE(KvOptDimStyleTable(&context).Tb2Od()); });
        for (const auto& [handle, kit] : sources) {
            SCOPED_TRACE(handle);
            // Looked up by handle in the database as it stands after the write-back, so the object
            // compared is the written one.
            const OdDbObjectId id = odDatabase->getOdDbObjectId(OdDbHandle(handle));
            ASSERT_FALSE(id.isNull());
            OdDbObjectPtr back = id.safeOpenObject();
            // Must precede the cast on the next line, which does no checking of its own.
            ASSERT_EQ(back->isA(), kit->isA());
            // Compares the fields of the kind alone; the shared fields are covered by the
            // synthetic round trip, whose values are known.
            kinds.at(kit->isA()).same(*kit, static_cast<const OdDbDimension&>(*back));
        }
    }
    // Damaged files and files without dimensions are passed over silently, so without this check
    // the test could succeed having compared nothing.
    EXPECT_GT(dimensions, 0u);
}
