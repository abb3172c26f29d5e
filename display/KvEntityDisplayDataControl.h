#pragma once

#include "database/core/TbDbObjectImp.h"
#include "display/store/SpaceData.h"

#include <cstdint>

class TbDbEntity;

// The display-data hook of an entity's implementation: it links the entity to the graph units that
// show it and keeps them up to date when the entity changes or closes. The link remembers the
// display store it points into and that store's generation: once the store has freed its units
// (a regeneration, a reset, its destruction) the link is dropped without touching any unit.
class KvEntityDisplayDataControl : public TbDbObjectImp {
public:
    explicit KvEntityDisplayDataControl(TbDbEntity* entity);
    ~KvEntityDisplayDataControl() override;

    // A property of the entity changed. Flag 2 (the graphics change): the captured drawing data are
    // dropped and, for an entity of its document's current space, its display is removed at once.
    // Else flag 1: the entity's attributes are marked as changed.
    virtual void OnObjectAttributeModiftEvent(unsigned flags);
    // The entity was closed after a write. With its display still there, a change of highlight
    // reaches its graph units; without, it is drawn again at once (update on close) or queued in
    // its database's redisplay queue, when it belongs to its document's current space.
    virtual void OnObjectCloseEvent();
    // Draws the entity again in its document's current layout (not when erased or on a frozen
    // layer) and gives its graph units its highlight.
    void UpDisplay();

    // The last graph unit built for the entity (through the entity chain it stands for all of
    // them) in the store, or null. The unit belongs to its display store.
    void SetGraphUnit(SpaceData::stuGraphUnit* unit, const SpaceData* store = nullptr);
    SpaceData::stuGraphUnit* GetGraphUnit() const { return m_pGraphUnit; }
    // The linked unit when it lies in the display store of the handle as that store stands now;
    // else null.
    SpaceData::stuGraphUnit* GraphUnitIn(void* displayHandle) const;
    // Removes the entity's display from the handle's store (null: its document's display handle)
    // when the link points into it, and forgets the link; false when nothing was removed.
    bool ClearGraphUnit(void* displayHandle);

private:
    SpaceData::stuGraphUnit* m_pGraphUnit = nullptr;
    // Compared, never followed: the store may be gone.
    const SpaceData* m_pStore = nullptr;
    uint64_t m_storeGeneration = 0;
};

namespace Kv {
// Draws the entity into the display store of the handle (null: its document's display handle) and
// links the entity to its units when link is set; false for a null entity, or a null handle
// without a document.
bool AddEntDisplayData(TbDbEntity* entity, void* displayHandle, bool link);
} // namespace Kv
