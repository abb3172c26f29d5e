#include "kit/render/OdRenderPrintf.h"
#include "tests/kit/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <langinfo.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <limits>
#include <locale.h>
#include <random>
#include <string>
#include <vector>

namespace {

// The C library's own text (vsnprintf is never sent to the wrapper).
std::string reference(const char* format, ...)
{
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    EXPECT_GE(length, 0);
    EXPECT_LT(length, static_cast<int>(sizeof text));
    return text;
}

template <typename... Arguments> std::string wrapped(const char* format, Arguments... arguments)
{
    char text[512];
    const int length = __wrap___snprintf_chk(text, sizeof text, 1, sizeof text, format, arguments...);
    EXPECT_EQ(length, static_cast<int>(std::strlen(text))) << format;
    return text;
}

std::string fixedText(double value, int precision)
{
    char text[OdRenderPrintf::kRoom];
    const int length = OdRenderPrintf::fixed(text, value, precision);
    return length < 0 ? "<none>" : std::string(text, static_cast<std::size_t>(length));
}

TEST(OdRenderPrintfTest, FixedPointTextIsTheCLibrarys)
{
    const double values[] = { 0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, -0.125, 2.675, 1.005, 0.0005, 0.0015,
        -0.0005, -1e-9, 1e-7, 123.456, 2109.805, 5805.354331, 1e15 + 0.5, 4503599627.3704955, 4503599627370495.5,
        4503599627370496.0, 9007199254740993.0, 1e21, 1e22, 1e23, 1e300, -1e300, DBL_MAX, -DBL_MAX, DBL_MIN,
        std::numeric_limits<double>::denorm_min(), 0.1, 0.2, 0.3, 1.0 / 3.0, 2.0 / 3.0, 999.9995, 999.9994999999999,
        0.9999995, 9.5, 10.5, 99.5, 0.05, 0.15, 0.25, 0.35, 1e-300 };
    for (const double value : values) {
        for (int precision = 0; precision <= 40; ++precision)
            ASSERT_EQ(fixedText(value, precision), reference("%.*f", precision, value))
                << value << " with " << precision << " decimals";
    }
}

TEST(OdRenderPrintfTest, RandomValuesAndNearTiesMatchTheCLibrary)
{
    std::mt19937_64 random(184);
    std::uniform_int_distribution<std::uint64_t> bits;
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::uniform_int_distribution<std::int64_t> thousandths(-20'000'000, 20'000'000);
    const int precisions[] = { 0, 1, 2, 3, 6, 9, 12, 15, 16, 18, 19, 20 };
    for (int i = 0; i < 20000; ++i) {
        double value = 0.0;
        switch (i % 3) {
        case 0: {
            // Any finite double.
            const std::uint64_t word = bits(random);
            std::memcpy(&value, &word, sizeof value);
            if (!std::isfinite(value))
                continue;
            break;
        }
        case 1:
            // A mantissa at a random scale.
            value = std::ldexp(static_cast<double>(bits(random) >> 11), -52) * std::pow(10.0, exponent(random));
            break;
        default:
            // Halfway between thousandths as a double holds it: the page's coordinates, three decimals.
            value = (2.0 * static_cast<double>(thousandths(random)) + 1.0) / 2000.0;
            break;
        }
        for (const int precision : precisions)
            ASSERT_EQ(fixedText(value, precision), reference("%.*f", precision, value))
                << std::hexfloat << value << " with " << precision << " decimals";
    }
}

// Where the 64-bit path hands over to the wide one, and where its rounding changes ways: whole
// numbers from 2^52 on, 19 and 20 decimals, value * 10^precision about 2^63 and 2^64, the half
// bit just below and above 64 and 128 bits down, and exact ties (odd / 2^(precision + 1)).
TEST(OdRenderPrintfTest, TheShortPathsEdgesMatchTheCLibrary)
{
    std::vector<double> values;
    const auto around = [&values](double value) {
        values.push_back(value);
        values.push_back(std::nextafter(value, 0.0));
        values.push_back(std::nextafter(value, INFINITY));
        values.push_back(-value);
    };
    for (const int power : { 51, 52, 53, 54, 63, 64 })
        around(std::ldexp(1.0, power));
    for (const int power : { -1, -2, -10, -11, -12, -13, -63, -64, -65, -66, -75, -76, -77, -78, -1022, -1074 })
        around(std::ldexp(1.0, power));
    for (int precision = 0; precision <= 20; ++precision) {
        for (const double two : { 63.0, 64.0 })
            around(std::pow(2.0, two) / std::pow(10.0, precision));
        for (const double odd : { 1.0, 3.0, 5.0, 7.0, 12345.0, 9007199254740991.0 })
            around(odd * std::ldexp(1.0, -(precision + 1)));
        // Just below and above a carry into a new digit: 9.99..95 and 99.5 at each precision.
        around(10.0 - 0.5 * std::pow(10.0, -precision));
        around(std::pow(10.0, precision % 8) - 0.5 * std::pow(10.0, -precision));
    }
    for (const double value : values) {
        for (const int precision : { 0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 18, 19, 20, 22, 23 })
            ASSERT_EQ(fixedText(value, precision), reference("%.*f", precision, value))
                << std::hexfloat << value << " with " << precision << " decimals";
    }
}

// Every count of digits from 1 to 20 at every short precision, made of one digit repeated and of
// counting digits, so each block of digits and each place of the point is seen.
TEST(OdRenderPrintfTest, EveryLengthOfDigitsMatchesTheCLibrary)
{
    for (int precision = 0; precision <= 19; ++precision) {
        for (int digits = 1; digits <= 20; ++digits) {
            const double scale = std::pow(10.0, -precision);
            double counting = 0.0;
            for (int i = 0; i < digits; ++i)
                counting = counting * 10.0 + static_cast<double>((i + 1) % 10);
            for (const double value : { counting * scale, (std::pow(10.0, digits) - 1.0) * scale,
                     std::pow(10.0, digits - 1) * scale, 0.1 + counting * scale }) {
                ASSERT_EQ(fixedText(value, precision), reference("%.*f", precision, value))
                    << std::hexfloat << value << " with " << precision << " decimals";
            }
        }
    }
}

TEST(OdRenderPrintfTest, WrapperAnswersItsFormsAndPassesTheRestOn)
{
    EXPECT_EQ(wrapped("%f", 2109.8051234), reference("%f", 2109.8051234));
    EXPECT_EQ(wrapped("%f", -0.0000004), "-0.000000");
    EXPECT_EQ(wrapped("%.*f", 3, 5.0275), reference("%.*f", 3, 5.0275));
    EXPECT_EQ(wrapped("%.18f", 0.0123), reference("%.18f", 0.0123));
    EXPECT_EQ(wrapped("%.3f", 1e200), reference("%.3f", 1e200));
    for (const int value : { 0, -1, 7, 1000000, INT_MAX, INT_MIN })
        EXPECT_EQ(wrapped("%d", value), reference("%d", value));
    for (const int width : { 0, 1, 2, 4, 10, 64 }) {
        for (const unsigned value : { 0u, 0xau, 0x1234u, 0xffffffffu })
            EXPECT_EQ(wrapped("%0*x", width, value), reference("%0*x", width, value));
    }
    // Passed on: other forms, values that are not finite, out-of-range precisions and widths.
    const double infinity = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(wrapped("%f", infinity), reference("%f", infinity));
    EXPECT_EQ(wrapped("%f", -infinity), reference("%f", -infinity));
    EXPECT_EQ(wrapped("%.*f", 3, nan), reference("%.*f", 3, nan));
    EXPECT_EQ(wrapped("%.*f", 60, 1.25), reference("%.*f", 60, 1.25));
    EXPECT_EQ(wrapped("%.*f", -1, 1.25), reference("%.*f", -1, 1.25));
    EXPECT_EQ(wrapped("%.99f", 1.25), reference("%.99f", 1.25));
    EXPECT_EQ(wrapped("%0*x", -6, 0xabu), reference("%0*x", -6, 0xabu));
    EXPECT_EQ(wrapped("%g", 0.1), reference("%g", 0.1));
    EXPECT_EQ(wrapped("%5.2f", 3.14159), reference("%5.2f", 3.14159));
    EXPECT_EQ(wrapped("%ld", 123456789012L), reference("%ld", 123456789012L));
    EXPECT_EQ(wrapped("%s %d", "page", 3), "page 3");
    EXPECT_EQ(wrapped("%fx", 1.0), reference("%fx", 1.0));
    EXPECT_EQ(wrapped("plain"), "plain");
}

TEST(OdRenderPrintfTest, WrapperCutsToItsRoomAndAnswersTheWholeLength)
{
    char text[8];
    std::memset(text, '#', sizeof text);
    EXPECT_EQ(__wrap___snprintf_chk(text, 4, 1, sizeof text, "%f", 123.456), 10);
    EXPECT_STREQ(text, "123");
    EXPECT_EQ(text[4], '#');
    EXPECT_EQ(__wrap___snprintf_chk(text, 1, 1, sizeof text, "%d", 42), 2);
    EXPECT_EQ(text[0], '\0');
    EXPECT_EQ(text[1], '2');
    std::memset(text, '#', sizeof text);
    EXPECT_EQ(__wrap___snprintf_chk(text, 0, 1, sizeof text, "%.*f", 2, 1.5), 4);
    EXPECT_EQ(text[0], '#');
}

TEST(OdRenderPrintfTest, ALocaleWithAnotherDecimalPointIsTheCLibrarys)
{
    const locale_t comma = rendertest::commaLocale();
    if (comma == nullptr)
        GTEST_SKIP() << "localedef could not make a locale (Debian's locales package is missing)";
    ASSERT_STREQ(nl_langinfo_l(RADIXCHAR, comma), ",");
    const locale_t before = uselocale(comma);
    const std::string wrappedText = wrapped("%.*f", 2, 1.25);
    const std::string sixDecimals = wrapped("%f", 0.5);
    const std::string own = reference("%.*f", 2, 1.25);
    uselocale(before);
    freelocale(comma);
    EXPECT_EQ(own, "1,25");
    EXPECT_EQ(wrappedText, own);
    EXPECT_EQ(sixDecimals, "0,500000");
    // Back in the C locale, the point again.
    EXPECT_EQ(wrapped("%.*f", 2, 1.25), "1.25");
}

} // namespace
