#include "database/dimensions/TbDbOrdinateDimension.h"

#include "database/core/KvFilerStatus.h"
#include "database/core/TbDbDwgFiler.h"
#include "foundation/KvFloat.h"

TB_DEFINE_MEMBERS(TbDbOrdinateDimension)

TbDbOrdinateDimensionImp::TbDbOrdinateDimensionImp(TbDbDimension* dimension)
    : TbDbDimensionImp(dimension)
{
}

TbDbOrdinateDimensionImp::~TbDbOrdinateDimensionImp() = default;

TbRxObject* makeTbDbOrdinateDimension()
{
    return new TbDbOrdinateDimension();
}

TbDbOrdinateDimension::TbDbOrdinateDimension()
    : TbDbDimension(new TbDbOrdinateDimensionImp(this))
{
}

TbDbOrdinateDimension::TbDbOrdinateDimension(bool useXAxis, const TbGePoint3d& definingPoint, const TbGePoint3d& leaderEndPoint, const char* text, TbDbObjectId style)
    : TbDbOrdinateDimension()
{
    TbDbOrdinateDimensionImp* imp = kindImp();
    imp->m_usingXAxis = useXAxis;
    imp->m_definingPoint = definingPoint;
    imp->m_leaderEndPoint = leaderEndPoint;
    setTextAndStyle(text, style);
}

TbDbOrdinateDimension::~TbDbOrdinateDimension() = default;

TbDbOrdinateDimensionImp* TbDbOrdinateDimension::kindImp() const
{
    return static_cast<TbDbOrdinateDimensionImp*>(dimensionImp());
}

TbGePoint3d TbDbOrdinateDimension::origin() const
{
    assertReadEnabled();
    return kindImp()->m_origin;
}

Kcad::ErrorStatus TbDbOrdinateDimension::setOrigin(const TbGePoint3d& value)
{
    assertWriteEnabled();
    kindImp()->m_origin = value;
    return Kcad::eOk;
}

TbGePoint3d TbDbOrdinateDimension::definingPoint() const
{
    assertReadEnabled();
    return kindImp()->m_definingPoint;
}

Kcad::ErrorStatus TbDbOrdinateDimension::setDefiningPoint(const TbGePoint3d& value)
{
    assertWriteEnabled();
    kindImp()->m_definingPoint = value;
    return Kcad::eOk;
}

TbGePoint3d TbDbOrdinateDimension::leaderEndPoint() const
{
    assertReadEnabled();
    return kindImp()->m_leaderEndPoint;
}

Kcad::ErrorStatus TbDbOrdinateDimension::setLeaderEndPoint(const TbGePoint3d& value)
{
    assertWriteEnabled();
    kindImp()->m_leaderEndPoint = value;
    return Kcad::eOk;
}

bool TbDbOrdinateDimension::isUsingXAxis() const
{
    assertReadEnabled();
    return kindImp()->m_usingXAxis;
}

Kcad::ErrorStatus TbDbOrdinateDimension::useXAxis()
{
    assertWriteEnabled();
    kindImp()->m_usingXAxis = true;
    return Kcad::eOk;
}

bool TbDbOrdinateDimension::isUsingYAxis() const
{
    assertReadEnabled();
    return kindImp()->m_usingYAxis;
}

Kcad::ErrorStatus TbDbOrdinateDimension::useYAxis()
{
    assertWriteEnabled();
    kindImp()->m_usingYAxis = true;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbOrdinateDimension::dwgOutFields(TbDbDwgFiler* filer) const
{
    const Kcad::ErrorStatus status = TbDbDimension::dwgOutFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    const TbDbOrdinateDimensionImp* imp = kindImp();
    filer->writeBoolean(imp->m_usingXAxis);
    filer->writeBoolean(imp->m_usingYAxis);
    filer->writePoint3d(imp->m_origin);
    filer->writePoint3d(imp->m_definingPoint);
    filer->writePoint3d(imp->m_leaderEndPoint);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbOrdinateDimension::dwgInFields(TbDbDwgFiler* filer)
{
    const Kcad::ErrorStatus status = TbDbDimension::dwgInFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    TbDbOrdinateDimensionImp* imp = kindImp();
    KvFilerStatus reads;
    reads << filer->readBoolean(&imp->m_usingXAxis);
    reads << filer->readBoolean(&imp->m_usingYAxis);
    reads << filer->readPoint3d(&imp->m_origin);
    reads << filer->readPoint3d(&imp->m_definingPoint);
    reads << filer->readPoint3d(&imp->m_leaderEndPoint);
    return reads;
}

Kcad::ErrorStatus TbDbOrdinateDimension::transformBy(const TbGeMatrix3d& transform)
{
    TbDbDimension::transformBy(transform);
    TbDbOrdinateDimensionImp* imp = kindImp();
    imp->m_origin.transformBy(transform);
    imp->m_definingPoint.transformBy(transform);
    imp->m_leaderEndPoint.transformBy(transform);
    return Kcad::eOk;
}
