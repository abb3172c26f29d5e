#include "fileformat/KvFile7Z.h"

#include "fileformat/KvFileHead.h"
#include "fileformat/KvFileObject.h"
#include "fileformat/KvFileProgress.h"
#include "fileformat/KvFileReadStream.h"
#include "fileformat/KvFileWriteStreamMemory.h"
#include "fileformat/KvFileWriteStreamMemorySize.h"
#include "fileformat/KvFileZip.h"
#include "foundation/KvFile.h"

#include <lzma.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

KvFileProgress* pGlobProgress = nullptr;

namespace {

constexpr unsigned kReadBinary = 0x8000;
// Created or emptied, read and write: the length field is written last, back in the header.
constexpr unsigned kCreateBinary = 0x1000 | 0x0002 | 0x8000;
// The encoder and decoder move the data in steps of this many bytes.
constexpr size_t kStep = 65536;
constexpr size_t kHeaderSize = 13;
constexpr uint64_t kUnknownLength = ~0ULL;
// The smallest dictionary the library works with.
constexpr uint32_t kMinDictionary = 4096;

constexpr int kInputMissing = 30;
constexpr int kOutputMissing = 31;
constexpr int kDataError = 1;
constexpr int kMemoryError = 2;
constexpr int kPropertiesError = 4;
constexpr int kInputEnded = 6;
constexpr int kReadError = 8;
constexpr int kWriteError = 9;

int resultOf(lzma_ret ret)
{
    switch (ret) {
    case LZMA_OK:
    case LZMA_STREAM_END:
        return 0;
    case LZMA_MEM_ERROR:
    case LZMA_MEMLIMIT_ERROR:
        return kMemoryError;
    case LZMA_OPTIONS_ERROR:
        return kPropertiesError;
    default:
        return kDataError;
    }
}

// The settings of a compression value: 1 the fast ones, any other the thorough ones.
lzma_options_lzma encoderOptions(int compression)
{
    lzma_options_lzma options {};
    options.lc = 3;
    options.lp = 0;
    options.pb = 2;
    options.ext_flags = 0; // no end marker: the header carries the length
    if (compression == 1) {
        options.dict_size = 1u << 14;
        options.mode = LZMA_MODE_FAST;
        options.mf = LZMA_MF_HC4;
        options.nice_len = 8;
        options.depth = 10;
    } else {
        options.dict_size = 1u << 25;
        options.mode = LZMA_MODE_NORMAL;
        options.mf = LZMA_MF_BT4;
        options.nice_len = 32;
        options.depth = 32;
    }
    return options;
}

// The encoder's blocks (its window and match tables, about 1.1 MB with the fast settings) come
// straight from the system as fresh zero pages, which are touched only as the encoder uses them;
// the heap would hand out pages it first writes over itself, and a thread that sets the encoder up
// ahead (KvFile7Z::Warm) would need a heap of its own. Each block carries its length in a head of
// kBlockHead bytes, which keeps the alignment the library relies on.
constexpr size_t kBlockHead = 64;

void* allocateBlock(void*, size_t count, size_t size)
{
    if (size != 0 && count > (SIZE_MAX - kBlockHead) / size)
        return nullptr;
    const size_t bytes = count * size + kBlockHead;
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        return nullptr;
    *static_cast<size_t*>(block) = bytes;
    return static_cast<char*>(block) + kBlockHead;
}

void freeBlock(void*, void* address)
{
    if (address == nullptr)
        return;
    void* block = static_cast<char*>(address) - kBlockHead;
    munmap(block, *static_cast<size_t*>(block));
}

const lzma_allocator kEncoderAllocator { allocateBlock, freeBlock, nullptr };

// Ends the library's stream on every path.
struct LzmaStream {
    lzma_stream stream = LZMA_STREAM_INIT;
    ~LzmaStream() { lzma_end(&stream); }
};

// An encoder set up ahead on a thread of its own (KvFile7Z::Warm), for the next encode of the same
// settings to take over.
struct WarmEncoder {
    std::mutex mutex;
    std::thread thread;
    int compression = 0;
    std::unique_ptr<LzmaStream> lzma;
    ~WarmEncoder()
    {
        if (thread.joinable())
            thread.join();
    }
};

WarmEncoder& warmEncoder()
{
    static WarmEncoder warm;
    return warm;
}

// Sets up the library's encoder of the settings in lzma: LZMA_OK or the library's failure.
lzma_ret setUpEncoder(LzmaStream& lzma, const lzma_options_lzma& options)
{
    lzma.stream.allocator = &kEncoderAllocator;
    const lzma_filter filters[] = { { LZMA_FILTER_LZMA1EXT, const_cast<lzma_options_lzma*>(&options) },
        { LZMA_VLI_UNKNOWN, nullptr } };
    return lzma_raw_encoder(&lzma.stream, filters);
}

// The encoder set up ahead for compression, waited for; null when none was, or one of other
// settings (which is then dropped).
std::unique_ptr<LzmaStream> takeWarmEncoder(int compression)
{
    WarmEncoder& warm = warmEncoder();
    std::thread running;
    {
        std::lock_guard lock(warm.mutex);
        running = std::move(warm.thread);
    }
    if (running.joinable())
        running.join();
    std::lock_guard lock(warm.mutex);
    std::unique_ptr<LzmaStream> taken = std::move(warm.lzma);
    // The settings are the fast ones for 1 and the thorough ones for any other value.
    if (taken != nullptr && (warm.compression == 1) != (compression == 1))
        taken.reset();
    return taken;
}

void putLittleEndian(uint8_t* out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint64_t getLittleEndian(const uint8_t* in, int bytes)
{
    uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | in[i];
    return value;
}

// Decodes the payload after the outer blocks of in into out.
int decodeStream(KvFileReadStream& in, KvFile& out, KvFileProgress* progress)
{
    uint8_t header[kHeaderSize];
    if (in.GetBytesLeft() < kHeaderSize || in.Read(header, kHeaderSize) != 0)
        return kInputEnded;
    const uint64_t length = getLittleEndian(header + 5, 8);
    const bool known = length != kUnknownLength;
    const uint64_t ceiling = KvFileZip::InnerLengthCeiling(in.GetBytesLeft());
    if (known && length > ceiling)
        return kDataError;
    const uint64_t limit = known ? length : ceiling;
    if (limit == 0)
        return 0;

    unsigned properties = header[0];
    if (properties >= 9 * 5 * 5)
        return kPropertiesError;
    lzma_options_lzma options {};
    options.lc = properties % 9;
    properties /= 9;
    options.lp = properties % 5;
    options.pb = properties / 5;
    // Nothing further back than the whole output is ever referenced, so a larger dictionary than
    // the output can hold is never allocated.
    const uint64_t dictionary = std::min<uint64_t>(getLittleEndian(header + 1, 4), limit);
    options.dict_size = std::max<uint32_t>(static_cast<uint32_t>(dictionary), kMinDictionary);
    options.ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
    lzma_set_ext_size(options, length);
    const lzma_filter filters[] = { { LZMA_FILTER_LZMA1EXT, &options }, { LZMA_VLI_UNKNOWN, nullptr } };
    LzmaStream decoder;
    lzma_ret ret = lzma_raw_decoder(&decoder.stream, filters);
    if (ret != LZMA_OK)
        return resultOf(ret);

    lzma_stream& stream = decoder.stream;
    // Left unset, like the encoder's: only what is read and decoded touches them.
    const std::unique_ptr<uint8_t[]> input = std::make_unique_for_overwrite<uint8_t[]>(kStep);
    const std::unique_ptr<uint8_t[]> output = std::make_unique_for_overwrite<uint8_t[]>(kStep);
    uint64_t produced = 0;
    for (;;) {
        if (stream.avail_in == 0 && in.GetBytesLeft() != 0) {
            const unsigned count = static_cast<unsigned>(std::min<uint64_t>(kStep, in.GetBytesLeft()));
            if (in.Read(input.get(), count) != 0)
                return kReadError;
            stream.next_in = input.get();
            stream.avail_in = count;
            if (progress != nullptr)
                progress->meterProgress(count);
        }
        const bool lastInput = stream.avail_in == 0 && in.GetBytesLeft() == 0;
        const size_t inputBefore = stream.avail_in;
        stream.next_out = output.get();
        stream.avail_out = static_cast<size_t>(std::min<uint64_t>(kStep, limit - produced));
        const size_t room = stream.avail_out;
        ret = lzma_code(&stream, lastInput ? LZMA_FINISH : LZMA_RUN);
        const size_t count = room - stream.avail_out;
        if (count != 0 && !out.Write(output.get(), static_cast<unsigned>(count)))
            return kWriteError;
        produced += count;
        // The announced length is all there is to read: what may follow it is not looked at.
        if (known && produced == length)
            return 0;
        if (ret == LZMA_STREAM_END)
            return known ? kDataError : 0;
        if (ret != LZMA_OK)
            return resultOf(ret);
        // An unknown length that reaches the ceiling without its end marker is refused.
        if (produced == limit)
            return kDataError;
        if (lastInput && count == 0 && inputBefore == stream.avail_in)
            return kDataError;
    }
}

} // namespace

KvFile7Z::~KvFile7Z() = default;

int CompressProgressFun(void*, unsigned long long inSize, unsigned long long)
{
    if (pGlobProgress != nullptr)
        pGlobProgress->setProgress(inSize);
    return 0;
}

// The state of one encode between Begin and End.
struct KvFile7Z::Encoder {
    std::unique_ptr<LzmaStream> lzma = std::make_unique<LzmaStream>();
    int compression = 0;
    lzma_options_lzma options {};
    // Whether the library's encoder is set up (Prepare).
    bool started = false;
    KvFile out;
    // Left unset: the pages of the buffer are touched only as far as the encoder writes.
    std::unique_ptr<uint8_t[]> output = std::make_unique_for_overwrite<uint8_t[]>(kStep);
    // Where the header's length field lies in the file.
    long lengthAt = 0;
    uint64_t consumed = 0;

    ~Encoder() { pGlobProgress = nullptr; }

    // Hands the encoder's output to the file once the output buffer is full, or at the end.
    bool drain(bool end)
    {
        if (lzma->stream.avail_out != 0 && !end)
            return true;
        const unsigned count = static_cast<unsigned>(kStep - lzma->stream.avail_out);
        lzma->stream.next_out = output.get();
        lzma->stream.avail_out = kStep;
        return count == 0 || out.Write(output.get(), count);
    }
};

KvFile7Z::KvFile7Z() = default;

int KvFile7Z::Encode(KvStringA innerPath, KvStringA outPath, int compression, KvFileProgress* progress,
    KvFileHead* head, KvFilePrvViewImageData* preview)
{
    KvFile in;
    if (!in.Open(innerPath.c_str(), kReadBinary))
        return kInputMissing;
    const uint64_t length = static_cast<uint64_t>(std::max(in.GetLength(), 0L));
    if (progress != nullptr)
        progress->setLimit(length);
    int result = Begin(outPath, compression, progress, head, preview);
    std::vector<uint8_t> input(kStep);
    for (uint64_t consumed = 0; result == 0 && consumed < length;) {
        const unsigned want = static_cast<unsigned>(std::min<uint64_t>(kStep, length - consumed));
        // The file's length was taken at the start: an inner file that now reads short fails.
        if (in.Read(input.data(), want) != want)
            return m_result = kReadError;
        consumed += want;
        result = Feed(input.data(), want);
    }
    return End();
}

int KvFile7Z::Begin(const KvStringA& outPath, int compression, KvFileProgress* progress, KvFileHead* head,
    KvFilePrvViewImageData* preview)
{
    m_encoder.reset();
    m_result = 0;
    auto encoder = std::make_unique<Encoder>();
    if (!encoder->out.Open(outPath.c_str(), kCreateBinary))
        return m_result = kOutputMissing;

    // The outer blocks, built apart and written at once; the outer head takes no switches from
    // whatever stream is current.
    KvStream* const current = KvFileObject::m_pStream;
    KvFileObject::m_pStream = nullptr;
    KvFileWriteStreamMemorySize measure(false, false);
    int status = head->Write(nullptr, nullptr, &measure) != 0 || preview->Write1(&measure) != 0 ? kWriteError : 0;
    KvFileWriteStreamMemory blocks(false, false);
    if (status == 0) {
        blocks.InitBuffer(measure.GetPosition());
        if (head->Write(nullptr, nullptr, &blocks) != 0 || preview->Write1(&blocks) != 0
            || !encoder->out.Write(blocks.GetBuffer(), blocks.GetPosition()))
            status = kWriteError;
    }
    KvFileObject::m_pStream = current;
    if (status != 0)
        return m_result = status;

    if (progress != nullptr)
        progress->start("proc file data...");
    encoder->compression = compression;
    encoder->options = encoderOptions(compression);
    const lzma_options_lzma& options = encoder->options;

    // The length is not known yet: End writes it over the placeholder.
    uint8_t header[kHeaderSize] = {};
    header[0] = static_cast<uint8_t>((options.pb * 5 + options.lp) * 9 + options.lc);
    putLittleEndian(header + 1, options.dict_size, 4);
    encoder->lengthAt = static_cast<long>(blocks.GetPosition()) + 5;
    if (!encoder->out.Write(header, kHeaderSize))
        return m_result = kWriteError;
    pGlobProgress = progress;
    m_encoder = std::move(encoder);
    return 0;
}

// The library's encoder takes about 1.4 MB with the fast settings, its match table zeroed at its
// set-up; made on the thread that compresses, that work runs while the writer produces the
// records.
int KvFile7Z::Prepare()
{
    if (m_result != 0 || m_encoder == nullptr)
        return m_result != 0 ? m_result : kDataError;
    if (m_encoder->started)
        return 0;
    if (std::unique_ptr<LzmaStream> warm = takeWarmEncoder(m_encoder->compression)) {
        m_encoder->lzma = std::move(warm);
    } else {
        const lzma_ret ret = setUpEncoder(*m_encoder->lzma, m_encoder->options);
        if (ret != LZMA_OK)
            return m_result = resultOf(ret) != 0 ? resultOf(ret) : kDataError;
    }
    lzma_stream& stream = m_encoder->lzma->stream;
    m_encoder->started = true;
    stream.next_out = m_encoder->output.get();
    stream.avail_out = kStep;
    return 0;
}

void KvFile7Z::Warm(int compression)
{
    WarmEncoder& warm = warmEncoder();
    std::lock_guard lock(warm.mutex);
    if (warm.thread.joinable() || warm.lzma != nullptr)
        return;
    warm.compression = compression;
    // Made here: the thread allocates nothing from the heap.
    auto made = std::make_unique<LzmaStream>();
    warm.thread = std::thread([compression, lzma = std::move(made)]() mutable {
        if (setUpEncoder(*lzma, encoderOptions(compression)) != LZMA_OK)
            return;
        WarmEncoder& ready = warmEncoder();
        std::lock_guard done(ready.mutex);
        ready.lzma = std::move(lzma);
    });
}

int KvFile7Z::Feed(const void* data, size_t count)
{
    const int result = Compress(data, count);
    if (result == 0)
        ReportFed(m_encoder->consumed);
    return result;
}

void KvFile7Z::ReportFed(unsigned long long fed)
{
    CompressProgressFun(nullptr, fed, 0);
}

int KvFile7Z::Compress(const void* data, size_t count)
{
    if (m_result != 0 || m_encoder == nullptr)
        return m_result != 0 ? m_result : kDataError;
    if (Prepare() != 0)
        return m_result;
    lzma_stream& stream = m_encoder->lzma->stream;
    stream.next_in = static_cast<const uint8_t*>(data);
    stream.avail_in = count;
    while (stream.avail_in != 0) {
        const lzma_ret ret = lzma_code(&stream, LZMA_RUN);
        if (ret != LZMA_OK)
            return m_result = resultOf(ret);
        if (!m_encoder->drain(false))
            return m_result = kWriteError;
    }
    m_encoder->consumed += count;
    return 0;
}

int KvFile7Z::End()
{
    if (m_result != 0 || m_encoder == nullptr) {
        m_encoder.reset();
        return m_result != 0 ? m_result : kDataError;
    }
    if (Prepare() != 0) {
        m_encoder.reset();
        return m_result;
    }
    std::unique_ptr<Encoder> encoder = std::move(m_encoder);
    lzma_stream& stream = encoder->lzma->stream;
    for (;;) {
        const lzma_ret ret = lzma_code(&stream, LZMA_FINISH);
        if (ret != LZMA_OK && ret != LZMA_STREAM_END)
            return m_result = resultOf(ret);
        if (!encoder->drain(ret == LZMA_STREAM_END))
            return m_result = kWriteError;
        if (ret == LZMA_STREAM_END)
            break;
    }
    uint8_t length[8];
    putLittleEndian(length, encoder->consumed, 8);
    // A flush the file does not take loses the stream's end.
    if (encoder->out.Seek(encoder->lengthAt, KvFile::begin) != encoder->lengthAt
        || !encoder->out.Write(length, sizeof(length)) || !encoder->out.Flush())
        return m_result = kWriteError;
    encoder->out.Close();
    return 0;
}

int KvFile7Z::Decode(KvStringA inPath, KvStringA innerPath, KvFileProgress* progress, Kcad::ErrorStatus& status)
{
    KvFileReadStream in;
    if (!in.Open(inPath))
        return kInputMissing;
    KvFile out;
    if (!KvFileZip::OpenInnerFile(out, innerPath))
        return kOutputMissing;

    const int code = KvFileZip::ReadOuterBlocks(&in);
    status = static_cast<Kcad::ErrorStatus>(code);
    if (code != 0)
        return -1;

    if (progress != nullptr) {
        progress->setLimit(static_cast<unsigned long long>(std::max(in.GetSize(), 0L)));
        progress->start("proc data");
    }
    int result = decodeStream(in, out, progress);
    if (progress != nullptr)
        progress->stop();
    if (!out.Flush() && result == 0)
        result = kWriteError;
    return result;
}

int KvFile7Z::PrintError(char*, const char*)
{
    return 1;
}
