#include "database/dimensions/TbDb2LineAngularDimension.h"

#include "database/core/TbDbDwgFiler.h"
#include "foundation/KvFloat.h"

TB_DEFINE_MEMBERS(TbDb2LineAngularDimension)

TbDb2LineAngularDimensionImp::TbDb2LineAngularDimensionImp(TbDbDimension* dimension)
    : TbDbDimensionImp(dimension)
{
}

TbDb2LineAngularDimensionImp::~TbDb2LineAngularDimensionImp() = default;

TbRxObject* makeTbDb2LineAngularDimension()
{
    return new TbDb2LineAngularDimension();
}

TbDb2LineAngularDimension::TbDb2LineAngularDimension()
    : TbDbDimension(new TbDb2LineAngularDimensionImp(this))
{
}

TbDb2LineAngularDimension::~TbDb2LineAngularDimension() = default;

TbDb2LineAngularDimensionImp* TbDb2LineAngularDimension::kindImp() const
{
    return static_cast<TbDb2LineAngularDimensionImp*>(dimensionImp());
}

TbGePoint3d TbDb2LineAngularDimension::xLine1Start() const
{
    assertReadEnabled();
    return kindImp()->m_xLine1Start;
}

Kcad::ErrorStatus TbDb2LineAngularDimension::setXLine1Start(const TbGePoint3d& value)
{
    assertWriteEnabled();
    kindImp()->m_xLine1Start = value;
    return Kcad::eOk;
}

TbGePoint3d TbDb2LineAngularDimension::xLine1End() const
{
    assertReadEnabled();
    return kindImp()->m_xLine1End;
}

Kcad::ErrorStatus TbDb2LineAngularDimension::setXLine1End(const TbGePoint3d& value)
{
    assertWriteEnabled();
    kindImp()->m_xLine1End = value;
    return Kcad::eOk;
}

TbGePoint3d TbDb2LineAngularDimension::xLine2Start() const
{
    assertReadEnabled();
    return kindImp()->m_xLine2Start;
}

Kcad::ErrorStatus TbDb2LineAngularDimension::setXLine2Start(const TbGePoint3d& value)
{
    assertWriteEnabled();
    kindImp()->m_xLine2Start = value;
    return Kcad::eOk;
}

TbGePoint3d TbDb2LineAngularDimension::xLine2End() const
{
    assertReadEnabled();
    return kindImp()->m_xLine2End;
}

Kcad::ErrorStatus TbDb2LineAngularDimension::setXLine2End(const TbGePoint3d& value)
{
    assertWriteEnabled();
    kindImp()->m_xLine2End = value;
    return Kcad::eOk;
}

TbGePoint3d TbDb2LineAngularDimension::arcPoint() const
{
    assertReadEnabled();
    return kindImp()->m_arcPoint;
}

Kcad::ErrorStatus TbDb2LineAngularDimension::setArcPoint(const TbGePoint3d& value)
{
    assertWriteEnabled();
    kindImp()->m_arcPoint = value;
    return Kcad::eOk;
}

bool TbDb2LineAngularDimension::extArcOn() const
{
    assertReadEnabled();
    return kindImp()->m_extArcOn;
}

Kcad::ErrorStatus TbDb2LineAngularDimension::setExtArcOn(bool value)
{
    assertWriteEnabled();
    kindImp()->m_extArcOn = value;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDb2LineAngularDimension::dwgOutFields(TbDbDwgFiler* filer) const
{
    const Kcad::ErrorStatus status = TbDbDimension::dwgOutFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    const TbDb2LineAngularDimensionImp* imp = kindImp();
    filer->writePoint3d(imp->m_xLine1Start);
    filer->writePoint3d(imp->m_xLine1End);
    filer->writePoint3d(imp->m_xLine2Start);
    filer->writePoint3d(imp->m_xLine2End);
    filer->writePoint3d(imp->m_arcPoint);
    filer->writeBool(imp->m_extArcOn);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDb2LineAngularDimension::dwgInFields(TbDbDwgFiler* filer)
{
    const Kcad::ErrorStatus status = TbDbDimension::dwgInFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    TbDb2LineAngularDimensionImp* imp = kindImp();
    filer->readPoint3d(&imp->m_xLine1Start);
    filer->readPoint3d(&imp->m_xLine1End);
    filer->readPoint3d(&imp->m_xLine2Start);
    filer->readPoint3d(&imp->m_xLine2End);
    filer->readPoint3d(&imp->m_arcPoint);
    filer->readBool(&imp->m_extArcOn);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDb2LineAngularDimension::transformBy(const TbGeMatrix3d& transform)
{
    TbDbDimension::transformBy(transform);
    TbDb2LineAngularDimensionImp* imp = kindImp();
    imp->m_xLine1Start.transformBy(transform);
    imp->m_xLine1End.transformBy(transform);
    imp->m_xLine2Start.transformBy(transform);
    imp->m_xLine2End.transformBy(transform);
    imp->m_arcPoint.transformBy(transform);
    return Kcad::eOk;
}
