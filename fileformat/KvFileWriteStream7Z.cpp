#include "fileformat/KvFileWriteStream7Z.h"

#include "foundation/KvLossTally.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace {

constexpr unsigned kBufferSize = 65536;
// The pieces that may wait for the encoder; the writer waits beyond them.
constexpr size_t kQueued = 4;
// The encoder's result for output that was not taken.
constexpr int kWriteError = 9;
constexpr uint32_t kMaxPosition = std::numeric_limits<uint32_t>::max();

} // namespace

KvFileWriteStream7Z::KvFileWriteStream7Z(bool floatReals, bool points2d)
    : KvStream(floatReals, points2d)
{
    // The encoder thread hands buffers back without allocating: it then needs no heap of its own.
    m_free.reserve(kQueued + 1);
}

KvFileWriteStream7Z::~KvFileWriteStream7Z()
{
    StopThread();
}

int KvFileWriteStream7Z::Create(
    const KvStringA& path, int compression, KvFileProgress* progress, KvFileHead* head, KvFilePrvViewImageData* preview)
{
    StopThread();
    m_running = false;
    m_fed = 0;
    SetRoom(nullptr, nullptr);
    ClearFailure();
    if (m_current.bytes == nullptr)
        m_current = FreeBuffer();
    m_current.count = 0;
    {
        std::lock_guard lock(m_mutex);
        m_encoderFailed = false;
    }
    const int result = m_encoder.Begin(path, compression, progress, head, preview);
    m_running = result == 0;
    if (m_running) {
        OpenRoom();
    } else {
        Fail();
    }
    return result;
}

int KvFileWriteStream7Z::Close()
{
    if (!m_running)
        return IsFailed() ? kWriteError : 0;
    m_running = false;
    // A stream that never filled a buffer is compressed here at once: a thread would only add its
    // start and its own heap to a small drawing.
    const bool fed = IsFailed() || (m_thread.joinable() ? FeedBuffered() : CompressBuffered());
    SetRoom(nullptr, nullptr);
    StopThread();
    const int result = m_encoder.End();
    if (result != 0)
        return result;
    return fed && !IsFailed() ? 0 : kWriteError;
}

unsigned KvFileWriteStream7Z::Buffered() const
{
    return GetRoom() != nullptr ? static_cast<unsigned>(GetRoom() - m_current.bytes.get()) : 0;
}

unsigned char* KvFileWriteStream7Z::RoomEnd() const
{
    // The room never reaches past the last position a stream can address.
    return m_current.bytes.get() + std::min<uint32_t>(kBufferSize, kMaxPosition - m_fed);
}

void KvFileWriteStream7Z::OpenRoom()
{
    SetRoom(m_current.bytes.get(), RoomEnd());
}

bool KvFileWriteStream7Z::FeedBuffered()
{
    const unsigned count = Buffered();
    if (count == 0)
        return true;
    m_fed += count;
    m_current.count = count;
    const bool handed = Hand(std::exchange(m_current, FreeBuffer()));
    OpenRoom();
    return handed;
}

bool KvFileWriteStream7Z::CompressBuffered()
{
    const unsigned count = Buffered();
    if (count == 0)
        return true;
    m_fed += count;
    return m_encoder.Feed(m_current.bytes.get(), count) == 0;
}

bool KvFileWriteStream7Z::Hand(Piece piece)
{
    if (!m_thread.joinable())
        StartThread();
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_queue.size() < kQueued || m_encoderFailed; });
        if (m_encoderFailed)
            return false;
        m_queue.push_back(std::move(piece));
    }
    m_changed.notify_all();
    KvFile7Z::ReportFed(m_fed);
    return true;
}

KvFileWriteStream7Z::Piece KvFileWriteStream7Z::FreeBuffer()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_free.empty()) {
            Piece piece = std::move(m_free.back());
            m_free.pop_back();
            return piece;
        }
    }
    // Left unset: a small drawing touches only the pages it fills.
    Piece piece;
    piece.bytes = std::make_unique_for_overwrite<unsigned char[]>(kBufferSize);
    piece.capacity = kBufferSize;
    return piece;
}

void KvFileWriteStream7Z::StartThread()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = false;
        m_encoderFailed = false;
    }
    // A failure of the encoder's writes counts in the operation that saves.
    KvLossTally::State* tally = KvLossTally::Current();
    m_thread = std::thread([this, tally] {
        KvLossTally::Share share(tally);
        EncodeQueued();
    });
}

void KvFileWriteStream7Z::StopThread()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void KvFileWriteStream7Z::EncodeQueued()
{
    // The encoder is set up while the first piece is written; a failure answers at the first piece.
    m_encoder.Prepare();
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_queue.empty() || m_stopping; });
        if (m_queue.empty())
            return;
        Piece piece = std::move(m_queue.front());
        m_queue.pop_front();
        const bool failed = m_encoderFailed;
        lock.unlock();
        // After a failure the rest is dropped, so that the writer never waits for it; the encoder
        // keeps its first failure for End.
        const bool compressed = failed || m_encoder.Compress(piece.bytes.get(), piece.count) == 0;
        lock.lock();
        m_encoderFailed = m_encoderFailed || !compressed;
        if (piece.capacity == kBufferSize && m_free.size() < kQueued + 1)
            m_free.push_back(std::move(piece));
        m_changed.notify_all();
    }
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
    unsigned char* buffer = m_current.bytes.get();
    if (count < kBufferSize - used) {
        std::memcpy(buffer + used, data, count);
        SetRoom(buffer + used + count, RoomEnd());
        return 0;
    }
    // Fill the buffer and hand it over; a rest as long as the buffer goes to the encoder as it is.
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    const unsigned head = kBufferSize - used;
    std::memcpy(buffer + used, bytes, head);
    SetRoom(buffer + kBufferSize, buffer + kBufferSize);
    if (!FeedBuffered())
        return Fail();
    const unsigned rest = count - head;
    if (rest >= kBufferSize) {
        Piece piece;
        piece.bytes = std::make_unique_for_overwrite<unsigned char[]>(rest);
        std::memcpy(piece.bytes.get(), bytes + head, rest);
        piece.count = rest;
        piece.capacity = rest;
        m_fed += rest;
        OpenRoom();
        return Hand(std::move(piece)) ? 0 : Fail();
    }
    return Write(bytes + head, rest);
}

int KvFileWriteStream7Z::Read(void*, unsigned int)
{
    return kWrongDirection;
}

int KvFileWriteStream7Z::Seek(long, KvFile::SeekPosition)
{
    return kSeekRefused;
}

uint32_t KvFileWriteStream7Z::GetPosition()
{
    return m_fed + Buffered();
}

bool KvFileWriteStream7Z::IsValid()
{
    return m_running;
}
