#pragma once

#include "kit/runtime/ExHostAppServices.h"
#include "kit/runtime/ExSystemServices.h"

#include <atomic>
#include <cstdint>
#include <mutex>

class CInformationFace;
class KvDocBase;

// The host services the bridge hands to the kit: its system services and its host application
// services in one object, one per process. The kit asks it for support files (SHX, TrueType and
// OpenType fonts, hatch patterns), which it finds in the font folder after the kit's own lookup;
// for the file of a TrueType font and for a substitute of a missing font; for its message texts; and
// it reports progress to it. Everything else is the kit's default behaviour.
//
// Font names come from drawings: every lookup joins only a base name to the font folder, so no name
// reaches a file outside it.
class MyServices : public ExSystemServices, public ExHostAppServices {
public:
    // The services object, made on first use with the kit's allocator. Once the kit has released its
    // last reference, a new object is made.
    static MyServices* getInstance();

    ~MyServices() override;

    void addRef() override;
    // Destroys the object when the count drops to 0.
    void release() override;
    // The kit's message table; codes above it give "Unknown message (code: N)". The table texts hold
    // no conversions, so the argument list is never needed and no text is used as a format.
    OdString formatMessage(unsigned int code, va_list* argList = nullptr) override;

    // The kit's warnings (a damaged object left out of a read, records a write leaves out, ...) go
    // to the day log as error lines, which every output level writes, counted by the running
    // operation under the warning's group (KvLossTally), or as kit warnings when it has none; a
    // group that is a note goes to the log as a note.
    void warning(const OdString& message) override;
    void warning(OdResult warningCode) override;
    void warning(const char* group, const OdString& message, OdUInt64 count = 1) override;

    // The progress meter: silent while no progress face is attached.
    void start(const OdString& displayString = OdString::kEmpty) override;
    void stop() override;
    void meterProgress() override;
    void setLimit(int max) override;

    // The kit's lookup of the base name first; then the font folder (a recorded sub-folder of it
    // first), with ".shx" added to a name without a known extension unless the hint is a texture map.
    OdString findFile(const OdString& fileName, OdRxObject* database = nullptr, FindFileHint hint = kDefault) override;
    // Always true: "Arial" is replaced by "stadobe.otf" when the configuration asks for it, then the
    // kit's mapping, the font folder, and last "syadobe.otf" of the font folder (logged).
    bool ttfFileNameByDescriptor(const OdTtfDescriptor& description, OdString& fileName) override;
    // "simsun.ttc" for the TrueType fonts Song and FangSong, a TrueType font file found in the font
    // folder, "txt.shx" for SHX fonts and "hztxt.shx" for big fonts; else the kit's substitute.
    OdString getSubstituteFont(const OdString& fontName, OdFontType fontType) override;
    // The configuration's "block_primitive_budget": the points that the blocks of one entity may draw
    // on a page of an export.
    OdUInt64 primitiveBudget() const override;

    // Looks a TrueType font up in the font folder: a name without a dot with the extensions "ttc",
    // "ttf" and "otf" in this order, a name with a dot as it stands (both lower-cased, and reduced to
    // the text after the last "/" or "\"). On success writes the full path and the file name.
    bool KvFindTuretypeFontPath(OdString name, OdString& path, OdString& fileName);

    // The document a read or write works for (see MyServicesSetDoc); null outside them.
    KvDocBase* GetDoc() const { return m_doc; }
    void SetDoc(KvDocBase* doc) { m_doc = doc; }
    // The progress face the meter drives; null (silent) unless attached.
    CInformationFace* GetInformationFace() const { return m_face; }
    void SetInformationFace(CInformationFace* face) { m_face = face; }

    // The font folder as kit text.
    static OdString FontFolder();

protected:
    MyServices();

    // The kit's own answers, asked before the font folder.
    virtual OdString kitFindFile(const OdString& fileName, OdRxObject* database, FindFileHint hint);
    virtual bool kitTtfFileNameByDescriptor(const OdTtfDescriptor& description, OdString& fileName);
    virtual OdString kitSubstituteFont(const OdString& fontName, OdFontType fontType);

private:
    // A readable regular file, through the system services.
    bool isReadable(const OdString& path);

    KvDocBase* m_doc = nullptr;
    std::recursive_mutex m_mutex;
    int32_t m_refCount = 0; // changed only under m_mutex
    CInformationFace* m_face = nullptr;

    static std::atomic<MyServices*> instance;
    static std::mutex iOdaAppServices_classMutex;
};
