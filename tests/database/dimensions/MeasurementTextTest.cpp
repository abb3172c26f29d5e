// The measurement text of generated dimension blocks: numbers in every linear unit, angles, the
// stacking and alignment codes, tolerances, limits, alternate units, override texts and the degree
// sign in the drawing's text code page.
#include "tests/database/entities/EntityTestSupport.h"

#include "database/core/KvDabebaseSystemVariable.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/resbuf.h"
#include "database/dimensions/generator/MakeDimensions.h"
#include "foundation/KvIconv.h"
#include "foundation/KvKernel.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

double degrees(double value)
{
    return value * kPi / 180.0;
}

// System variables the formatters read, answered from a table instead of the drawing.
std::map<std::string, int>& fakeVariables()
{
    // A reader is a plain function and cannot capture a test's data, so the table is static. It
    // outlives each test and has to be emptied in TearDown.
    static std::map<std::string, int> values;
    return values;
}

// Stands in for the system variable reader. A name missing from the table fails and leaves the
// buffer untouched, just as if the drawing lacked the variable.
int readFake(const char* name, resbuf* value)
{
    const auto found = fakeVariables().find(name);
    if (found == fakeVariables().end())
        return MakeDimensions::kFailure;
    value->restype = RTSHORT;
    // The buffer's integer field is 16 bits wide, so table values must fit that range.
    value->value.rint = static_cast<int16_t>(found->second);
    return MakeDimensions::kSuccess;
}

// Calls the static formatters directly with a record array and a link the test can alter. SetUp
// gives known values to the variables the texts depend on, and the tests change just those they
// are about.
class MeasurementTextTest : public EntityTest {
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        // The formatters take no database argument, so this scope tells them which drawing to work
        // on. It needs db, so it can be made only after the base SetUp.
        scope = std::make_unique<MakeDimensions::DrawingScope>(db.get());
        // The conversion tables come from a data file. Without them the code page checks could not
        // run, so the test stops here.
        ASSERT_TRUE(KvIconv::Instance()->init(KvIconv::dataFilePath())) << KvIconv::dataFilePath();
        records.resize(MakeDimensions::kVariableCount);
        MakeDimensions generator(1);
        // This generator is needed just to initialise the records. They belong to the fixture and
        // stay usable after it is gone.
        generator.dimvars = records.data();
        generator.InitData();
        set(DimVar::DIMUNIT, 2);
        set(DimVar::DIMDEC, 4);
        set(DimVar::DIMTDEC, 4);
        set(DimVar::DIMDSEP, '.');
        set(DimVar::DIMADEC, -1);
        set(DimVar::DIMALTU, 2);
        set(DimVar::DIMALTD, 2);
        set(DimVar::DIMALTTD, 2);
        set(DimVar::DIMLFAC, 1.0);
        set(DimVar::DIMTFAC, 1.0);
        set(DimVar::DIMSCALE, 1.0);
        set(DimVar::DIMTXT, 0.18);
        set(DimVar::DIMALTF, 25.4);
        // The link carries the text height that the formatters write into height codes such as
        // \H0.180000.
        link.textHeight = 0.18;
        link.fontHeight = 0.0;
    }
    void TearDown() override
    {
        useFakeVariables({});
        MakeDimensions::setSysVarReader(nullptr);
        // The scope refers to the drawing, so it must go before the base class takes the drawing
        // down.
        scope.reset();
        EntityTest::TearDown();
    }

    // Replaces the whole table, so variables from an earlier call do not linger. An empty map
    // removes the fake reader, and the formatters ask the drawing again.
    void useFakeVariables(const std::map<std::string, int>& values)
    {
        fakeVariables() = values;
        MakeDimensions::setSysVarReader(values.empty() ? nullptr : readFake);
    }
    void setCodePage(int codePage)
    {
        ASSERT_TRUE(db->GetInteriorData()->SysVar()->SetSysVar("DWGCODEPAGE", static_cast<long>(codePage), false));
    }
    // The argument's type picks the field: an int goes to intValue, a double to realValue. Writing
    // 1 where 1.0 is meant would fill the wrong field without a warning; a character such as '.'
    // counts as an int.
    void set(int index, int value) { records[index].intValue = value; }
    void set(int index, double value) { records[index].realValue = value; }

    std::string number(double value, int unit, int precision, int zin, int separator = '.')
    {
        KvStringA text;
        EXPECT_EQ(MakeDimensions::VUVazaConvertRealToString_Dimension(value, unit, precision, &text, zin, separator),
            MakeDimensions::kSuccess);
        return text;
    }
    // A linear value of 1 formats a length and 0 an angle in radians. The records and the link are
    // read as they stand, so what a test has set stays in force for later calls.
    std::string genstring(double value, const char* prefix = nullptr, short linear = 1)
    {
        KvStringA text;
        EXPECT_EQ(MakeDimensions::cmd_genstring(&link, &text, value, prefix, linear, records.data()),
            MakeDimensions::kSuccess);
        return text;
    }

    std::unique_ptr<MakeDimensions::DrawingScope> scope;
    std::vector<cmd_dimvars> records;
    cmd_dimeparlink link;
};

TEST_F(MeasurementTextTest, NumbersInEachLinearUnit)
{
    // For decimals, zin 4 drops the leading zero and 8 the trailing ones, yet 0.0 with both still
    // gives "0". For feet and inches bit 1 keeps the zero parts. A precision of 3 means eighths in
    // the fractional units: 5.97 is nearest to 48/8 and becomes "6".
    const struct {
        double value;
        // The separator reaches unit 2 but not unit 8, which keeps its point. A unitMode of 1
        // joins a whole number and its fraction with a hyphen, and drops the one between feet and
        // inches.
        int unit, precision, zin, separator, unitMode;
        const char* text;
    } cases[] = {
        { 12.5, 2, 4, 0, '.', 0, "12.5000" },
        { 12.5, 2, 4, 8, '.', 0, "12.5" },
        { 0.5, 2, 4, 4, '.', 0, ".5000" },
        { 0.5, 2, 4, 12, '.', 0, ".5" },
        { 0.0, 2, 4, 12, '.', 0, "0" },
        { -0.5, 2, 4, 4, '.', 0, "-.5000" },
        { 12.5, 2, 4, 0, ',', 0, "12,5000" },
        { 12.5, 8, 4, 0, ',', 0, "12.5000" },
        { 2e15, 2, 2, 0, '.', 0, "2.00E+15" },
        { 15.0, 1, 4, 0, '.', 0, "1.5000E+01" },
        { 5.5, 5, 3, 0, '.', 0, "5 1/2" },
        { 5.5, 7, 3, 0, '.', 1, "5-1/2" },
        { 5.97, 5, 3, 0, '.', 0, "6" },
        { 0.25, 7, 3, 0, '.', 0, "1/4" },
        { -0.25, 7, 3, 0, '.', 0, "-1/4" },
        { 30.5, 3, 4, 0, '.', 0, "2'-6.5000\"" },
        { 0.5, 3, 4, 0, '.', 0, "0.5000\"" },
        { 0.5, 3, 4, 1, '.', 0, "0'-0.5000\"" },
        { 0.5, 3, 4, 1, '.', 1, "0'0.5000\"" },
        { 0.5, 3, 4, 4, '.', 0, ".5000\"" },
        { 0.5, 3, 4, 8, '.', 0, "0.5\"" },
        { 0.5, 3, 4, 12, '.', 0, ".5\"" },
        { 12.0, 3, 4, 0, '.', 0, "1'" },
        { 12.0, 3, 4, 1, '.', 0, "1'-0.0000\"" },
        { 3.0, 9, 4, 0, '.', 0, "" },
    };
    for (const auto& c : cases) {
        useFakeVariables({ { "UNITMODE", c.unitMode } });
        // number also checks the return code, so unit 9, which has no format, counts as a success
        // with an empty text.
        EXPECT_EQ(number(c.value, c.unit, c.precision, c.zin, c.separator), c.text)
            << c.value << " unit " << c.unit << " Z " << c.zin;
    }
    // Whole parts beyond any integer type are written in full.
    EXPECT_EQ(number(1e300, 7, 3, 0).size(), 301u);
    // A missing output string is refused before anything is written.
    EXPECT_EQ(
        MakeDimensions::VUVazaConvertRealToString_Dimension(1.0, 2, 4, nullptr, 0, '.'), MakeDimensions::kFailure);
}

TEST_F(MeasurementTextTest, ArchitecturalFeetAndInchesForEveryZeroSuppression)
{
    const struct {
        double value;
        // Indexed by the two low bits of zin: 0 drops zero feet and zero inches, 1 keeps both, 2
        // keeps zero feet only, 3 keeps zero inches only. A zero before a fraction stays once feet
        // are written, so 12.5 is 1'-01/2" in all four columns.
        const char* byLowBits[4];
    } rows[] = {
        { 0.0, { "0\"", "0'-0\"", "0'", "0\"" } },
        { 0.5, { "1/2\"", "0'-01/2\"", "0'-01/2\"", "1/2\"" } },
        { 6.0, { "6\"", "0'-6\"", "0'-6\"", "6\"" } },
        { 12.0, { "1'", "1'-0\"", "1'", "1'-0\"" } },
        { 12.5, { "1'-01/2\"", "1'-01/2\"", "1'-01/2\"", "1'-01/2\"" } },
        { 18.5, { "1'-6 1/2\"", "1'-6 1/2\"", "1'-6 1/2\"", "1'-6 1/2\"" } },
        // Inches that round up to a whole foot carry into the feet.
        { 23.99999, { "2'", "2'-0\"", "2'", "2'-0\"" } },
    };
    // Running zin through all sixteen values shows that bits 4 and 8, which matter for decimals,
    // change nothing here. Units 4 and 6 agree because stacking is added later by
    // addMtextFormatCodes.
    for (const auto& row : rows)
        for (int zin = 0; zin < 16; ++zin)
            for (int unit : { 4, 6 })
                EXPECT_EQ(number(row.value, unit, 4, zin), row.byLowBits[zin & 3]) << row.value << " Z " << zin;
    // The sign is written once, before the feet, and the inches carry none.
    EXPECT_EQ(number(-18.5, 4, 4, 0), "-1'-6 1/2\"");
}

TEST_F(MeasurementTextTest, RaisedDecimalsFollowDimssAndDimsspos)
{
    const struct {
        double value;
        int separator;
        const char* text;
    } cases[] = {
        { 12.3456, '.', "12.34{\\A0;\\H0.5x;\\S56^ ;}" },
        { 12.345, ',', "12,34{\\A0;\\H0.5x;\\S5^ ;}" },
        { 12.34, '.', "12.34" },
    };
    // DIMSSPOS says how many decimals stay at full size. With 2, 12.3456 keeps "12.34" and raises
    // "56". Trailing zeros of the raised part fall away, so 12.345 raises just "5" and 12.34
    // raises nothing, although zin is 0.
    useFakeVariables({ { "DIMSS", 1 }, { "DIMSSPOS", 2 } });
    for (const auto& c : cases)
        EXPECT_EQ(number(c.value, 2, 4, 0, c.separator), c.text) << c.value;
    // All four decimals fit within the position, so nothing is left to raise.
    useFakeVariables({ { "DIMSS", 1 }, { "DIMSSPOS", 4 } });
    EXPECT_EQ(number(12.3456, 2, 4, 0), "12.3456");
    // Without the variables in the drawing the digits stay on the line.
    useFakeVariables({});
    EXPECT_EQ(number(12.3456, 2, 4, 0), "12.3456");
}

TEST_F(MeasurementTextTest, StackedFractionsAndTheAlignmentCode)
{
    // Unit 4 turns a fraction into a stack and drops the space before it; unit 6 keeps the
    // fraction as typed. A text that already holds a ^ is left alone. The negative units get no
    // alignment code, and -4 and -7 escape the slash.
    const struct {
        int unit;
        const char* prefix;
        const char* before;
        const char* after;
    } cases[] = {
        { 4, "", "2'-6 1/2\"", "\\A1;2'-6{\\H1.000000x;\\S1/2;}\"" },
        { 4, "", "1'-01/2\"", "\\A1;1'-0{\\H1.000000x;\\S1/2;}\"" },
        { 4, "", "0'-01/2\"", "\\A1;0'-0{\\H1.000000x;\\S1/2;}\"" },
        { 4, "", "1/2\"", "\\A1;{\\H1.000000x;\\S1/2;}\"" },
        { 4, "", "2'-6\"", "\\A1;2'-6\"" },
        { 4, "", "0.1^0.2", "0.1^0.2" },
        { 2, "", "12.5000", "\\A1;12.5000" },
        { 2, "D", "12.5000", "\\A1;%%c12.5000" },
        { 2, "R", "12.5000", "\\A1;R12.5000" },
        { 2, "R", ".5000", "\\A1;.5000" },
        { 6, "", "2'-6 1/2\"", "\\A1;2'-6 1/2\"" },
        { -4, "", "1/2", "1\\/2" },
        { -7, "", "1/2", "1\\/2\"" },
        { -7, "", "1", "1\"" },
        { -2, "", "1/2", "1/2" },
        { 8, "", "12.5", "12.5" },
    };
    for (const auto& c : cases) {
        // The text is edited in place, so each case needs its own copy.
        KvStringA text = c.before;
        MakeDimensions::addMtextFormatCodes(c.unit, text, c.prefix, false, &link, records.data());
        EXPECT_EQ(text, c.after) << c.unit << " " << c.before;
    }
    KvStringA text = "5 1/2";
    set(DimVar::DIMUNIT, 5);
    // With the flag set to true the same stacking is done, but the alignment code in front is left
    // out.
    MakeDimensions::addMtextFormatCodes(5, text, "", true, &link, records.data());
    EXPECT_EQ(text, "5{\\H1.000000x;\\S1/2;}");
    set(DimVar::DIMUNIT, 4);
    set(DimVar::DIMTFAC, 0.7);
    text = "2'-6 1/2\"";
    MakeDimensions::addMtextFormatCodes(4, text, "", false, &link, records.data());
    // With DIMTFAC other than 1 the stack gets an absolute height, 0.180000, instead of a factor
    // marked with an x.
    EXPECT_EQ(text, "\\A1;2'-6{\\H0.180000;\\S1/2;}\"");
}

TEST_F(MeasurementTextTest, AnglesInEachUnit)
{
    // The units are degrees, degrees with minutes and seconds, grads, radians and bearings, from 0
    // to 4. Rounding carries upward: 59.995 degrees is 59d59.7', which becomes 60d0'. Angles are
    // first brought into one turn, so 370 gives 10 and -10 gives 350.
    const struct {
        double angle;
        // A selector of 1 drops the leading zero and 3 drops trailing zeros as well. In bearings a
        // unitMode of 1 removes the spaces around the angle.
        int unit, precision, selector, separator, unitMode;
        const char* text;
    } cases[] = {
        { kPi / 4, 1, 4, 0, '.', 0, "45d0'0\"" },
        { degrees(30.7), 1, 0, 0, '.', 0, "31d" },
        { degrees(45.5), 1, 2, 0, '.', 0, "45d30'" },
        { degrees(59.995), 1, 2, 0, '.', 0, "60d0'" },
        { degrees(10.5 + 59.999 / 3600), 1, 6, 0, '.', 0, "10d31'0.00\"" },
        { degrees(12.5), 0, 2, 0, '.', 0, "12.50" },
        { degrees(12.5), 0, 2, 3, '.', 0, "12.5" },
        { degrees(12.5), 2, 2, 0, '.', 0, "13.89g" },
        { 0.5, 3, 3, 0, '.', 0, "0.500r" },
        { degrees(0.5), 0, 4, 1, ',', 0, ",5000" },
        { degrees(370), 0, 0, 0, '.', 0, "10" },
        { -degrees(10), 0, 0, 0, '.', 0, "350" },
        { 1e-12, 0, 2, 0, '.', 0, "0.00" },
        { kPi / 2, 4, 2, 0, '.', 0, "N" },
        { kPi / 3, 4, 2, 0, '.', 0, "N 30d0' E" },
        { kPi / 3, 4, 2, 0, '.', 1, "N30d0'E" },
        { 0.0, 4, 0, 0, '.', 0, "N 90d E" },
        { 0.0, 4, 0, 0, '.', 1, "N90dE" },
        { 0.0, 4, 2, 0, '.', 0, "E" },
        { kPi, 4, 0, 0, '.', 0, "S 90d W" },
        { 3 * kPi / 2, 4, 2, 0, '.', 0, "S" },
        { degrees(120), 4, 2, 0, '.', 0, "N 30d0' W" },
        { degrees(200), 4, 2, 0, '.', 0, "S 70d0' W" },
        { degrees(300), 9, 2, 0, '.', 0, "S 30d0' E" },
    };
    for (const auto& c : cases) {
        useFakeVariables({ { "UNITMODE", c.unitMode } });
        KvStringA text;
        // The leading 1 keeps the drawing's base angle and direction out of the result, so these
        // texts do not depend on drawing settings.
        EXPECT_EQ(
            MakeDimensions::VUVazaAngToStringImp(1, c.angle, c.unit, c.precision, &text, 1, c.selector, c.separator),
            MakeDimensions::kSuccess);
        EXPECT_EQ(text, c.text) << c.angle << " unit " << c.unit;
    }
    KvStringA text;
    // An unusable unit or a missing output string ends in a failure code, not in a default text.
    EXPECT_EQ(MakeDimensions::VUVazaRadiansToString(1.0, -1, &text), MakeDimensions::kFailure);
    EXPECT_EQ(MakeDimensions::VUVazaRadiansToString(1.0, 2, nullptr), MakeDimensions::kFailure);
    EXPECT_EQ(MakeDimensions::VUVazaAngToStringImp(1, 1.0, 0, 2, nullptr, 1, 0, '.'), MakeDimensions::kFailure);
}

TEST_F(MeasurementTextTest, AnglesFollowTheDrawingsBaseAndDirection)
{
    // A read drawing brings ANGBASE and ANGDIR along; a new one has neither.
    KvDabebaseSystemVariable* table = db->GetInteriorData()->SysVar();
    // While this object lives, SetSysVar may create variables the table lacks. Without it the new
    // drawing would have no entry for the two angles to go into.
    KvDabebaseSystemVariableAutoCreateSysVar create(table);
    ASSERT_TRUE(table->SetSysVar("ANGBASE", kPi / 2));
    KvStringA text;
    // With 0 as the first argument the base is taken off: 180 - 90 = 90.
    MakeDimensions::VUVazaAngToStringImp(0, kPi, 0, 0, &text, 1, 0, '.');
    EXPECT_EQ(text, "90");
    ASSERT_TRUE(table->SetSysVar("ANGDIR", 1));
    // A direction of 1 turns the count clockwise: 90 - 180 = -90, which is 270 within one turn.
    MakeDimensions::VUVazaAngToStringImp(0, kPi, 0, 0, &text, 1, 0, '.');
    EXPECT_EQ(text, "270");
    // The same drawing settings are ignored when the first argument is 1.
    MakeDimensions::VUVazaAngToStringImp(1, kPi, 0, 0, &text, 1, 0, '.');
    EXPECT_EQ(text, "180");
}

TEST_F(MeasurementTextTest, LinearMeasurementTexts)
{
    // The alternate value is the measurement times DIMALTF: 10 x 25.4 = 254.00, and tolerances
    // scale alike, 0.2 to 5.08 and 0.1 to 2.54. DIMTM is subtracted, so a DIMTM of -0.2 appears as
    // +0.2000. Equal tolerances shrink to a single %%p.
    const struct {
        const char* name;
        std::function<void()> prepare;
        const char* prefix;
        const char* text;
        // Cases that leave this out measure 10.0. With DIMRND at 0.25, 1.125 is 4.5 steps and goes
        // down to 1.0000, while 1.13 is 4.52 steps and goes up to 1.2500. The sign of a negative
        // DIMLFAC does not reach the text.
        double value = 10.0;
    } cases[] = {
        { "plain", [] {}, nullptr, "\\A1;10.0000" },
        { "suffix", [&] { records[DimVar::DIMPOST].stringValue = "<> mm"; }, nullptr, "\\A1;10.0000 mm" },
        { "prefix and suffix", [&] { records[DimVar::DIMPOST].stringValue = "L=<>mm"; }, nullptr, "\\A1;L=10.0000mm" },
        { "equal tolerance",
            [&] {
                set(DimVar::DIMTOL, 1);
                set(DimVar::DIMTP, 0.1);
                set(DimVar::DIMTM, 0.1);
            },
            nullptr, "\\A1;10.0000%%p0.1000" },
        { "tolerance",
            [&] {
                set(DimVar::DIMTOL, 1);
                set(DimVar::DIMTP, 0.2);
                set(DimVar::DIMTM, 0.1);
            },
            nullptr, "\\A1;10.0000\\S+0.2000^-0.1000;" },
        { "negative tolerance",
            [&] {
                set(DimVar::DIMTOL, 1);
                set(DimVar::DIMTP, -0.1);
                set(DimVar::DIMTM, -0.2);
            },
            nullptr, "\\A1;10.0000\\S-0.1000^+0.2000;" },
        { "scaled tolerance",
            [&] {
                set(DimVar::DIMTOL, 1);
                set(DimVar::DIMTP, 0.2);
                set(DimVar::DIMTM, 0.1);
                set(DimVar::DIMTFAC, 0.7);
            },
            nullptr, "\\A1;10.0000{\\H0.180000;\\S+0.2000^-0.1000;}" },
        { "scaled equal tolerance",
            [&] {
                set(DimVar::DIMTOL, 1);
                set(DimVar::DIMTP, 0.1);
                set(DimVar::DIMTM, 0.1);
                set(DimVar::DIMTFAC, 0.7);
            },
            nullptr, "\\A1;10.0000{\\H0.180000;%%p0.1000}" },
        { "limits",
            [&] {
                set(DimVar::DIMLIM, 1);
                set(DimVar::DIMTP, 0.2);
                set(DimVar::DIMTM, 0.1);
            },
            nullptr, "\\A1;\\S10.2000^9.9000;" },
        { "limits with a diameter",
            [&] {
                set(DimVar::DIMLIM, 1);
                set(DimVar::DIMTP, 0.2);
                set(DimVar::DIMTM, 0.1);
            },
            "D", "\\A1;%%c\\S10.2000^9.9000;" },
        { "diameter", [] {}, "D", "\\A1;%%c10.0000" },
        { "rounded down on a tie", [&] { set(DimVar::DIMRND, 0.25); }, nullptr, "\\A1;1.0000", 1.125 },
        { "rounded up",
            [&] {
                set(DimVar::DIMRND, 0.25);
                set(DimVar::DIMLFAC, -1.0);
            },
            nullptr, "\\A1;1.2500", 1.13 },
        { "alternate", [&] { set(DimVar::DIMALT, 1); }, nullptr, "\\A1;10.0000 [254.00]" },
        { "alternate suffix",
            [&] {
                set(DimVar::DIMALT, 1);
                records[DimVar::DIMAPOST].stringValue = "[]mm";
            },
            nullptr, "\\A1;10.0000 [254.00mm]" },
        { "alternate tolerance",
            [&] {
                set(DimVar::DIMALT, 1);
                set(DimVar::DIMTOL, 1);
                set(DimVar::DIMTP, 0.2);
                set(DimVar::DIMTM, 0.1);
            },
            nullptr,
            "\\A1;10.0000\\S+0.2000^-0.1000; {\\o\\l\\H0.432000;[}254.00\\S+5.08^-2.54;{\\o\\l\\H0.432000;]}" },
        { "alternate equal tolerance",
            [&] {
                set(DimVar::DIMALT, 1);
                set(DimVar::DIMTOL, 1);
                set(DimVar::DIMTP, 0.1);
                set(DimVar::DIMTM, 0.1);
            },
            nullptr, "\\A1;10.0000%%p0.1000 [254.00%%p2.54]" },
        { "architectural stacked", [&] { set(DimVar::DIMUNIT, 4); }, nullptr, "\\A1;1'-6{\\H1.000000x;\\S1/2;}\"",
            18.5 },
    };
    // The settings of one case must not leak into the next, so the records are restored from this
    // copy before each prepare.
    const std::vector<cmd_dimvars> defaults = records;
    for (const auto& c : cases) {
        records = defaults;
        c.prepare();
        EXPECT_EQ(genstring(c.value, c.prefix), c.text) << c.name;
    }
}

TEST_F(MeasurementTextTest, OverrideTextsAndLongTextsStayWhole)
{
    link.dimensionText = "L=<> mm";
    // The generated text replaces the placeholder whole, so its alignment code lands in the
    // middle, after "L=".
    EXPECT_EQ(genstring(10.0), "L=\\A1;10.0000 mm");
    link.dimensionText = "<> and <>";
    // Just the first placeholder is filled; a second one stays as typed.
    EXPECT_EQ(genstring(10.0), "\\A1;10.0000 and <>");
    link.dimensionText = "fixed";
    // An override without a placeholder hides the measured value, for lengths and for angles
    // alike.
    EXPECT_EQ(genstring(10.0), "fixed");
    EXPECT_EQ(genstring(kPi / 4, nullptr, 0), "fixed");

    // The lengths are chosen well beyond a few thousand characters, so a fixed-size buffer
    // anywhere on the way would cut or damage the result.
    const std::string head(2600, 'a');
    const std::string tail(2400, 'b');
    link.dimensionText = head + "<>" + tail;
    EXPECT_EQ(genstring(10.0), head + "\\A1;10.0000" + tail);
    link.dimensionText = std::string(5000, 'c');
    EXPECT_EQ(genstring(10.0), std::string(5000, 'c'));

    // A remaining override text would hide the suffixes tested next.
    link.dimensionText.clear();
    const std::string suffix(3000, 's');
    records[DimVar::DIMPOST].stringValue = "<>" + suffix;
    set(DimVar::DIMALT, 1);
    records[DimVar::DIMAPOST].stringValue = "[]" + std::string(3000, 'u');
    // The alternate suffix goes inside the brackets, the primary one before them.
    EXPECT_EQ(genstring(10.0), "\\A1;10.0000" + suffix + " [254.00" + std::string(3000, 'u') + "]");
}

TEST_F(MeasurementTextTest, AngularMeasurementTexts)
{
    const double angle = kPi / 4;
    // DIMADEC is -1 here, so the angle takes its four decimals from DIMDEC.
    EXPECT_EQ(genstring(angle, nullptr, 0), "\\A1;45.0000%%d");
    set(DimVar::DIMTOL, 1);
    set(DimVar::DIMTP, 0.5);
    set(DimVar::DIMTM, 0.25);
    // The degree sign stays with the main value; the stacked tolerances have none.
    EXPECT_EQ(genstring(angle, nullptr, 0), "\\A1;45.0000%%d\\S+0.5000^-0.2500;");
    set(DimVar::DIMTOL, 0);
    set(DimVar::DIMLIM, 1);
    EXPECT_EQ(genstring(angle, nullptr, 0), "\\A1;\\S45.5000^44.7500;");
    // A lower limit below zero is written as a negative angle, not as almost a whole turn.
    EXPECT_EQ(genstring(degrees(0.1), nullptr, 0), "\\A1;\\S0.6000^-0.1500;");
    set(DimVar::DIMLIM, 0);
    records[DimVar::DIMPOST].stringValue = "A=<> ok";
    EXPECT_EQ(genstring(angle, nullptr, 0), "\\A1;A=45.0000%%d ok");
    records[DimVar::DIMPOST].stringValue = "<";
    EXPECT_EQ(genstring(angle, nullptr, 0), "45.0000%%d");
    records[DimVar::DIMPOST].stringValue.clear();

    // A new drawing keeps its texts in ANSI_936: the degree sign is its two bytes, so the "3" of
    // the minutes survives.
    set(DimVar::DIMAUNIT, 1);
    set(DimVar::DIMADEC, 2);
    const std::string dms = genstring(degrees(45.5), nullptr, 0);
    // The literal is split because a hex escape takes in every hex digit that follows: written
    // together, the 30 would become part of \xE3.
    EXPECT_EQ(dms,
        "\\A1;45\xA1\xE3"
        "30'");
    set(DimVar::DIMAUNIT, 4);
    // A bearing counts from north, so 45.5 degrees becomes 90 - 45.5 = 44 degrees 30 minutes
    // towards the east.
    const std::string bearing = genstring(degrees(45.5), nullptr, 0);
    EXPECT_EQ(bearing,
        "\\A1;N 44\xA1\xE3"
        "30' E");
    for (const std::string& text : { dms, bearing }) {
        std::wstring wide;
        // Decodes the bytes again with code page 39, the one that gives A1 E3 as its degree sign.
        // Finding the sign directly before 30' proves that no digit was taken for half of a
        // character.
        ASSERT_TRUE(KvIconv::multiByteToWideChar(text, wide, 39, false));
        EXPECT_NE(wide.find(L"\u00B030'"), std::wstring::npos) << text;
    }
}

TEST_F(MeasurementTextTest, TheDegreeSignIsTheTextCodePagesOwn)
{
    // Where a code page has no degree sign of its own here, as with 37, the %%d code is kept. For
    // code page 30 the web setting decides between the two-byte form and the single byte.
    const struct {
        int codePage;
        bool webUtf8;
        const char* sign;
    } cases[] = {
        { 39, false, "\xA1\xE3" },
        { 29, false, "\xB0" },
        { 45, false, "\xC2\xB0" },
        { 40, false, "\xA1\xC6" },
        { 37, false, "%%d" },
        { 30, false, "\xA1\xE3" },
        { 30, true, "\xB0" },
    };
    for (const auto& c : cases) {
        setCodePage(c.codePage);
        Kv::setWebUseUtf8(c.webUtf8);
        EXPECT_EQ(MakeDimensions::VUVazaDegreeSign(), c.sign) << c.codePage;
        // Covers the three spellings that are replaced: small d, capital D and %%d.
        KvStringA text = "12d5D%%d";
        MakeDimensions::ReplaceDegreeMark(2, &text);
        EXPECT_EQ(text, std::string("12") + c.sign + "5" + c.sign + c.sign) << c.codePage;
    }
    // The setting is global to the process, so it must be put back or later tests would get other
    // degree signs.
    Kv::setWebUseUtf8(false);
    KvStringA text = "12d";
    // With 1 as the first argument the text is left untouched; the replacement above was asked for
    // with 2.
    MakeDimensions::ReplaceDegreeMark(1, &text);
    EXPECT_EQ(text, "12d");
}

} // namespace
