#include "database/dimensions/TbDbArcDimension.h"

#include "database/core/KvFilerStatus.h"
#include "database/core/TbDbDwgFiler.h"
#include "foundation/KvFloat.h"

TB_DEFINE_MEMBERS(TbDbArcDimension)

TbDbArcDimensionImp::TbDbArcDimensionImp(TbDbDimension* dimension)
    : TbDbDimensionImp(dimension)
{
}

TbDbArcDimensionImp::~TbDbArcDimensionImp() = default;

TbRxObject* makeTbDbArcDimension()
{
    return new TbDbArcDimension();
}

TbDbArcDimension::TbDbArcDimension()
    : TbDbDimension(new TbDbArcDimensionImp(this))
{
}

TbDbArcDimension::TbDbArcDimension(const TbGePoint3d& centerPoint, const TbGePoint3d& xLine1Point, const TbGePoint3d& xLine2Point, const TbGePoint3d& arcPoint, const char* text, TbDbObjectId style)
    : TbDbArcDimension()
{
    TbDbArcDimensionImp* imp = kindImp();
    imp->m_centerPoint = centerPoint;
    imp->m_xLine1Point = xLine1Point;
    imp->m_xLine2Point = xLine2Point;
    imp->m_arcPoint = arcPoint;
    setTextAndStyle(text, style);
}

TbDbArcDimension::~TbDbArcDimension() = default;

TbDbArcDimensionImp* TbDbArcDimension::kindImp() const
{
    return static_cast<TbDbArcDimensionImp*>(dimensionImp());
}

TbGePoint3d TbDbArcDimension::arcPoint() const
{
    assertReadEnabled();
    return kindImp()->m_arcPoint;
}

Kcad::ErrorStatus TbDbArcDimension::setArcPoint(const TbGePoint3d& value)
{
    assertWriteEnabled();
    kindImp()->m_arcPoint = value;
    return Kcad::eOk;
}

TbGePoint3d TbDbArcDimension::xLine1Point() const
{
    assertReadEnabled();
    return kindImp()->m_xLine1Point;
}

Kcad::ErrorStatus TbDbArcDimension::setXLine1Point(const TbGePoint3d& value)
{
    assertWriteEnabled();
    kindImp()->m_xLine1Point = value;
    return Kcad::eOk;
}

TbGePoint3d TbDbArcDimension::xLine2Point() const
{
    assertReadEnabled();
    return kindImp()->m_xLine2Point;
}

Kcad::ErrorStatus TbDbArcDimension::setXLine2Point(const TbGePoint3d& value)
{
    assertWriteEnabled();
    kindImp()->m_xLine2Point = value;
    return Kcad::eOk;
}

TbGePoint3d TbDbArcDimension::centerPoint() const
{
    assertReadEnabled();
    return kindImp()->m_centerPoint;
}

Kcad::ErrorStatus TbDbArcDimension::setCenterPoint(const TbGePoint3d& value)
{
    assertWriteEnabled();
    kindImp()->m_centerPoint = value;
    return Kcad::eOk;
}

bool TbDbArcDimension::isPartial() const
{
    assertReadEnabled();
    return kindImp()->m_isPartial;
}

Kcad::ErrorStatus TbDbArcDimension::setIsPartial(bool value)
{
    assertWriteEnabled();
    kindImp()->m_isPartial = value;
    return Kcad::eOk;
}

double TbDbArcDimension::arcStartParam() const
{
    assertReadEnabled();
    return kindImp()->m_arcStartParam;
}

Kcad::ErrorStatus TbDbArcDimension::setArcStartParam(double value)
{
    assertWriteEnabled();
    kindImp()->m_arcStartParam = KvNarrowToFloat(value);
    return Kcad::eOk;
}

double TbDbArcDimension::arcEndParam() const
{
    assertReadEnabled();
    return kindImp()->m_arcEndParam;
}

Kcad::ErrorStatus TbDbArcDimension::setArcEndParam(double value)
{
    assertWriteEnabled();
    kindImp()->m_arcEndParam = KvNarrowToFloat(value);
    return Kcad::eOk;
}

bool TbDbArcDimension::hasLeader() const
{
    assertReadEnabled();
    return kindImp()->m_hasLeader;
}

Kcad::ErrorStatus TbDbArcDimension::setHasLeader(bool value)
{
    assertWriteEnabled();
    kindImp()->m_hasLeader = value;
    return Kcad::eOk;
}

TbGePoint3d TbDbArcDimension::leader1Point() const
{
    assertReadEnabled();
    return kindImp()->m_leader1Point;
}

Kcad::ErrorStatus TbDbArcDimension::setLeader1Point(const TbGePoint3d& value)
{
    assertWriteEnabled();
    kindImp()->m_leader1Point = value;
    return Kcad::eOk;
}

TbGePoint3d TbDbArcDimension::leader2Point() const
{
    assertReadEnabled();
    return kindImp()->m_leader2Point;
}

Kcad::ErrorStatus TbDbArcDimension::setLeader2Point(const TbGePoint3d& value)
{
    assertWriteEnabled();
    kindImp()->m_leader2Point = value;
    return Kcad::eOk;
}

int TbDbArcDimension::arcSymbolType() const
{
    assertReadEnabled();
    return kindImp()->m_arcSymbolType;
}

Kcad::ErrorStatus TbDbArcDimension::setArcSymbolType(int value)
{
    assertWriteEnabled();
    kindImp()->m_arcSymbolType = static_cast<int8_t>(value);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbArcDimension::dwgOutFields(TbDbDwgFiler* filer) const
{
    const Kcad::ErrorStatus status = TbDbDimension::dwgOutFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    const TbDbArcDimensionImp* imp = kindImp();
    filer->writePoint3d(imp->m_arcPoint);
    filer->writePoint3d(imp->m_xLine1Point);
    filer->writePoint3d(imp->m_xLine2Point);
    filer->writePoint3d(imp->m_centerPoint);
    filer->writeBool(imp->m_isPartial);
    filer->writeReal(imp->m_arcStartParam);
    filer->writeReal(imp->m_arcEndParam);
    filer->writeBool(imp->m_hasLeader);
    filer->writePoint3d(imp->m_leader1Point);
    filer->writePoint3d(imp->m_leader2Point);
    filer->writeInt8(imp->m_arcSymbolType);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbArcDimension::dwgInFields(TbDbDwgFiler* filer)
{
    const Kcad::ErrorStatus status = TbDbDimension::dwgInFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    TbDbArcDimensionImp* imp = kindImp();
    KvFilerStatus reads;
    reads << filer->readPoint3d(&imp->m_arcPoint);
    reads << filer->readPoint3d(&imp->m_xLine1Point);
    reads << filer->readPoint3d(&imp->m_xLine2Point);
    reads << filer->readPoint3d(&imp->m_centerPoint);
    reads << filer->readBool(&imp->m_isPartial);
    reads << readFloatField(filer, imp->m_arcStartParam);
    reads << readFloatField(filer, imp->m_arcEndParam);
    reads << filer->readBool(&imp->m_hasLeader);
    reads << filer->readPoint3d(&imp->m_leader1Point);
    reads << filer->readPoint3d(&imp->m_leader2Point);
    signed char arcSymbolType = imp->m_arcSymbolType;
    reads << filer->readInt8(&arcSymbolType);
    imp->m_arcSymbolType = arcSymbolType;
    return reads;
}

Kcad::ErrorStatus TbDbArcDimension::transformBy(const TbGeMatrix3d& transform)
{
    TbDbDimension::transformBy(transform);
    TbDbArcDimensionImp* imp = kindImp();
    imp->m_arcPoint.transformBy(transform);
    imp->m_xLine1Point.transformBy(transform);
    imp->m_xLine2Point.transformBy(transform);
    imp->m_centerPoint.transformBy(transform);
    imp->m_leader1Point.transformBy(transform);
    imp->m_leader2Point.transformBy(transform);
    return Kcad::eOk;
}
