#include "database/dimensions/TbDbAlignedDimension.h"

#include "database/core/KvFilerStatus.h"
#include "database/core/TbDbDwgFiler.h"
#include "database/entities/TbDbLine.h"
#include "foundation/KvFloat.h"

TB_DEFINE_MEMBERS(TbDbAlignedDimension)

TbDbAlignedDimensionImp::TbDbAlignedDimensionImp(TbDbDimension* dimension)
    : TbDbDimensionImp(dimension)
{
}

TbDbAlignedDimensionImp::~TbDbAlignedDimensionImp() = default;

TbRxObject* makeTbDbAlignedDimension()
{
    return new TbDbAlignedDimension();
}

TbDbAlignedDimension::TbDbAlignedDimension()
    : TbDbDimension(new TbDbAlignedDimensionImp(this))
{
}

TbDbAlignedDimension::TbDbAlignedDimension(const TbGePoint3d& xLine1Point, const TbGePoint3d& xLine2Point, const TbGePoint3d& dimLinePoint, const char* text, TbDbObjectId style)
    : TbDbAlignedDimension()
{
    TbDbAlignedDimensionImp* imp = kindImp();
    imp->m_xLine1Point = xLine1Point;
    imp->m_xLine2Point = xLine2Point;
    imp->m_dimLinePoint = dimLinePoint;
    setTextAndStyle(text, style);
}

TbDbAlignedDimension::~TbDbAlignedDimension() = default;

TbDbAlignedDimensionImp* TbDbAlignedDimension::kindImp() const
{
    return static_cast<TbDbAlignedDimensionImp*>(dimensionImp());
}

TbGePoint3d TbDbAlignedDimension::xLine1Point() const
{
    assertReadEnabled();
    return kindImp()->m_xLine1Point;
}

Kcad::ErrorStatus TbDbAlignedDimension::setXLine1Point(const TbGePoint3d& value)
{
    assertWriteEnabled();
    kindImp()->m_xLine1Point = value;
    return Kcad::eOk;
}

TbGePoint3d TbDbAlignedDimension::xLine2Point() const
{
    assertReadEnabled();
    return kindImp()->m_xLine2Point;
}

Kcad::ErrorStatus TbDbAlignedDimension::setXLine2Point(const TbGePoint3d& value)
{
    assertWriteEnabled();
    kindImp()->m_xLine2Point = value;
    return Kcad::eOk;
}

TbGePoint3d TbDbAlignedDimension::dimLinePoint() const
{
    assertReadEnabled();
    return kindImp()->m_dimLinePoint;
}

Kcad::ErrorStatus TbDbAlignedDimension::setDimLinePoint(const TbGePoint3d& value)
{
    assertWriteEnabled();
    kindImp()->m_dimLinePoint = value;
    return Kcad::eOk;
}

double TbDbAlignedDimension::oblique() const
{
    assertReadEnabled();
    return kindImp()->m_oblique;
}

Kcad::ErrorStatus TbDbAlignedDimension::setOblique(double value)
{
    assertWriteEnabled();
    kindImp()->m_oblique = value;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbAlignedDimension::dwgOutFields(TbDbDwgFiler* filer) const
{
    const Kcad::ErrorStatus status = TbDbDimension::dwgOutFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    const TbDbAlignedDimensionImp* imp = kindImp();
    filer->writePoint3d(imp->m_xLine1Point);
    filer->writePoint3d(imp->m_xLine2Point);
    filer->writePoint3d(imp->m_dimLinePoint);
    filer->writeReal(imp->m_oblique);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbAlignedDimension::dwgInFields(TbDbDwgFiler* filer)
{
    const Kcad::ErrorStatus status = TbDbDimension::dwgInFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    TbDbAlignedDimensionImp* imp = kindImp();
    KvFilerStatus reads;
    reads << filer->readPoint3d(&imp->m_xLine1Point);
    reads << filer->readPoint3d(&imp->m_xLine2Point);
    reads << filer->readPoint3d(&imp->m_dimLinePoint);
    reads << filer->readReal(&imp->m_oblique);
    return reads;
}

Kcad::ErrorStatus TbDbAlignedDimension::transformBy(const TbGeMatrix3d& transform)
{
    TbDbDimension::transformBy(transform);
    TbDbAlignedDimensionImp* imp = kindImp();
    imp->m_xLine1Point.transformBy(transform);
    imp->m_xLine2Point.transformBy(transform);
    imp->m_dimLinePoint.transformBy(transform);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbAlignedDimension::getGripPoints(TbArray<TbGePoint3d>& points, TbArray<int>&, TbArray<int>&) const
{
    assertReadEnabled();
    const TbDbAlignedDimensionImp* imp = kindImp();
    points.append(imp->m_xLine1Point);
    points.append(imp->m_xLine2Point);
    points.append(imp->m_dimLinePoint);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbAlignedDimension::moveGripPointsAt(const TbArray<int>& indices, const TbGeVector3d& offset)
{
    assertWriteEnabled();
    if (indices.isEmpty())
        return Kcad::eOk;
    const int index = indices[0];
    if (index == 0 || index == 1) {
        if (index == 0)
            setXLine1Point(xLine1Point() + offset);
        else
            setXLine2Point(xLine2Point() + offset);
        // The dimension line keeps its distance and side from the measured line, its point moving to
        // the middle between the origins; its z stays.
        const TbGePoint3d a = xLine1Point();
        const TbGePoint3d b = xLine2Point();
        const TbGePoint3d d = dimLinePoint();
        TbDbLine measured(a, b);
        TbGePoint3d closest(0, 0, 0);
        if (measured.getClosestPointTo(d, closest, true) == Kcad::eOk) {
            const TbGePoint3d middle = a + (b - a) * 0.5;
            setDimLinePoint(TbGePoint3d(d.x - closest.x + middle.x, d.y - closest.y + middle.y, d.z));
        }
    } else if (index == 2 || index == 3) {
        const TbGePoint3d moved = dimLinePoint() + offset;
        useSetTextPosition();
        setTextPosition(moved);
        setDimLinePoint(moved);
    }
    return Kcad::eOk;
}
