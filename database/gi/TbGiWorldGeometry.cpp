#include "database/gi/TbGiWorldGeometry.h"

TB_GI_DEFINE_MEMBERS(TbGiWorldGeometry, TbGiGeometry)

TbGiWorldGeometry::~TbGiWorldGeometry() = default;

bool TbGiWorldGeometry::buildsGraphUnits() const
{
    return false;
}

bool TbGiWorldGeometry::Hatch(const TbDbHatchImp*)
{
    return false;
}

bool TbGiWorldGeometry::Spline(const TbDbSplineImp*)
{
    return false;
}

bool TbGiWorldGeometry::Solid(const TbGePoint2d&, const TbGePoint2d&, const TbGePoint2d&, const TbGePoint2d&)
{
    return false;
}

bool TbGiWorldGeometry::Wiepout(const TbArray<TbGePoint3d>&, bool)
{
    return false;
}

bool TbGiWorldGeometry::MText(const TbGePoint3d&, const TbGeVector3d&, double, const char*, long, bool,
    const TbGiTextStyle&, TbDb::TextHorzMode, TbDb::TextVertMode, const TbGeMatrix2d*, double)
{
    return false;
}

bool TbGiWorldGeometry::DrawImage(const TbGePoint2d&, double, double, double, KvStringA)
{
    return false;
}

bool TbGiWorldGeometry::drawExDrawingEntity(
    const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeData*>&, bool, double)
{
    return false;
}

bool TbGiWorldGeometry::drawExDrawingEntity_SimplifyData2d(
    const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d*>&, bool, double)
{
    return false;
}

bool TbGiWorldGeometry::SelectLine(TbGePoint3d, TbGePoint3d)
{
    return false;
}

void TbGiWorldGeometry::SetEntityId(long long)
{
}

std::unique_ptr<TbGiScope> TbGiWorldGeometry::pushClipPoints(TbGiSubEntityTraits*, const TbArray<TbGePoint2d>&, bool)
{
    return nullptr;
}
