#include "fileformat/KvFileWriteStream7Z.h"

#include <cstring>
#include <limits>

namespace {

constexpr unsigned kBufferSize = 65536;
// The encoder's result for output that was not taken.
constexpr int kWriteError = 9;

} // namespace

KvFileWriteStream7Z::KvFileWriteStream7Z(bool floatReals, bool points2d)
    : KvStream(floatReals, points2d)
{
}

KvFileWriteStream7Z::~KvFileWriteStream7Z() = default;

int KvFileWriteStream7Z::Create(const KvStringA& path, int compression, KvFileProgress* progress, KvFileHead* head,
    KvFilePrvViewImageData* preview)
{
    m_running = false;
    m_used = 0;
    m_position = 0;
    ClearFailure();
    if (m_buffer == nullptr)
        m_buffer = std::make_unique<unsigned char[]>(kBufferSize);
    const int result = m_encoder.Begin(path, compression, progress, head, preview);
    m_running = result == 0;
    if (!m_running)
        Fail();
    return result;
}

int KvFileWriteStream7Z::Close()
{
    if (!m_running)
        return IsFailed() ? kWriteError : 0;
    m_running = false;
    const bool fed = IsFailed() || FeedBuffered();
    const int result = m_encoder.End();
    if (result != 0)
        return result;
    return fed && !IsFailed() ? 0 : kWriteError;
}

bool KvFileWriteStream7Z::FeedBuffered()
{
    const unsigned count = m_used;
    m_used = 0;
    return count == 0 || m_encoder.Feed(m_buffer.get(), count) == 0;
}

int KvFileWriteStream7Z::Write(const void* data, unsigned int count)
{
    if (IsFailed() || !m_running)
        return IsFailed() ? kWriteFailed : Fail();
    if (count == 0)
        return 0;
    // Positions are 32-bit: the bytes after 4 GiB - 1 could not be addressed.
    if (count > std::numeric_limits<uint32_t>::max() - m_position || data == nullptr)
        return Fail();
    m_position += count;
    if (count < kBufferSize - m_used) {
        std::memcpy(m_buffer.get() + m_used, data, count);
        m_used += count;
        return 0;
    }
    // Fill the buffer and hand it over; a rest as long as the buffer goes to the encoder as it is.
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    const unsigned head = kBufferSize - m_used;
    std::memcpy(m_buffer.get() + m_used, bytes, head);
    m_used = kBufferSize;
    if (!FeedBuffered())
        return Fail();
    const unsigned rest = count - head;
    if (rest >= kBufferSize)
        return m_encoder.Feed(bytes + head, rest) == 0 ? 0 : Fail();
    std::memcpy(m_buffer.get(), bytes + head, rest);
    m_used = rest;
    return 0;
}

int KvFileWriteStream7Z::Read(void*, unsigned int)
{
    return 3;
}

int KvFileWriteStream7Z::Seek(long, KvFile::SeekPosition)
{
    return 0;
}

uint32_t KvFileWriteStream7Z::GetPosition()
{
    return m_position;
}

bool KvFileWriteStream7Z::IsValid()
{
    return m_running;
}
