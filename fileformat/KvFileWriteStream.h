#pragma once

#include "fileformat/KvStream.h"
#include "foundation/KvFileWriteMem.h"
#include "foundation/KvStringA.h"

// Writes a stream into a file through a buffer of 10,240 bytes: the file receives whole buffers
// while writing and the rest at Close; one write larger than the buffer grows it to a multiple of
// its size instead of being split. The buffer's free part is the room Put copies into. Writing
// needs a successful Create.
class KvFileWriteStream : public KvStream {
public:
    KvFileWriteStream(bool floatReals, bool points2d);
    ~KvFileWriteStream() override;

    // Closes any open file, then creates (or truncates) path; a new buffer and counters at 0. False
    // when the file cannot be created: the stream then has no file.
    bool Create(const KvStringA& path);
    // Writes what is buffered and closes the file; the position stays. True also without a file;
    // false when the stream failed.
    bool Close();

    // 0, or 3259 when the stream has failed: no file, a block the file did not take, or a position
    // beyond 4 GiB - 1.
    int Write(const void* data, unsigned int count) override;
    using KvStream::Read;
    // A write stream does not read: kWrongDirection (3).
    int Read(void* data, unsigned int count) override;
    // A write stream does not seek: 0.
    int Seek(long offset, KvFile::SeekPosition whence) override;
    // Bytes written since the last successful Create.
    uint32_t GetPosition() override;
    // Whether a file is open.
    bool IsValid() override;

    unsigned GetBufferedCount() const { return m_writer.GetBufferedCount() + Unsettled(); }
    unsigned GetCapacity() const { return static_cast<unsigned>(m_writer.GetBufferSize()); }

private:
    // The bytes Put left in the room since it was last settled.
    unsigned Unsettled() const;
    // Takes the bytes Put left in the room into the writer's and the stream's counts.
    void Settle();
    // Opens the writer's free buffer as room, short of the last position a stream can address.
    void OpenRoom();

    KvFileWriteMem m_writer;
    uint32_t m_position = 0;
    // Where the room began when it was last opened or settled.
    unsigned char* m_roomStart = nullptr;
};
