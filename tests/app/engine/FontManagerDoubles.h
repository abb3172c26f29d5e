/*
 * Replaces the kernel's two font managers with recorders, so a test can see which fonts the engine
 * asks for without loading any. The guard class puts both into the kernel data when it is built
 * and puts the earlier ones back when it goes. A test sets the answers and reads the recorded
 * names through the guard's public members.
 */
#pragma once

#include "foundation/IKvShxFilesManage.h"
#include "foundation/IKvTrueTypeFontManager.h"
#include "foundation/KernelData.h"

#include <functional>
#include <string>
#include <vector>

// Font managers that record the names they are asked about and answer with a fixed value. Big-font
// loads are recorded as "big:name".
class RecordingShxFonts : public IKvShxFilesManage {
public:
    int Init() override { return 1; }
    bool isAlreadyNetworkLoaded(const char* name) override
    {
        asked.push_back(name);
        return answer;
    }
    void NetworkLoadShxFile(const char* name, bool bigFont, const std::function<void(bool)>& done) override
    {
        loads.push_back((bigFont ? "big:" : "") + std::string(name));
        // The callback runs before this function returns, so code under test sees the load finish
        // at once.
        done(answer);
    }
    std::vector<std::string> asked;
    std::vector<std::string> loads;
    // Serves both as the reply to whether a font is loaded and as the outcome of a load. By
    // default fonts are missing and loads fail.
    bool answer = false;
};

class RecordingTrueTypeFonts : public IKvTrueTypeFontManager {
public:
    bool init() override { return true; }
    bool isAlreadyNetworkLoaded(const char* name) override
    {
        asked.push_back(name);
        return answer;
    }
    void NetworkLoadShxFile(const char* name, const std::function<void(bool)>& done) override
    {
        loads.push_back(name);
        done(answer);
    }
    std::vector<std::string> asked;
    std::vector<std::string> loads;
    bool answer = false;
};

// Makes the two recording managers the kernel's font managers for the life of the scope.
class PluggedFontManagers {
public:
    // The earlier managers are saved in the initialisers, before the body overwrites the kernel's
    // pointers.
    PluggedFontManagers()
        : m_shx(KernelData::Instance()->m_pShxFilesManage)
        , m_trueType(KernelData::Instance()->m_pTrueTypeFontManager)
    {
        KernelData::Instance()->m_pShxFilesManage = &shx;
        KernelData::Instance()->m_pTrueTypeFontManager = &trueType;
    }
    // Guards that overlap must end in the reverse order of their making, or an older one would
    // restore a pointer to a recorder that no longer exists.
    ~PluggedFontManagers()
    {
        KernelData::Instance()->m_pShxFilesManage = m_shx;
        KernelData::Instance()->m_pTrueTypeFontManager = m_trueType;
    }
    // A copy would restore the managers a second time when it is destroyed.
    PluggedFontManagers(const PluggedFontManagers&) = delete;
    PluggedFontManagers& operator=(const PluggedFontManagers&) = delete;

    RecordingShxFonts shx;
    RecordingTrueTypeFonts trueType;

private:
    // Not owned, only kept to be put back.
    IKvShxFilesManage* m_shx;
    IKvTrueTypeFontManager* m_trueType;
};
