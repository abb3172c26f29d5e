#pragma once

#include "fileformat/KvStream.h"

#include <memory>

// Writes a stream into a memory block of a size fixed beforehand (InitBuffer). A write that does
// not fit whole into the room left is refused: nothing of it is stored and the stream has failed.
class KvFileWriteStreamMemory : public KvStream {
public:
    KvFileWriteStreamMemory(bool floatReals, bool points2d);
    ~KvFileWriteStreamMemory() override;

    // A fresh block of size bytes, position 0; an earlier failure is forgotten.
    void InitBuffer(unsigned int size);
    // The bytes stored so far (null before InitBuffer).
    const char* GetBuffer() const { return m_buffer.get(); }

    // 0; 3259 when the stream has failed or the block does not fit (count 0 stores nothing: 0).
    int Write(const void* data, unsigned int count) override;
    using KvStream::Read;
    // A write stream does not read: kWrongDirection (3).
    int Read(void* data, unsigned int count) override;
    // A write stream does not seek: 0.
    int Seek(long offset, KvFile::SeekPosition whence) override;
    // Bytes stored.
    uint32_t GetPosition() override;
    // Whether a block exists.
    bool IsValid() override;

private:
    std::unique_ptr<char[]> m_buffer;
    uint32_t m_position = 0;
    uint32_t m_capacity = 10240;
};
