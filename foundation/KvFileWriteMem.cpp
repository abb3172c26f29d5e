#include "foundation/KvFileWriteMem.h"

#include <cstdlib>
#include <cstring>

KvFileWriteMem::~KvFileWriteMem()
{
    Close();
    std::free(m_pBuffer);
    m_pBuffer = nullptr;
}

void* KvFileWriteMem::InitBuffer()
{
    std::free(m_pBuffer);
    m_used = 0;
    m_position = 0;
    m_bufferSize = kInitialBufferSize;
    m_pBuffer = static_cast<char*>(std::malloc(static_cast<size_t>(m_bufferSize)));
    return m_pBuffer;
}

bool KvFileWriteMem::Create(const KvStringA& path)
{
    Close();
    KvFile* file = new KvFile;
    // 0x9000: binary, created or truncated, read and write ("w+b").
    if (!file->Open(path.c_str(), 0x9000)) {
        delete file;
        return false;
    }
    if (InitBuffer() == nullptr) {
        delete file;
        return false;
    }
    m_pFile = file;
    m_failed = false;
    return true;
}

void KvFileWriteMem::Take(bool written)
{
    // The file tells its first failure itself (KvFile::Write).
    m_failed |= !written;
}

bool KvFileWriteMem::WriteThrough(const void* data, unsigned count)
{
    if (count == 0) {
        return true;
    }
    if (m_pFile == nullptr || m_pBuffer == nullptr || data == nullptr) {
        return false;
    }
    const char* bytes = static_cast<const char*>(data);
    m_position += count;
    const unsigned size = static_cast<unsigned>(m_bufferSize);
    const unsigned free = size - m_used;
    if (count <= free) {
        std::memcpy(m_pBuffer + m_used, bytes, count);
        m_used += count;
        if (m_used == size) {
            Take(m_pFile->Write(m_pBuffer, size));
            m_used = 0;
        }
        return true;
    }
    std::memcpy(m_pBuffer + m_used, bytes, free);
    Take(m_pFile->Write(m_pBuffer, size));
    m_used = 0;
    const unsigned rest = count - free;
    if (rest > size) {
        // Grow to the next multiple of the buffer size that holds the rest; nothing needs keeping.
        const unsigned long grown = (static_cast<unsigned long>(rest) / size + 1) * size;
        char* bigger = grown <= 0x7FFFFFFFul ? static_cast<char*>(std::malloc(grown)) : nullptr;
        if (bigger == nullptr) {
            // Without a bigger buffer the rest goes straight to the file.
            Take(m_pFile->Write(bytes + free, rest));
            return true;
        }
        std::free(m_pBuffer);
        m_pBuffer = bigger;
        m_bufferSize = static_cast<int>(grown);
    }
    std::memcpy(m_pBuffer, bytes + free, rest);
    m_used = rest;
    return true;
}

long KvFileWriteMem::Seek(long, KvFile::SeekPosition)
{
    return 0;
}

bool KvFileWriteMem::Close()
{
    if (m_pFile == nullptr) {
        return !m_failed;
    }
    if (m_pBuffer != nullptr && m_used != 0) {
        Take(m_pFile->Write(m_pBuffer, m_used));
    }
    m_used = 0;
    Take(m_pFile->Flush());
    m_pFile->Close();
    delete m_pFile;
    m_pFile = nullptr;
    return !m_failed;
}
