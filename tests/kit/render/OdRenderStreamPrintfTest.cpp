#include "kit/render/OdRenderStreamPrintf.h"
#include "tests/kit/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

std::string numberText(double value, bool limited)
{
    char text[512];
    const int length = OdRenderStreamPrintf::number(text, value, limited);
    return length < 0 ? "<none>" : std::string(text, static_cast<std::size_t>(length));
}

// Answered or not, whatever the build.
std::string formatted(const char* format, ...)
{
    char text[OdRenderStreamPrintf::kRoom];
    va_list arguments;
    va_start(arguments, format);
    const int length = OdRenderStreamPrintf::format(text, format, arguments);
    va_end(arguments);
    return length < 0 ? "<none>" : std::string(text, static_cast<std::size_t>(length));
}

TEST(OdRenderStreamPrintfTest, NumbersAreTrimmedFixedPoint)
{
    struct Case {
        double value;
        bool limited;
        const char* text;
    };
    const Case cases[] = {
        { 0.0, false, "0" },
        { -0.0, false, "0" },
        { -0.0, true, "0" },
        { 1.5, false, "1.5" },
        { 100.0, false, "100" },
        { -2.25, true, "-2.25" },
        { 0.0004, true, "0" },
        // Below half a unit of the last decimal but negative: the sign stays.
        { -0.0004, true, "-0" },
        { 1.0625, true, "1.062" },
        { 1.0 / 3.0, false, "0.333333" },
        { 0.05, false, "0.05" },
        { 0.012345678, false, "0.0123457" },
        { 1e-7, false, "0.0000001" },
        { 1e-12, false, "0.000000000001" },
        { 1e-20, false, "0" },
        { -1e-18, false, "-0.000000000000000001" },
        { 0.09999999999999999, false, "0.1" },
        { 1e15, true, "1000000000000000" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(numberText(c.value, c.limited), c.text) << c.value << (c.limited ? " %g" : " %f");
    EXPECT_EQ(numberText(std::numeric_limits<double>::quiet_NaN(), false), "<none>");
    EXPECT_EQ(numberText(-std::numeric_limits<double>::infinity(), true), "<none>");
}

TEST(OdRenderStreamPrintfTest, FormsCairoDoesNotKnowAreLeftToIt)
{
    EXPECT_EQ(formatted("%d 0 obj\n", 12), "12 0 obj\n");
    EXPECT_EQ(formatted("%5f", 1.0), "<none>");
    EXPECT_EQ(formatted("%.3f", 1.0), "<none>");
    EXPECT_EQ(formatted("%lf", 1.0), "<none>");
    EXPECT_EQ(formatted("%*s", 3, "a"), "<none>");
    EXPECT_EQ(formatted("%s", static_cast<const char*>(nullptr)), "<none>");
    EXPECT_EQ(formatted("%*d", -4, 7), "<none>");
    EXPECT_EQ(formatted("%q"), "<none>");
    EXPECT_EQ(formatted("%"), "<none>");
    const std::string longText(3000, 'a');
    EXPECT_EQ(formatted("%s%s%s%s%s%s%s%s%s", longText.c_str(), longText.c_str(), longText.c_str(), longText.c_str(),
                  longText.c_str(), longText.c_str(), longText.c_str(), longText.c_str(), longText.c_str()),
        "<none>");
}

#if defined(KV_CAIRO_STREAM_WRAP)
} // namespace

// cairo's memory stream (its archive is in the program).
extern "C" {
_cairo_output_stream* _cairo_memory_stream_create();
int _cairo_memory_stream_length(_cairo_output_stream* stream);
int _cairo_memory_stream_destroy(_cairo_output_stream* stream, unsigned char** data, unsigned long* length);
int _cairo_output_stream_destroy(_cairo_output_stream* stream);
}

namespace {

std::string streamText(_cairo_output_stream* stream)
{
    // An empty stream gives no copy of its text.
    if (_cairo_memory_stream_length(stream) == 0) {
        EXPECT_EQ(_cairo_output_stream_destroy(stream), 0);
        return {};
    }
    unsigned char* data = nullptr;
    unsigned long length = 0;
    EXPECT_EQ(_cairo_memory_stream_destroy(stream, &data, &length), 0);
    std::string text(reinterpret_cast<const char*>(data), length);
    std::free(data);
    return text;
}

// cairo's own formatted write.
std::string cairoText(const char* format, ...)
{
    _cairo_output_stream* stream = _cairo_memory_stream_create();
    va_list arguments;
    va_start(arguments, format);
    __real__cairo_output_stream_vprintf(stream, format, arguments);
    va_end(arguments);
    return streamText(stream);
}

// The write as the program makes it (answered here or passed on to cairo).
template <typename... Arguments> std::string programText(const char* format, Arguments... arguments)
{
    _cairo_output_stream* stream = _cairo_memory_stream_create();
    __wrap__cairo_output_stream_printf(stream, format, arguments...);
    return streamText(stream);
}

std::vector<double> numbers()
{
    std::vector<double> values = { 0.0, -0.0, 0.5, -0.5, 1.0, 100.0, 0.1, -0.1, 0.0999999999, 0.09999999999999999,
        0.09999995, 0.0999999, 0.05, -0.05, 0.012345678, 0.00001234567, 1e-7, -1e-7, 1e-12, 1e-13, 1e-17, 1e-18,
        -1e-18, 5e-19, 1e-20, 1e-300, -1e-300, std::numeric_limits<double>::denorm_min(), 0.0005, -0.0005, 0.0015,
        0.0025, 0.0004999, 1.0005, 2.0005, 1.0625, -1.0625, 1.0 / 3.0, 2.0 / 3.0, 0.9999995, 0.99999949, 9.9995,
        2109.805, 5805.354331, 123456789.125, 4503599627370495.5, 1e15, 1e21, 1e300, -1e300, DBL_MAX, -DBL_MAX };
    std::mt19937_64 random(184);
    std::uniform_real_distribution<double> page(-2000.0, 2000.0);
    std::uniform_int_distribution<int> scale(-25, 8);
    for (int i = 0; i < 4000; ++i)
        values.push_back(page(random) * std::pow(10.0, scale(random)));
    // Page coordinates of cairo's 24.8 fixed point, halves of the last decimal among them; and
    // numbers with every count of trailing zeros at 3 and 6 decimals.
    for (int i = -600; i <= 600; ++i) {
        values.push_back(i / 256.0);
        values.push_back(i * 1.001 + i / 1000.0);
        values.push_back(i * 10.0 + i / 1e6);
        values.push_back(i / 1e5 + 1.0);
    }
    return values;
}

TEST(OdRenderStreamPrintfTest, NumbersAreCairos)
{
    for (const double value : numbers()) {
        ASSERT_EQ(programText("%f", value), cairoText("%f", value)) << std::hexfloat << value;
        ASSERT_EQ(programText("%g", value), cairoText("%g", value)) << std::hexfloat << value;
    }
    // Not finite: cairo's own text.
    for (const double value : { std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() }) {
        EXPECT_EQ(programText("%f", value), cairoText("%f", value));
        EXPECT_EQ(programText("%g %g m ", 1.0, value), cairoText("%g %g m ", 1.0, value));
    }
}

TEST(OdRenderStreamPrintfTest, IntegersAreCairos)
{
    const int ints[] = { 0, 1, -1, 7, 9, 10, 255, 4096, 65535, -65536, 123456789, INT_MAX, INT_MIN };
    const char* intForms[] = { "%d", "%u", "%o", "%x", "%X", "%02d", "%04x", "%04X", "%03o", "%5d", "%05d", "%0d",
        "%12u", "%010x" };
    for (const int value : ints) {
        for (const char* form : intForms)
            ASSERT_EQ(programText(form, value), cairoText(form, value)) << form << " " << value;
        for (const int width : { 0, 1, 2, 4, 8, 40, 64, 65, 200 })
            ASSERT_EQ(programText("%0*x", width, value), cairoText("%0*x", width, value)) << width << " " << value;
        ASSERT_EQ(programText("%*d|", -4, value), cairoText("%*d|", -4, value)) << value;
    }
    const long longs[] = { 0, -1, 1234567890123L, LONG_MAX, LONG_MIN };
    for (const long value : longs) {
        for (const char* form : { "%ld", "%lu", "%010ld", "%lx", "%lX", "%lo" })
            ASSERT_EQ(programText(form, value), cairoText(form, value)) << form << " " << value;
    }
}

TEST(OdRenderStreamPrintfTest, TextCharactersAndWholeOperatorsAreCairos)
{
    EXPECT_EQ(programText("plain text\n"), cairoText("plain text\n"));
    EXPECT_EQ(programText(""), cairoText(""));
    EXPECT_EQ(programText("100%% %c%c", 'a', 'Z'), cairoText("100%% %c%c", 'a', 'Z'));
    EXPECT_EQ(programText("[%c]", 0), cairoText("[%c]", 0));
    EXPECT_EQ(programText("/%s %s Tf", "f-0-0", ""), cairoText("/%s %s Tf", "f-0-0", ""));
    // Strings about the size of cairo's buffer for a conversion (512 characters).
    for (const std::size_t size : { 510, 511, 512, 513, 700, 1500 }) {
        const std::string text(size, 'x');
        EXPECT_EQ(programText("(%s)%d", text.c_str(), 5), cairoText("(%s)%d", text.c_str(), 5)) << size;
    }
    // Plain text longer than cairo's buffer, and a write longer than the room made here.
    const std::string plain(1300, 'p');
    EXPECT_EQ(programText(plain.c_str()), cairoText(plain.c_str()));
    EXPECT_EQ(programText("%s%s%s%s%s%s%s%s%s%s", plain.c_str(), plain.c_str(), plain.c_str(), plain.c_str(),
                  plain.c_str(), plain.c_str(), plain.c_str(), plain.c_str(), plain.c_str(), plain.c_str()),
        cairoText("%s%s%s%s%s%s%s%s%s%s", plain.c_str(), plain.c_str(), plain.c_str(), plain.c_str(), plain.c_str(),
            plain.c_str(), plain.c_str(), plain.c_str(), plain.c_str(), plain.c_str()));
    // Whole operators as a page writes them.
    EXPECT_EQ(programText("%g %g %g %g %g %g c ", 1.5, -2.0, 0.0625, 1e-5, 123.456, -0.0004),
        cairoText("%g %g %g %g %g %g c ", 1.5, -2.0, 0.0625, 1e-5, 123.456, -0.0004));
    EXPECT_EQ(programText("%f %f %f %f %f %f cm\n", 1.0, 0.0, -0.0, 1.0, 0.05, 791.999),
        cairoText("%f %f %f %f %f %f cm\n", 1.0, 0.0, -0.0, 1.0, 0.05, 791.999));
    EXPECT_EQ(programText("%d 0 obj\n<< /Type /Page /Parent %d 0 R /MediaBox [ 0 0 %f %f ] /Name (%s) /Ch <%04x> /Id %ld >>\n",
                  7, 1, 595.2756, 841.8898, "name", 0x1F, 1234567890123L),
        cairoText("%d 0 obj\n<< /Type /Page /Parent %d 0 R /MediaBox [ 0 0 %f %f ] /Name (%s) /Ch <%04x> /Id %ld >>\n",
            7, 1, 595.2756, 841.8898, "name", 0x1F, 1234567890123L));
}

TEST(OdRenderStreamPrintfTest, ALocaleWithAnotherDecimalPointIsLeftToCairo)
{
    const locale_t comma = rendertest::commaLocale();
    if (comma == nullptr)
        GTEST_SKIP() << "localedef could not make a locale (Debian's locales package is missing)";
    const locale_t before = uselocale(comma);
    const std::string answered = formatted("%g", 1.25);
    const std::string integers = formatted("%d %s", 5, "a");
    const std::string program = programText("%f %g", 0.5, 1.25);
    const std::string cairo = cairoText("%f %g", 0.5, 1.25);
    uselocale(before);
    freelocale(comma);
    EXPECT_EQ(answered, "<none>");
    EXPECT_EQ(integers, "5 a");
    EXPECT_EQ(program, cairo);
    EXPECT_EQ(program, "0.5 1.25");
}
#endif

} // namespace
