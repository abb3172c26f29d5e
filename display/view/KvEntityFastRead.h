#pragma once

#include "database/core/KvIdList.h"
#include "database/core/TbDbObjectId.h"

class TbDbEntity;
class TbDbLayerTableRecord;

// An entity and its layer record read without the open protocol; both open states are put back
// when the read ends.
class KvEntityFastRead {
public:
    explicit KvEntityFastRead(const TbDbObjectId& id);
    ~KvEntityFastRead();
    KvEntityFastRead(const KvEntityFastRead&) = delete;
    KvEntityFastRead& operator=(const KvEntityFastRead&) = delete;

    // Null when the id names no entity.
    TbDbEntity* entity() const { return m_entity; }
    const TbDbObjectId& layerId() const { return m_layerId; }
    // Null when the entity has no readable layer record.
    TbDbLayerTableRecord* layer() const { return m_layer; }
    bool layerFrozen() const;

private:
    TbDbObjectId m_id;
    KvIdList::OpenStatus m_saved {};
    bool m_read = false;
    TbDbEntity* m_entity = nullptr;
    TbDbObjectId m_layerId;
    KvIdList::OpenStatus m_layerSaved {};
    bool m_layerRead = false;
    TbDbLayerTableRecord* m_layer = nullptr;
};
