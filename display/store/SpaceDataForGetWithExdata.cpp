#include "display/store/SpaceDataForGetWithExdata.h"

SpaceDataForGetWithExdata::SpaceDataForGetWithExdata(SpaceData* store, SpaceData::stuGraphUnit* first)
    : m_first(first)
    , m_pStore(store)
{
}

SpaceDataForGetWithExdata::~SpaceDataForGetWithExdata() = default;

void SpaceDataForGetWithExdata::Del()
{
    if (m_pStore != nullptr)
        m_pStore->Del(m_first);
    m_first = nullptr;
}
