#include "display/vertex/KvOpenGLRenderingManage.h"

KvOpenGLRenderingManage::KvOpenGLRenderingManage(KvViewBase* view)
    : m_pView(view)
{
}

KvOpenGLRenderingManage::~KvOpenGLRenderingManage() = default;

bool KvOpenGLRenderingManage::init(int, int)
{
    return false;
}

void KvOpenGLRenderingManage::unInit()
{
}

void KvOpenGLRenderingManage::updateOpenGLDisplayData(void*, bool incremental)
{
    m_bIncremental = incremental;
}

void KvOpenGLRenderingManage::clearDrawData()
{
    m_units.clear();
    m_pVirtualUnits = nullptr;
    m_pStaticUnits = nullptr;
}

void KvOpenGLRenderingManage::setDrawData(const std::vector<SpaceData::stuGraphUnit*>& units,
    SpaceData::stuGraphUnit* virtualUnits, SpaceData::stuGraphUnit* staticUnits, unsigned a, unsigned b, unsigned c,
    unsigned d)
{
    m_units = units;
    m_pVirtualUnits = virtualUnits;
    m_pStaticUnits = staticUnits;
    m_thresholds[0] = a, m_thresholds[1] = b, m_thresholds[2] = c, m_thresholds[3] = d;
}
