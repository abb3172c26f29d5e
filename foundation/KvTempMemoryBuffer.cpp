#include "foundation/KvTempMemoryBuffer.h"

#include <cstdlib>
#include <cstring>

KvTempMemoryBuffer::~KvTempMemoryBuffer()
{
    std::free(m_buffer);
}

bool KvTempMemoryBuffer::AllocBuffer(long size)
{
    if (m_inUse)
        return false;
    std::free(m_buffer);
    m_buffer = nullptr;
    m_length = 0;
    if (size <= 0)
        return false;
    m_buffer = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(size), 1));
    if (m_buffer == nullptr)
        return false;
    m_length = size;
    return true;
}

unsigned char* KvTempMemoryBuffer::GetUseRight(long size)
{
    if (m_inUse)
        return nullptr;
    if (m_buffer == nullptr)
        return nullptr;
    if (m_length < size)
        return nullptr;
    m_inUse = true;
    return m_buffer;
}

bool KvTempMemoryBuffer::FreeUseRight()
{
    if (!m_inUse || m_buffer == nullptr)
        return false;
    m_inUse = false;
    std::memset(m_buffer, 0, static_cast<size_t>(m_length));
    return true;
}
