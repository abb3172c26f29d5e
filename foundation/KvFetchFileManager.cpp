#include "foundation/KvFetchFileManager.h"

#include "foundation/KvT.h"

KvFetchFileManager* KvFetchFileManager::s_pInstance = nullptr;

namespace {

std::string lowerAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

} // namespace

KvFetchFileManager* KvFetchFileManager::getInstance()
{
    if (s_pInstance == nullptr)
        s_pInstance = new KvFetchFileManager();
    return s_pInstance;
}

void KvFetchFileManager::destroyInstance()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

void KvFetchFileManager::addFilePath(const std::string& name, const std::string& path)
{
    m_names.emplace(lowerAscii(KvT::AnalyzeFileName(KvStringA(name), true)), path);
    m_files.emplace(name, path);
}

std::string KvFetchFileManager::getTempFile(const char* name) const
{
    if (name == nullptr)
        return std::string();
    const auto it = m_files.find(name);
    return it == m_files.end() ? std::string() : it->second;
}

std::string KvFetchFileManager::getTempFileFormName(const char* name) const
{
    const auto it = m_names.find(lowerAscii(name == nullptr ? std::string() : std::string(name)));
    return it == m_names.end() ? std::string() : it->second;
}

void KvFetchFileManager::fetchFile(const char* name, const std::function<void(bool)>& done, long, bool, const char*)
{
    if (!done)
        return;
    if (name == nullptr) {
        done(false);
        return;
    }
    const auto it = m_files.find(name);
    done(it != m_files.end() && !it->second.empty());
}

void KvFetchFileManager::clearData()
{
    m_files.clear();
    m_names.clear();
}
