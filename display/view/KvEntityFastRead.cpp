/*
 * Reads an entity and then the layer it names through KvIdList, and gives both back in reverse
 * order on destruction. ForEachEntity makes one such read for each iterator entry, so the pointers
 * a visitor receives hold only during its call.
 */
#include "display/view/KvEntityFastRead.h"

#include "database/entities/TbDbEntity.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "database/tables/TbDbLayerTableRecord.h"

#include <memory>

KvEntityFastRead::KvEntityFastRead(const TbDbObjectId& id)
    : m_id(id)
{
    TbDbObject* object = KvIdList::IdToObjectForFastRead(id, m_saved);
    if (object == nullptr)
        return;
    // Set before the cast, because an object that turns out not to be an entity has still been
    // read and must be closed.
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

bool KvEntityFastRead::ForEachEntity(
    const TbDbBlockTableRecord* record, const std::function<bool(const KvEntityFastRead&)>& visit)
{
    TbDbBlockTableRecordIterator* made = nullptr;
    if (record->newIterator(made, true, true) != Kcad::eOk || made == nullptr)
        return false;
    const std::unique_ptr<TbDbBlockTableRecordIterator> entities(made);
    for (entities->start(true, true); !entities->done(); entities->step(true, true)) {
        TbDbObjectId id;
        if (entities->getEntityId(id) != Kcad::eOk)
            continue;
        const KvEntityFastRead read(id);
        // An object that is not an entity is skipped without ending the walk.
        if (read.entity() != nullptr && !visit(read))
            break;
    }
    // Also true when visit stopped the walk early.
    return true;
}
