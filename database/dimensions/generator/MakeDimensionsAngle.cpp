// Angles of dimension texts: decimal degrees, degrees/minutes/seconds, grads, radians and
// surveyor's bearings, and the degree sign in the drawing's text code page.
#include "database/dimensions/generator/MakeDimensions.h"

#include "database/core/KvTextCodePage.h"
#include "database/core/resbuf.h"
#include "database/dimensions/generator/VuvAzaCode.h"
#include "foundation/KvIconv.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 6.283185307179586;
// For this code page index degreeSignIn writes the sign as UTF-8 without asking the converter.
constexpr int kUtf8CodePage = 45;

// U+00B0 in the code page, as the engine keeps narrow text in it; "%%d", which the text layer
// turns into the sign, where the code page has none.
KvStringA degreeSignIn(int codePage)
{
    if (codePage == kUtf8CodePage)
        return "\xC2\xB0";
    KvIconv* converter = KvIconv::Instance();
    converter->init(KvIconv::dataFilePath());
    wchar_t code = 0;
    // A converted value below 0x80 is plain ASCII and so cannot be the degree sign; it is treated
    // like a failed conversion.
    if (converter->unicodeToCodepage(L'\u00B0', codePage, code, false, nullptr) != 0 || code < 0x80)
        return "%%d";
    const auto unit = static_cast<unsigned>(code);
    // A double-byte code goes out lead byte first: 0x818B becomes the bytes 0x81 and 0x8B.
    if (unit > 0xFF)
        return { static_cast<char>(unit >> 8), static_cast<char>(unit & 0xFF) };
    return { static_cast<char>(unit) };
}

// "12.500" becomes "12.5" and "30.000" becomes "30". The text must hold decimals after a '.',
// since "100" would shrink to "1"; the caller therefore checks the precision first and swaps in
// its own separator later.
void stripTrailingZeros(KvStringA& text)
{
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
}

// Degrees, minutes and seconds, carrying 60 seconds into the minutes and 60 minutes into the
// degrees.
KvStringA degreesMinutesSeconds(double angle, int precision)
{
    // The precision picks the smallest unit written: 0 stops at degrees, 1 and 2 at minutes, 3 and
    // 4 at whole seconds, and from 5 on the seconds get precision - 4 decimals, 13 at most.
    const double degrees = angle * 180.0 / kPi;
    double whole = std::floor(degrees);
    const double fraction = degrees - whole;
    KvStringA text;
    if (precision == 0)
        return text.Format("%.0fd", fraction >= 0.5 ? whole + 1.0 : whole);
    double minutes = std::floor(60.0 * fraction);
    if (precision <= 2) {
        // Rounding can give 60 here, which the carry at the end resolves: 59.9999 degrees has
        // 59.994 minutes, rounds to 60 and is written 60d0'.
        minutes = std::floor(60.0 * fraction + 0.5);
    } else if (precision <= 4) {
        double seconds = std::floor((60.0 * fraction - minutes) * 60.0 + 0.5);
        // Seconds carry before minutes, because the first carry can cause the second: 10.99999
        // degrees gives 59 minutes and 60 rounded seconds, then 60 minutes, then 11d0'0".
        if (seconds >= 60.0) {
            seconds = 0.0;
            minutes += 1.0;
        }
        if (minutes >= 60.0) {
            minutes = 0.0;
            whole += 1.0;
        }
        return text.Format("%.0fd%.0f'%.0f\"", whole, minutes, seconds);
    } else {
        const int decimals = std::min(precision - 4, 13);
        double seconds = (60.0 * fraction - minutes) * 60.0;
        // The test reads the seconds as they will be printed, since rounding happens in the
        // formatting: 59.996 is below 60 but prints as 60.00 with two decimals.
        if (std::atof(KvStringA().Format("%0.*f", decimals, seconds).c_str()) >= 60.0) {
            seconds = 0.0;
            minutes += 1.0;
        }
        if (minutes >= 60.0) {
            minutes = 0.0;
            whole += 1.0;
        }
        return text.Format("%.0fd%.0f'%0.*f\"", whole, minutes, decimals, seconds);
    }
    if (minutes >= 60.0) {
        minutes = 0.0;
        whole += 1.0;
    }
    return text.Format("%.0fd%.0f'", whole, minutes);
}

// A bearing from north or south towards east or west; -5001 when the bearing cannot be written.
int surveyor(double angle, int precision, int unitMode, KvStringA& out)
{
    // A full turn is folded to zero so that it meets the east entry of the table.
    if (std::fabs(angle - kTwoPi) <= 1e-10)
        angle = 0.0;
    struct Direction {
        double angle;
        const char* spaced;
        const char* tight;
        const char* letter;
    };
    static const Direction kExact[] = {
        { 0.0, "N 90d E", "N90dE", "E" },
        { kPi / 2.0, "N 0d W", "N0dW", "N" },
        { kPi, "S 90d W", "S90dW", "W" },
        { 3.0 * kPi / 2.0, "S 0d E", "S0dE", "S" },
    };
    for (const Direction& exact : kExact) {
        // On an axis, precision 0 writes the whole bearing and any other precision just the
        // letter, so a quarter turn at precision 2 gives "N".
        if (std::fabs(angle - exact.angle) <= 1e-10) {
            out = precision == 0 ? (unitMode == 0 ? exact.spaced : exact.tight) : exact.letter;
            return MakeDimensions::kSuccess;
        }
    }
    double bearing = 0.0;
    const char* pattern = nullptr;
    // The bearing is the distance from the north or south axis, whichever is in the same half: 30
    // degrees gives N 60d E, 200 degrees gives 270 - 200, S 70d W. A NaN angle fails each
    // comparison, lands in the last branch and is refused by the conversion below.
    if (angle < kPi / 2.0) {
        bearing = kPi / 2.0 - angle;
        pattern = unitMode == 0 ? "N %s E" : "N%sE";
    } else if (angle < kPi) {
        bearing = angle - kPi / 2.0;
        pattern = unitMode == 0 ? "N %s W" : "N%sW";
    } else if (angle < 3.0 * kPi / 2.0) {
        bearing = 3.0 * kPi / 2.0 - angle;
        pattern = unitMode == 0 ? "S %s W" : "S%sW";
    } else {
        bearing = angle - 3.0 * kPi / 2.0;
        pattern = unitMode == 0 ? "S %s E" : "S%sE";
    }
    KvStringA text;
    if (MakeDimensions::VUVazaRadiansToString(bearing, precision, &text) != MakeDimensions::kSuccess)
        return MakeDimensions::kFailure;
    out.Format(pattern, text.c_str());
    return MakeDimensions::kSuccess;
}

} // namespace

// On failure the output is left untouched.
int MakeDimensions::VUVazaRadiansToString(double angle, int precision, KvStringA* out)
{
    if (out == nullptr || precision < 0 || !std::isfinite(angle))
        return kFailure;
    // Exactly one full turn is not reduced, so it is written as 360 degrees, not 0.
    if (angle > kTwoPi)
        angle = std::fmod(angle, kTwoPi);
    *out = degreesMinutesSeconds(angle, precision);
    return kSuccess;
}

// Bit 1 of flags skips ANGBASE and ANGDIR, bit 2 asks for the real degree sign and bit 4 wraps the
// angle without snapping it to zero. A negative unit or precision means the drawing's AUNITS or
// AUPREC.
int MakeDimensions::VUVazaAngToStringImp(int flags, double angle, int unit, int precision, KvStringA* out,
    unsigned char suppress, int selector, int separator)
{
    if (out == nullptr)
        return kFailure;
    out->clear();
    if (unit < 0)
        GetSysVarInt("AUNITS", unit);
    if (precision < 0)
        GetSysVarInt("AUPREC", precision);
    if (precision > 15)
        precision = 10;
    precision = std::max(precision, 0);
    unit = std::clamp(unit, 0, 4);
    // The base comes off before the direction is mirrored: with ANGBASE at 90 degrees and ANGDIR
    // 1, 120 degrees becomes 30 and then 330.
    if ((flags & 1) == 0) {
        double base = 0.0;
        GetSysVarReal("ANGBASE", base);
        angle -= base;
        int direction = 0;
        if (GetSysVarInt("ANGDIR", direction) && direction == 1)
            angle = kTwoPi - angle;
    }
    if ((flags & 4) != 0 && std::isfinite(angle)) {
        // std::fmod keeps the sign of the angle, so a negative remainder is lifted by one turn.
        angle = std::fmod(angle, kTwoPi);
        if (angle < 0.0)
            angle += kTwoPi;
    } else {
        VuvAzaCode::xxx_normang(angle);
        // Noise around zero or just under a full turn becomes 0, so it cannot print as 360. The
        // tolerance is 1e-10 and tightens with a precision above 10, to 1e-12 at precision 12.
        const double snap = std::pow(10.0, -std::max(precision, 10));
        if (angle < snap || std::fabs(angle - kTwoPi) < snap)
            angle = 0.0;
    }

    // These two units return here, so zero suppression and the separator do not apply to them.
    if (unit == 1 || unit == 4) {
        int unitMode = 0;
        GetSysVarInt("UNITMODE", unitMode);
        const int status
            = unit == 1 ? VUVazaRadiansToString(angle, precision, out) : surveyor(angle, precision, unitMode, *out);
        if (status != kSuccess)
            return status;
        ReplaceDegreeMark(flags, out);
        return kSuccess;
    }

    const double degrees = angle * 180.0 / kPi;
    // Unit 0 is decimal degrees, 2 is grads (90 degrees gives 100) and 3 is radians.
    const double value = unit == 0 ? degrees : unit == 2 ? degrees * 10.0 / 9.0 : angle;
    out->Format("%0.*f", precision, value);
    if (suppress != 0) {
        static const int kByAzin[] = { 0, 4, 8, 12 };
        int zin = 0;
        // A selector from 0 to 3 overrides DIMZIN. In either case bit 4 drops the leading zero and
        // bit 8 the trailing ones.
        if (selector >= 0 && selector <= 3)
            zin = kByAzin[selector];
        else
            GetSysVarInt("DIMZIN", zin);
        const size_t point = out->find('.');
        if (value < 1.0 && (zin & 4) != 0 && point != KvStringA::npos)
            out->erase(0, point);
        if ((zin & 8) != 0 && precision > 0)
            stripTrailingZeros(*out);
        // With both bits set "0.00" becomes ".00" and then nothing, so a single zero is put back.
        if (out->empty())
            *out = "0";
    }
    // The separator goes in after the suppression, which looks for '.'.
    if (separator != 0 && separator != '.') {
        const size_t point = out->find('.');
        if (point != KvStringA::npos)
            (*out)[point] = static_cast<char>(separator);
    }
    if (unit == 2)
        *out += "g";
    else if (unit == 3)
        *out += "r";
    return kSuccess;
}

int MakeDimensions::VUVazaAngleToStringDim(
    int flags, double angle, int unit, int precision, KvStringA* out, int selector, int separator)
{
    return VUVazaAngToStringImp(flags, angle, unit, precision, out, 1, selector, separator);
}

// The text is brought to one spelling of the mark first and the sign put in second. The result is
// 1 in each case, also when there is nothing to do.
int MakeDimensions::ReplaceDegreeMark(int flags, KvStringA* text)
{
    if (text == nullptr || (flags & 2) == 0)
        return 1;
    // Each "d" or "D" becomes "%%d"; a "%%d" written already stays one mark.
    KvStringA marked;
    for (size_t i = 0; i < text->size(); ++i) {
        if (text->compare(i, 3, "%%d") == 0 || text->compare(i, 3, "%%D") == 0) {
            marked += "%%d";
            i += 2;
        } else if ((*text)[i] == 'd' || (*text)[i] == 'D') {
            marked += "%%d";
        } else {
            marked += (*text)[i];
        }
    }
    const KvStringA sign = VUVazaDegreeSign();
    text->clear();
    // The search runs over the copy and resumes after each mark, so the loop ends even when the
    // sign is itself "%%d".
    for (size_t at = 0;;) {
        const size_t mark = marked.find("%%d", at);
        if (mark == KvStringA::npos) {
            text->append(marked, at, KvStringA::npos);
            break;
        }
        text->append(marked, at, mark - at);
        *text += sign;
        at = mark + 3;
    }
    return 1;
}

KvStringA MakeDimensions::VUVazaDegreeSign()
{
    return degreeSignIn(KvTextCodePage::OfDatabase(drawing()));
}
