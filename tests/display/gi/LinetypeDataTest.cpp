/*
 * Checks the dash data that the traits derive from an entity's linetype. A test adds a linetype,
 * puts it on an entity and runs setupForEntity, then reads the result from the display parameters.
 * Patterns of plain dashes and gaps end up in vecDashPattern, those with text or shapes in
 * vecComplexUnits. Unit lengths are multiplied by the entity's linetype scale and by LTSCALE or a
 * viewport scale, and the longest gap is kept beside them. Fonts come from a small registry that
 * the fixture installs in the global kernel data for the length of each test.
 */
#include "tests/display/gi/TraitsTestSupport.h"

#include "database/tables/TbDbTextStyleTableRecord.h"
#include "database/text/KvShxFilesManage.h"
#include "display/gi/KvSetViewPortLinetypeSclae.h"
#include "display/store/KvTempSetRegneBlockInstance.h"
#include "foundation/KernelData.h"

#include <strings.h>

namespace {

using Unit = TbDbLinetypeTableRecordImp::stuLineUnit;

// A registry that knows the fonts "simplex.shx" (also under the bare name and as the sample font) and
// "romans.shx".
class FontRegistry : public KvShxFilesManage {
public:
    KvShxFile* GetDefSamplexTxtShx() override { return &simplex; }
    long long GetIdForShxFileName(KvStringA name, bool* notFound, bool, bool) override
    {
        ++lookups;
        // Case is ignored, which the typeface "SIMPLEX" in the font test depends on.
        if (strcasecmp(name.c_str(), "simplex.shx") == 0 || strcasecmp(name.c_str(), "simplex") == 0)
            return reinterpret_cast<long long>(&simplex);
        if (strcasecmp(name.c_str(), "romans.shx") == 0)
            return reinterpret_cast<long long>(&romans);
        // Set on a miss and left alone on a hit, so the caller has to start it at false.
        if (notFound != nullptr)
            *notFound = true;
        return 0;
    }
    // An id is the address of the font object, so expected ids can be built from the members
    // directly.
    long long id(const KvShxFile& font) const { return reinterpret_cast<long long>(&font); }

    KvShxFile simplex { 0 };
    KvShxFile romans { 0 };
    int lookups = 0;
};

class LinetypeDataTest : public TraitsTest {
protected:
    void SetUp() override
    {
        TraitsTest::SetUp();
        // Pixel length and LTSCALE get known values, so by default a pattern is just the
        // linetype's units times the entity's scale.
        view()->m_dMinLinetypeLen = 0.01;
        db->setLtscale(1.0);
        KernelData::Instance()->m_pShxFilesManage = &fonts;
    }
    void TearDown() override
    {
        // The registry is a member of the fixture, and the global pointer must not outlive it.
        KernelData::Instance()->m_pShxFilesManage = nullptr;
        TraitsTest::TearDown();
    }

    // The dash data of an entity on layer "0" with the linetype and linetype scale.
    const Kv::stuDisplayParam& dashesOf(TbDbObjectId linetype, double scale = 1.0)
    {
        auto e = entity(db->zeroLayerId(), 7, TbDb::kLnWt000, linetype);
        e->setLinetypeScale(scale);
        // The setup computes the dash data, so view, LTSCALE and viewport scale must be set before
        // it. The caller gets a reference to the current parameters and should read it before the
        // next setup.
        traits->setupForEntity(e.get(), TbDbObjectId::kNull);
        return param();
    }

    TbDbObjectId addStyle(const char* file, const char* bigFont, const char* typeface)
    {
        auto* style = new TbDbTextStyleTableRecord();
        // The counter gives each style of a test its own name (LT1, LT2 and so on), as the table
        // is keyed by name.
        style->setName(KvStringA().Format("LT%d", ++m_styles).c_str());
        style->setFileName(file);
        style->setBigFontFileName(bigFont);
        style->setFont(typeface, false, false, 0, 0);
        TbDbSymbolTable* table = nullptr;
        EXPECT_EQ(db->getTextStyleTable(table, TbDb::kForWrite), Kcad::eOk);
        TbDbObjectId id;
        EXPECT_EQ(table->add(id, style), Kcad::eOk);
        style->close();
        // Opened through a plain pointer, so the table has to be closed by hand or it would stay
        // open for write.
        table->close();
        return id;
    }

    static Unit textUnit(double length, TbDbObjectId style, const char* text = "GAS")
    {
        Unit unit;
        unit.kind = Unit::kText;
        // A negative length is a gap and a positive one a dash, for text units as well.
        unit.length = length;
        unit.text = text;
        unit.style = style;
        unit.scale = 0.1;
        unit.rotation = 0.5;
        unit.relativeRotation = 0;
        unit.offset = TbGeVector2d(0.2, -0.05);
        return unit;
    }

    FontRegistry fonts;
    int m_styles = 0;
};

void ExpectPattern(const std::vector<double>& actual, const std::vector<double>& expected, const char* what)
{
    // A failed ASSERT leaves this helper but not the calling test; it keeps the loop from reading
    // past the shorter vector.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-12) << what << " entry " << i;
}

TEST_F(LinetypeDataTest, SimplePatternsAreScaledAndStartWithADash)
{
    // Patterns must start with a dash, so { -0.2, 0.5 } at scale 2 becomes { 1.0, -0.4 } with the
    // leading gap moved to the end. A leading gap of 1e-8 is dropped instead, yet still counts as
    // the longest gap. With a pixel length of 1, a dash of 1e-5 grows to 1, while one of 1e-6
    // keeps its length and raises the tiny-dash flag. A dot of length 0 stays 0 without that flag.
    const struct {
        const char* what;
        std::vector<double> units;
        double entityScale;
        double pixel;
        std::vector<double> pattern;
        double longestGap;
        bool tiny;
    } cases[] = {
        { "dash gap dot gap", { 0.5, -0.25, 0, -0.25 }, 2, 0.01, { 1, -0.5, 0, -0.5 }, 0.5, false },
        { "leading gap", { -0.2, 0.5 }, 2, 0.01, { 1.0, -0.4 }, 0.4, false },
        { "leading gap too short", { -1e-8, 0.5 }, 1, 0.01, { 0.5 }, 1e-8, false },
        { "short dash becomes a pixel", { 1e-5, -1 }, 1, 1, { 1, -1 }, 1, false },
        { "tiny dash", { 1e-6, -1 }, 1, 1, { 1e-6, -1 }, 1, true },
    };
    for (const auto& c : cases) {
        view()->m_dMinLinetypeLen = c.pixel;
        const Kv::stuDisplayParam& data = dashesOf(addDashes(c.what, c.units), c.entityScale);
        ExpectPattern(data.vecDashPattern, c.pattern, c.what);
        EXPECT_TRUE(data.vecComplexUnits.empty()) << c.what;
        // The tight tolerance keeps the 1e-8 gap apart from zero.
        EXPECT_NEAR(data.dMaxGap, c.longestGap, 1e-15) << c.what;
        EXPECT_EQ(data.ucTinyDash != 0, c.tiny) << c.what;
    }
}

TEST_F(LinetypeDataTest, TheViewportLinetypeScaleReplacesLtscaleWhilePositive)
{
    // LTSCALE 2 and a viewport scale of 3 turn a dash of 1 into 3, not 6: the viewport scale
    // replaces LTSCALE. At -1 and 0 the dash is 2, from LTSCALE again.
    db->setLtscale(2.0);
    const TbDbObjectId dashed = addDashes("D", { 1, -1 });
    const struct {
        double viewportScale;
        double dash;
    } cases[] = { { 3, 3 }, { -1, 2 }, { 0, 2 } };
    for (const auto& c : cases) {
        // The scale holds while this object lives, so the dashes have to be computed inside the
        // same loop pass.
        KvSetViewPortLinetypeSclae scope(traits.get(), c.viewportScale);
        ExpectPattern(dashesOf(dashed).vecDashPattern, { c.dash, -c.dash }, "viewport scale");
    }

    // The scope ends at -1 (off), also when an outer scope had set a scale.
    KvSetViewPortLinetypeSclae outer(traits.get(), 3);
    {
        KvSetViewPortLinetypeSclae inner(traits.get(), 5);
    }
    // The outer scope is still alive, but the end of the inner one switched the scale off, so
    // LTSCALE gives 2 instead of 3.
    ExpectPattern(dashesOf(dashed).vecDashPattern, { 2, -2 }, "after the scope");
}

TEST_F(LinetypeDataTest, ContinuousByBlockAndMissingLinetypesLeaveNoDashes)
{
    const TbDbObjectId dashed = addDashes("D", { 1, -1 });
    // The last id belongs to a layer, not a linetype, and must end in no dashes just like the null
    // id.
    for (TbDbObjectId linetype :
        { linetypeNamed("Continuous"), linetypeNamed("ByBlock"), TbDbObjectId::kNull, layerNamed("0") }) {
        // Fills the pattern first, so the empty result below proves that old dashes are cleared
        // and not merely that none were set.
        ASSERT_FALSE(dashesOf(dashed).vecDashPattern.empty());
        const Kv::stuDisplayParam& data = dashesOf(linetype);
        EXPECT_TRUE(data.vecDashPattern.empty());
        EXPECT_TRUE(data.vecComplexUnits.empty());
    }
}

TEST_F(LinetypeDataTest, ByLayerTakesTheLayersLinetypeOrInABlockTheBlocksLayers)
{
    // The two patterns differ in every entry, so the result tells which layer it came from.
    const TbDbObjectId own = addDashes("OWN", { 2, -1 });
    const TbDbObjectId blocks = addDashes("BLOCK", { 4, -3 });
    const TbDbObjectId byLayer = linetypeNamed("ByLayer");
    const TbDbObjectId layer = addLayer("L1", 1, TbDb::kLnWt000, own);
    const TbDbObjectId blockLayer = addLayer("L2", 1, TbDb::kLnWt000, blocks);

    auto onLayer = entity(layer, 7, TbDb::kLnWt000, byLayer);
    traits->setupForEntity(onLayer.get(), TbDbObjectId::kNull);
    ExpectPattern(param().vecDashPattern, { 2, -1 }, "layer");

    auto reference = entity(blockLayer, 7, TbDb::kLnWt000, byLayer);
    traits->setupForEntity(reference.get(), TbDbObjectId::kNull);
    // A copy is needed because the next setupForEntity overwrites the traits' own parameters.
    CDisplayParam block(*traits->GetDisplayParam());
    traits->SelectBlockDisplayParam(&block);
    // Layer "0" inside a block stands for the layer of the block reference, here L2; an entity on
    // any other layer, such as L1 below, keeps its own.
    auto nested = entity(db->zeroLayerId(), 7, TbDb::kLnWt000, byLayer);
    traits->setupForEntity(nested.get(), TbDbObjectId::kNull);
    ExpectPattern(param().vecDashPattern, { 4, -3 }, "layer 0 in a block");
    traits->setupForEntity(onLayer.get(), TbDbObjectId::kNull);
    ExpectPattern(param().vecDashPattern, { 2, -1 }, "own layer in a block");
    // Ends the block, so that the last step runs outside of one.
    traits->SelectBlockDisplayParam(nullptr);

    // ByLayer without a layer has nothing to take dashes from. The fields are set directly here,
    // so updateLinetype has to be called to recompute; the pattern { 2, -1 } from before must
    // vanish.
    traits->setLayer(TbDbObjectId::kNull);
    traits->setLineType(byLayer);
    traits->updateLinetype();
    EXPECT_TRUE(param().vecDashPattern.empty());
}

TEST_F(LinetypeDataTest, ATextUnitIsPrecededByItsStepAsAPlainUnit)
{
    const TbDbObjectId style = addStyle("romans.shx", "", "");
    Unit dash;
    dash.length = 0.5;
    // Two units become three: the dash, a plain step of -0.3 * 2 = -0.6, and the text itself with
    // length 0. The step alone moves the pen, so the text must not add its length again.
    const TbDbObjectId linetype = addLinetype("GAS", { dash, textUnit(-0.3, style) });
    const double h = 2.0;
    const Kv::stuDisplayParam& data = dashesOf(linetype, h);

    // One text unit sends the whole pattern to the complex units, and the simple pattern stays
    // empty.
    EXPECT_TRUE(data.vecDashPattern.empty());
    ASSERT_EQ(data.vecComplexUnits.size(), 3u);
    const Kv::stuComplexLineTypeUnit& spacing = data.vecComplexUnits[1];
    EXPECT_EQ(spacing.iKind, 1);
    EXPECT_DOUBLE_EQ(spacing.dLength, -0.3 * h);
    EXPECT_EQ(spacing.iShapeNumber, -1);
    EXPECT_EQ(spacing.llFontId, 0);
    const Kv::stuComplexLineTypeUnit& text = data.vecComplexUnits[2];
    EXPECT_EQ(text.iKind, 2);
    EXPECT_EQ(text.dLength, 0.0);
    EXPECT_EQ(text.text, "GAS");
    EXPECT_EQ(text.llFontId, fonts.id(fonts.romans));
    EXPECT_EQ(text.llBigFontId, fonts.id(fonts.simplex)); // no big font: the simplex font
    // Text scale and offsets grow with the linetype scale (0.2, 0.4 and -0.1 here); the rotation
    // is an angle and stays 0.5.
    EXPECT_DOUBLE_EQ(text.dScale, 0.1 * h);
    EXPECT_DOUBLE_EQ(text.dOffsetX, 0.2 * h);
    EXPECT_DOUBLE_EQ(text.dOffsetY, -0.05 * h);
    EXPECT_EQ(text.iRelativeRotation, 0);
    EXPECT_EQ(text.dRotation, 0.5);
    EXPECT_DOUBLE_EQ(data.dMaxGap, 0.3 * h);
    EXPECT_DOUBLE_EQ(data.dMaxTextGap, 0.3 * h);
}

TEST_F(LinetypeDataTest, FontsOfTheTextStyle)
{
    // A typeface known to the registry wins over the file name, so "romans.shx" with "SIMPLEX"
    // gives simplex; without a typeface the file counts. A text without a big font gets the
    // simplex font for it. A shape gets no such substitute: an unknown file leaves both ids at 0.
    const struct {
        const char* name;
        const char* file;
        const char* bigFont;
        const char* typeface;
        int kind;
        const KvShxFile* font;
        const KvShxFile* big;
    } cases[] = {
        { "typeface", "romans.shx", "", "SIMPLEX", Unit::kText, &fonts.simplex, &fonts.simplex },
        { "typeface file", "romans.shx", "", "simplex.shx", Unit::kText, &fonts.simplex, &fonts.simplex },
        { "big font", "romans.shx", "romans.shx", "", Unit::kText, &fonts.romans, &fonts.romans },
        { "shape", "missing.shx", "", "", Unit::kShape, nullptr, nullptr },
    };
    for (const auto& c : cases) {
        Unit unit = textUnit(0.3, addStyle(c.file, c.bigFont, c.typeface));
        unit.kind = c.kind;
        const Kv::stuDisplayParam& data = dashesOf(addLinetype(c.name, { unit, Unit() }));
        // The step, the text or shape, and the plain unit added after it.
        ASSERT_EQ(data.vecComplexUnits.size(), 3u) << c.name;
        EXPECT_EQ(data.vecComplexUnits[0].iShapeNumber, -1) << c.name;
        EXPECT_DOUBLE_EQ(data.vecComplexUnits[0].dLength, 0.3) << c.name;
        EXPECT_EQ(data.vecComplexUnits[1].dLength, 0.0) << c.name;
        EXPECT_EQ(data.vecComplexUnits[1].llFontId, reinterpret_cast<long long>(c.font)) << c.name;
        EXPECT_EQ(data.vecComplexUnits[1].llBigFontId, reinterpret_cast<long long>(c.big)) << c.name;
    }
}

TEST_F(LinetypeDataTest, LongestGapsOfComplexPatterns)
{
    // Without any gap the first unit of non-zero length stands for the longest gap.
    Unit dash;
    dash.length = 0.25;
    Unit text = textUnit(0.0, TbDbObjectId::kNull);
    // The text's step has length 0 and is passed over, so the 0.25 of the dash becomes the longest
    // gap. The text gap stays 0.
    const Kv::stuDisplayParam& data = dashesOf(addLinetype("NOGAP", { text, dash }));
    ASSERT_EQ(data.vecComplexUnits.size(), 2u);
    EXPECT_EQ(data.vecComplexUnits[0].llFontId, 0); // no style: no fonts, its step kept
    EXPECT_DOUBLE_EQ(data.dMaxGap, 0.25);
    EXPECT_EQ(data.dMaxTextGap, 0.0);

    // Block instances draw their linetypes at the instance's view scale.
    KvTempSetRegneBlockInstance instances(0.3);
    const Kv::stuDisplayParam& scaled = dashesOf(addDashes("D", { 1, -2 }));
    EXPECT_DOUBLE_EQ(scaled.dMaxGap, 0.6);
}

TEST_F(LinetypeDataTest, PatternsGivenInDrawingUnits)
{
    // The leading gap moves to the end and the dash of 1e-6 is raised to the pixel length 0.01.
    // Dashes from a linetype are treated differently: there 1e-6 stays as it is.
    traits->setLinetypeData({ -0.5, 1e-6, -2 });
    ExpectPattern(param().vecDashPattern, { 0.01, -2, -0.5 }, "given");
    EXPECT_EQ(param().dMaxGap, 2.0);
    EXPECT_TRUE(param().vecComplexUnits.empty());

    traits->setLinetypeData({ -1e-8, 1 });
    ExpectPattern(param().vecDashPattern, { 1 }, "short leading gap");
    EXPECT_EQ(param().dMaxGap, 1e-8);

    // An empty list clears the pattern but leaves the longest gap of the previous call, so dMaxGap
    // means nothing without dashes.
    traits->setLinetypeData({});
    EXPECT_TRUE(param().vecDashPattern.empty());
    EXPECT_EQ(param().dMaxGap, 1e-8);

    // The maximum-space rule: a longest gap below the maximum space becomes 2048 logic units.
    view()->m_dDocToLogicScale = 1024;
    EXPECT_TRUE(traits->SetXzLinetypeMaxSpace(10));
    // The gap of 3 is below the maximum space of 10, so it becomes 2048 / 1024 = 2 drawing units.
    traits->setLinetypeData({ 1, -3 });
    EXPECT_EQ(param().dMaxGap, 2.0);
    // A gap of 30 is above the maximum space and is kept.
    traits->setLinetypeData({ 1, -30 });
    EXPECT_EQ(param().dMaxGap, 30.0);
}

} // namespace
