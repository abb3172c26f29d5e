#pragma once

#include "display/store/SpaceData.h"

class KvViewData;

// A point pick on a display store: of the entities whose units' boxes meet the square of half side
// r about (x, y) (turned with the view's twist), the unit of the topmost entity whose geometry
// passes within r of the point; null when none does. Logic frame.
class SpaceDataForGetPoint {
public:
    SpaceDataForGetPoint(SpaceData* store, double x, double y, double r, const KvViewData& view);
    virtual ~SpaceDataForGetPoint();
    SpaceDataForGetPoint(const SpaceDataForGetPoint&) = delete;
    SpaceDataForGetPoint& operator=(const SpaceDataForGetPoint&) = delete;

    SpaceData::stuGraphUnit* Data() const { return m_pUnit; }
    // The candidates of the box query, linked through pNextResult.
    SpaceData::stuGraphUnit* Candidates() const { return m_pCandidates; }

    // Whether the unit's geometry passes within r of (x, y), for the point pick.
    static bool IsPicked(const SpaceData::stuGraphUnit* unit, double x, double y, double r, const KvViewData& view);

private:
    SpaceData::stuGraphUnit* m_pUnit = nullptr;
    SpaceData::stuGraphUnit* m_pCandidates = nullptr;
    SpaceData* m_pStore;
};
