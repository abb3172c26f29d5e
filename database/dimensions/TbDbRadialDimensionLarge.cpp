#include "database/dimensions/TbDbRadialDimensionLarge.h"

#include "database/core/KvFilerStatus.h"
#include "database/core/TbDbDwgFiler.h"
#include "foundation/KvFloat.h"

TB_DEFINE_MEMBERS(TbDbRadialDimensionLarge)

TbDbRadialDimensionLargeImp::TbDbRadialDimensionLargeImp(TbDbDimension* dimension)
    : TbDbDimensionImp(dimension)
{
}

TbDbRadialDimensionLargeImp::~TbDbRadialDimensionLargeImp() = default;

TbRxObject* makeTbDbRadialDimensionLarge()
{
    return new TbDbRadialDimensionLarge();
}

TbDbRadialDimensionLarge::TbDbRadialDimensionLarge()
    : TbDbDimension(new TbDbRadialDimensionLargeImp(this))
{
}

TbDbRadialDimensionLarge::TbDbRadialDimensionLarge(const TbGePoint3d& center, const TbGePoint3d& chordPoint, const TbGePoint3d& overrideCenter, const TbGePoint3d& jogPoint, double jogAngle, const char* text, TbDbObjectId style)
    : TbDbRadialDimensionLarge()
{
    TbDbRadialDimensionLargeImp* imp = kindImp();
    imp->m_center = center;
    imp->m_chordPoint = chordPoint;
    imp->m_overrideCenter = overrideCenter;
    imp->m_jogPoint = jogPoint;
    imp->m_jogAngle = KvNarrowToFloat(jogAngle);
    setTextAndStyle(text, style);
}

TbDbRadialDimensionLarge::~TbDbRadialDimensionLarge() = default;

TbDbRadialDimensionLargeImp* TbDbRadialDimensionLarge::kindImp() const
{
    return static_cast<TbDbRadialDimensionLargeImp*>(dimensionImp());
}

TbGePoint3d TbDbRadialDimensionLarge::center() const
{
    assertReadEnabled();
    return kindImp()->m_center;
}

Kcad::ErrorStatus TbDbRadialDimensionLarge::setCenter(const TbGePoint3d& value)
{
    assertWriteEnabled();
    kindImp()->m_center = value;
    return Kcad::eOk;
}

TbGePoint3d TbDbRadialDimensionLarge::chordPoint() const
{
    assertReadEnabled();
    return kindImp()->m_chordPoint;
}

Kcad::ErrorStatus TbDbRadialDimensionLarge::setChordPoint(const TbGePoint3d& value)
{
    assertWriteEnabled();
    kindImp()->m_chordPoint = value;
    return Kcad::eOk;
}

TbGePoint3d TbDbRadialDimensionLarge::overrideCenter() const
{
    assertReadEnabled();
    return kindImp()->m_overrideCenter;
}

Kcad::ErrorStatus TbDbRadialDimensionLarge::setOverrideCenter(const TbGePoint3d& value)
{
    assertWriteEnabled();
    kindImp()->m_overrideCenter = value;
    return Kcad::eOk;
}

TbGePoint3d TbDbRadialDimensionLarge::jogPoint() const
{
    assertReadEnabled();
    return kindImp()->m_jogPoint;
}

Kcad::ErrorStatus TbDbRadialDimensionLarge::setJogPoint(const TbGePoint3d& value)
{
    assertWriteEnabled();
    kindImp()->m_jogPoint = value;
    return Kcad::eOk;
}

double TbDbRadialDimensionLarge::jogAngle() const
{
    assertReadEnabled();
    return kindImp()->m_jogAngle;
}

Kcad::ErrorStatus TbDbRadialDimensionLarge::setJogAngle(double value)
{
    assertWriteEnabled();
    kindImp()->m_jogAngle = KvNarrowToFloat(value);
    return Kcad::eOk;
}

double TbDbRadialDimensionLarge::extArcStartAngle() const
{
    assertReadEnabled();
    return kindImp()->m_extArcStartAngle;
}

Kcad::ErrorStatus TbDbRadialDimensionLarge::setExtArcStartAngle(double value)
{
    assertWriteEnabled();
    kindImp()->m_extArcStartAngle = KvNarrowToFloat(value);
    return Kcad::eOk;
}

double TbDbRadialDimensionLarge::extArcEndAngle() const
{
    assertReadEnabled();
    return kindImp()->m_extArcEndAngle;
}

Kcad::ErrorStatus TbDbRadialDimensionLarge::setExtArcEndAngle(double value)
{
    assertWriteEnabled();
    kindImp()->m_extArcEndAngle = KvNarrowToFloat(value);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbRadialDimensionLarge::setOverrideCenterPP(const TbGePoint3d&)
{
    assertWriteEnabled();
    return Kcad::eNotSupported;
}

Kcad::ErrorStatus TbDbRadialDimensionLarge::setJogPointPP(const TbGePoint3d&)
{
    assertWriteEnabled();
    return Kcad::eNotSupported;
}

Kcad::ErrorStatus TbDbRadialDimensionLarge::setTextPositionPP(const TbGePoint3d&)
{
    assertWriteEnabled();
    return Kcad::eNotSupported;
}

Kcad::ErrorStatus TbDbRadialDimensionLarge::dwgOutFields(TbDbDwgFiler* filer) const
{
    const Kcad::ErrorStatus status = TbDbDimension::dwgOutFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    const TbDbRadialDimensionLargeImp* imp = kindImp();
    filer->writePoint3d(imp->m_center);
    filer->writePoint3d(imp->m_chordPoint);
    filer->writePoint3d(imp->m_overrideCenter);
    filer->writePoint3d(imp->m_jogPoint);
    filer->writeReal(imp->m_jogAngle);
    filer->writeReal(imp->m_extArcStartAngle);
    filer->writeReal(imp->m_extArcEndAngle);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbRadialDimensionLarge::dwgInFields(TbDbDwgFiler* filer)
{
    const Kcad::ErrorStatus status = TbDbDimension::dwgInFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    TbDbRadialDimensionLargeImp* imp = kindImp();
    KvFilerStatus reads;
    reads << filer->readPoint3d(&imp->m_center);
    reads << filer->readPoint3d(&imp->m_chordPoint);
    reads << filer->readPoint3d(&imp->m_overrideCenter);
    reads << filer->readPoint3d(&imp->m_jogPoint);
    reads << readFloatField(filer, imp->m_jogAngle);
    reads << readFloatField(filer, imp->m_extArcStartAngle);
    reads << readFloatField(filer, imp->m_extArcEndAngle);
    return reads;
}

Kcad::ErrorStatus TbDbRadialDimensionLarge::transformBy(const TbGeMatrix3d& transform)
{
    TbDbDimension::transformBy(transform);
    TbDbRadialDimensionLargeImp* imp = kindImp();
    imp->m_center.transformBy(transform);
    imp->m_chordPoint.transformBy(transform);
    imp->m_overrideCenter.transformBy(transform);
    imp->m_jogPoint.transformBy(transform);
    return Kcad::eOk;
}
