#include "database/dimensions/TbDbRadialDimension.h"

#include "database/core/KvFilerStatus.h"
#include "database/core/TbDbDwgFiler.h"
#include "foundation/KvFloat.h"

TB_DEFINE_MEMBERS(TbDbRadialDimension)

TbDbRadialDimensionImp::TbDbRadialDimensionImp(TbDbDimension* dimension)
    : TbDbDimensionImp(dimension)
{
}

TbDbRadialDimensionImp::~TbDbRadialDimensionImp() = default;

TbRxObject* makeTbDbRadialDimension()
{
    return new TbDbRadialDimension();
}

TbDbRadialDimension::TbDbRadialDimension()
    : TbDbDimension(new TbDbRadialDimensionImp(this))
{
}

TbDbRadialDimension::TbDbRadialDimension(const TbGePoint3d& center, const TbGePoint3d& chordPoint, double leaderLength, const char* text, TbDbObjectId style)
    : TbDbRadialDimension()
{
    TbDbRadialDimensionImp* imp = kindImp();
    imp->m_center = center;
    imp->m_chordPoint = chordPoint;
    imp->m_leaderLength = KvNarrowToFloat(leaderLength);
    imp->m_extArcEndAngle = KvNarrowToFloat(6.283185307179586);
    setTextAndStyle(text, style);
}

TbDbRadialDimension::~TbDbRadialDimension() = default;

TbDbRadialDimensionImp* TbDbRadialDimension::kindImp() const
{
    return static_cast<TbDbRadialDimensionImp*>(dimensionImp());
}

TbGePoint3d TbDbRadialDimension::center() const
{
    assertReadEnabled();
    return kindImp()->m_center;
}

Kcad::ErrorStatus TbDbRadialDimension::setCenter(const TbGePoint3d& value)
{
    assertWriteEnabled();
    kindImp()->m_center = value;
    return Kcad::eOk;
}

TbGePoint3d TbDbRadialDimension::chordPoint() const
{
    assertReadEnabled();
    return kindImp()->m_chordPoint;
}

Kcad::ErrorStatus TbDbRadialDimension::setChordPoint(const TbGePoint3d& value)
{
    assertWriteEnabled();
    kindImp()->m_chordPoint = value;
    return Kcad::eOk;
}

double TbDbRadialDimension::leaderLength() const
{
    assertReadEnabled();
    return kindImp()->m_leaderLength;
}

Kcad::ErrorStatus TbDbRadialDimension::setLeaderLength(double value)
{
    assertWriteEnabled();
    kindImp()->m_leaderLength = KvNarrowToFloat(value);
    return Kcad::eOk;
}

double TbDbRadialDimension::extArcStartAngle() const
{
    assertReadEnabled();
    return kindImp()->m_extArcStartAngle;
}

Kcad::ErrorStatus TbDbRadialDimension::setExtArcStartAngle(double value)
{
    assertWriteEnabled();
    kindImp()->m_extArcStartAngle = KvNarrowToFloat(value);
    return Kcad::eOk;
}

double TbDbRadialDimension::extArcEndAngle() const
{
    assertReadEnabled();
    return kindImp()->m_extArcEndAngle;
}

Kcad::ErrorStatus TbDbRadialDimension::setExtArcEndAngle(double value)
{
    assertWriteEnabled();
    kindImp()->m_extArcEndAngle = KvNarrowToFloat(value);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbRadialDimension::dwgOutFields(TbDbDwgFiler* filer) const
{
    const Kcad::ErrorStatus status = TbDbDimension::dwgOutFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    const TbDbRadialDimensionImp* imp = kindImp();
    filer->writePoint3d(imp->m_center);
    filer->writePoint3d(imp->m_chordPoint);
    filer->writeReal(imp->m_leaderLength);
    filer->writeReal(imp->m_extArcStartAngle);
    filer->writeReal(imp->m_extArcEndAngle);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbRadialDimension::dwgInFields(TbDbDwgFiler* filer)
{
    const Kcad::ErrorStatus status = TbDbDimension::dwgInFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    TbDbRadialDimensionImp* imp = kindImp();
    KvFilerStatus reads;
    reads << filer->readPoint3d(&imp->m_center);
    reads << filer->readPoint3d(&imp->m_chordPoint);
    reads << readFloatField(filer, imp->m_leaderLength);
    reads << readFloatField(filer, imp->m_extArcStartAngle);
    reads << readFloatField(filer, imp->m_extArcEndAngle);
    return reads;
}

Kcad::ErrorStatus TbDbRadialDimension::transformBy(const TbGeMatrix3d& transform)
{
    TbDbDimension::transformBy(transform);
    TbDbRadialDimensionImp* imp = kindImp();
    imp->m_center.transformBy(transform);
    imp->m_chordPoint.transformBy(transform);
    return Kcad::eOk;
}
