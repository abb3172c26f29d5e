#pragma once

#include <functional>
#include <map>
#include <string>

// Answers requests for files a drawing refers to (external references, backgrounds) from local
// copies recorded beforehand. It never builds a path from a requested name and never downloads.
class KvFetchFileManager {
public:
    static KvFetchFileManager* getInstance();
    static void destroyInstance();

    // Records a local copy under the name as given and under its lower-cased file name; the first
    // path recorded for a key is kept.
    void addFilePath(const std::string& name, const std::string& path);
    // The path recorded for exactly this name, or empty.
    std::string getTempFile(const char* name) const;
    // The path recorded for this bare file name, compared without regard to ASCII case, or empty.
    std::string getTempFileFormName(const char* name) const;
    // Calls done(true) when a non-empty path is recorded for the name, done(false) otherwise, before
    // returning. The last three arguments are not used.
    void fetchFile(const char* name, const std::function<void(bool)>& done, long, bool, const char*);
    void clearData();

private:
    KvFetchFileManager() = default;
    static KvFetchFileManager* s_pInstance;

    std::map<std::string, std::string> m_files;
    std::map<std::string, std::string> m_names;
};
