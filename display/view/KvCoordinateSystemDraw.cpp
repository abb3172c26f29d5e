#include "display/view/KvCoordinateSystemDraw.h"

KvCoordinateSystemDraw::KvCoordinateSystemDraw(KvViewArx* view)
    : m_pView(view)
{
}

KvCoordinateSystemDraw::~KvCoordinateSystemDraw() = default;

void KvCoordinateSystemDraw::draw(void*, KvOpenGLRenderingManage*, const cocos2d::Mat4*, const cocos2d::Mat4*)
{
}

void KvCoordinateSystemDraw::emptyTempDraw(KvViewData*, KvOpenGLRenderingManage*)
{
}

void KvCoordinateSystemDraw::createVertex(std::vector<float>&, std::vector<float>&, std::vector<float>&)
{
    m_bNeedRegen = false;
}
