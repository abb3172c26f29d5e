#pragma once

#include "display/store/SpaceData.h"

// The answer of a query on a display store: its first graph unit, the others linked through
// pNextResult, and the store. The units stay the store's until Del; destroying the answer only
// unlinks them.
class SpaceDataForGet {
public:
    SpaceDataForGet(SpaceData* store, SpaceData::stuGraphUnit* first);
    virtual ~SpaceDataForGet();
    SpaceDataForGet(const SpaceDataForGet&) = delete;
    SpaceDataForGet& operator=(const SpaceDataForGet&) = delete;

    SpaceData::stuGraphUnit* Data() const { return m_first; }
    SpaceData::stuGraphUnit* operator->() const { return m_first; }
    SpaceData* Store() const { return m_pStore; }

    // Runs the store's whole-entity rectangle query with the flag (no exempt kind) and puts its
    // finds in front of the result, or in place of it when forget is set. A unit already in the
    // result is not taken twice. Answers the first unit.
    SpaceData::stuGraphUnit* Get(
        double minX, double minY, double maxX, double maxY, SpaceData::GetFlag flag, bool forget);
    // Moves every entity of the result by dx, dy in the logic frame and indexes it again.
    void Move(double dx, double dy);
    // Takes every entity of the result out of the grid, returns its units to the store's pool and
    // forgets the result.
    void Del();

private:
    SpaceData::stuGraphUnit* m_first;
    SpaceData* m_pStore;
};
