#include "display/KvLayoutBackground.h"

KvLayoutBackground::KvLayoutBackground(KvViewArx* view)
    : m_pView(view)
{
}

KvLayoutBackground::~KvLayoutBackground() = default;

void KvLayoutBackground::draw(void*, KvOpenGLRenderingManage*, const cocos2d::Mat4*, const cocos2d::Mat4*)
{
}

void KvLayoutBackground::createCanche(KvViewData*)
{
    if (!m_bNeedRegen || !m_bShow)
        return;
    clearOpenGL();
    m_bNeedRegen = false;
}

void KvLayoutBackground::pushLine(std::vector<float>& list, const TbGePoint3d& a, const TbGePoint3d& b)
{
    for (const TbGePoint3d* p : { &a, &b })
        list.insert(list.end(), { float(p->x), float(p->y), float(p->z) });
}

void KvLayoutBackground::pushTriangle(
    std::vector<float>& list, const TbGePoint3d& a, const TbGePoint3d& b, const TbGePoint3d& c)
{
    for (const TbGePoint3d* p : { &a, &b, &c })
        list.insert(list.end(), { float(p->x), float(p->y), float(p->z) });
}

void KvLayoutBackground::pushRect(std::vector<float>& list, const TbGePoint3d& a, const TbGePoint3d& b)
{
    pushTriangle(list, a, TbGePoint3d(a.x, b.y, a.z), b);
    pushTriangle(list, a, TbGePoint3d(b.x, a.y, a.z), b);
}
