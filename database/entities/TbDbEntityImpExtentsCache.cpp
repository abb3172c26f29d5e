/*
 * Serves extents from a four-float array that is allocated on the first successful computation and
 * refilled by later ones. Whether the array exists is the sole sign that a box is kept, so
 * discarding means freeing it and setting the pointer back to null.
 */
#include "database/entities/TbDbEntityImpExtentsCache.h"

#include "database/entities/TbDbExtents.h"
#include "foundation/KvFloat.h"

TbDbEntityImpExtentsCache::TbDbEntityImpExtentsCache() = default;

TbDbEntityImpExtentsCache::~TbDbEntityImpExtentsCache()
{
    delete[] m_pCache;
}

Kcad::ErrorStatus TbDbEntityImpExtentsCache::ExtentsCache_getGeomExtents(
    TbDbExtents& ext, bool useCache, const std::function<Kcad::ErrorStatus(TbDbExtents&)>& compute)
{
    if (m_pCache != nullptr && useCache) {
        ext.set(TbGePoint3d(m_pCache[0], m_pCache[1], 0.0), TbGePoint3d(m_pCache[2], m_pCache[3], 0.0));
        return Kcad::eOk;
    }
    // Without a compute function the answer is eNotApplicable, and the kept box is left alone.
    const Kcad::ErrorStatus status = compute ? compute(ext) : Kcad::eNotApplicable;
    if (status != Kcad::eOk)
        return status;
    if (m_pCache == nullptr)
        m_pCache = new float[4];
    m_pCache[0] = KvNarrowToFloat(ext.minPoint().x);
    m_pCache[1] = KvNarrowToFloat(ext.minPoint().y);
    m_pCache[2] = KvNarrowToFloat(ext.maxPoint().x);
    m_pCache[3] = KvNarrowToFloat(ext.maxPoint().y);
    return Kcad::eOk;
}

void TbDbEntityImpExtentsCache::ExtentsCache_discard()
{
    delete[] m_pCache;
    m_pCache = nullptr;
}
