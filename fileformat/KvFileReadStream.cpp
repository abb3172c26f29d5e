/*
 * Serves reads from memory while the file itself runs ahead of the reader. Open fills the buffer,
 * Read copies out of it and calls Refill the moment it is used up, and Seek drops it and refills
 * at the new place. Between calls an empty buffer therefore means that no more bytes can be
 * delivered, which Read tests before it copies. Read and Seek both measure against the length
 * taken in Open.
 */
#include "fileformat/KvFileReadStream.h"

#include <cstring>
#include <limits>

KvFileReadStream::KvFileReadStream()
    : KvStream(false, false)
{
}

KvFileReadStream::~KvFileReadStream()
{
    Close();
}

bool KvFileReadStream::Open(const KvStringA& path)
{
    Close();
    m_buffer = std::make_unique<char[]>(kInitialCapacity);
    m_capacity = kInitialCapacity;
    m_buffered = 0;
    m_consumed = 0;
    m_position = 0;
    m_length = 0;
    auto file = std::make_unique<KvFile>();
    // 0x8000: binary, reading only.
    if (!file->Open(path.c_str(), 0x8000))
        return false;
    m_file = std::move(file);
    const long length = m_file->GetLength();
    m_length = length > 0 ? static_cast<uint64_t>(length) : 0;
    Refill();
    return true;
}

bool KvFileReadStream::Close()
{
    // The position and length keep their last values; the zero buffered count is what makes a
    // later Read fail.
    m_file.reset();
    m_buffered = 0;
    m_consumed = 0;
    return true;
}

void KvFileReadStream::Refill()
{
    m_consumed = 0;
    m_buffered = m_file != nullptr && m_buffer != nullptr ? m_file->Read(m_buffer.get(), m_capacity) : 0;
}

int KvFileReadStream::Read(void* data, unsigned int count)
{
    // Tested first, so a read of nothing succeeds even at the end of the file or with a null data
    // pointer.
    if (count == 0)
        return 0;
    if (m_buffered == 0 || count > GetBytesLeft() || data == nullptr)
        return kReadFailed;
    m_position += count;
    char* out = static_cast<char*>(data);
    const uint32_t unconsumed = m_buffered - m_consumed;
    if (count <= unconsumed) {
        std::memcpy(out, m_buffer.get() + m_consumed, count);
        m_consumed += count;
        if (m_consumed == m_buffered)
            Refill();
        return 0;
    }
    std::memcpy(out, m_buffer.get() + m_consumed, unconsumed);
    const uint32_t rest = count - unconsumed;
    // With the capacity at 10,240, a rest of 25,000 gives (2 + 1) * 10,240 = 30,720. The old
    // buffer can be dropped because its last bytes were copied to out above.
    if (rest > m_capacity) {
        // The smallest multiple of the capacity above the rest; the rest is backed by the file.
        uint64_t grown = (static_cast<uint64_t>(rest) / m_capacity + 1) * m_capacity;
        if (grown > std::numeric_limits<uint32_t>::max())
            grown = rest;
        m_buffer = std::make_unique<char[]>(grown);
        m_capacity = static_cast<uint32_t>(grown);
    }
    Refill();
    if (m_buffered < rest)
        return kReadFailed;
    std::memcpy(out + unconsumed, m_buffer.get(), rest);
    m_consumed = rest;
    if (m_consumed == m_buffered)
        Refill();
    return 0;
}

int KvFileReadStream::Write(const void*, unsigned int)
{
    return kWrongDirection;
}

int KvFileReadStream::Seek(long offset, KvFile::SeekPosition whence)
{
    int64_t target = 0;
    switch (whence) {
    case KvFile::begin:
        target = offset;
        break;
    case KvFile::current:
        if (offset == 0)
            return kSeekDone;
        // Counted from the logical position, since the file's own position is already past the
        // buffered bytes.
        target = static_cast<int64_t>(m_position) + offset;
        break;
    case KvFile::end:
        target = static_cast<int64_t>(m_length) + offset;
        break;
    default:
        return kSeekRefused;
    }
    // The upper limit is there because m_position holds 32 bits.
    if (m_file == nullptr || target < 0 || static_cast<uint64_t>(target) > m_length
        || target > std::numeric_limits<uint32_t>::max())
        return kSeekRefused;
    if (m_file->Seek(static_cast<long>(target), KvFile::begin) != target) {
        // The file is somewhere unknown: nothing more is read from it.
        m_buffered = 0;
        m_consumed = 0;
        return kSeekRefused;
    }
    m_position = static_cast<uint32_t>(target);
    Refill();
    return kSeekDone;
}

uint32_t KvFileReadStream::GetPosition()
{
    return m_position;
}

bool KvFileReadStream::IsValid()
{
    return m_file != nullptr;
}

uint64_t KvFileReadStream::GetBytesLeft() const
{
    return m_length > m_position ? m_length - m_position : 0;
}

long KvFileReadStream::GetSize() const
{
    return static_cast<long>(m_length);
}
