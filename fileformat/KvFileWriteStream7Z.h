#pragma once

#include "fileformat/KvFile7Z.h"
#include "fileformat/KvStream.h"
#include "foundation/KvStringA.h"

#include <memory>

class KvFileHead;
class KvFileProgress;
class KvFilePrvViewImageData;

// Writes a stream straight into the LZMA form of a web drawing file (see KvFile7Z): the bytes are
// gathered in a buffer of 64 KiB (its free part is the room Put copies into), and each full buffer
// (or a write at least that long, as it is) goes to the encoder; neither the stream nor a copy of
// it is held whole, nor written anywhere else first. Writing needs a successful Create.
class KvFileWriteStream7Z : public KvStream {
public:
    KvFileWriteStream7Z(bool floatReals, bool points2d);
    ~KvFileWriteStream7Z() override;

    // Creates path with the outer head and preview blocks in front of the payload and starts the
    // encoder with the settings of compression: 0 or the encoder's result (KvFile7Z).
    int Create(const KvStringA& path, int compression, KvFileProgress* progress, KvFileHead* head,
        KvFilePrvViewImageData* preview);
    // Compresses what is buffered, ends the payload and closes the file: 0, the encoder's result
    // of its first failure, or 9 when a write to the stream was refused.
    int Close();

    // 0, or 3259 when the stream has failed: no encode running, an encoder failure, or a position
    // beyond 4 GiB - 1.
    int Write(const void* data, unsigned int count) override;
    using KvStream::Read;
    // A write stream does not read: 3.
    int Read(void* data, unsigned int count) override;
    // A write stream does not seek: 0.
    int Seek(long offset, KvFile::SeekPosition whence) override;
    // Bytes written since the last successful Create.
    uint32_t GetPosition() override;
    // Whether an encode is running.
    bool IsValid() override;

private:
    // The bytes in the buffer, not yet fed.
    unsigned Buffered() const;
    // Where the room ends: the buffer's end, or the last position a stream can address.
    unsigned char* RoomEnd() const;
    // Opens the whole buffer as room.
    void OpenRoom();
    // Hands the buffered bytes to the encoder and opens the buffer again: false when it failed.
    bool FeedBuffered();

    KvFile7Z m_encoder;
    std::unique_ptr<unsigned char[]> m_buffer;
    // The bytes handed to the encoder.
    uint32_t m_fed = 0;
    bool m_running = false;
};
