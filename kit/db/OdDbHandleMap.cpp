#include "kit/db/OdDbHandleMap.h"

namespace {

// Mixes the bits of a handle so that runs of handles spread over the table.
inline std::size_t mix(OdUInt64 h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return static_cast<std::size_t>(h);
}

} // namespace

std::size_t OdDbHandleMap::slotOf(OdUInt64 handle) const
{
    return mix(handle) & (m_slots.size() - 1);
}

OdDbStub* OdDbHandleMap::find(OdUInt64 handle) const
{
    if (m_slots.empty())
        return nullptr;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = slotOf(handle);; i = (i + 1) & mask) {
        OdDbStub* stub = m_slots[i];
        if (stub == nullptr)
            return nullptr;
        if (stub->handle == handle)
            return stub;
    }
}

void OdDbHandleMap::insert(OdDbStub* stub)
{
    // Kept at most three quarters full, so that every probe ends at an empty slot.
    if ((m_size + 1) * 4 > m_slots.size() * 3)
        grow();
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = slotOf(stub->handle);
    while (m_slots[i] != nullptr)
        i = (i + 1) & mask;
    m_slots[i] = stub;
    ++m_size;
}

bool OdDbHandleMap::erase(OdUInt64 handle)
{
    if (m_slots.empty())
        return false;
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = slotOf(handle);
    for (;; i = (i + 1) & mask) {
        if (m_slots[i] == nullptr)
            return false;
        if (m_slots[i]->handle == handle)
            break;
    }
    // Backward-shift deletion: move later entries of the probe run into the gap.
    std::size_t gap = i;
    for (std::size_t j = (i + 1) & mask; m_slots[j] != nullptr; j = (j + 1) & mask) {
        const std::size_t home = slotOf(m_slots[j]->handle);
        // The entry at j may move into the gap when its home slot is not within (gap, j].
        const bool homeInRun = gap <= j ? (home > gap && home <= j) : (home > gap || home <= j);
        if (!homeInRun) {
            m_slots[gap] = m_slots[j];
            gap = j;
        }
    }
    m_slots[gap] = nullptr;
    --m_size;
    return true;
}

void OdDbHandleMap::grow()
{
    std::vector<OdDbStub*> old;
    old.swap(m_slots);
    m_slots.assign(old.empty() ? 64 : old.size() * 2, nullptr);
    const std::size_t mask = m_slots.size() - 1;
    for (OdDbStub* stub : old) {
        if (stub == nullptr)
            continue;
        std::size_t i = slotOf(stub->handle);
        while (m_slots[i] != nullptr)
            i = (i + 1) & mask;
        m_slots[i] = stub;
    }
}
