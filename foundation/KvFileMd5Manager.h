#pragma once

#include "foundation/KvSingleton.h"

#include <map>
#include <string>

// Remembers the MD5 text of files' contents so that each file is hashed once per process.
class KvFileMd5Manager : public KvSingleton<KvFileMd5Manager> {
public:
    // The cached text, or the file's MD5 text computed now (kept when not empty); empty for a
    // missing, unreadable or empty file.
    std::string getFileMd5(const char* name);
    // The cached text or empty; never reads the file.
    std::string haveFileMd5(const std::string& name) const;
    void addFileMd5(const std::string& name, const std::string& md5);
    void clear() { m_md5.clear(); }

private:
    std::map<std::string, std::string> m_md5;
};
