#include "kit/render/OdRenderDeflate.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Text like a page's content stream: path operators with numbers that repeat in part.
std::string pageText()
{
    std::string text;
    char line[96];
    for (int i = 0; i < 4000; ++i) {
        std::snprintf(line, sizeof line, "%d.%03d %d.%03d m %d.%03d %d.%03d l S\n", 100 + i % 37, (i * 7) % 1000,
            200 + i % 11, (i * 13) % 1000, 100 + i % 41, (i * 3) % 1000, 300 - i % 17, (i * 29) % 1000);
        text += line;
    }
    return text;
}

using SetUp = int (*)(z_streamp, int);

// The whole of input deflated by a stream that setUp made at level.
std::vector<unsigned char> deflated(const std::string& input, SetUp setUp, int level)
{
    z_stream stream {};
    EXPECT_EQ(setUp(&stream, level), Z_OK);
    std::vector<unsigned char> out(deflateBound(&stream, input.size()));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// zlib's deflateInit, spelt out so that a wrapped link does not send it to the wrapper.
int zlibSetUp(z_streamp stream, int level)
{
    return deflateInit2_(stream, level, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY, ZLIB_VERSION,
        static_cast<int>(sizeof(z_stream)));
}

int wrappedSetUp(z_streamp stream, int level)
{
    return __wrap_deflateInit_(stream, level, ZLIB_VERSION, static_cast<int>(sizeof(z_stream)));
}

std::string inflated(const std::vector<unsigned char>& data, std::size_t size)
{
    std::string out(size + 1, '\0');
    uLongf length = static_cast<uLongf>(out.size());
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &length, data.data(), static_cast<uLong>(data.size())),
        Z_OK);
    out.resize(length);
    return out;
}

} // namespace

// A stream set up at zlib's default level is deflated at the page level; a level asked on purpose
// stays. Either way the bytes are zlib's own for that level, and inflate to the input.
TEST(OdRenderDeflate, DefaultLevelBecomesThePageLevelAndChosenLevelsStay)
{
    const std::string input = pageText();
    const struct {
        int asked;
        int used;
    } cases[] = {
        { Z_DEFAULT_COMPRESSION, OdRenderDeflate::kPageLevel },
        { Z_NO_COMPRESSION, Z_NO_COMPRESSION },
        { Z_BEST_SPEED, Z_BEST_SPEED },
        { 6, 6 },
        { Z_BEST_COMPRESSION, Z_BEST_COMPRESSION },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        const std::vector<unsigned char> wrapped = deflated(input, wrappedSetUp, c.asked);
        EXPECT_EQ(wrapped, deflated(input, zlibSetUp, c.used));
        EXPECT_EQ(inflated(wrapped, input.size()), input);
    }
    // The page level is a level of its own: the default's bytes are not written.
    EXPECT_NE(deflated(input, wrappedSetUp, Z_DEFAULT_COMPRESSION), deflated(input, zlibSetUp, 6));
}

// A level zlib does not know fails the set-up as zlib's own deflateInit fails it.
TEST(OdRenderDeflate, UnknownLevelFailsTheSetUp)
{
    for (const int level : { -2, 10 }) {
        z_stream stream {};
        EXPECT_EQ(wrappedSetUp(&stream, level), Z_STREAM_ERROR) << level;
    }
}
