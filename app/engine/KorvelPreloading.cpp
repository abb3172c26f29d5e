/*
 * Builds and reads the lists of resources a web drawing needs, and keeps the fonts wanted at
 * start. WritePreloadingData gets its JSON from preloadingText, which collects images and
 * references from the database and filters them, and then puts it on disk through a temporary
 * file. GetPreloading and the two GetThe functions go the other way and take the lists from a
 * drawing's head through KvFileOpt. The start fonts live in KorvelData:
 * AddFontsLoadOnInitialization fills that list and GetPreloading merges it into its result, so a
 * font has to be added before the call that should report it.
 */
#include "app/engine/KorvelPreloading.h"

#include "app/engine/KorvelAsyncOperateTools.h"
#include "app/engine/KorvelData.h"
#include "app/engine/KvOcxObject.h"
#include "database/core/KvResourceLists.h"
#include "database/core/TbDbDatabase.h"
#include "fileformat/KvFileOpt.h"
#include "foundation/IKvShxFilesManage.h"
#include "foundation/IKvTrueTypeFontManager.h"
#include "foundation/KvFile.h"
#include "foundation/KvKernel.h"
#include "foundation/KvStringConvert.h"
#include "foundation/KvT.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace Korvel {

namespace {

// The path of the tz drawing an external-reference block of a drawing with tz objects names.
constexpr const char* kTzDrawingName = "___kv___tz___.dwg";
// The tag that ends the names of the pictures the engine makes of embedded objects, followed by
// four more characters (a dot and a three-letter extension).
constexpr const char* kEmbeddedObjectTag = "__kvole__";
// Nine characters of tag plus the four that follow it.
constexpr size_t kEmbeddedObjectTail = 13;
// Create or truncate, text mode.
constexpr unsigned kCreateText = 0x5000;

// The last tag must start exactly 13 characters before the end: "a__kvole__.png" has 14 characters
// and the tag at 1, so it matches, while "a__kvole__1.png" has 15 and does not. The size test
// comes before the subtraction because an unsigned difference would wrap for a shorter name.
bool isEmbeddedObjectPicture(const std::string& name)
{
    const size_t at = name.rfind(kEmbeddedObjectTag);
    return at != std::string::npos && name.size() >= kEmbeddedObjectTail
        && at == name.size() - kEmbeddedObjectTail;
}

std::string lowerAscii(std::string text)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which bytes above 127 would be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string preloadingText(TbDbDatabase* db, const std::string& md5, const std::set<std::string>* converted)
{
    std::vector<std::string> images;
    Kv::GetTheImageUsed(db, images, true);
    std::vector<std::string> references;
    Kv::GetTheFromExternalReferenceUsed(db, references);
    // The set supplies the sorted front part and the drawing's own references follow in their
    // order, less those already in the set. Converted names a and b with references c and a give
    // a, b, c.
    if (converted != nullptr && !converted->empty()) {
        std::vector<std::string> ordered(converted->begin(), converted->end());
        for (const std::string& name : references)
            if (converted->count(name) == 0)
                ordered.push_back(name);
        references = std::move(ordered);
    }

    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("tz");
    writer.Bool(db != nullptr && db->isHaveTzEntity());
    writer.Key("src_file_md5");
    writer.String(md5.c_str(), static_cast<rapidjson::SizeType>(md5.size()));
    writer.Key("images");
    writer.StartArray();
    for (const std::string& path : images) {
        // Tested on the full path, before the folder part is cut off and a URL could no longer be
        // told from a file.
        if (KvT::isUrlPath(path))
            continue;
        const std::string name = KvT::AnalyzeFileName(path, true);
        if (isEmbeddedObjectPicture(name))
            continue;
        // Names are filtered in the local encoding and converted only for output, since JSON text
        // is UTF-8.
        const std::string text = KvStringConvert::LocalToUtf8(name);
        writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
    }
    writer.EndArray();
    writer.Key("externalReference");
    writer.StartArray();
    for (const std::string& name : references) {
        if (name == kTzDrawingName)
            continue;
        const std::string text = KvStringConvert::LocalToUtf8(name);
        writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
    }
    writer.EndArray();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace

bool WritePreloadingData(
    const char* fileName, const std::string& md5, KvOcxObject* object, const std::set<std::string>* converted)
{
    if (fileName == nullptr)
        return false;
    const std::string text = preloadingText(object != nullptr ? object->getDatabase() : nullptr, md5, converted);
    const std::string part = std::string(fileName) + ".part";
    bool written = false;
    {
        KvFile file;
        if (file.Open(part.c_str(), kCreateText)) {
            // The flush counts towards success, so data that could not leave the buffer also
            // prevents the rename.
            written = file.Write(text.data(), static_cast<unsigned>(text.size())) && file.Flush();
            file.Close();
        }
    }
    if (written && std::rename(part.c_str(), fileName) == 0)
        return true;
    // Reached after a failed open, write, flush or rename; a leftover part file is removed in each
    // case.
    std::remove(part.c_str());
    return false;
}

bool GetPreloading(const char* path, std::vector<std::string>& fonts, std::vector<std::string>& images,
    std::vector<std::string>& externalReferences, std::string& md5, std::vector<std::string>& embeddedImages)
{
    // The reader reports success as 0. The start fonts below are merged even when the head could
    // not be read, so fonts may be filled although the result is false.
    const bool read = KvFileOpt::readPreloading(path, fonts, images, externalReferences, md5, embeddedImages) == 0;
    KorvelData* data = KorvelData::existingInstance();
    if (data != nullptr && !data->m_initialFonts.empty()) {
        // Holds lower-cased copies for the comparison only; the entries in fonts keep their
        // spelling. A head entry "{font}Arial.ttf" therefore keeps out a start entry
        // "{font}arial.ttf". The set is not extended in the second loop, so a start font that was
        // added twice is also appended twice.
        std::set<std::string> listed;
        for (const std::string& font : fonts)
            listed.insert(lowerAscii(font));
        for (const KvStringA& font : data->m_initialFonts)
            if (listed.count(font) == 0)
                fonts.push_back(font);
    }
    return read;
}

bool GetTheFontsUse(const char* path, std::vector<std::string>& fonts)
{
    return KvFileOpt::readTheFontsUse(path, fonts) == 0;
}

bool GetTheImageUse(const char* path, std::vector<std::string>& images)
{
    return KvFileOpt::readTheImagesUse(path, images) == 0;
}

int AddFontsLoadOnInitialization(const char* name, int kind)
{
    const std::string text = name != nullptr ? name : "";
    KvStringA entry;
    if (kind == 1)
        entry = "{big}" + text;
    else if (kind == 2)
        entry = "{font}" + text;
    else
        entry = text;
    KorvelData::Instance()->m_initialFonts.push_back(entry);
    return 1;
}

bool isAlreadyNetworkLoaded(const char* name)
{
    if (name == nullptr)
        return false;
    // The manager gets the name without its prefix: "{font}arial.ttf" is asked for as "arial.ttf".
    // The prefix is matched in lower case only.
    if (std::strncmp(name, "{font}", 6) == 0) {
        IKvTrueTypeFontManager* fonts = Kv::TTFFilesManage();
        return fonts != nullptr && fonts->isAlreadyNetworkLoaded(name + 6);
    }
    // Big fonts and plain shape fonts share the SHX manager, so the prefix is cut off and both
    // take the same path. Without a manager the answer is false.
    if (std::strncmp(name, "{big}", 5) == 0)
        name += 5;
    IKvShxFilesManage* shx = Kv::ShxFilesManager();
    return shx != nullptr && shx->isAlreadyNetworkLoaded(name);
}

void LoadFonts(const std::vector<std::string>& fonts, const std::function<void(bool)>& done)
{
    KorvelAsyncOperateTools::LoadFonts(fonts, done);
}

} // namespace Korvel
