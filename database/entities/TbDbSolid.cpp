/*
 * Presents a set of four corners, m_corners, as a drawing entity. Each operation declares its
 * access or runs the base class's filing first and then hands the work to the corner set. The one
 * choice made here is the order in which the corners are joined for drawing.
 */
#include "database/entities/TbDbSolid.h"
#include "database/core/TbDbDwgFiler.h"
#include "database/entities/TbDbExtents.h"
#include "geometry/facade/TbGeContext.h"

TB_DEFINE_MEMBERS(TbDbSolid)

TbRxObject* makeTbDbSolid()
{
    return new TbDbSolid();
}

TbDbSolid::TbDbSolid() = default;

TbDbSolid::TbDbSolid(const TbGePoint3d& p0, const TbGePoint3d& p1, const TbGePoint3d& p2, const TbGePoint3d& p3)
    : m_corners(p0, p1, p2, p3)
{
}

TbDbSolid::~TbDbSolid() = default;

Kcad::ErrorStatus TbDbSolid::getPointAt(unsigned short index, TbGePoint3d& point) const
{
    assertReadEnabled();
    return m_corners.getPointAt(index, point);
}

Kcad::ErrorStatus TbDbSolid::setPointAt(unsigned short index, const TbGePoint3d& point)
{
    assertWriteEnabled();
    return m_corners.setPointAt(index, point);
}

Kcad::ErrorStatus TbDbSolid::dwgOutFields(TbDbDwgFiler* filer) const
{
    const Kcad::ErrorStatus base = TbDbEntity::dwgOutFields(filer);
    // A base failure or a null filer ends the call with the base status; otherwise the corners
    // follow the common entity fields, the order dwgInFields() relies on.
    return base != Kcad::eOk || filer == nullptr ? base : m_corners.dwgOutFields(filer);
}

Kcad::ErrorStatus TbDbSolid::dwgInFields(TbDbDwgFiler* filer)
{
    const Kcad::ErrorStatus base = TbDbEntity::dwgInFields(filer);
    return base != Kcad::eOk || filer == nullptr ? base : m_corners.dwgInFields(filer);
}

Kcad::ErrorStatus TbDbSolid::getGeomExtents(TbDbExtents& box, bool) const
{
    assertReadEnabled();
    m_corners.getExtents(box);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbSolid::transformBy(const TbGeMatrix3d& transform)
{
    assertWriteEnabled();
    m_corners.transformBy(transform);
    return Kcad::eOk;
}

// A triangle is stored as four corners with the last one doubled, so filing and drawing need no
// three-corner case.
TbDbSolid::TbDbSolid(const TbGePoint3d& p0, const TbGePoint3d& p1, const TbGePoint3d& p2)
    : m_corners(p0, p1, p2, p2)
{
}

bool TbDbSolid::worldDraw(TbGiWorldDraw* draw)
{
    assertReadEnabled();
    // Corners come in zigzag order (0 and 1 along one edge, 2 and 3 along the opposite one), so the
    // outline runs 0, 1, 3, 2; a solid that closes on corner 0 is already an outline.
    static constexpr int kZigzag[4] = { 0, 1, 3, 2 };
    static constexpr int kInOrder[4] = { 0, 1, 2, 3 };
    // Example: (0,0), (1,0), (0,1), (1,1) joined as 0, 1, 3, 2 runs round the square, while stored
    // order would cross itself.
    const bool closed = m_corners.m_corners[3].isEqualTo(m_corners.m_corners[0], TbGeContext::gTol);
    return m_corners.draw(draw, closed ? kInOrder : kZigzag);
}
