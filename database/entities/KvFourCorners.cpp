/*
 * Keeps four points in one array and runs the shared operations over them in index order 0 to 3.
 * That order is also the filing order, so what dwgOutFields writes comes back through dwgInFields
 * corner for corner. Drawing alone takes its order from the caller and leaves the stored corners
 * as they are.
 */
#include "database/entities/KvFourCorners.h"
#include "database/core/TbDbDwgFiler.h"
#include "database/entities/TbDbExtents.h"
#include "database/gi/TbGiWorldDraw.h"
#include "database/gi/TbGiWorldGeometry.h"
#include "geometry/facade/TbGeMatrix3d.h"

KvFourCorners::KvFourCorners(const TbGePoint3d& p0, const TbGePoint3d& p1, const TbGePoint3d& p2, const TbGePoint3d& p3)
    : m_corners { p0, p1, p2, p3 }
{
}

Kcad::ErrorStatus KvFourCorners::getPointAt(unsigned short index, TbGePoint3d& point) const
{
    if (index > 3)
        return Kcad::eInvalidInput;
    point = m_corners[index];
    return Kcad::eOk;
}

Kcad::ErrorStatus KvFourCorners::setPointAt(unsigned short index, const TbGePoint3d& point)
{
    if (index > 3)
        return Kcad::eInvalidInput;
    m_corners[index] = point;
    return Kcad::eOk;
}

void KvFourCorners::getExtents(TbDbExtents& box) const
{
    box.set(m_corners[0], m_corners[1]);
    box.addPoint(m_corners[2]);
    box.addPoint(m_corners[3]);
}

void KvFourCorners::transformBy(const TbGeMatrix3d& transform)
{
    for (TbGePoint3d& corner : m_corners)
        corner.transformBy(transform);
}

Kcad::ErrorStatus KvFourCorners::dwgOutFields(TbDbDwgFiler* filer) const
{
    for (const TbGePoint3d& corner : m_corners) {
        const Kcad::ErrorStatus status = filer->writePoint3d(corner);
        if (status != Kcad::eOk)
            return status;
    }
    return Kcad::eOk;
}

Kcad::ErrorStatus KvFourCorners::dwgInFields(TbDbDwgFiler* filer)
{
    for (TbGePoint3d& corner : m_corners) {
        // A failed read ends the loop at once: the corners before it already hold new values,
        // those after it keep their old ones.
        const Kcad::ErrorStatus status = filer->readPoint3d(&corner);
        if (status != Kcad::eOk)
            return status;
    }
    return Kcad::eOk;
}

bool KvFourCorners::draw(TbGiWorldDraw* draw, const int (&order)[4]) const
{
    TbGiWorldGeometry* geometry = draw != nullptr ? draw->geometry() : nullptr;
    // A null draw and a draw without geometry both end up here as a null geometry.
    if (geometry == nullptr || !geometry->buildsGraphUnits())
        return false;
    // The entries of order index the array directly, so each must be 0 to 3; { 0, 1, 3, 2 } swaps
    // the last two corners.
    geometry->Solid(m_corners[order[0]].convertXYPlanar2d(),
        m_corners[order[1]].convertXYPlanar2d(), m_corners[order[2]].convertXYPlanar2d(),
        m_corners[order[3]].convertXYPlanar2d());
    return true;
}
