#include "database/dimensions/TbDb2LineAngularDimension.h"

#include "database/core/KvFilerStatus.h"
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

TbDb2LineAngularDimension::TbDb2LineAngularDimension(const TbGePoint3d& xLine1Start, const TbGePoint3d& xLine1End, const TbGePoint3d& xLine2Start, const TbGePoint3d& xLine2End, const TbGePoint3d& arcPoint, const char* text, TbDbObjectId style)
    : TbDb2LineAngularDimension()
{
    TbDb2LineAngularDimensionImp* imp = kindImp();
    imp->m_xLine1Start = xLine1Start;
    imp->m_xLine1End = xLine1End;
    imp->m_xLine2Start = xLine2Start;
    imp->m_xLine2End = xLine2End;
    imp->m_arcPoint = arcPoint;
    setTextAndStyle(text, style);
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
    KvFilerStatus reads;
    reads << filer->readPoint3d(&imp->m_xLine1Start);
    reads << filer->readPoint3d(&imp->m_xLine1End);
    reads << filer->readPoint3d(&imp->m_xLine2Start);
    reads << filer->readPoint3d(&imp->m_xLine2End);
    reads << filer->readPoint3d(&imp->m_arcPoint);
    reads << filer->readBool(&imp->m_extArcOn);
    return reads;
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

Kcad::ErrorStatus TbDb2LineAngularDimension::getGripPoints(
    TbArray<TbGePoint3d>& points, TbArray<int>&, TbArray<int>&) const
{
    assertReadEnabled();
    const TbDb2LineAngularDimensionImp* imp = kindImp();
    if (IsMoveText()) {
        points.append(imp->m_textPosition);
        if (!imp->m_arcPoint.isEqualTo(imp->m_textPosition))
            points.append(imp->m_arcPoint);
    } else {
        points.append(imp->m_arcPoint);
    }
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDb2LineAngularDimension::moveGripPointsAt(const TbArray<int>& indices, const TbGeVector3d& offset)
{
    assertWriteEnabled();
    if (indices.isEmpty())
        return Kcad::eOk;
    const bool moveText = IsMoveText();
    const int arcGrip = moveText ? 1 : 0;
    if (moveText && indices[0] == 0) {
        setTextPosition(textPosition() + offset);
    } else if (indices[0] == arcGrip) {
        const TbGePoint3d moved = arcPoint() + offset;
        setArcPoint(moved);
        setTextPosition(moved);
    }
    return Kcad::eOk;
}
