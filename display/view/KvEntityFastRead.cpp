#include "display/view/KvEntityFastRead.h"

#include "database/entities/TbDbEntity.h"
#include "database/tables/TbDbLayerTableRecord.h"

KvEntityFastRead::KvEntityFastRead(const TbDbObjectId& id)
    : m_id(id)
{
    TbDbObject* object = KvIdList::IdToObjectForFastRead(id, m_saved);
    if (object == nullptr)
        return;
    m_read = true;
    m_entity = dynamic_cast<TbDbEntity*>(object);
    if (m_entity == nullptr)
        return;
    m_layerId = m_entity->layerId();
    if (!m_layerId.isValid())
        return;
    TbDbObject* layer = KvIdList::IdToObjectForFastRead(m_layerId, m_layerSaved);
    if (layer == nullptr)
        return;
    m_layerRead = true;
    m_layer = dynamic_cast<TbDbLayerTableRecord*>(layer);
}

KvEntityFastRead::~KvEntityFastRead()
{
    if (m_layerRead)
        KvIdList::CloseObjectForFastRead(m_layerId, m_layerSaved);
    if (m_read)
        KvIdList::CloseObjectForFastRead(m_id, m_saved);
}

bool KvEntityFastRead::layerFrozen() const { return m_layer != nullptr && m_layer->isFrozen(); }
