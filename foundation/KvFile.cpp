#include "foundation/KvFile.h"

#include "foundation/KvLossTally.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

KvFile::~KvFile()
{
    KvFile::Close();
}

void KvFile::Close()
{
    if (m_pFile != nullptr) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
}

long KvFile::Seek(long offset, unsigned origin)
{
    if (m_pFile == nullptr || std::fseek(m_pFile, offset, static_cast<int>(origin)) != 0) {
        return 0;
    }
    const long position = std::ftell(m_pFile);
    return position < 0 ? 0 : position;
}

unsigned KvFile::Read(void* buffer, unsigned count)
{
    if (buffer == nullptr || count == 0 || m_pFile == nullptr) {
        return 0;
    }
    const size_t got = std::fread(buffer, 1, count, m_pFile);
    // Bytes that arrived together with a stream error are not trusted.
    if (std::ferror(m_pFile) != 0) {
        return 0;
    }
    return static_cast<unsigned>(got);
}

bool KvFile::Write(const void* data, unsigned count)
{
    if (data == nullptr || m_pFile == nullptr) {
        return false;
    }
    if (count == 0) {
        return true;
    }
    return Took(std::fwrite(data, 1, count, m_pFile) == count);
}

bool KvFile::Flush()
{
    return m_pFile != nullptr && Took(std::fflush(m_pFile) == 0);
}

bool KvFile::Took(bool written)
{
    if (!written && !m_failureTold) {
        const int error = errno;
        m_failureTold = true;
        KvLossTally::Reason("cannot write " + m_path + ": " + std::strerror(error));
    }
    return written;
}

const char* KvFile::OpenMode(unsigned flags)
{
    const bool binary = (flags & 0x8000) != 0;
    const bool writeOnly = (flags & 0x0001) != 0;
    if ((flags & 0x1000) != 0) {
        if ((flags & 0x2000) != 0) {
            return writeOnly ? (binary ? "ab" : "at") : (binary ? "a+b" : "a+t");
        }
        return writeOnly ? (binary ? "wb" : "wt") : (binary ? "w+b" : "w+t");
    }
    // Write only without create appends: an existing file keeps its content.
    if (writeOnly) {
        return binary ? "ab" : "at";
    }
    if ((flags & 0x0002) != 0) {
        return binary ? "r+b" : "r+t";
    }
    return binary ? "rb" : "rt";
}

namespace {

// Opens path as fopen's "w" and "w+" modes do (created when missing, with the same permissions,
// emptied), but empties only a file that holds bytes: emptying a file that is already empty, as a
// freshly made temporary file is, would make the file system flush its data when it is closed,
// as it does for a file rewritten in place.
std::FILE* openEmptied(const char* path, bool writeOnly)
{
    const int fd = ::open(path, (writeOnly ? O_WRONLY : O_RDWR) | O_CREAT, 0666);
    if (fd < 0) {
        return nullptr;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || (S_ISREG(st.st_mode) && st.st_size != 0 && ::ftruncate(fd, 0) != 0)) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, writeOnly ? "w" : "w+");
    if (file == nullptr) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return file;
}

} // namespace

bool KvFile::Open(const char* path, unsigned flags)
{
    if (path == nullptr) {
        return false;
    }
    if (m_pFile != nullptr) {
        Close();
    }
    const char* mode = OpenMode(flags);
    m_pFile = mode[0] == 'w' ? openEmptied(path, mode[1] != '+') : std::fopen(path, mode);
    m_path = path;
    m_failureTold = false;
    return m_pFile != nullptr;
}

long KvFile::GetLength() const
{
    if (m_pFile == nullptr) {
        return 0;
    }
    const long saved = std::ftell(m_pFile);
    if (saved < 0 || std::fseek(m_pFile, 0, SEEK_END) != 0) {
        return 0;
    }
    const long length = std::ftell(m_pFile);
    if (length < 0 || std::fseek(m_pFile, saved, SEEK_SET) != 0) {
        return 0;
    }
    return length;
}

long KvFile::GetPosition() const
{
    return m_pFile == nullptr ? 0 : std::ftell(m_pFile);
}

bool KvFile::IsEmpty() const
{
    return m_pFile == nullptr;
}

void* getFileData(const std::string& path, const char* mode, size_t* length)
{
    size_t dummy = 0;
    size_t& outLength = length != nullptr ? *length : dummy;
    outLength = 0;
    if (mode == nullptr) {
        return nullptr;
    }
    std::FILE* file = std::fopen(path.c_str(), mode);
    if (file == nullptr) {
        return nullptr;
    }
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        size = std::ftell(file);
    }
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return nullptr;
    }
    // At least one byte, so that an empty file still gives a block the caller can free.
    void* block = std::malloc(size > 0 ? static_cast<size_t>(size) : 1);
    if (block == nullptr) {
        std::fclose(file);
        return nullptr;
    }
    outLength = std::fread(block, 1, static_cast<size_t>(size), file);
    std::fclose(file);
    return block;
}
