/*
 * Maps a regular file read-only and owns the mapping: the constructor leaves the object empty on
 * failure, moves hand the mapping over, and release unmaps it.
 */
#include "database/text/KvMappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

KvMappedFile::KvMappedFile(const char* path)
{
    if (path == nullptr)
        return;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    // mmap refuses a length of zero. A mapping outlives its descriptor, so fd can be closed below
    // whether or not the mapping succeeded.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        void* base = ::mmap(nullptr, std::size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (base != MAP_FAILED) {
            m_data = static_cast<unsigned char*>(base);
            m_size = std::size_t(info.st_size);
        }
    }
    ::close(fd);
}

KvMappedFile::~KvMappedFile()
{
    release();
}

KvMappedFile::KvMappedFile(KvMappedFile&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_size(std::exchange(other.m_size, 0))
{
}

KvMappedFile& KvMappedFile::operator=(KvMappedFile&& other) noexcept
{
    // Without this test a self-move would unmap the data it is about to keep.
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

void KvMappedFile::release()
{
    if (m_data != nullptr)
        ::munmap(m_data, m_size);
    m_data = nullptr;
    m_size = 0;
}
