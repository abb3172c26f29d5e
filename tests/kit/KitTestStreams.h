#pragma once

#include "kit/runtime/OdError.h"
#include "kit/runtime/OdStreamBuf.h"

#include <cstddef>
#include <string>

namespace kittest {

// A stream in memory for writers. It can be told to fail: every write once a number of bytes is
// stored, or its flush.
class MemoryStream : public OdStreamBuf {
public:
    const std::string& bytes() const { return m_bytes; }
    void failAfter(std::size_t bytes) { m_limit = bytes; }
    void failFlush() { m_failFlush = true; }
    unsigned flushes() const { return m_flushes; }

    OdUInt64 length() override { return m_bytes.size(); }
    OdUInt64 tell() override { return m_bytes.size(); }
    OdUInt64 seek(OdInt64, OdDb::FilerSeekType) override { return m_bytes.size(); }
    bool isEof() override { return true; }
    OdUInt8 getByte() override { throw OdError(eEndOfFile); }
    void getBytes(void*, OdUInt32 count) override
    {
        if (count != 0)
            throw OdError(eEndOfFile);
    }
    void putByte(OdUInt8 value) override { putBytes(&value, 1); }
    void putBytes(const void* buffer, OdUInt32 count) override
    {
        if (m_bytes.size() + count > m_limit)
            throw OdError(eFileAccessErr);
        m_bytes.append(static_cast<const char*>(buffer), count);
    }
    void truncate() override { }
    void flush() override
    {
        ++m_flushes;
        if (m_failFlush)
            throw OdError(eFileAccessErr);
    }

private:
    std::string m_bytes;
    std::size_t m_limit = static_cast<std::size_t>(-1);
    bool m_failFlush = false;
    unsigned m_flushes = 0;
};

} // namespace kittest
