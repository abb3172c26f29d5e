#pragma once

#include "display/store/SpaceData.h"

// The unit a display store found by entity id, with the store. The unit stays the store's until
// Del.
class SpaceDataForGetWithExdata {
public:
    SpaceDataForGetWithExdata(SpaceData* store, SpaceData::stuGraphUnit* first);
    virtual ~SpaceDataForGetWithExdata();
    SpaceDataForGetWithExdata(const SpaceDataForGetWithExdata&) = delete;
    SpaceDataForGetWithExdata& operator=(const SpaceDataForGetWithExdata&) = delete;

    SpaceData::stuGraphUnit* Data() const { return m_first; }
    SpaceData::stuGraphUnit* operator->() const { return m_first; }
    // Takes the unit's entity out of the grid, returns its units to the store's pool and forgets it.
    void Del();

private:
    SpaceData::stuGraphUnit* m_first;
    SpaceData* m_pStore;
};
