#include "display/instances/KvDisplayBlockReference.h"

#include "display/store/KvClipPoints.h"
#include "geometry/facade/KvTDrawing.h"

KvDisplayBlockReference::KvDisplayBlockReference(TbDbObjectId reference, TbDbObjectId blockRecord,
    const TbGeMatrix3d& matrix, unsigned int colour, TbDbObjectId layer, long drawOrder,
    const Kv::stuPixel* layerColour)
    : m_matrix(matrix)
    , m_colour(colour)
    , m_pLayerColour(layerColour)
    , m_referenceId(reference)
    , m_blockRecordId(blockRecord)
    , m_layerId(layer)
    , m_drawOrder(drawOrder)
{
}

KvDisplayBlockReference::~KvDisplayBlockReference() = default;

void KvDisplayBlockReference::setClipPoints(const TbArray<TbGePoint2d>& boundary, bool inverted)
{
    m_clipPoints.clear();
    if (boundary.isEmpty())
        return;
    m_clipInverted = inverted;
    m_clipPoints.reserve(boundary.length());
    for (int i = 0; i < boundary.length(); ++i)
        m_clipPoints.emplace_back(boundary[i].x, boundary[i].y, 0.0);
}

void KvDisplayBlockReference::setViewPortClipPoint(const TbArray<TbGePoint2d>& corners)
{
    m_viewportClipPoints.clear();
    m_viewportClipPoints.reserve(corners.length());
    for (int i = 0; i < corners.length(); ++i)
        m_viewportClipPoints.emplace_back(corners[i].x, corners[i].y, 0.0);
}

bool KvDisplayBlockReference::IsOverlap_FromClipPoint(KvClipPoints* clip, bool& needClip) const
{
    needClip = true;
    if (clip == nullptr)
        return true;
    if (clip->m_empty)
        return false;
    if (!clip->m_boxValid || !m_hasBox)
        return true;
    const double cMinX = clip->m_boxMin.x, cMinY = clip->m_boxMin.y;
    const double cMaxX = clip->m_boxMax.x, cMaxY = clip->m_boxMax.y;
    const bool inside = m_boxMin.x > cMinX && m_boxMax.x < cMaxX && m_boxMin.y > cMinY && m_boxMax.y < cMaxY;
    if (!clip->m_boxInverted) {
        if (cMaxX <= m_boxMin.x || m_boxMax.x <= cMinX || cMaxY <= m_boxMin.y || m_boxMax.y <= cMinY)
            return false;
        if (inside)
            needClip = false;
        return true;
    }
    // An inverted clip shows what lies outside its box.
    if (inside)
        return false;
    if (cMaxX < m_boxMin.x || m_boxMax.x < cMinX || cMaxY < m_boxMin.y || m_boxMax.y < cMinY)
        needClip = false;
    return true;
}

bool KvDisplayBlockReference::isInRegion(const std::vector<TbGePoint3d>& region, const TbGeMatrix3d& matrix) const
{
    if (!m_hasBox)
        return false;
    TbGePoint3d min = m_boxMin;
    TbGePoint3d max = m_boxMax;
    min.transformBy(matrix);
    max.transformBy(matrix);
    if (region.size() == 2) {
        const TbGePoint3d& p0 = region[0];
        const TbGePoint3d& p1 = region[1];
        return p1.x > min.x && p0.x < max.x && p1.y > min.y && p0.y < max.y;
    }
    return KvT::PointInPolyline(region, min.x, min.y) || KvT::PointInPolyline(region, max.x, max.y);
}
