/*
 * Draws the block record's geometry once per instance, through the shown-layer draw and then the
 * hidden-layer draw. The index data both rely on is reloaded beforehand when m_needsVertexUpdate
 * is set; layer visibility is read during that reload, not on every draw.
 */
#include "display/instances/KvDisplayBlockReocrdSpace.h"

#include "display/instances/KvDisplayBlockReocrdSpaceInstanceDraw.h"
#include "display/store/SpaceData.h"
#include "display/vertex/KvGL.h"
#include "display/view/KvDisplay.h"

#include <vector>

void KvDisplayBlockReocrdSpace::Draw(KvOpenGLRenderingManage* manager, KvDocArx* doc, KvViewData* view,
    KvVBO::stuDrawParam* param, const uint32_t* zeroLayerShown, unsigned long long zeroLayer)
{
    if (!m_hasContent || m_instances.empty() || m_pDisplayHandle == nullptr)
        return;
    if (m_needsVertexUpdate)
        updateOpenGLDisplayData(zeroLayerShown);
    m_pInstanceDraw->Draw(manager, doc, view, param, zeroLayer);
    m_pHiddenLayerDraw->Draw(manager, doc, view, param, zeroLayer);
}

void KvDisplayBlockReocrdSpace::updateOpenGLDisplayData(const uint32_t* zeroLayerShown)
{
    if (!m_hasContent || m_instances.empty() || m_pDisplayHandle == nullptr)
        return;
    SpaceData* store = KvDisplay::GetSpaceData(m_pDisplayHandle);
    if (store == nullptr)
        return;
    // Cleared only once the store is found, so a missing store leaves the reload pending for a
    // later draw.
    m_needsVertexUpdate = false;
    // The old buffers are emptied first, then the chosen units add their indices, and the final
    // reload works on the result.
    store->clearGlBuffer(false);
    std::vector<SpaceData::stuGraphUnit*> units;
    store->GetAllOpenGLObject(units);
    for (SpaceData::stuGraphUnit* unit : units) {
        const auto* record = static_cast<const SpaceData::stuOpenGLObjectPropery*>(unit->pProperty);
        if (unit->pClipPoints != nullptr || record == nullptr || record->pdwLayerIsShow == nullptr)
            continue;
        // The first test compares addresses, not values: a unit pointing at layer "0"'s own word
        // is indexed even while that word is 0.
        if (record->pdwLayerIsShow == zeroLayerShown || *record->pdwLayerIsShow != 0)
            KvGL::drawEBOIndex(unit, false, static_cast<KvVBO::KVGLVAODTYPE>(0), 0);
    }
    store->reLoadAllGlBuffer(false, true);
}

// Only the lists are emptied; the instances and the uploaded buffers stay.
void KvDisplayBlockReocrdSpace::ClearDynDrawInstance()
{
    m_pInstanceDraw->m_visible.clear();
    m_pInstanceDraw->m_smallObjects.clear();
    m_pHiddenLayerDraw->m_visible.clear();
    m_pHiddenLayerDraw->m_smallObjects.clear();
}
