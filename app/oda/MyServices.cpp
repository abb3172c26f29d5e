/*
 * Answers the kit's calls back into the host for support files, fonts, message texts, warnings and
 * progress. File lookup asks the kit's base class before the font folder, while TrueType
 * substitution tries fixed names and the folder before the base class. One object serves the
 * process: getInstance builds it in the kit's memory, addRef and release count its users, and the
 * destructor clears the shared pointer so that a later call builds a new one. The document and the
 * progress face are borrowed pointers and may be null.
 */
#include "app/oda/MyServices.h"

#include "app/oda/OdaErrorRelpeceFontFix.h"
#include "conversion/KvOdString.h"
#include "database/core/CInformationFace.h"
#include "foundation/KvInIData.h"
#include "foundation/KvKernel.h"
#include "foundation/KvLog.h"
#include "foundation/KvLossKind.h"
#include "foundation/KvLossTally.h"
#include "foundation/KvSingleton.h"
#include "foundation/KvStringA.h"
#include "kit/runtime/OdAlloc.h"
#include "kit/runtime/OdResultMessage.h"

#include <algorithm>
#include <new>

namespace {

// The text after the last "/" or "\" of a name (the whole name without either).
OdString afterLastSeparator(const OdString& name)
{
    // reverseFind gives -1 for a missing separator, so the larger index is the last separator of
    // either kind: "a/b\c" has them at 1 and 3 and gives "c".
    const int cut = std::max(name.reverseFind(L'/'), name.reverseFind(L'\\'));
    return cut >= 0 ? name.mid(cut + 1) : name;
}

} // namespace

std::atomic<MyServices*> MyServices::instance { nullptr };
std::mutex MyServices::iOdaAppServices_classMutex;

MyServices::MyServices() = default;

MyServices::~MyServices()
{
    // The exchange clears the pointer only if it still names this object. It needs a local copy
    // because a failed exchange overwrites its first argument.
    MyServices* self = this;
    instance.compare_exchange_strong(self, nullptr);
}

MyServices* MyServices::getInstance()
{
    // The acquire pairs with the release store below: a thread that sees the pointer also sees the
    // finished object, without taking the lock.
    if (MyServices* services = instance.load(std::memory_order_acquire))
        return services;
    std::lock_guard<std::mutex> lock(iOdaAppServices_classMutex);
    // Another thread may have built the object while this one waited. The mutex already orders the
    // two, so a relaxed load is enough.
    if (MyServices* services = instance.load(std::memory_order_relaxed))
        return services;
    void* memory = nullptr;
    // Follows the protocol of operator new: the installed handler is called until memory turns up
    // or it throws, and without a handler bad_alloc is thrown. The memory must come from odrxAlloc
    // because release returns it with odrxFree.
    while ((memory = odrxAlloc(sizeof(MyServices))) == nullptr) {
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
            throw std::bad_alloc();
        handler();
    }
    MyServices* services = nullptr;
    try {
        services = new (memory) MyServices;
    } catch (...) {
        // Placement new does not own the block, so it has to be given back by hand.
        odrxFree(memory);
        throw;
    }
    // The count is still 0, as no reference is taken for the caller. One addRef and release pair
    // on a fresh object therefore goes 0, 1, 0 and destroys it.
    instance.store(services, std::memory_order_release);
    return services;
}

void MyServices::addRef()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    ++m_refCount;
}

void MyServices::release()
{
    // Carried out of the locked block because m_mutex is a member: destroying the object under the
    // guard would destroy a locked mutex, which the guard would then unlock in freed memory.
    bool last = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        last = --m_refCount == 0;
    }
    if (last) {
        // The block starts at the most derived object, which the kit's allocator handed out.
        void* memory = dynamic_cast<void*>(this);
        // Undoes the placement new of getInstance. The block's address is taken before this, as
        // dynamic_cast needs a living object.
        this->~MyServices();
        odrxFree(memory);
    }
}

OdString MyServices::formatMessage(unsigned int code, va_list* /*argList*/)
{
    return OdString(odResultText(code).c_str(), CP_ASCII);
}

void MyServices::start(const OdString& /*displayString*/)
{
    if (m_face == nullptr)
        return;
    // The tip is fixed and the kit's own text is not used.
    m_face->SetTipInfo("打开DWG图纸文件");
    m_face->SetProgressBarPos(0);
    m_face->ShowProgressBar(true);
    m_face->Notify();
}

void MyServices::stop()
{
    if (m_face == nullptr)
        return;
    m_face->ShowProgressBar(false);
    m_face->Notify();
}

void MyServices::meterProgress()
{
    if (m_face == nullptr)
        return;
    // Comparing the position before and after the step limits notifications to the calls that
    // really moved the bar.
    const int32_t shown = m_face->barPosition;
    m_face->StepProgressBar();
    if (m_face->barPosition != shown)
        m_face->Notify();
}

void MyServices::setLimit(int max)
{
    if (m_face == nullptr)
        return;
    // The limit must not be negative, since the cast would turn -1 into 4294967295.
    m_face->SetProgressBarRange(static_cast<unsigned int>(max));
    m_face->ShowProgressBar(true);
    m_face->Notify();
}

OdString MyServices::findFile(const OdString& fileName, OdRxObject* database, FindFileHint hint)
{
    int cut = fileName.reverseFind(L'/');
    if (cut < 0)
        cut = fileName.reverseFind(L'\\');
    // The requested folder is dropped and the search goes by name: "C:\fonts\txt.shx" becomes
    // "txt.shx".
    OdString baseName = cut >= 0 ? fileName.mid(cut + 1) : fileName;

    const OdString found = kitFindFile(baseName, database, hint);
    if (!found.isEmpty())
        return found;

    // Upper-cased so that the comparison ignores case. "ansi31.pat" keeps its name, while "gbcbig"
    // yields "CBIG", matches nothing and becomes "gbcbig.shx".
    OdString extension = baseName.right(4);
    extension.makeUpper();
    if (hint == kTextureMapFile) {
        // Texture names keep their own extension; only the file name counts.
        baseName.replace(L'/', L'\\');
        baseName = afterLastSeparator(baseName);
    } else if (extension != L".SHX" && extension != L".PAT" && extension != L".TTF" && extension != L".TTC"
        && extension != L".OTF") {
        baseName += L".shx";
    }

    const OdString folder = FontFolder();
    const KvStringA subFolder = OdaErrorRelpeceFontFix::GetPath(static_cast<const char*>(baseName));
    // A recorded sub-folder is only a first try; if the file is not readable there, the font
    // folder itself is tried next.
    if (!subFolder.empty()) {
        const OdString path = folder + L"/" + OdString(subFolder.c_str()) + L"/" + baseName;
        if (isReadable(path))
            return path;
    }
    const OdString path = folder + L"/" + baseName;
    // found is known to be empty by now, so it serves as the answer for a miss.
    return isReadable(path) ? path : found;
}

bool MyServices::KvFindTuretypeFontPath(OdString name, OdString& path, OdString& fileName)
{
    // The name comes from a drawing: only its last part is joined to the font folder.
    name = afterLastSeparator(name);
    // Tested after the folders are cut off, so a dot in a folder name does not count: "v1.0/Song"
    // has none.
    const bool hasDot = name.find(L'.') >= 0;
    // On a case-sensitive file system the files in the font folder must have lower-case names to
    // be found.
    name.makeLower();
    const OdString folder = FontFolder();
    // Any dot counts, so "font 2.0" is tried only as it stands and gets no extension. The output
    // arguments are written only on success.
    if (hasDot) {
        const OdString candidate = folder + L"/" + name;
        if (!isReadable(candidate))
            return false;
        path = candidate;
        fileName = name;
        return true;
    }
    for (const OdChar* extension : { L"ttc", L"ttf", L"otf" }) {
        const OdString file = name + L"." + extension;
        const OdString candidate = folder + L"/" + file;
        if (isReadable(candidate)) {
            path = candidate;
            fileName = file;
            return true;
        }
    }
    return false;
}

bool MyServices::ttfFileNameByDescriptor(const OdTtfDescriptor& description, OdString& fileName)
{
    const OdString& typeface = description.typeface();
    // Comes before the kit's mapping, which could otherwise settle Arial first.
    if (KvSingleton<KvInIData>::getInstance()->linux_replace_arial_font && typeface.iCompare(L"Arial") == 0) {
        fileName = FontFolder() + L"/stadobe.otf";
        return true;
    }
    if (kitTtfFileNameByDescriptor(description, fileName))
        return true;
    OdString path;
    OdString file;
    if (KvFindTuretypeFontPath(typeface, path, file)) {
        // The full path is handed back here, whereas getSubstituteFont returns the bare file name.
        fileName = path;
        return true;
    }
    fileName = FontFolder() + L"/syadobe.otf";
    OdString lower = typeface;
    lower.makeLower();
    KvStringA line;
    line.Format(
        "\n MyServices::ttfFileNameByDescriptor falied find:%s,use syadobe.otf replace", KvOdString(lower).c_str());
    Kv::writeLog(line.c_str(), Kv::kLogError, KvLoss::kFontsReplaced);
    return true;
}

void MyServices::warning(const OdString& message)
{
    warning(KvLoss::kKitWarnings, message, 1);
}

void MyServices::warning(const char* group, const OdString& message, OdUInt64 count)
{
    // The kit warns of data it left out or changed: written whatever the log's output level.
    KvLossTally::Line(group != nullptr ? group : KvLoss::kKitWarnings.name, KvOdString(message).c_str(),
        static_cast<std::size_t>(count));
}

void MyServices::warning(OdResult warningCode)
{
    // Reaches the grouped overload through the plain one, so a code is logged as its table text
    // with a count of 1.
    warning(formatMessage(static_cast<unsigned int>(warningCode)));
}

OdString MyServices::getSubstituteFont(const OdString& fontName, OdFontType fontType)
{
    switch (fontType) {
    case kFontTypeTrueType: {
        // "宋体" (Song) and FangSong are served by the Song font collection.
        if (fontName.iCompare(L"\u5B8B\u4F53") == 0 || fontName.iCompare(L"STFangsong") == 0)
            return OdString(L"simsun.ttc");
        OdString path;
        OdString file;
        if (KvFindTuretypeFontPath(fontName, path, file))
            return file;
        return kitSubstituteFont(fontName, fontType);
    }
    // SHX and big fonts get a fixed substitute, whatever name was asked for.
    case kFontTypeShx:
        return OdString(L"txt.shx");
    case kFontTypeBig:
        return OdString(L"hztxt.shx");
    default:
        return kitSubstituteFont(fontName, fontType);
    }
}

OdUInt64 MyServices::primitiveBudget() const
{
    return KvSingleton<KvInIData>::getInstance()->block_primitive_budget;
}

OdString MyServices::FontFolder()
{
    return OdString(Kv::GetShxFileDir());
}

OdString MyServices::kitFindFile(const OdString& fileName, OdRxObject* database, FindFileHint hint)
{
    // The qualified call is essential: a plain findFile would dispatch to the override above and
    // recurse without end. The same holds for the two wrappers below.
    return OdDbBaseHostAppServices::findFile(fileName, database, hint);
}

bool MyServices::kitTtfFileNameByDescriptor(const OdTtfDescriptor& description, OdString& fileName)
{
    return OdDbBaseHostAppServices::ttfFileNameByDescriptor(description, fileName);
}

OdString MyServices::kitSubstituteFont(const OdString& fontName, OdFontType fontType)
{
    return OdDbBaseHostAppServices::getSubstituteFont(fontName, fontType);
}

bool MyServices::isReadable(const OdString& path)
{
    return accessFile(path, Oda::kFileRead);
}
