/*
 * Turns an entity's plane into a mapping matrix and holds the scope that keeps it installed on the
 * world draw.
 */
#include "database/entities/KvWorldDrawInitOCS.h"

#include "database/gi/TbGiWorldDraw.h"
#include "foundation/KvT.h"
#include "geometry/facade/TbGeMatrix3d.h"

KvWorldDrawInitOCS::KvWorldDrawInitOCS(const TbGeVector3d& normal, TbGiWorldDraw* draw, TbGePoint3d origin)
{
    constexpr double kTol = 1e-6;
    if (draw == nullptr
        || (KvT::IsEqual(normal.z, 1.0, kTol) && KvT::IsEqual(normal.x, 0.0, kTol)
            && KvT::IsEqual(normal.y, 0.0, kTol)))
        return;
    const TbGeVector3d offset(origin.x, origin.y, origin.z);
    // The rightmost factor acts first: origin moves to zero, the plane is turned there, then moved
    // back, so origin itself stays fixed.
    const TbGeMatrix3d transform
        = TbGeMatrix3d::translation(offset) * TbGeMatrix3d::planeToWorld(normal) * TbGeMatrix3d::translation(-offset);
    m_scope = draw->pushEcs(transform, true, 1.0);
    if (m_scope != nullptr)
        m_pMapping = draw->geometry();
}

KvWorldDrawInitOCS::~KvWorldDrawInitOCS() = default;
