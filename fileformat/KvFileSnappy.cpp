/*
 * Packs an inner-stream file into its compressed web form and unpacks it again, entirely in
 * memory. Encode builds the head and preview blocks in a memory stream, compresses the inner bytes
 * and writes both to the output; Decode reads past the outer blocks, checks the announced length,
 * then the compressed data, and only then expands it. Both open their output last, so a failure
 * before that point leaves the target path untouched.
 */
#include "fileformat/KvFileSnappy.h"

#include "fileformat/KvFileHead.h"
#include "fileformat/KvFileReadStream.h"
#include "fileformat/KvFileStatus.h"
#include "fileformat/KvFileWriteStreamMemory.h"
#include "fileformat/KvFileWriteStreamMemorySize.h"
#include "fileformat/KvFileZip.h"
#include "foundation/KvFile.h"

#include <snappy-c.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>

namespace {

constexpr unsigned kReadBinary = 0x8000;
constexpr unsigned kCreateBinary = 0x1000 | 0x0001 | 0x8000;

// Encode and Decode number their failures separately: 2 is an empty input from one and an
// unreadable head from the other.
constexpr int kDataError = 1;
constexpr int kInputError = 1;
constexpr int kEmptyInput = 2;
constexpr int kHeadError = 2;
constexpr int kCompressError = 4;
constexpr int kLengthError = 4;
constexpr int kOutputError = 5;

// Writes both blocks into out, opened already: all bytes arrived and the file took them.
bool writeBlocks(KvFile& out, const char* first, size_t firstSize, const char* second, size_t secondSize)
{
    // KvFile takes an unsigned count, so a larger block is refused instead of being cut by the
    // cast.
    if (firstSize > std::numeric_limits<unsigned>::max() || secondSize > std::numeric_limits<unsigned>::max())
        return false;
    return (firstSize == 0 || out.Write(first, static_cast<unsigned>(firstSize)))
        && (secondSize == 0 || out.Write(second, static_cast<unsigned>(secondSize))) && out.Flush();
}

} // namespace

int KvFileSnappy::Encode(
    KvStringA innerPath, KvStringA outPath, KvFileProgress*, KvFileHead* head, KvFilePrvViewImageData* preview)
{
    KvFile in;
    if (!in.Open(innerPath.c_str(), kReadBinary))
        return kInputError;
    const long length = in.GetLength();
    if (length <= 0)
        return kEmptyInput;
    // The raw format's own length is 32-bit.
    if (static_cast<unsigned long>(length) > std::numeric_limits<uint32_t>::max())
        return kCompressError;

    // A first pass measures the blocks to size the buffer below. Head and preview must write the
    // same bytes in both passes, as headSize is also the count written to the output.
    KvFileWriteStreamMemorySize measure(false, false);
    if (head->Write(nullptr, nullptr, &measure) != 0 || preview->Write1(&measure) != 0)
        return kOutputError;
    const uint32_t headSize = measure.GetPosition();

    std::unique_ptr<char[]> inner(new char[static_cast<size_t>(length)]);
    if (in.Read(inner.get(), static_cast<unsigned>(length)) != static_cast<unsigned>(length))
        return kInputError;
    in.Close();

    KvFileWriteStreamMemory blocks(false, false);
    blocks.InitBuffer(headSize);
    if (head->Write(nullptr, nullptr, &blocks) != 0 || preview->Write1(&blocks) != 0)
        return kOutputError;
    // Goes in as the room available and comes back from snappy_compress as the bytes really
    // produced.
    size_t compressedSize = snappy_max_compressed_length(static_cast<size_t>(length));
    std::unique_ptr<char[]> compressed(new char[compressedSize]);
    if (snappy_compress(inner.get(), static_cast<size_t>(length), compressed.get(), &compressedSize) != SNAPPY_OK)
        return kCompressError;
    inner.reset();
    KvFile out;
    if (!out.Open(outPath.c_str(), kCreateBinary))
        return kOutputError;
    return writeBlocks(out, blocks.GetBuffer(), headSize, compressed.get(), compressedSize) ? 0 : kOutputError;
}

int KvFileSnappy::Decode(KvStringA inPath, KvStringA innerPath, KvFileProgress*, Kcad::ErrorStatus& status)
{
    KvFileReadStream in;
    if (!in.Open(inPath))
        return KvFileStatus::kCannotOpen;
    const int code = KvFileZip::ReadOuterBlocks(&in);
    // Set on success too, where it becomes 0; a file that cannot be opened leaves it as the caller
    // passed it.
    status = static_cast<Kcad::ErrorStatus>(code);
    if (code != 0)
        return kHeadError;

    // The payload is at most the file, whose length the stream checked.
    const uint64_t payloadSize = in.GetBytesLeft();
    std::unique_ptr<char[]> payload(new char[payloadSize != 0 ? payloadSize : 1]);
    if (payloadSize != 0 && in.Read(payload.get(), static_cast<unsigned>(payloadSize)) != 0)
        return kDataError;
    in.Close();

    size_t length = 0;
    // An empty payload fails here, since it holds no length to parse.
    if (snappy_uncompressed_length(payload.get(), payloadSize, &length) != SNAPPY_OK)
        return kLengthError;
    // The length is the file's own claim, so it is held against the payload size before that many
    // bytes are allocated.
    if (length > KvFileZip::InnerLengthCeiling(payloadSize))
        return kLengthError;
    if (snappy_validate_compressed_buffer(payload.get(), payloadSize) != SNAPPY_OK)
        return kDataError;
    std::unique_ptr<char[]> inner(new char[length != 0 ? length : 1]);
    size_t produced = length;
    if (snappy_uncompress(payload.get(), payloadSize, inner.get(), &produced) != SNAPPY_OK || produced != length)
        return kDataError;
    payload.reset();
    KvFile out;
    if (!KvFileZip::OpenInnerFile(out, innerPath))
        return kOutputError;
    return writeBlocks(out, inner.get(), length, nullptr, 0) ? 0 : kOutputError;
}
