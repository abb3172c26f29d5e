#include "database/entities/KvBlockDrawScope.h"

#include "database/entities/TbDbBlockReference.h"
#include "database/gi/TbGiWorldDraw.h"
#include "foundation/KvT.h"

#include <algorithm>
#include <cmath>

KvBlockDrawScope::KvBlockDrawScope(TbGiWorldDraw* draw, TbDbBlockReference& reference, const TbGeMatrix3d& transform)
    : m_composed(transform)
{
    if (draw != nullptr) {
        const TbGeScale3d scale = reference.scaleFactors();
        m_mapping = draw->pushEcs(transform, KvT::IsEqual(scale.sx, scale.sy, 1e-10),
            std::max(std::fabs(scale.sx), std::fabs(scale.sy)), &m_composed);
    }
    m_inverse = m_composed.inverse();
    reference.InitFilter(m_composed);
}

KvBlockDrawScope::~KvBlockDrawScope()
{
    restoreGeometry();
}

void KvBlockDrawScope::scaleDepthFactor(double)
{
}

bool KvBlockDrawScope::mayShow(TbDbEntity*, bool&)
{
    return true;
}

bool KvBlockDrawScope::overlaps(TbDbEntity*)
{
    return true;
}

std::unique_ptr<TbGiScope> KvBlockDrawScope::unclipped()
{
    return nullptr;
}

void KvBlockDrawScope::restoreGeometry()
{
    m_mapping.reset();
}

void KvBlockDrawScope::releaseClipPoints()
{
}
