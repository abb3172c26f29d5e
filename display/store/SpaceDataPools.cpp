#include "display/store/SpaceData.h"

#include "display/vertex/KvGLVBOMemPools.h"
#include "display/vertex/KvGLVBOMemPoolsBase.h"
#include "display/vertex/KvVBOLayouts.h"

bool SpaceData::isHaveDirtyDataInMemPools()
{
    for (KvVBO::KvGLVBOMemPoolsBase* pools : m_memPools)
        if (pools->isDirty())
            return true;
    return false;
}

void SpaceData::reSetDrawStatus()
{
    for (KvVBO::KvGLVBOMemPoolsBase* pools : m_memPools)
        pools->reSetDrawStatus();
}

void SpaceData::clearGlBuffer(bool all)
{
    for (KvVBO::KvGLVBOMemPoolsBase* pools : m_memPools)
        pools->clearGlBuffer(all);
}

void SpaceData::invalidVboVAoEbo()
{
    for (KvVBO::KvGLVBOMemPoolsBase* pools : m_memPools)
        pools->invalidVboVAoEbo();
}

void SpaceData::reLoadAllGlBuffer(bool a, bool b)
{
    for (KvVBO::KvGLVBOMemPoolsBase* pools : m_memPools)
        pools->reLoadAllGlBuffer(a, b);
}

void SpaceData::getMemPoolsTestParam(unsigned long& pools, unsigned long& blocks, unsigned long& vertices)
{
    for (KvVBO::KvGLVBOMemPoolsBase* set : m_memPools)
        set->getTestParam(pools, blocks, vertices);
}

void SpaceData::getMemPoolsUseMemory(unsigned long& bytes)
{
    for (KvVBO::KvGLVBOMemPoolsBase* pools : m_memPools)
        pools->getMemPoolsUseMemory(bytes);
}

bool SpaceData::GetAllOpenGLObject(std::vector<stuGraphUnit*>& units)
{
    for (stuData* block = m_pDataChain; block != nullptr; block = block->pNext)
        for (uint32_t i = 0; i < c_uiBlockUnits; ++i) {
            stuGraphUnit* unit = &block->Units()[i];
            if (((unit->uiFlag & kFlagKindMask) >> 8) == kOpenGLObject)
                units.push_back(unit);
        }
    return !units.empty();
}

void SpaceData::FreeAllMemPoolForLayerNew()
{
    for (PoolMap* map : m_poolMaps) {
        for (auto& [layer, colours] : *map)
            for (auto& [colour, pools] : colours)
                delete pools;
        map->clear();
    }
}

// A headless view has no window: the pools are released with the graphics checks quiet.
int SpaceData::clearAllVBO()
{
    if (m_pView == nullptr || m_memPools.empty())
        return 1;
    KvVBO::KvVBODisableAssert::m_isDisable = 1;
    FreeAllMemPoolForLayerNew();
    m_memPools.clear();
    KvVBO::KvVBODisableAssert::m_isDisable = 0;
    return 0;
}

KvVBO::KvGLVBOMemPoolsBase* SpaceData::GetMemPoolForLayerNew_kvV3F_LINE(
    unsigned long long layerHandle, unsigned int colorKey, const Kv::stuPixel* layerColor)
{
    return KvVBO::GetMemPoolsForLayer<KvVBO::_kvV3F_LINE>(this, layerHandle, colorKey, layerColor);
}

KvVBO::KvGLVBOMemPoolsBase* SpaceData::GetMemPoolForLayerNew_kvV3F_LINE_FILL(
    unsigned long long layerHandle, unsigned int colorKey, const Kv::stuPixel* layerColor)
{
    return KvVBO::GetMemPoolsForLayer<KvVBO::_kvV3F_LINE_FILL>(this, layerHandle, colorKey, layerColor);
}
