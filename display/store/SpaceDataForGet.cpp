#include "display/store/SpaceDataForGet.h"

#include <unordered_set>

SpaceDataForGet::SpaceDataForGet(SpaceData* store, SpaceData::stuGraphUnit* first)
    : m_first(first)
    , m_pStore(store)
{
}

SpaceDataForGet::~SpaceDataForGet()
{
    for (SpaceData::stuGraphUnit* unit = m_first; unit != nullptr;) {
        SpaceData::stuGraphUnit* next = unit->pNextResult;
        unit->pNextResult = nullptr;
        unit = next;
    }
}

SpaceData::stuGraphUnit* SpaceDataForGet::Get(
    double minX, double minY, double maxX, double maxY, SpaceData::GetFlag flag, bool forget)
{
    if (forget)
        m_first = nullptr;
    if (m_pStore == nullptr)
        return m_first;
    // The query runs into a list of its own: a unit of the earlier result met again must not be
    // linked a second time, which would cut the result or close it into a loop.
    std::unordered_set<const SpaceData::stuGraphUnit*> held;
    for (const SpaceData::stuGraphUnit* unit = m_first; unit != nullptr; unit = unit->pNextResult)
        held.insert(unit);
    SpaceData::stuGraphUnit* found = nullptr;
    if (held.empty()) {
        m_pStore->Get(minX, minY, maxX, maxY, found, flag, 0);
        if (found != nullptr)
            m_first = found;
        return m_first;
    }
    // Earlier units keep their links; the query is run on a copy of the head so that their links
    // stay intact, then the new finds go in front in the order the query found them.
    std::vector<SpaceData::stuGraphUnit*> saved;
    for (SpaceData::stuGraphUnit* unit = m_first; unit != nullptr; unit = unit->pNextResult)
        saved.push_back(unit);
    m_pStore->Get(minX, minY, maxX, maxY, found, flag, 0);
    std::vector<SpaceData::stuGraphUnit*> fresh;
    for (SpaceData::stuGraphUnit* unit = found; unit != nullptr; unit = unit->pNextResult)
        if (held.count(unit) == 0)
            fresh.push_back(unit);
    SpaceData::stuGraphUnit* head = nullptr;
    for (auto unit = saved.rbegin(); unit != saved.rend(); ++unit) {
        (*unit)->pNextResult = head;
        head = *unit;
    }
    for (auto unit = fresh.rbegin(); unit != fresh.rend(); ++unit) {
        (*unit)->pNextResult = head;
        head = *unit;
    }
    m_first = head;
    return m_first;
}

void SpaceDataForGet::Move(double dx, double dy)
{
    if (m_pStore != nullptr)
        m_pStore->Move(m_first, dx, dy);
}

void SpaceDataForGet::Del()
{
    if (m_pStore != nullptr)
        m_pStore->Del(m_first);
    m_first = nullptr;
}
