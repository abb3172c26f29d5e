#include "display/gi/KvBlockDrawScopeImp.h"

#include "database/entities/KvFilter.h"
#include "database/entities/TbDbBlockReference.h"
#include "display/gi/KvSetClipPoints.h"
#include "display/gi/KvSetSubEntitys.h"
#include "display/gi/KvSubEntityIdPush.h"
#include "display/gi/TbGiSubEntityTraitsImp.h"
#include "display/gi/TbGiWorldDrawImp.h"
#include "display/gi/TbGiWorldGeometryImp.h"
#include "display/graphunit/GraphUnitOpt.h"
#include "display/store/KvClipPoints.h"
#include "display/store/KvSubEntityIdArray.h"

#include <algorithm>

KvBlockDrawScopeImp::KvBlockDrawScopeImp(TbGiSubEntityTraitsImp* traits, TbGiWorldDraw* draw,
    TbDbBlockReference& reference, const TbGeMatrix3d& transform, bool dragging)
    : KvBlockDrawScope(draw, reference, transform)
    , m_pTraits(traits)
{
    m_blockParam = *m_pTraits->GetDisplayParam();
    m_pPrevious = m_pTraits->SelectBlockDisplayParam(&m_blockParam);
    if (m_pPrevious != nullptr)
        m_blockParam.m_param.dDepthFactor = m_pPrevious->m_param.dDepthFactor;
    KvFilter* filter = reference.clipFilter();
    // The builder of a display pass whose geometry the block transform maps.
    auto* drawImp = dynamic_cast<TbGiWorldDrawImp*>(draw);
    GraphUnitOpt* builder
        = drawImp != nullptr && drawImp->geometryImp() != nullptr ? drawImp->geometryImp()->GetGraphUnitOpt() : nullptr;
    m_pIdPush = std::make_unique<KvSubEntityIdPush>(m_pTraits, reference.objectId().asOldId());
    if (builder != nullptr) {
        m_pIds = builder->AllocSubEntityId(&m_pTraits->GetDisplayParam()->m_param.dqSubEntityIds);
        m_pSetIds = std::make_unique<KvSetSubEntitys>(m_pTraits, m_pIds);
    }
    m_pTraits->PushFilter(filter);
    m_filterPushed = true;
    KvClipPoints* parent = m_pTraits->GetDisplayParam()->m_param.pClipPoints;
    if (filter != nullptr && reference.objectId().isValid() && builder != nullptr && builder->isUseSearchSpaceMemPool()
        && filter->isValid())
        buildClipPoints(*builder, *filter, parent, dragging);
    m_pOverlap.reset(m_pTraits->CreeateOverlapClipPoint(m_inverse));
}

KvBlockDrawScopeImp::~KvBlockDrawScopeImp()
{
    m_pOverlap.reset();
    m_pSetClip.reset();
    if (m_filterPushed)
        m_pTraits->PopFilter();
    m_pSetIds.reset();
    if (m_pIds != nullptr)
        Kv::KvSubEntityIdArray::Release(m_pIds);
    m_pIdPush.reset();
    m_pTraits->SelectBlockDisplayParam(m_pPrevious);
}

void KvBlockDrawScopeImp::scaleDepthFactor(double multiplier)
{
    m_blockParam.m_param.dDepthFactor = std::max(0.001, multiplier * m_blockParam.m_param.dDepthFactor);
}

bool KvBlockDrawScopeImp::mayShow(TbDbEntity* entity, bool& needsClip)
{
    return m_pTraits->IsOverlap_FromClipPoint(m_pOverlap.get(), entity, needsClip);
}

bool KvBlockDrawScopeImp::overlaps(TbDbEntity* entity)
{
    return m_pTraits->IsOverlap(entity, m_composed);
}

std::unique_ptr<TbGiScope> KvBlockDrawScopeImp::unclipped()
{
    return std::make_unique<KvSetClipPoints>(m_pTraits, nullptr);
}

void KvBlockDrawScopeImp::releaseClipPoints()
{
    m_pSetClip.reset();
}

void KvBlockDrawScopeImp::buildClipPoints(
    GraphUnitOpt& builder, const KvFilter& filter, KvClipPoints* parent, bool dragging)
{
    KvClipPoints* clip = builder.AllocClipPoints();
    if (clip == nullptr)
        return;
    const bool inverted = filter.isInverted();
    TbArray<TbGePoint2d>* polygon = clip->allocData(inverted);
    filter.initClipPoints(polygon, true);
    if (m_pTraits->XCLIPFRAME() != 0)
        m_frame = *polygon;
    if (!dragging) {
        clip->initMinMax(polygon, TbGeMatrix3d(), inverted);
        bool frontOn = false;
        bool backOn = false;
        double front = 0.0;
        double back = 0.0;
        filter.getFrontBackClip(frontOn, backOn, front, back);
        clip->initFrontBackClip(frontOn, backOn, front, back);
    }
    if (parent != nullptr) {
        for (size_t i = 0; i < parent->m_polygons.size(); ++i)
            clip->addData(*parent->m_polygons[i], parent->m_inverted[i]);
        if (!dragging) {
            clip->mergeMinMax(parent, TbGeMatrix3d());
            clip->mergeFrontBackClip(parent);
        }
    }
    m_pSetClip = std::make_unique<KvSetClipPoints>(m_pTraits, clip);
}
