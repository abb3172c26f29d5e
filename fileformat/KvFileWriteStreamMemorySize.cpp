/*
 * Measures a stream by adding up the sizes of its writes; the data is neither read nor kept, so a
 * null pointer is accepted.
 */
#include "fileformat/KvFileWriteStreamMemorySize.h"

#include <limits>

KvFileWriteStreamMemorySize::KvFileWriteStreamMemorySize(bool floatReals, bool points2d)
    : KvStream(floatReals, points2d)
{
}

KvFileWriteStreamMemorySize::~KvFileWriteStreamMemorySize() = default;

int KvFileWriteStreamMemorySize::Write(const void*, unsigned int count)
{
    if (IsFailed())
        return kWriteFailed;
    // Testing the remaining range keeps the sum from wrapping: at position 4294967290, 5 bytes
    // still fit and 6 fail.
    if (count > std::numeric_limits<uint32_t>::max() - m_position)
        return Fail();
    m_position += count;
    return 0;
}

int KvFileWriteStreamMemorySize::Read(void*, unsigned int)
{
    return kWrongDirection;
}

int KvFileWriteStreamMemorySize::Seek(long, KvFile::SeekPosition)
{
    return kSeekRefused;
}

uint32_t KvFileWriteStreamMemorySize::GetPosition()
{
    return m_position;
}

bool KvFileWriteStreamMemorySize::IsValid()
{
    return true;
}
