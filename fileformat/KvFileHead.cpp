/*
 * Stores and loads the head, the preview image and the trailing entity table of the web drawing
 * file. Source and Sink let the head code run unchanged over either a KvStream or a pair of
 * callbacks. The head is a fixed struct, then extra bytes, counted resource strings, a tag byte
 * and an extents block, and Read must take them in the order Write put them. The trailer is found
 * from the end of the stream, so its readers seek there and go back to where they began when they
 * succeed. The streams and the save or load state come from the objects' own members unless a
 * caller passes a stream.
 */
#include "fileformat/KvFileHead.h"

#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/entities/TbDbExtents.h"
#include "fileformat/KvFileRead.h"
#include "fileformat/KvFileStatus.h"
#include "fileformat/KvFileWrite.h"
#include "fileformat/KvStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Written and compared with its terminating zero, 8 bytes in all, so a longer text that begins the
// same way does not match.
constexpr char kMagic[] = "KvWeb10";
constexpr char kPlaceholder[] = "InvalidVersion";
constexpr int kExtentsBlock = 80;
constexpr int kHeadUnreadable = KvFileStatus::kHeadUnreadable;
constexpr int kHeadMagic = KvFileStatus::kHeadMagic;
// Bytes taken at a time from a source that cannot tell how many it still has.
constexpr size_t kChunk = 65536;

// The extents block as stored.
struct ExtentsBlock {
    int16_t size;
    uint16_t reserved;
    int32_t flags;
    uint8_t reserved2[24];
    double min[3];
    double max[3];
};
// 2 + 2 + 4 + 24 bytes put the first double at offset 32, so no padding is needed, and six doubles
// bring the total to 80. The block is copied as raw memory, so a changed field changes the file
// format.
static_assert(sizeof(ExtentsBlock) == kExtentsBlock, "the extents block takes 80 bytes");

// Where a head is read from: a stream, which knows the bytes it has left, or the LZMA library's
// input callback, which does not (its bytes are then taken a chunk at a time as they arrive).
class Source {
public:
    // At least one of the two must be non-null; when both are given, the callback is used.
    Source(const KvFileHead::ReadCallback* callback, KvStream* stream)
        : m_callback(callback)
        , m_stream(stream)
    {
    }
    bool isCallback() const { return m_callback != nullptr; }
    // A callback cannot say how much it has left, so the largest value makes the length test in
    // take pass. A length that is too big then shows up when the bytes stop coming.
    uint64_t left() const { return m_callback != nullptr ? std::numeric_limits<uint64_t>::max() : m_stream->GetBytesLeft(); }

    // True when all size bytes arrived.
    bool read(void* buffer, size_t size)
    {
        // The stream takes an unsigned count, so a larger size is refused instead of being cut
        // down by the cast.
        if (m_callback == nullptr)
            return size > std::numeric_limits<unsigned>::max() ? false
                                                               : m_stream->Read(buffer, static_cast<unsigned>(size)) == 0;
        auto* out = static_cast<char*>(buffer);
        // A callback may deliver less than was asked: for 100 bytes it may give 60, and the loop
        // then asks for 40. got == 0 means the input has ended, and got > size is refused because
        // the subtraction below would wrap.
        while (size != 0) {
            size_t got = size;
            if (m_callback->Read(m_callback, out, &got) != 0 || got == 0 || got > size)
                return false;
            out += got;
            size -= got;
        }
        return true;
    }
    template <class T> bool value(T& out) { return read(&out, sizeof(out)); }

    // Appends count bytes to bytes (nullptr: drops them); false when they are not there.
    bool take(uint64_t count, std::vector<char>* bytes)
    {
        // For a stream this rejects an impossible count before memory is reserved for it.
        if (count > left())
            return false;
        char chunk[4096];
        std::vector<char> scratch;
        while (count != 0) {
            // Memory grows by at most 65536 bytes ahead of what has arrived, so a false length
            // from a callback costs little. A count of 150000 is taken as 65536, 65536 and 18928.
            // On failure the vector keeps its part-filled tail, so the callers drop it.
            const size_t step = static_cast<size_t>(std::min<uint64_t>(count, kChunk));
            if (bytes != nullptr) {
                const size_t at = bytes->size();
                bytes->resize(at + step);
                if (!read(bytes->data() + at, step))
                    return false;
            } else {
                // Skipped bytes pass through the small stack buffer, because a callback source has
                // no way to seek past them.
                for (size_t done = 0; done < step;) {
                    const size_t part = std::min(step - done, sizeof(chunk));
                    if (!read(chunk, part))
                        return false;
                    done += part;
                }
            }
            count -= step;
        }
        return true;
    }

private:
    const KvFileHead::ReadCallback* m_callback;
    KvStream* m_stream;
};

// Where a head is written to.
class Sink {
public:
    Sink(const KvFileHead::WriteCallback* callback, KvStream* stream)
        : m_callback(callback)
        , m_stream(stream)
    {
    }
    // The first failure sticks: later calls return it and write nothing. Writers can thus issue a
    // whole sequence and look at status() once at the end. Size 0 returns early, so a null pointer
    // is fine for an empty piece.
    int write(const void* data, size_t size)
    {
        if (m_status != 0 || size == 0)
            return m_status;
        // The callback answers with the number of bytes it took; fewer than asked for counts as a
        // failed write, with no retry.
        if (m_callback != nullptr)
            m_status = m_callback->Write(m_callback, data, size) == size ? 0 : KvStream::kWriteFailed;
        else
            m_status = m_stream->Write(data, static_cast<unsigned>(size));
        return m_status;
    }
    template <class T> int value(T value) { return write(&value, sizeof(value)); }
    int status() const { return m_status; }

private:
    const KvFileHead::WriteCallback* m_callback;
    KvStream* m_stream;
    int m_status = 0;
};

} // namespace

KvFileHead::KvFileHead() = default;

KvFileHead::~KvFileHead() = default;

void KvFileHead::SetData(
    int formatVersion, int formatRevision, ZipType zipType, bool optionFlag, const KvStringA& versionString, long hash)
{
    m_formatVersion = formatVersion;
    m_formatRevision = formatRevision;
    m_zipType = zipType;
    m_optionFlag = optionFlag;
    m_versionString = versionString;
    m_hash = hash;
}

// Fills in just the fields that depend on this object's state. The magic, byte71 and maxHandle are
// left as the caller set them, so Write has to prepare those itself.
void KvFileHead::GetHeadData(stuHeadData& head) const
{
    head.formatVersion = static_cast<int8_t>(m_formatVersion);
    head.formatRevision = static_cast<int8_t>(m_formatRevision);
    head.entityVersion = TbDb::kKvEntityFileVersion11;
    // The text and its zero go over the placeholder; a text of more than 31 bytes is cut there.
    char text[sizeof(head.version)];
    std::snprintf(text, sizeof(text), "%s.%d", m_versionString.c_str(), static_cast<int>(m_zipType));
    // Copies no more than the text and its zero, so the rest of the field is kept. Over
    // "InvalidVersion" a text of four characters leaves "idVersion" behind the zero, where Read
    // does not look.
    std::memcpy(head.version, text, std::strlen(text) + 1);
    // The bits are independent apart from the zip type, which sets at most one of the lowest two.
    // Snappy with float reals and 2D points gives 0x02 + 0x10 + 0x20 = 0x32.
    uint8_t flags = 0;
    if (m_zipType == kSnappy)
        flags |= 0x02;
    else if (m_zipType == kLzma)
        flags |= 0x01;
    if (m_optionFlag)
        flags |= 0x04;
    if (m_pStream != nullptr && m_pStream->IsFloatReals())
        flags |= 0x10;
    if (m_pStream != nullptr && m_pStream->IsPoints2d())
        flags |= 0x20;
    head.flags = flags;
    head.extraLength = static_cast<int32_t>(m_extra.size());
    // Keeps the low 32 bits. Read brings them back through int32_t, so a hash of -1 is stored as
    // 0xFFFFFFFF and returns as -1.
    head.hash = static_cast<uint32_t>(m_hash);
    head.byte88 = 0;
}

int KvFileHead::Write(TbDbExtents* extents, void* writeCallback, void* stream)
{
    // The size checks come before the first byte is written, so a head that cannot be counted in
    // its 16-bit and 32-bit fields leaves the target untouched.
    if (m_resources.size() > kMaxResources || m_extra.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        return Kcad::eInvalidInput;
    for (const KvStringA& entry : m_resources)
        if (entry.size() > std::numeric_limits<uint32_t>::max())
            return Kcad::eInvalidInput;

    stuHeadData head {};
    std::memcpy(head.magic, kMagic, sizeof(kMagic));
    std::memcpy(head.version, kPlaceholder, sizeof(kPlaceholder) - 1);
    head.formatVersion = 6;
    head.entityVersion = TbDb::kKvEntityFileVersion11;
    head.byte71 = 1;
    // Must follow the preparation above, because it writes the version text over the placeholder
    // and replaces formatVersion.
    GetHeadData(head);

    // The block is written even without extents, zeroed and with flags 0; bit 0 of flags tells
    // Read whether the six numbers mean anything.
    ExtentsBlock block {};
    block.size = kExtentsBlock;
    if (extents != nullptr) {
        block.flags = 1;
        const TbGePoint3d& low = extents->minPoint();
        const TbGePoint3d& high = extents->maxPoint();
        block.min[0] = low.x, block.min[1] = low.y, block.min[2] = low.z;
        block.max[0] = high.x, block.max[1] = high.y, block.max[2] = high.z;
    }

    KvStream* target = static_cast<KvStream*>(stream);
    // The highest handle is recorded only when the head goes to the object's own stream. With a
    // callback or a passed stream maxHandle stays 0.
    if (writeCallback == nullptr && target == nullptr) {
        target = m_pStream;
        if (m_pDatabase != nullptr && m_pDatabase->GetInteriorData() != nullptr) {
            uint64_t handle = 0;
            m_pDatabase->GetInteriorData()->GetCurrentMaxHandle(handle);
            head.maxHandle = handle;
        }
    }
    if (writeCallback == nullptr && target == nullptr)
        return Kcad::eInvalidInput;

    Sink out(static_cast<const WriteCallback*>(writeCallback), target);
    // The results of these calls are not looked at because the Sink remembers the first failure
    // and ignores what follows it.
    out.write(&head, sizeof(head));
    out.write(m_extra.data(), m_extra.size());
    out.value(static_cast<int16_t>(m_resources.size()));
    for (const KvStringA& entry : m_resources) {
        out.value(static_cast<uint32_t>(entry.size()));
        out.write(entry.data(), entry.size());
    }
    // A tag of 0 tells Read that the block has the known 80 bytes and that nothing extra follows.
    out.value(static_cast<int8_t>(0));
    out.write(&block, sizeof(block));
    return out.status();
}

// For callers that need no more than the members filled in. The extents come back as an owned
// pointer, so they are deleted here; on failure the pointer is null and the delete does nothing.
int KvFileHead::Read(KvStream* stream)
{
    int version = 0, revision = 0;
    unsigned long long maxHandle = 0;
    TbDb::TbDbKvEntityFileVersion entityVersion {};
    bool floatReals = false, points2d = false;
    TbDbExtents* extents = nullptr;
    const int status = Read(version, revision, maxHandle, entityVersion, floatReals, points2d, extents, nullptr, stream);
    delete extents;
    return status;
}

int KvFileHead::Read(int& formatVersion, int& formatRevision, unsigned long long& maxHandle,
    TbDb::TbDbKvEntityFileVersion& entityVersion, bool& floatReals, bool& points2d, TbDbExtents*& extents,
    void* readCallback, KvStream* stream)
{
    // These outputs are reset before the first possible failure. The version, revision, handle and
    // entity version outputs keep the caller's values unless the read succeeds.
    extents = nullptr;
    floatReals = false;
    points2d = false;
    // Entries are appended below, so a second Read on the same object would otherwise add to the
    // first list.
    m_resources.clear();
    if (readCallback == nullptr && stream == nullptr)
        stream = m_pStream;
    if (readCallback == nullptr && stream == nullptr)
        return kHeadUnreadable;
    Source in(static_cast<const ReadCallback*>(readCallback), stream);

    stuHeadData head {};
    if (!in.read(&head, sizeof(head)))
        return kHeadUnreadable;
    // The answer depends on the source: a stream reports a wrong magic with its own code, a
    // callback with the general read failure.
    if (std::memcmp(head.magic, kMagic, sizeof(kMagic)) != 0)
        return in.isCallback() ? KvStream::kReadFailed : kHeadMagic;

    // A negative length has to stop here, since the cast to uint64_t below would turn -1 into
    // 18446744073709551615.
    if (head.extraLength < 0)
        return KvStream::kReadFailed;
    if (head.extraLength > 0) {
        std::vector<char> extra;
        if (!in.take(static_cast<uint64_t>(head.extraLength), &extra))
            return KvStream::kReadFailed;
        // Moved in after the bytes have arrived in full, so a short read does not leave a partial
        // block in m_extra.
        m_extra = std::move(extra);
    }

    int16_t count = 0;
    if (!in.value(count) || count < 0)
        return KvStream::kReadFailed;
    for (int16_t i = 0; i < count; ++i) {
        uint32_t length = 0;
        std::vector<char> bytes;
        if (!in.value(length) || !in.take(length, &bytes))
            return KvStream::kReadFailed;
        // The text ends at its first zero byte.
        m_resources.emplace_back(std::string(bytes.data(), std::find(bytes.begin(), bytes.end(), '\0') - bytes.begin()));
    }

    int8_t tag = 0;
    ExtentsBlock block {};
    if (!in.value(tag) || tag < 0 || !in.read(&block, sizeof(block)))
        return KvStream::kReadFailed;
    // For example, a block size of 96 means 16 more bytes to skip. They must be consumed so that
    // the source stands right after the head when Read returns.
    if (tag > 0) {
        // A larger block keeps more than this reader knows: skip it, never moving backwards.
        if (block.size < kExtentsBlock || !in.take(static_cast<uint64_t>(block.size - kExtentsBlock), nullptr))
            return KvStream::kReadFailed;
    }
    // Created after the last step that can fail, so a failed Read hands out no extents. The caller
    // owns the object.
    if ((block.flags & 1) != 0) {
        extents = new TbDbExtents();
        extents->set(TbGePoint3d(block.min[0], block.min[1], block.min[2]),
            TbGePoint3d(block.max[0], block.max[1], block.max[2]));
    }

    // The scalar members are set from here on, once the whole head has been read, so a failure
    // above leaves them as they were.
    m_byte71 = head.byte71;
    m_formatVersion = formatVersion = head.formatVersion;
    m_formatRevision = formatRevision = head.formatRevision;
    entityVersion = static_cast<TbDb::TbDbKvEntityFileVersion>(head.entityVersion);
    maxHandle = head.maxHandle;
    // The Snappy bit is tested first, so flags with both low bits set, 0x03, are read as Snappy.
    m_zipType = (head.flags & 0x02) != 0 ? kSnappy : (head.flags & 0x01) != 0 ? kLzma : kNone;
    m_optionFlag = (head.flags & 0x04) != 0;
    floatReals = (head.flags & 0x10) != 0;
    points2d = (head.flags & 0x20) != 0;
    m_hash = static_cast<int32_t>(head.hash);
    // strnlen stops at the field's end, so a version text that fills the field without a zero is
    // still read within bounds.
    m_versionString = KvStringA(std::string(head.version, strnlen(head.version, sizeof(head.version))));
    return 0;
}

// ---------------------------------------------------------------------------------------------

KvFilePrvViewImageData::KvFilePrvViewImageData() = default;

KvFilePrvViewImageData::~KvFilePrvViewImageData() = default;

// Keeps the pointer and makes no copy, so the buffer must stay alive until Write1 has run.
void KvFilePrvViewImageData::SetData(void* data, int size)
{
    m_data = data;
    m_size = size;
}

int KvFilePrvViewImageData::Write1(KvStream* stream)
{
    KvStream* target = stream != nullptr ? stream : m_pStream;
    if (target == nullptr)
        return Kcad::eInvalidInput;
    // A null pointer or a size of 0 or less is stored as length 0, and the Sink then skips the
    // data. With its leading byte and 16-bit length, a 100-byte image takes 103 bytes.
    const uint16_t length = m_data != nullptr && m_size > 0 ? static_cast<uint16_t>(m_size) : 0;
    Sink out(nullptr, target);
    out.value(static_cast<uint8_t>(0));
    out.value(length);
    out.write(m_data, length);
    return out.status();
}

// A return of 0 does not promise an image: data stays null when there is none, when it is over the
// limit, when memory runs out or when the leading byte is not 0. Callers must test data, and
// release it with std::free.
int KvFilePrvViewImageData::Read1(void*& data, unsigned short& size, KvStream* stream)
{
    data = nullptr;
    size = 0;
    KvStream* source = stream != nullptr ? stream : m_pStream;
    if (source == nullptr)
        return KvStream::kReadFailed;
    Source in(nullptr, source);
    uint8_t discard = 0;
    uint16_t length = 0;
    if (!in.value(discard) || !in.value(length))
        return KvStream::kReadFailed;
    if (length == 0 || length > kMaxPreview)
        return 0;
    // Compared with what the stream still holds before allocating, so a cut-off file is reported
    // as a failure.
    if (length > in.left())
        return KvStream::kReadFailed;
    void* image = std::malloc(length);
    if (image == nullptr)
        return 0;
    if (!in.read(image, length)) {
        std::free(image);
        return KvStream::kReadFailed;
    }
    // The image is read before it is dropped, so the stream ends up behind it.
    if (discard != 0) {
        std::free(image);
        return 0;
    }
    data = image;
    size = length;
    return 0;
}

// ---------------------------------------------------------------------------------------------

namespace {

constexpr char kTrailerMagic[] = "KvWeb10End";
constexpr uint32_t kTrailerBytes = 48;
constexpr uint32_t kRecordBytes = 16;

struct Trailer {
    char magic[32];
    uint32_t count;
    uint32_t displayDataSize;
    uint8_t reserved[8];
};
static_assert(sizeof(Trailer) == kTrailerBytes, "the trailer takes 48 bytes");

struct EntityRecord {
    uint32_t size;
    uint32_t reserved;
    int64_t fileId;
};
// The reserved word places the 64-bit id at offset 8 without hidden padding, and the array of
// records can be located by multiplying by 16.
static_assert(sizeof(EntityRecord) == kRecordBytes, "an entity-info record takes 16 bytes");

// Reads the trailer at the end of the current stream; the stream's length in length. False when
// the stream is too short for one or its magic differs.
bool readTrailer(KvStream* stream, Trailer& trailer, uint64_t& length)
{
    if (stream == nullptr)
        return false;
    // The position plus the bytes left gives the length from wherever the stream stands. The test
    // that follows keeps length - kTrailerBytes from wrapping below zero.
    length = static_cast<uint64_t>(stream->GetPosition()) + stream->GetBytesLeft();
    if (length < kTrailerBytes)
        return false;
    if (stream->Seek(static_cast<long>(length - kTrailerBytes), KvFile::begin) != KvStream::kSeekDone)
        return false;
    return stream->Read(&trailer, sizeof(trailer)) == 0 && std::memcmp(trailer.magic, kTrailerMagic, sizeof(kTrailerMagic)) == 0;
}

} // namespace

KvFileEnd::KvFileEnd() = default;

KvFileEnd::~KvFileEnd() = default;

// Puts the records first and the trailer last, because a reader starts from the end and learns
// there how many records lie before it. Three entries take 3 * 16 + 48 = 96 bytes; no entries
// leave the trailer alone.
int KvFileEnd::Write()
{
    if (m_pStream == nullptr || m_pWrite == nullptr)
        return Kcad::eInvalidInput;
    Sink out(nullptr, m_pStream);
    for (const stuEntityTableData& entry : m_pWrite->GetEntityInfo()) {
        const EntityRecord record { entry.size, 0, entry.fileId };
        out.write(&record, sizeof(record));
    }
    Trailer trailer {};
    std::memcpy(trailer.magic, kTrailerMagic, sizeof(kTrailerMagic));
    trailer.count = static_cast<uint32_t>(m_pWrite->GetEntityInfo().size());
    trailer.displayDataSize = m_pWrite->getDisplayDataSize();
    out.write(&trailer, sizeof(trailer));
    return out.status();
}

int KvFileEnd::ReadDisplayDataSize()
{
    // Noted before readTrailer moves the stream to the end, and used to go back after success. On
    // a failure the stream may be left elsewhere, so the caller has to seek before reading on.
    const uint32_t position = m_pStream != nullptr ? m_pStream->GetPosition() : 0;
    Trailer trailer {};
    uint64_t length = 0;
    if (m_pRead == nullptr || !readTrailer(m_pStream, trailer, length))
        return KvStream::kReadFailed;
    m_pRead->setDisplayDataSize(trailer.displayDataSize);
    m_pStream->Seek(static_cast<long>(position), KvFile::begin);
    return 0;
}

int KvFileEnd::Read()
{
    const uint32_t position = m_pStream != nullptr ? m_pStream->GetPosition() : 0;
    Trailer trailer {};
    uint64_t length = 0;
    if (m_pRead == nullptr || !readTrailer(m_pStream, trailer, length))
        return KvStream::kReadFailed;
    // Multiplied in 64 bits: a count of 268435456 times 16 is 4294967296, which would wrap to 0 in
    // 32 bits and slip past the size test below.
    const uint64_t tableBytes = static_cast<uint64_t>(trailer.count) * kRecordBytes;
    if (tableBytes > length - kTrailerBytes)
        return KvStream::kReadFailed;
    // The table ends where the trailer begins. In a stream of 1000 bytes with three records it
    // starts at 1000 - 48 - 48 = 904.
    if (m_pStream->Seek(static_cast<long>(length - kTrailerBytes - tableBytes), KvFile::begin) != KvStream::kSeekDone)
        return KvStream::kReadFailed;
    for (uint32_t i = 0; i < trailer.count; ++i) {
        EntityRecord record {};
        if (m_pStream->Read(&record, sizeof(record)) != 0)
            return KvStream::kReadFailed;
        // Records are handed over as they are read, so a failure partway leaves the earlier ones
        // with m_pRead.
        m_pRead->AddEntityInfo(record.fileId, record.size);
    }
    m_pStream->Seek(static_cast<long>(position), KvFile::begin);
    return 0;
}
