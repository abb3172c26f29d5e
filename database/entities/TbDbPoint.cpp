#include "database/entities/TbDbPoint.h"
#include "database/core/TbDbDwgFiler.h"
#include "database/entities/TbDbExtents.h"
#include "database/gi/TbGiGraphUnitBuilder.h"
#include "database/gi/TbGiSubEntityTraits.h"
#include "database/gi/TbGiWorldDraw.h"
#include "database/gi/TbGiWorldGeometry.h"
#include "foundation/KvFloat.h"
#include "geometry/facade/TbGeContext.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <cmath>
#include <cstring>
#include <numbers>

TB_DEFINE_MEMBERS(TbDbPoint)

TbRxObject* makeTbDbPoint()
{
    return new TbDbPoint();
}

// ---- Implementation ------------------------------------------------------------------------------

TbDbPointImp::TbDbPointImp(TbDbPoint* point)
    : TbDbEntityImp(point)
{
}

TbDbPointImp::~TbDbPointImp() = default;

bool TbDbPointImp::ImpWorldDraw(TbGiWorldDraw* draw, TbGiGraphUnitBuilder* builder, const TbGeMatrix3d*) const
{
    if (draw == nullptr || draw->geometry() == nullptr || draw->subEntityTraits() == nullptr)
        return true;
    TbGiWorldGeometry* geometry = draw->geometry();
    TbGiSubEntityTraits* traits = draw->subEntityTraits();
    int mode = traits->PointMode();
    double size = std::fabs(traits->getPointSize());
    const char* layer = nullptr;
    traits->layerName(layer);
    if (layer != nullptr && std::strcmp(layer, "Defpoints") == 0) {
        size = 1.0;
        mode = 0;
    }
    double pixelSize = 0.0;
    if (std::fabs(size) <= 1e-10)
        size = builder != nullptr && builder->GetViewPixelSize(pixelSize) ? 27.0 * pixelSize : 1.0;
    const double h = std::sin(std::numbers::pi / 4) * size;
    // The known modes are a symbol 0 to 4 with the circle (32) and square (64) bits; anything else
    // is a plain dot.
    if (mode < 0 || mode > 100 || mode % 32 > 4)
        mode = 0;

    const TbGePoint3d& p = m_position;
    const TbGeVector3d x = TbGeVector3d::kXAxis;
    const TbGeVector3d y = TbGeVector3d::kYAxis;
    switch (mode % 32) {
    case 0:
        geometry->point(p);
        break;
    case 2:
        geometry->line(p - x * size, p + x * size);
        geometry->line(p - y * size, p + y * size);
        break;
    case 3: {
        const TbGeVector3d u = (x + y) * (size * std::numbers::sqrt2 / 2);
        const TbGeVector3d v = (y - x) * (size * std::numbers::sqrt2 / 2);
        geometry->line(p - u, p + u);
        geometry->line(p - v, p + v);
        break;
    }
    case 4:
        geometry->line(p + y * h, p);
        break;
    default:
        break;
    }
    if ((mode & 64) != 0) {
        const TbGePoint3d corners[4] = { p - x * h - y * h, p + x * h - y * h, p + x * h + y * h, p - x * h + y * h };
        for (int i = 0; i < 4; ++i)
            geometry->line(corners[i], corners[(i + 1) % 4]);
    }
    if ((mode & 32) != 0)
        geometry->circle(p, h, TbGeVector3d::kZAxis);
    return true;
}

// ---- Public object ---------------------------------------------------------------------------------

TbDbPoint::TbDbPoint()
    : TbDbEntity(new TbDbPointImp(this))
{
}

TbDbPoint::~TbDbPoint() = default;

TbDbPointImp* TbDbPoint::pointImp() const
{
    return static_cast<TbDbPointImp*>(m_pImp);
}

TbGePoint3d TbDbPoint::position() const
{
    assertReadEnabled();
    return pointImp()->m_position;
}

Kcad::ErrorStatus TbDbPoint::setPosition(const TbGePoint3d& position)
{
    assertWriteEnabled();
    pointImp()->m_position = position;
    return Kcad::eOk;
}

double TbDbPoint::ecsRotation() const
{
    assertReadEnabled();
    return pointImp()->m_ecsRotation;
}

Kcad::ErrorStatus TbDbPoint::setEcsRotation(double rotation)
{
    assertWriteEnabled();
    pointImp()->m_ecsRotation = KvNarrowToFloat(rotation);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPoint::dwgOutFields(TbDbDwgFiler* filer) const
{
    const Kcad::ErrorStatus base = TbDbEntity::dwgOutFields(filer);
    if (base != Kcad::eOk || filer == nullptr)
        return base;
    const Kcad::ErrorStatus position = filer->writePoint3d(pointImp()->m_position);
    return position != Kcad::eOk ? position : filer->writeReal(pointImp()->m_ecsRotation);
}

Kcad::ErrorStatus TbDbPoint::dwgInFields(TbDbDwgFiler* filer)
{
    const Kcad::ErrorStatus base = TbDbEntity::dwgInFields(filer);
    if (base != Kcad::eOk || filer == nullptr)
        return base;
    const Kcad::ErrorStatus position = filer->readPoint3d(&pointImp()->m_position);
    double rotation = 0.0;
    const Kcad::ErrorStatus read = filer->readReal(&rotation);
    pointImp()->m_ecsRotation = KvNarrowToFloat(rotation);
    return position != Kcad::eOk ? position : read;
}

bool TbDbPoint::worldDraw(TbGiWorldDraw* draw)
{
    assertReadEnabled();
    if (draw == nullptr || draw->geometry() == nullptr)
        return false;
    return draw->geometry()->point(pointImp()->m_position);
}

Kcad::ErrorStatus TbDbPoint::getGripPoints(TbArray<TbGePoint3d>& points, TbArray<int>&, TbArray<int>&) const
{
    assertReadEnabled();
    points.append(pointImp()->m_position);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPoint::moveGripPointsAt(const TbArray<int>& indices, const TbGeVector3d& offset)
{
    assertWriteEnabled();
    if (indices.length() > 0 && indices[0] == 0)
        pointImp()->m_position += offset;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPoint::getGeomExtents(TbDbExtents& box, bool) const
{
    assertReadEnabled();
    box.set(pointImp()->m_position, pointImp()->m_position);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPoint::transformBy(const TbGeMatrix3d& transform)
{
    assertWriteEnabled();
    pointImp()->m_position.transformBy(transform);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPoint::getOsnapPoints(TbDb::OsnapMode mode, int, const TbGePoint3d&, const TbGePoint3d&,
    const TbGeMatrix3d&, TbArray<TbGePoint3d>& snapPoints, TbArray<int>&) const
{
    if (mode == TbDb::kOsModeNode)
        snapPoints.append(pointImp()->m_position);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPoint::Mirror(TbGePoint3d first, TbGePoint3d second)
{
    assertWriteEnabled();
    if (first.isEqualTo(second, TbGeContext::gTol))
        return Kcad::eInvalidInput;
    pointImp()->m_position.transformBy(TbGeMatrix3d::mirroring(first, second));
    return Kcad::eOk;
}
