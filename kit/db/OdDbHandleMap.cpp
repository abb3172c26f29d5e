#include "kit/db/OdDbHandleMap.h"

#include <algorithm>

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

OdDbStub* OdDbHandleMap::find(OdUInt64 handle) const
{
    if (handle < m_dense.size())
        return m_dense[static_cast<std::size_t>(handle)];
    return hashFind(handle);
}

void OdDbHandleMap::insert(OdDbStub* stub)
{
    const OdUInt64 handle = stub->handle;
    if (handle < m_dense.size() || growDenseFor(handle))
        m_dense[static_cast<std::size_t>(handle)] = stub;
    else
        hashInsert(stub);
    ++m_size;
}

bool OdDbHandleMap::erase(OdUInt64 handle)
{
    if (handle < m_dense.size()) {
        OdDbStub*& slot = m_dense[static_cast<std::size_t>(handle)];
        if (slot == nullptr)
            return false;
        slot = nullptr;
        --m_size;
        return true;
    }
    if (!hashErase(handle))
        return false;
    --m_size;
    return true;
}

bool OdDbHandleMap::growDenseFor(OdUInt64 handle)
{
    // The array may cover up to four slots per stub, or a small fixed size.
    const std::size_t limit = std::max<std::size_t>(kSmallDense, 4 * (m_size + 1));
    if (handle >= limit)
        return false;
    const std::size_t wanted
        = std::min(limit, std::max<std::size_t>(static_cast<std::size_t>(handle) + 1, 2 * m_dense.size()));
    widenDense(wanted, false);
    return true;
}

void OdDbHandleMap::reserve(OdUInt64 largest, std::size_t count)
{
    const std::size_t limit = std::max<std::size_t>(kSmallDense, 4 * (std::max(count, m_size) + 1));
    if (largest >= limit || largest < m_dense.size())
        return;
    widenDense(static_cast<std::size_t>(largest) + 1, true);
}

void OdDbHandleMap::widenDense(std::size_t wanted, bool exact)
{
    const std::size_t oldSize = m_dense.size();
    if (exact)
        m_dense.reserve(wanted);
    m_dense.resize(wanted, nullptr);
    // Stubs of the hash table that the array covers now move into it.
    if (m_hashSize != 0) {
        std::vector<OdDbStub*> moving;
        for (OdDbStub* stub : m_slots)
            if (stub != nullptr && stub->handle >= oldSize && stub->handle < wanted)
                moving.push_back(stub);
        for (OdDbStub* stub : moving) {
            hashErase(stub->handle);
            m_dense[static_cast<std::size_t>(stub->handle)] = stub;
        }
    }
}

std::size_t OdDbHandleMap::slotOf(OdUInt64 handle) const
{
    return mix(handle) & (m_slots.size() - 1);
}

OdDbStub* OdDbHandleMap::hashFind(OdUInt64 handle) const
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

void OdDbHandleMap::hashInsert(OdDbStub* stub)
{
    // Kept at most three quarters full, so that every probe ends at an empty slot.
    if ((m_hashSize + 1) * 4 > m_slots.size() * 3)
        growHash();
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = slotOf(stub->handle);
    while (m_slots[i] != nullptr)
        i = (i + 1) & mask;
    m_slots[i] = stub;
    ++m_hashSize;
}

bool OdDbHandleMap::hashErase(OdUInt64 handle)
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
        // The entry at j stays when its home slot lies cyclically within (gap, j].
        const bool stays = gap <= j ? (home > gap && home <= j) : (home > gap || home <= j);
        if (!stays) {
            m_slots[gap] = m_slots[j];
            gap = j;
        }
    }
    m_slots[gap] = nullptr;
    --m_hashSize;
    return true;
}

void OdDbHandleMap::growHash()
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
