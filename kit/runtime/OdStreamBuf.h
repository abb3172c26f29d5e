#pragma once

#include "kit/runtime/OdRxObject.h"
#include "kit/runtime/OdString.h"
#include "kit/runtime/OdTypes.h"

#include <cstddef>
#include <memory>
#include <string>

class OdStreamBuf;
typedef OdSmartPtr<OdStreamBuf> OdStreamBufPtr;

namespace OdDb {
enum FilerSeekType { kSeekFromStart = 0, kSeekFromCurrent = 1, kSeekFromEnd = 2 };
}

// A stream of bytes with a position. Reading past the end throws OdError(eEndOfFile); writing to a
// stream opened for reading, or a failed write, throws OdError(eFileAccessErr).
class OdStreamBuf : public OdRxObject {
    KV_RX_DECLARE_MEMBERS(OdStreamBuf)

public:
    virtual OdString fileName() { return OdString(); }
    virtual OdUInt64 length() = 0;
    virtual OdUInt64 tell() = 0;
    // Moves the position and answers it; a position before the start throws OdError(eInvalidInput).
    virtual OdUInt64 seek(OdInt64 offset, OdDb::FilerSeekType from) = 0;
    virtual bool isEof() = 0;
    virtual OdUInt8 getByte() = 0;
    virtual void getBytes(void* buffer, OdUInt32 count) = 0;
    virtual void putByte(OdUInt8 value) = 0;
    virtual void putBytes(const void* buffer, OdUInt32 count) = 0;
    // Cuts the stream at the current position.
    virtual void truncate() = 0;
    // Pushes every byte written so far to where the stream keeps them (a file stream: to the file,
    // and the file to its storage); a failure throws OdError(eFileAccessErr). The base keeps its
    // bytes itself and does nothing.
    virtual void flush() { }
    void rewind() { seek(0, OdDb::kSeekFromStart); }
};

// Bytes read whole from a stream: a buffer of their length, with a zero byte after them, that
// nothing fills before the read does.
struct OdStreamBytes {
    std::unique_ptr<char[]> bytes;
    std::size_t length = 0;
    const char* data() const { return bytes.get(); }
    std::size_t size() const { return length; }
};

// The bytes from the stream's position to its end (what a codec reads whole). OdError(eOutOfMemory)
// for a stream too long to hold.
OdStreamBytes odStreamReadRest(OdStreamBuf& stream);
