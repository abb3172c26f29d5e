#pragma once

#include "display/view/KvBackGroundManage.h"

#include <cstdint>
#include <vector>

class KvViewArx;
class TbGePoint3d;

// The grid of the current snap spacing behind a view's drawing: regular lines and every fifth
// line, each list with its colour and what the graphics card holds of it. Regeneration marks the
// grid for rebuilding; the next createCanche rebuilds it.
class KvGridDraw : public KvBackGroundReactor {
public:
    explicit KvGridDraw(KvViewArx* view);
    ~KvGridDraw() override;
    KvGridDraw(const KvGridDraw&) = delete;
    KvGridDraw& operator=(const KvGridDraw&) = delete;

    void SetNeedRegen() { m_bNeedRegen = true; }
    void SetGridMode(long mode) { m_lGridMode = mode; }
    long GridMode() const { return m_lGridMode; }
    bool IsNeedRegen() const { return m_bNeedRegen; }
    bool IsGridOn() const { return m_bGridOn; }
    KvViewArx* View() const { return m_pView; }
    const float* LineColour() const { return m_lineColour; }
    const float* FifthLineColour() const { return m_fifthColour; }
    // Three floats per line end, and the index of each end.
    const std::vector<float>& LineVertices() const { return m_lineVertices; }
    const std::vector<uint16_t>& LineIndices() const { return m_lineIndices; }
    const std::vector<float>& FifthLineVertices() const { return m_fifthVertices; }
    const std::vector<uint16_t>& FifthLineIndices() const { return m_fifthIndices; }

    void draw(void* displayHandle, KvOpenGLRenderingManage* manage, const cocos2d::Mat4* projection,
        const cocos2d::Mat4* modelView) override;
    // DoNeedRegen.
    void createCanche(KvViewData* viewData) override;
    // Rebuilds the line lists when a rebuild is pending: from the view's snap unit and pixel size,
    // lines over a square of six times the larger view side, in the view's small coordinates. A
    // spacing too fine to move the coordinates builds no lines, and each list stops at what 16-bit
    // indices can address.
    void DoNeedRegen(KvViewData* viewData);
    // Forgets the uploaded lists and the line lists; the grid is off.
    void clearCanche() override;
    void Clear();
    // Forgets the uploaded lists only.
    void ClearOpenGL();

private:
    // The segment a-b (document coordinates) into the fifth-line or the regular lists.
    void AddLine(KvViewData* viewData, const TbGePoint3d& a, const TbGePoint3d& b, bool fifth);

    stuCache m_lineCache;
    float m_lineColour[4] = { 0, 0, 0, 0 };
    stuCache m_fifthCache;
    float m_fifthColour[4] = { 0, 0, 0, 0 };
    KvViewArx* m_pView;
    bool m_bGridOn = false;
    std::vector<float> m_lineVertices;
    std::vector<uint16_t> m_lineIndices;
    std::vector<float> m_fifthVertices;
    std::vector<uint16_t> m_fifthIndices;
    long m_lGridMode = 0;
    bool m_bNeedRegen = false;
};
