#include "fileformat/KvFileZip.h"

#include "database/entities/TbDbExtents.h"
#include "fileformat/KvFile7Z.h"
#include "fileformat/KvFileHead.h"
#include "fileformat/KvFileReadStream.h"
#include "fileformat/KvFileSnappy.h"
#include "fileformat/KvFileStatus.h"
#include "foundation/KvFile.h"
#include "foundation/KvInIData.h"
#include "foundation/KvSingleton.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Maps a compressor's or decompressor's result into the web file's codes: 3201 + n for a failure
// n below 50, 3201 for any other.
int mapResult(int result, int failed)
{
    if (result == 0)
        return 0;
    if (result == -1)
        return failed;
    if (result >= 1 && result <= 49)
        return KvFileStatus::kCompressorFailureBase + result;
    return KvFileStatus::kCompressorFailureBase;
}

void appendAll(std::list<KvStringA>& list, const char* prefix, const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        list.emplace_back(prefix + name);
}

// The outer head is built from its own fields alone: the switches of whatever stream was current
// before do not belong to it.
class NoCurrentStream {
public:
    NoCurrentStream()
        : m_saved(KvFileObject::m_pStream)
    {
        KvFileObject::m_pStream = nullptr;
    }
    ~NoCurrentStream() { KvFileObject::m_pStream = m_saved; }
    NoCurrentStream(const NoCurrentStream&) = delete;
    NoCurrentStream& operator=(const NoCurrentStream&) = delete;

private:
    KvStream* m_saved;
};

} // namespace

KvFileZip::~KvFileZip() = default;

uint64_t KvFileZip::InnerLengthCeiling(uint64_t payloadBytes)
{
    constexpr uint64_t kStreamLimit = 0xFFFFFFFFull;
    constexpr uint64_t kAllowance = 64ull << 20;
    if (payloadBytes >= kStreamLimit / 1024)
        return kStreamLimit;
    return std::min(payloadBytes * 1024 + kAllowance, kStreamLimit);
}

bool KvFileZip::OpenInnerFile(KvFile& file, const KvStringA& path)
{
    constexpr unsigned kUpdateBinary = 0x0002 | 0x8000;
    constexpr unsigned kCreateBinary = 0x1000 | 0x0001 | 0x8000;
    if (file.Open(path.c_str(), kUpdateBinary) && file.GetLength() == 0)
        return true;
    return file.Open(path.c_str(), kCreateBinary);
}

int KvFileZip::ReadOuterBlocks(KvStream* stream)
{
    int status = KvFileHead().Read(stream);
    if (status == 0) {
        void* image = nullptr;
        unsigned short size = 0;
        status = KvFilePrvViewImageData().Read1(image, size, stream);
        std::free(image);
    }
    return status;
}

bool KvFileZip::WritesSnappy()
{
    return KvSingleton<KvInIData>::getInstance()->file_new_zip;
}

void KvFileZip::SetOuterHead(KvFileHead& head, bool snappy, int formatVersion, int formatRevision,
    const KvStringA& versionString, long hash, const std::vector<std::string>& fonts,
    const std::vector<std::string>& images, const std::vector<std::string>& externalReferences,
    const std::string& extraText, const std::vector<std::string>& base64Images)
{
    head.SetData(
        formatVersion, formatRevision, snappy ? KvFileHead::kSnappy : KvFileHead::kLzma, false, versionString, hash);
    std::list<KvStringA>& resources = head.GetResources();
    resources.clear();
    appendAll(resources, "{type:0}", fonts);
    appendAll(resources, "{type:1}", images);
    appendAll(resources, "{type:4}", base64Images);
    appendAll(resources, "{type:2}", externalReferences);
    resources.emplace_back("{type:3}" + extraText);
}

int KvFileZip::EncodeResult(int result)
{
    return mapResult(result, KvFileStatus::kCompressorFailed);
}

int KvFileZip::Encode(KvStringA innerPath, KvStringA outPath, KvFileProgress* progress, int compression,
    int formatVersion, int formatRevision, const KvStringA& versionString, const char*, void* previewData,
    int previewSize, long hash, const std::vector<std::string>& fonts, const std::vector<std::string>& images,
    const std::vector<std::string>& externalReferences, const std::string& extraText,
    const std::vector<std::string>& base64Images)
{
    NoCurrentStream outerHead;
    KvFileHead head;
    KvFilePrvViewImageData preview;
    preview.SetData(previewData, previewSize);
    const bool snappy = WritesSnappy();
    SetOuterHead(head, snappy, formatVersion, formatRevision, versionString, hash, fonts, images, externalReferences,
        extraText, base64Images);
    const int result = snappy ? KvFileSnappy().Encode(innerPath, outPath, progress, &head, &preview)
                              : KvFile7Z().Encode(innerPath, outPath, compression, progress, &head, &preview);
    return EncodeResult(result);
}

int KvFileZip::Decode(KvStringA inPath, KvStringA innerPath, KvFileProgress* progress, const char*, bool& plain)
{
    KvFileHead head;
    {
        KvFileReadStream in;
        if (!in.Open(inPath))
            return KvFileStatus::kCannotOpen;
        const int code = head.Read(&in);
        if (code != 0)
            return code;
    }
    plain = false;
    Kcad::ErrorStatus status = static_cast<Kcad::ErrorStatus>(KvFileStatus::kCompressorFailed);
    switch (head.GetZipType()) {
    case KvFileHead::kNone:
        plain = true;
        return 0;
    case KvFileHead::kLzma:
        if (head.GetOptionFlag())
            return KvFileStatus::kCompressorFailed;
        return mapResult(KvFile7Z().Decode(inPath, innerPath, progress, status), status);
    case KvFileHead::kSnappy:
        return mapResult(KvFileSnappy().Decode(inPath, innerPath, progress, status), status);
    }
    return KvFileStatus::kCompressorFailed;
}
