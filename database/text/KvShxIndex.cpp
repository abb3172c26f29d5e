#include "database/text/KvShxIndex.h"

#include <algorithm>
#include <stdexcept>

void KvShxIndex::finish()
{
    if (m_sorted)
        return;
    // The stable sort keeps entries of one number in the order they were added; the first stays.
    std::stable_sort(m_entries.begin(), m_entries.end(),
        [](const Entry& a, const Entry& b) { return a.number < b.number; });
    const auto last = std::unique(m_entries.begin(), m_entries.end(),
        [](const Entry& a, const Entry& b) { return a.number == b.number; });
    m_entries.erase(last, m_entries.end());
    m_sorted = true;
}

void KvShxIndex::clear()
{
    m_entries.clear();
    m_sorted = true;
}

const KvShxIndex::Entry* KvShxIndex::find(uint16_t number) const
{
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), number,
        [](const Entry& entry, uint16_t wanted) { return entry.number < wanted; });
    return it != m_entries.end() && it->number == number ? &*it : nullptr;
}

const KvShxIndex::Entry& KvShxIndex::at(uint16_t number) const
{
    const Entry* entry = find(number);
    if (entry == nullptr)
        throw std::out_of_range("KvShxIndex::at: no entry of the number");
    return *entry;
}
