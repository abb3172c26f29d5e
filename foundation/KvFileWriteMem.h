#pragma once

#include "foundation/KvFile.h"
#include "foundation/KvStringA.h"

#include <cstring>

// Buffered writer: collects bytes in a heap buffer and hands them to its file in whole buffers;
// the last, shorter block goes out at Close. It cannot seek. A block the file does not take whole,
// or a final flush that fails, marks the writer failed until the next Create: Close then answers
// false, so a full disk is not taken for a written file (the file tells why, see KvFile::Write).
class KvFileWriteMem {
public:
    KvFileWriteMem(bool = false, bool = false) { }
    KvFileWriteMem(const KvFileWriteMem&) = delete;
    KvFileWriteMem& operator=(const KvFileWriteMem&) = delete;
    virtual ~KvFileWriteMem();

    // Accepts the bytes (true); false when no file was created. Most writes are a few bytes that
    // fit the buffer with room to spare: they are copied here, the rest goes through WriteThrough.
    virtual bool Write(const void* data, unsigned count)
    {
        if (count != 0 && m_pFile != nullptr && m_pBuffer != nullptr && data != nullptr
            && count < static_cast<unsigned>(m_bufferSize) - m_used) {
            std::memcpy(m_pBuffer + m_used, data, count);
            m_used += count;
            m_position += count;
            return true;
        }
        return WriteThrough(data, count);
    }
    virtual long Seek(long offset, KvFile::SeekPosition origin);
    // Bytes accepted since Create.
    virtual unsigned GetPosition() const { return m_position; }
    virtual bool IsValid() const { return m_pFile != nullptr; }

    // Closes any earlier file, then creates (or truncates) the file at path.
    bool Create(const KvStringA& path);
    // Writes what is buffered and closes the file. The buffer is kept for a later Create. False
    // when the writer failed (see above).
    bool Close();
    bool IsFailed() const { return m_failed; }
    // Replaces the buffer by a fresh one of the initial size and forgets the counts.
    void* InitBuffer();

    int GetBufferSize() const { return m_bufferSize; }
    unsigned GetBufferedCount() const { return m_used; }

    // The free part of the buffer (size bytes, null and 0 without a file), for a caller that copies
    // into it itself and then hands the count it copied to Commit (at most size - 1, so that the
    // buffer never fills there: a full buffer goes to the file by Write).
    char* GetRoom(unsigned& size) const
    {
        const bool open = m_pFile != nullptr && m_pBuffer != nullptr;
        size = open ? static_cast<unsigned>(m_bufferSize) - m_used : 0;
        return open ? m_pBuffer + m_used : nullptr;
    }
    void Commit(unsigned count)
    {
        m_used += count;
        m_position += count;
    }

    static constexpr int kInitialBufferSize = 10240;

private:
    bool WriteThrough(const void* data, unsigned count);
    // Takes the answer of one write or flush of the file.
    void Take(bool written);

    KvFile* m_pFile = nullptr;
    char* m_pBuffer = nullptr;
    unsigned m_used = 0;
    unsigned m_position = 0;
    int m_bufferSize = kInitialBufferSize;
    bool m_failed = false;
};
