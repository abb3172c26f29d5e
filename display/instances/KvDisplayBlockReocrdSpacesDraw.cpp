/*
 * Draws the instances in view and refreshes the stores behind them. Each draw takes the visible
 * document rectangle, refills the spaces' draw lists from the search space, and then draws the
 * spaces one by one. Nothing happens until a regeneration has succeeded.
 */
#include "display/instances/KvDisplayBlockReocrdSpaces.h"

#include "display/instances/KvDisplayBlockReocrdInstanceSearchSpace.h"
#include "display/instances/KvDisplayBlockReocrdSpace.h"
#include "display/instances/KvDisplayBlockReocrdSpaceInstanceDraw.h"
#include "display/vertex/KvGLVBOMemPoolsBase.h"
#include "display/view/KvViewData.h"

void KvDisplayBlockReocrdSpaces::UpInstanceDrawDataForInstanceSearchSpace(
    KvViewData* view, const TbGePoint3d& min, const TbGePoint3d& max)
{
    // Every space is emptied first, including those the search will not reach, so that instances
    // which have left the view are not drawn again.
    for (auto& [id, space] : m_spaces)
        space->ClearDynDrawInstance();
    m_pSearchSpace->UpInstanceDrawDataForInstanceSearchSpace(min, max, view, this);
}

void KvDisplayBlockReocrdSpaces::Draw(KvOpenGLRenderingManage* manager, KvViewData* view, KvVBO::stuDrawParam* param)
{
    if (!isRegenSuccess() || view == nullptr)
        return;
    // Instances are drawn without line weights.
    const bool lineWeights = KvVBO::KvGlTmpDrawLineWeight::s_isDraw;
    // The flag is static and shared with other drawing, so its former value is put back after the
    // loop. A return added in between would leave line weights switched off.
    KvVBO::KvGlTmpDrawLineWeight::s_isDraw = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    view->GetVisibleDocOrthRect(minX, minY, maxX, maxY, true);
    UpInstanceDrawDataForInstanceSearchSpace(view, TbGePoint3d(minX, minY, 0), TbGePoint3d(maxX, maxY, 0));
    const uint32_t* zeroLayerShown = getZeroLayer_pDwLayerIsShow();
    const auto zeroLayer = static_cast<unsigned long long>(m_zeroLayer.asOldId());
    for (auto& [id, space] : m_spaces)
        if (!space->m_instances.empty() && space->m_hasContent && space->m_pDisplayHandle != nullptr)
            space->Draw(manager, m_pDoc, view, param, zeroLayerShown, zeroLayer);
    KvVBO::KvGlTmpDrawLineWeight::s_isDraw = lineWeights;
}

void KvDisplayBlockReocrdSpaces::updateOpenGLDisplayData()
{
    if (!isRegenSuccess())
        return;
    const uint32_t* zeroLayerShown = getZeroLayer_pDwLayerIsShow();
    for (auto& [id, space] : m_spaces)
        space->updateOpenGLDisplayData(zeroLayerShown);
}
