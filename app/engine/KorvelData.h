#pragma once

#include "foundation/KvStringA.h"

#include <vector>

class IKorvel;
class IKvFile;
class KvOcxObjectObjectAlloc;

// The engine's process-wide data: its started flag, the engine objects, the web-file interface it
// installs and the host it serves.
class KorvelData {
public:
    virtual ~KorvelData();
    KorvelData(const KorvelData&) = delete;
    KorvelData& operator=(const KorvelData&) = delete;

    // The singleton, made on first use.
    static KorvelData* Instance();
    // The singleton or null, making nothing.
    static KorvelData* existingInstance() { return s_pInstance; }
    // Deletes the singleton; the next Instance makes a fresh, not started one.
    static void destroyInstance();

    // Before the start: makes the engine-object list and makes and installs the web-file interface.
    // Leaves the started flag to the caller.
    void Init();
    // Deletes every engine object and the list; when started, uninstalls and deletes the web-file
    // interface, deletes the host and clears the started flag.
    void Uninit();

    bool m_bInit = false;
    KvOcxObjectObjectAlloc* m_pAlloc = nullptr;
    IKvFile* m_pFileImp = nullptr;
    IKorvel* m_pKorvel = nullptr;
    std::vector<KvStringA> m_initialFonts;

private:
    KorvelData() = default;

    static KorvelData* s_pInstance;
};
