#include "fileformat/KvStream.h"

#include <bit>
#include <cstring>

// Numbers are stored little-endian by copying their bytes; the engine runs on little-endian hosts.
static_assert(std::endian::native == std::endian::little, "web files are written in host byte order");

KvStream::KvStream(bool floatReals, bool points2d)
{
    Init(floatReals, points2d);
}

KvStream::~KvStream() = default;

void KvStream::Init(bool floatReals, bool points2d)
{
    m_floatReals = floatReals;
    m_points2d = points2d;
    m_idReader = &KvStream::ReadObjectIdFor64;
    m_idWriter = &KvStream::WriteObjectIdFor64;
}

uint64_t KvStream::GetBytesLeft() const
{
    return 0;
}

int KvStream::Fail()
{
    SetRoom(nullptr, nullptr);
    m_failed = true;
    return kWriteFailed;
}

const char* KvStream::ShareText(const std::string& text)
{
    static char buffer[kMaxStringBytes + 1];
    const size_t length = text.size() < kMaxStringBytes ? text.size() : kMaxStringBytes;
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return buffer;
}

int KvStream::ReadStringBytes(std::string& text, bool* countMissing)
{
    int16_t count = 0;
    const bool missing = Read(&count, sizeof(count)) != 0;
    if (countMissing != nullptr)
        *countMissing = missing;
    if (missing) {
        text.clear();
        return 0;
    }
    if (count < 0 || static_cast<uint64_t>(count) > GetBytesLeft())
        return kReadFailed;
    std::string bytes(static_cast<size_t>(count), '\0');
    if (count > 0 && Read(bytes.data(), static_cast<unsigned>(count)) != 0)
        return kReadFailed;
    text.swap(bytes);
    return 0;
}

int KvStream::Read(const char*& text)
{
    std::string read;
    const int result = ReadStringBytes(read);
    text = ShareText(result == 0 ? read : std::string());
    return result;
}

int KvStream::WriteObjectIdFor64(KvStream* stream, long long id)
{
    const int64_t value = id;
    return stream->Put(&value, sizeof(value));
}

int KvStream::ReadObjectIdFor64(KvStream* stream, long long* id)
{
    int64_t value = 0;
    if (stream->Read(&value, sizeof(value)) != 0)
        return kReadFailed;
    *id = value;
    return 0;
}
