// The MTEXT contents of a dimension's measurement: the formatted number or angle with its prefix
// and suffix, tolerances or limits, alternate units and the user's override text. Texts taken
// from the drawing (DIMPOST, DIMAPOST, the override) are used whole, whatever their length.
#include "database/dimensions/generator/MakeDimensions.h"

#include "database/core/TbDbDatabase.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "database/tables/TbDbTextStyleTable.h"
#include "foundation/KvLog.h"
#include "foundation/KvLossKind.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Only the value 1 counts as on, while other switches in this code are tested against 0.
bool isOn(const cmd_dimvars* records, int index)
{
    return records[index].intValue == 1;
}

// Tells whether tolerances have a height of their own, which then has to be written as a height
// code around them.
bool scaledText(const cmd_dimvars* records)
{
    return std::fabs(records[DimVar::DIMTFAC].realValue - 1.0) > 1e-11;
}

// A DIMPOST or DIMAPOST split at its open and close marks into prefix and suffix; without both
// marks in that order the whole text is the suffix.
struct PrefixSuffix {
    KvStringA prefix;
    KvStringA suffix;
};

// The close mark is searched only after the open one, and what stands between them is dropped.
// "~<>mm" gives prefix "~" and suffix "mm"; "><" has no such pair and becomes the suffix whole.
PrefixSuffix splitPost(const KvStringA& post, char open, char close)
{
    const size_t opening = post.find(open);
    const size_t closing = opening == KvStringA::npos ? KvStringA::npos : post.find(close, opening + 1);
    if (closing == KvStringA::npos)
        return { KvStringA(), post };
    return { post.substr(0, opening), post.substr(closing + 1) };
}

// Rounds to the nearer multiple of the step; a tie goes to the lower one. A step within 1e-11 of
// 0 leaves the value.
double roundTo(double value, double step)
{
    step = std::fabs(step);
    if (step <= 1e-11)
        return value;
    // Rounding the magnitude treats both signs alike. For 7.3 and step 0.25 the count is 29, the
    // neighbours are 7.25 and 7.5, and 7.25 wins; -7.3 gives -7.25, and 2.5 with step 1 gives 2.
    const double magnitude = std::fabs(value);
    const double count = std::floor(magnitude / step);
    const double lower = count * step;
    const double upper = (count + 1.0) * step;
    const double rounded = upper - magnitude < magnitude - lower ? upper : lower;
    return value < 0 ? -rounded : rounded;
}

// The override text with its first "<>" replaced by the measurement.
KvStringA applyOverride(const KvStringA& override, const KvStringA& measurement)
{
    // Only the first mark is filled, so "<> TYP" with 25 becomes "25 TYP" and a second "<>" stays
    // as written.
    const size_t mark = override.find("<>");
    if (mark == KvStringA::npos)
        return measurement;
    KvStringA text = override;
    text.replace(mark, 2, measurement);
    return text;
}

// Builds the primary text as number, format codes, tolerances and suffix, then adds the alternate
// units in brackets if DIMALT asks for them. The order matters because addTolerances may replace
// the text it is given.
KvStringA linearText(const cmd_dimeparlink& record, double value, const char* prefix, const cmd_dimvars* records)
{
    const PrefixSuffix post = splitPost(records[DimVar::DIMPOST].stringValue, '<', '>');
    // The unrounded measurement is kept because the alternate value has its own rounding. A value
    // of 10.3 with DIMLFAC 2 measures 20.6; DIMRND 1 shows 21, but DIMALTF 25.4 is applied to 20.6
    // and gives 523.24.
    const double measured = std::fabs(records[DimVar::DIMLFAC].realValue) * value;
    const double shown = roundTo(measured, records[DimVar::DIMRND].realValue);
    const int unit = records[DimVar::DIMUNIT].intValue;
    const int separator = records[DimVar::DIMDSEP].intValue;
    KvStringA text;
    MakeDimensions::VUVazaConvertRealToString_Dimension(
        shown, unit, records[DimVar::DIMDEC].intValue, &text, records[DimVar::DIMZIN].intValue, separator);

    // A DIMPOST prefix takes the place of the caller's prefix, hence the null argument. It is put
    // in front after addTolerances, which would otherwise wipe it out when limits are on.
    if (!post.prefix.empty()) {
        MakeDimensions::addMtextFormatCodes(unit, text, nullptr, true, &record, records);
        MakeDimensions::addTolerances(57, shown, text, &record, records);
        text = "\\A1;" + post.prefix + text;
    } else if (isOn(records, DimVar::DIMLIM)) {
        MakeDimensions::addMtextFormatCodes(unit, text, prefix, true, &record, records);
        MakeDimensions::addTolerances(57, shown, text, &record, records);
        // Limits have replaced the number together with its lead, so the diameter sign or the R is
        // written again in front of the stack.
        const char lead = prefix != nullptr ? prefix[0] : '\0';
        text = (lead == 'D' ? "\\A1;%%c" : lead == 'R' ? "\\A1;R" : "\\A1;") + text;
    } else {
        MakeDimensions::addMtextFormatCodes(unit, text, prefix, false, &record, records);
        MakeDimensions::addTolerances(57, shown, text, &record, records);
    }
    text += post.suffix;

    if (records[DimVar::DIMALT].intValue == 0)
        return text;
    // Here the marks are square brackets, not the angle brackets of DIMPOST.
    const PrefixSuffix alternatePost = splitPost(records[DimVar::DIMAPOST].stringValue, '[', ']');
    const int alternateUnit = records[DimVar::DIMALTU].intValue;
    const double alternate
        = roundTo(measured * records[DimVar::DIMALTF].realValue, records[DimVar::DIMALTRND].realValue);
    KvStringA alternateText;
    MakeDimensions::VUVazaConvertRealToString_Dimension(alternate, alternateUnit, records[DimVar::DIMALTD].intValue,
        &alternateText, records[DimVar::DIMALTZ].intValue, separator);
    MakeDimensions::addMtextFormatCodes(alternateUnit, alternateText, prefix, true, &record, records);
    // The unscaled measurement is passed, since addTolerances multiplies by DIMALTF itself when
    // which is 1.
    MakeDimensions::addTolerances(1, measured, alternateText, &record, records);

    const bool tolerance = isOn(records, DimVar::DIMTOL);
    const bool limits = isOn(records, DimVar::DIMLIM);
    // Limits and unequal deviations stand in two rows, so the brackets grow to 2.4 times the text
    // height: 2.5 becomes 6.
    double height = record.textHeight;
    if ((tolerance && records[DimVar::DIMTP].realValue != records[DimVar::DIMTM].realValue) || limits)
        height *= 2.4;
    const double plainHeight = record.fontHeight != 0.0 ? record.fontHeight : records[DimVar::DIMTXT].realValue;
    KvStringA bracket;
    // Tall brackets are written as groups that switch overline and underline off and set their own
    // height; the group ends the change before the alternate text follows.
    if ((tolerance || limits) && height > plainHeight) {
        bracket.Format(" {\\o\\l\\H%f;[}", height);
        text += bracket + alternatePost.prefix + alternateText + alternatePost.suffix;
        text += bracket.Format("{\\o\\l\\H%f;]}", height);
    } else {
        text += " [" + alternatePost.prefix + alternateText + alternatePost.suffix + "]";
    }
    return text;
}

// Builds an angle's text. The alignment code is added once at the end, so the inner calls are told
// to leave it out.
KvStringA angularText(const cmd_dimeparlink& record, double value, const char* prefix, const cmd_dimvars* records)
{
    const int unit = records[DimVar::DIMAUNIT].intValue;
    // A DIMADEC of -1 means that DIMDEC gives the number of decimals.
    const int decimals = records[DimVar::DIMADEC].intValue == -1 ? records[DimVar::DIMDEC].intValue
                                                                 : records[DimVar::DIMADEC].intValue;
    KvStringA text;
    MakeDimensions::VUVazaAngToStringImp(
        3, value, unit, decimals, &text, 1, records[DimVar::DIMAZIN].intValue, records[DimVar::DIMDSEP].intValue);
    // The degree sign belongs to the number and so has to come before the tolerances.
    if (unit == 0)
        text += "%%d";
    MakeDimensions::addMtextFormatCodes(records[DimVar::DIMUNIT].intValue, text, prefix, true, &record, records);
    MakeDimensions::addTolerances(-1, value, text, &record, records);
    const KvStringA& post = records[DimVar::DIMPOST].stringValue;
    if (!post.empty()) {
        // Without an open mark DIMPOST is a plain suffix. With both marks the text takes their
        // place and whatever stands between them. An open mark alone returns the text as it is,
        // without DIMPOST and without the alignment code.
        const size_t opening = post.find('<');
        if (opening == KvStringA::npos) {
            text += post;
        } else {
            const size_t closing = post.find('>', opening + 1);
            if (closing == KvStringA::npos)
                return text;
            text = post.substr(0, opening) + text + post.substr(closing + 1);
        }
    }
    return "\\A1;" + text;
}

// A tolerance value in the angle's display unit turned into radians.
double angularTolerance(double value, int unit)
{
    // Unit 3 is already in radians. The others are read as degrees, and for unit 2 gradians are
    // brought to degrees by the 10/9: a value of 100 ends as pi / 2.
    if (unit == 3)
        return value;
    const double radians = value * kPi / 180.0;
    return unit == 2 ? radians / (10.0 / 9.0) : radians;
}

// An angle of a tolerance or limit; a negative one is written from its magnitude after a "-".
KvStringA angleText(double angle, const cmd_dimvars* records)
{
    const int decimals = records[DimVar::DIMADEC].intValue == -1 ? records[DimVar::DIMDEC].intValue
                                                                 : records[DimVar::DIMADEC].intValue;
    KvStringA text;
    MakeDimensions::VUVazaAngToStringImp(3, std::fabs(angle), records[DimVar::DIMAUNIT].intValue, decimals, &text, 1,
        records[DimVar::DIMAZIN].intValue, records[DimVar::DIMDSEP].intValue);
    return angle < 0 ? "-" + text : text;
}

} // namespace

// Prefers the stored id and looks the name up only when the id is null and a database is given.
// The result can still be null, so a caller has to test it, as GetMtextBox does.
TbDbObjectId MakeDimensions::DimTextStyle(const cmd_dimvars* records, TbDbDatabase* database)
{
    TbDbObjectId style = records[DimVar::DIMTXSTY].objectId;
    const KvStringA& name = records[DimVar::DIMTXSTY].stringValue;
    if (style.isNull() && database != nullptr && !name.empty()) {
        TbDbSymbolTablePointer<TbDbTextStyleTable> styles(database, TbDb::kForRead);
        if (styles.openStatus() == Kcad::eOk)
            styles->getAt(name.c_str(), style);
    }
    return style;
}

void MakeDimensions::ReportUnmeasuredText(const KvStringA& text)
{
    KvStringA line;
    line.Format("dimension text \"%s\" could not be measured: laid out without extents", text.c_str());
    Kv::writeLog(line.c_str(), Kv::kLogError, KvLoss::kTextsNotMeasured);
}

// Entry point for a dimension's text. Null arguments return kFailure before out is touched.
int MakeDimensions::cmd_genstring(const cmd_dimeparlink* record, KvStringA* out, double value, const char* prefix,
    short linear, const cmd_dimvars* records)
{
    if (record == nullptr || out == nullptr || records == nullptr)
        return kFailure;
    const KvStringA& override = record->dimensionText;
    // An override without the "<>" mark stands alone, and the measurement is not formatted at all.
    if (!override.empty() && override.find("<>") == KvStringA::npos) {
        *out = override;
        return kSuccess;
    }
    const KvStringA measurement
        = linear != 0 ? linearText(*record, value, prefix, records) : angularText(*record, value, prefix, records);
    *out = override.empty() ? measurement : applyOverride(override, measurement);
    return kSuccess;
}

// Works in place and by unit: positive units get the alignment code and the lead, and 4 and 5 also
// turn a fraction into a stack. The units -4 to -7 come from addTolerances and only prepare a part
// of a later stack. Other units leave the text unchanged.
void MakeDimensions::addMtextFormatCodes(int unit, KvStringA& text, const char* prefix, bool noAlignment,
    const cmd_dimeparlink* record, const cmd_dimvars* records)
{
    const char* align = noAlignment ? "" : "\\A1;";
    KvStringA lead;
    // The lead is added only before a digit, so a text starting with a sign or a point gets none.
    // D becomes the diameter sign; another prefix is used whole.
    if (prefix != nullptr && !text.empty() && text[0] >= '0' && text[0] <= '9')
        lead = prefix[0] == 'D' ? "%%c" : prefix;
    KvStringA formatted;

    if (unit == 1 || unit == 2 || unit == 3 || unit == 6 || unit == 7) {
        text = align + lead + text;
        return;
    }
    if (unit == 4 || unit == 5) {
        if (text.find('/') == KvStringA::npos) {
            // A text that already holds a "^" stack is left as it is.
            if (text.find('^') == KvStringA::npos)
                text = align + lead + text;
            return;
        }
        // A relative height of 1 keeps the surrounding size; with a tolerance scale other than 1
        // the record's absolute height is written instead.
        KvStringA height = "\\H1.000000x;";
        if (records != nullptr && record != nullptr && scaledText(records))
            height.Format("\\H%f;", record->textHeight);
        // Finds where the whole part ends. A space there belongs to neither part, so rest skips
        // it.
        size_t cut = text.find(' ');
        size_t rest = cut == KvStringA::npos ? KvStringA::npos : cut + 1;
        // Without a space the cut falls behind a leading 0'-0, behind the first "-0", or else
        // behind the first dash, and no character is dropped. 6'-1/2" splits into 6'- and 1/2".
        if (cut == KvStringA::npos) {
            if (text.starts_with("0'-0"))
                cut = 4;
            else if ((cut = text.find("-0")) != KvStringA::npos)
                cut += 2;
            else if ((cut = text.find('-')) != KvStringA::npos)
                cut += 1;
            rest = cut;
        }
        // Fractional units in either the primary or the alternate setting take the closing inch
        // mark away again.
        const bool fractional
            = records != nullptr && (records[DimVar::DIMUNIT].intValue == 5 || records[DimVar::DIMALTU].intValue == 5);
        if (cut != KvStringA::npos) {
            const KvStringA whole = text.substr(0, cut);
            const KvStringA fraction = text.substr(rest);
            const size_t bar = fraction.find('/');
            const KvStringA numerator = fraction.substr(0, bar);
            // The denominator ends before the inch mark; when there is none, the count becomes so
            // large that the rest of the text is taken.
            const KvStringA denominator = bar == KvStringA::npos
                ? KvStringA()
                : fraction.substr(bar + 1, fraction.find('"', bar + 1) - bar - 1);
            // For unit 4, 5 1/2" becomes 5{\H1.000000x;\S1/2;}" when neither unit setting is 5.
            // The height change stays inside the braces.
            formatted = align + lead + whole + "{" + height + "\\S" + numerator + "/" + denominator + ";}\"";
            if (fractional)
                formatted.pop_back();
        } else {
            // A bare fraction loses its own inch mark first, because the stack is written with one
            // behind it.
            KvStringA fraction = text;
            if (!fraction.empty() && fraction.back() == '"')
                fraction.pop_back();
            formatted = align + lead + "{" + height + "\\S" + fraction + ";}\"";
            if (unit == 5)
                formatted.pop_back();
        }
        text = formatted;
        return;
    }
    // The slash is escaped so that it stays part of the number instead of dividing the stack this
    // text will be placed in: 1/2 becomes 1\/2.
    if (unit <= -4 && unit >= -7) {
        const size_t bar = text.find('/');
        if (bar != KvStringA::npos)
            text.replace(bar, 1, "\\/");
        if (unit == -7)
            text += "\"";
    }
}

// Adds deviations behind the text or, with limits on, replaces the text by the two limits; limits
// win when both are set. A which of -1 means an angle and 1 the alternate units, while other
// values mean the primary units. With neither setting on, the text is untouched.
void MakeDimensions::addTolerances(
    int which, double value, KvStringA& text, const cmd_dimeparlink* record, const cmd_dimvars* records)
{
    if (records == nullptr || record == nullptr)
        return;
    const bool tolerance = isOn(records, DimVar::DIMTOL);
    const bool limits = isOn(records, DimVar::DIMLIM);
    if (!tolerance && !limits)
        return;
    double plus = records[DimVar::DIMTP].realValue;
    double minus = records[DimVar::DIMTM].realValue;
    double upperValue = plus;
    double lowerValue = minus;
    KvStringA upper;
    KvStringA lower;
    int unit = 0;
    if (which == -1) {
        const int angleUnit = records[DimVar::DIMAUNIT].intValue;
        // The measured angle is in radians, so the tolerances have to be converted before they are
        // added to it.
        plus = angularTolerance(plus, angleUnit);
        minus = angularTolerance(minus, angleUnit);
        upperValue = limits ? value + plus : plus;
        lowerValue = limits ? value - minus : minus;
        upper = angleText(upperValue, records);
        lower = angleText(lowerValue, records);
    } else {
        const bool alternate = which == 1;
        const double factor = alternate ? records[DimVar::DIMALTF].realValue : 1.0;
        unit = records[alternate ? DimVar::DIMALTU : DimVar::DIMUNIT].intValue;
        const int decimals = records[alternate ? DimVar::DIMALTTD : DimVar::DIMTDEC].intValue;
        const int zin = records[alternate ? DimVar::DIMALTTZ : DimVar::DIMTZIN].intValue;
        plus *= factor;
        minus *= factor;
        // Value 10 with DIMTP 0.2 and DIMTM 0.1 gives the limits 10.2 and 9.9; in alternate units
        // with DIMALTF 25.4 they are 259.08 and 251.46. Without limits the two values are the
        // scaled deviations alone.
        upperValue = limits ? factor * value + plus : plus;
        lowerValue = limits ? factor * value - minus : minus;
        const int separator = records[DimVar::DIMDSEP].intValue;
        VUVazaConvertRealToString_Dimension(upperValue, unit, decimals, &upper, zin, separator);
        VUVazaConvertRealToString_Dimension(lowerValue, unit, decimals, &lower, zin, separator);
        // The negated unit selects the escaping branch of addMtextFormatCodes, which adds no lead
        // and no stack of its own.
        addMtextFormatCodes(-unit, upper, nullptr, true, record, records);
        addMtextFormatCodes(-unit, lower, nullptr, true, record, records);
    }

    const bool scaled = scaledText(records);
    KvStringA part;
    // The stack overwrites the nominal number and any lead already in the text, which is why
    // linearText puts its prefix in front afterwards.
    if (limits) {
        if (scaled)
            text.Format("{\\H%f;\\S%s^%s;}", record->textHeight, upper.c_str(), lower.c_str());
        else
            text.Format("\\S%s^%s;", upper.c_str(), lower.c_str());
        return;
    }
    // Equal deviations are written once behind a plus-minus sign; the doubled percent signs in the
    // format leave %%p in the text. Unit 7 gets an inch mark if the number has none; unit is still
    // 0 for angles, so they get none.
    if (plus == minus) {
        const bool inches = unit == 7 && !upper.ends_with("\"");
        if (scaled)
            part.Format(inches ? "{\\H%f;%%%%p%s\"}" : "{\\H%f;%%%%p%s}", record->textHeight, upper.c_str());
        else
            part.Format(inches ? "%%%%p%s\"" : "%%%%p%s", upper.c_str());
        text += part;
        return;
    }
    // DIMTM is subtracted, so its sign is turned round: 0.1 is shown as -0.1 and -0.1 as +0.1.
    const char upperSign = upperValue < 0 ? '-' : '+';
    const char lowerSign = lowerValue < 0 ? '+' : '-';
    // The formatted number may carry its own sign, which is cut off so that it is not shown twice.
    if (!upper.empty() && (upper[0] == '+' || upper[0] == '-'))
        upper.erase(0, 1);
    if (!lower.empty() && (lower[0] == '+' || lower[0] == '-'))
        lower.erase(0, 1);
    // DIMTP 0.2 and DIMTM 0.1 without a height of their own end as \S+0.2^-0.1; behind the number.
    if (scaled)
        part.Format("{\\H%f;\\S%c%s^%c%s;}", record->textHeight, upperSign, upper.c_str(), lowerSign, lower.c_str());
    else
        part.Format("\\S%c%s^%c%s;", upperSign, upper.c_str(), lowerSign, lower.c_str());
    text += part;
}
