#include "database/dimensions/TbDbRotatedDimension.h"

#include "database/core/KvFilerStatus.h"
#include "database/core/TbDbDwgFiler.h"
#include "foundation/KvFloat.h"

TB_DEFINE_MEMBERS(TbDbRotatedDimension)

TbDbRotatedDimensionImp::TbDbRotatedDimensionImp(TbDbDimension* dimension)
    : TbDbDimensionImp(dimension)
{
}

TbDbRotatedDimensionImp::~TbDbRotatedDimensionImp() = default;

TbRxObject* makeTbDbRotatedDimension()
{
    return new TbDbRotatedDimension();
}

TbDbRotatedDimension::TbDbRotatedDimension()
    : TbDbDimension(new TbDbRotatedDimensionImp(this))
{
}

TbDbRotatedDimension::TbDbRotatedDimension(double rotation, const TbGePoint3d& xLine1Point, const TbGePoint3d& xLine2Point, const TbGePoint3d& dimLinePoint, const char* text, TbDbObjectId style)
    : TbDbRotatedDimension()
{
    TbDbRotatedDimensionImp* imp = kindImp();
    imp->m_rotation = rotation;
    imp->m_xLine1Point = xLine1Point;
    imp->m_xLine2Point = xLine2Point;
    imp->m_dimLinePoint = dimLinePoint;
    setTextAndStyle(text, style);
}

TbDbRotatedDimension::~TbDbRotatedDimension() = default;

TbDbRotatedDimensionImp* TbDbRotatedDimension::kindImp() const
{
    return static_cast<TbDbRotatedDimensionImp*>(dimensionImp());
}

double TbDbRotatedDimension::rotation() const
{
    assertReadEnabled();
    return kindImp()->m_rotation;
}

Kcad::ErrorStatus TbDbRotatedDimension::setRotation(double value)
{
    assertWriteEnabled();
    kindImp()->m_rotation = value;
    return Kcad::eOk;
}

TbGePoint3d TbDbRotatedDimension::xLine1Point() const
{
    assertReadEnabled();
    return kindImp()->m_xLine1Point;
}

Kcad::ErrorStatus TbDbRotatedDimension::setXLine1Point(const TbGePoint3d& value)
{
    assertWriteEnabled();
    kindImp()->m_xLine1Point = value;
    return Kcad::eOk;
}

TbGePoint3d TbDbRotatedDimension::xLine2Point() const
{
    assertReadEnabled();
    return kindImp()->m_xLine2Point;
}

Kcad::ErrorStatus TbDbRotatedDimension::setXLine2Point(const TbGePoint3d& value)
{
    assertWriteEnabled();
    kindImp()->m_xLine2Point = value;
    return Kcad::eOk;
}

TbGePoint3d TbDbRotatedDimension::dimLinePoint() const
{
    assertReadEnabled();
    return kindImp()->m_dimLinePoint;
}

Kcad::ErrorStatus TbDbRotatedDimension::setDimLinePoint(const TbGePoint3d& value)
{
    assertWriteEnabled();
    kindImp()->m_dimLinePoint = value;
    return Kcad::eOk;
}

double TbDbRotatedDimension::oblique() const
{
    assertReadEnabled();
    return kindImp()->m_oblique;
}

Kcad::ErrorStatus TbDbRotatedDimension::setOblique(double value)
{
    assertWriteEnabled();
    kindImp()->m_oblique = value;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbRotatedDimension::dwgOutFields(TbDbDwgFiler* filer) const
{
    const Kcad::ErrorStatus status = TbDbDimension::dwgOutFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    const TbDbRotatedDimensionImp* imp = kindImp();
    filer->writeReal(imp->m_rotation);
    filer->writePoint3d(imp->m_xLine1Point);
    filer->writePoint3d(imp->m_xLine2Point);
    filer->writePoint3d(imp->m_dimLinePoint);
    filer->writeReal(imp->m_oblique);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbRotatedDimension::dwgInFields(TbDbDwgFiler* filer)
{
    const Kcad::ErrorStatus status = TbDbDimension::dwgInFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    TbDbRotatedDimensionImp* imp = kindImp();
    KvFilerStatus reads;
    reads << filer->readReal(&imp->m_rotation);
    reads << filer->readPoint3d(&imp->m_xLine1Point);
    reads << filer->readPoint3d(&imp->m_xLine2Point);
    reads << filer->readPoint3d(&imp->m_dimLinePoint);
    reads << filer->readReal(&imp->m_oblique);
    return reads;
}

Kcad::ErrorStatus TbDbRotatedDimension::transformBy(const TbGeMatrix3d& transform)
{
    TbDbDimension::transformBy(transform);
    TbDbRotatedDimensionImp* imp = kindImp();
    imp->m_xLine1Point.transformBy(transform);
    imp->m_xLine2Point.transformBy(transform);
    imp->m_dimLinePoint.transformBy(transform);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbRotatedDimension::getGripPoints(TbArray<TbGePoint3d>& points, TbArray<int>&, TbArray<int>&) const
{
    assertReadEnabled();
    const TbDbRotatedDimensionImp* imp = kindImp();
    points.append(imp->m_xLine1Point);
    points.append(imp->m_xLine2Point);
    if (IsMoveText()) {
        points.append(imp->m_textPosition);
        if (!imp->m_dimLinePoint.isEqualTo(imp->m_textPosition))
            points.append(imp->m_dimLinePoint);
    } else {
        points.append(imp->m_dimLinePoint);
    }
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbRotatedDimension::moveGripPointsAt(const TbArray<int>& indices, const TbGeVector3d& offset)
{
    assertWriteEnabled();
    if (indices.isEmpty())
        return Kcad::eOk;
    switch (indices[0]) {
    case 0:
        setXLine1Point(xLine1Point() + offset);
        break;
    case 1:
        setXLine2Point(xLine2Point() + offset);
        break;
    case 2: {
        const bool moveText = IsMoveText();
        const TbGePoint3d moved = (moveText ? textPosition() : dimLinePoint()) + offset;
        useSetTextPosition();
        setTextPosition(moved);
        if (!moveText)
            setDimLinePoint(moved);
        break;
    }
    case 3: {
        const TbGePoint3d moved = dimLinePoint() + offset;
        useSetTextPosition();
        setTextPosition(moved);
        setDimLinePoint(moved);
        break;
    }
    default:
        break;
    }
    return Kcad::eOk;
}
