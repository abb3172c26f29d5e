#pragma once

#include "fileformat/KvFile7Z.h"
#include "fileformat/KvStream.h"
#include "foundation/KvStringA.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class KvFileHead;
class KvFileProgress;
class KvFilePrvViewImageData;

// Writes a stream straight into the LZMA form of a web drawing file (see KvFile7Z): the bytes are
// gathered in buffers of 64 KiB (the free part of the current one is the room Put copies into), and
// each full buffer (or a write at least that long, copied as it is) goes to the encoder, which runs
// on a thread of its own, started with the first full buffer, while the stream is written (a
// stream shorter than one buffer is compressed when it is closed): at most four pieces wait for it, so the
// writer waits when the encoder falls behind. The encoder takes the pieces in the order they were
// written and in the same cuts as a stream without the thread, so the file's bytes do not depend on
// it. Neither the stream nor a copy of it is held whole, nor written anywhere else first. Writing
// needs a successful Create; Close, a new Create and the destructor wait for the encoder thread.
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

    // 0, or 3259 when the stream has failed: no encode running, an encoder failure (seen when the
    // next piece is handed over), or a position beyond 4 GiB - 1.
    int Write(const void* data, unsigned int count) override;
    using KvStream::Read;
    // A write stream does not read: kWrongDirection (3).
    int Read(void* data, unsigned int count) override;
    // A write stream does not seek: 0.
    int Seek(long offset, KvFile::SeekPosition whence) override;
    // Bytes written since the last successful Create.
    uint32_t GetPosition() override;
    // Whether an encode is running.
    bool IsValid() override;

private:
    // A piece of the stream on its way to the encoder.
    struct Piece {
        std::unique_ptr<unsigned char[]> bytes;
        unsigned count = 0;
        unsigned capacity = 0;
    };

    // The bytes in the current buffer, not yet handed over.
    unsigned Buffered() const;
    // Where the room ends: the buffer's end, or the last position a stream can address.
    unsigned char* RoomEnd() const;
    // Opens the whole current buffer as room.
    void OpenRoom();
    // Hands the buffered bytes to the encoder and opens a free buffer: false when the encoder failed.
    bool FeedBuffered();
    // Compresses the buffered bytes on the calling thread (no encoder thread has started): false
    // when the encoder failed.
    bool CompressBuffered();
    // Queues a piece for the encoder thread (started at the first piece), waiting while four wait
    // already: false when the encoder has failed.
    bool Hand(Piece piece);
    // A buffer of 64 KiB, one the encoder is done with when there is one.
    Piece FreeBuffer();
    // Starts the encoder thread, and lets it finish what is queued and ends it.
    void StartThread();
    void StopThread();
    // The encoder thread: compresses the queued pieces in order until it is told to stop.
    void EncodeQueued();

    KvFile7Z m_encoder;
    // The buffer being filled.
    Piece m_current;
    // The bytes handed to the encoder.
    uint32_t m_fed = 0;
    bool m_running = false;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Piece> m_queue;
    std::vector<Piece> m_free;
    bool m_stopping = false;
    bool m_encoderFailed = false;
    std::thread m_thread;
};
