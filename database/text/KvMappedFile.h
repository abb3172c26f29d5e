#pragma once

#include <cstddef>

// A whole file mapped read-only into memory, for readers that jump about a large file (a font's
// glyph tables) and would otherwise seek and read the file a few bytes at a time. Empty when the file
// cannot be mapped (missing, empty, not a regular file): the caller then reads it as a stream.
class KvMappedFile {
public:
    KvMappedFile() = default;
    explicit KvMappedFile(const char* path);
    ~KvMappedFile();
    KvMappedFile(KvMappedFile&& other) noexcept;
    KvMappedFile& operator=(KvMappedFile&& other) noexcept;
    KvMappedFile(const KvMappedFile&) = delete;
    KvMappedFile& operator=(const KvMappedFile&) = delete;

    bool empty() const { return m_data == nullptr; }
    const unsigned char* data() const { return m_data; }
    std::size_t size() const { return m_size; }

private:
    void release();

    unsigned char* m_data = nullptr;
    std::size_t m_size = 0;
};
