#include "foundation/KvFileMd5Manager.h"

#include "foundation/KvT.h"

std::string KvFileMd5Manager::getFileMd5(const char* name)
{
    if (name == nullptr)
        return std::string();
    const auto it = m_md5.find(name);
    if (it != m_md5.end())
        return it->second;
    std::string md5 = KvT::getFileMd5(name);
    if (!md5.empty())
        m_md5.emplace(name, md5);
    return md5;
}

std::string KvFileMd5Manager::haveFileMd5(const std::string& name) const
{
    const auto it = m_md5.find(name);
    return it == m_md5.end() ? std::string() : it->second;
}

void KvFileMd5Manager::addFileMd5(const std::string& name, const std::string& md5)
{
    m_md5[name] = md5;
}
