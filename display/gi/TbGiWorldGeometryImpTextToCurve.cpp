#include "display/gi/TbGiWorldGeometryImpTextToCurve.h"

TbGiWorldGeometryImpTextToCurve::TbGiWorldGeometryImpTextToCurve(GraphUnitOpt* builder)
    : TbGiWorldGeometryImp(builder)
{
}

TbGiWorldGeometryImpTextToCurve::~TbGiWorldGeometryImpTextToCurve() = default;

bool TbGiWorldGeometryImpTextToCurve::TextImp(const TbGePoint3d&, const TbGeVector3d&, double, double, double, double,
    const char*, bool, bool, bool, TbDb::TextHorzMode, TbDb::TextVertMode, long long, long long, const TbGeMatrix2d*,
    const char*, bool, bool, int, int, double)
{
    return true;
}
