/*
 * Keeps the fonts of the process in one map from lower-cased file name to font and hands them out
 * as ids, which are the font addresses. Names pass through ProcShxFileName and lowerAscii to
 * become keys; a load that finds no entry opens the file and goes through registerFont, which also
 * drops the cached name lookups and raises the generation. Later calls turn an id back into a font
 * with fontOf, or with textFontOf and bigFontOf where id 0 means the default. Init has to run
 * before ids resolve, because the set of known fonts is filled by the Clear it starts with. Clear
 * ends the life of the loaded fonts, and the empty font then stands in as both defaults.
 */
#include "database/text/KvShxFilesManage.h"

#include "database/text/KvShxFontTable.h"
#include "foundation/KernelData.h"
#include "foundation/KvKernel.h"
#include "foundation/KvLog.h"
#include "foundation/KvT.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <set>
#include <typeinfo>

// Shape 63 ('?'): an empty name, then two strokes (the hook and the dot) at half scale.
const unsigned char KvShxFilesManage::defChar[37] = { 0x00, 0x02, 0x0E, 0x03, 0x02, 0x0E, 0x08, 0xFD, 0xF4, 0x0E,
    0x04, 0x02, 0x54, 0x01, 0x12, 0x10, 0x1E, 0x1C, 0x1A, 0x1C, 0x02, 0x1C, 0x01, 0x1C, 0x02, 0x30, 0x0E, 0x03, 0x02,
    0x0E, 0x08, 0xF9, 0xFA, 0x0E, 0x04, 0x02, 0x00 };

namespace {

// The placeholder's metrics before Init and after it.
constexpr double kBareDefCharSize = 10.0;
constexpr double kDefCharCellHeight = 12.0;
constexpr double kDefCharInkWidth = 6.0;

KvStringA lowerAscii(KvStringA text)
{
    // The cast matters for bytes above 0x7F: where char is signed they are negative, and tolower
    // is undefined for negative values other than EOF.
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The default names, which SetDefaultText and SetDefaultBigText replace for the process.
KvStringA& defaultTextName()
{
    // Allocated and never deleted, so the name stays usable while other static objects are being
    // destroyed at exit.
    static KvStringA& name = *new KvStringA("txt.shx");
    return name;
}

KvStringA& defaultBigName()
{
    static KvStringA& name = *new KvStringA("hztxt.shx");
    return name;
}

long long idOf(const KvShxFile* font)
{
    // fontOf reverses this cast. A null font gives 0, the same value as kInvalidShxId.
    return static_cast<long long>(reinterpret_cast<intptr_t>(font));
}

} // namespace

KvShxFilesManage::KvShxFilesManage()
    : emptyFont(std::make_unique<KvShxFile>(0))
{
    // Set in the body because emptyFont is declared after these pointers and so is constructed
    // later than they are. From here on neither default is null, which lets the loading code use
    // them without a test.
    defTextFont = emptyFont.get();
    defBigFont = emptyFont.get();
    defCharData.advance = kBareDefCharSize;
    defCharData.cellHeight = kBareDefCharSize;
}

KvShxFilesManage::~KvShxFilesManage()
{
    // Must run while emptyFont still exists, since Clear points the defaults at it; the unique_ptr
    // releases it afterwards.
    Clear();
}

int KvShxFilesManage::Init()
{
    Clear();
    sampleFont = nullptr;
    // Clear leaves this flag alone, so only Init allows another attempt at a sample font that
    // failed to open.
    sampleFontFailed = false;

    KvShxFile::stuShxPline* strokes = nullptr;
    double advance = 0.0;
    const KvShxFile::stuShxIndex index { 63, uint16_t(sizeof defChar), 0 };
    emptyFont->RealGenShape(defChar, index, advance, false, 2.0, KvShxFile::kShxShape, strokes, nullptr, nullptr);
    defCharData = KvShxFile::stuShxData { advance, kDefCharCellHeight, kDefCharInkWidth, 0.0, 0.0, strokes };

    struct Default {
        const KvStringA& name;
        bool bigFont;
        // A reference to the member pointer, so that assigning d.font in the loop changes
        // defTextFont or defBigFont itself.
        KvShxFile*& font;
    };
    for (const Default& d : { Default { defaultTextName(), false, defTextFont }, Default { defaultBigName(), true, defBigFont } }) {
        // Loaded without replacement, because the defaults are what other missing fonts are
        // replaced with. A default that fails stays registered under its own name as a font
        // without characters.
        KvShxFile* font = LoadShxFile(d.name.c_str(), d.bigFont, false, nullptr, &__KvInitLoadResultCall_Imp__);
        if (isOpened(font)) {
            d.font = font;
            continue;
        }
        // Every character of this kind is then the placeholder: say so.
        KvStringA text;
        text.Format("加载%s字型文件失败!", d.name.c_str());
        KvT::Bug(text.c_str());
        Kv::writeLog(text.c_str(), Kv::kLogWarn);
        d.font = emptyFont.get();
    }
    ++generation;
    return 1;
}

void KvShxFilesManage::Clear()
{
    // A font added under several names is deleted once.
    std::set<KvShxFile*> owned;
    for (auto& [name, entry] : fontMap) {
        // A replaced entry only borrows a default font, which is either owned by another entry or
        // is the empty font held by emptyFont. Deleting through it would free that font twice or
        // free the empty one.
        if (!entry.second)
            owned.insert(entry.first);
    }
    fontMap.clear();
    // The cached values point into entries of fontMap, so they must go together with them.
    nameLookups.clear();
    for (KvShxFile* font : owned)
        delete font;
    // Without this reset the addresses of the deleted fonts would still pass fontOf and be
    // dereferenced.
    knownFonts = { emptyFont.get() };
    KvShxFile::FrreShxData(defCharData);
    // Clear runs again in the next Init or in the destructor, and must not hand the same strokes
    // over a second time.
    defCharData.plines = nullptr;
    // Nothing points at a deleted font until the next Init.
    defTextFont = emptyFont.get();
    defBigFont = emptyFont.get();
    sampleFont = nullptr;
    ++generation;
}

KvShxFilesManage* KvShxFilesManage::Instance()
{
    IKvShxFilesManage* installed = Kv::ShxFilesManager();
    // Text measuring asks for every run: the installed registry is most often of this very class,
    // which the type alone tells; a class derived from it (or another one) takes the full cast.
    if (installed != nullptr && typeid(*installed) == typeid(KvShxFilesManage))
        return static_cast<KvShxFilesManage*>(installed);
    return dynamic_cast<KvShxFilesManage*>(installed);
}

bool KvShxFilesManage::isOpened(const KvShxFile* font)
{
    return font != nullptr && !font->indexMap.empty();
}

KvShxFile* KvShxFilesManage::fontOf(long long id) const
{
    KvShxFile* font = reinterpret_cast<KvShxFile*>(static_cast<intptr_t>(id));
    // The pointer is only compared with the known ones, not dereferenced, so an id left over from
    // before a Clear can be tested.
    return knownFonts.count(font) != 0 ? font : nullptr;
}

// The key must not be registered yet: emplace keeps an existing entry, and the new font would then
// have no owner. With replaced false, ownership of the font passes to the map.
void KvShxFilesManage::registerFont(const KvStringA& key, KvShxFile* font, bool replaced)
{
    fontMap.emplace(key, std::make_pair(font, replaced));
    // A cached null records that a name had no entry, which the new entry may have made untrue.
    nameLookups.clear();
    ++generation;
    knownFonts.insert(font);
}

KvShxFile* KvShxFilesManage::textFontOf(long long id) const
{
    // Only id 0 falls back to the default. Another id that is not known gives null, so callers
    // have to handle null as well.
    return id != kInvalidShxId ? fontOf(id) : defTextFont;
}

KvShxFile* KvShxFilesManage::bigFontOf(long long id) const
{
    return id != kInvalidShxId ? fontOf(id) : defBigFont;
}

KvStringA KvShxFilesManage::ProcShxFileName(const char* name)
{
    KvStringA result(name != nullptr ? name : "");
    if (result.empty())
        return result;
    // A dot counts as an extension only in the last path part. In "a.b/txt" the last dot is at 1
    // and a '/' follows it, so the result is "a.b/txt.shx"; "txt.shx" stays as it is.
    const size_t dot = result.rfind('.');
    if (dot == std::string::npos || dot + 1 == result.size() || result.find('/', dot) != std::string::npos)
        result += ".shx";
    return result;
}

KvShxFile* KvShxFilesManage::LoadShxFile(
    const char* name, bool bigFont, bool replaceMissing, char** message, void (*done)(int))
{
    const KvStringA normal = lowerAscii(ProcShxFileName(name));
    if (normal.empty()) {
        if (done)
            done(-2);
        return nullptr;
    }
    // Only the file-name part: a drawing's font name never leaves the font folder.
    const KvStringA file = KvT::AnalyzeFileName(normal, true);
    // Reached only for a non-empty name; with an empty one *message keeps the caller's value, so
    // callers should preset it.
    if (message)
        *message = nullptr;
    KvStringA path;
    path.Format("%s/%s", Kv::GetShxFileDir(), file.c_str());
    // "Fonts/TXT" has become "fonts/txt.shx" by now, and its key is "txt.shx", the same as for
    // plain "txt".
    const KvStringA key = lowerAscii(KvT::AnalyzeFileName(path, true));

    const auto registered = fontMap.find(key);
    // The first load of a name decides its entry. A later call gets the same font whatever its
    // bigFont and replaceMissing say, and no replacement text.
    if (registered != fontMap.end()) {
        if (done)
            done(0);
        return registered->second.first;
    }

    auto font = std::make_unique<KvShxFile>(KvShxFontTable::CodePage(key));
    KvShxFile* result = font.get();
    bool replaced = false;
    KvStringA replacement;
    if (!font->Open(path) && replaceMissing) {
        // The font that failed is deleted here, so result must be pointed at the default before
        // anything uses it. For a missing "abc.shx" asked for as a text font, the entry becomes
        // the default text font with replaced set.
        font.reset();
        result = bigFont ? defBigFont : defTextFont;
        replacement.Format("\n replace [%s] with [%s]", key.c_str(), bigFont ? GetDefBigTxtShx() : GetDefTxtShx());
        KvT::Bug(replacement.c_str());
        Kv::writeLog(replacement.c_str(), Kv::kLogWarn);
        replaced = true;
    }
    // A font that did not open and is not replaced stays registered: it has no characters.
    font.release();
    registerFont(key, result, replaced);
    if (done)
        done(0);
    if (message && !replacement.empty()) {
        *message = static_cast<char*>(std::calloc(replacement.size() + 1, 1));
        if (*message)
            std::memcpy(*message, replacement.c_str(), replacement.size());
    }
    return result;
}

int KvShxFilesManage::LoadShxFile(const KvStringA& name, bool bigFont, bool, KvStringA* message, void*)
{
    // Preset to null because an empty name returns before the pointer is written; free accepts
    // null.
    char* text = nullptr;
    const KvShxFile* font = LoadShxFile(name.c_str(), bigFont, true, &text, nullptr);
    if (message)
        *message = KvStringA(text != nullptr ? text : "");
    std::free(text);
    // A missing file still gives 1, since a default font comes back for it; 0 means the name was
    // empty.
    return font != nullptr ? 1 : 0;
}

void KvShxFilesManage::AddShxFile(const KvStringA& name, KvShxFile* font, bool bigFont)
{
    const KvStringA key = lowerAscii(KvT::AnalyzeFileName(name, true));
    const auto registered = fontMap.find(key);
    if (registered != fontMap.end()) {
        // Adding the registered font again under its own key must not delete it, as the map still
        // uses it.
        if (font != registered->second.first)
            delete font;
        return;
    }
    if (font == nullptr)
        registerFont(key, bigFont ? defBigFont : defTextFont, true);
    else
        registerFont(key, font, false);
}

long long KvShxFilesManage::GetIdForShxFileName(KvStringA name, bool* replaced, bool bigFont, bool useDefault)
{
    // Looked up by the exact spelling asked for, so "TXT" and "txt.shx" take two cache slots that
    // lead to one entry.
    auto looked = nameLookups.find(name);
    if (looked == nameLookups.end()) {
        const KvStringA normal = ProcShxFileName(name.c_str());
        const auto registered
            = normal.empty() ? fontMap.end() : fontMap.find(lowerAscii(KvT::AnalyzeFileName(normal, true)));
        // Bounds the cache by emptying it whole; the entries are rebuilt from fontMap on demand.
        if (nameLookups.size() >= kMaxNameLookups)
            nameLookups.clear();
        // A std::map does not move its elements on insertion, so the address of the entry stays
        // good until fontMap is cleared. A miss is cached as null.
        looked = nameLookups.emplace(name, registered == fontMap.end() ? nullptr : &registered->second).first;
    }
    const std::pair<KvShxFile*, bool>* entry = looked->second;
    if (entry == nullptr) {
        if (!useDefault)
            return kInvalidShxId;
        // The default is read at each call and not cached, so a changed default takes effect
        // without emptying nameLookups.
        return idOf(bigFont ? defBigFont : defTextFont);
    }
    if (replaced)
        *replaced = entry->second;
    return idOf(entry->first);
}

void KvShxFilesManage::GetLoadFailedShxFile(std::vector<KvStringA>& names) const
{
    for (const auto& [name, entry] : fontMap) {
        if (entry.second)
            names.push_back(name);
    }
}

int KvShxFilesManage::CodePageFormShxFileName(const KvStringA& name)
{
    return KvShxFontTable::CodePage(name);
}

bool KvShxFilesManage::GetShxFileHeight(KvStringA name, double& height)
{
    height = 1.0;
    return KvShxFontTable::Height(name, height);
}

bool KvShxFilesManage::GetShxFileWidth(KvStringA name, double& width)
{
    width = 1.0;
    return KvShxFontTable::FixedAdvance(name, width);
}

bool KvShxFilesManage::GetShxFileSpaceWidth(KvStringA name, double& width)
{
    width = 0.5;
    KvShxFontTable::SpaceWidth(name, width);
    return true;
}

void KvShxFilesManage::FindShxFile(KvStringA, std::vector<KvStringA>&)
{
}

// Entries already registered as replaced hold the pointer of the earlier default and keep it; only
// later replacements and uses of id 0 see the new one.
bool KvShxFilesManage::setDefault(const KvStringA& name, bool bigFont)
{
    KvShxFile* font = LoadShxFile(name.c_str(), bigFont, false);
    if (!isOpened(font))
        return false;
    (bigFont ? defBigFont : defTextFont) = font;
    (bigFont ? defaultBigName() : defaultTextName()) = font->fileName;
    // Needed even though loading may have raised it: a font that was already registered does not
    // pass through registerFont again.
    ++generation;
    return true;
}

bool KvShxFilesManage::SetDefaultText(KvStringA name)
{
    if (setDefault(name, false))
        return true;
    KvT::Bug("SetDefaultText failed");
    return false;
}

bool KvShxFilesManage::SetDefaultBigText(KvStringA name)
{
    return setDefault(name, true);
}

const char* KvShxFilesManage::GetDefTxtShx()
{
    // The pointer belongs to the stored name, which SetDefaultText overwrites, so it should not be
    // kept across such a call.
    return defaultTextName().c_str();
}

const char* KvShxFilesManage::GetDefBigTxtShx()
{
    return defaultBigName().c_str();
}

KvShxFile* KvShxFilesManage::GetDefSamplexTxtShx()
{
    if (sampleFont == nullptr && !sampleFontFailed) {
        KvShxFile* font = LoadShxFile(kDefSamplexTxtShx, false, false);
        if (isOpened(font))
            sampleFont = font;
        else
            sampleFontFailed = true;
    }
    return sampleFont;
}

bool KvShxFilesManage::isDefSamplexTxtShx(long long id) const
{
    // Does not load the sample font, so the answer is false until GetDefSamplexTxtShx has. The
    // null test keeps an unknown id, for which fontOf gives null, from matching a sample font that
    // is null too.
    return sampleFont != nullptr && fontOf(id) == sampleFont;
}

KvStringA KvShxFilesManage::GetShxFileName(long long id)
{
    const KvShxFile* font = fontOf(id);
    return font != nullptr ? font->fileName : KvStringA();
}

bool KvShxFilesManage::isAlreadyNetworkLoaded(const char* name)
{
    const KvStringA normal = ProcShxFileName(name);
    if (normal.empty())
        return true;
    return networkLoaded.count(lowerAscii(KvT::AnalyzeFileName(normal, true))) != 0;
}

void KvShxFilesManage::NetworkLoadShxFile(const char*, bool, const std::function<void(bool)>& done)
{
    if (done)
        done(false);
}

bool KvShxFilesManage::GetShxFileFormat(long long id, KvShxFile::ShxFileFormat& format)
{
    const KvShxFile* font = fontOf(id);
    // The format is written even when the answer is false, so it is defined for id 0 and unknown
    // ids.
    format = font != nullptr ? font->format : KvShxFile::kShxShape;
    return font != nullptr;
}

void KvShxFilesManage::GetShxFileParam(long long id, double& height, double& below, double& spaceWidth)
{
    const KvShxFile* font = textFontOf(id);
    if (font == nullptr) {
        // Taken for a non-zero id the registry does not know; the values then come from the base
        // class.
        IKvShxFilesManage::GetShxFileParam(id, height, below, spaceWidth);
        return;
    }
    height = font->height;
    below = font->below;
    spaceWidth = font->spaceWidth;
}

TbGeMatrix2d KvShxFilesManage::GetMat(long long textId, long long, unsigned short code)
{
    const KvShxFile* font = textFontOf(textId);
    return font != nullptr ? font->GetMat(code) : TbGeMatrix2d();
}

double KvShxFilesManage::GetScale(long long textId, long long, unsigned short code)
{
    const KvShxFile* font = textFontOf(textId);
    return font != nullptr ? font->GetScale(code) : 1.0;
}

bool KvShxFilesManage::isHaveQwm(long long id, unsigned short code)
{
    const KvShxFile* font = fontOf(id);
    return font != nullptr && font->isHaveQwm(code);
}

bool KvShxFilesManage::GetQwmFormSymbolName(long long id, KvStringA name, unsigned short& number)
{
    // Cleared first, so an unknown font leaves 0 and not the caller's old value.
    number = 0;
    const KvShxFile* font = fontOf(id);
    return font != nullptr && font->GetQwmFormSymbolName(std::move(name), number);
}
