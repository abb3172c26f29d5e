#include "database/text/KvTrueTypeFontManager.h"

#include "foundation/KernelData.h"
#include "foundation/KvKernel.h"
#include "foundation/KvPrepareOpenFileCompletion.h"
#include "foundation/KvT.h"

#include <cctype>
#include <sys/stat.h>

namespace KvTTF {

namespace {

KvStringA lowerCase(const char* text)
{
    std::string out = text != nullptr ? text : "";
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return KvStringA(out.c_str());
}

bool isReadableFile(const KvStringA& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

KvTrueTypeFontManager::KvTrueTypeFontManager() = default;

KvTrueTypeFontManager::~KvTrueTypeFontManager()
{
    // One font may sit under several keys: each is destroyed once, the default last.
    std::set<KvTrueTypeFont*> owned;
    for (const auto& [key, font] : fonts)
        if (font != nullptr && font != defaultFont)
            owned.insert(font);
    for (KvTrueTypeFont* font : owned)
        delete font;
    fonts.clear();
    delete defaultFont;
    defaultFont = nullptr;
}

KvStringA KvTrueTypeFontManager::KeyOf(const KvStringA& name)
{
    return lowerCase(KvT::AnalyzeFileName(name, false).c_str());
}

bool KvTrueTypeFontManager::init()
{
    defaultFont = new KvTrueTypeFont();
    const KvStringA name(KernelData::Instance()->m_defaultTrueTypeFontFile.c_str());
    const KvStringA base = KvT::AnalyzeFileName(name, false);
    fonts[base] = defaultFont;
    loadedFiles.insert(lowerCase(base.c_str()));
    KvStringA path;
    path.Format("%s/%s", Kv::GetShxFileDir(), name.c_str());
    if (defaultFont->initialize(path, KvTrueTypeContent {}) != 0) {
        KvStringA text;
        text.Format("error:load %s font failed", name.c_str());
        KvT::Bug(text.c_str());
        return false;
    }
    return true;
}

KvTrueTypeFont* KvTrueTypeFontManager::load(const KvStringA& key) const
{
    if (key.empty() || key == "." || key == "..")
        return nullptr;
    KvStringA path = GetFontFilePath(key.c_str());
    if (!isReadableFile(path)) {
        // Font files keep their extension: the usual ones are tried in turn.
        bool found = false;
        for (const char* extension : { ".ttc", ".ttf", ".otf" }) {
            KvStringA candidate;
            candidate.Format("%s%s", path.c_str(), extension);
            if (isReadableFile(candidate)) {
                path = candidate;
                found = true;
                break;
            }
        }
        if (!found)
            return nullptr;
    }
    auto* font = new KvTrueTypeFont();
    if (font->initialize(path, KvTrueTypeContent {}) != 0) {
        delete font;
        return nullptr;
    }
    return font;
}

KvTrueTypeFont* KvTrueTypeFontManager::getFont(const KvStringA& name)
{
    // Texts ask for their font by name run after run: the key of the name asked for last is kept (a
    // key depends on the name alone), the font is looked up afresh.
    if (!lastNameKept || name != lastName) {
        lastKey = KeyOf(name);
        lastName = name;
        lastNameKept = true;
    }
    const KvStringA key = lastKey;
    const auto it = fonts.find(key);
    if (it != fonts.end())
        return it->second;
    KvTrueTypeFont* font = load(key);
    if (font == nullptr)
        font = defaultFont;
    fonts[key] = font;
    return font;
}

IKvTrueTypeFont* KvTrueTypeFontManager::getTrueTypeFont(KvStringA name)
{
    return getFont(name);
}

KvStringA KvTrueTypeFontManager::GetFontFilePath(const char* name) const
{
    const KvStringA key = lowerCase(name);
    const auto alias = aliases.find(key);
    KvStringA path;
    path.Format("%s/%s", Kv::GetShxFileDir(), alias != aliases.end() ? alias->second.c_str() : (name ? name : ""));
    return path;
}

void KvTrueTypeFontManager::AddFontAliasName(const char* name, const char* fileName)
{
    aliases.emplace(lowerCase(name), KvStringA(fileName != nullptr ? fileName : ""));
}

void KvTrueTypeFontManager::AddNetworkLoadingFont(const char* name, const char* networkName, const char* fileName)
{
    const KvStringA key = lowerCase(name);
    aliases.emplace(key, KvStringA(fileName != nullptr ? fileName : ""));
    networkFonts.emplace(KvStringA(networkName != nullptr ? networkName : ""), key);
}

void KvTrueTypeFontManager::AddTTFFile(const KvStringA& name, KvTrueTypeFont* font)
{
    const KvStringA key = KeyOf(name);
    const auto it = fonts.find(key);
    if (it == fonts.end()) {
        fonts[key] = font;
    } else if (it->second == defaultFont) {
        it->second = font;
    } else if (font != nullptr && font != defaultFont && font != it->second) {
        delete font;
    }
}

bool KvTrueTypeFontManager::isAlreadyNetworkLoaded(const char* name)
{
    return loadedFiles.count(KeyOf(KvStringA(name != nullptr ? name : ""))) != 0;
}

void KvTrueTypeFontManager::NetworkLoadShxFile(const char*, const std::function<void(bool)>& done)
{
    if (done)
        done(false);
}

void KvTrueTypeFontManager::NetworkPreparationLoadShxFile(const char*)
{
    KvPrepareOpenFileCompletion::getInstance()->ReleaseOneNeedFontLoadResultConut();
}

void KvTrueTypeFont2::Init()
{
    KvTrueTypeFont font;
    KvTrueTypeContent content;
    content.faceName = "SimSun";
    font.initialize(KvStringA("C:\\WINDOWS\\fonts\\simsun.ttc"), content);
}

IKvTrueTypeFontManager* CreateTrueTypeFontManager()
{
    return new KvTrueTypeFontManager();
}

} // namespace KvTTF
