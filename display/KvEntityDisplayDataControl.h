#pragma once

#include "database/core/TbDbObjectImp.h"
#include "display/store/SpaceData.h"

class TbDbEntity;

// The display-data hook of an entity's implementation: it links the entity to the graph units that
// show it and keeps them up to date when the entity changes or closes.
//
// Least form, to be extended, not replaced: graph units do not exist yet, so the events drop only
// the pre-generated display data and UpDisplay has nothing to update.
class KvEntityDisplayDataControl : public TbDbObjectImp {
public:
    explicit KvEntityDisplayDataControl(TbDbEntity* entity);
    ~KvEntityDisplayDataControl() override;

    // A property of the entity changed: with flag 2 the pre-generated display data and the graph
    // unit of the entity are dropped, with flag 1 alone its display data is marked for update.
    virtual void OnObjectAttributeModiftEvent(unsigned flags);
    // The entity was closed after a write: its display data is brought up to date.
    virtual void OnObjectCloseEvent();
    // Rebuilds the entity's display data now.
    void UpDisplay();

    // The last graph unit built for the entity (through the entity chain it stands for all of
    // them), or null while the entity has none. The unit belongs to its display store.
    void SetGraphUnit(SpaceData::stuGraphUnit* unit) { m_pGraphUnit = unit; }
    SpaceData::stuGraphUnit* GetGraphUnit() const { return m_pGraphUnit; }

private:
    SpaceData::stuGraphUnit* m_pGraphUnit = nullptr;
};
