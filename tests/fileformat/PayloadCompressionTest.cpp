#include "WebFileTestSupport.h"

#include "database/entities/TbDbExtents.h"
#include "fileformat/KvFileHead.h"
#include "fileformat/KvFileProgress.h"
#include "fileformat/KvFileReadStream.h"
#include "fileformat/KvFileWriteStream7Z.h"
#include "fileformat/KvFileZip.h"
#include "foundation/KvInIData.h"
#include "foundation/KvSingleton.h"

#include <lzma.h>
#include <snappy-c.h>

#include <algorithm>
#include <filesystem>

namespace {

// Offsets in the fixed head.
constexpr size_t kVersionText = 32;
constexpr size_t kFlags = 67;
constexpr size_t kMaxHandle = 80;

Bytes patterned(size_t size)
{
    Bytes bytes(size);
    uint32_t state = 12345;
    for (size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        // Runs of repeated words with some noise: compressible, but not to nothing.
        bytes[i] = static_cast<uint8_t>((i / 7) % 13 + ((state >> 24) % 4 == 0 ? state >> 16 : 0));
    }
    return bytes;
}

uint64_t readLe(const Bytes& bytes, size_t at, int width)
{
    uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | bytes.at(at + i);
    return value;
}

// Decodes a raw LZMA stream without end marker of the given length with the library alone.
Bytes libraryDecode(const Bytes& payload, uint64_t length)
{
    lzma_options_lzma options {};
    unsigned properties = payload[0];
    options.lc = properties % 9;
    options.lp = (properties / 9) % 5;
    options.pb = properties / 45;
    options.dict_size = static_cast<uint32_t>(readLe(payload, 1, 4));
    lzma_set_ext_size(options, length);
    const lzma_filter filters[] = { { LZMA_FILTER_LZMA1EXT, &options }, { LZMA_VLI_UNKNOWN, nullptr } };
    lzma_stream stream = LZMA_STREAM_INIT;
    EXPECT_EQ(lzma_raw_decoder(&stream, filters), LZMA_OK);
    Bytes out(length + 1);
    stream.next_in = payload.data() + 13;
    stream.avail_in = payload.size() - 13;
    stream.next_out = out.data();
    stream.avail_out = out.size();
    const lzma_ret ret = lzma_code(&stream, LZMA_FINISH);
    EXPECT_EQ(ret, LZMA_STREAM_END);
    out.resize(stream.total_out);
    lzma_end(&stream);
    return out;
}

class PayloadCompressionTest : public ::testing::Test {
protected:
    // Heads written here take no switches from a stream an earlier test left current.
    void SetUp() override { KvFileObject::m_pStream = nullptr; }
    void TearDown() override { KvSingleton<KvInIData>::getInstance()->file_new_zip = false; }

    // Encodes inner into "out.kvweb" in the form asked for; the encode's result.
    int encode(const Bytes& inner, bool snappy, int compression = 1, const std::vector<std::string>& fonts = {})
    {
        KvSingleton<KvInIData>::getInstance()->file_new_zip = snappy;
        writeFileBytes(m_dir.file("inner.bin"), inner);
        KvFileProgress progress;
        return KvFileZip().Encode(m_dir.file("inner.bin"), m_dir.file("out.kvweb"), &progress, compression, 6, 2,
            "0(20250703).6.11", nullptr, nullptr, 0, 0, fonts, { "img.png" }, { "xref.dwg" }, "md5", { "embedded" });
    }

    // Decodes bytes written to "in.kvweb" into "decoded.bin" (created empty first, as a load does).
    int decode(const Bytes& file, bool* plainOut = nullptr)
    {
        writeFileBytes(m_dir.file("in.kvweb"), file);
        writeFileBytes(m_dir.file("decoded.bin"), {});
        bool plain = true;
        KvFileProgress progress;
        const int status
            = KvFileZip().Decode(m_dir.file("in.kvweb"), m_dir.file("decoded.bin"), &progress, nullptr, plain);
        if (plainOut != nullptr)
            *plainOut = plain;
        return status;
    }

    Bytes decoded() { return readFileBytes(m_dir.file("decoded.bin")); }

    // Where the payload of the encoded file begins, read back through the head reader; checks the
    // outer head's own fields on the way.
    size_t payloadOffset(std::list<KvStringA>* resources = nullptr)
    {
        KvFileReadStream stream;
        EXPECT_TRUE(stream.Open(m_dir.file("out.kvweb")));
        KvFileHead head;
        int version = 0, revision = 0;
        unsigned long long maxHandle = 1;
        TbDb::TbDbKvEntityFileVersion entityVersion {};
        bool floatReals = true, points2d = true;
        TbDbExtents* extents = nullptr;
        EXPECT_EQ(
            head.Read(version, revision, maxHandle, entityVersion, floatReals, points2d, extents, nullptr, &stream), 0);
        EXPECT_EQ(extents, nullptr); // extents flags 0
        delete extents;
        EXPECT_EQ(maxHandle, 0u);
        EXPECT_FALSE(floatReals);
        EXPECT_FALSE(points2d);
        void* image = nullptr;
        unsigned short size = 1;
        EXPECT_EQ(KvFilePrvViewImageData().Read1(image, size, &stream), 0);
        EXPECT_EQ(image, nullptr);
        if (resources != nullptr)
            *resources = head.GetResources();
        return stream.GetPosition();
    }

    TestTempDir m_dir;
};

} // namespace

TEST_F(PayloadCompressionTest, LzmaFormLayoutAndSettings)
{
    const Bytes inner = patterned(200000);
    ASSERT_EQ(encode(inner, false, 1), 0);
    const Bytes file = readFileBytes(m_dir.file("out.kvweb"));
    EXPECT_EQ(file[kFlags], 0x01);
    EXPECT_STREQ(reinterpret_cast<const char*>(file.data() + kVersionText), "0(20250703).6.11.1");
    EXPECT_EQ(readLe(file, kMaxHandle, 8), 0u);
    std::list<KvStringA> resources;
    const size_t at = payloadOffset(&resources);
    EXPECT_EQ(
        resources, (std::list<KvStringA> { "{type:1}img.png", "{type:4}embedded", "{type:2}xref.dwg", "{type:3}md5" }));
    const Bytes payload(file.begin() + static_cast<long>(at), file.end());
    ASSERT_GE(payload.size(), 13u);
    EXPECT_EQ(Bytes(payload.begin(), payload.begin() + 5), (Bytes { 0x5D, 0x00, 0x40, 0x00, 0x00 }));
    EXPECT_EQ(readLe(payload, 5, 8), inner.size());
    EXPECT_EQ(libraryDecode(payload, inner.size()), inner);
    EXPECT_LT(payload.size(), inner.size());

    ASSERT_EQ(decode(file), 0);
    EXPECT_EQ(decoded(), inner);

    // Any other compression value takes the 32 MiB dictionary.
    ASSERT_EQ(encode(inner, false, 9), 0);
    const Bytes thorough = readFileBytes(m_dir.file("out.kvweb"));
    const size_t at9 = payloadOffset();
    EXPECT_EQ(Bytes(thorough.begin() + static_cast<long>(at9), thorough.begin() + static_cast<long>(at9) + 5),
        (Bytes { 0x5D, 0x00, 0x00, 0x00, 0x02 }));
    ASSERT_EQ(decode(thorough), 0);
    EXPECT_EQ(decoded(), inner);
}

// The LZMA form written while the inner stream is written is the file the encode of the whole inner
// file writes, however the stream comes in pieces; a stream the output does not take fails.
TEST_F(PayloadCompressionTest, LzmaFormWrittenWhileStreamingIsTheSameFile)
{
    const Bytes whole = patterned(300000);
    const std::vector<std::string> fonts { "txt.shx" };
    struct Case {
        int compression;
        std::vector<unsigned> pieces; // repeated until the stream is written
        size_t size = 300000;
    };
    // The thorough settings are slow to start: one case of them. A stream shorter than the 64 KiB
    // buffer is compressed at its close, one of exactly a buffer by the encoder thread.
    const Case cases[] = { { 1, { 1, 7, 65535, 3, 70000, 131072 } }, { 2, { 200000, 5, 65536 } }, { 1, { 300000 } },
        { 1, { 3, 4000, 1 }, 11000 }, { 1, { 65535, 1 }, 65536 }, { 1, { 65535 }, 65535 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.compression << " " << c.size);
        const Bytes inner(whole.begin(), whole.begin() + static_cast<long>(c.size));
        ASSERT_EQ(encode(inner, false, c.compression, fonts), 0);
        const Bytes expected = readFileBytes(m_dir.file("out.kvweb"));

        KvFileHead head;
        KvFileZip::SetOuterHead(
            head, false, 6, 2, "0(20250703).6.11", 0, fonts, { "img.png" }, { "xref.dwg" }, "md5", { "embedded" });
        KvFilePrvViewImageData preview;
        KvFileProgress progress;
        KvFileWriteStream7Z stream(false, false);
        ASSERT_EQ(stream.Create(m_dir.file("streamed.kvweb"), c.compression, &progress, &head, &preview), 0);
        size_t at = 0;
        for (size_t i = 0; at < inner.size(); ++i) {
            const size_t count = std::min<size_t>(c.pieces[i % c.pieces.size()], inner.size() - at);
            // Every other piece goes by Put, which copies into the open room when it fits.
            const auto piece = static_cast<unsigned>(count);
            ASSERT_EQ(i % 2 == 0 ? stream.Write(inner.data() + at, piece) : stream.Put(inner.data() + at, piece), 0);
            at += count;
            ASSERT_EQ(stream.GetPosition(), at);
        }
        EXPECT_EQ(stream.GetPosition(), inner.size());
        ASSERT_EQ(stream.Close(), 0);
        EXPECT_EQ(readFileBytes(m_dir.file("streamed.kvweb")), expected);
    }

    // An empty stream too.
    ASSERT_EQ(encode({}, false), 0);
    KvFileHead head;
    KvFileZip::SetOuterHead(
        head, false, 6, 2, "0(20250703).6.11", 0, {}, { "img.png" }, { "xref.dwg" }, "md5", { "embedded" });
    KvFilePrvViewImageData preview;
    KvFileWriteStream7Z stream(false, false);
    ASSERT_EQ(stream.Create(m_dir.file("streamed.kvweb"), 1, nullptr, &head, &preview), 0);
    ASSERT_EQ(stream.Close(), 0);
    EXPECT_EQ(readFileBytes(m_dir.file("streamed.kvweb")), readFileBytes(m_dir.file("out.kvweb")));

    // No output: Create answers the encoder's 31 and the stream takes nothing.
    EXPECT_EQ(stream.Create(m_dir.path() + "/no/such/folder/out.kvweb", 1, nullptr, &head, &preview), 31);
    EXPECT_FALSE(stream.IsValid());
    EXPECT_EQ(stream.Write("x", 1), KvStream::kWriteFailed);
    EXPECT_EQ(stream.Put("x", 1), KvStream::kWriteFailed);
    EXPECT_NE(stream.Close(), 0);

    // An output that takes nothing fails, at the latest when the stream is closed.
    if (std::filesystem::exists("/dev/full")) {
        ASSERT_EQ(stream.Create("/dev/full", 1, nullptr, &head, &preview), 0);
        bool failed = false;
        for (int i = 0; i < 8 && !failed; ++i)
            failed = stream.Write(whole.data(), static_cast<unsigned>(whole.size())) != 0;
        if (failed) {
            EXPECT_EQ(stream.Put("x", 1), KvStream::kWriteFailed); // a failed stream keeps no room
        }
        EXPECT_EQ(stream.Close(), 9);
        // A stream shorter than a buffer, compressed at its close, fails there.
        ASSERT_EQ(stream.Create("/dev/full", 1, nullptr, &head, &preview), 0);
        ASSERT_EQ(stream.Write(whole.data(), 1000), 0);
        EXPECT_EQ(stream.Close(), 9);
    }
}

// The encoder runs beside the writer: a writer far ahead of it waits and still writes the file the
// whole-file encode writes; a stream begun again or dropped before its Close stops its encoder
// first, and the next encode of the same stream is whole.
TEST_F(PayloadCompressionTest, StreamedLzmaEncoderThreadEndsOnEveryPath)
{
    const Bytes inner = patterned(3 * 1024 * 1024);
    ASSERT_EQ(encode(inner, false, 2), 0);
    const Bytes expected = readFileBytes(m_dir.file("out.kvweb"));
    KvFileHead head;
    KvFileZip::SetOuterHead(
        head, false, 6, 2, "0(20250703).6.11", 0, {}, { "img.png" }, { "xref.dwg" }, "md5", { "embedded" });
    KvFilePrvViewImageData preview;
    const auto writeAll = [&](KvFileWriteStream7Z& stream) {
        // Pieces of the buffer's size, the slow settings: the writer is soon four pieces ahead.
        for (size_t at = 0; at < inner.size(); at += 65536)
            ASSERT_EQ(stream.Write(inner.data() + at, static_cast<unsigned>(std::min<size_t>(65536, inner.size() - at))), 0);
    };
    {
        KvFileWriteStream7Z dropped(false, false);
        ASSERT_EQ(dropped.Create(m_dir.file("dropped.kvweb"), 2, nullptr, &head, &preview), 0);
        writeAll(dropped);
        // Destroyed without Close: the encoder thread is stopped, nothing is left running.
    }
    EXPECT_LT(readFileBytes(m_dir.file("dropped.kvweb")).size(), expected.size());

    KvFileWriteStream7Z stream(false, false);
    ASSERT_EQ(stream.Create(m_dir.file("first.kvweb"), 2, nullptr, &head, &preview), 0);
    ASSERT_EQ(stream.Write(inner.data(), 1000000), 0);
    ASSERT_EQ(stream.Create(m_dir.file("again.kvweb"), 2, nullptr, &head, &preview), 0);
    EXPECT_EQ(stream.GetPosition(), 0u);
    writeAll(stream);
    ASSERT_EQ(stream.Close(), 0);
    EXPECT_EQ(readFileBytes(m_dir.file("again.kvweb")), expected);
}

// An encoder set up ahead is taken over by the next encode of its settings and writes the file a
// fresh one writes; one of other settings is dropped, and each is taken once.
TEST_F(PayloadCompressionTest, EncoderSetUpAheadWritesTheSameFile)
{
    const Bytes inner = patterned(100000);
    ASSERT_EQ(encode(inner, false, 1), 0);
    const Bytes fast = readFileBytes(m_dir.file("out.kvweb"));
    ASSERT_EQ(encode(inner, false, 2), 0);
    const Bytes thorough = readFileBytes(m_dir.file("out.kvweb"));
    ASSERT_NE(fast, thorough);
    const struct {
        int warm;
        int compression;
        const Bytes& expected;
    } cases[] = { { 1, 1, fast }, { 1, 2, thorough }, { 2, 2, thorough }, { 2, 1, fast }, { 1, 1, fast } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.warm << " " << c.compression);
        KvFile7Z::Warm(c.warm);
        KvFile7Z::Warm(c.warm); // a second call while one waits does nothing
        ASSERT_EQ(encode(inner, false, c.compression), 0);
        EXPECT_EQ(readFileBytes(m_dir.file("out.kvweb")), c.expected);
        // The next encode sets up its own.
        ASSERT_EQ(encode(inner, false, c.compression), 0);
        EXPECT_EQ(readFileBytes(m_dir.file("out.kvweb")), c.expected);
    }
    // Left unused: the process's end takes it down.
    KvFile7Z::Warm(1);
}

TEST_F(PayloadCompressionTest, SnappyFormLayout)
{
    const Bytes inner = patterned(100000);
    ASSERT_EQ(encode(inner, true, 1, { "txt.shx" }), 0);
    const Bytes file = readFileBytes(m_dir.file("out.kvweb"));
    EXPECT_EQ(file[kFlags], 0x02);
    EXPECT_STREQ(reinterpret_cast<const char*>(file.data() + kVersionText), "0(20250703).6.11.2");
    std::list<KvStringA> resources;
    const size_t at = payloadOffset(&resources);
    EXPECT_EQ(resources.front(), "{type:0}txt.shx");
    const char* payload = reinterpret_cast<const char*>(file.data() + at);
    const size_t payloadSize = file.size() - at;
    size_t length = 0;
    ASSERT_EQ(snappy_uncompressed_length(payload, payloadSize, &length), SNAPPY_OK);
    EXPECT_EQ(length, inner.size());
    Bytes raw(length);
    ASSERT_EQ(snappy_uncompress(payload, payloadSize, reinterpret_cast<char*>(raw.data()), &length), SNAPPY_OK);
    EXPECT_EQ(raw, inner);

    ASSERT_EQ(decode(file), 0);
    EXPECT_EQ(decoded(), inner);
}

TEST_F(PayloadCompressionTest, EmptyInnerStreamAndMissingFiles)
{
    EXPECT_EQ(encode({}, true), 3203);
    ASSERT_EQ(encode({}, false), 0);
    const Bytes file = readFileBytes(m_dir.file("out.kvweb"));
    EXPECT_EQ(readLe(file, payloadOffset() + 5, 8), 0u);
    ASSERT_EQ(decode(file), 0);
    EXPECT_TRUE(decoded().empty());

    writeFileBytes(m_dir.file("inner.bin"), patterned(100));
    KvFileProgress progress;
    const std::vector<std::string> none;
    for (bool snappy : { false, true }) {
        KvSingleton<KvInIData>::getInstance()->file_new_zip = snappy;
        EXPECT_EQ(KvFileZip().Encode(m_dir.file("missing.bin"), m_dir.file("out.kvweb"), &progress, 1, 6, 2, "v",
                      nullptr, nullptr, 0, 0, none, none, none, "", none),
            snappy ? 3202 : 3231);
        EXPECT_EQ(KvFileZip().Encode(m_dir.file("inner.bin"), m_dir.path() + "/no/such/folder/out.kvweb", &progress, 1,
                      6, 2, "v", nullptr, nullptr, 0, 0, none, none, none, "", none),
            snappy ? 3206 : 3232);
    }
    bool plain = true;
    EXPECT_EQ(
        KvFileZip().Decode(m_dir.file("missing.kvweb"), m_dir.file("decoded.bin"), &progress, nullptr, plain), 3262);
}

TEST_F(PayloadCompressionTest, FormsAreToldApartByTheHead)
{
    // A plain web file is left where it is.
    KvFileHead head;
    head.SetData(6, 2, KvFileHead::kNone, false, "v", 0);
    {
        KvFileWriteStream stream(false, false);
        ASSERT_TRUE(stream.Create(m_dir.file("plain.kvweb")));
        ASSERT_EQ(head.Write(nullptr, nullptr, &stream), 0);
        ASSERT_TRUE(stream.Close());
    }
    bool plain = false;
    ASSERT_EQ(decode(readFileBytes(m_dir.file("plain.kvweb")), &plain), 0);
    EXPECT_TRUE(plain);
    EXPECT_TRUE(decoded().empty());

    Bytes notWeb = readFileBytes(m_dir.file("plain.kvweb"));
    notWeb[0] = 'X';
    EXPECT_EQ(decode(notWeb), 3291);

    // The option flag: an LZMA form is refused before anything is decoded, a snappy form decodes.
    const Bytes inner = patterned(5000);
    ASSERT_EQ(encode(inner, false), 0);
    Bytes lzma = readFileBytes(m_dir.file("out.kvweb"));
    lzma[kFlags] |= 0x04;
    EXPECT_EQ(decode(lzma), 3200);
    EXPECT_TRUE(decoded().empty());
    ASSERT_EQ(encode(inner, true), 0);
    Bytes snappy = readFileBytes(m_dir.file("out.kvweb"));
    snappy[kFlags] |= 0x04;
    ASSERT_EQ(decode(snappy), 0);
    EXPECT_EQ(decoded(), inner);
}

TEST_F(PayloadCompressionTest, DamagedLzmaPayloads)
{
    const Bytes inner = patterned(50000);
    ASSERT_EQ(encode(inner, false), 0);
    const Bytes file = readFileBytes(m_dir.file("out.kvweb"));
    const size_t at = payloadOffset();
    struct Case {
        size_t keep;
        int expected;
    };
    for (const Case& c : { Case { at + (file.size() - at) / 2, 3202 }, Case { file.size() - 1, 3202 },
             Case { at + 7, 3207 }, Case { at, 3207 } }) {
        SCOPED_TRACE(c.keep);
        EXPECT_EQ(decode(Bytes(file.begin(), file.begin() + static_cast<long>(c.keep))), c.expected);
        EXPECT_LE(decoded().size(), inner.size());
    }
    // A property byte no encoder writes.
    Bytes properties = file;
    properties[at] = 225;
    EXPECT_EQ(decode(properties), 3205);
}

TEST_F(PayloadCompressionTest, AnnouncedLengthsAreBounded)
{
    const Bytes zeros(8 << 20, 0);
    ASSERT_EQ(encode(zeros, false), 0);
    const Bytes file = readFileBytes(m_dir.file("out.kvweb"));
    const size_t at = payloadOffset();
    auto withLength = [&](uint64_t length) {
        Bytes copy = file;
        for (int i = 0; i < 8; ++i)
            copy[at + 5 + i] = static_cast<uint8_t>(length >> (8 * i));
        return copy;
    };
    // A stream that holds more than its header claims yields exactly the claimed length.
    ASSERT_EQ(decode(withLength(1 << 20)), 0);
    EXPECT_EQ(decoded(), Bytes(1 << 20, 0));

    // Lengths no payload of this size can hold are refused before anything is written.
    Bytes small = withLength(0);
    small.resize(at + 1024);
    for (uint64_t length : { 1ull << 40, 200ull << 20 }) {
        SCOPED_TRACE(length);
        for (int i = 0; i < 8; ++i)
            small[at + 5 + i] = static_cast<uint8_t>(length >> (8 * i));
        EXPECT_EQ(decode(small), 3202);
        EXPECT_TRUE(decoded().empty());
    }

    // A snappy preamble announcing 4 GiB - 1 bytes.
    ASSERT_EQ(encode(patterned(1000), true), 0);
    Bytes snappy = readFileBytes(m_dir.file("out.kvweb"));
    const size_t snappyAt = payloadOffset();
    snappy.resize(snappyAt);
    for (uint8_t byte : { 0xFF, 0xFF, 0xFF, 0xFF, 0x0F })
        snappy.push_back(byte);
    snappy.resize(snappy.size() + 1000, 0);
    EXPECT_EQ(decode(snappy), 3205);
    EXPECT_TRUE(decoded().empty());
}

TEST_F(PayloadCompressionTest, UnknownLengthEndsAtItsEndMarker)
{
    const Bytes inner = patterned(30000);
    ASSERT_EQ(encode(inner, false), 0);
    Bytes file = readFileBytes(m_dir.file("out.kvweb"));
    const size_t at = payloadOffset();
    // Replace the payload by a stream with end marker and a length of all one bits.
    lzma_options_lzma options {};
    lzma_lzma_preset(&options, 0);
    options.lc = 3, options.lp = 0, options.pb = 2;
    options.dict_size = 1 << 14; // the dictionary of the header kept
    options.ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
    const lzma_filter filters[] = { { LZMA_FILTER_LZMA1EXT, &options }, { LZMA_VLI_UNKNOWN, nullptr } };
    lzma_stream stream = LZMA_STREAM_INIT;
    ASSERT_EQ(lzma_raw_encoder(&stream, filters), LZMA_OK);
    Bytes compressed(inner.size() + 1000);
    stream.next_in = inner.data();
    stream.avail_in = inner.size();
    stream.next_out = compressed.data();
    stream.avail_out = compressed.size();
    ASSERT_EQ(lzma_code(&stream, LZMA_FINISH), LZMA_STREAM_END);
    compressed.resize(stream.total_out);
    lzma_end(&stream);
    file.resize(at + 5);
    file.insert(file.end(), 8, 0xFF);
    file.insert(file.end(), compressed.begin(), compressed.end());
    ASSERT_EQ(decode(file), 0);
    EXPECT_EQ(decoded(), inner);
    // Without its end marker the stream is refused.
    file.resize(file.size() - 6);
    EXPECT_NE(decode(file), 0);
}
