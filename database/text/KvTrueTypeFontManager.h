#pragma once

#include "database/text/KvTrueTypeFont.h"
#include "foundation/IKvTrueTypeFontManager.h"
#include "foundation/KvStringA.h"

#include <functional>
#include <map>
#include <set>

namespace KvTTF {

// The process-wide registry of TrueType fonts, made at engine start: each font file of the font folder
// is loaded once and kept, and every name that cannot be loaded is answered with the default font
// (remembered under its key, so it costs one attempt).
//
// A name's key is its file-name part without extension, lower-cased. Its file is "<font folder>/<key>"
// (or the alias's file name); when that is not a readable file, "<key>.ttc", "<key>.ttf" and
// "<key>.otf" are tried in that order. A key that is empty, "." or ".." loads nothing.
class KvTrueTypeFontManager : public IKvTrueTypeFontManager {
public:
    KvTrueTypeFontManager();
    ~KvTrueTypeFontManager() override;
    KvTrueTypeFontManager(const KvTrueTypeFontManager&) = delete;
    KvTrueTypeFontManager& operator=(const KvTrueTypeFontManager&) = delete;

    // Loads the default font named by the kernel data from the font folder; on failure prints
    // "error:load <name> font failed" and answers false (the default font stays, without a face).
    bool init() override;
    // The font of the name, or the default font; never null after init.
    IKvTrueTypeFont* getTrueTypeFont(KvStringA name) override;
    KvTrueTypeFont* getFont(const KvStringA& name);
    // The path of a name in the font folder (through the alias table).
    KvStringA GetFontFilePath(const char* name) const;
    void AddFontAliasName(const char* name, const char* fileName);
    void AddNetworkLoadingFont(const char* name, const char* networkName, const char* fileName);
    // Registers the font under the name's key: in place of the default font there; a font offered under
    // a key held by another font is destroyed.
    void AddTTFFile(const KvStringA& name, KvTrueTypeFont* font);
    // Whether the lower-cased base name of the file is known to be loaded.
    bool isAlreadyNetworkLoaded(const char* name) override;
    // Nothing is fetched: done(false) at once.
    void NetworkLoadShxFile(const char* name, const std::function<void(bool)>& done) override;
    // Tells the open-file preparation that one pending font load is finished.
    void NetworkPreparationLoadShxFile(const char* name);

    // The key of a name: its file-name part without extension, lower-cased.
    static KvStringA KeyOf(const KvStringA& name);

    std::map<KvStringA, KvTrueTypeFont*> fonts;
    KvTrueTypeFont* defaultFont = nullptr;
    std::map<KvStringA, KvStringA> aliases;
    std::map<KvStringA, KvStringA> networkFonts;
    std::set<KvStringA> loadedFiles;

private:
    // A new font loaded for the key, or null.
    KvTrueTypeFont* load(const KvStringA& key) const;

    // The name getFont was asked for last and its key.
    KvStringA lastName;
    KvStringA lastKey;
    bool lastNameKept = false;
};

// The kernel's self-test: opens a fixed collection face and discards it.
class KvTrueTypeFont2 {
public:
    static void Init();
};

// The manager for the kernel services.
IKvTrueTypeFontManager* CreateTrueTypeFontManager();

} // namespace KvTTF
