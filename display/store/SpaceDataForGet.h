#pragma once

#include "display/store/SpaceData.h"

// The answer of a window query on a display store: its first graph unit, the others linked through
// pNextResult. The units stay the store's; releasing the answer unlinks them.
class SpaceDataForGet {
public:
    explicit SpaceDataForGet(SpaceData::stuGraphUnit* first);
    virtual ~SpaceDataForGet();
    SpaceDataForGet(const SpaceDataForGet&) = delete;
    SpaceDataForGet& operator=(const SpaceDataForGet&) = delete;

    SpaceData::stuGraphUnit* Data() const { return m_first; }

private:
    SpaceData::stuGraphUnit* m_first;
};
