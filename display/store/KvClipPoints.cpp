#include "display/store/KvClipPoints.h"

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

void KvClipPoints::initMinMax(const TbArray<TbGePoint2d>& polygon, bool inverted)
{
    m_boxValid = polygon.length() > 0;
    m_boxInverted = inverted;
    for (int i = 0; i < polygon.length(); ++i) {
        const TbGePoint2d& p = polygon[i];
        if (i == 0) {
            m_boxMin = m_boxMax = p;
            continue;
        }
        m_boxMin.set(std::min(m_boxMin.x, p.x), std::min(m_boxMin.y, p.y));
        m_boxMax.set(std::max(m_boxMax.x, p.x), std::max(m_boxMax.y, p.y));
    }
}

void KvClipPoints::mergeMinMax(const KvClipPoints& other)
{
    if (!m_boxValid || m_boxInverted || !other.m_boxValid || other.m_boxInverted)
        return;
    m_boxMin.set(std::max(m_boxMin.x, other.m_boxMin.x), std::max(m_boxMin.y, other.m_boxMin.y));
    m_boxMax.set(std::min(m_boxMax.x, other.m_boxMax.x), std::min(m_boxMax.y, other.m_boxMax.y));
    if (m_boxMin.x > m_boxMax.x || m_boxMin.y > m_boxMax.y)
        m_empty = true;
}

void KvClipPoints::initFrontBackClip(bool frontOn, bool backOn, double front, double back)
{
    m_frontClipOn = frontOn;
    m_backClipOn = backOn;
    m_frontClip = front;
    m_backClip = back;
}

void KvClipPoints::mergeFrontBackClip(const KvClipPoints& other)
{
    if (!m_frontClipOn && other.m_frontClipOn) {
        m_frontClipOn = true;
        m_frontClip = other.m_frontClip;
    }
    if (!m_backClipOn && other.m_backClipOn) {
        m_backClipOn = true;
        m_backClip = other.m_backClip;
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
