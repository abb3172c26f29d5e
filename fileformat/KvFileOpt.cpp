#include "fileformat/KvFileOpt.h"

#include "database/core/ArxScopeGuards.h"
#include "database/core/KvResourceLists.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/sutWriteFileParam.h"
#include "database/entities/TbDbExtents.h"
#include "fileformat/KvFileHead.h"
#include "fileformat/KvFileProgress.h"
#include "fileformat/KvFileRead.h"
#include "fileformat/KvFileReadStream.h"
#include "fileformat/KvFileStatus.h"
#include "fileformat/KvFileWrite.h"
#include "fileformat/KvFileWriteStream.h"
#include "fileformat/KvFileWriteStream7Z.h"
#include "fileformat/KvFileZip.h"
#include "foundation/KvFile.h"
#include "foundation/KvInIData.h"
#include "foundation/KvLog.h"
#include "foundation/KvLossKind.h"
#include "foundation/KvLossTally.h"
#include "foundation/KvSingleton.h"
#include "foundation/KvT.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <utility>

namespace {

constexpr int kNoTemporaryFile = KvFileStatus::kNoTemporaryFile;
constexpr int kOutputFailed = 3259;
constexpr int kCannotOpen = KvFileStatus::kCannotOpen;
constexpr int kNoHash = KvFileStatus::kNoHash;

void logError(const char* text)
{
    Kv::writeLog(text, Kv::kLogError, KvLoss::kFailureMessages);
}

// The system's reason a file operation failed, told as the reason the save or load fails.
void systemReason(const std::string& doing, const char* path)
{
    const int error = errno;
    KvLossTally::Reason(doing + " " + (path != nullptr ? path : "") + ": " + std::strerror(error));
}

// Replaces path by the complete file part; the system's reason when it cannot.
bool replaceWith(const KvStringA& part, const char* path)
{
    if (std::rename(part.c_str(), path) == 0)
        return true;
    systemReason("cannot replace", path);
    return false;
}

// Why a web drawing cannot be read, by the code the decoder gave.
std::string readFailure(int code, const char* path)
{
    const std::string name = path != nullptr ? path : "";
    switch (code) {
    case KvFileStatus::kHeadUnreadable:
        return name + ": the head of the web drawing cannot be read (the file is cut short or no web drawing)";
    case KvFileStatus::kHeadMagic:
        return name + " is no web drawing: it does not begin with the web drawing's head";
    default:
        return name + ": the data of the web drawing cannot be decoded (code " + std::to_string(code)
            + "; the file is cut short or damaged)";
    }
}

// Removes a file when the scope ends, unless it was handed on.
class RemoveOnExit {
public:
    explicit RemoveOnExit(KvStringA path)
        : m_path(std::move(path))
    {
    }
    ~RemoveOnExit()
    {
        if (!m_path.empty())
            std::remove(m_path.c_str());
    }
    RemoveOnExit(const RemoveOnExit&) = delete;
    RemoveOnExit& operator=(const RemoveOnExit&) = delete;
    void release() { m_path.clear(); }

private:
    KvStringA m_path;
};

// The web format's current stream and drivers live only as long as one save or load: once it ends
// they are forgotten, so nothing reaches a stream or driver that no longer exists.
class ForgetCurrentFile {
public:
    ForgetCurrentFile() = default;
    ~ForgetCurrentFile()
    {
        KvFileObject::m_pStream = nullptr;
        KvFileObject::m_pWrite = nullptr;
        KvFileObject::m_pRead = nullptr;
    }
    ForgetCurrentFile(const ForgetCurrentFile&) = delete;
    ForgetCurrentFile& operator=(const ForgetCurrentFile&) = delete;
};

// Creates a new, empty file beside path (same folder, the access an ordinary create gives) and
// answers its name; empty when none can be created. The save writes there and renames it over
// path only when the file is complete.
KvStringA createBeside(const char* path)
{
    KvStringA part = path != nullptr ? KvT::CreateFreshFile(KvStringA(path) + ".", ".part", 0666) : KvStringA();
    if (part.empty())
        systemReason("cannot create a file beside", path);
    return part;
}

// The resource lists of db as the outer head of a compressed file holds them.
struct ResourceLists {
    explicit ResourceLists(TbDbDatabase* db)
    {
        Kv::GetTheFontUsed(db, fonts);
        Kv::GetTheImageUsed(db, images, true);
        Kv::GetTheImageBase64Used(db, base64Images);
        Kv::GetTheFromExternalReferenceUsed(db, externalReferences);
    }
    std::vector<std::string> fonts, images, base64Images, externalReferences;
};

// Saves db at path in the LZMA form, compressing the inner stream while it is written: no inner
// file is written and read back, and the stream is never held whole. The results are saveAs's.
int saveLzma(TbDbDatabase* db, const char* path, int compression, bool points2d, long hash, TbDbExtents* extents,
    bool option, void* context, const std::string& extraText)
{
    KvFileProgress progress;
    progress.Init(db);
    // The resource lists are taken before the inner stream: the outer head goes first.
    const ResourceLists lists(db);
    KvFileHead head;
    KvFileZip::SetOuterHead(head, false, 6, 2, KvFileOpt::GetVersionString(), hash, lists.fonts, lists.images,
        lists.externalReferences, extraText, lists.base64Images);
    KvFilePrvViewImageData preview;

    const KvStringA part = createBeside(path);
    RemoveOnExit removePart(part);
    KvFileWriteStream7Z stream(false, points2d);
    constexpr int kOutputMissing = 31;
    int encoded = part.empty() ? kOutputMissing : stream.Create(part, compression, &progress, &head, &preview);
    int status = 0;
    if (encoded == 0) {
        progress.SetTipInfo("save entity data...");
        {
            KvFileWrite driver(&stream, db);
            status = driver.Do(nullptr, 0, hash, extents, option, context, false, false, false, nullptr);
        }
        KvFileObject::m_pStream = nullptr;
        progress.RetSetTip();
        encoded = stream.Close();
    }
    // A section that failed of its own accord is reported as such; a write the encoder or the
    // output did not take as the encoder's failure.
    if (status != 0 && !stream.IsFailed()) {
        logError("KvFileOpt::saveAs write.Do failed");
        return status;
    }
    int result = encoded != 0 ? KvFileZip::EncodeResult(encoded) : status;
    if (result == 0 && !replaceWith(part, path))
        result = kOutputFailed;
    progress.RetSetTip();
    if (result != 0) {
        logError("KvFileOpt::saveAs Encode failed");
        return result;
    }
    removePart.release();
    return 0;
}

// Reads the first head block of path and hands each resource entry to take.
template <class Take> int readResources(const char* path, Take take)
{
    KvFileReadStream stream;
    if (path == nullptr || !stream.Open(path))
        return kCannotOpen;
    KvFileHead head;
    const int code = head.Read(&stream);
    if (code != 0)
        return code;
    for (const KvStringA& entry : head.GetResources()) {
        if (entry.size() >= 8)
            take(entry.substr(0, 8), entry.substr(8));
    }
    return 0;
}

} // namespace

int KvFileOpt::saveAs(TbDbDatabase* db, const char* path, const char* text, int compression, bool points2d, long hash,
    TbDbExtents* extents, bool option, void* context, sutWriteFileParam* param)
{
    if (param != nullptr)
        compression = param->compression;
    if (text != nullptr && *text != '\0' && compression == 0)
        compression = 1;
    const std::string extraText = param != nullptr ? param->md5 : std::string();
    ForgetCurrentFile forget;

    if (compression == 0) {
        const KvStringA part = createBeside(path);
        RemoveOnExit removePart(part);
        KvFileWriteStream stream(false, points2d);
        if (part.empty() || !stream.Create(part)) {
            logError("KvFileOpt::saveAs create file failed 2");
            logError(path);
            return kOutputFailed;
        }
        int status = 0;
        {
            KvFileWrite driver(&stream, db);
            status = driver.Do(nullptr, 0, hash, extents, option, context, true, true, true, extraText.c_str());
        }
        // The last bytes reach the file only at Close: a flush that fails fails the save.
        if (!stream.Close() && status == 0)
            status = kOutputFailed;
        if (status != 0) {
            logError("KvFileOpt::saveAs write.Do failed 2");
            return status;
        }
        if (!replaceWith(part, path)) {
            logError("KvFileOpt::saveAs create file failed 2");
            logError(path);
            return kOutputFailed;
        }
        removePart.release();
        return 0;
    }

    if (!KvFileZip::WritesSnappy())
        return saveLzma(db, path, compression, points2d, hash, extents, option, context, extraText);

    const KvStringA inner = KvT::GetTmpFileName("_kvweb");
    if (inner.empty()) {
        logError("KvFileOpt::saveAs file name is empty");
        return kNoTemporaryFile;
    }
    RemoveOnExit removeInner(inner);
    KvFileProgress progress;
    progress.Init(db);
    {
        KvFileWriteStream stream(false, points2d);
        if (!stream.Create(inner)) {
            logError("KvFileOpt::saveAs create file failed");
            logError(inner.c_str());
            return kNoTemporaryFile;
        }
        progress.SetTipInfo("save entity data...");
        int status = 0;
        {
            KvFileWrite driver(&stream, db);
            status = driver.Do(nullptr, 0, hash, extents, option, context, false, false, false, nullptr);
        }
        if (!stream.Close() && status == 0)
            status = kOutputFailed;
        progress.RetSetTip();
        if (status != 0) {
            logError("KvFileOpt::saveAs write.Do failed");
            return status;
        }
    }
    KvFileObject::m_pStream = nullptr;

    const ResourceLists lists(db);

    const KvStringA part = createBeside(path);
    RemoveOnExit removePart(part);
    int status = 0;
    if (part.empty()) {
        // The output cannot be created: the encoder's code for that.
        status = KvSingleton<KvInIData>::getInstance()->file_new_zip ? KvFileStatus::kCompressorFailureBase + 5
                                                                     : KvFileStatus::kLzmaOutputUnopened;
    } else {
        status = KvFileZip().Encode(inner, part, &progress, compression, 6, 2, GetVersionString(), text, nullptr, 0,
            hash, lists.fonts, lists.images, lists.externalReferences, extraText, lists.base64Images);
        if (status == 0 && !replaceWith(part, path))
            status = kOutputFailed;
    }
    progress.RetSetTip();
    if (status != 0) {
        logError("KvFileOpt::saveAs Encode failed");
        return status;
    }
    removePart.release();
    return 0;
}

int KvFileOpt::readFile(const char* path, TbDbDatabase* db, void* context)
{
    KvInteriorAssert interior;
    ForgetCurrentFile forget;
    // A folder, a FIFO or a device is no web drawing (opening a FIFO would wait for a writer).
    struct stat st;
    if (path != nullptr && ::stat(path, &st) == 0 && !S_ISREG(st.st_mode)) {
        KvLossTally::Reason(std::string(path) + (S_ISDIR(st.st_mode) ? " is a folder" : " is not a regular file"));
        return kCannotOpen;
    }
    const KvStringA inner = KvT::GetTmpFileName("_kvweb");
    if (inner.empty()) {
        logError("KvFileOpt::readFile file name is empty");
        return kNoTemporaryFile;
    }
    RemoveOnExit removeInner(inner);
    KvFileProgress progress;
    bool plain = false;
    const int decoded = KvFileZip().Decode(path != nullptr ? path : "", inner, &progress, nullptr, plain);
    if (decoded != 0) {
        progress.RetSetTip();
        if (decoded == kCannotOpen)
            systemReason("cannot open", path);
        else
            KvLossTally::Reason(readFailure(decoded, path));
        logError("KvFileOpt::readFile decode error");
        logError(path);
        return decoded;
    }
    const KvStringA source = plain ? KvStringA(path) : inner;
    KvFileReadStream stream;
    if (!stream.Open(source)) {
        systemReason("cannot open", source.c_str());
        logError("KvFileOpt::readFile open error");
        logError(source.c_str());
        return kCannotOpen;
    }
    progress.Init(db);
    int status = 0;
    {
        KvFileRead driver(&stream, db, &progress, context);
        status = driver.Do();
    }
    if (status != 0) {
        KvStringA line;
        line.Format("KvFileOpt::readFile read.Do error,code:%d", status);
        KvLossTally::Reason(std::string(path != nullptr ? path : "") + ": the web drawing's data cannot be read (code "
            + std::to_string(status) + ")");
        logError(line.c_str());
        logError(path);
    }
    stream.Close();
    progress.RetSetTip();
    return status;
}

int KvFileOpt::readPreloading(const char* path, std::vector<std::string>& fonts, std::vector<std::string>& images,
    std::vector<std::string>& externalReferences, std::string& extraText, std::vector<std::string>& base64Images)
{
    return readResources(path, [&](const std::string& prefix, std::string name) {
        if (prefix == "{type:0}")
            fonts.push_back(std::move(name));
        else if (prefix == "{type:1}")
            images.push_back(std::move(name));
        else if (prefix == "{type:2}")
            externalReferences.push_back(std::move(name));
        else if (prefix == "{type:4}")
            base64Images.push_back(std::move(name));
        else if (prefix == "{type:3}")
            extraText = std::move(name);
    });
}

int KvFileOpt::readTheFontsUse(const char* path, std::vector<std::string>& fonts)
{
    return readResources(path, [&](const std::string& prefix, std::string name) {
        if (prefix == "{type:0}")
            fonts.push_back(std::move(name));
    });
}

int KvFileOpt::readTheImagesUse(const char* path, std::vector<std::string>& images)
{
    return readResources(path, [&](const std::string& prefix, std::string name) {
        if (prefix == "{type:1}")
            images.push_back(std::move(name));
    });
}

int KvFileOpt::readRabinHash(const char* path, long& hash)
{
    hash = 0;
    KvFile file;
    if (path == nullptr || !file.Open(path, 0x8000))
        return kNoHash;
    KvFileObject::stuHeadData head {};
    if (file.Read(&head, sizeof(head)) != sizeof(head))
        return kNoHash;
    hash = static_cast<int32_t>(head.hash);
    return 0;
}

bool KvFileOpt::DeleteFile(const char* path)
{
    return path != nullptr && std::remove(path) == 0;
}

KvStringA KvFileOpt::GetVersionString()
{
    return KvFileWrite::GetVersionString();
}
