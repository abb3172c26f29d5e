#include "display/store/KvClipPoints.h"

#include "geometry/facade/KvExtents.h"

#include "geometry/facade/TbGeMatrix3d.h"
#include "geometry/facade/TbGePoint3d.h"

#include <algorithm>

KvClipPoints::KvClipPoints(unsigned serialNumber)
    : m_serialNumber(serialNumber)
{
}

KvClipPoints::~KvClipPoints()
{
    for (TbArray<TbGePoint2d>* polygon : m_polygons)
        delete polygon;
    clearTempDrawData();
}

void KvClipPoints::addData(const TbArray<TbGePoint2d>& polygon, bool inverted)
{
    auto* copy = new TbArray<TbGePoint2d>(0, 8);
    copy->append(polygon);
    m_polygons.push_back(copy);
    m_inverted.push_back(inverted);
}

TbArray<TbGePoint2d>* KvClipPoints::allocData(bool inverted)
{
    auto* polygon = new TbArray<TbGePoint2d>(0, 8);
    m_polygons.push_back(polygon);
    m_inverted.push_back(inverted);
    return polygon;
}

void KvClipPoints::clearDraw(bool)
{
    m_drawList.clear();
}

void KvClipPoints::initDraw(const std::vector<stuOpenGLDraw>& list)
{
    m_drawListInit = true;
    m_drawList = list;
}

void KvClipPoints::initMinMax(TbArray<TbGePoint2d>* points, const TbGeMatrix3d& m, bool inverted)
{
    m_boxValid = false;
    m_empty = false;
    if (points == nullptr || points->length() == 0)
        return;
    m_boxInverted = inverted;
    KvExtents box;
    for (int i = 0; i < points->length(); ++i)
        box.addPoint((*points)[i]);
    m_boxMin.set(box.minX, box.minY);
    m_boxMax.set(box.maxX, box.maxY);
    m_boxValid = true;
    calcInMinMax(m);
}

// Inside a clipped block reference drawn within another, an entity must pass both clips: the
// quick box becomes the overlap of both boxes, or is given up where the two kinds of box differ.
void KvClipPoints::mergeMinMax(KvClipPoints* other, const TbGeMatrix3d& m)
{
    if (other == nullptr)
        return;
    if (other->m_empty) {
        m_empty = true;
    } else if (!other->m_boxValid) {
        m_boxValid = false;
    } else if (!m_boxValid) {
        m_boxMin = other->m_boxMin;
        m_boxMax = other->m_boxMax;
        m_boxInverted = other->m_boxInverted;
        m_boxValid = true;
        calcInMinMax(m);
    } else if (m_boxInverted != other->m_boxInverted) {
        m_boxValid = false;
    } else if (other->m_boxMin.x < m_boxMax.x && other->m_boxMax.x > m_boxMin.x && other->m_boxMin.y < m_boxMax.y
        && other->m_boxMax.y > m_boxMin.y) {
        m_boxMin.set(std::max(m_boxMin.x, other->m_boxMin.x), std::max(m_boxMin.y, other->m_boxMin.y));
        m_boxMax.set(std::min(m_boxMax.x, other->m_boxMax.x), std::min(m_boxMax.y, other->m_boxMax.y));
        calcInMinMax(m);
    } else {
        m_empty = true;
    }
}

void KvClipPoints::initFrontBackClip(bool frontOn, bool backOn, double front, double back)
{
    m_frontClipOn = frontOn;
    m_backClipOn = backOn;
    m_frontClip = front;
    m_backClip = back;
}

// The nearer front clip and the farther back clip of the two win: the larger front distance and
// the smaller back distance.
void KvClipPoints::mergeFrontBackClip(KvClipPoints* other)
{
    if (other == nullptr)
        return;
    if (other->m_frontClipOn) {
        m_frontClip = m_frontClipOn ? std::max(m_frontClip, other->m_frontClip) : other->m_frontClip;
        m_frontClipOn = true;
    }
    if (other->m_backClipOn) {
        m_backClip = m_backClipOn ? std::min(m_backClip, other->m_backClip) : other->m_backClip;
        m_backClipOn = true;
    }
}

void KvClipPoints::clearTempDrawData()
{
    m_tempDrawData[0] = m_tempDrawData[1] = m_tempDrawData[2] = 0;
}

void KvClipPoints::calcInMinMax(const TbGeMatrix3d& m)
{
    TbGePoint3d a(m_boxMin.x, m_boxMin.y, 0.0);
    TbGePoint3d b(m_boxMax.x, m_boxMax.y, 0.0);
    a.transformBy(m);
    b.transformBy(m);
    m_mappedMinX = std::min(a.x, b.x);
    m_mappedMinY = std::min(a.y, b.y);
    m_mappedMaxX = std::max(a.x, b.x);
    m_mappedMaxY = std::max(a.y, b.y);
}

KvClipPoints* KvClipPoints::cloneOverlapObject() const
{
    auto* clone = new KvClipPoints(0);
    clone->m_boxMin = m_boxMin;
    clone->m_boxMax = m_boxMax;
    clone->m_mappedMinX = m_mappedMinX;
    clone->m_mappedMinY = m_mappedMinY;
    clone->m_mappedMaxX = m_mappedMaxX;
    clone->m_mappedMaxY = m_mappedMaxY;
    clone->m_boxValid = m_boxValid;
    clone->m_boxInverted = m_boxInverted;
    clone->m_empty = m_empty;
    clone->m_frontClipOn = m_frontClipOn;
    clone->m_backClipOn = m_backClipOn;
    clone->m_frontClip = m_frontClip;
    clone->m_backClip = m_backClip;
    return clone;
}
