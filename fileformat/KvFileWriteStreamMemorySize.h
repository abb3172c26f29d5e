#pragma once

#include "fileformat/KvStream.h"

// Counts the bytes written to it and stores nothing: measures a block before it is assembled.
class KvFileWriteStreamMemorySize : public KvStream {
public:
    KvFileWriteStreamMemorySize(bool floatReals, bool points2d);
    ~KvFileWriteStreamMemorySize() override;

    // Adds count to the position: 0; 3259 once the count would pass 4 GiB - 1.
    int Write(const void* data, unsigned int count) override;
    using KvStream::Read;
    // A write stream does not read: kWrongDirection (3).
    int Read(void* data, unsigned int count) override;
    // A write stream does not seek: 0.
    int Seek(long offset, KvFile::SeekPosition whence) override;
    // The bytes counted.
    uint32_t GetPosition() override;
    // True.
    bool IsValid() override;

private:
    uint32_t m_position = 0;
};
