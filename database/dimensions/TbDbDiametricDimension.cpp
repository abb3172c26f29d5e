#include "database/dimensions/TbDbDiametricDimension.h"

#include "database/core/KvFilerStatus.h"
#include "database/core/TbDbDwgFiler.h"
#include "foundation/KvFloat.h"

TB_DEFINE_MEMBERS(TbDbDiametricDimension)

TbDbDiametricDimensionImp::TbDbDiametricDimensionImp(TbDbDimension* dimension)
    : TbDbDimensionImp(dimension)
{
}

TbDbDiametricDimensionImp::~TbDbDiametricDimensionImp() = default;

TbRxObject* makeTbDbDiametricDimension()
{
    return new TbDbDiametricDimension();
}

TbDbDiametricDimension::TbDbDiametricDimension()
    : TbDbDimension(new TbDbDiametricDimensionImp(this))
{
}

TbDbDiametricDimension::TbDbDiametricDimension(const TbGePoint3d& chordPoint, const TbGePoint3d& farChordPoint, double leaderLength, const char* text, TbDbObjectId style)
    : TbDbDiametricDimension()
{
    TbDbDiametricDimensionImp* imp = kindImp();
    imp->m_chordPoint = chordPoint;
    imp->m_farChordPoint = farChordPoint;
    imp->m_leaderLength = KvNarrowToFloat(leaderLength);
    setTextAndStyle(text, style);
}

TbDbDiametricDimension::~TbDbDiametricDimension() = default;

TbDbDiametricDimensionImp* TbDbDiametricDimension::kindImp() const
{
    return static_cast<TbDbDiametricDimensionImp*>(dimensionImp());
}

TbGePoint3d TbDbDiametricDimension::chordPoint() const
{
    assertReadEnabled();
    return kindImp()->m_chordPoint;
}

Kcad::ErrorStatus TbDbDiametricDimension::setChordPoint(const TbGePoint3d& value)
{
    assertWriteEnabled();
    kindImp()->m_chordPoint = value;
    return Kcad::eOk;
}

TbGePoint3d TbDbDiametricDimension::farChordPoint() const
{
    assertReadEnabled();
    return kindImp()->m_farChordPoint;
}

Kcad::ErrorStatus TbDbDiametricDimension::setFarChordPoint(const TbGePoint3d& value)
{
    assertWriteEnabled();
    kindImp()->m_farChordPoint = value;
    return Kcad::eOk;
}

double TbDbDiametricDimension::leaderLength() const
{
    assertReadEnabled();
    return kindImp()->m_leaderLength;
}

Kcad::ErrorStatus TbDbDiametricDimension::setLeaderLength(double value)
{
    assertWriteEnabled();
    kindImp()->m_leaderLength = KvNarrowToFloat(value);
    return Kcad::eOk;
}

double TbDbDiametricDimension::extArcStartAngle() const
{
    assertReadEnabled();
    return kindImp()->m_extArcStartAngle;
}

Kcad::ErrorStatus TbDbDiametricDimension::setExtArcStartAngle(double value)
{
    assertWriteEnabled();
    kindImp()->m_extArcStartAngle = KvNarrowToFloat(value);
    return Kcad::eOk;
}

double TbDbDiametricDimension::extArcEndAngle() const
{
    assertReadEnabled();
    return kindImp()->m_extArcEndAngle;
}

Kcad::ErrorStatus TbDbDiametricDimension::setExtArcEndAngle(double value)
{
    assertWriteEnabled();
    kindImp()->m_extArcEndAngle = KvNarrowToFloat(value);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDiametricDimension::dwgOutFields(TbDbDwgFiler* filer) const
{
    const Kcad::ErrorStatus status = TbDbDimension::dwgOutFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    const TbDbDiametricDimensionImp* imp = kindImp();
    filer->writePoint3d(imp->m_chordPoint);
    filer->writePoint3d(imp->m_farChordPoint);
    filer->writeReal(imp->m_leaderLength);
    filer->writeReal(imp->m_extArcStartAngle);
    filer->writeReal(imp->m_extArcEndAngle);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDiametricDimension::dwgInFields(TbDbDwgFiler* filer)
{
    const Kcad::ErrorStatus status = TbDbDimension::dwgInFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    TbDbDiametricDimensionImp* imp = kindImp();
    KvFilerStatus reads;
    reads << filer->readPoint3d(&imp->m_chordPoint);
    reads << filer->readPoint3d(&imp->m_farChordPoint);
    reads << readFloatField(filer, imp->m_leaderLength);
    reads << readFloatField(filer, imp->m_extArcStartAngle);
    reads << readFloatField(filer, imp->m_extArcEndAngle);
    return reads;
}

Kcad::ErrorStatus TbDbDiametricDimension::transformBy(const TbGeMatrix3d& transform)
{
    TbDbDimension::transformBy(transform);
    TbDbDiametricDimensionImp* imp = kindImp();
    imp->m_chordPoint.transformBy(transform);
    imp->m_farChordPoint.transformBy(transform);
    return Kcad::eOk;
}
