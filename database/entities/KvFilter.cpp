#include "database/entities/KvFilter.h"

#include "database/curves/TbDbPolyline.h"
#include "database/entities/TbDbExtents.h"
#include "database/entities/TbDbLine.h"
#include "geometry/facade/TbGePoint3d.h"

#include <algorithm>
#include <memory>

namespace {

constexpr double kOverlapTolerance = 1e-6;

} // namespace

KvFilter::KvFilter(TbGePoint2d boxMin, TbGePoint2d boxMax, const TbGeMatrix3d& blockMatrix,
    const TbArray<TbGePoint2d>& boundary, bool inverted, const TbDbSpatialFilterImp* source)
{
    Init(boxMin, boxMax, blockMatrix, boundary, inverted, source);
}

void KvFilter::Init(TbGePoint2d boxMin, TbGePoint2d boxMax, const TbGeMatrix3d& blockMatrix,
    const TbArray<TbGePoint2d>& boundary, bool inverted, const TbDbSpatialFilterImp* source)
{
    m_dMinX = boxMin.x;
    m_dMinY = boxMin.y;
    m_dMaxX = boxMax.x;
    m_dMaxY = boxMax.y;
    m_blockMatrix = blockMatrix;
    m_bInverted = inverted;
    m_pSource = source;
    m_boundary.clear();
    m_boundary.reserve(static_cast<size_t>(boundary.length()));
    for (int i = 0; i < boundary.length(); ++i)
        m_boundary.push_back(boundary[i]);
    if (m_boundary.size() < 3)
        return;
    // Enlarged a little about the centre of its extents, so that geometry lying on the boundary is
    // not cut away by rounding.
    TbGePoint2d lo = m_boundary.front();
    TbGePoint2d hi = lo;
    for (const TbGePoint2d& p : m_boundary) {
        lo.x = std::min(lo.x, p.x);
        lo.y = std::min(lo.y, p.y);
        hi.x = std::max(hi.x, p.x);
        hi.y = std::max(hi.y, p.y);
    }
    const double cx = (lo.x + hi.x) * 0.5;
    const double cy = (lo.y + hi.y) * 0.5;
    for (TbGePoint2d& p : m_boundary) {
        p.x = cx + (p.x - cx) * 1.001;
        p.y = cy + (p.y - cy) * 1.001;
    }
}

KvFilter::~KvFilter() = default;

bool KvFilter::isValid() const
{
    return m_boundary.size() >= 3;
}

void KvFilter::setFrontBackClip(bool frontOn, bool backOn, double frontDistance, double backDistance)
{
    m_frontClipOn = frontOn;
    m_backClipOn = backOn;
    m_frontClip = frontDistance;
    m_backClip = backDistance;
}

void KvFilter::getFrontBackClip(bool& frontOn, bool& backOn, double& frontDistance, double& backDistance) const
{
    frontOn = m_frontClipOn;
    backOn = m_backClipOn;
    frontDistance = m_frontClip;
    backDistance = m_backClip;
}

bool KvFilter::initClipPoints(TbArray<TbGePoint2d>* out, bool box) const
{
    if (out == nullptr || !isValid())
        return false;
    const TbGeMatrix3d toBlock = m_blockMatrix.inverse();
    TbGePoint3d lo, hi;
    for (size_t i = 0; i < m_boundary.size(); ++i) {
        TbGePoint3d point(m_boundary[i].x, m_boundary[i].y, 0.0);
        point.transformBy(toBlock);
        out->append(TbGePoint2d(point.x, point.y));
        if (i == 0) {
            lo = hi = point;
        } else {
            lo.set(std::min(lo.x, point.x), std::min(lo.y, point.y), std::min(lo.z, point.z));
            hi.set(std::max(hi.x, point.x), std::max(hi.y, point.y), std::max(hi.z, point.z));
        }
    }
    const TbGePoint2d first = (*out)[0];
    if (!first.isEqualTo((*out)[out->length() - 1]))
        out->append(first);
    if (box) {
        out->append(TbGePoint2d(lo.x, lo.y));
        out->append(TbGePoint2d(hi.x, hi.y));
    }
    return true;
}

bool KvFilter::IsOverlap(TbDbEntity* entity, const TbGeMatrix3d& matrix, bool contain) const
{
    if (m_bInverted)
        return true;
    if (entity == nullptr)
        return false;
    TbDbExtents box;
    if (entity->isA() == TbDbLine::desc() || entity->isA() == TbDbPolyline::desc()) {
        std::unique_ptr<TbDbEntity> copy(dynamic_cast<TbDbEntity*>(entity->clone()));
        if (copy == nullptr || copy->transformBy(matrix) != Kcad::eOk || copy->transformBy(m_blockMatrix) != Kcad::eOk
            || copy->getGeomExtents(box, true) != Kcad::eOk)
            return false;
        contain = false;
    } else {
        TbDbExtents own;
        if (entity->getGeomExtents(own, true) != Kcad::eOk)
            return false;
        // All eight corners: under a rotation two corners alone give a box smaller than the entity.
        const TbGePoint3d& lo = own.minPoint();
        const TbGePoint3d& hi = own.maxPoint();
        for (int corner = 0; corner < 8; ++corner) {
            TbGePoint3d p(
                (corner & 1) != 0 ? hi.x : lo.x, (corner & 2) != 0 ? hi.y : lo.y, (corner & 4) != 0 ? hi.z : lo.z);
            p.transformBy(matrix).transformBy(m_blockMatrix);
            if (corner == 0)
                box.set(p, p);
            else
                box.addPoint(p);
        }
    }
    const TbGePoint3d& lo = box.minPoint();
    const TbGePoint3d& hi = box.maxPoint();
    if (contain)
        return lo.x >= m_dMinX && hi.x <= m_dMaxX && lo.y >= m_dMinY && hi.y <= m_dMaxY;
    return !(m_dMaxX < lo.x - kOverlapTolerance || m_dMinX > hi.x + kOverlapTolerance
        || m_dMaxY < lo.y - kOverlapTolerance || m_dMinY > hi.y + kOverlapTolerance);
}
