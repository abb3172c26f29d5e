#include "display/KvLayoutBackground.h"

#include "display/vertex/KvGL.h"
#include "display/view/KvViewData.h"

#include <algorithm>
#include <cstdint>

namespace {

// The graphics-card constants the upload names.
constexpr unsigned int kArrayBuffer = 0x8892;
constexpr unsigned int kElementArrayBuffer = 0x8893;
constexpr unsigned int kStaticDraw = 0x88E4;
constexpr unsigned int kFloat = 0x1406;
// The shadow's thickness per unit of the sheet's larger side.
constexpr double kShadowFactor = 0.0057;

} // namespace

KvLayoutBackground::KvLayoutBackground(KvViewArx* view)
    : m_pView(view)
{
}

KvLayoutBackground::~KvLayoutBackground() = default;

void KvLayoutBackground::draw(void*, KvOpenGLRenderingManage*, const cocos2d::Mat4*, const cocos2d::Mat4*)
{
}

void KvLayoutBackground::createCanche(KvViewData* viewData)
{
    if (!m_bNeedRegen || !m_bShow)
        return;
    clearOpenGL();
    m_bNeedRegen = false;
    if (viewData == nullptr)
        return;
    std::vector<float> lists[4];
    createVertex(*viewData, lists);
    for (int i = 0; i < 4; ++i) {
        const std::vector<float>& vertices = lists[i];
        std::vector<uint16_t> indices(vertices.size() / 3);
        for (std::size_t k = 0; k < indices.size(); ++k)
            indices[k] = static_cast<uint16_t>(k);
        stuCache& cache = m_cache[i];
        KvGL::glGenBuffers(1, &cache.uiVertexBuffer);
        KvGL::glBindBuffer(kArrayBuffer, cache.uiVertexBuffer);
        KvGL::glBufferData(
            kArrayBuffer, static_cast<long long>(vertices.size() * sizeof(float)), vertices.data(), kStaticDraw);
        KvGL::glGenVertexArrays(1, &cache.uiVertexArray);
        KvGL::glBindVertexArray(cache.uiVertexArray);
        KvGL::glGenBuffers(1, &cache.uiIndexBuffer);
        KvGL::glBindBuffer(kElementArrayBuffer, cache.uiIndexBuffer);
        KvGL::glBufferData(kElementArrayBuffer, static_cast<long long>(indices.size() * sizeof(uint16_t)),
            indices.data(), kStaticDraw);
        KvGL::glEnableVertexAttribArray(0);
        KvGL::glVertexAttribPointer(0, 3, kFloat, 0, 3 * sizeof(float), nullptr);
        KvGL::glBindVertexArray(0);
        cache.usIndexCount = static_cast<uint16_t>(indices.size());
    }
}

void KvLayoutBackground::createVertex(const KvViewData& viewData, std::vector<float> (&lists)[4]) const
{
    const double x0 = m_sheetOrigin.x;
    const double y0 = m_sheetOrigin.y;
    const TbGePoint3d A = viewData.docToSmallCoordinates(m_sheetOrigin);
    const TbGePoint3d B = viewData.docToSmallCoordinates(TbGePoint3d(x0 + m_dPaperWidth, y0, 0));
    const TbGePoint3d C = viewData.docToSmallCoordinates(TbGePoint3d(x0 + m_dPaperWidth, y0 + m_dPaperHeight, 0));
    const TbGePoint3d D = viewData.docToSmallCoordinates(TbGePoint3d(x0, y0 + m_dPaperHeight, 0));

    std::vector<float>& outline = lists[0];
    pushLine(outline, A, D);
    pushLine(outline, D, C);
    pushLine(outline, C, B);
    pushLine(outline, B, A);

    std::vector<float>& fill = lists[1];
    pushTriangle(fill, A, D, C);
    pushTriangle(fill, A, B, C);

    // The shadow's thickness is in document units, added to small coordinates as it is.
    const double t = std::max(m_dPaperWidth, m_dPaperHeight) * kShadowFactor;
    std::vector<float>& shadow = lists[2];
    const TbGePoint3d P1(A.x + 2.1 * t, A.y - t, 0);
    const TbGePoint3d P2(A.x + 2.1 * t, B.y, 0);
    const TbGePoint3d P3(B.x + t, A.y - t, 0);
    const TbGePoint3d P4(B.x + t, B.y, 0);
    pushTriangle(shadow, P1, P2, P4);
    pushTriangle(shadow, P1, P3, P4);
    const TbGePoint3d Q1(B.x, B.y - t, 0);
    const TbGePoint3d Q2(B.x, C.y - 2.1 * t, 0);
    const TbGePoint3d Q3(C.x + t, C.y - 2.1 * t, 0);
    const TbGePoint3d Q4(C.x + t, B.y - t, 0);
    pushTriangle(shadow, Q1, Q2, Q3);
    pushTriangle(shadow, Q1, Q4, Q3);

    const double scale = viewData.m_dSmallFrameScale;
    const double left = m_dLeftMargin * scale;
    const double right = m_dRightMargin * scale;
    const double top = m_dTopMargin * scale;
    const double bottom = m_dBottomMargin * scale;
    const TbGePoint3d E(A.x + left, A.y + bottom, 0);
    const TbGePoint3d F(B.x - right, B.y + bottom, 0);
    const TbGePoint3d G(C.x - right, C.y - top, 0);
    const TbGePoint3d H(D.x + left, D.y - top, 0);
    std::vector<float>& printable = lists[3];
    pushLine(printable, E, F);
    pushLine(printable, F, G);
    pushLine(printable, G, H);
    pushLine(printable, H, E);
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
