#pragma once

#include "database/core/KcadErrorStatus.h"

#include <functional>

class TbDbExtents;

// Keeps the last computed extents of an entity implementation, in the plane and in single
// precision: minimum x, minimum y, maximum x, maximum y. Nothing is kept until a computation
// succeeds.
class TbDbEntityImpExtentsCache {
public:
    TbDbEntityImpExtentsCache();
    virtual ~TbDbEntityImpExtentsCache();
    TbDbEntityImpExtentsCache(const TbDbEntityImpExtentsCache&) = delete;
    TbDbEntityImpExtentsCache& operator=(const TbDbEntityImpExtentsCache&) = delete;

    // With a kept box and useCache: the box at z 0, 0, and compute is not called. Otherwise the
    // status of compute(ext); on 0 its x and y bounds become the kept box (ext keeps the exact
    // values), on any other status the kept box stays as it was.
    Kcad::ErrorStatus ExtentsCache_getGeomExtents(
        TbDbExtents& ext, bool useCache, const std::function<Kcad::ErrorStatus(TbDbExtents&)>& compute);
    // Forgets the kept box: the owner changed.
    void ExtentsCache_discard();
    bool ExtentsCache_isValid() const { return m_pCache != nullptr; }

private:
    float* m_pCache = nullptr;
};
