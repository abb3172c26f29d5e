/*
 * Opens files for the kit as byte streams over C library buffering and POSIX descriptors, and
 * tests whether a file can be accessed. createFile turns the access and creation modes into open
 * flags, accepts regular files only, and hands the opened file to a FileStream, which owns it
 * until destruction. The stream keeps track of its last transfer so that reads and writes can
 * follow each other. Failures leave as OdError, in many cases with the system's reason and the
 * path.
 */
#include "kit/runtime/RxSystemServicesImpl.h"

#include "kit/runtime/OdCharMapper.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxObjectImpl.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string nativePath(const OdString& fileName)
{
    std::string path;
    OdCharMapper::wideToMultiByte(CP_CNT, fileName.c_str(), fileName.getLength(), path);
    return path;
}

// The error of a failed system call on a file: the code, and the system's reason naming the file.
OdError systemError(OdResult code, const char* doing, const std::string& path, int error)
{
    // The error number comes in as an argument because errno may change before the text is built.
    const std::string text = std::string(doing) + " " + path + ": " + std::strerror(error);
    return OdError(code, OdString(text.c_str(), CP_UTF_8));
}

// A file opened through the system services; reading and writing may alternate.
class FileStream : public OdStreamBuf {
public:
    // Takes over the open file, which the destructor closes; nobody else may close it.
    FileStream(std::FILE* file, const OdString& name, bool readable, bool writable)
        : m_file(file)
        , m_name(name)
        , m_path(nativePath(name))
        , m_readable(readable)
        , m_writable(writable)
    {
    }
    ~FileStream() override { std::fclose(m_file); }

    OdString fileName() override { return m_name; }

    OdUInt64 length() override
    {
        // Bytes still in the C library's buffer are not in the size fstat reports, so they are
        // written out first. Without this, 10 bytes just put into an empty file could still give a
        // length of 0.
        std::fflush(m_file);
        struct stat st { };
        if (fstat(fileno(m_file), &st) != 0)
            throw systemError(eFileAccessErr, "cannot read", m_path, errno);
        return static_cast<OdUInt64>(st.st_size);
    }

    OdUInt64 tell() override
    {
        const off_t at = ftello(m_file);
        if (at < 0)
            throw OdError(eFileAccessErr);
        return static_cast<OdUInt64>(at);
    }

    OdUInt64 seek(OdInt64 offset, OdDb::FilerSeekType from) override
    {
        const int whence
            = from == OdDb::kSeekFromCurrent ? SEEK_CUR : (from == OdDb::kSeekFromEnd ? SEEK_END : SEEK_SET);
        if (fseeko(m_file, static_cast<off_t>(offset), whence) != 0)
            throw OdError(eInvalidInput);
        // The positioning call just made allows either a read or a write next, so both marks are
        // cleared and switchTo adds no second one.
        m_lastWrite = false;
        m_lastRead = false;
        return tell();
    }

    // Position against length, not the C library's end mark, so this is true before a read has
    // failed, and at once for an empty file.
    bool isEof() override { return tell() >= length(); }

    OdUInt8 getByte() override
    {
        OdUInt8 value = 0;
        getBytes(&value, 1);
        return value;
    }

    void getBytes(void* buffer, OdUInt32 count) override
    {
        if (!m_readable)
            throw OdError(eFileAccessErr);
        switchTo(false);
        // A short read throws, yet the bytes that did arrive are in the buffer and the position
        // has moved past them.
        if (count != 0 && std::fread(buffer, 1, count, m_file) != count)
            throw OdError(eEndOfFile);
    }

    void putByte(OdUInt8 value) override { putBytes(&value, 1); }

    void putBytes(const void* buffer, OdUInt32 count) override
    {
        if (!m_writable)
            throw OdError(eFileAccessErr);
        switchTo(true);
        if (count != 0 && std::fwrite(buffer, 1, count, m_file) != count)
            throw systemError(eFileAccessErr, "cannot write", m_path, errno);
    }

    // The bytes the C library still buffers go to the file, and the file to its storage: a full
    // disk or a file-size limit shows here at the latest.
    void flush() override
    {
        if (!m_writable)
            return;
        if (std::fflush(m_file) != 0 || fsync(fileno(m_file)) != 0)
            throw systemError(eFileAccessErr, "cannot write", m_path, errno);
    }

    void truncate() override
    {
        if (!m_writable)
            throw OdError(eFileAccessErr);
        // The cut is made on the descriptor, beneath the buffer. Pending bytes are flushed first
        // so that they cannot land in the file after the cut; at position 40 of 100 bytes, 40
        // remain.
        const OdUInt64 at = tell();
        std::fflush(m_file);
        if (ftruncate(fileno(m_file), static_cast<off_t>(at)) != 0)
            throw systemError(eFileAccessErr, "cannot write", m_path, errno);
    }

private:
    // The C library asks for a positioning call between a read and a write on one stream.
    void switchTo(bool write)
    {
        // Moving by 0 from the current position satisfies the library and leaves the position
        // alone. The first transfer needs no such call, since both marks start false.
        if ((write && m_lastRead) || (!write && m_lastWrite))
            fseeko(m_file, 0, SEEK_CUR);
        m_lastWrite = write;
        m_lastRead = !write;
    }

    std::FILE* m_file;
    OdString m_name;
    std::string m_path;
    bool m_readable;
    bool m_writable;
    bool m_lastRead = false;
    bool m_lastWrite = false;
};

} // namespace

OdStreamBufPtr RxSystemServicesImpl::createFile(const OdString& fileName, Oda::FileAccessMode accessMode,
    Oda::FileShareMode /*shareMode*/, Oda::FileCreationDisposition creationDisposition)
{
    const std::string path = nativePath(fileName);
    if (path.empty())
        throw OdError(eInvalidInput);
    const bool readable = (accessMode & Oda::kFileRead) != 0;
    const bool writable = (accessMode & Oda::kFileWrite) != 0;
    if (!readable && !writable)
        throw OdError(eInvalidInput);

    int flags = O_CLOEXEC | (readable && writable ? O_RDWR : (writable ? O_WRONLY : O_RDONLY));
    switch (creationDisposition) {
    case Oda::kCreateNew:
        // With both flags an existing file makes the open fail with EEXIST, which is reported
        // below as eFileExists.
        flags |= O_CREAT | O_EXCL;
        break;
    case Oda::kCreateAlways:
        flags |= O_CREAT | O_TRUNC;
        break;
    case Oda::kOpenExisting:
        break;
    case Oda::kOpenAlways:
        flags |= O_CREAT;
        break;
    case Oda::kTruncateExisting:
        flags |= O_TRUNC;
        break;
    default:
        throw OdError(eInvalidInput);
    }
    // Only the descriptor gains write access here. The stream is still made with the caller's
    // readable and writable values, so putBytes on it keeps throwing.
    if ((flags & (O_CREAT | O_TRUNC)) != 0 && !writable)
        flags = (flags & ~O_RDONLY) | O_RDWR; // creating or emptying a file needs write access

    // A FIFO or a device is no drawing file: opening one for reading could wait for ever.
    struct stat st { };
    // A failing stat is no error yet, because the file may be about to be created; the open below
    // decides.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        throw OdError(eCantOpenFile,
            OdString((path + (S_ISDIR(st.st_mode) ? " is a folder" : " is not a regular file")).c_str(), CP_UTF_8));
    }
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK, 0666);
    if (fd < 0) {
        // Saved at once, since building the message makes calls that may overwrite errno.
        const int error = errno;
        throw systemError(error == ENOENT ? eFileNotFound : (error == EEXIST ? eFileExists : eCantOpenFile),
            "cannot open", path, error);
    }
    // Looked at again through the descriptor, because the path may have come to name something
    // else since the first check.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw OdError(eCantOpenFile, OdString((path + " is not a regular file").c_str(), CP_UTF_8));
    }
    // Regular files never block; the flag only kept the open from waiting on a FIFO.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // fdopen does not empty a file for "wb", so the contents go only when O_TRUNC was set above.
    // From here on the FILE owns the descriptor, and closing it closes both.
    std::FILE* file = fdopen(fd, readable && writable ? "r+b" : (writable ? "wb" : "rb"));
    if (file == nullptr) {
        const int error = errno;
        ::close(fd);
        throw systemError(eCantOpenFile, "cannot open", path, error);
    }
    return OdRxObjectImpl<FileStream, OdStreamBuf>::createObject(file, fileName, readable, writable);
}

bool RxSystemServicesImpl::accessFile(const OdString& fileName, unsigned accessMode)
{
    const std::string path = nativePath(fileName);
    struct stat st { };
    // Folders, devices and missing files all answer false, in line with what createFile accepts.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    int mode = 0;
    if ((accessMode & Oda::kFileRead) != 0)
        mode |= R_OK;
    if ((accessMode & Oda::kFileWrite) != 0)
        mode |= W_OK;
    // With neither access bit set, only existence is tested.
    return ::access(path.c_str(), mode == 0 ? F_OK : mode) == 0;
}
