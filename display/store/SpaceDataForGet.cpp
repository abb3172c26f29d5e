#include "display/store/SpaceDataForGet.h"

SpaceDataForGet::SpaceDataForGet(SpaceData::stuGraphUnit* first)
    : m_first(first)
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
