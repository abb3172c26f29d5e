#include "database/entities/KvWorldDrawInitOCS.h"

#include "display/gi/TbGiWorldDrawImp.h"
#include "display/gi/TbGiWorldGeometryImpWithEcs.h"
#include "foundation/KvT.h"
#include "geometry/facade/TbGeMatrix3d.h"

KvWorldDrawInitOCS::KvWorldDrawInitOCS(const TbGeVector3d& normal, TbGiWorldDraw* draw, TbGePoint3d origin)
{
    constexpr double kTol = 1e-6;
    if (KvT::IsEqual(normal.z, 1.0, kTol) && KvT::IsEqual(normal.x, 0.0, kTol) && KvT::IsEqual(normal.y, 0.0, kTol))
        return;
    auto* drawImp = dynamic_cast<TbGiWorldDrawImp*>(draw);
    if (drawImp == nullptr || drawImp->geometryImp() == nullptr)
        return;
    const TbGeVector3d offset(origin.x, origin.y, origin.z);
    const TbGeMatrix3d transform = TbGeMatrix3d::translation(offset) * TbGeMatrix3d::planeToWorld(normal)
        * TbGeMatrix3d::translation(-offset);
    m_pDraw = drawImp;
    m_pOld = drawImp->geometryImp();
    m_pMapping = new TbGiWorldGeometryImpWithEcs(*m_pOld, transform, true, 1.0);
    drawImp->setGeometry(m_pMapping);
}

KvWorldDrawInitOCS::~KvWorldDrawInitOCS()
{
    if (m_pMapping == nullptr)
        return;
    m_pDraw->setGeometry(m_pOld);
    delete m_pMapping;
}
