/*
 * Bytes reach the file by two paths: Put copies into the open room, and Write hands blocks to the
 * writer. Room bytes stay uncounted until Settle commits them, so Write and Close settle first,
 * and GetPosition adds what is unsettled. Write then opens the room afresh behind its block.
 */
#include "fileformat/KvFileWriteStream.h"

#include <algorithm>
#include <limits>

KvFileWriteStream::KvFileWriteStream(bool floatReals, bool points2d)
    : KvStream(floatReals, points2d)
{
}

KvFileWriteStream::~KvFileWriteStream()
{
    Close();
}

unsigned KvFileWriteStream::Unsettled() const
{
    return GetRoom() != nullptr ? static_cast<unsigned>(GetRoom() - m_roomStart) : 0;
}

void KvFileWriteStream::Settle()
{
    const unsigned count = Unsettled();
    if (count == 0)
        return;
    m_writer.Commit(count);
    m_position += count;
    // Moving the start makes a repeated Settle count 0: with 8 bytes put at position 100, the
    // first call gives 108 and the next adds nothing.
    m_roomStart = GetRoom();
}

void KvFileWriteStream::OpenRoom()
{
    unsigned size = 0;
    auto* room = reinterpret_cast<unsigned char*>(m_writer.GetRoom(size));
    size = std::min(size, std::numeric_limits<uint32_t>::max() - m_position);
    if (room == nullptr || IsFailed())
        room = nullptr, size = 0;
    m_roomStart = room;
    SetRoom(room, room + size);
}

bool KvFileWriteStream::Create(const KvStringA& path)
{
    Close();
    if (!m_writer.Create(path))
        return false;
    m_position = 0;
    // Must precede OpenRoom, which gives a failed stream no room.
    ClearFailure();
    OpenRoom();
    return true;
}

bool KvFileWriteStream::Close()
{
    // Must run before the room is dropped: without a room Unsettled gives 0 and the last bytes
    // would go uncommitted.
    Settle();
    SetRoom(nullptr, nullptr);
    m_roomStart = nullptr;
    if (!m_writer.Close())
        Fail();
    return !IsFailed();
}

int KvFileWriteStream::Write(const void* data, unsigned int count)
{
    if (IsFailed())
        return kWriteFailed;
    if (count == 0)
        return 0;
    Settle();
    // Positions are 32-bit: the bytes after 4 GiB - 1 could not be addressed.
    if (count > std::numeric_limits<uint32_t>::max() - m_position || data == nullptr)
        return Fail();
    if (!m_writer.Write(data, count) || m_writer.IsFailed())
        return Fail();
    m_position += count;
    OpenRoom();
    return 0;
}

int KvFileWriteStream::Read(void*, unsigned int)
{
    return kWrongDirection;
}

int KvFileWriteStream::Seek(long, KvFile::SeekPosition)
{
    return kSeekRefused;
}

uint32_t KvFileWriteStream::GetPosition()
{
    return m_position + Unsettled();
}

bool KvFileWriteStream::IsValid()
{
    return m_writer.IsValid();
}
