#include "fileformat/KvFileWriteStream7Z.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr unsigned kBufferSize = 65536;
// The encoder's result for output that was not taken.
constexpr int kWriteError = 9;
constexpr uint32_t kMaxPosition = std::numeric_limits<uint32_t>::max();

} // namespace

KvFileWriteStream7Z::KvFileWriteStream7Z(bool floatReals, bool points2d)
    : KvStream(floatReals, points2d)
{
}

KvFileWriteStream7Z::~KvFileWriteStream7Z() = default;

int KvFileWriteStream7Z::Create(
    const KvStringA& path, int compression, KvFileProgress* progress, KvFileHead* head, KvFilePrvViewImageData* preview)
{
    m_running = false;
    m_fed = 0;
    SetRoom(nullptr, nullptr);
    ClearFailure();
    if (m_buffer == nullptr)
        m_buffer = std::make_unique<unsigned char[]>(kBufferSize);
    const int result = m_encoder.Begin(path, compression, progress, head, preview);
    m_running = result == 0;
    if (m_running)
        OpenRoom();
    else
        Fail();
    return result;
}

int KvFileWriteStream7Z::Close()
{
    if (!m_running)
        return IsFailed() ? kWriteError : 0;
    m_running = false;
    const bool fed = IsFailed() || FeedBuffered();
    SetRoom(nullptr, nullptr);
    const int result = m_encoder.End();
    if (result != 0)
        return result;
    return fed && !IsFailed() ? 0 : kWriteError;
}

unsigned KvFileWriteStream7Z::Buffered() const
{
    return GetRoom() != nullptr ? static_cast<unsigned>(GetRoom() - m_buffer.get()) : 0;
}

unsigned char* KvFileWriteStream7Z::RoomEnd() const
{
    // The room never reaches past the last position a stream can address.
    return m_buffer.get() + std::min<uint32_t>(kBufferSize, kMaxPosition - m_fed);
}

void KvFileWriteStream7Z::OpenRoom()
{
    SetRoom(m_buffer.get(), RoomEnd());
}

bool KvFileWriteStream7Z::FeedBuffered()
{
    const unsigned count = Buffered();
    if (count == 0)
        return true;
    m_fed += count;
    OpenRoom();
    return m_encoder.Feed(m_buffer.get(), count) == 0;
}

int KvFileWriteStream7Z::Write(const void* data, unsigned int count)
{
    if (IsFailed() || !m_running)
        return IsFailed() ? kWriteFailed : Fail();
    if (count == 0)
        return 0;
    // Positions are 32-bit: the bytes after 4 GiB - 1 could not be addressed.
    if (count > kMaxPosition - GetPosition() || data == nullptr)
        return Fail();
    const unsigned used = Buffered();
    if (count < kBufferSize - used) {
        std::memcpy(m_buffer.get() + used, data, count);
        SetRoom(m_buffer.get() + used + count, RoomEnd());
        return 0;
    }
    // Fill the buffer and hand it over; a rest as long as the buffer goes to the encoder as it is.
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    const unsigned head = kBufferSize - used;
    std::memcpy(m_buffer.get() + used, bytes, head);
    SetRoom(m_buffer.get() + kBufferSize, m_buffer.get() + kBufferSize);
    if (!FeedBuffered())
        return Fail();
    const unsigned rest = count - head;
    if (rest >= kBufferSize) {
        m_fed += rest;
        return m_encoder.Feed(bytes + head, rest) == 0 ? 0 : Fail();
    }
    return Write(bytes + head, rest);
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
    return m_fed + Buffered();
}

bool KvFileWriteStream7Z::IsValid()
{
    return m_running;
}
