#pragma once

#include "fileformat/KvStream.h"
#include "foundation/KvStringA.h"

#include <memory>

// Reads a file through a buffer of 10,240 bytes (grown to a multiple of its size for one larger
// read). The file's own position stays at the end of the buffered bytes; the stream's position is
// the logical read position. Reading needs a successful Open.
//
// Lengths come from the data being read, so the stream never believes them: a read asking for more
// bytes than the file has left, or a seek outside the file, is refused before anything is
// allocated or moved.
class KvFileReadStream : public KvStream {
public:
    KvFileReadStream();
    ~KvFileReadStream() override;

    // Closes any open file, then opens path for reading with a fresh buffer and counters at 0 and
    // fills the buffer. False when the file cannot be opened: the stream then has no file.
    bool Open(const KvStringA& path);
    // Closes the file; true.
    bool Close();

    using KvStream::Read;
    // 0 when all count bytes were delivered; 360 when the buffer is empty (end of the file) or the
    // file has fewer than count bytes left (nothing is consumed then), or when the file delivers
    // fewer bytes than it announced.
    int Read(void* data, unsigned int count) override;
    // A read stream does not write: kWrongDirection (3).
    int Write(const void* data, unsigned int count) override;
    // Moves to offset from the start (whence 0), the position (1) or the end of the file (2) and
    // refills the buffer there: 1. A target outside [0, file length], or another whence, changes
    // nothing: 0. Offset 0 from the position changes nothing either, not even the buffer: 1.
    int Seek(long offset, KvFile::SeekPosition whence) override;
    uint32_t GetPosition() override;
    // Whether a file is open.
    bool IsValid() override;
    uint64_t GetBytesLeft() const override;
    // The file's length, taken when it was opened.
    long GetSize() const;

    unsigned GetCapacity() const { return m_capacity; }

private:
    // Reads up to the capacity from the file's position into the buffer; nothing consumed.
    void Refill();

    std::unique_ptr<KvFile> m_file;
    std::unique_ptr<char[]> m_buffer;
    uint32_t m_buffered = 0;
    uint32_t m_consumed = 0;
    uint32_t m_position = 0;
    uint32_t m_capacity = kInitialCapacity;
    uint64_t m_length = 0;

    static constexpr uint32_t kInitialCapacity = 10240;
};
