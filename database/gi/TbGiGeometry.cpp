#include "database/gi/TbGiGeometry.h"

TB_GI_DEFINE_MEMBERS(TbGiGeometry, TbRxObject)

TbGiGeometry::~TbGiGeometry() = default;

bool TbGiGeometry::text(const TbGePoint3d& position, const TbGeVector3d& normal, const TbGeVector3d& direction,
    double height, double, double obliqueAngle, const char* text, double fillValue)
{
    // The angle from the direction to the X axis about -Z is the direction's angle from X about +Z.
    const double rotation = direction.angleTo(TbGeVector3d::kXAxis, -TbGeVector3d::kZAxis);
    return this->text(
        position, normal, rotation, height, 1.0, obliqueAngle, text, TbDb::kTextLeft, TbDb::kTextBottom, fillValue);
}
