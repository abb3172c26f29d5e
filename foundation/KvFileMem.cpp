#include "foundation/KvFileMem.h"

#include <cstdlib>
#include <cstring>

KvFileMem::~KvFileMem()
{
    KvFileMem::Close();
}

void KvFileMem::Close()
{
    KvFile::Close();
    std::free(m_pData);
    m_pData = nullptr;
    m_length = 0;
    m_position = 0;
}

long KvFileMem::Seek(long offset, unsigned origin)
{
    int64_t position = m_position;
    switch (origin) {
    case begin:
        position = offset;
        break;
    case current:
        position = m_position + offset;
        break;
    case end:
        position = m_length - offset;
        break;
    default:
        break;
    }
    if (position < 0) {
        position = 0;
    } else if (position > m_length) {
        position = m_length;
    }
    m_position = position;
    return static_cast<long>(m_position);
}

unsigned KvFileMem::Read(void* buffer, unsigned count)
{
    if (count == 0 || buffer == nullptr || m_pData == nullptr) {
        return 0;
    }
    const int64_t left = m_length - m_position;
    const unsigned n = left < static_cast<int64_t>(count) ? static_cast<unsigned>(left) : count;
    if (n == 0) {
        return 0;
    }
    std::memcpy(buffer, m_pData + m_position, n);
    m_position += n;
    return n;
}

bool KvFileMem::Write(const void*, unsigned)
{
    return false;
}

bool KvFileMem::Open(const char* path, unsigned)
{
    Close();
    if (path == nullptr) {
        return false;
    }
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        size = std::ftell(file);
    }
    if (size <= 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return false;
    }
    char* block = static_cast<char*>(std::malloc(static_cast<size_t>(size)));
    if (block == nullptr) {
        std::fclose(file);
        return false;
    }
    const size_t got = std::fread(block, 1, static_cast<size_t>(size), file);
    std::fclose(file);
    if (got == 0) {
        std::free(block);
        return false;
    }
    m_pData = block;
    m_length = static_cast<int64_t>(got);
    m_position = 0;
    return true;
}

bool KvFileMem::InitData(const char* data, size_t length)
{
    Close();
    if (data == nullptr || length == 0) {
        return false;
    }
    char* block = static_cast<char*>(std::malloc(length));
    if (block == nullptr) {
        return false;
    }
    std::memcpy(block, data, length);
    m_pData = block;
    m_length = static_cast<int64_t>(length);
    m_position = 0;
    return true;
}

long KvFileMem::GetLength() const
{
    return static_cast<long>(m_length);
}

long KvFileMem::GetPosition() const
{
    return static_cast<long>(m_position);
}

bool KvFileMem::IsEmpty() const
{
    return m_length == 0;
}
