#include "database/dimensions/TbDbAlignedDimension.h"

#include "database/core/TbDbDwgFiler.h"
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
    filer->readPoint3d(&imp->m_xLine1Point);
    filer->readPoint3d(&imp->m_xLine2Point);
    filer->readPoint3d(&imp->m_dimLinePoint);
    filer->readReal(&imp->m_oblique);
    return Kcad::eOk;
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
