/*
 * Answers selection, snap and highlight requests for block references. Selection and snap find the
 * space of the block the reference inserts and pass the query on together with the inverse
 * placement. Highlighting goes to all spaces instead, because instances of nested blocks lie
 * outside the space of the block inserted directly.
 */
#include "display/instances/KvDisplayBlockReocrdSpaces.h"

#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbBlockReference.h"
#include "display/instances/KvDisplayBlockReocrdSpace.h"

KvDisplayBlockReocrdSpace* KvDisplayBlockReocrdSpaces::SpaceOfReference(TbDbObjectId reference)
{
    if (!isRegenSuccess())
        return nullptr;
    TbDbObjectId block;
    {
        // The inner scope closes the reference before the query goes on.
        TbDbObjectPointerBase<TbDbBlockReference> open(reference, TbDb::kForRead);
        if (open.openStatus() != Kcad::eOk)
            return nullptr;
        block = open->blockTableRecord();
    }
    // The lookup creates nothing: a block not met by the regeneration gives null, and the callers
    // then report no hit.
    return GetBlockRecordSpace(block);
}

bool KvDisplayBlockReocrdSpaces::SelectTest(TbDbObjectId reference, TbGeMatrix3d* transform, double x1, double y1,
    double x2, double y2, SpaceData::GetFlag kind)
{
    KvDisplayBlockReocrdSpace* space = SpaceOfReference(reference);
    if (space == nullptr || transform == nullptr)
        return false;
    // The inverse takes document coordinates to block coordinates: for a block moved by (100,0), x
    // = 105 becomes 5.
    return space->SelectTest(transform->inverse(), x1, y1, x2, y2, kind);
}

void KvDisplayBlockReocrdSpaces::HitTestForOsnap(TbDbObjectId reference, const TbGeMatrix3d& transform,
    TbGePoint3d cursor, const std::function<bool()>& stop,
    const std::function<void(const TbGeMatrix3d&, TbDbObjectId&)>& found, double size)
{
    if (KvDisplayBlockReocrdSpace* space = SpaceOfReference(reference))
        space->HitTestForOsnap(transform, transform.inverse(), cursor, size, this, stop, found);
}

bool KvDisplayBlockReocrdSpaces::HighlightDisplay(TbDbEntity* entity, bool on)
{
    if (!IsRootReference(entity))
        return false;
    // Nested instances carry the id of the root's reference, so any space may hold some of them.
    for (auto& [id, space] : m_spaces)
        space->HighlightDisplayReference(entity->objectId(), on);
    return true;
}
