#include "database/dimensions/TbDb3PointAngularDimension.h"

#include "database/core/KvFilerStatus.h"
#include "database/core/TbDbDwgFiler.h"
#include "foundation/KvFloat.h"

TB_DEFINE_MEMBERS(TbDb3PointAngularDimension)

TbDb3PointAngularDimensionImp::TbDb3PointAngularDimensionImp(TbDbDimension* dimension)
    : TbDbDimensionImp(dimension)
{
}

TbDb3PointAngularDimensionImp::~TbDb3PointAngularDimensionImp() = default;

TbRxObject* makeTbDb3PointAngularDimension()
{
    return new TbDb3PointAngularDimension();
}

TbDb3PointAngularDimension::TbDb3PointAngularDimension()
    : TbDbDimension(new TbDb3PointAngularDimensionImp(this))
{
}

TbDb3PointAngularDimension::TbDb3PointAngularDimension(const TbGePoint3d& centerPoint, const TbGePoint3d& xLine1Point, const TbGePoint3d& xLine2Point, const TbGePoint3d& arcPoint, const char* text, TbDbObjectId style)
    : TbDb3PointAngularDimension()
{
    TbDb3PointAngularDimensionImp* imp = kindImp();
    imp->m_centerPoint = centerPoint;
    imp->m_xLine1Point = xLine1Point;
    imp->m_xLine2Point = xLine2Point;
    imp->m_arcPoint = arcPoint;
    setTextAndStyle(text, style);
}

TbDb3PointAngularDimension::~TbDb3PointAngularDimension() = default;

TbDb3PointAngularDimensionImp* TbDb3PointAngularDimension::kindImp() const
{
    return static_cast<TbDb3PointAngularDimensionImp*>(dimensionImp());
}

TbGePoint3d TbDb3PointAngularDimension::centerPoint() const
{
    assertReadEnabled();
    return kindImp()->m_centerPoint;
}

Kcad::ErrorStatus TbDb3PointAngularDimension::setCenterPoint(const TbGePoint3d& value)
{
    assertWriteEnabled();
    kindImp()->m_centerPoint = value;
    return Kcad::eOk;
}

TbGePoint3d TbDb3PointAngularDimension::xLine1Point() const
{
    assertReadEnabled();
    return kindImp()->m_xLine1Point;
}

Kcad::ErrorStatus TbDb3PointAngularDimension::setXLine1Point(const TbGePoint3d& value)
{
    assertWriteEnabled();
    kindImp()->m_xLine1Point = value;
    return Kcad::eOk;
}

TbGePoint3d TbDb3PointAngularDimension::xLine2Point() const
{
    assertReadEnabled();
    return kindImp()->m_xLine2Point;
}

Kcad::ErrorStatus TbDb3PointAngularDimension::setXLine2Point(const TbGePoint3d& value)
{
    assertWriteEnabled();
    kindImp()->m_xLine2Point = value;
    return Kcad::eOk;
}

TbGePoint3d TbDb3PointAngularDimension::arcPoint() const
{
    assertReadEnabled();
    return kindImp()->m_arcPoint;
}

Kcad::ErrorStatus TbDb3PointAngularDimension::setArcPoint(const TbGePoint3d& value)
{
    assertWriteEnabled();
    kindImp()->m_arcPoint = value;
    return Kcad::eOk;
}

bool TbDb3PointAngularDimension::extArcOn() const
{
    assertReadEnabled();
    return kindImp()->m_extArcOn;
}

Kcad::ErrorStatus TbDb3PointAngularDimension::setExtArcOn(bool value)
{
    assertWriteEnabled();
    kindImp()->m_extArcOn = value;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDb3PointAngularDimension::dwgOutFields(TbDbDwgFiler* filer) const
{
    const Kcad::ErrorStatus status = TbDbDimension::dwgOutFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    const TbDb3PointAngularDimensionImp* imp = kindImp();
    filer->writePoint3d(imp->m_centerPoint);
    filer->writePoint3d(imp->m_xLine1Point);
    filer->writePoint3d(imp->m_xLine2Point);
    filer->writePoint3d(imp->m_arcPoint);
    filer->writeBool(imp->m_extArcOn);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDb3PointAngularDimension::dwgInFields(TbDbDwgFiler* filer)
{
    const Kcad::ErrorStatus status = TbDbDimension::dwgInFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    TbDb3PointAngularDimensionImp* imp = kindImp();
    KvFilerStatus reads;
    reads << filer->readPoint3d(&imp->m_centerPoint);
    reads << filer->readPoint3d(&imp->m_xLine1Point);
    reads << filer->readPoint3d(&imp->m_xLine2Point);
    reads << filer->readPoint3d(&imp->m_arcPoint);
    reads << filer->readBool(&imp->m_extArcOn);
    return reads;
}

Kcad::ErrorStatus TbDb3PointAngularDimension::transformBy(const TbGeMatrix3d& transform)
{
    TbDbDimension::transformBy(transform);
    TbDb3PointAngularDimensionImp* imp = kindImp();
    imp->m_centerPoint.transformBy(transform);
    imp->m_xLine1Point.transformBy(transform);
    imp->m_xLine2Point.transformBy(transform);
    imp->m_arcPoint.transformBy(transform);
    return Kcad::eOk;
}
