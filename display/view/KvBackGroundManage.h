#pragma once

#include "database/core/CReactorControl.h"

#include <cstdint>

class KvOpenGLRenderingManage;
class KvViewData;

namespace cocos2d {
class Mat4;
} // namespace cocos2d

// Something drawn behind a view's drawing (grid, coordinate-system icon, layout paper) that keeps
// view-dependent graphics. Every operation does nothing by default.
class KvBackGroundReactor {
public:
    // What the graphics card holds of one drawable list: vertex buffer, index buffer, vertex array
    // and index count; all zero while nothing is uploaded.
    struct stuCache {
        uint32_t uiVertexBuffer = 0;
        uint32_t uiIndexBuffer = 0;
        uint32_t uiVertexArray = 0;
        uint16_t usIndexCount = 0;
        bool isEmpty() const { return uiVertexBuffer == 0 && uiIndexBuffer == 0 && uiVertexArray == 0 && usIndexCount == 0; }
    };

    // Draws the reactor's graphics for the display handle through the draw-list manager; the base
    // draws nothing.
    virtual void draw(
        void* displayHandle, KvOpenGLRenderingManage* manage, const cocos2d::Mat4* projection, const cocos2d::Mat4* modelView);
    // Rebuilds the view-dependent graphics for the view data about to be painted.
    virtual void createCanche(KvViewData* viewData);
    // Drops whatever the reactor keeps for the current drawing.
    virtual void clearCanche();
    // Clears the reactor's temporary drawing.
    virtual void emptyTempDraw(KvViewData* viewData, KvOpenGLRenderingManage* manage);
    virtual ~KvBackGroundReactor() = default;
};

// A background reactor whose drawable lists are kept as count cache records and rebuilt when a
// rebuild is pending (pending from the start).
template <int count> class KvCachedBackGroundReactor : public KvBackGroundReactor {
public:
    // Forgets the uploaded lists and marks the reactor for rebuilding.
    void clearCanche() override
    {
        clearOpenGL();
        m_bNeedRegen = true;
    }
    // Forgets the uploaded lists only.
    void clearOpenGL()
    {
        for (stuCache& cache : m_cache)
            cache = stuCache();
    }
    bool IsNeedRegen() const { return m_bNeedRegen; }
    const stuCache& Cache(int list) const { return m_cache[list]; }

protected:
    stuCache m_cache[count];
    bool m_bNeedRegen = true;
};

// The background reactors of one view, owned by the view; the reactors are not owned. Every fire
// calls the reactors in registration order.
class KvBackGroundManage : public CReactorControl<KvBackGroundReactor> {
public:
    void fireDraw(
        void* displayHandle, KvOpenGLRenderingManage* manage, const cocos2d::Mat4* projection, const cocos2d::Mat4* modelView);
    void fireCreateCanche(KvViewData* viewData);
    void fireClearCanche();
    void fireEmptyTempDraw(KvViewData* viewData, KvOpenGLRenderingManage* manage);
};
