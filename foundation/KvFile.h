#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// Open flags of KvFile::Open. Bits not listed here (0x4000 for text files, 0x10/0x20/0x40 on some
// reads) are accepted and ignored.
//   0x1000 create (truncate), 0x2000 with create: append instead of truncating,
//   0x0001 write only (appends when not creating), 0x0002 read and write, 0x8000 binary.

// Wrapper of one C stdio stream. Closes the stream on destruction.
class KvFile {
public:
    // Seek origins, the values of SEEK_SET, SEEK_CUR and SEEK_END.
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    KvFile() = default;
    KvFile(const KvFile&) = delete;
    KvFile& operator=(const KvFile&) = delete;
    virtual ~KvFile();

    virtual void Close();
    // New position, or 0 when the seek failed.
    virtual long Seek(long offset, unsigned origin);
    // Bytes read; 0 for a null buffer, a zero count, the end of the file or a stream error.
    virtual unsigned Read(void* buffer, unsigned count);
    // True when all bytes were written (a count of 0 is true); false for null data. The first write
    // or flush of an open file that fails is told, with the system's reason, as the reason the
    // running operation fails (KvLossTally::Reason): a full disk or a file-size limit.
    virtual bool Write(const void* data, unsigned count);
    // Hands what the C library still holds for the stream to the file; false when that fails or no
    // stream is open. A writer calls it before Close to learn whether its last bytes arrived.
    virtual bool Flush();
    // Closes any open stream first; false for a null path or when the stream cannot be opened.
    virtual bool Open(const char* path, unsigned flags);
    // Length of the file (0 when it cannot be taken); the position is kept.
    virtual long GetLength() const;
    virtual long GetPosition() const;
    // True while no stream is open (says nothing about the file's size).
    virtual bool IsEmpty() const;

    // The stdio mode ("rb", "w+t", "ab", ...) that Open uses for a flag word.
    static const char* OpenMode(unsigned flags);

protected:
    std::FILE* m_pFile = nullptr;

private:
    // Takes the answer of a write or flush of the open file (see Write).
    bool Took(bool written);

    std::string m_path;
    bool m_failureTold = false;
};

// Reads a whole file opened with the given stdio mode. Returns a block owned by the caller (release
// it with free) and stores the number of bytes read in *length; null with *length 0 on failure.
void* getFileData(const std::string& path, const char* mode, size_t* length);
