#pragma once

#include "fileformat/KvFileFiler.h"
#include "fileformat/KvFileObject.h"
#include "fileformat/KvFileRead.h"
#include "fileformat/KvFileReadStream.h"
#include "fileformat/KvFileWrite.h"
#include "fileformat/KvFileWriteStream.h"
#include "tests/foundation/TestTempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline Bytes readFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFileBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
        static_cast<std::streamsize>(bytes.size()));
}

// A little-endian value of bytes at offset, read or replaced.
template <class T> T readLe(const Bytes& bytes, size_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

template <class T> void putLe(Bytes& bytes, size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// Little-endian values appended to hand-made records.
inline void appendU16(Bytes& bytes, uint16_t value)
{
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

inline void appendU32(Bytes& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline void appendDouble(Bytes& bytes, double value)
{
    uint8_t raw[8];
    std::memcpy(raw, &value, 8);
    bytes.insert(bytes.end(), raw, raw + 8);
}

// Writes through a web filer of a fresh save into a file and reads it back through a web filer of a
// fresh load, as the web file's drivers set them up.
class WebFilerFixture : public ::testing::Test {
protected:
    // Runs body on a web filer writing into a new file and answers the bytes the file holds.
    Bytes writeWith(const std::function<void(KvFileFiler&)>& body, bool floatReals = false, bool points2d = false)
    {
        KvFileWriteStream stream(floatReals, points2d);
        EXPECT_TRUE(stream.Create(m_dir.file("written.bin")));
        m_write = std::make_unique<KvFileWrite>(&stream, nullptr);
        KvFileObject::InitWriteStatus(m_write.get());
        {
            KvFileFiler filer(nullptr, 1, nullptr, false);
            body(filer);
        }
        EXPECT_TRUE(stream.Close());
        KvFileObject::m_pStream = nullptr;
        return readFileBytes(m_dir.file("written.bin"));
    }

    // Opens a read stream on bytes and makes it the current one, with entity file version 11; the
    // filer made afterwards reads them.
    void startReading(const Bytes& bytes, bool floatReals = false, bool points2d = false)
    {
        writeFileBytes(m_dir.file("read.bin"), bytes);
        m_readStream = std::make_unique<KvFileReadStream>();
        ASSERT_TRUE(m_readStream->Open(m_dir.file("read.bin")));
        m_readStream->Init(floatReals, points2d);
        m_read = std::make_unique<KvFileRead>(m_readStream.get(), nullptr, nullptr);
        KvFileObject::InitReadStatus(m_read.get());
        KvFileObject::m_entityVersion = TbDb::kKvEntityFileVersion11;
    }

    std::unique_ptr<KvFileFiler> reader(std::vector<long long>* fileIds = nullptr, bool keepFileIds = false)
    {
        return std::make_unique<KvFileFiler>(nullptr, 1, fileIds, keepFileIds);
    }

    TestTempDir m_dir;
    std::unique_ptr<KvFileWrite> m_write;
    std::unique_ptr<KvFileReadStream> m_readStream;
    std::unique_ptr<KvFileRead> m_read;
};
