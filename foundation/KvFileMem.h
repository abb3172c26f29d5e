#pragma once

#include "foundation/KvFile.h"

#include <cstddef>
#include <cstdint>

// A read-only KvFile that holds the whole content of a file (or of a copied block) in memory.
class KvFileMem : public KvFile {
public:
    KvFileMem() = default;
    ~KvFileMem() override;

    void Close() override;
    // Origin 0 from the start, 1 from the position, 2 backwards from the end; the result is
    // clamped to [0, length].
    long Seek(long offset, unsigned origin) override;
    unsigned Read(void* buffer, unsigned count) override;
    // Always false: the content cannot be written.
    bool Write(const void* data, unsigned count) override;
    // Loads the whole file (the flags are ignored); false, leaving the object empty, when nothing
    // could be read.
    bool Open(const char* path, unsigned flags) override;
    long GetLength() const override;
    long GetPosition() const override;
    bool IsEmpty() const override;

    // Copies length bytes; false, leaving the object empty, for null data or a length of 0.
    bool InitData(const char* data, size_t length);

private:
    char* m_pData = nullptr;
    int64_t m_length = 0;
    int64_t m_position = 0;
};
