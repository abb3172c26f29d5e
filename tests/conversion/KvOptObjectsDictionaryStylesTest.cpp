/*
 * Checks how image definitions and multiline styles cross between the kit database and the engine
 * database in both directions. A test fills one side, runs Od2Tb or Tb2Od of
 * KvOptObjectsDictionary over a context, and inspects the other side. For the way back,
 * startWriting swaps in a new kit database and a new context while the engine database stays, so
 * what was read or added there is what gets written. Objects are found again by handle or name or
 * through the context's id maps, and objects being filled are closed before a pass opens them.
 */
#include "ConversionTestSupport.h"

#include "conversion/KvOdString.h"
#include "conversion/KvOptDatabase.h"
#include "conversion/KvOptObjectsDictionary.h"
#include "database/core/TbCmColor.h"
#include "database/core/TbDbDictionary.h"
#include "database/core/TbDbDictionaryIterator.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/curves/TbDbMlineStyle.h"
#include "database/entities/TbDbRasterImageDef.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbDictionaryIterator.h"
#include "kit/db/OdDbLinetypeTable.h"
#include "kit/db/OdDbMlineStyle.h"
#include "kit/db/OdDbRasterImageDef.h"

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The file need not exist: the tests compare the stored name as text and do not look at any image
// data.
constexpr const char* kMissingFile = "/nonexistent/folder/plan.png";

class KvOptObjectsDictionaryStylesTest : public ContextTest {
protected:
    // The kit image dictionary, made when missing.
    OdDbDictionaryPtr kitImages()
    {
        OdDbDictionaryPtr nod = odDatabase->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
        if (!nod->has(L"ACAD_IMAGE_DICT"))
            nod->setAt(L"ACAD_IMAGE_DICT", OdDbDictionary::createObject());
        return nod->getAt(L"ACAD_IMAGE_DICT", OdDb::kForWrite);
    }
    OdDbDictionaryPtr kitStyles()
    {
        return odDatabase->getMLStyleDictionaryId(true).safeOpenObject(OdDb::kForWrite);
    }
    TbDbObjectId engineImageDictionaryId()
    {
        // An id left null by the lookup tells the caller that the engine has no image dictionary,
        // which is different from having an empty one.
        TbDbObjectPointer<TbDbDictionary> nod(database->namedObjectsDictionaryId(), TbDb::kForRead);
        TbDbObjectId id;
        nod->getAt("ACAD_IMAGE_DICT", id);
        return id;
    }
    static std::vector<std::string> namesOf(TbDbObjectId dictionaryId)
    {
        TbDbObjectPointer<TbDbDictionary> dictionary(dictionaryId, TbDb::kForRead);
        std::vector<std::string> names;
        // The caller owns the iterator that newIterator returns, so the unique_ptr deletes it.
        std::unique_ptr<TbDbDictionaryIterator> it(dictionary->newIterator());
        for (; !it->done(); it->next())
            names.emplace_back(it->name());
        return names;
    }

    bool read(int flags)
    {
        // Runs the whole read with the given flags through a context of its own, so the id maps of
        // the fixture's context are not filled by it.
        KvOptDatabase reading(odDatabase.get(), database.get(), nullptr, KvStringA());
        std::set<KvStringA> names;
        return reading.Od2Tb(names, flags, nullptr);
    }
    // A new kit database and a writing context over it.
    void startWriting()
    {
        // The context holds a raw pointer to the kit database, so it goes first, before the
        // assignment below drops that database. The engine database is kept, because its content
        // is what the test writes next. The new context also starts with new id maps, so a test
        // has to add its linetype pairs after this call, not before it.
        context.reset();
        odDatabase = services().createDatabase(true, OdDb::kEnglish);
        context = std::make_unique<KvOptDatabase>(odDatabase.get(), database.get(), nullptr, KvStringA());
        context->SetReading(false);
    }

    static TbCmColor rgb(uint32_t red, uint32_t green, uint32_t blue)
    {
        TbCmColor color;
        // The top byte 0x03 marks a true colour and the components follow as red, green and blue.
        // For example, rgb(255, 0, 0) gives 0x03FF0000, the same value the reading test expects
        // for a red fill. Each component must stay within 0 to 255, or it would spill into the
        // byte above it.
        color.value = 0x03000000u | red << 16 | green << 8 | blue;
        return color;
    }

    // An engine style added to the engine multiline-style dictionary.
    TbDbObjectId addEngineStyle(const char* name, TbDbMlineStyle* style)
    {
        TbDbObjectPointer<TbDbDictionary> styles(database->mLStyleDictionaryId(), TbDb::kForWrite);
        TbDbObjectId id;
        // The dictionary takes over the style but leaves it open, so it is closed right after. A
        // style still open for write would keep the pass from opening it.
        EXPECT_EQ(styles->setAt(name, style, id), Kcad::eOk);
        style->close();
        return id;
    }

};

TEST_F(KvOptObjectsDictionaryStylesTest, ImageDefinitionsKeepTheirFileNamesBothWays)
{
    // The ids and the handle outlive the inner block, while the smart pointer to the definition
    // does not. The definition is thereby closed before the pass opens it.
    OdDbObjectId kitId;
    uint64_t handle = 0;
    {
        OdDbRasterImageDefPtr definition = OdDbRasterImageDef::createObject();
        definition->setSourceFileName(OdString(kMissingFile, KvOdStringCodePage::s_cp));
        kitId = kitImages()->setAt(L"PLAN", definition);
        // The handle is read after setAt, since an object gets its handle when it joins a
        // database.
        handle = uint64_t(definition->getDbHandle());
    }

    ASSERT_TRUE(KvOptObjectsDictionary(context.get()).Od2Tb());
    const TbDbObjectId ownId = engineIdOf(handle);
    // The map is keyed by kit id, and its value must be the very object that carries the kit's
    // handle in the engine. Other conversions can then turn a reference to the definition into an
    // engine id.
    ASSERT_EQ(context->m_imageDefsOd2Tb.at(kitId), ownId);
    {
        TbDbObjectPointer<TbDbRasterImageDef> definition(ownId, TbDb::kForRead);
        ASSERT_EQ(definition.openStatus(), Kcad::eOk);
        EXPECT_STREQ(definition->sourceFileName(), kMissingFile);
    }
    EXPECT_EQ(namesOf(engineImageDictionaryId()), std::vector<std::string> { "PLAN" });

    startWriting();
    ASSERT_TRUE(KvOptObjectsDictionary(context.get()).Tb2Od());
    OdDbRasterImageDefPtr written = kitImages()->getAt(L"PLAN", OdDb::kForRead);
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(std::string(KvOdString(written->sourceFileName())), kMissingFile);
    // The handle survives the full round trip, from the first kit database through the engine into
    // a kit database that never held the original definition.
    EXPECT_EQ(uint64_t(written->getDbHandle()), handle);
    EXPECT_EQ(context->m_imageDefsTb2Od.at(ownId), written->objectId());
}

TEST_F(KvOptObjectsDictionaryStylesTest, ImageDefinitionsWaitForTheirFlag)
{
    OdDbRasterImageDefPtr definition = OdDbRasterImageDef::createObject();
    definition->setSourceFileName(L"plan.png");
    kitImages()->setAt(L"PLAN", definition);
    // Lets go of the definition, which is open for write, so that the read below can open it.
    definition = nullptr;

    // Clears the one image bit and leaves the rest of the standard content on, so the missing
    // entry can only come from that flag.
    ASSERT_TRUE(read(Kcad::kReadContentStandard & ~Kcad::kReadImageDictionary));
    ASSERT_FALSE(engineImageDictionaryId().isNull());
    // The dictionary itself is still made without the flag; only its entries stay away.
    EXPECT_TRUE(namesOf(engineImageDictionaryId()).empty());
}

TEST_F(KvOptObjectsDictionaryStylesTest, AMultilineStyleReadsWithItsFieldsAndElements)
{
    const OdDbObjectId continuous = odDatabase->getLinetypeContinuousId();
    const OdDbObjectId byLayer = odDatabase->getLinetypeByLayerId();
    const TbDbObjectId ownContinuous = database->modelSpace(); // stands for the converted linetype
    // Only Continuous gets a partner in the map. ByLayer is left out on purpose, so that the
    // second element shows what happens to a linetype without one: its id arrives as null and the
    // element is still read.
    context->m_linetypesOd2Tb.emplace(continuous, ownContinuous);
    OdDbObjectId kitId;
    uint64_t handle = 0;
    {
        OdDbMlineStylePtr style = OdDbMlineStyle::createObject();
        kitId = kitStyles()->setAt(L"Rails", style);
        style->initMlineStyle();
        style->setName(L"Rails");
        style->setDescription(L"two rails");
        style->setShowMiters(true);
        style->setStartRoundCap(true);
        style->setEndInnerArcs(true);
        style->setFilled(true);
        OdCmColor red;
        red.setRGB(255, 0, 0);
        style->setFillColor(red);
        // 45 and 60 degrees differ from each other, so start and end angles that changed places
        // would show, and both lie within the range the kit accepts.
        style->setStartAngle(M_PI / 4);
        style->setEndAngle(M_PI / 3);
        OdCmColor green;
        green.setColorIndex(3);
        style->addElement(0.5, green, continuous);
        style->addElement(-0.5, green, byLayer);
        handle = uint64_t(style->getDbHandle());
    }

    ASSERT_TRUE(KvOptObjectsDictionary(context.get()).Od2Tb());

    const TbDbObjectId ownId = engineIdOf(handle);
    EXPECT_EQ(context->m_mlineStylesOd2Tb.at(kitId), ownId);
    TbDbObjectPointer<TbDbMlineStyle> style(ownId, TbDb::kForRead);
    ASSERT_EQ(style.openStatus(), Kcad::eOk);
    EXPECT_STREQ(style->name(), "Rails");
    EXPECT_STREQ(style->description(), "two rails");
    EXPECT_TRUE(style->showMiters());
    EXPECT_TRUE(style->startRoundCap());
    // Flags that were not set must stay clear, so a start round cap may not turn up as a square
    // cap as well.
    EXPECT_FALSE(style->startSquareCap());
    EXPECT_TRUE(style->endInnerArcs());
    EXPECT_TRUE(style->filled());
    EXPECT_EQ(style->fillColor().value, 0x03FF0000u);
    EXPECT_DOUBLE_EQ(style->startAngle(), M_PI / 4);
    EXPECT_DOUBLE_EQ(style->endAngle(), M_PI / 3);
    ASSERT_EQ(style->numElements(), 2);
    double offset = 0;
    TbCmColor color;
    TbDbObjectId linetype;
    ASSERT_EQ(style->getElementAt(0, offset, color, linetype), Kcad::eOk);
    EXPECT_EQ(offset, 0.5);
    EXPECT_EQ(color.colorIndex(), 3);
    EXPECT_EQ(linetype, ownContinuous);
    ASSERT_EQ(style->getElementAt(1, offset, color, linetype), Kcad::eOk);
    EXPECT_EQ(offset, -0.5);
    EXPECT_TRUE(linetype.isNull()); // not converted
    // With two elements the valid indices are 0 and 1, so index 2 is refused.
    EXPECT_EQ(style->getElementAt(2, offset, color, linetype), Kcad::eInvalidInput);
}

TEST_F(KvOptObjectsDictionaryStylesTest, WritingRefillsStandardAndTranslatesColoursAndLinetypes)
{
    const TbDbObjectId converted = database->modelSpace(); // stands for converted linetypes
    // A real, non-null id that is never put in the linetype map. It tests a failed lookup, while
    // the third element tests a null id; both must end as a null kit linetype.
    const TbDbObjectId unconverted = database->namedObjectsDictionaryId();
    {
        auto* standard = new TbDbMlineStyle();
        standard->setName("Standard");
        standard->setStartAngle(M_PI / 2);
        standard->setEndAngle(M_PI / 2);
        standard->setFillColor(rgb(255, 0, 0));
        int index = 0;
        standard->addElement(index, 1.0, rgb(1, 2, 3), converted);
        standard->addElement(index, 0.0, rgb(0, 0, 255), unconverted);
        standard->addElement(index, -1.0, rgb(1, 2, 3), TbDbObjectId());
        addEngineStyle("Standard", standard);
    }
    startWriting();
    const OdDbObjectId continuous = odDatabase->getLinetypeContinuousId();
    // Must follow startWriting, which replaces the context and its maps.
    context->m_linetypesTb2Od.emplace(converted, continuous);

    ASSERT_TRUE(KvOptObjectsDictionary(context.get()).Tb2Od());

    OdDbMlineStylePtr standard = kitStyles()->getAt(L"Standard", OdDb::kForRead);
    // The count is exact: elements the kit's style had before the pass may not remain beside the
    // three from the engine.
    ASSERT_EQ(standard->numElements(), 3);
    // Pure red equals palette index 1 and pure blue equals index 5, so both are written as indexed
    // colours. The colour (1, 2, 3) has no equal in the palette and stays a true colour, as the
    // checks on the first element show.
    EXPECT_EQ(standard->fillColor().colorMethod(), OdCmEntityColor::kByACI);
    EXPECT_EQ(standard->fillColor().colorIndex(), 1);
    double offsets[3] = {};
    OdCmColor colors[3];
    OdDbObjectId linetypes[3];
    for (int i = 0; i < 3; ++i)
        standard->getElementAt(i, offsets[i], colors[i], linetypes[i]);
    EXPECT_EQ(offsets[0], 1.0);
    EXPECT_EQ(offsets[1], 0.0);
    EXPECT_EQ(offsets[2], -1.0);
    EXPECT_EQ(linetypes[0], continuous);
    EXPECT_TRUE(linetypes[1].isNull());
    EXPECT_TRUE(linetypes[2].isNull());
    EXPECT_EQ(colors[0].colorMethod(), OdCmEntityColor::kByColor);
    EXPECT_EQ(int(colors[0].red()), 1);
    EXPECT_EQ(colors[1].colorIndex(), 5);
}

TEST_F(KvOptObjectsDictionaryStylesTest, AStyleTheKitRefusesIsReportedAndTheWalkGoesOn)
{
    // BAD comes before GOOD both in the order of adding and in the alphabet. GOOD is therefore
    // reached after the refusal, which shows that one failing style does not end the walk.
    for (const char* name : { "BAD", "GOOD" }) {
        auto* style = new TbDbMlineStyle();
        style->setName(name);
        // The kit refuses cap angles outside 10 to 170 degrees.
        const double angle = std::string(name) == "BAD" ? 0.0 : M_PI / 2;
        // BAD gets 0 degrees, below the kit's limit of 10, and GOOD gets 90.
        style->setStartAngle(angle);
        style->setEndAngle(angle);
        int index = 0;
        style->addElement(index, 0.25, TbCmColor(), TbDbObjectId());
        addEngineStyle(name, style);
    }
    startWriting();

    kvtest::LogCapture capture;
    // The pass still returns true, since a refused style is reported in the log and does not make
    // the pass fail.
    ASSERT_TRUE(KvOptObjectsDictionary(context.get()).Tb2Od());
    const std::string log = capture.finish();

    EXPECT_NE(kvtest::lineWith(log, "multiline style \"BAD\" written in part: "), "") << log;
    OdDbMlineStylePtr good = kitStyles()->getAt(L"GOOD", OdDb::kForRead);
    ASSERT_FALSE(good.isNull());
    EXPECT_EQ(good->numElements(), 1);
    // The refused style stays, as far as it was filled.
    OdDbMlineStylePtr bad = kitStyles()->getAt(L"BAD", OdDb::kForRead);
    ASSERT_FALSE(bad.isNull());
    EXPECT_EQ(std::string(KvOdString(bad->name())), "BAD");
}

} // namespace
