#pragma once

#include "database/entities/KvBlockDrawScope.h"
#include "display/gi/CDisplayParam.h"

#include <memory>

class GraphUnitOpt;
class KvClipPoints;
class KvFilter;
class KvSetClipPoints;
class KvSetSubEntitys;
class KvSubEntityIdPush;
class TbGiSubEntityTraitsImp;

namespace Kv {
struct KvSubEntityIdArray;
}

// The block draw scope of the display's traits. Set up in this order and undone in reverse: the
// mapping of the base form, the block display parameters (a copy of the traits' current ones, keeping
// the depth factor of an enclosing reference), the reference's id on the sub-entity path, a
// sub-entity id array of the display store, the reference's clip filter in the traits' filter list,
// the clip points of that filter (within those of an enclosing reference) and the clip set against
// which the block's entities are tested.
class KvBlockDrawScopeImp : public KvBlockDrawScope {
public:
    KvBlockDrawScopeImp(TbGiSubEntityTraitsImp* traits, TbGiWorldDraw* draw, TbDbBlockReference& reference,
        const TbGeMatrix3d& transform, bool dragging);
    ~KvBlockDrawScopeImp() override;

    void scaleDepthFactor(double multiplier) override;
    bool mayShow(TbDbEntity* entity, bool& needsClip) override;
    bool overlaps(TbDbEntity* entity) override;
    std::unique_ptr<TbGiScope> unclipped() override;
    void releaseClipPoints() override;

private:
    void buildClipPoints(GraphUnitOpt& builder, const KvFilter& filter, KvClipPoints* parent, bool dragging);

    TbGiSubEntityTraitsImp* m_pTraits;
    CDisplayParam m_blockParam;
    CDisplayParam* m_pPrevious = nullptr;
    std::unique_ptr<KvSubEntityIdPush> m_pIdPush;
    Kv::KvSubEntityIdArray* m_pIds = nullptr;
    std::unique_ptr<KvSetSubEntitys> m_pSetIds;
    bool m_filterPushed = false;
    std::unique_ptr<KvSetClipPoints> m_pSetClip;
    std::unique_ptr<KvClipPoints> m_pOverlap;
};
