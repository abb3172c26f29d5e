/*
 * Keeps texture records under two maps: the name map owns each record, and the handle map points
 * into it. Lookups by name may create a record; texture ids are then set and read by handle.
 */
#include "display/vertex/KorvelTextureManager.h"

KorvelTextureManager::KorvelTextureManager() = default;

KorvelTextureManager::~KorvelTextureManager() = default;

uint32_t KorvelTextureManager::getTextureHandle(const char* name, bool create)
{
    const auto found = m_byName.find(name != nullptr ? name : "");
    if (found != m_byName.end())
        return found->second->handle;
    return create ? allocTextureHandle(name) : 0;
}

uint32_t KorvelTextureManager::allocTextureHandle(const char* name)
{
    const std::string key = name != nullptr ? name : "";
    // Indexing adds an empty slot for a new name, so null here means the name has no record yet.
    std::unique_ptr<stuTexture>& slot = m_byName[key];
    if (slot == nullptr) {
        // After 0xfffffe the next handle is 1, so 0 stays free to mean no handle.
        m_lastHandle = m_lastHandle + 1 > c_uiMaxHandle ? 1 : m_lastHandle + 1;
        slot = std::make_unique<stuTexture>();
        slot->name = key;
        slot->handle = m_lastHandle;
        m_byHandle[m_lastHandle] = slot.get();
    }
    return slot->handle;
}

void KorvelTextureManager::registTexture(unsigned int handle, unsigned int textureId)
{
    const auto found = m_byHandle.find(handle);
    if (found != m_byHandle.end())
        found->second->textureId = textureId;
}

unsigned int KorvelTextureManager::getTextureId(unsigned int handle) const
{
    const auto found = m_byHandle.find(handle);
    return found != m_byHandle.end() ? found->second->textureId : 0;
}

void KorvelTextureManager::clear()
{
    // The borrowed pointers go first, before the records they point to are freed.
    m_byHandle.clear();
    m_byName.clear();
    m_lastHandle = 0;
}
