#pragma once

#include "kit/runtime/OdStreamBuf.h"

#include <string>

// A stream that keeps what is written in memory, for the writer benchmarks (emptied before each
// run).
class KitBenchMemoryOut : public OdStreamBuf {
public:
    std::string bytes;
    OdUInt64 length() override { return bytes.size(); }
    OdUInt64 tell() override { return bytes.size(); }
    OdUInt64 seek(OdInt64, OdDb::FilerSeekType) override { return bytes.size(); }
    bool isEof() override { return true; }
    OdUInt8 getByte() override { return 0; }
    void getBytes(void*, OdUInt32) override { }
    void putByte(OdUInt8 value) override { bytes.push_back(static_cast<char>(value)); }
    void putBytes(const void* buffer, OdUInt32 count) override
    {
        bytes.append(static_cast<const char*>(buffer), count);
    }
    void truncate() override { }
};
