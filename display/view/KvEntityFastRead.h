#pragma once

#include "database/core/KvIdList.h"
#include "database/core/TbDbObjectId.h"

#include <functional>

class TbDbBlockTableRecord;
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

    // Reads every entity of the record that is not erased, in order, and hands each read entity to
    // visit until visit answers false; false when the record gives no iterator.
    static bool ForEachEntity(const TbDbBlockTableRecord* record, const std::function<bool(const KvEntityFastRead&)>& visit);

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
