#pragma once

#include "display/view/KvBackGroundManage.h"
#include "geometry/facade/TbGePoint3d.h"

#include <vector>

class KvViewArx;

// The paper sheet of a paper-space layout as the view draws it behind the drawing: the sheet's
// lower-left corner, its size and the four margins of its printable area, in document units. The
// layout's sheet entity copies its values in (TbDbLayoutBackground::syncData); the defaults are the
// entity's own. The sheet is rebuilt on the first createCanche after clearCanche while shown.
// Its four cache records: sheet outline, sheet fill, shadow, printable-area outline.
class KvLayoutBackground : public KvCachedBackGroundReactor<4> {
public:
    explicit KvLayoutBackground(KvViewArx* view = nullptr);
    ~KvLayoutBackground() override;
    KvLayoutBackground(const KvLayoutBackground&) = delete;
    KvLayoutBackground& operator=(const KvLayoutBackground&) = delete;

    KvViewArx* View() const { return m_pView; }

    void draw(void* displayHandle, KvOpenGLRenderingManage* manage, const cocos2d::Mat4* projection,
        const cocos2d::Mat4* modelView) override;
    // Rebuilds the sheet when a rebuild is pending and it is shown: its four lists are built and
    // handed to the graphics card, each cache record keeping the handles and the index count; the
    // lists themselves are not kept.
    void createCanche(KvViewData* viewData) override;
    // The sheet's four lists in the view's small coordinates, three floats a point: outline (lines),
    // fill (triangles), shadow (triangles) and printable-area outline (lines).
    void createVertex(const KvViewData& viewData, std::vector<float> (&lists)[4]) const;
    const float* Colour() const { return m_colour; }

    // Appends a and b as six floats.
    static void pushLine(std::vector<float>& list, const TbGePoint3d& a, const TbGePoint3d& b);
    // Appends a, b and c as nine floats.
    static void pushTriangle(
        std::vector<float>& list, const TbGePoint3d& a, const TbGePoint3d& b, const TbGePoint3d& c);
    // Appends the triangles (a, (a.x, b.y, a.z), b) and (a, (b.x, a.y, a.z), b).
    static void pushRect(std::vector<float>& list, const TbGePoint3d& a, const TbGePoint3d& b);

    TbGePoint3d m_sheetOrigin;
    double m_dPaperWidth = 297.0;
    double m_dPaperHeight = 210.0;
    double m_dLeftMargin = 14.0;
    double m_dRightMargin = 14.0;
    double m_dTopMargin = 18.0;
    double m_dBottomMargin = 18.0;
    // The sheet is drawn (paper-space layouts only).
    bool m_bShow = false;

private:
    KvViewArx* m_pView;
    float m_colour[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
};
