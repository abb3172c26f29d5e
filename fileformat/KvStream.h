#pragma once

#include "foundation/KvFile.h"

#include <cstdint>
#include <cstring>
#include <string>

// The byte stream every reader and writer of a web drawing file goes through. Besides moving bytes
// it carries two format switches that the web filer obeys (reals stored as 4-byte floats, points
// stored as x and y only) and the functions that write and read an object's file id (always 8
// bytes, signed, little-endian).
//
// Positions and counts are 32-bit: a stream holds at most 4 GiB - 1 bytes. A write stream that
// cannot take its bytes (a failed file write or flush, a block that does not fit, a position past
// that limit) keeps a failure flag; from then on its writes answer 3259.
class KvStream {
public:
    using IdReader = int (*)(KvStream* stream, long long* id);
    using IdWriter = int (*)(KvStream* stream, long long id);

    // Status of a read that came up short or of malformed data.
    static constexpr int kReadFailed = 360;
    // Status of a write the output could not take.
    static constexpr int kWriteFailed = 3259;
    // Status of a read from a stream that only writes, or of a write to one that only reads.
    static constexpr int kWrongDirection = 3;
    // Seek's two answers (unlike the other operations, 1 is success there).
    static constexpr int kSeekDone = 1;
    static constexpr int kSeekRefused = 0;
    // The largest string a stream can hold: its count is a signed 16-bit number.
    static constexpr unsigned kMaxStringBytes = 32767;

    KvStream(bool floatReals, bool points2d);
    KvStream(const KvStream&) = delete;
    KvStream& operator=(const KvStream&) = delete;
    virtual ~KvStream();

    // Write: 0 when all bytes were taken; kWriteFailed once the stream failed; kWrongDirection on a
    // stream that only reads.
    virtual int Write(const void* data, unsigned int count) = 0;
    // Writes as Write does; bytes that fit into the room a buffered write stream keeps open are
    // copied there at once, without a call of Write. The many small values of a record go this way.
    int Put(const void* data, unsigned int count)
    {
        if (count != 0 && count < static_cast<size_t>(m_roomEnd - m_room)) {
            std::memcpy(m_room, data, count);
            m_room += count;
            return 0;
        }
        return Write(data, count);
    }
    // Read: 0 when all bytes were delivered; kReadFailed when fewer are left; kWrongDirection on a
    // stream that only writes.
    virtual int Read(void* data, unsigned int count) = 0;
    // Seek: kSeekDone when the stream stands at the target; kSeekRefused otherwise (a target outside
    // the stream, a stream that does not seek, or a file that did not move).
    virtual int Seek(long offset, KvFile::SeekPosition whence) = 0;
    virtual uint32_t GetPosition() = 0;
    virtual bool IsValid() = 0;
    // The bytes a read can still deliver (0 for the streams that only write). Readers check every
    // length and count from the data against it before they allocate or loop.
    virtual uint64_t GetBytesLeft() const;

    // Stores both switches and installs the 8-byte id functions.
    void Init(bool floatReals, bool points2d);
    bool IsFloatReals() const { return m_floatReals; }
    bool IsPoints2d() const { return m_points2d; }
    IdReader GetIdReader() const { return m_idReader; }
    IdWriter GetIdWriter() const { return m_idWriter; }
    // True once a write was lost (see the class comment).
    bool IsFailed() const { return m_failed; }

    // A string: the signed 16-bit count, then that many bytes; the text is held in one buffer
    // shared with the web filer's readString(const char*&) and valid until the next such read.
    // A count that cannot be read gives an empty text and 0; a negative count, a count beyond the
    // bytes left or a short read give an empty text and 360.
    int Read(const char*& text);
    // Reads a string's bytes (without a terminating zero) into text; the results are Read's above,
    // and on 360 text is left as it was. countMissing, when given, tells whether the count itself
    // could not be read (the result is then 0).
    int ReadStringBytes(std::string& text, bool* countMissing = nullptr);
    // Copies text (at most 32767 bytes are kept) into the one text buffer shared by every string
    // read of that kind, after it a zero byte, and answers the buffer. The buffer never moves, so a
    // text handed out earlier now shows the new one.
    static const char* ShareText(const std::string& text);

    // Writes the id as 8 bytes, signed 64-bit little-endian; the stream's write result.
    static int WriteObjectIdFor64(KvStream* stream, long long id);
    // Reads 8 bytes into id: 0, or 360 with id unchanged.
    static int ReadObjectIdFor64(KvStream* stream, long long* id);

protected:
    // Marks the stream failed and closes its room; answers kWriteFailed for the write that found it.
    int Fail();
    // Opens the room Put copies into (the free part of the stream's buffer), or closes it (null,
    // null). The stream counts what Put left there by where the room now begins.
    void SetRoom(unsigned char* begin, unsigned char* end)
    {
        m_room = begin;
        m_roomEnd = end;
    }
    unsigned char* GetRoom() const { return m_room; }
    // A stream that starts afresh (a new file) forgets an earlier failure.
    void ClearFailure() { m_failed = false; }

private:
    IdReader m_idReader = nullptr;
    IdWriter m_idWriter = nullptr;
    bool m_floatReals = false;
    bool m_points2d = false;
    bool m_failed = false;
    unsigned char* m_room = nullptr;
    unsigned char* m_roomEnd = nullptr;
};
