/*
 * Exercises the conversion of single-line texts and attribute definitions between the engine and
 * kit drawings. One test starts from engine texts and writes them, while the other two start from
 * kit entities, read them and write them back. Text styles are matched through maps in the
 * conversion context, which the tests fill in a callback handed to read() or writeBack(). A style
 * absent from the map leads to the current style of the target drawing.
 */
#include "ConversionRoadTestSupport.h"

#include "conversion/EntityCreator.h"
#include "database/entities/TbDbAttributeDefinition.h"
#include "database/entities/TbDbText.h"
#include "database/tables/TbDbSymbolTable.h"
#include "database/tables/TbDbTextStyleTableRecord.h"
#include "kit/db/OdDbAttributeDefinition.h"
#include "kit/db/OdDbText.h"
#include "kit/db/OdDbTextStyleTable.h"
#include "kit/db/OdDbTextStyleTableRecord.h"

#include <cmath>

namespace {

// The largest oblique angle that is written unchanged, in radians; the cases below probe both
// sides of it.
constexpr double kHalfPi = 1.5707963267948966;

class CreatorTextTest : public ConversionRoadTest {
protected:
    // Creates a named style in the engine drawing and returns its id. The style and the table are
    // held by raw pointers, so both are closed by hand; nothing else here would end their open
    // state.
    TbDbObjectId addEngineStyle(const char* name)
    {
        auto* style = new TbDbTextStyleTableRecord();
        style->setName(name);
        TbDbSymbolTable* table = nullptr;
        EXPECT_EQ(database->getTextStyleTable(table, TbDb::kForWrite), Kcad::eOk);
        TbDbObjectId id;
        EXPECT_EQ(table->add(id, style), Kcad::eOk);
        style->close();
        table->close();
        return id;
    }

    // The kit counterpart of addEngineStyle. It takes the database as an argument because the
    // writing test calls it on the context's database from inside the callback. The smart pointers
    // release the style and table on return.
    static OdDbObjectId addKitStyle(OdDbDatabase* db, const wchar_t* name)
    {
        OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::createObject();
        style->setName(name);
        OdDbTextStyleTablePtr styles = db->getTextStyleTableId().safeOpenObject(OdDb::kForWrite);
        return styles->add(style);
    }
};

} // namespace

// Writes engine texts whose oblique angles lie inside, on and outside the range from -kHalfPi to
// kHalfPi. An angle outside becomes 0 and is not moved to the nearest limit, while the limits
// themselves are kept.
TEST_F(CreatorTextTest, WritingClampsTheObliqueAngleAndMapsStyles)
{
    const TbDbObjectId mappedStyle = addEngineStyle("MAPPED");
    const TbDbObjectId orphanStyle = addEngineStyle("ORPHAN");
    struct Case {
        double oblique;
        double written;
        bool mapped;
        const char* text;
    };
    // 2.0 and -1.6 lie beyond 1.5708 in size and give 0. The two limits are expected back exactly,
    // not rounded to a float, which would be slightly larger. The value 0.25 is exact in a float,
    // so its cast changes nothing. The null text must arrive as an empty string.
    const Case cases[] = {
        { 2.0, 0.0, true, "a" },
        { kHalfPi, kHalfPi, false, "b" },
        { -kHalfPi, -kHalfPi, true, nullptr },
        { 0.25, double(float(0.25)), false, "d" },
        { -1.6, 0.0, true, "e" },
    };
    for (const Case& c : cases) {
        auto* text = new TbDbText();
        text->setTextString(c.text);
        text->setOblique(c.oblique);
        // Both styles exist in the engine drawing, but only MAPPED gets an entry in the map, so
        // ORPHAN leads to the fallback.
        text->setTextStyle(c.mapped ? mappedStyle : orphanStyle);
        text->setHeight(2.5);
        text->setVerticalMode(TbDb::kTextVertMid);
        text->setHorizontalMode(TbDb::kTextMid);
        addToEngineModelSpace(text);
    }
    OdDbObjectId kitStyle;
    // The kit style is created in the callback, in the database that the context writes to. Its id
    // is captured by reference because the checks after the write need it.
    const std::vector<OdDbEntityPtr> written = writeBack([&](KvOptDatabase& context) {
        kitStyle = addKitStyle(context.GetOdDatabase(), L"KIT");
        context.m_textStylesTb2Od.emplace(mappedStyle, kitStyle);
    });
    ASSERT_EQ(written.size(), std::size(cases));
    for (size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(i);
        OdDbTextPtr text = OdDbText::cast(written[i]);
        ASSERT_FALSE(text.isNull());
        EXPECT_EQ(text->oblique(), cases[i].written);
        // Without a map entry the text gets the current text style of the kit drawing.
        EXPECT_EQ(text->textStyle(), cases[i].mapped ? kitStyle : odDatabase->getTEXTSTYLE());
        EXPECT_EQ(text->textString(), OdString(cases[i].text != nullptr ? cases[i].text : "", CP_UTF_8));
        EXPECT_EQ(text->height(), 2.5);
        EXPECT_EQ(text->horizontalMode(), OdDb::kTextMid);
        EXPECT_EQ(text->verticalMode(), OdDb::kTextVertMid);
    }
}

// Reads two kit texts that differ only in their style, then writes them back. The first style is
// in the map and the second is not, so the second text must take the engine drawing's current
// style.
TEST_F(CreatorTextTest, ReadingCopiesTheFieldsAndFallsBackToTheSavedStyle)
{
    const TbDbObjectId engineStyle = addEngineStyle("MAPPED");
    const OdDbObjectId mappedStyle = addKitStyle(odDatabase, L"MAPPED");
    const OdDbObjectId orphanStyle = addKitStyle(odDatabase, L"ORPHAN");
    // The order of this list matters: index 0 in the checks below is the mapped style and index 1
    // the orphan.
    for (const OdDbObjectId& style : { mappedStyle, orphanStyle }) {
        OdDbTextPtr text = OdDbText::createObject();
        addToKitModelSpace(text);
        text->setTextString(L"Hello");
        text->setTextStyle(style);
        text->setHeight(3.0);
        text->setWidthFactor(0.8);
        text->setRotation(0.5);
        text->setOblique(0.2);
        text->setHorizontalMode(OdDb::kTextMid);
        text->setVerticalMode(OdDb::kTextVertMid);
        text->setPosition(OdGePoint3d(1, 2, 0));
        // Position and alignment point differ, so the later checks for y 5 and x 4 can only be met
        // by the alignment point.
        text->setAlignmentPoint(OdGePoint3d(4, 5, 0));
        text->mirrorInX(true);
    }
    // Taken before the read, so the fallback is compared with the style that was current when the
    // conversion began.
    const TbDbObjectId current = database->textstyle();
    ASSERT_TRUE(read([&](KvOptDatabase& context) { context.m_textStylesOd2Tb.emplace(mappedStyle, engineStyle); }));
    const std::vector<TbDbObjectId> ids = engineModelSpace();
    ASSERT_EQ(ids.size(), 2u);
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(i);
        EngineObject<TbDbText> text(ids[i]);
        ASSERT_TRUE(text.isA());
        EXPECT_STREQ(text->textStringConst(), "Hello");
        EXPECT_EQ(text->textStyle(), i == 0 ? engineStyle : current);
        // Compared at float precision, since a value such as 0.8 has no exact binary form and
        // changes slightly if it passes through a float.
        EXPECT_FLOAT_EQ(text->height(), 3.0);
        EXPECT_FLOAT_EQ(text->widthFactor(), 0.8);
        EXPECT_FLOAT_EQ(text->rotation(), 0.5);
        EXPECT_FLOAT_EQ(text->oblique(), 0.2);
        EXPECT_EQ(text->horizontalMode(), TbDb::kTextMid);
        EXPECT_EQ(text->verticalMode(), TbDb::kTextVertMid);
        EXPECT_EQ(text->alignmentPoint().y, 5.0);
        EXPECT_TRUE(text->isMirroredInX());
        // Only the x mirroring was set; this check catches a conversion that sets both or
        // exchanges them.
        EXPECT_FALSE(text->isMirroredInY());
    }

    // Written back, the modes and the mirroring are those read.
    const std::vector<OdDbEntityPtr> written = writeBack();
    ASSERT_EQ(written.size(), 2u);
    OdDbTextPtr text = OdDbText::cast(written[0]);
    ASSERT_FALSE(text.isNull());
    EXPECT_EQ(text->horizontalMode(), OdDb::kTextMid);
    EXPECT_EQ(text->verticalMode(), OdDb::kTextVertMid);
    EXPECT_TRUE(text->isMirroredInX());
    EXPECT_EQ(text->alignmentPoint().x, 4.0);
}

// Takes two attribute definitions through a read and a write, checking texts and flags after both
// steps.
TEST_F(CreatorTextTest, AttributeDefinitionsKeepTagPromptAndFlagsBothWays)
{
    struct Case {
        bool invisible, constant, verifiable, preset;
    };
    // The second row is the reverse of the first, so the four flags are tested both set and clear.
    // Neighbouring flags differ within a row, which exposes a shift by one place.
    const Case cases[] = { { true, false, true, false }, { false, true, false, true } };
    for (const Case& c : cases) {
        OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::createObject();
        addToKitModelSpace(definition);
        definition->setTextString(L"default");
        definition->setTag(L"PART_NO");
        definition->setPrompt(L"Part number?");
        // Set to something other than 1, so that the value 1 found after the round trip cannot be
        // mistaken for this one kept.
        definition->setFieldLength(12);
        definition->setInvisible(c.invisible);
        definition->setConstant(c.constant);
        definition->setVerifiable(c.verifiable);
        definition->setPreset(c.preset);
    }
    ASSERT_TRUE(read());
    const std::vector<TbDbObjectId> ids = engineModelSpace();
    ASSERT_EQ(ids.size(), 2u);
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(i);
        EngineObject<TbDbAttributeDefinition> definition(ids[i]);
        ASSERT_TRUE(definition.isA());
        EXPECT_STREQ(definition->textStringConst(), "default");
        EXPECT_STREQ(definition->tagConst(), "PART_NO");
        EXPECT_STREQ(definition->promptConst(), "Part number?");
        EXPECT_EQ(definition->isInvisible(), cases[i].invisible);
        EXPECT_EQ(definition->isConstant(), cases[i].constant);
        EXPECT_EQ(definition->isVerifiable(), cases[i].verifiable);
        EXPECT_EQ(definition->isPreset(), cases[i].preset);
    }

    const std::vector<OdDbEntityPtr> written = writeBack();
    ASSERT_EQ(written.size(), 2u);
    for (size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(i);
        OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::cast(written[i]);
        ASSERT_FALSE(definition.isNull());
        EXPECT_EQ(definition->textString(), OdString(L"default"));
        EXPECT_EQ(definition->tag(), OdString(L"PART_NO"));
        EXPECT_EQ(definition->prompt(), OdString(L"Part number?"));
        // The engine keeps no field length of its own: its definitions all answer 1.
        EXPECT_EQ(definition->fieldLength(), 1);
        EXPECT_EQ(definition->isInvisible(), cases[i].invisible);
        EXPECT_EQ(definition->isConstant(), cases[i].constant);
        EXPECT_EQ(definition->isVerifiable(), cases[i].verifiable);
        EXPECT_EQ(definition->isPreset(), cases[i].preset);
    }
}
