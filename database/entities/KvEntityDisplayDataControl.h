#pragma once

#include "database/core/TbDbObjectImp.h"

#include <cstdint>
#include <memory>

class SpaceData;
class TbDbEntity;

namespace Kv {
struct stuGraphUnit;
}

// The display-data hook of an entity's implementation: it links the entity to the graph units that
// show it and keeps them up to date when the entity changes or closes. The link remembers the
// display store it points into and that store's generation: once the store has freed its units
// (a regeneration, a reset, its destruction) the link is dropped without touching any unit. The
// display does the work behind the events (IKvDisplay); without a display an entity has no units
// and its events change nothing but its attribute flag.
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
    void SetGraphUnit(Kv::stuGraphUnit* unit, const SpaceData* store = nullptr);
    Kv::stuGraphUnit* GetGraphUnit() const { return m_link != nullptr ? m_link->unit : nullptr; }
    // The linked unit when it lies in the display store of the handle as that store stands now;
    // else null.
    Kv::stuGraphUnit* GraphUnitIn(void* displayHandle) const;
    // Removes the entity's display from the handle's store (null: its document's display handle)
    // when the link points into it, and forgets the link; false when nothing was removed.
    bool ClearGraphUnit(void* displayHandle);
    // The store the link points into and that store's generation when the link was made.
    const SpaceData* GetStore() const { return m_link != nullptr ? m_link->store : nullptr; }
    uint64_t GetStoreGeneration() const { return m_link != nullptr ? m_link->generation : 0; }

private:
    struct Link {
        Kv::stuGraphUnit* unit;
        // Compared, never followed: the store may be gone.
        const SpaceData* store;
        uint64_t generation;
    };
    // Only entities on show have a link: one pointer in every entity instead of the link itself,
    // which a database that is converted or written but never displayed would carry for nothing.
    std::unique_ptr<Link> m_link;
};
