#pragma once

#include "display/store/SpaceData.h"
#include "display/vertex/KvGLLineWeightValue.h"
#include "display/vertex/KvGLVBOMemPool.h"
#include "display/vertex/KvGLVBOMemPoolsBase.h"

#include <utility>
#include <vector>

namespace KvVBO {

// The pools of one layout for one layer handle and colour key, in 24 lists by line-weight index;
// each list holds the pool that served its last request first.
template <class L> class KvGLVBOMemPools : public KvGLVBOMemPoolsBase {
public:
    using Pool = KvGLVBOMemPool<L>;

    KvGLVBOMemPools(uint64_t layerHandle, uint32_t colorKey, const Kv::stuPixel* layerColor)
        : m_ullLayerHandle(layerHandle)
        , m_uiColorKey(colorKey)
        , m_pLayerColor(layerColor)
    {
    }
    ~KvGLVBOMemPools() override { clearAll(); }

    // A block of count vertices (1 to 20480) in the list of the line-weight index (above 23: 23):
    // the first pool of the list that holds it moves to the front; when none does, a new pool
    // takes the request and the front, the former front going to the end of the list.
    void* alloc(unsigned int count, KvGLVBOMemPoolBase::stuMemPos*& pos, unsigned char lineWeightIndex)
    {
        if (count == 0 || count - 1 > 0x4fffu)
            return nullptr;
        const unsigned char lw = KvGLLineWeightValue::clampIndex(lineWeightIndex);
        std::vector<Pool*>& list = m_vecPools[lw];
        for (size_t i = 0; i < list.size(); ++i) {
            if (void* block = list[i]->alloc(count, pos)) {
                if (i > 0)
                    std::swap(list[0], list[i]);
                return block;
            }
        }
        auto* pool = new Pool(m_ullLayerHandle, m_uiColorKey, m_pLayerColor, KvGLLineWeightValue::s_ary[lw]);
        void* block = pool->alloc(count, pos);
        if (list.empty()) {
            list.push_back(pool);
        } else {
            list.push_back(list[0]);
            list[0] = pool;
        }
        return block;
    }

    bool isDirty() override
    {
        for (const std::vector<Pool*>& list : m_vecPools)
            for (const Pool* pool : list)
                if (pool->m_bDirty)
                    return true;
        return false;
    }
    void reSetDrawStatus() override
    {
        forEachPool([](Pool* pool) { pool->m_usDrawStamp = pool->m_usPointDrawStamp = pool->m_usStrokeDrawStamp = 0; });
    }
    void clearGlBuffer(bool onlyDirty) override
    {
        forEachPool([onlyDirty](Pool* pool) {
            if (!onlyDirty || pool->m_bDirty)
                pool->clearGlBuffer();
        });
    }
    void invalidVboVAoEbo() override
    {
        forEachPool([](Pool* pool) { pool->invalidVboVAoEbo(); });
    }
    bool drawInstance(KvOpenGLRenderingManage* manage, unsigned int index, int mode, stuDrawParam* param,
        bool flag) override
    {
        const uint32_t second = secondColor();
        forEachPool([&](Pool* pool) { pool->drawInstance(manage, index, mode, flag, second, param); });
        return true;
    }
    bool drawInstance_point(KvOpenGLRenderingManage* manage, unsigned int index, int mode,
        stuDrawParam* param) override
    {
        const uint32_t second = secondColor();
        forEachPool([&](Pool* pool) { pool->drawInstance_point(manage, index, mode, second, param); });
        return true;
    }
    void getTestParam(unsigned long& capacity, unsigned long& used, unsigned long& uploaded) override
    {
        forEachPool([&](Pool* pool) { pool->getTestParam(capacity, used, uploaded); });
    }
    void getMemPoolsUseMemory(unsigned long& used) override
    {
        forEachPool([&](Pool* pool) { pool->getMemPoolsUseMemory(used); });
    }
    uint64_t getLayerHandle() const override { return m_ullLayerHandle; }
    void clearAll() override
    {
        for (std::vector<Pool*>& list : m_vecPools) {
            for (Pool* pool : list)
                delete pool;
            list.clear();
        }
    }

    uint64_t m_ullLayerHandle;
    uint32_t m_uiColorKey;
    const Kv::stuPixel* m_pLayerColor;
    std::vector<Pool*> m_vecPools[KvGLLineWeightValue::c_iCount];

private:
    template <class F> void forEachPool(F&& f)
    {
        for (std::vector<Pool*>& list : m_vecPools)
            for (Pool* pool : list)
                f(pool);
    }
    // The colour the instanced draws pass besides the key: the layer colour for a by-layer key.
    uint32_t secondColor() const
    {
        return colorKeyMode(m_uiColorKey) == 2 && m_pLayerColor != nullptr ? *m_pLayerColor : 0x3ffffffu;
    }
};

// The pool set of the layout L for the layer handle and colour key in the store, made with the
// layer colour (and listed with the store's pool sets) when missing.
template <class L>
KvGLVBOMemPools<L>* GetMemPoolsForLayer(
    SpaceData* space, unsigned long long layerHandle, unsigned int colorKey, const Kv::stuPixel* layerColor)
{
    auto& byColour = space->GetPoolMap(L::c_iMapIndex)[layerHandle];
    auto found = byColour.find(colorKey);
    if (found != byColour.end())
        return static_cast<KvGLVBOMemPools<L>*>(found->second);
    auto* pools = new KvGLVBOMemPools<L>(layerHandle, colorKey, layerColor);
    byColour.emplace(colorKey, pools);
    space->MemPools().push_back(pools);
    return pools;
}

} // namespace KvVBO

#include "display/vertex/KvVBOObject.h"
#include "display/vertex/KvVBOObjectAssistSetValue.h"

template <class L>
void* KvVBOObject::takeBlock(unsigned count, SpaceData* space, unsigned colorKey, unsigned long long layerHandle,
    unsigned char lineWeightIndex, KvVBO::KvGLVBOMemPoolsBase*& pools)
{
    if (m_pMemPos != nullptr || space == nullptr)
        return nullptr;
    KvVBO::KvGLVBOMemPools<L>* set
        = KvVBO::GetMemPoolsForLayer<L>(space, layerHandle, colorKey, KvVBOObjectAssistSetValue::s_pLayerColor);
    stuMemPos* pos = nullptr;
    void* block = set->alloc(count, pos, lineWeightIndex);
    if (pos == nullptr || block == nullptr)
        return nullptr;
    m_pMemPos = pos;
    pools = set;
    return block;
}
