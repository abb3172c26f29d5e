#pragma once

#include "display/store/SpaceData.h"
#include "display/vertex/KvGraphUnitBaseSimplify.h"
#include "display/vertex/KvVBOObject.h"
#include "display/view/KvViewData.h"
#include "geometry/facade/TbGePoint3d.h"

#include <vector>

// The slot of a graph unit that holds a simplified line, or null.
inline KvGraphUnitBaseSimplify::stuMemPos* simplifiedLineOf(const SpaceData::stuGraphUnit* unit)
{
    if ((unit->uiFlag & SpaceData::kFlagVertexStorage) != uint32_t(KvGraphUnitBaseSimplify::c_iKind))
        return nullptr;
    const auto* record = static_cast<const SpaceData::stuOpenGLObjectPropery*>(unit->pProperty);
    return reinterpret_cast<KvGraphUnitBaseSimplify::stuMemPos*>(record->pVBOObject);
}

// The vertex objects of a graph unit, head first; none for a simplified line.
inline std::vector<KvVBOObject*> vertexObjectsOf(const SpaceData::stuGraphUnit* unit)
{
    std::vector<KvVBOObject*> objects;
    if ((unit->uiFlag & SpaceData::kFlagVertexStorage) != 0)
        return objects;
    const auto* record = static_cast<const SpaceData::stuOpenGLObjectPropery*>(unit->pProperty);
    for (KvVBOObject* o = record->pVBOObject; o != nullptr; o = o->m_pNext)
        objects.push_back(o);
    return objects;
}

// The drawing points of a graph unit: those its vertex objects keep, or the two vertices of a
// simplified line mapped back from the view's small frame (their z as stored).
inline std::vector<TbGePoint3d> unitDocPoints(const SpaceData::stuGraphUnit* unit, const KvViewData* view)
{
    std::vector<TbGePoint3d> points;
    if (const KvGraphUnitBaseSimplify::stuMemPos* slot = simplifiedLineOf(unit)) {
        const float* f = KvVBOObject::blockFloats(slot);
        for (unsigned i = 0; f != nullptr && i < KvVBOObject::blockVertexCount(slot); ++i) {
            TbGePoint3d p(f[3 * i], f[3 * i + 1], 0.0);
            p.transformBy(view->m_matSmallToDoc);
            points.emplace_back(p.x, p.y, f[3 * i + 2]);
        }
        return points;
    }
    for (KvVBOObject* o : vertexObjectsOf(unit))
        points.insert(points.end(), o->DocVertices().begin(), o->DocVertices().end());
    return points;
}
