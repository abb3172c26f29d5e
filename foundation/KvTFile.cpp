/*
 * Takes path texts apart, tests and creates files, and reads whole files into memory. getFileMd5
 * builds on readFileData and must free its block, while ReadTextFile goes through KvFile in
 * pieces. GetTmpFileName relies on CreateFreshFile, which gets its ids from CreateGUID. The only
 * state kept between calls is the text held by getGlobalStaticString.
 */
#include "foundation/KvT.h"

#include "foundation/KvFile.h"
#include "foundation/KvMd5.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string lowerAscii(std::string text)
{
    // tolower is undefined for negative values, so bytes above 0x7F must pass through unsigned
    // char first.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool startsWith(const std::string& text, const char* prefix)
{
    // Searching backwards from position 0 can only match at the very start, so the rest of the
    // text is not scanned.
    return text.rfind(prefix, 0) == 0;
}

} // namespace

KvStringA KvT::GetFileExtName(const KvStringA& path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return KvStringA();
    return KvStringA(path.substr(dot + 1));
}

KvStringA KvT::AnalyzeFileName(const KvStringA& path, bool keepExtension)
{
    // A backslash counts as a separator only when the path holds no slash: "C:\a\b.dwg" gives
    // "b.dwg", but "/x/a\b.dwg" gives "a\b.dwg".
    size_t cut = path.rfind('/');
    if (cut == std::string::npos)
        cut = path.rfind('\\');
    std::string name = cut == std::string::npos ? std::string(path) : path.substr(cut + 1);
    if (!keepExtension) {
        // Only the last extension goes: "a.tar.gz" becomes "a.tar".
        const size_t dot = name.rfind('.');
        if (dot != std::string::npos)
            name.erase(dot);
    }
    return KvStringA(std::move(name));
}

int KvT::GetFileType(const KvStringA& name, const char* webExtension)
{
    const size_t dot = name.rfind('.');
    const std::string ext = dot == std::string::npos ? std::string() : lowerAscii(name.substr(dot + 1));
    static const struct {
        const char* ext;
        int type;
    } kTypes[] = {
        { "dwg", kFileDwg },
        { "dxf", kFileDxf },
        { "dwf", kFileDwf },
        { "kvweb", kFileWeb },
        { "bmp", kFileBmp },
        { "jpg", kFileJpg },
        { "png", kFilePng },
        { "pdf", kFilePdf },
        { "svg", kFileSvg },
    };
    // The fixed rows are tried first, so the configured extension cannot change the type of a
    // known one. "A.DWG" was lowered to "dwg" and matches the first row.
    for (const auto& row : kTypes) {
        if (ext == row.ext)
            return row.type;
    }
    // The configured extension is compared as written, so only a lower-case one can match.
    if (webExtension != nullptr && ext == webExtension)
        return kFileWeb;
    return kFileUnknown;
}

bool KvT::isAbsolutePath(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

bool KvT::isLocalAreaNetworkPath(const KvStringA& path)
{
    return startsWith(path, "\\\\");
}

bool KvT::isUrlPath(KvStringA path)
{
    const std::string lower = lowerAscii(std::move(path));
    return startsWith(lower, "http://") || startsWith(lower, "https://");
}

bool KvT::createDir(const char* path)
{
    if (path == nullptr)
        return false;
    struct stat st;
    if (::stat(path, &st) == 0)
        return true;
    ::mkdir(path, 0777);
    // The second stat decides instead of mkdir's result, so a folder made by another process in
    // the meantime still counts as success. Missing parent folders are not created, and the answer
    // is then false.
    return ::stat(path, &st) == 0;
}

bool KvT::readFileData(const char* path, size_t& size, void*& data)
{
    // Both outputs are reset first, so every failure below leaves the caller a null block and size
    // 0, with nothing to free.
    data = nullptr;
    size = 0;
    if (path == nullptr)
        return false;
    struct stat st;
    // stat follows links, so a link to a regular file is accepted. Refusing size 0 also keeps
    // malloc from being asked for nothing.
    if (::stat(path, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0)
        return false;
    const size_t length = static_cast<size_t>(st.st_size);
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    void* block = std::malloc(length);
    if (block == nullptr) {
        std::fclose(file);
        return false;
    }
    const size_t got = std::fread(block, 1, length, file);
    std::fclose(file);
    // A file that shrank after stat gives a short read. That is a failure, and the block is
    // released here because data has not been set yet.
    if (got < length) {
        std::free(block);
        return false;
    }
    data = block;
    size = length;
    return true;
}

std::string KvT::getFileMd5(const std::string& path)
{
    size_t size = 0;
    void* data = nullptr;
    if (!readFileData(path.c_str(), size, data))
        return std::string();
    kv_md5_state state;
    kv_md5_init(&state);
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (size_t done = 0; done < size;) {
        // The append call takes an int length, so larger content is fed in slices: 3000000000
        // bytes go in as 2147483647 and then 852516353.
        const size_t piece = size - done < static_cast<size_t>(INT_MAX) ? size - done : static_cast<size_t>(INT_MAX);
        kv_md5_append(&state, bytes + done, static_cast<int>(piece));
        done += piece;
    }
    std::free(data);
    unsigned char digest[16];
    kv_md5_finish(&state, digest);
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : digest) {
        // The high half of the byte comes first: 0x3f gives "3f".
        text += kHex[byte >> 4];
        text += kHex[byte & 0x0f];
    }
    return text;
}

bool KvT::DeleteFile(const char* path)
{
    // unlink removes the name itself: for a symbolic link the link goes and its target stays.
    return path != nullptr && ::unlink(path) == 0;
}

bool KvT::isFileExist(const KvStringA& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool KvT::CheckFolderExist(const KvStringA& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

KvStringA KvT::AdjustFilePath(KvStringA path)
{
    return path;
}

KvStringA KvT::GetTempPath()
{
    return KvStringA("/tmp/");
}

KvStringA KvT::GetTmpFileName(const char* extension)
{
    // The temporary folder is shared with other users and other converter processes: the file is
    // created here exclusively and for the owner alone, so nobody else can have prepared it.
    return CreateFreshFile("/tmp/tmp_", extension != nullptr ? KvStringA(".") + extension : KvStringA(), 0600);
}

KvStringA KvT::CreateFreshFile(const KvStringA& prefix, const KvStringA& suffix, unsigned mode)
{
    // The name carries the process id; a clash is retried with a fresh id.
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        KvStringA name;
        // With prefix "/tmp/tmp_", process 812 and suffix ".dwg" the name is
        // "/tmp/tmp_812_<id>.dwg".
        name.Format("%s%ld_%s%s", prefix.c_str(), static_cast<long>(::getpid()), CreateGUID().c_str(), suffix.c_str());
        // O_CREAT with O_EXCL makes the existence test and the creation one step, so two processes
        // choosing the same name cannot both succeed.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            ::close(fd);
            // Only the name is handed back; the descriptor is already closed, and the caller opens
            // the file again by name.
            return name;
        }
        // Only a name clash is worth another id. A missing folder or denied access would fail the
        // same way each time, so the loop ends.
        if (errno != EEXIST)
            break;
    }
    return KvStringA();
}

const char* KvT::getGlobalStaticString(const char* text)
{
    // One string serves the whole process and the returned pointer aims into it, so copy the text
    // before another call can replace it, and keep calls from overlapping between threads.
    static std::string kept;
    // An empty or null text gets a constant and leaves the kept text, and pointers to it,
    // untouched.
    if (text == nullptr || *text == '\0')
        return "";
    kept = text;
    return kept.c_str();
}

std::string KvT::ReadTextFile(const std::string& path)
{
    KvFile file;
    if (!file.Open(path.c_str(), 0x4000)) // read, text
        return std::string();
    const long length = file.GetLength();
    // Read in pieces up to the stated length: memory follows what the file really holds, whatever
    // length a special file claims.
    std::string text;
    char piece[65536];
    while (length > 0 && text.size() < static_cast<unsigned long>(length)) {
        const unsigned long left = static_cast<unsigned long>(length) - text.size();
        // A length of 150000 is asked for as 65536, 65536 and 18928 bytes when each read is
        // filled.
        const unsigned count = static_cast<unsigned>(left < sizeof piece ? left : sizeof piece);
        const unsigned got = file.Read(piece, count);
        if (got == 0)
            break;
        text.append(piece, got);
    }
    const size_t zero = text.find('\0');
    if (zero != std::string::npos)
        text.resize(zero);
    return text;
}
