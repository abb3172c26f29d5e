/*
 * Passes a view's background events on to its registered reactors and gives those events empty
 * default handlers, so a reactor overrides just what it needs. Each fire method walks m_reactors
 * and makes one virtual call per reactor, handing its arguments on unchanged.
 */
#include "display/view/KvBackGroundManage.h"

void KvBackGroundReactor::createCanche(KvViewData* viewData)
{
    (void)viewData;
}

void KvBackGroundReactor::clearCanche()
{
}

void KvBackGroundReactor::draw(void*, KvOpenGLRenderingManage*, const cocos2d::Mat4*, const cocos2d::Mat4*)
{
}

void KvBackGroundReactor::emptyTempDraw(KvViewData*, KvOpenGLRenderingManage*)
{
}

void KvBackGroundManage::fireDraw(
    void* displayHandle, KvOpenGLRenderingManage* manage, const cocos2d::Mat4* projection, const cocos2d::Mat4* modelView)
{
    for (KvBackGroundReactor* reactor : m_reactors)
        reactor->draw(displayHandle, manage, projection, modelView);
}

void KvBackGroundManage::fireEmptyTempDraw(KvViewData* viewData, KvOpenGLRenderingManage* manage)
{
    for (KvBackGroundReactor* reactor : m_reactors)
        reactor->emptyTempDraw(viewData, manage);
}

void KvBackGroundManage::fireCreateCanche(KvViewData* viewData)
{
    for (KvBackGroundReactor* reactor : m_reactors)
        reactor->createCanche(viewData);
}

void KvBackGroundManage::fireClearCanche()
{
    // A KvCachedBackGroundReactor that keeps the inherited handler zeroes its cache records here
    // and becomes due for a rebuild.
    for (KvBackGroundReactor* reactor : m_reactors)
        reactor->clearCanche();
}
