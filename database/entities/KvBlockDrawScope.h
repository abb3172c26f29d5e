#pragma once

#include "database/gi/TbGiScope.h"
#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGeMatrix3d.h"
#include "geometry/facade/TbGePoint2d.h"

#include <memory>

class TbDbBlockReference;
class TbDbEntity;
class TbGiWorldDraw;

// The drawing state a block reference changes while the entities of its block draw, undone in
// reverse order when the scope ends. This form maps the world draw's geometry through the block
// transform (when the world draw can map) and refreshes the reference's clip filter for the composed
// matrix; it keeps every entity, clips nothing and has no clip frame. The display's traits hand out
// a form that also carries the reference's display parameters, sub-entity ids, clip filter and
// clip points (TbGiSubEntityTraits::beginBlockReference).
class KvBlockDrawScope {
public:
    KvBlockDrawScope(TbGiWorldDraw* draw, TbDbBlockReference& reference, const TbGeMatrix3d& transform);
    virtual ~KvBlockDrawScope();
    KvBlockDrawScope(const KvBlockDrawScope&) = delete;
    KvBlockDrawScope& operator=(const KvBlockDrawScope&) = delete;

    // The block transform composed with the mappings already in place.
    TbGeMatrix3d& composed() { return m_composed; }
    // Multiplies the draw depth factor of the block's entities, keeping it at 0.001 at least.
    virtual void scaleDepthFactor(double multiplier);
    // Whether the entity can be visible through the clip; needsClip tells whether what it draws must
    // still be clipped.
    virtual bool mayShow(TbDbEntity* entity, bool& needsClip);
    // Whether every clip filter keeps the entity carried by the composed matrix (drag drawing).
    virtual bool overlaps(TbDbEntity* entity);
    // Draws without clip points for the life of the scope handed out.
    virtual std::unique_ptr<TbGiScope> unclipped();
    // Puts the world draw's geometry back (the attributes draw in the owner's coordinates).
    void restoreGeometry();
    // Releases the clip points before the clip frame draws.
    virtual void releaseClipPoints();
    // The clip boundary the clip frame draws, in drawing coordinates; empty without a frame.
    const TbArray<TbGePoint2d>& frame() const { return m_frame; }

protected:
    TbGeMatrix3d m_composed;
    TbGeMatrix3d m_inverse;
    TbArray<TbGePoint2d> m_frame;

private:
    std::unique_ptr<TbGiScope> m_mapping;
};
