/*
 * Keeps four corner points as an entity and hands filing, extents, transforming and drawing to
 * m_corners once access is checked. Filing handles the common entity fields first and goes on to
 * the corners only if that succeeded and there is a filer.
 */
#include "database/entities/TbDbTrace.h"
#include "database/core/TbDbDwgFiler.h"
#include "database/entities/TbDbExtents.h"

TB_DEFINE_MEMBERS(TbDbTrace)

TbRxObject* makeTbDbTrace()
{
    return new TbDbTrace();
}

TbDbTrace::TbDbTrace() = default;

TbDbTrace::TbDbTrace(const TbGePoint3d& p0, const TbGePoint3d& p1, const TbGePoint3d& p2, const TbGePoint3d& p3)
    : m_corners(p0, p1, p2, p3)
{
}

TbDbTrace::~TbDbTrace() = default;

Kcad::ErrorStatus TbDbTrace::getPointAt(unsigned short index, TbGePoint3d& point) const
{
    assertReadEnabled();
    return m_corners.getPointAt(index, point);
}

Kcad::ErrorStatus TbDbTrace::setPointAt(unsigned short index, const TbGePoint3d& point)
{
    assertWriteEnabled();
    return m_corners.setPointAt(index, point);
}

Kcad::ErrorStatus TbDbTrace::dwgOutFields(TbDbDwgFiler* filer) const
{
    const Kcad::ErrorStatus base = TbDbEntity::dwgOutFields(filer);
    return base != Kcad::eOk || filer == nullptr ? base : m_corners.dwgOutFields(filer);
}

Kcad::ErrorStatus TbDbTrace::dwgInFields(TbDbDwgFiler* filer)
{
    const Kcad::ErrorStatus base = TbDbEntity::dwgInFields(filer);
    return base != Kcad::eOk || filer == nullptr ? base : m_corners.dwgInFields(filer);
}

Kcad::ErrorStatus TbDbTrace::getGeomExtents(TbDbExtents& box, bool) const
{
    assertReadEnabled();
    m_corners.getExtents(box);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbTrace::transformBy(const TbGeMatrix3d& transform)
{
    assertWriteEnabled();
    m_corners.transformBy(transform);
    return Kcad::eOk;
}

bool TbDbTrace::worldDraw(TbGiWorldDraw* draw)
{
    assertReadEnabled();
    // Visits the corners around the outline. For (0, 0), (4, 0), (0, 2), (4, 2) this order walks
    // the rectangle, while 0, 1, 2, 3 would cross itself.
    static constexpr int kZigzag[4] = { 0, 1, 3, 2 };
    return m_corners.draw(draw, kZigzag);
}
