#include "foundation/KvConvertUTF.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs one converter over a whole source into a target of the given capacity and records where it
// stopped.
template <typename In, typename Out> struct Run {
    int result = -1;
    size_t consumed = 0;
    std::vector<Out> written;
};

template <typename In, typename Out, typename Fn>
Run<In, Out> run(Fn convert, const std::vector<In>& source, int flags, size_t capacity = 16)
{
    std::vector<Out> target(capacity + 1, Out(0x5A)); // one guard unit behind the target end
    const In* s = source.data();
    Out* t = target.data();
    Run<In, Out> r;
    r.result = convert(&s, source.data() + source.size(), &t, target.data() + capacity, flags);
    r.consumed = static_cast<size_t>(s - source.data());
    r.written.assign(target.data(), t);
    EXPECT_EQ(target[capacity], Out(0x5A)) << "wrote past the target end";
    return r;
}

using Bytes = std::vector<KvUTF8>;
using U16 = std::vector<KvUTF16>;
using U32 = std::vector<KvUTF32>;

} // namespace

TEST(KvConvertUTF, Utf8DecodesIntoUtf16AndUtf32)
{
    auto r16
        = run<KvUTF8, KvUTF16>(ConvertUTF8toUTF16, { 0xC3, 0xA9, 'a', 0xF0, 0x9F, 0x98, 0x80 }, kvStrictConversion);
    EXPECT_EQ(r16.result, kvConversionOK);
    EXPECT_EQ(r16.consumed, 7u);
    EXPECT_EQ(r16.written, (U16 { 0x00E9, 'a', 0xD83D, 0xDE00 }));

    auto r32 = run<KvUTF8, KvUTF32>(
        ConvertUTF8toUTF32, { 0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80, 0xEF, 0xBF, 0xBF }, kvStrictConversion);
    EXPECT_EQ(r32.result, kvConversionOK);
    EXPECT_EQ(r32.written, (U32 { 0xE9, 0x1F600, 0xFFFF }));
}

TEST(KvConvertUTF, IllFormedUtf8StopsInBothModes)
{
    // Each case: a valid "A" first, then the bad sequence; the source stops on its first byte.
    const std::vector<Bytes> illegal = {
        { 'A', 0xC0, 0xAF }, // overlong
        { 'A', 0xED, 0xA0, 0x80 }, // encoded surrogate
        { 'A', 0xF8, 0x88, 0x80, 0x80, 0x80 }, // five-byte form
        { 'A', 0xF4, 0x90, 0x80, 0x80 }, // above U+10FFFF
        { 'A', 0x80 }, // lone continuation byte
        { 'A', 0xE0, 0x9F, 0xBF }, // overlong three-byte form
        { 'A', 0xE2, 0x28, 0xA1 }, // bad continuation byte
    };
    for (const Bytes& in : illegal) {
        for (int flags : { kvStrictConversion, kvLenientConversion }) {
            auto r16 = run<KvUTF8, KvUTF16>(ConvertUTF8toUTF16, in, flags);
            EXPECT_EQ(r16.result, kvSourceIllegal) << int(in[1]);
            EXPECT_EQ(r16.consumed, 1u);
            EXPECT_EQ(r16.written, U16 { 'A' });
            auto r32 = run<KvUTF8, KvUTF32>(ConvertUTF8toUTF32, in, flags);
            EXPECT_EQ(r32.result, kvSourceIllegal) << int(in[1]);
            EXPECT_EQ(r32.consumed, 1u);
        }
    }
}

TEST(KvConvertUTF, TruncatedUtf8ReportsExhaustedSourceOnTheLeadByte)
{
    for (const Bytes& in : { Bytes { 'x', 0xE4 }, Bytes { 'x', 0xE4, 0xB8 }, Bytes { 'x', 0xF0, 0x9F, 0x98 } }) {
        auto r = run<KvUTF8, KvUTF16>(ConvertUTF8toUTF16, in, kvStrictConversion);
        EXPECT_EQ(r.result, kvSourceExhausted);
        EXPECT_EQ(r.consumed, 1u);
        EXPECT_EQ(r.written, U16 { 'x' });
    }
}

TEST(KvConvertUTF, Utf16SurrogatesStrictAndLenient)
{
    const U16 unpaired { 0xD800, 0x0041 };
    EXPECT_EQ((run<KvUTF16, KvUTF32>(ConvertUTF16toUTF32, unpaired, kvStrictConversion).result), kvSourceIllegal);
    EXPECT_EQ((run<KvUTF16, KvUTF8>(ConvertUTF16toUTF8, unpaired, kvStrictConversion).consumed), 0u);
    EXPECT_EQ(
        (run<KvUTF16, KvUTF32>(ConvertUTF16toUTF32, unpaired, kvLenientConversion).written), (U32 { 0xD800, 0x41 }));
    EXPECT_EQ((run<KvUTF16, KvUTF8>(ConvertUTF16toUTF8, unpaired, kvLenientConversion).written),
        (Bytes { 0xED, 0xA0, 0x80, 0x41 }));

    // A lone low surrogate is illegal in strict mode only.
    EXPECT_EQ((run<KvUTF16, KvUTF32>(ConvertUTF16toUTF32, { 'a', 0xDC00 }, kvStrictConversion).consumed), 1u);
    EXPECT_EQ(
        (run<KvUTF16, KvUTF32>(ConvertUTF16toUTF32, { 'a', 0xDC00 }, kvLenientConversion).result), kvConversionOK);

    // A high surrogate as the last unit: the source ends inside a character, in both modes.
    for (int flags : { kvStrictConversion, kvLenientConversion }) {
        auto r = run<KvUTF16, KvUTF8>(ConvertUTF16toUTF8, { 'a', 0xD83D }, flags);
        EXPECT_EQ(r.result, kvSourceExhausted);
        EXPECT_EQ(r.consumed, 1u);
        EXPECT_EQ(r.written, Bytes { 'a' });
    }

    auto pair = run<KvUTF16, KvUTF8>(ConvertUTF16toUTF8, { 0xD83D, 0xDE00, 0x7FF, 0x800 }, kvStrictConversion);
    EXPECT_EQ(pair.result, kvConversionOK);
    EXPECT_EQ(pair.written, (Bytes { 0xF0, 0x9F, 0x98, 0x80, 0xDF, 0xBF, 0xE0, 0xA0, 0x80 }));
}

TEST(KvConvertUTF, Utf32OutOfRangeAndSurrogates)
{
    for (int flags : { kvStrictConversion, kvLenientConversion }) {
        auto r = run<KvUTF32, KvUTF8>(ConvertUTF32toUTF8, { 0x110000, 'b' }, flags);
        EXPECT_EQ(r.result, kvSourceIllegal);
        EXPECT_EQ(r.consumed, 2u);
        EXPECT_EQ(r.written, (Bytes { 0xEF, 0xBF, 0xBD, 'b' }));
    }

    auto lenient16 = run<KvUTF32, KvUTF16>(ConvertUTF32toUTF16, { 0x110000, 'b' }, kvLenientConversion);
    EXPECT_EQ(lenient16.result, kvConversionOK);
    EXPECT_EQ(lenient16.written, (U16 { 0xFFFD, 'b' }));
    auto strict16 = run<KvUTF32, KvUTF16>(ConvertUTF32toUTF16, { 0x110000, 'b' }, kvStrictConversion);
    EXPECT_EQ(strict16.result, kvSourceIllegal);
    EXPECT_EQ(strict16.consumed, 2u);
    EXPECT_EQ(strict16.written, U16 { 'b' });

    // Surrogate code points: strict stops on them, lenient replaces (UTF-16) or passes them (UTF-8).
    auto s16 = run<KvUTF32, KvUTF16>(ConvertUTF32toUTF16, { 'a', 0xDFFF }, kvStrictConversion);
    EXPECT_EQ(s16.result, kvSourceIllegal);
    EXPECT_EQ(s16.consumed, 1u);
    EXPECT_EQ((run<KvUTF32, KvUTF16>(ConvertUTF32toUTF16, { 0xD800 }, kvLenientConversion).written), U16 { 0xFFFD });
    EXPECT_EQ((run<KvUTF32, KvUTF8>(ConvertUTF32toUTF8, { 0xD800 }, kvStrictConversion).consumed), 0u);
    EXPECT_EQ((run<KvUTF32, KvUTF8>(ConvertUTF32toUTF8, { 0xD800 }, kvLenientConversion).written),
        (Bytes { 0xED, 0xA0, 0x80 }));
}

TEST(KvConvertUTF, FullTargetStopsBeforeTheCharacterThatDoesNotFit)
{
    auto r16 = run<KvUTF32, KvUTF16>(ConvertUTF32toUTF16, { 'a', 0x1F600 }, kvStrictConversion, 2);
    EXPECT_EQ(r16.result, kvTargetExhausted);
    EXPECT_EQ(r16.consumed, 1u);
    EXPECT_EQ(r16.written, U16 { 'a' });

    auto r8 = run<KvUTF8, KvUTF16>(ConvertUTF8toUTF16, { 'a', 0xF0, 0x9F, 0x98, 0x80 }, kvStrictConversion, 2);
    EXPECT_EQ(r8.result, kvTargetExhausted);
    EXPECT_EQ(r8.consumed, 1u);

    auto to8 = run<KvUTF16, KvUTF8>(ConvertUTF16toUTF8, { 'a', 0x4E2D }, kvStrictConversion, 3);
    EXPECT_EQ(to8.result, kvTargetExhausted);
    EXPECT_EQ(to8.consumed, 1u);
    EXPECT_EQ(to8.written, Bytes { 'a' });

    auto to32 = run<KvUTF16, KvUTF32>(ConvertUTF16toUTF32, { 'a', 'b' }, kvStrictConversion, 1);
    EXPECT_EQ(to32.result, kvTargetExhausted);
    EXPECT_EQ(to32.consumed, 1u);

    // A remembered illegal value gives way to the code that stops the conversion.
    auto stop = run<KvUTF32, KvUTF8>(ConvertUTF32toUTF8, { 0x110000, 0x4E2D }, kvStrictConversion, 4);
    EXPECT_EQ(stop.result, kvTargetExhausted);
    EXPECT_EQ(stop.consumed, 1u);

    EXPECT_EQ((run<KvUTF8, KvUTF32>(ConvertUTF8toUTF32, {}, kvStrictConversion, 0).result), kvConversionOK);
}

TEST(KvConvertUTF, ValidityFunctions)
{
    EXPECT_EQ(getNumBytesForUTF8Kv(0x41), 1);
    EXPECT_EQ(getNumBytesForUTF8Kv(0x80), 1);
    EXPECT_EQ(getNumBytesForUTF8Kv(0xC3), 2);
    EXPECT_EQ(getNumBytesForUTF8Kv(0xEF), 3);
    EXPECT_EQ(getNumBytesForUTF8Kv(0xF7), 4);
    EXPECT_EQ(getNumBytesForUTF8Kv(0xF8), 5);
    EXPECT_EQ(getNumBytesForUTF8Kv(0xFF), 6);

    EXPECT_EQ(getUTF8StringLengthKv("a\xC3\xA9"
                                    "b\xF0\x9F\x98\x80"),
        4);
    EXPECT_EQ(getUTF8StringLengthKv(""), 0);
    EXPECT_EQ(getUTF8StringLengthKv(nullptr), 0);
    EXPECT_EQ(getUTF8StringLengthKv("ab\xE4\xB8"), 0);
    EXPECT_EQ(getUTF8StringLengthKv("a\xC0\xAF"), 0);

    const Bytes seq { 0xE4, 0xB8, 0xAD, 0x41 };
    EXPECT_TRUE(isLegalUTF8SequenceKv(seq.data(), seq.data() + 3));
    EXPECT_FALSE(isLegalUTF8SequenceKv(seq.data(), seq.data() + 2));
    EXPECT_FALSE(isLegalUTF8SequenceKv(seq.data() + 1, seq.data() + 4));

    const Bytes text { 'a', 0xC3, 0xA9, 0xED, 0xA0, 0x80 };
    const KvUTF8* p = text.data();
    EXPECT_TRUE(isLegalUTF8StringKv(&p, text.data() + 3));
    EXPECT_EQ(p, text.data() + 3);
    p = text.data();
    EXPECT_FALSE(isLegalUTF8StringKv(&p, text.data() + text.size()));
    EXPECT_EQ(p, text.data() + 3);
    p = text.data();
    EXPECT_FALSE(isLegalUTF8StringKv(&p, text.data() + 2)); // runs past the end
    EXPECT_EQ(p, text.data() + 1);
}
