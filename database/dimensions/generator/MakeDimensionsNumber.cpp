// Numbers of dimension texts in the linear units: scientific, decimal, engineering, architectural
// and fractional, with zero suppression, raised decimals and the decimal separator.
#include "database/dimensions/generator/MakeDimensions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Converts a real number to the text of one unit format. Dimension code enters through
// VUVazaConvertRealToString_Dimension, which passes on to VUVazaConvertRealToStringInternal; that
// resolves defaults from system variables, settles the zero suppression and hands the value to one
// formatter. Only the decimal formatter goes through ConvertStringWithDimzin, while the feet and
// inches formatters apply the suppression codes themselves. No state is kept between calls, but
// system variables are read anew each time, so the same value can give another text after a
// setting changes.
KvStringA format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// Counts such as feet and numerators are passed as double, so the patterns use %0.0f; a %d would
// read the wrong argument type.
KvStringA format(const char* pattern, ...)
{
    va_list args;
    va_start(args, pattern);
    KvStringA text;
    text.FormatV(pattern, args);
    va_end(args);
    return text;
}

int sysVarOr(const char* name, int fallback)
{
    int value = fallback;
    return MakeDimensions::GetSysVarInt(name, value) ? value : fallback;
}

// The zero suppression to use: the value given, or one of the system variables for -1 to -4.
int zeroSuppression(int zin)
{
    static const char* const kNames[] = { "DIMZIN", "DIMALTZ", "DIMALTTZ", "DIMTZIN" };
    if (zin >= 0)
        return zin;
    // These two checks keep the index within the table: -1 reads DIMZIN at index 0 and -4 reads
    // DIMTZIN at index 3, while anything lower means no suppression.
    if (zin < -4)
        return 0;
    return sysVarOr(kNames[-zin - 1], 0);
}

// Rounds a non-negative multiple count: the next whole number from 0.499999999995 on.
double roundUpFromHalf(double scaled)
{
    // The limit sits just under one half so that a half which floating point left slightly short
    // still rounds up: 2.4999999999999 gives 3, while 2.49 gives 2.
    const double whole = std::floor(scaled);
    return scaled - whole >= 0.499999999995 ? whole + 1.0 : whole;
}

// The denominator of fractions of the precision: 2^precision, at most 2^30.
double denominatorOf(int precision)
{
    return std::ldexp(1.0, std::clamp(precision, 0, 30));
}

KvStringA scientific(double value, int precision)
{
    return format("%0.*E", std::min(precision, 15), value);
}

// The decimals after the first `kept` are written raised at half height without trailing zeros,
// or dropped when only zeros remain.
void raiseDecimals(KvStringA& text, int kept)
{
    const size_t point = text.find('.');
    if (point == KvStringA::npos || kept < 0)
        return;
    // For "12.3450" with two decimals kept, start is 5, the digits "50" lose their zero, and
    // "12.34" is followed by a raised "5". A text with fewer decimals than kept is left alone.
    const size_t start = point + 1 + static_cast<size_t>(kept);
    if (start > text.size())
        return;
    KvStringA digits = text.substr(start);
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    text.resize(start);
    if (!digits.empty())
        text += "{\\A0;\\H0.5x;\\S" + digits + "^ ;}";
}

KvStringA decimal(double value, int unit, int precision, int mode, int zin, int separator)
{
    if (std::fabs(value) > 1e15)
        return scientific(value, precision);
    // A double carries about 15 significant digits, so larger values get at most 15 decimals;
    // below 1 the leading zeros after the point use up places, hence the higher limit.
    const int decimals = std::min(precision, std::fabs(value) < 1.0 ? 30 : 15);
    KvStringA text;
    MakeDimensions::ConvertStringWithDimzin(value, decimals, mode, zin, &text);
    if (sysVarOr("DIMSS", 0) != 0) {
        const int kept = sysVarOr("DIMSSPOS", 0);
        if (decimals > kept)
            raiseDecimals(text, kept);
    }
    // This has to come after raiseDecimals, which looks for '.'. The first point found is the
    // number's own, not the one in the \H0.5x code behind it. Unit 8 keeps the point.
    if (unit == 2 && separator != 0 && separator != '.') {
        const size_t point = text.find('.');
        if (point != KvStringA::npos)
            text[point] = static_cast<char>(separator);
    }
    return text;
}

KvStringA engineering(double value, int precision, int zin, int unitMode)
{
    const int decimals = std::min(precision, 15);
    const double magnitude = std::fabs(value);
    const double feet = std::floor(magnitude / 12.0);
    const double inches = (magnitude / 12.0 - feet) * 12.0;
    // Reading the rounded text back makes the zero tests below agree with what is printed: 24.001
    // with two decimals leaves 0.001 inches, v becomes 0, and with zin 0 the result is just 2'.
    const double v = std::atof(format("%0.*f", decimals, inches).c_str());
    KvStringA text = value < 0 ? "-" : "";
    if (feet == 0.0) {
        if (v > 0.0 && ((zin & 3) == 1 || (zin & 3) == 2))
            text += unitMode == 0 ? "0'-" : "0'";
    } else if (v > 0.0 || zin == 1 || zin == 3) {
        text += format(unitMode == 0 ? "%0.0f'-" : "%0.0f'", feet);
    } else {
        return text + format("%0.0f'", feet);
    }
    KvStringA inchText;
    if (zin >= 8 && zin <= 15) {
        inchText = format("%0.*g\"", decimals, v);
        if (zin >= 12 && v < 1.0 && inchText.starts_with("0."))
            inchText.erase(0, 1);
    } else {
        inchText = format("%0.*f\"", decimals, v);
        if (feet == 0.0 && (zin == 4 || zin == 7 || zin == 12) && v < 1.0 && inchText.starts_with("0."))
            inchText.erase(0, 1);
    }
    return text + inchText;
}

KvStringA fractional(double value, int precision, int unitMode)
{
    const double magnitude = std::fabs(value);
    const double whole = std::floor(magnitude);
    double denominator = denominatorOf(precision);
    double numerator = roundUpFromHalf((magnitude - whole) * denominator);
    KvStringA text = value < 0 ? "-" : "";
    // A fraction that rounds up to a full unit is carried: 2.99 in sixteenths gives 15.84, rounded
    // to 16, and the text is 3.
    if (numerator == denominator)
        return text + format("%.0f", whole + 1.0);
    if (numerator == 0.0)
        return text + format("%.0f", whole);
    // Reduces to lowest terms, 2.75 going from 12/16 to 3/4. The zero numerator must have returned
    // before this, since zero stays even and the loop would not end.
    while (std::fmod(numerator, 2.0) == 0.0) {
        numerator /= 2.0;
        denominator /= 2.0;
    }
    if (whole > 0.0)
        text += format("%.0f", whole) + (unitMode == 0 ? " " : "-");
    return text + format("%.0f/%.0f", numerator, denominator);
}

// Feet and inches with the inches' fraction in sixteenths (or the precision's power of two).
KvStringA architectural(double value, int precision, int zin)
{
    const double fullDenominator = denominatorOf(precision);
    // Half a fraction step, expressed in feet; times 12 it is half a step in inches. In sixteenths
    // 23.98 is 0.00167 feet short of 2 feet, under the tolerance of 0.0026, so it becomes 2 feet
    // and 0 inches.
    const double tolerance = 0.500000000005 / (12.0 * fullDenominator);
    const double magnitude = std::fabs(value);
    double feet = std::floor(magnitude / 12.0);
    const double rest = magnitude / 12.0 - feet;
    double inches = 0.0;
    if (1.0 - rest <= tolerance)
        feet += 1.0;
    else
        inches = 12.0 * rest;
    double wholeInches = std::floor(inches);
    double part = inches - wholeInches;
    // The inch fraction is carried the same way, 5.98 becoming 6, and a carry that reaches 12
    // inches moves on to the feet.
    if (1.0 - part <= 12.0 * tolerance) {
        wholeInches += 1.0;
        if (wholeInches >= 11.99999999988) {
            wholeInches = 0.0;
            feet += 1.0;
        }
        part = 0.0;
    }
    double numerator = roundUpFromHalf(part * fullDenominator);
    double denominator = fullDenominator;
    while (numerator != 0.0 && std::fmod(numerator, 2.0) == 0.0) {
        numerator /= 2.0;
        denominator /= 2.0;
    }
    const auto withWhole = [&] {
        return numerator == 0.0 ? format("%0.0f\"", wholeInches)
                                : format("%0.0f %0.0f/%0.0f\"", wholeInches, numerator, denominator);
    };
    const auto fraction = [&](const char* lead) { return format("%s%0.0f/%0.0f\"", lead, numerator, denominator); };

    const int low = zin & 3;
    // Zero feet are written as 0' only when the low two bits of zin are 1 or 2.
    const bool keepFeet = feet > 0.0 || low == 1 || low == 2;
    KvStringA text = keepFeet ? format("%0.0f'", feet) : KvStringA();
    enum class Rule { Inches, Fraction, ZeroInches } rule;
    if (wholeInches > 0.0)
        rule = Rule::Inches;
    else if (feet > 0.0 || !keepFeet)
        rule = zin == 0 || zin == 4 ? Rule::Fraction : Rule::ZeroInches;
    else
        rule = Rule::ZeroInches;

    KvStringA inchPart;
    // This block must precede the Fraction test, because zin 8 and 12 switch the rule here. For 24
    // inches, zin 1 gives 2'-0" and zin 2 gives 2' alone.
    if (rule == Rule::ZeroInches) {
        if (zin == 8 || zin == 12)
            rule = Rule::Fraction;
        else if (low == 2)
            inchPart = numerator == 0.0 ? KvStringA() : fraction("0");
        else if (zin % 2 == 0)
            inchPart = withWhole();
        else if (numerator == 0.0)
            inchPart = "0\"";
        else
            inchPart = fraction(feet == 0.0 && low == 3 ? "" : "0");
    }
    if (rule == Rule::Fraction && numerator > 0.0)
        inchPart = fraction(feet == 0.0 ? "" : "0");
    if (rule == Rule::Inches)
        inchPart = withWhole();

    // Without a feet text, a magnitude under one fraction step is written as 0", which also covers
    // the case where both parts came out empty.
    if (!inchPart.empty() && !text.empty())
        text += "-" + inchPart;
    else if (text.empty())
        text = magnitude <= 1e-11 || magnitude < 1.0 / fullDenominator ? KvStringA("0\"") : inchPart;
    return (value < 0 ? "-" : "") + text;
}

} // namespace

int MakeDimensions::ConvertStringWithDimzin(double value, int precision, int mode, int zin, KvStringA* out)
{
    if (out == nullptr)
        return 1;
    precision = std::max(precision, 0);
    out->Format("%.*f", precision, value);
    if (zin <= 3 || (mode != 0 && mode != 2))
        return 1;
    out->Format("%0.*f", precision >= 16 ? 10 : precision, value);
    // For 0.500, zin 4 gives .500, zin 8 gives 0.5 and zin 12 gives .5, as the two blocks overlap
    // from 12 on.
    if (zin < 8 || zin > 11) {
        if (out->starts_with("0."))
            out->erase(0, 1);
        else if (out->starts_with("-0."))
            out->erase(1, 1);
    }
    // The search for a point protects whole numbers: without it 100 would shrink to 1.
    if (zin >= 8 && out->find('.') != KvStringA::npos) {
        while (!out->empty() && out->back() == '0')
            out->pop_back();
        if (!out->empty() && out->back() == '.')
            out->pop_back();
    }
    // Dropping both kinds of zeros can use up the whole text: 0.00 with zin 12 turns to .00, then
    // to nothing.
    if (out->empty() && std::fabs(value) <= 1e-11)
        *out = "0";
    return 1;
}

int MakeDimensions::VUVazaConvertRealToStringInternal(
    double value, int unit, int precision, KvStringA* out, int mode, int zin, int separator)
{
    if (out == nullptr)
        return kFailure;
    out->clear();
    if (unit < 1)
        GetSysVarInt("LUNITS", unit);
    if (precision < 0)
        GetSysVarInt("LUPREC", precision);
    precision = std::max(precision, 0);
    const int z = unit >= 1 && unit <= 8 ? zeroSuppression(zin) : 0;
    // Infinities and NaN are written as text before the formatters split the value into whole and
    // fractional parts.
    if (!std::isfinite(value)) {
        out->Format("%f", value);
        return kSuccess;
    }
    const int unitMode = sysVarOr("UNITMODE", 0);
    switch (unit) {
    case 1:
        *out = scientific(value, precision);
        break;
    case 2:
    case 8:
        *out = decimal(value, unit, precision, mode, z, separator);
        break;
    case 3:
        *out = engineering(value, precision, z, unitMode);
        break;
    case 4:
    case 6:
        *out = architectural(value, precision, z);
        break;
    case 5:
    case 7:
        *out = fractional(value, precision, unitMode);
        break;
    // An unknown unit leaves the text empty and still returns kSuccess.
    default:
        break;
    }
    return kSuccess;
}

int MakeDimensions::VUVazaConvertRealToString_Dimension(
    double value, int unit, int precision, KvStringA* out, int zin, int separator)
{
    // Mode 2 is one of the two modes in which ConvertStringWithDimzin applies the suppression.
    return VUVazaConvertRealToStringInternal(value, unit, precision, out, 2, zin, separator);
}
