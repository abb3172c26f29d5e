#include "display/view/KvGridDraw.h"

KvGridDraw::KvGridDraw(KvViewArx* view)
    : m_pView(view)
{
}

KvGridDraw::~KvGridDraw() = default;

void KvGridDraw::draw(void*, KvOpenGLRenderingManage*, const cocos2d::Mat4*, const cocos2d::Mat4*)
{
}

void KvGridDraw::createCanche(KvViewData* viewData)
{
    DoNeedRegen(viewData);
}

void KvGridDraw::DoNeedRegen(KvViewData*)
{
    if (!m_bNeedRegen)
        return;
    m_bNeedRegen = false;
    Clear();
}

void KvGridDraw::clearCanche()
{
    Clear();
}

void KvGridDraw::Clear()
{
    ClearOpenGL();
    m_lineVertices.clear();
    m_lineIndices.clear();
    m_fifthVertices.clear();
    m_fifthIndices.clear();
    m_bGridOn = false;
}

void KvGridDraw::ClearOpenGL()
{
    m_lineCache = stuCache();
    m_fifthCache = stuCache();
}
