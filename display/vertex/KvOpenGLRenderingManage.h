#pragma once

#include "display/store/SpaceData.h"

#include <cstdint>
#include <vector>

class KvViewBase;
class KvViewData;

// The draw-list manager of a view: it takes the graph units to draw with their size thresholds in
// logic units and hands them to the graphics card. This engine draws nothing: the manager keeps
// what it was given and counts its passes.
class KvOpenGLRenderingManage {
public:
    // The manager's in-draw state.
    class KvInDraw {
    public:
        void Regen(KvViewData*, int) {}
    };

    explicit KvOpenGLRenderingManage(KvViewBase* view);
    virtual ~KvOpenGLRenderingManage();
    KvOpenGLRenderingManage(const KvOpenGLRenderingManage&) = delete;
    KvOpenGLRenderingManage& operator=(const KvOpenGLRenderingManage&) = delete;

    bool init(int width, int height);
    void unInit();
    // Brings the vertex pools of the handle's store up to date (nothing to upload here).
    void updateOpenGLDisplayData(void* handle, bool incremental);
    void clearDrawData();
    void setDrawData(const std::vector<SpaceData::stuGraphUnit*>& units, SpaceData::stuGraphUnit* virtualUnits,
        SpaceData::stuGraphUnit* staticUnits, unsigned a, unsigned b, unsigned c, unsigned d);

    KvViewBase* View() const { return m_pView; }
    KvInDraw& InDraw() { return m_inDraw; }

    // The pass counter: it stamps the units drawn in one pass.
    uint16_t m_usDrawCount = 0;
    // What the last setDrawData received.
    std::vector<SpaceData::stuGraphUnit*> m_units;
    SpaceData::stuGraphUnit* m_pVirtualUnits = nullptr;
    SpaceData::stuGraphUnit* m_pStaticUnits = nullptr;
    unsigned m_thresholds[4] = { 0, 0, 0, 0 };
    bool m_bIncremental = false;

private:
    KvViewBase* m_pView;
    KvInDraw m_inDraw;
};
