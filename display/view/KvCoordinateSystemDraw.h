#pragma once

#include "display/view/KvBackGroundManage.h"

#include <vector>

class KvViewArx;

// The coordinate-system icon of a view: axes with arrowheads and letters, the origin square and
// the origin cross, each list with what the graphics card holds of it.
// Its three cache records: axes, origin square, origin cross.
class KvCoordinateSystemDraw : public KvCachedBackGroundReactor<3> {
public:
    explicit KvCoordinateSystemDraw(KvViewArx* view);
    ~KvCoordinateSystemDraw() override;
    KvCoordinateSystemDraw(const KvCoordinateSystemDraw&) = delete;
    KvCoordinateSystemDraw& operator=(const KvCoordinateSystemDraw&) = delete;

    // Draws nothing in this engine.
    void draw(void* displayHandle, KvOpenGLRenderingManage* manage, const cocos2d::Mat4* projection,
        const cocos2d::Mat4* modelView) override;
    void emptyTempDraw(KvViewData* viewData, KvOpenGLRenderingManage* manage) override;
    // Appends the icon's line lists in its own pixel frame (three floats a point, every pair one
    // line): the axes with arrowheads and letters, the origin square and the origin cross. The
    // pending rebuild is marked done.
    void createVertex(std::vector<float>& axes, std::vector<float>& square, std::vector<float>& cross);
    bool IsShow() const { return m_bShow; }
    KvViewArx* View() const { return m_pView; }

private:
    KvViewArx* m_pView;
    bool m_bShow = true;
};
