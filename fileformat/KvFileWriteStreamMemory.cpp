/*
 * Appends blocks to one zero-filled allocation, which InitBuffer must provide before the first
 * non-empty Write. A refused write leaves the position unchanged, and later writes fail too until
 * InitBuffer clears the failure.
 */
#include "fileformat/KvFileWriteStreamMemory.h"

#include <cstring>

KvFileWriteStreamMemory::KvFileWriteStreamMemory(bool floatReals, bool points2d)
    : KvStream(floatReals, points2d)
{
}

KvFileWriteStreamMemory::~KvFileWriteStreamMemory() = default;

void KvFileWriteStreamMemory::InitBuffer(unsigned int size)
{
    // Frees the previous block, so a pointer taken from GetBuffer earlier becomes invalid.
    m_buffer = std::make_unique<char[]>(size);
    m_position = 0;
    m_capacity = size;
    ClearFailure();
}

int KvFileWriteStreamMemory::Write(const void* data, unsigned int count)
{
    if (IsFailed())
        return kWriteFailed;
    if (count == 0)
        return 0;
    // Comparing with the space left avoids overflow: at position 8 of 10, a count of 3 exceeds 2.
    if (m_buffer == nullptr || data == nullptr || count > m_capacity - m_position)
        return Fail();
    std::memcpy(m_buffer.get() + m_position, data, count);
    m_position += count;
    return 0;
}

int KvFileWriteStreamMemory::Read(void*, unsigned int)
{
    return kWrongDirection;
}

int KvFileWriteStreamMemory::Seek(long, KvFile::SeekPosition)
{
    return kSeekRefused;
}

uint32_t KvFileWriteStreamMemory::GetPosition()
{
    return m_position;
}

bool KvFileWriteStreamMemory::IsValid()
{
    return m_buffer != nullptr;
}
