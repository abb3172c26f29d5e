#pragma once

// Lends one zero-filled scratch block to one user at a time.
class KvTempMemoryBuffer {
public:
    KvTempMemoryBuffer() = default;
    KvTempMemoryBuffer(const KvTempMemoryBuffer&) = delete;
    KvTempMemoryBuffer& operator=(const KvTempMemoryBuffer&) = delete;
    virtual ~KvTempMemoryBuffer();

    // Replaces the block by size zero bytes; false while the block is lent out or when allocation fails.
    bool AllocBuffer(long size);
    // The block for a user needing size bytes; null while lent out, when there is no block or it is too short.
    unsigned char* GetUseRight(long size);
    // Takes the block back and zero-fills it; false when it was not lent out.
    bool FreeUseRight();

    long getBufferLength() const { return m_length; }
    bool isInUse() const { return m_inUse; }

private:
    unsigned char* m_buffer = nullptr;
    long m_length = 0;
    bool m_inUse = false;
};
